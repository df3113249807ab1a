/*
 * Keeps a camera card as a sorted map of folders, each a sorted map of file records, and answers
 * listing, reading, thumbnail and deletion requests from it. Records get in by load(), addFile()
 * or addGeneratedFile(), and fileBytes() later takes the bytes from disk, from memory or from a
 * formula, according to the record. The sort order carries meaning: mediaListJson() joins burst
 * photos as they follow each other by name, and captureFolder() takes the last folder. Thumbnails
 * are cached by "folder/name", so code that replaces or removes a file must also drop its cache
 * entry. generate() stands apart and writes a sample card to disk, which load() can read.
 */
#include "simcard.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <utime.h>

namespace {
// The upper case makes the type tests below ignore case, so "GOPR0001.jpg" counts as a photo.
// QFileInfo just splits the text here; the file need not exist.
QString suffixOf(const QString &name)
{
    return QFileInfo(name).suffix().toUpper();
}

// Cuts at the last dot, so a file and its companions share one base: "GOPR0001.MP4" and
// "GOPR0001.LRV" both give "GOPR0001".
QString baseOf(const QString &name)
{
    return QFileInfo(name).completeBaseName();
}

// The name seeds the bytes. generate() passes the full path, so its placeholder files differ from
// one target folder to another, unlike in-memory files, which are seeded by the bare name.
QByteArray placeholderBytes(const QString &name, qint64 size)
{
    return SimCard::generatedBytes(name, 0, size);
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Writes the whole content and stamps the file with the given time, which load() later reads back
// as its modified time. A short write counts as a failure, just as a failed open does.
bool writeFile(const QString &path, const QByteArray &bytes, qint64 modified, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // Closing flushes what is still buffered, and that write would set the time to now. The stamp
    // must therefore come after the close.
    file.close();
    const struct utimbuf times = {time_t(modified), time_t(modified)};
    ::utime(QFile::encodeName(path).constData(), &times);
    return true;
}

// Makes a clip of a test picture and a 440 Hz tone. Both sources are endless, so -t is what ends
// the file, and -y lets a second run overwrite the first. The hue turns the colours so that clips
// can be told apart.
bool makeVideo(const QString &path, int seconds, int hue, QString *error)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                  "-f", "lavfi", "-i", QStringLiteral("testsrc2=size=320x240:rate=25,hue=h=%1").arg(hue),
                  "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                  "-t", QString::number(seconds), "-c:v", "libx264", "-preset", "ultrafast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "64k", "-movflags", "+faststart",
                  "-f", "mp4", path});
    // waitForFinished() is also false when ffmpeg could not be started, so a machine without it
    // takes the same error path as a run over 60 seconds.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg could not make %1: %2")
                     .arg(path, QString::fromLocal8Bit(ffmpeg.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}
} // namespace

// Adds to the records already held; a file with the same folder and name is replaced. Just names,
// sizes and times are read here, and fileBytes() opens the file at each request, so it must stay
// in place while the card is in use.
bool SimCard::load(const QString &dir, QString *error)
{
    QDir root(dir);
    if (!root.exists()) {
        *error = QStringLiteral("media folder %1 does not exist").arg(dir);
        return false;
    }
    if (root.exists(QStringLiteral("DCIM")))
        root.cd(QStringLiteral("DCIM"));
    const QFileInfoList folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        const QFileInfoList entries = QDir(folder.filePath()).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            File f;
            f.directory = folder.fileName();
            f.name = entry.fileName();
            f.size = entry.size();
            f.modified = entry.lastModified().toSecsSinceEpoch();
            f.diskPath = entry.filePath();
            // The folder's map entry comes into being with its first file, so an empty folder on
            // disk does not appear. remove() keeps the same rule by erasing a folder with its last
            // file.
            m_folders[f.directory][f.name] = f;
        }
    }
    return true;
}

