/*
 * Construction only: requests are queued and fetched by the subclasses.
 */
#include "media/abstractthumbnaildownloader.h"

AbstractThumbnailDownloader::AbstractThumbnailDownloader(QObject *parent)
    : QObject(parent)
{
}
