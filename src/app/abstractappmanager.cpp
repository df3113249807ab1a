#include "app/abstractappmanager.h"

#include "app/menuinfoitemlist.h"
#include "camera/cameralistmodel.h"
#include "camera/cameramodellist.h"
#include "camera/httpdownloader.h"
#include "main/globaleventhandler.h"
#include "settings/globalsettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QApplicationStateChangeEvent>

AbstractAppManager::AbstractAppManager(QObject* parent)
    : AbstractManager(parent)
{
    m_cameras = new SortedCameraListModel(this);
    m_popupMenuEntries = new MenuInfoItemList(this);
    m_topMenus = new MenuInfoItemList(this);
    QCoreApplication::instance()->installEventFilter(this);
    connect(GlobalEventHandler::instance(), &GlobalEventHandler::eventQueued, this, &AbstractAppManager::processQueuedEvents);
    m_settings = GlobalSettings::instance();
    CameraModelList::instance(this);
    HttpDownloader::sharedNetworkAccessManager(this);
    m_cameras->setSourceModel(CameraListModel::instance(this));
}

AbstractAppManager::~AbstractAppManager()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void AbstractAppManager::setInitialized()
{
    fillTopMenus();
}

void AbstractAppManager::fillTopMenus()
{
}

void AbstractAppManager::popupMenuClosed()
{
    m_popupMenuEntries->clear();
}

bool AbstractAppManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationStateChange) {
        const auto state = static_cast<QApplicationStateChangeEvent*>(event)->applicationState();
        if (state == Qt::ApplicationActive)
            processQueuedEvents();
        else if (state == Qt::ApplicationInactive && m_settings)
            m_settings->saveSettings();
    }
    return AbstractManager::eventFilter(watched, event);
}

void AbstractAppManager::processQueuedEvents()
{
    while (QEvent* event = GlobalEventHandler::takeQueuedEvent())
        QCoreApplication::postEvent(QCoreApplication::instance(), event);
}
