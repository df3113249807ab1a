/*
 * Turns the picker's callback into a signal; a dismissed pick also clears the stored name.
 */
#include "platform/ios/iosdocumentpicker.h"

#include "platform/ios/documentpicker.h"

IOSDocumentPicker::IOSDocumentPicker(QObject *parent)
    : QObject(parent)
{
}

IOSDocumentPicker::~IOSDocumentPicker() = default;

void IOSDocumentPicker::startPicking()
{
    DocumentPickerBackend::current()->pick(this, m_startFolder, m_filter, [this](const QString &path) {
        // Stored first, so a slot that reads filename() sees the new path.
        m_filename = path;
        emit documentOpened(path.isEmpty(), path);
    });
}
