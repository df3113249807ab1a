#include "qmlmodels/abstractqmlhelper.h"

#include "app/abstractappmanager.h"

AbstractQmlHelper::AbstractQmlHelper(QObject *parent)
    : QObject(parent)
    , m_topMenus(new MenuInfoItemList(this))
    , m_bottomMenus(new MenuInfoItemList(this))
{
    connect(this, &AbstractQmlHelper::appManagerChanged, this, &AbstractQmlHelper::fillMenus);
}

// The meta-object registers AbstractAppManager*, which needs the whole class.
#include "moc_abstractqmlhelper.cpp"
