#pragma once

#include "app/abstractappmanager.h"

#include <QPointer>

// The process-wide application manager, published to QML as "AppManager".
class AppManager : public AbstractAppManager
{
    Q_OBJECT

public:
    // Created by the first call, as a child of that call's parent.
    static AppManager* instance(QObject* parent = nullptr);

signals:
    void showAppSettings();
    void showLocaMediaManager();

protected:
    explicit AppManager(QObject* parent);

    void fillTopMenus() override;

private:
    void openProductPage(const QString& path = QString());
    void showInfoDialog();

    static QPointer<AppManager> s_instance;
};
