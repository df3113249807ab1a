#pragma once

#include <QString>
#include <QVariantMap>

// Script files: indented JSON holding a script's stored map {"name", "data"}.
// They come from anywhere, so reading checks their size and form first.
namespace ScriptFile {

// Larger than any script a user builds; a larger file is refused unread.
constexpr qint64 MaxBytes = 1024 * 1024;
const QString Suffix = QStringLiteral("cjs");

struct Content
{
    bool ok = false;
    QString error;      // why the file was refused, for the user
    QVariantMap stored; // the preset's stored map
};

// The base of an exported file's name for a script of that name: cut to
// fit a file system's 255 bytes with the suffix, a counter of uniqueFilePath
// and the ending of the temporary file the write goes through.
QString baseName(const QString& scriptName);

// Refuses at once whatever is not a plain file: opening a named pipe to read
// would wait for a writer for ever, a device would read without end.
Content read(const QString& path);
// The content of a file's bytes, as read() checks them after the size.
Content parse(const QByteArray& bytes);
// Writes the file whole or not at all; false with a message when it failed.
bool write(const QString& path, const QVariantMap& stored, QString* error);
// The JSON text of a stored map: dates and times as ISO text.
QByteArray toJson(const QVariantMap& stored);
} // namespace ScriptFile
