#pragma once

#include "qmlmodels/abstractmanager.h"

#include <QPointer>

class GlobalSettings;
class MenuInfoItemList;

// The application manager's base: the menus of the main page and the
// application-wide events. Cameras, connecting and the media queue join it
// as their subsystems arrive.
class AbstractAppManager : public AbstractManager
{
    Q_OBJECT
    Q_PROPERTY(MenuInfoItemList* popupMenuEntries READ popupMenuEntries NOTIFY popupMenuEntriesChanged)
    Q_PROPERTY(MenuInfoItemList* topMenus READ topMenus NOTIFY topMenusChanged)

public:
    explicit AbstractAppManager(QObject* parent = nullptr);
    ~AbstractAppManager() override;

    MenuInfoItemList* popupMenuEntries() const;
    MenuInfoItemList* topMenus() const;

    // Called once by the main page when it has been built.
    Q_INVOKABLE virtual void setInitialized();
    Q_INVOKABLE virtual void popupMenuClosed();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void popupMenuEntriesChanged(MenuInfoItemList* popupMenuEntries);
    void topMenusChanged(MenuInfoItemList* topMenus);
    void showDownloadManager();

public slots:
    bool update_popupMenuEntries(MenuInfoItemList* popupMenuEntries);
    bool update_topMenus(MenuInfoItemList* topMenus);

private slots:
    // Hands the events that waited in the global queue to the application.
    void processQueuedEvents();

protected:
    virtual void fillTopMenus() = 0;

    QPointer<GlobalSettings> m_settings;

private:
    MenuInfoItemList* m_popupMenuEntries = nullptr;
    MenuInfoItemList* m_topMenus = nullptr;
};
