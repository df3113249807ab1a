#pragma once

#include "app/abstractappmanager.h"
#include "camera/cameramodel.h"

#include <QPointer>
#include <QUrl>

class AddCameraHelper;
class AddCameraInstruction;
class DatabaseManager;
class SelectCameraModelHelper;

// The process-wide application manager, published to QML as "AppManager".
class AppManager : public AbstractAppManager
{
    Q_OBJECT

public:
    // Created by the first call, as a child of that call's parent.
    static AppManager* instance(QObject* parent = nullptr);

    Q_INVOKABLE void addCameraWizard();
    Q_INVOKABLE void deleteCamera(AbstractCamera* camera);
    // Asked by the window before it closes: true when downloads are still
    // open, in which case the user is asked and the window stays; a Yes then
    // comes back as quitConfirmed().
    Q_INVOKABLE bool askBeforeQuit();

public slots:
    // Tells the user that a file, folder or web page could not be opened, and why.
    void reportUnopened(const QUrl& url, const QString& reason);

public:

    void createPopupMenuForCamera(AbstractCamera* camera) override;
    void setInitialized() override;

signals:
    void showCameraModelSelectionView(SelectCameraModelHelper* helper);
    void showAddCameraInstruction(AddCameraInstruction* instruction, AddCameraHelper* helper);
    void showMainCameraPage(AbstractCamera* camera);
    void showAppSettings();
    void showScriptingToolPage(AbstractCamera* camera);
    void showHdrToolPage(AbstractCamera* camera);
    void showLocaMediaManager();
    void quitConfirmed();

protected:
    explicit AppManager(QObject* parent);

    void fillTopMenus() override;
    void connectQueuedCameras() override;
    void cameraConnected(AbstractCamera* camera) override;

private:
    void startCameraSetup(CameraModel::ModelId modelId);
    void addConfiguredCamera(AddCameraHelper* helper, AbstractCamera* camera);
    void abandonCameraSetup(AddCameraHelper* helper, const QString& reason);
    void openProductPage(const QString& path = QString());
    void showInfoDialog();
    // Loads the QML document named by LUMIVANTA_AUTOMATION beside the main
    // window; the end-to-end test drives the pages with it.
    void startAutomation();
    void reportUnavailableDatabase();
    void reportImport();

    QPointer<DatabaseManager> m_database;
    bool m_askingBeforeQuit = false;
    static QPointer<AppManager> s_instance;
};
