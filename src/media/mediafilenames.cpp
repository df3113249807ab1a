/*
 * Turns names that come from a camera into names for local files. LocalMediaName::fromCameraName
 * splits off the folder and suffix, cleans both parts with sanitizeFileName and cuts them with
 * fitUtf8 to limits counted in bytes. uniqueFilePath cleans a base name too, and adds a counter
 * when the name is taken.
 */
#include "media/mediafilenames.h"

#include "platform/ios/freefilename.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

QString sanitizeFileName(QString name)
{
    // Marks and overrides of the writing direction show a name other than
    // it is: "\u202EGPJ.exe" reads as an "exe.JPG".
    static const QRegularExpression bidirectionalControls(
        QStringLiteral("[\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}\\x{200E}\\x{200F}\\x{061C}]"));
    // Done first, so that a reserved name hidden behind such a mark is bare when the pattern below
    // looks for it.
    name.remove(bidirectionalControls);
    static const QRegularExpression forbidden(
        QString::fromUtf8("((^(PRN|AUX|NUL|CON|COM[1-9]|LPT[1-9]|(\\.+))$)(\\..*)?$)"
                          "|(([\\x00-\\x1f\\\\?*:\"\u200B|/<>\u200C\u200B])+)"
                          "|(^([\\.]+))"),
        QRegularExpression::ExtendedPatternSyntaxOption);
    // Each match becomes one space: "a::b" gives "a b" and ".." gives " ". The result can be blank
    // or start with a space, so the callers here trim it.
    name.replace(forbidden, QStringLiteral(" "));
    if (name.size() >= 256)
        name.truncate(255);
    return name;
}

QString uniqueFilePath(const QString &directory, const QString &baseName, const QString &suffix)
{
    QString folder = directory;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // Only looks whether the name exists; no file is created here.
    const auto tryName = [&folder](const QString &name) {
        return QFile::exists(folder + name) ? NameTry::Taken : NameTry::Placed;
    };
    return folder + placeUnderFreeName(sanitizeFileName(baseName).trimmed(), suffix, NameCounter::Underscore,
                                       std::numeric_limits<qint64>::max(), tryName);
}

QString fitUtf8(const QString &text, int maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QString fitted;
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character in two units and is kept or dropped whole.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const int size = character.toUtf8().size();
        // Stops at the first character that does not fit, so the result is a true beginning of the
        // text: "aéb" in 2 bytes gives "a", as "é" needs two.
        if (bytes + size > maxBytes)
            break;
        fitted += character;
        bytes += size;
        if (pair)
            ++i;
    }
    return fitted;
}

namespace {

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

bool LocalMediaName::isUnusable(const QString &cameraName)
{
    // Tests the whole name only. "DCIM/.." passes, and fromCameraName makes "media" and "bin" of
    // it.
    return cameraName.isEmpty() || cameraName == QLatin1String(".") || cameraName == QLatin1String("..")
           || hasControlCharacter(cameraName);
}

LocalMediaName LocalMediaName::fromCameraName(const QString &cameraName)
{
    LocalMediaName name;
    if (isUnusable(cameraName))
        return name;
    const int slash = qMax(cameraName.lastIndexOf(QLatin1Char('/')), cameraName.lastIndexOf(QLatin1Char('\\')));
    const QString last = cameraName.mid(slash + 1);
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    QString base = dot < 0 ? last : last.left(dot);
    QString suffix = dot < 0 ? QString() : last.mid(dot + 1);
    // Spaces inside go too, since cleaning puts them there: "J?PG" becomes "J PG", then "JPG".
    suffix = fitUtf8(sanitizeFileName(suffix).trimmed().remove(QLatin1Char(' ')), MaxSuffixBytes);
    // A local name ending in ".part" reads as a download being written, this
    // program's or another's; such a file keeps its ending in the name.
    if (suffix.compare(QLatin1String("part"), Qt::CaseInsensitive) == 0) {
        // "clip.part" becomes base "clip.part" with suffix "bin".
        base += QLatin1Char('.') + suffix;
        suffix.clear();
    }
    if (suffix.isEmpty())
        suffix = QStringLiteral("bin");
    base = sanitizeFileName(base).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("media");
    // Room for the dot, the suffix and a counter of up to "_" and ten digits.
    base = fitUtf8(base, MaxNameBytes - 1 - suffix.toUtf8().size() - 11).trimmed();
    // With the suffix "JPG" the base has MaxNameBytes - 15 bytes. It is empty here only if its
    // first character did not fit.
    if (base.isEmpty())
        base = QStringLiteral("media");
    name.baseName = base;
    name.suffix = suffix;
    name.valid = true;
    return name;
}
