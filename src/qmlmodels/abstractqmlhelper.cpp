#include "qmlmodels/abstractqmlhelper.h"

// Up a layer: the appManager property is the application manager, whose whole class moc needs.
#include "app/abstractappmanager.h"

AbstractQmlHelper::AbstractQmlHelper(QObject *parent)
    : QObject(parent)
    , m_topMenus(new MenuInfoItemList(this))
    , m_bottomMenus(new MenuInfoItemList(this))
    , m_windowId(-1)
{
    connect(this, &AbstractQmlHelper::appManagerChanged, this, &AbstractQmlHelper::fillMenus);
}

void AbstractQmlHelper::requestPageClose()
{
    if (AbstractAppManager *manager = appManager())
        emit manager->requestCurrentSubViewClose(m_windowId);
}

// The meta-object registers AbstractAppManager*, which needs the whole class.
#include "moc_abstractqmlhelper.cpp"
