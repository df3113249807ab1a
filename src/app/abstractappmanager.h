#pragma once

#include "qmlmodels/abstractmanager.h"
#include "camera/sortedcameralistmodel.h"
#include "qmlmodels/propertyhelpers.h"

#include <QPointer>

class GlobalSettings;

// The application manager's base: the menus of the main page and the
// application-wide events. Cameras, connecting and the media queue join it
// as their subsystems arrive.
class AbstractAppManager : public AbstractManager
{
    Q_OBJECT
    LV_READONLY_PROPERTY(SortedCameraListModel*, cameras)
    LV_READONLY_PROPERTY(MenuInfoItemList*, popupMenuEntries)
    LV_READONLY_PROPERTY(MenuInfoItemList*, topMenus)

public:
    explicit AbstractAppManager(QObject* parent = nullptr);
    ~AbstractAppManager() override;

    // Called once by the main page when it has been built.
    Q_INVOKABLE virtual void setInitialized();
    Q_INVOKABLE virtual void popupMenuClosed();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void showDownloadManager();

private slots:
    // Hands the events that waited in the global queue to the application.
    void processQueuedEvents();

protected:
    // Fills the main page's bottom bar; the base offers no entries.
    virtual void fillTopMenus();

    QPointer<GlobalSettings> m_settings;
};
