#include "qmlmodels/menuinfoitem.h"

#include "qmlmodels/menuinfoitemlist.h"

MenuInfoItem::MenuInfoItem(QObject *parent)
    : QObject(parent)
    , m_subMenus(new MenuInfoItemList(this))
    , m_visible(false)
    , m_menuItemType(MT_Icon)
    , m_checked(false)
    , m_widthScale(1.0)
    , m_highlighted(false)
{
}

void MenuInfoItem::trigger()
{
    emit triggered();
}

// The meta-object registers MenuInfoItemList*, which needs the whole class.
#include "moc_menuinfoitem.cpp"
