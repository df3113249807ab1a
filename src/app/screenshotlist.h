#pragma once

#include "app/screenshot.h"
#include "qmlmodels/objectlistmodel.h"

// The pictures of one wizard page, in the order they are shown.
class ScreenshotList : public ObjectListModel<Screenshot>
{
    Q_OBJECT

public:
    explicit ScreenshotList(QObject* parent = nullptr);
};
