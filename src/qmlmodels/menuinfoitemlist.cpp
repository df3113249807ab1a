/*
 * Keeps menu entries and builds new ones through addMenuEntry(), which returns the entry so that
 * the caller can connect triggered().
 */
#include "qmlmodels/menuinfoitemlist.h"

MenuInfoItemList::MenuInfoItemList(QObject *parent)
    : ObjectListModel<MenuInfoItem>(parent)
{
}

MenuInfoItem *MenuInfoItemList::addMenuEntry(const QString &title, const QString &icon,
                                             bool visible, MenuInfoItem::MenuItemType menuItemType)
{
    auto *entry = new MenuInfoItem();
    entry->update_icon(icon);
    entry->update_title(title);
    entry->update_visible(visible);
    entry->update_menuItemType(menuItemType);
    // Appended only once it is filled, so that views see a complete entry on insertion.
    append(entry);
    return entry;
}
