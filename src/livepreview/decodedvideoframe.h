#pragma once

#include <QImage>

// One decoded picture on its way from the decode thread to the video item;
// always held through a QSharedPointer.
struct DecodedVideoFrame
{
    QImage image;
    double timestamp = 0;
    int frameRate = 30;
    // A live stream runs on whether it is shown or not, a file waits for its
    // reader: the video item drops a live picture that a newer one replaced.
    bool liveSource = false;
};
