/*
 * Judges whether a remembered camera file is still the one on the card: its exact folder and name
 * find the entry, then size and time are compared.
 */
#include "media/cardfacts.h"

#include "media/abstractfiledirmediaitem.h"

CameraFileIdentity CameraFileIdentity::of(MediaItem* media)
{
    CameraFileIdentity identity;
    const auto* file = qobject_cast<AbstractFileDirMediaItem*>(media);
    if (!file)
        return identity;
    identity.directory = file->directory();
    identity.filename = file->filename();
    identity.size = media->fileSize();
    identity.epochMSecs = media->epochMSecs();
    return identity;
}

QString CameraFileIdentity::key() const
{
    if (isEmpty())
        return QString();
    // The line breaks keep the numbers apart: time 12 with size 3 and time 1 with size 23 give
    // different keys.
    return QStringLiteral("%1\n%2\n%3").arg(path()).arg(epochMSecs).arg(size);
}

void CardFacts::add(const QString& directory, const QString& filename, const File& file)
{
    m_files.insert(directory + QLatin1Char('/') + filename, file);
}

// The result points into m_files, so it should not be kept across an add().
const CardFacts::File* CardFacts::find(const QString& directory, const QString& filename) const
{
    const auto found = m_files.constFind(directory + QLatin1Char('/') + filename);
    return found == m_files.constEnd() ? nullptr : &found.value();
}

CardFacts::Verdict CardFacts::judge(const CameraFileIdentity& identity) const
{
    const File* file = find(identity.directory, identity.filename);
    if (!file)
        return Verdict::Gone;
    // One differing value is enough: equal sizes with times 1000 and 2000 give Changed.
    return file->size == identity.size && file->epochMSecs == identity.epochMSecs ? Verdict::Same : Verdict::Changed;
}
