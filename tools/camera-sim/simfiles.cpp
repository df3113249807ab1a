/*
 * Answers a request for a file on the card and picks the content for a newly recorded video.
 * simCardFileReply() looks the file up, works out the byte span from the Range header and fills a
 * reply that names its source: a generator, a slice of memory or a span on disk. Generated and
 * disk files are not read here; the reply carries an offset and a length, and the bytes are
 * fetched while it is sent.
 */
#include "simfiles.h"

#include <QDateTime>
#include <QUrl>

namespace {
// A recording copies at most this much of a video on the card.
constexpr qint64 MaxCopiedVideoBytes = 16 * 1024 * 1024;
} // namespace

SimReply simCardFileReply(const SimCard &card, const SimRequestRecord &request)
{
    // Decoding comes before the split, so an encoded slash separates too. Anything but one folder
    // and one name is answered with 404.
    const QStringList parts = QUrl::fromPercentEncoding(request.path.mid(int(qstrlen("/videos/DCIM/")))).split('/');
    const SimCard::File *f = parts.size() == 2 ? card.find(parts[0], parts[1]) : nullptr;
    if (!f)
        return SimReply::notFound();
    SimReply r;
    r.contentType = SimCard::isVideo(f->name) ? "video/mp4"
                    : SimCard::isPhoto(f->name) ? "image/jpeg" : "application/octet-stream";
    r.headers.append(SimHeaderList::value_type("Accept-Ranges", "bytes"));
    r.headers.append(SimHeaderList::value_type(
        "Last-Modified",
        QDateTime::fromSecsSinceEpoch(f->modified, Qt::UTC).toString("ddd, dd MMM yyyy hh:mm:ss 'GMT'").toLatin1()));
    qint64 first = 0, last = f->size - 1;
    const QByteArray range = request.header("Range").trimmed();
    // A list of several ranges is ignored and gets the whole file with status 200.
    if (range.startsWith("bytes=") && !range.contains(',')) {
        const QByteArray spec = range.mid(6);
        const int dash = spec.indexOf('-');
        bool okA = true, okB = true;
        // For a size of 2000, "-500" gives 1500 to 1999 and "500-" gives 500 to 1999. A suffix
        // longer than the file starts at 0.
        if (dash == 0) {
            const qint64 n = spec.mid(1).toLongLong(&okB);
            first = qMax<qint64>(0, f->size - n);
        } else if (dash > 0) {
            first = spec.left(dash).toLongLong(&okA);
            if (dash + 1 < spec.size())
                last = qMin(last, spec.mid(dash + 1).toLongLong(&okB));
        }
        // An empty file has last = -1, so a single range on it ends here.
        if (dash < 0 || !okA || !okB || first >= f->size || first > last) {
            SimReply bad = SimReply::json(QByteArray(), 416);
            bad.contentType = "text/plain";
            bad.headers.append(SimHeaderList::value_type("Content-Range", "bytes */" + QByteArray::number(f->size)));
            return bad;
        }
        r.status = 206;
        r.headers.append(SimHeaderList::value_type(
            "Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                 + QByteArray::number(f->size)));
    }
    if (f->generated) {
        // The generator runs after this function has returned, so it holds its own copy of the
        // name.
        const QString name = f->name;
        r.generate = [name](qint64 offset, qint64 length) { return SimCard::generatedBytes(name, offset, length); };
        r.offset = first;
        r.length = last - first + 1;
    } else if (f->diskPath.isEmpty()) {
        r.body = f->content.mid(int(first), int(last - first + 1));
    } else {
        r.file = f->diskPath;
        r.offset = first;
        r.length = last - first + 1;
    }
    return r;
}

QByteArray simRecordedVideoBytes(const SimCard &card)
{
    const QList<SimCard::File> files = card.files();
    for (const SimCard::File &f : files) {
        // A video over the limit is skipped and the search goes on to the next one.
        if (SimCard::isVideo(f.name) && f.size <= MaxCopiedVideoBytes)
            return card.fileBytes(f, 0, f.size);
    }
    return QByteArray(32768, '\0');
}