QByteArray SimCard::generatedBytes(const QString &name, qint64 offset, qint64 length)
{
    // Deterministic from the name, so downloaded bytes can be checked.
    QByteArray bytes;
    // fileBytes() relies on this: an offset at or past the end of a file gives it a length of zero
    // or less, and the answer is then an empty array.
    if (length <= 0)
        return bytes;
    bytes.resize(int(length));
    // An empty name gets a one-byte seed, as the remainder by seed.size() below would otherwise
    // divide by zero.
    const QByteArray seed = name.toUtf8().isEmpty() ? QByteArray("x") : name.toUtf8();
    char *out = bytes.data();
    for (qint64 i = 0; i < length; ++i) {
        // Each byte depends on its absolute position and not on where the read began, so ranges
        // fetched in pieces join to the same bytes as one whole read. For the name "AB" the byte
        // at 1 is 'B' (0x42) xor 31 (0x1F), which is 0x5D.
        const qint64 at = offset + i;
        out[i] = char(seed.at(int(at % seed.size())) ^ char(at * 31));
    }
    return bytes;
}

// Stores just the size, so a file of 4.5 GB costs no more memory than a small one.
void SimCard::addGeneratedFile(const QString &directory, const QString &name, qint64 size, qint64 modified)
{
    File f;
    f.directory = directory;
    f.name = name;
    f.size = size;
    f.modified = modified;
    f.generated = true;
    m_folders[directory][name] = f;
    // The new file may replace one of the same name, whose cached picture would otherwise still be
    // served.
    m_thumbnails.remove(directory + '/' + name);
}

// The counter listed drives the pattern through its remainder by 100: below 55 a photo, below 75 a
// video, otherwise a group that counts as up to ten. From 0 there are 75 single entries, then
// groups at 75, 85 and 95, which carry listed to 105, so later rounds start at 5. The result
// depends on the arguments alone, so two runs give equal cards.
void SimCard::generateInMemory(int files, qint64 firstModified)
{
    qint64 modified = firstModified;
    int group = 1;
    int listed = 0;
    for (int folderIndex = 0; listed < files; ++folderIndex) {
        const QString folder = QStringLiteral("%1GOPRO").arg(100 + folderIndex);
        // A group uses up one number although its names do not contain it. Time moves on by 7
        // seconds for each number and runs on into the next folder.
        for (int number = 1; number <= 999 && listed < files; ++number, modified += 7) {
            const QString numbered = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
            const int kind = listed % 100;
            if (kind < 55) {
                addGeneratedFile(folder, "GOPR" + numbered + ".JPG", 2500000 + listed % 977 * 1000, modified);
                // A RAW twin is several times its photo and differs from twin to twin.
                if (kind % 11 == 0)
                    addGeneratedFile(folder, "GOPR" + numbered + ".GPR", 21000000 + listed % 389 * 7001, modified);
                ++listed;
            } else if (kind < 75) {
                // Entries 60, 560, 1060 and so on get 4.5 GB, more than 32 bits can hold, and a
                // second chapter named GP01 with the same number. That chapter does not raise
                // listed. The other videos have 40 to 71.2 MB.
                const qint64 size = listed % 500 == 60 ? Q_INT64_C(4500000000) : 40000000 + listed % 313 * 100000;
                addGeneratedFile(folder, "GOPR" + numbered + ".MP4", size, modified);
                if (size > Q_INT64_C(4294967295))
                    addGeneratedFile(folder, "GP01" + numbered + ".MP4", Q_INT64_C(4400000000), modified + 1);
                ++listed;
            } else {
                // A group of ten photos listed as one entry, each of its own
                // size as a camera's compression makes them.
                const int count = qMin(10, files - listed);
                for (int i = 1; i <= count; ++i)
                    addGeneratedFile(folder, QStringLiteral("G%1%2.JPG").arg(group, 3, 10, QLatin1Char('0'))
                                                 .arg(i, 4, 10, QLatin1Char('0')),
                                     1500000 + (group * 7919 + i * 104729) % 1000 * 1009, modified);
                if (group % 2 == 0)
                    markTimeLapse(group);
                // The name has three digits for the group, so 999 is followed by 1. By then the
                // card is many folders further on, and the repeated names do not replace the
                // earlier ones.
                group = group % 999 + 1;
                listed += count;
            }
        }
    }
}

