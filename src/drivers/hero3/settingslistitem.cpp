/*
 * Constructs a choice item, handing its parent to QObject.
 */
#include "drivers/hero3/settingslistitem.h"

SettingsListItem::SettingsListItem(QObject* parent)
    : QObject(parent)
{
}
