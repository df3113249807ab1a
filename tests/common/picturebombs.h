#pragma once

#include <QByteArray>

// Small, well-formed pictures whose headers claim a far larger size than
// their bytes hold, as a hostile or broken camera may send them.
namespace PictureBombs {

// A JPEG of a few hundred bytes that declares width x height pixels.
QByteArray jpegClaiming(int width, int height);
// The same as a PNG (its header's checksum made to match).
QByteArray pngClaiming(int width, int height);

} // namespace PictureBombs