void SimCard::addFile(const QString &directory, const QString &name, const QByteArray &content, qint64 modified)
{
    File f;
    f.directory = directory;
    f.name = name;
    f.size = content.size();
    f.modified = modified;
    f.content = content;
    m_folders[directory][name] = f;
    m_thumbnails.remove(directory + '/' + name);
}

// Returns a pointer into the map, or null when the folder or the file is missing. It must not be
// kept across a call that adds or removes files. The names are compared exactly, case included.
const SimCard::File *SimCard::find(const QString &directory, const QString &name) const
{
    const auto folder = m_folders.constFind(directory);
    if (folder == m_folders.constEnd())
        return nullptr;
    const auto file = folder->constFind(name);
    return file == folder->constEnd() ? nullptr : &*file;
}

// Returns false and changes nothing when the file is unknown. Both arguments are read again after
// the record is gone, so they must not refer to the strings inside that record; removeLast()
// passes a copy for this reason.
bool SimCard::remove(const QString &directory, const QString &name)
{
    auto folder = m_folders.find(directory);
    if (folder == m_folders.end() || !folder->contains(name))
        return false;
    folder->remove(name);
    // A camera deletes a photo's RAW twin and a video's companions with it.
    if (!isCompanion(name)) {
        const QStringList companions = {"GPR", "LRV", "THM"};
        // Removing a name that the map does not hold does nothing, so there is no need to know
        // which companions exist. Deleting a companion itself leaves its main file alone.
        for (const QString &ext : companions)
            folder->remove(baseOf(name) + '.' + ext);
    }
    // Without this an emptied folder would still be listed, and captureFolder() could go on
    // choosing it.
    if (folder->isEmpty())
        m_folders.erase(folder);
    m_thumbnails.remove(directory + '/' + name);
    return true;
}

// Searches the whole card for the latest modified time, and among equal times for the greatest
// name. A burst whose photos share one time thus loses its last member first: G0010003.JPG goes
// before G0010002.JPG.
bool SimCard::removeLast()
{
    const File *newest = nullptr;
    for (const auto &folder : m_folders) {
        for (const File &f : folder) {
            if (!isCompanion(f.name) && (!newest || f.modified > newest->modified
                                         || (f.modified == newest->modified && f.name > newest->name)))
                newest = &f;
        }
    }
    if (!newest)
        return false;
    const File copy = *newest;
    return remove(copy.directory, copy.name);
}

// The card's id, the list style and the time-lapse marks stay, so a group added later under a
// marked number is again listed as time-lapse.
void SimCard::clear()
{
    m_folders.clear();
    m_thumbnails.clear();
}

QList<SimCard::File> SimCard::files() const
{
    QList<File> all;
    for (const auto &folder : m_folders)
        all += folder.values();
    return all;
}

bool SimCard::isCompanion(const QString &name)
{
    const QString s = suffixOf(name);
    return s == "GPR" || s == "LRV" || s == "THM";
}

bool SimCard::isPhoto(const QString &name)
{
    return suffixOf(name) == "JPG";
}

bool SimCard::isVideo(const QString &name)
{
    return suffixOf(name) == "MP4";
}

