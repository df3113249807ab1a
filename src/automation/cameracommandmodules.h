#pragma once

#include "automation/abstractscriptitem.h"
#include "camera/appconstants.h"

#include <QPointer>

class ComboBoxField;

// The steps that each issue one camera operation and end with its outcome.

class CameraModeModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(int, cameraModeIndex)

public:
    explicit CameraModeModule(QObject* parent = nullptr);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

private:
    void updateDescription();
};

// Start (0) or stop (1) of a recording, or of the camera's live stream.
class AbstractToggleModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(int, action)

public:
    AbstractToggleModule(int itemType, QObject* parent);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

protected:
    virtual QString infoText() const = 0;
    virtual void start(AbstractCamera* camera, const CommandCallback& callback) = 0;
    virtual void stop(AbstractCamera* camera, const CommandCallback& callback) = 0;
};

class ToggleRecordingModule : public AbstractToggleModule
{
    Q_OBJECT

public:
    enum RecordingAction { RA_Start = 0, RA_Stop = 1 };

    explicit ToggleRecordingModule(QObject* parent = nullptr);

    // A start this step leaves running is its purpose; one not yet answered
    // when the run is cancelled may have started the camera or not, and the
    // user is told.
    void abort() override;
    bool mayBeCapturing() const override { return m_startsUnanswered > 0; }

protected:
    QString infoText() const override;
    void start(AbstractCamera* camera, const CommandCallback& callback) override;
    void stop(AbstractCamera* camera, const CommandCallback& callback) override;

private:
    int m_startsUnanswered = 0;
};

class ToggleLiveStreamModule : public AbstractToggleModule
{
    Q_OBJECT

public:
    enum Action { A_Start = 0, A_Stop = 1 };

    explicit ToggleLiveStreamModule(QObject* parent = nullptr);

protected:
    QString infoText() const override;
    void start(AbstractCamera* camera, const CommandCallback& callback) override;
    void stop(AbstractCamera* camera, const CommandCallback& callback) override;
};

// A command typed by the user. It may only ever reach the camera: a command
// that would name another host, port or user is refused.
class CustomCameraCommandModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, customCommand)

public:
    explicit CustomCameraCommandModule(QObject* parent = nullptr);

    // Why the command must not be sent to the camera; empty when it may.
    static QString commandProblem(const QString& command, const AbstractCamera* camera);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;
};
