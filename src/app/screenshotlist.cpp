/*
 * Adds only a constructor to the generic list model.
 */
#include "app/screenshotlist.h"

ScreenshotList::ScreenshotList(QObject* parent)
    : ObjectListModel<Screenshot>(parent)
{
}
