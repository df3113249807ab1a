#pragma once

// The scripts' camera: on loopback, and answering every operation from the
// event loop unless the test holds the answers back.

#include "testcamera.h"

class FakeCamera : public TestCamera
{
public:
    explicit FakeCamera(CameraModel::ModelId modelId = CameraModel::GoPro_Hero_5)
        : TestCamera(QStringLiteral("fake"), modelId, nullptr)
    {
        update_ip(QStringLiteral("127.0.0.1"));
        replies = Replies::Later;
    }
};
