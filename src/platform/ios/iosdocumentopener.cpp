/*
 * Passes the file to the current share sheet and returns that sheet's answer unchanged.
 */
#include "platform/ios/iosdocumentopener.h"

#include "platform/ios/sharesheet.h"

IOSDocumentOpener::IOSDocumentOpener(QObject *parent)
    : QObject(parent)
{
}

IOSDocumentOpener::~IOSDocumentOpener() = default;

bool IOSDocumentOpener::shareFile(QString localPath)
{
    return ShareSheetBackend::current()->shareFile(localPath);
}
