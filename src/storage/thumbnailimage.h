#pragma once

#include <QImage>
#include <QSize>

class QByteArray;
class QString;

// Thumbnails come from outside: from a camera, or from a database that an
// import file may have brought. A picture is read only after the size it
// declares has been checked, and it is decoded no larger than it is kept, so
// a few bytes that claim a huge picture cost neither the memory of that
// picture nor the time to fill it.
namespace ThumbnailImage {

// A picture declaring more than this is refused unread. Far above any
// thumbnail, and above the photos of the cameras served.
constexpr int MaxDeclaredSide = 8192;
constexpr qint64 MaxDeclaredPixels = qint64(4096) * 4096;

// The box the database's thumbnails are read into; the program stores none
// larger.
constexpr int StoredBoxSide = 256;

// Pictures are stored as JPEG of this quality: at a thumbnail's size a
// fraction of the PNG's bytes, with no loss the eye finds.
constexpr int JpegQuality = 85;

// The picture in data, decoded to fit into box with its aspect ratio kept (a
// smaller one keeps its size). A null image, with the reason in error, when
// the data declares no size, declares too large a one, or does not decode.
QImage decode(const QByteArray& data, const QSize& box, QString* error = nullptr);

// The bytes to store for a picture received as data and decoded into
// picture: a JPEG that already fits is kept as the camera sent it; any other
// picture is stored as a JPEG of the decoded size, or as a PNG where it has
// transparent pixels that a JPEG would lose.
QByteArray compact(const QByteArray& data, const QImage& picture);

} // namespace ThumbnailImage
