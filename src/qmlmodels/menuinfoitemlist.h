#pragma once

#include "qmlmodels/menuinfoitem.h"
#include "qmlmodels/objectlistmodel.h"

// The entries of one menu, in the order the owner added them.
class MenuInfoItemList : public ObjectListModel<MenuInfoItem>
{
    Q_OBJECT

public:
    explicit MenuInfoItemList(QObject *parent = nullptr);

    MenuInfoItem *addMenuEntry(const QString &title, const QString &icon, bool visible,
                               MenuInfoItem::MenuItemType menuItemType = MenuInfoItem::MT_Icon);
};