// "G0120003.JPG" gives group 12, index 3; "GP120003.JPG" gives the same numbers with gpForm true.
// The match needs upper case and the .JPG ending, so a video chapter such as "GP010001.MP4" is no
// member. On false, gpForm has been written but group and index are untouched.
bool SimCard::burstMember(const QString &name, int *group, int *index, bool *gpForm)
{
    static const QRegularExpression gForm(QStringLiteral("^G(\\d{3})(\\d{4})\\.JPG$"));
    static const QRegularExpression gpFormExp(QStringLiteral("^GP(\\d{2})(\\d{4})\\.JPG$"));
    QRegularExpressionMatch m = gpFormExp.match(name);
    *gpForm = m.hasMatch();
    if (!*gpForm)
        m = gForm.match(name);
    if (!m.hasMatch())
        return false;
    *group = m.captured(1).toInt();
    *index = m.captured(2).toInt();
    return true;
}

// Walks each folder in name order with at most one open group. A burst member extends the group or
// closes it and opens a new one; a single file closes it first, which keeps the entries in order.
QByteArray SimCard::mediaListJson() const
{
    const bool asNumbers = m_style.jsonNumbers;
    auto number = [asNumbers](qint64 value) {
        // A double holds whole numbers exactly up to 2^53, far above the file sizes and times
        // here.
        return asNumbers ? QJsonValue(double(value)) : QJsonValue(QString::number(value));
    };
    QJsonArray media;
    for (auto folder = m_folders.constBegin(); folder != m_folders.constEnd(); ++folder) {
        QJsonArray fs;
        QJsonObject group;
        int groupNumber = -1, lastIndex = -1;
        qint64 groupBytes = 0;
        bool groupGp = false;
        // Writes the closing values of the open group, which are known just when the run ends, and
        // marks none as open by setting -1. Calling it with no open group does nothing.
        auto flushGroup = [&] {
            if (groupNumber < 0)
                return;
            group["l"] = number(lastIndex);
            group["s"] = number(groupBytes);
            if (m_timeLapseGroups.contains(groupNumber))
                group["t"] = "t";
            fs.append(group);
            groupNumber = -1;
        };
        for (const File &f : folder.value()) {
            // Skipped before the group logic, so a twin does not split a run: G0010002.GPR sorts
            // between G0010001.JPG and G0010002.JPG, and both photos still join one entry.
            if (isCompanion(f.name))
                continue;
            int g = 0, index = 0;
            bool gp = false;
            if (burstMember(f.name, &g, &index, &gp)) {
                // Just an unbroken run joins. Members 1, 2 and 4 of a group give two entries, one
                // with b 1 and l 2, the other with b 4 and l 4.
                if (groupNumber == g && gp == groupGp && index == lastIndex + 1) {
                    lastIndex = index;
                    groupBytes += f.size;
                    continue;
                }
                flushGroup();
                groupNumber = g;
                groupGp = gp;
                lastIndex = index;
                groupBytes = f.size;
                group = QJsonObject{{"n", f.name}, {"g", number(g)}, {"b", number(index)},
                                    {"cre", number(f.modified)}, {"mod", number(f.modified)},
                                    {"id", number(fs.size() + 1)}, {"m", QJsonArray()}, {"t", "b"}};
                continue;
            }
            flushGroup();
            QJsonObject entry{{"n", f.name}, {"cre", number(f.modified)},
                              {"mod", number(f.modified)}, {"s", number(f.size)}};
            if (isVideo(f.name)) {
                const File *lrv = find(f.directory, baseOf(f.name) + ".LRV");
                entry["glrv"] = number(lrv ? lrv->size : 0);
                entry["ls"] = number(-1);
            } else if (m_style.rawMarks && find(f.directory, baseOf(f.name) + ".GPR")) {
                entry["raw"] = "1";
            }
            fs.append(entry);
        }
        // The folder may end with a group still open; without this call that group would be lost.
        flushGroup();
        media.append(QJsonObject{{"d", folder.key()}, {"fs", fs}});
    }
    QJsonObject list{{"media", media}};
    if (!m_id.isEmpty())
        list["id"] = m_id;
    return m_style.prefix + QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Counts each burst photo, so the number can be higher than that of the photo entries in the media
// list. RAW twins have another suffix and are not counted.
int SimCard::photoCount() const
{
    int n = 0;
    for (const auto &folder : m_folders)
        for (const File &f : folder)
            n += isPhoto(f.name) ? 1 : 0;
    return n;
}

int SimCard::videoCount() const
{
    int n = 0;
    for (const auto &folder : m_folders)
        for (const File &f : folder)
            n += isVideo(f.name) ? 1 : 0;
    return n;
}

// Companions count too, and generated files count with their stated size although they take no
// memory.
qint64 SimCard::usedBytes() const
{
    qint64 n = 0;
    for (const auto &folder : m_folders)
        for (const File &f : folder)
            n += f.size;
    return n;
}

QByteArray SimCard::fileBytes(const File &file, qint64 offset, qint64 length) const
{
    if (file.generated) {
        // Clips the read at the end of the file: of a 10-byte file, a read of 5 bytes at 8 returns
        // 2.
        QByteArray bytes = generatedBytes(file.name, offset, qMin(length, file.size - offset));
        // A generated photo begins and ends as a JPEG does, as a camera's own would.
        if (file.size >= 4 && isPhoto(file.name) && file.name.endsWith(QLatin1String(".JPG"), Qt::CaseInsensitive)) {
            const char marks[4] = { '\xFF', '\xD8', '\xFF', '\xD9' };
            // These are positions in the file, not in the piece read, and a mark is set where the
            // piece covers it. For size 10 they are 0, 1, 8 and 9, so a read at 8 gets the last
            // two. The size of at least 4 keeps the marks from overlapping.
            const qint64 at[4] = { 0, 1, file.size - 2, file.size - 1 };
            for (int i = 0; i < 4; ++i) {
                if (at[i] >= offset && at[i] < offset + bytes.size())
                    bytes[int(at[i] - offset)] = marks[i];
            }
        }
        return bytes;
    }
    if (file.diskPath.isEmpty())
        return file.content.mid(int(offset), int(length));
    QFile disk(file.diskPath);
    // A file that has gone or cannot be read gives an empty array, which the caller cannot tell
    // from a read at the end.
    if (!disk.open(QIODevice::ReadOnly) || !disk.seek(offset))
        return QByteArray();
    return disk.read(length);
}

QByteArray SimCard::thumbnail(const QString &directory, const QString &name) const
{
    const QString key = directory + '/' + name;
    const auto cached = m_thumbnails.constFind(key);
    if (cached != m_thumbnails.constEnd())
        return *cached;
    const File *f = find(directory, name);
    // Not cached, so a file added under this name later still gets its picture.
    if (!f)
        return QByteArray();
    QByteArray bytes;
    // Generated photos are left out because they are JPEG at their two ends alone and would not
    // decode. They go on to the .THM lookup and then to the plain picture, whose colour comes from
    // the key.
    if (isPhoto(name) && !f->generated) {
        const QImage image = QImage::fromData(fileBytes(*f, 0, f->size));
        if (!image.isNull())
            bytes = jpegOf(image.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (const File *thm = find(directory, baseOf(name) + ".THM")) {
        bytes = fileBytes(*thm, 0, thm->size);
    }
    if (bytes.isEmpty())
        bytes = makeJpeg(160, 120, int(qHash(key)));
    m_thumbnails.insert(key, bytes);
    return bytes;
}

QString SimCard::captureFolder() const
{
    return m_folders.isEmpty() ? QStringLiteral("100GOPRO") : m_folders.lastKey();
}

// Takes the highest four-digit number in all folders and adds one. Chapters count by their last
// four digits: GOPR0004.JPG with GP010007.MP4 gives GOPR0008. Burst names do not match the
// pattern, and an empty card starts at GOPR0001.
QString SimCard::nextName(const QString &extension) const
{
    static const QRegularExpression numbered(QStringLiteral("^(GOPR|GP\\d\\d)(\\d{4})\\."));
    int highest = 0;
    for (const auto &folder : m_folders) {
        for (const File &f : folder) {
            const QRegularExpressionMatch m = numbered.match(f.name);
            if (m.hasMatch())
                highest = qMax(highest, m.captured(2).toInt());
        }
    }
    return QStringLiteral("GOPR%1.%2").arg(highest + 1, 4, 10, QLatin1Char('0')).arg(extension);
}

int SimCard::nextGroupNumber() const
{
    int highest = 0;
    for (const auto &folder : m_folders) {
        for (const File &f : folder) {
            int g = 0, index = 0;
            bool gp = false;
            if (burstMember(f.name, &g, &index, &gp))
                highest = qMax(highest, g);
        }
    }
    return highest + 1;
}

QByteArray SimCard::makeJpeg(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QColor base = QColor::fromHsv(qAbs(seed) % 360, 160, 220);
    // The gradient has 121 shades; working each out once per picture keeps
    // a thumbnail's making far below its serving, as on a camera.
    QRgb shades[121];
    for (int step = 0; step < 121; ++step)
        shades[step] = base.darker(100 + step).rgb();
    // Each of the two terms is at most 59, so the index runs from 0 at the top left to at most 118
    // and stays inside the array.
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = shades[(x * 60 / qMax(1, width)) + (y * 60 / qMax(1, height))];
    }
    return jpegOf(image);
}

// Stops at the first failure and leaves the files written so far. With the default options the
// photos are stamped at 0, 60 and 120 seconds after firstModified, the burst at 180 and the videos
// at 240 and 360.
bool SimCard::generate(const QString &dir, const GenerateOptions &options, QString *error)
{
    const QString folder = dir + "/DCIM/100GOPRO";
    const QString second = dir + "/DCIM/101GOPRO";
    if (!QDir().mkpath(folder) || !QDir().mkpath(second)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    int number = 1;
    qint64 modified = options.firstModified;
    // Captures number by reference, so the names follow the loop counters. Videos continue the
    // photos' numbering: after three photos the first video is GOPR0004.
    auto path = [&](const QString &in, const QString &ext) {
        return QStringLiteral("%1/GOPR%2.%3").arg(in).arg(number, 4, 10, QLatin1Char('0')).arg(ext);
    };
    for (int i = 0; i < options.photos; ++i, ++number, modified += 60) {
        if (!writeFile(path(folder, "JPG"), makeJpeg(640, 480, number * 47), modified, error))
            return false;
        // A RAW twin is larger than its photo, as on a real card.
        if (options.rawTwin && i == options.photos - 1
            && !writeFile(path(folder, "GPR"), placeholderBytes(path(folder, "GPR"), 40000), modified, error))
            return false;
    }
    for (int i = 0; i < options.burstPhotos; ++i) {
        const QString name = QStringLiteral("%1/G001%2.JPG").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
        if (!writeFile(name, makeJpeg(640, 480, 200 + i * 13), modified, error))
            return false;
    }
    modified += 60;
    for (int i = 0; i < options.videos; ++i, ++number, modified += 120) {
        // The last of several videos goes to 101GOPRO, so the card has files in two folders; a
        // single video stays in 100GOPRO.
        const QString in = i == options.videos - 1 && options.videos > 1 ? second : folder;
        const QString mp4 = path(in, "MP4");
        if (options.realVideos) {
            if (!makeVideo(mp4, 2, i * 90, error))
                return false;
            // ffmpeg leaves the file with the current time, so it is stamped here, as writeFile()
            // does for the placeholder.
            const struct utimbuf times = {time_t(modified), time_t(modified)};
            ::utime(QFile::encodeName(mp4).constData(), &times);
        } else if (!writeFile(mp4, placeholderBytes(mp4, 20000), modified, error)) {
            return false;
        }
        if (!writeFile(path(in, "THM"), makeJpeg(160, 120, number * 91), modified, error))
            return false;
        if (!writeFile(path(in, "LRV"), placeholderBytes(path(in, "LRV"), 2048), modified, error))
            return false;
    }
    return true;
}
