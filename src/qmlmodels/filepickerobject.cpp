/*
 * Describes one request for a path and carries its answer back. create() fills a request,
 * fileDialogFilter() turns its file types into the filter string of a file dialog, and answer()
 * reports the chosen paths through pickingFinished, once per object.
 */
#include "qmlmodels/filepickerobject.h"

#include "texts/translator.h"

FilePickerObject::FilePickerObject(QObject *parent)
    : QObject(parent)
    , m_selectionMode(FSM_Single)
    , m_persistentFile(false)
    , m_fileType(FT_Generic)
    , m_skipSelectionDialog(false)
    , m_nonPersistentExtensions{QStringLiteral("zip")}
{
}

FilePickerObject *FilePickerObject::create(const QString &title, const QString &startPath,
                                           const QList<FilePickerExtension> &extensions,
                                           FileSelectionMode selectionMode)
{
    auto *request = new FilePickerObject();
    request->update_title(title);
    request->update_startPath(startPath);
    request->update_extensions(extensions);
    request->update_selectionMode(selectionMode);
    return request;
}

QString FilePickerObject::fileDialogFilter() const
{
    QStringList filters;
    for (const FilePickerExtension &extension : m_extensions) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside a name stays as
        // it is.
        filters.append(QStringLiteral("%1 (%2)").arg(extension.name,
                                                     extension.patterns.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}

QList<FilePickerExtension> FilePickerObject::scriptExtensions(bool includeAllFiles)
{
    const Translator *texts = Translator::instance();
    QList<FilePickerExtension> extensions;
    if (includeAllFiles)
        extensions.append({texts->strAllFiles(), {QStringLiteral("*.*")}});
    extensions.append({texts->strScripts(), {QStringLiteral("*.cjs")}});
    return extensions;
}

bool FilePickerObject::answer(const QStringList &result)
{
    if (m_answered)
        return false;
    // Set before the signal goes out, so a slot that calls answer() again gets false and causes no
    // second answer.
    m_answered = true;
    emit pickingFinished(result);
    return true;
}
