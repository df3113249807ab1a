#pragma once

#include <QImage>

// One decoded picture on its way from the decode thread to the video item;
// always held through a QSharedPointer.
struct DecodedVideoFrame
{
    QImage image;
    double timestamp = 0;
    int frameRate = 30;
};
