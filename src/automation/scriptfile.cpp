#include "automation/scriptfile.h"

#include "camera/jsonreader.h"
#include "media/mediafilenames.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QTime>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ScriptFile", text);
}

QVariant jsonReady(const QVariant& value)
{
    switch (value.type()) {
    case QVariant::Map: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = jsonReady(it.value());
        return map;
    }
    case QVariant::List: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = jsonReady(element);
        return list;
    }
    case QVariant::Date:
        return value.toDate().toString(Qt::ISODate);
    case QVariant::Time:
        return value.toTime().toString(Qt::ISODateWithMs);
    default:
        return value;
    }
}

} // namespace

namespace ScriptFile {

QString baseName(const QString& scriptName)
{
    // ".cjs", "_" with up to ten digits, QSaveFile's ".XXXXXX".
    constexpr int Room = 4 + 11 + 7;
    return fitUtf8(QStringLiteral("script_") + scriptName, 255 - Room);
}

Content read(const QString& path)
{
    Content content;
    const QFileInfo info(path);
    if (info.isDir()) {
        content.error = tr("A folder is not a script file.");
        return content;
    }
    if (info.exists() && !info.isFile()) {
        content.error = tr("The file is not a plain file (a device or a pipe), so it is not read.");
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = tr("The file cannot be read.");
        return content;
    }
    if (file.size() > MaxBytes) {
        content.error = tr("The file is larger than %1 KiB, more than any script holds.").arg(MaxBytes / 1024);
        return content;
    }
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes) {
        content.error = tr("The file is larger than %1 KiB, more than any script holds.").arg(MaxBytes / 1024);
        return content;
    }
    return parse(bytes);
}

Content parse(const QByteArray& bytes)
{
    Content content;
    QJsonParseError parseError;
    const QJsonDocument document = JsonReader::parse(bytes, &parseError);
    if (document.isNull()) {
        content.error = tr("The file is not a script: %1 at byte %2.")
                            .arg(parseError.errorString())
                            .arg(parseError.offset);
        return content;
    }
    // Any JSON document is taken; what is not an object holds no script.
    content.stored = document.toVariant().toMap();
    content.ok = true;
    return content;
}

QByteArray toJson(const QVariantMap& stored)
{
    return QJsonDocument::fromVariant(jsonReady(stored)).toJson(QJsonDocument::Indented);
}

bool write(const QString& path, const QVariantMap& stored, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray text = toJson(stored);
    if (file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ScriptFile
