#pragma once

#include <QImage>
#include <QSize>

// Thumbnails are kept in memory at the size the media grids show them, not
// at the size they came in: a card of several thousand files, or a camera
// that sends large pictures as thumbnails, must not fill the memory.
namespace DisplayThumbnail {

// The box a grid cell paints its thumbnail into, in pixels.
constexpr int MaxWidth = 200;
constexpr int MaxHeight = 100;

// The picture scaled down into the box with its aspect ratio kept; a picture
// that already fits is kept as it is.
QImage fitted(const QImage &image);

} // namespace DisplayThumbnail
