#pragma once

#include "automation/abstractscriptitem.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QTime>

class WallClockTimer;

// The steps that steer a script instead of the camera: a jump and three waits.

class GotoStepModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, targetId)
    LV_READONLY_PROPERTY(int, maxIterations)

public:
    static constexpr int MaxIterationsLimit = 10000000;

    explicit GotoStepModule(QObject* parent = nullptr);

    int iterationCount() const { return m_iterationCount; }

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

private:
    int m_iterationCount = 0;
};

class WaitIntervalModule : public AbstractScriptItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(int, interval)

public:
    static constexpr int MaxIntervalMs = 10000000;

    explicit WaitIntervalModule(int itemType = IT_WaitInterval, QObject* parent = nullptr);

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void reset() override;
    void process(ProgressObject* progress) override;
    void abort() override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

    // How long the running wait lasts in all, in milliseconds.
    qint64 waitMs() const { return m_waitMs; }
    bool isWaiting() const;

protected:
    // Waits the given time, however long, and then ends the step.
    void startWait(quint64 run, qint64 durationMs);

private:
    QPointer<WallClockTimer> m_timer;
    qint64 m_waitMs = 0;
};

class WaitUntilDateTimeModule : public WaitIntervalModule
{
    Q_OBJECT
    LV_READONLY_PROPERTY(bool, useTime)
    LV_READONLY_PROPERTY(bool, useDate)
    LV_READONLY_PROPERTY(QTime, targetTime)
    LV_READONLY_PROPERTY(QDate, targetDate)

public:
    explicit WaitUntilDateTimeModule(QObject* parent = nullptr);

    // Milliseconds from now until the target; negative when it has passed.
    qint64 msUntilTarget(const QDateTime& now) const;

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

public slots:
    void updateDescriptionInternal();
};

class WaitForWeekdayModule : public WaitIntervalModule
{
    Q_OBJECT
    LV_READONLY_PROPERTY(int, weekday)

public:
    explicit WaitForWeekdayModule(QObject* parent = nullptr);

    // Milliseconds from today's midnight to the midnight of the weekday, 0 on
    // the day itself; -1 for a day number outside 1..7.
    qint64 msUntilWeekday(const QDateTime& now) const;
    const QList<int>& weekdayOrder() const { return m_weekdayOrder; }
    const QHash<int, QString>& weekdayNames() const { return m_weekdayNames; }

    QStringList checkData(QVariantMap* data) const override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() const override;
    void process(ProgressObject* progress) override;
    GenericFieldList* createFields(GenericFieldList* fields = nullptr) override;

private:
    QList<int> m_weekdayOrder;
    QHash<int, QString> m_weekdayNames;
};
