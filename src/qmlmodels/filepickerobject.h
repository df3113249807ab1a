#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QWidget>

// One file type a picker offers: its caption and its wildcard patterns.
struct FilePickerExtension
{
    QString name;
    QStringList patterns;

    bool operator==(const FilePickerExtension &other) const
    {
        return name == other.name && patterns == other.patterns;
    }
    bool operator!=(const FilePickerExtension &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(FilePickerExtension)
Q_DECLARE_METATYPE(QList<FilePickerExtension>)

// A request for a path, served by the application manager with the
// platform's pickers. It gets exactly one pickingFinished answer; an empty
// list means nothing was picked.
class FilePickerObject : public QObject
{
    Q_OBJECT

public:
    enum FileSelectionMode { FSM_Single = 0, FSM_Multi = 1, FSM_Save = 2, FSM_Dir = 3 };
    Q_ENUM(FileSelectionMode)
    enum FileType {
        FT_Generic = 0,
        FT_Image = 1,
        FT_Track = 2,
        FT_Map = 3,
        FT_MapStyle = 4,
        FT_CapturePhoto = 5,
        FT_Audio = 6
    };
    Q_ENUM(FileType)

private:
    LV_READONLY_PROPERTY(FileSelectionMode, selectionMode)
    LV_READONLY_PROPERTY(QString, title)
    LV_READONLY_PROPERTY(QString, startPath)
    LV_READONLY_PROPERTY(QString, suggestedFilename)
    LV_READONLY_PROPERTY(QList<FilePickerExtension>, extensions)
    LV_READONLY_PROPERTY(bool, persistentFile)
    LV_READONLY_PROPERTY(FileType, fileType)
    LV_READONLY_PROPERTY(bool, skipSelectionDialog)
    LV_READONLY_PROPERTY(QSet<QString>, nonPersistentExtensions)
    LV_READONLY_PROPERTY(QWidget *, customParent)

public:
    explicit FilePickerObject(QObject *parent = nullptr);

    // A parentless request; the caller owns it.
    static FilePickerObject *create(const QString &title, const QString &startPath,
                                    const QList<FilePickerExtension> &extensions,
                                    FileSelectionMode selectionMode);

    // "Name (*.a *.b)" per file type, joined with ";;".
    QString fileDialogFilter() const;

    // The script file type, after "All files" when asked; the captions
    // follow the current language.
    static QList<FilePickerExtension> scriptExtensions(bool includeAllFiles);

    bool isAnswered() const { return m_answered; }

public Q_SLOTS:
    // Sends the answer unless the request has been answered already, so
    // that every path through a picker yields exactly one answer.
    bool answer(const QStringList &result = {});

Q_SIGNALS:
    void pickingFinished(const QStringList &result = {});

private:
    bool m_answered = false;
};
