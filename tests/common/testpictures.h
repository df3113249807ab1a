#pragma once

#include <QByteArray>
#include <QSize>

// Pictures as a camera or a file sends them, made in the test.
namespace TestPictures {

// A one-colour picture of that size in the format ("JPEG", "PNG").
QByteArray encoded(const QSize& size, const char* format);

// Small, well-formed pictures whose headers claim a far larger size than
// their bytes hold, as a hostile or broken camera may send them: a JPEG of a
// few hundred bytes that declares width x height pixels, and the same as a
// PNG (its header's checksum made to match).
QByteArray jpegClaiming(int width, int height);
QByteArray pngClaiming(int width, int height);

} // namespace TestPictures
