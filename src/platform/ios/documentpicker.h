#pragma once

#include "platform/ios/platformbackend.h"

#include <QObject>
#include <QString>
#include <functional>

// Lets the user choose one existing file, or name a file to write. Every pick
// is answered exactly once, with the chosen path or, when the user dismisses
// the picker, an empty path. The event loop keeps running while the picker is
// shown.
class DocumentPicker
{
public:
    using Answer = std::function<void(const QString &path)>;

    virtual ~DocumentPicker();
    // `context` ends the pick without an answer when it is destroyed first.
    // The picker opens in `startFolder` (the desktop's Documents folder when
    // empty) and offers the file types of `filter`, written as below.
    virtual void pick(QObject *context, const QString &startFolder, const QString &filter, Answer answer) = 0;
    // `startName` is the folder and the suggested name; `filter` holds the
    // offered file types as "Name (*.a *.b)", separated by ";;".
    virtual void pickSaveName(QObject *context, const QString &title, const QString &startName,
                              const QString &filter, Answer answer) = 0;
};

// A non-modal file dialog.
class FileDialogDocumentPicker : public DocumentPicker
{
public:
    void pick(QObject *context, const QString &startFolder, const QString &filter, Answer answer) override;
    void pickSaveName(QObject *context, const QString &title, const QString &startName, const QString &filter,
                      Answer answer) override;
};

using DocumentPickerBackend = PlatformBackend<DocumentPicker, FileDialogDocumentPicker>;
