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

Content read(const QString& path);
// The content of a file's bytes, as read() checks them after the size.
Content parse(const QByteArray& bytes);
// Writes the file whole or not at all; false with a message when it failed.
bool write(const QString& path, const QVariantMap& stored, QString* error);
// The JSON text of a stored map: dates and times as ISO text.
QByteArray toJson(const QVariantMap& stored);
} // namespace ScriptFile
