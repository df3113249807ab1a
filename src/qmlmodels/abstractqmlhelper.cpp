#include "qmlmodels/abstractqmlhelper.h"

namespace {

AbstractQmlHelper::PageCloser pageCloser = nullptr;

} // namespace

AbstractQmlHelper::AbstractQmlHelper(QObject *parent)
    : QObject(parent)
    , m_topMenus(new MenuInfoItemList(this))
    , m_bottomMenus(new MenuInfoItemList(this))
    , m_windowId(-1)
{
    // By name: the typed connect would need the whole manager class, from
    // the layer above.
    connect(this, SIGNAL(appManagerChanged(AbstractAppManager*)), this, SLOT(fillMenus()));
}

void AbstractQmlHelper::requestPageClose()
{
    if (AbstractAppManager *manager = appManager()) {
        if (pageCloser)
            pageCloser(manager, m_windowId);
    }
}

void AbstractQmlHelper::setPageCloser(PageCloser closer)
{
    pageCloser = closer;
}

#include "moc_abstractqmlhelper.cpp"
