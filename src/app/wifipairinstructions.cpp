/*
 * Builds five wizard pages and links them into a path that depends on the camera and the desktop.
 * The fields write each edit straight into the camera object, which so carries the network name,
 * the password and the connectToWifi flag from page to page. A change of that flag relinks the
 * Wifi page, either to the manual page or past it. A successful connection or pairing calls
 * process on its page, and the name page reports the camera with cameraSetupFinished.
 */
#include "app/wifipairinstructions.h"

#include "app/addcamerainstruction.h"
#include "camera/abstractipcamera.h"
#include "camera/cameramodellist.h"
#include "camera/wifimanager.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxbuttonfield.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/textinputfield.h"
#include "texts/translator.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The file and the text at the same index belong together, so both lists must keep the same order.
struct ScreenshotSet {
    QString folder;
    QStringList files;
    QStringList texts;
};

QStringList numberedFiles(const QString& pattern, int first, int last)
{
    QStringList files;
    for (int i = first; i <= last; ++i)
        files << pattern.arg(i);
    return files;
}

// The older cameras take the same steps as a HERO4; their pictures show their own model.
QStringList hero4Texts()
{
    const Translator* t = Translator::instance();
    return { t->strGoProHero4_Wifi1(), t->strGoProHero4_Wifi2(), t->strGoProHero4_Wifi3(), t->strGoProHero4_Wifi4(),
             t->strGoProHero4_Wifi5() };
}

ScreenshotSet screenshotsForModel(CameraModel::ModelId modelId)
{
    const Translator* t = Translator::instance();
    switch (modelId) {
    case CameraModel::GoPro_Hero_2:
        return { "hero2", numberedFiles("wifi_hero2_%1.jpg", 1, 5), hero4Texts() };
    case CameraModel::GoPro_Hero_3:
        return { "hero3", numberedFiles("wifi_hero3_%1.jpg", 1, 5), hero4Texts() };
    case CameraModel::GoPro_Hero_4:
    case CameraModel::GoPro_HeroPlus:
        // The numbers start at 2 here, but still give five files for the five texts.
        return { "hero4", numberedFiles("wifi_hero4_%1.jpg", 2, 6), hero4Texts() };
    case CameraModel::GoPro_Hero_4Session:
        return { "session4", numberedFiles("wifi_hero_session_%1.jpg", 1, 4),
                 { t->strGoProSession4_Wifi1(), t->strGoProSession4_Wifi2(), t->strGoProSession4_Wifi3(),
                   t->strGoProSession4_Wifi4() } };
    case CameraModel::GoPro_Hero_5:
    case CameraModel::GoPro_Hero_6:
    case CameraModel::GoPro_Hero2018:
        return { "hero5", numberedFiles("wifi_hero5_%1.jpg", 1, 5),
                 { t->strGoProHero5_Wifi1(), t->strGoProHero5_Wifi2(), t->strGoProHero5_Wifi3(), t->strGoProHero5_Wifi4(),
                   t->strGoProHero5_Wifi5() } };
    case CameraModel::GoPro_Hero_5Session:
        return { "session5", numberedFiles("wifi_hero_session5_%1.jpg", 1, 5),
                 { t->strGoProSession5_Wifi1(), t->strGoProSession5_Wifi2(), t->strGoProSession5_Wifi3(),
                   t->strGoProSession5_Wifi4(), t->strGoProSession5_Wifi5() } };
    case CameraModel::GoPro_Hero_7:
        return { "hero7", numberedFiles("wifi_hero7_%1.jpg", 1, 7),
                 { t->strGoProHero7_Wifi1(), t->strGoProHero7_Wifi2(), t->strGoProHero7_Wifi3(), t->strGoProHero7_Wifi4(),
                   t->strGoProHero7_Wifi5(), t->strGoProHero7_Wifi6(), t->strGoProHero7_Wifi7() } };
    default:
        // Any other model gets an empty set, and its instructions page then has a title but no
        // pictures.
        return {};
    }
}

// The two HERO4 models show the default password and pair with a PIN.
bool isHero4Pairing(const AbstractIPCamera* camera)
{
    // GoPro_HeroPlus shares the HERO4 pictures but is not counted here, so it gets neither the
    // password hint nor a PIN field.
    const CameraModel::ModelId id = camera->modelId();
    return id == CameraModel::GoPro_Hero_4 || id == CameraModel::GoPro_Hero_4Session;
}

AddCameraInstruction* newPage(AddCameraInstruction::PageType type, const QString& title, bool hasPrevious, bool hasNext,
                              QObject* parent)
{
    auto* page = new AddCameraInstruction(type, parent);
    page->update_title(title);
    page->update_hasPrevious(hasPrevious);
    page->update_hasNext(hasNext);
    return page;
}

void appendScreenshot(AddCameraInstruction* page, const QString& imageUrl, const QString& text)
{
    page->screenshots()->append(new Screenshot(imageUrl, text, nullptr));
}

AddCameraInstruction* buildInstructionsPage(AbstractIPCamera* camera, QObject* parent)
{
    AddCameraInstruction* page =
        newPage(AddCameraInstruction::PT_Swipe, Translator::instance()->strConnectToCamera(), false, true, parent);
    const ScreenshotSet set = screenshotsForModel(camera->modelId());
    // Stops at the shorter list, so a file without a text, or a text without a file, is left out
    // instead of being read past the end.
    for (int i = 0; i < set.files.size() && i < set.texts.size(); ++i)
        appendScreenshot(page, "qrc:/images/lumivanta/gopro/" + set.folder + "/" + set.files.at(i), set.texts.at(i));
    return page;
}

AddCameraInstruction* buildManualWifiPage(QObject* parent)
{
    const Translator* t = Translator::instance();
    AddCameraInstruction* page = newPage(AddCameraInstruction::PT_Swipe, t->strManualWifiConnect(), true, true, parent);
    const QString folder = QStringLiteral("qrc:/images/lumivanta/gopro/manualwifi/");
    appendScreenshot(page, folder + "manualwifi_ios_1.jpg", t->strIOSManualWifiGeneralInstruction1());
    appendScreenshot(page, folder + "manualwifi_ios_2.jpg", t->strIOSManualWifiGeneralInstruction2());
    appendScreenshot(page, folder + "manualwifi_ios_3.jpg", t->strUseWifiPasswordFromLastStep());
    return page;
}

ButtonField* newActionButton(const QString& label)
{
    auto* button = new ButtonField(label, nullptr);
    button->update_highlighted(true);
    button->update_buttonWidth(0);
    return button;
}

// Reads the whole network record, changes the name and writes the record back, so that the
// password in it is kept. setPassword does the same the other way round.
void setSsid(AbstractIPCamera* camera, const QString& ssid)
{
    WifiNetworkInfo network = camera->wifiParameters();
    network.ssid = ssid;
    camera->update_wifiParameters(network);
}

void setPassword(AbstractIPCamera* camera, const QString& password)
{
    WifiNetworkInfo network = camera->wifiParameters();
    network.password = password;
    camera->update_wifiParameters(network);
}

// Links the list of found networks to the name field. The chosen row's name goes into the text
// field, whose textChanged then stores it in the camera, so the list itself never touches the
// camera.
void fillNetworkList(ComboboxButtonField* list, TextInputField* ssid, WifiManager* wifi)
{
    QObject::connect(wifi, &WifiManager::wifiRefreshFinished, list, [list](const QList<WifiNetworkInfo>& networks) {
        // Each refresh replaces the rows; without the clearing, networks found twice would pile
        // up.
        list->rows()->clear();
        for (const WifiNetworkInfo& network : networks)
            list->rows()->append(new KeyValueItem(network.ssid, network.ssid, nullptr));
    });
    QObject::connect(list, &ComboboxButtonField::currentIndexChanged, ssid, [list, ssid](int index) {
        // An index that yields no row leaves the name in the field as it is.
        if (KeyValueItem* row = list->rows()->at(index))
            ssid->set_text(row->value().toString());
    });
}

// Behind the dots a filled-in password is not seen: while the field holds
// the camera's default its caption says so (the editor selects a filled-in
// secret on focus, so that typing replaces it).
TextInputField* newPasswordField(const QString& prefilled)
{
    const QString caption = Translator::instance()->strWifiPassword();
    auto* password = new TextInputField(caption, prefilled, nullptr);
    password->set_isPassword(true);
    // With nothing filled in there is no default to point out, so the plain caption stays and no
    // connection is needed.
    if (prefilled.isEmpty())
        return password;
    const QString defaultCaption =
        QCoreApplication::translate("WifiPairInstructions",
                                    "%1 (the camera's default is filled in; typing replaces it)")
            .arg(caption);
    password->update_label(defaultCaption);
    // The comparison runs on every change, so typing the default again brings the longer caption
    // back. The lambda holds copies of the texts because it outlives this call.
    QObject::connect(password, &TextInputField::textChanged, password, [=](const QString& text) {
        password->update_label(text == prefilled ? defaultCaption : caption);
    });
    return password;
}

// Creates the fields first, then the connections that need several of them, and sets the starting
// state last, when the whole page can react to it. The checkbox and the camera's connectToWifi
// flag follow each other in both directions.
AddCameraInstruction* buildWifiPage(AbstractIPCamera* camera, QObject* parent)
{
    const Translator* t = Translator::instance();
    AddCameraInstruction* page = newPage(AddCameraInstruction::PT_Fields, t->strConnectToCamera(), true, false, parent);
    GenericFieldList* fields = page->fields();

    fields->append(new InfoTextField(t->strGoProWifiEnterScreenInfo(), nullptr));
    auto* automatic = new CheckboxField(t->strEnableAutomaticWifi(), camera->connectToWifi(), nullptr);
    fields->append(automatic);
    QObject::connect(camera, &AbstractIPCamera::connectToWifiChanged, automatic, &CheckboxField::set_checked);

    // The manager gets the same parent as the pages. Its dialogs are passed on through the
    // camera's signals of the same names.
    WifiManager* wifi = createWifiManager(parent);
    QObject::connect(wifi, &WifiManager::showMessageDialog, camera, &AbstractCamera::showMessageDialog);
    QObject::connect(wifi, &WifiManager::showQuestionDialog, camera, &AbstractCamera::showQuestionDialog);
    QObject::connect(wifi, &WifiManager::showProgressDialog, camera, &AbstractCamera::showProgressDialog);
    // Only a connection calls process, but any reported state opens the way forward, so a failed
    // attempt does not hold the user on this page.
    QObject::connect(wifi, &WifiManager::networkConnectionStateChanged, page, [page](WifiManager::NetworkConnectionState state) {
        if (state == WifiManager::NCS_Connected)
            page->process();
        page->update_hasNext(true);
    });

    // Stays null where the manager cannot refresh networks; the code below tests it before each
    // use, and the user types the name instead.
    ComboboxButtonField* networkList = nullptr;
    if (wifi->canRefreshNetworks()) {
        networkList = new ComboboxButtonField(t->strWifiName(), t->strRefresh(), nullptr);
        networkList->update_buttonHighlighted(true);
        fields->append(networkList);
        QObject::connect(networkList, &ComboboxButtonField::buttonClicked, wifi, [wifi]() { wifi->refreshNetworks(true); });
    }

    auto* ssid = new TextInputField(t->strWifiName(), QString(), nullptr);
    fields->append(ssid);
    QObject::connect(ssid, &TextInputField::textChanged, camera, [camera](const QString& text) { setSsid(camera, text); });

    // Filled with the password the camera object already holds. The connection below stores later
    // edits, so an untouched field leaves that password in place.
    auto* password = newPasswordField(camera->wifiParameters().password);
    fields->append(password);
    QObject::connect(password, &TextInputField::textChanged, camera,
                     [camera](const QString& text) { setPassword(camera, text); });

    if (isHero4Pairing(camera))
        fields->append(new InfoTextField(t->strHero4PasswordInfo(), nullptr));

    ButtonField* test = newActionButton(t->strTestWifi());
    fields->append(test);
    // The parameters are read at the click, not now, so the test uses the name and password as
    // last edited.
    QObject::connect(test, &ButtonField::clicked, wifi, [wifi, camera]() { wifi->connectToNetwork(camera->wifiParameters(), true); });

    // The lambda copies the pointers as they are at this point, so it has to stay below the
    // creation of every field it switches.
    const auto followAutomatic = [=](bool checked) {
        ssid->update_enabled(checked);
        password->update_enabled(checked);
        test->update_enabled(checked);
        if (networkList)
            networkList->update_enabled(checked);
        // With automatic joining off, the test button is disabled and cannot bring a connection
        // state that opens the next page, so this is done here. Switching it on again does not
        // take the next page away.
        if (!checked && !page->hasNext())
            page->update_hasNext(true);
        camera->update_connectToWifi(checked);
    };
    QObject::connect(automatic, &CheckboxField::checkedChanged, page, followAutomatic);

    if (networkList)
        fillNetworkList(networkList, ssid, wifi);

    // Where the desktop cannot join networks for us (no NetworkManager, no
    // system bus) the road goes through the manual Wifi page from the start.
    const bool canJoin = isWifiJoinSupported();
    // This replaces whatever flag the camera had before, including the value the checkbox was
    // created with.
    camera->update_connectToWifi(canJoin);
    automatic->set_checked(canJoin);
    // Called outright as well, so that the fields get their enabled state even if the checkbox
    // already had this value and reported no change.
    followAutomatic(canJoin);
    return page;
}

AddCameraInstruction* buildPairingPage(AbstractIPCamera* camera, QObject* parent)
{
    const Translator* t = Translator::instance();
    AddCameraInstruction* page = newPage(AddCameraInstruction::PT_Fields, t->strPairCamera(), true, true, parent);
    page->fields()->append(new InfoTextField(t->strWifiPairingScreenInfo(), nullptr));
    // A null pin also tells the click handler below that the model pairs without a code.
    TextInputField* pin = nullptr;
    if (isHero4Pairing(camera)) {
        pin = new TextInputField(t->strHero4Pin(), QString(), nullptr);
        page->fields()->append(pin);
    }
    ButtonField* pair = newActionButton(t->strPairCamera());
    page->fields()->append(pair);

    QObject::connect(pair, &ButtonField::clicked, page, [camera, page, pin]() {
        const Translator* t = Translator::instance();
        // Spaces around the code are dropped before the check, so " 1234 " is sent as "1234".
        // Without a PIN field the code is empty, which the check accepts for such a model.
        const QString code = pin ? pin->text().trimmed() : QString();
        if (!isAcceptablePairingPin(code, pin != nullptr)) {
            emit camera->showMessageDialog(t->strError(), t->strHero4Pin());
            return;
        }
        QVariantMap parameters;
        if (pin)
            parameters.insert(QStringLiteral("pin"), code);
        // The answer may come after the wizard has closed, so the callback holds guarded pointers
        // and tests them before use. A success without the page, or a failure without the camera,
        // then passes silently.
        QPointer<AddCameraInstruction> guardedPage = page;
        QPointer<AbstractIPCamera> guardedCamera = camera;
        camera->pairCamera(
            [guardedPage, guardedCamera](AppConstants::CommandResult result, const QString& message) {
                if (result == AppConstants::CR_Success) {
                    if (guardedPage)
                        guardedPage->process();
                } else if (guardedCamera) {
                    // The message text itself selects the dialog: a cancel is shown under the
                    // pairing title, a refused PIN as "Pairing failed.", and the rest with the
                    // general pairing error. pairCamera must therefore pass on these two messages
                    // unchanged, as a reworded one would land in the last case.
                    const Translator* t = Translator::instance();
                    // The user's own cancel is no failure of the pairing.
                    if (message == AbstractCamera::pairingCanceledMessage())
                        emit guardedCamera->showMessageDialog(t->strPairCamera(), message);
                    else if (message == AbstractCamera::pinRefusedMessage())
                        emit guardedCamera->showMessageDialog(
                            t->strError(),
                            AbstractCamera::failureText(
                                QCoreApplication::translate("WifiPairInstructions", "Pairing failed."), message));
                    else
                        emit guardedCamera->showMessageDialog(
                            t->strError(), AbstractCamera::failureText(t->strPairingWifiError(), message));
                }
            },
            true, parameters);
    });
    return page;
}

// The model's name as the wizard offered it; the older generation has no row
// of its own in the model table.
QString offeredModelName(const AbstractIPCamera* camera)
{
    if (camera->model())
        return camera->model()->name();
    // This list is built just for the lookup. The name is returned as a string of its own, so
    // nothing refers to the list afterwards.
    CameraModelList offered;
    offered.set_withOlderGeneration(true);
    const CameraModel* row = offered.getItemForModelType(camera->modelId());
    // Without a row the name field starts empty, and the user has to type a name, since the name
    // page refuses a blank one.
    return row ? row->name() : QString();
}

AddCameraInstruction* buildNamePage(AbstractIPCamera* camera, QObject* parent)
{
    const Translator* t = Translator::instance();
    AddCameraInstruction* page = newPage(AddCameraInstruction::PT_Fields, t->strCameraName(), true, false, parent);
    page->fields()->append(new InfoTextField(t->strCameraNameInfo(), nullptr));
    auto* name = new TextInputField(t->strCameraName(), offeredModelName(camera), nullptr);
    page->fields()->append(name);
    ButtonField* setName = newActionButton(t->strSetName());
    page->fields()->append(setName);
    QObject::connect(setName, &ButtonField::clicked, page, [camera, page, name]() {
        if (name->text().trimmed().isEmpty()) {
            emit camera->showMessageDialog(Translator::instance()->strError(), AbstractCamera::emptyNameText());
            return;
        }
        // The name has to be set before the signal, so that whoever receives the camera finds it
        // already named.
        camera->update_name(name->text());
        emit page->cameraSetupFinished(camera);
    });
    return page;
}

} // namespace

// With a PIN model "1234" and "123456" pass, while "123" and "12a4" do not. For a model without
// one only the empty string passes, so a stray code is refused instead of ignored.
bool isAcceptablePairingPin(const QString& pin, bool modelUsesPin)
{
    if (!modelUsesPin)
        return pin.isEmpty();
    // Static, so the pattern is built once and shared by later calls.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,6}$"));
    return digits.match(pin).hasMatch();
}

// All five pages are created and returned even if the path skips some. With joining and no pairing
// it runs instructions, wifi, name; without joining but with pairing it runs instructions, wifi,
// manual, pairing, name.
QList<AddCameraInstruction*> createWifiPairInstructions(AbstractIPCamera* camera, QObject* parent)
{
    AddCameraInstruction* instructions = buildInstructionsPage(camera, parent);
    AddCameraInstruction* wifi = buildWifiPage(camera, parent);
    AddCameraInstruction* manual = buildManualWifiPage(parent);
    AddCameraInstruction* pairing = buildPairingPage(camera, parent);
    AddCameraInstruction* name = buildNamePage(camera, parent);

    // Relinks the Wifi page whenever the flag changes, be it through the checkbox or from
    // elsewhere. The page is the context object, so the connection ends with it.
    QObject::connect(camera, &AbstractIPCamera::connectToWifiChanged, wifi, [=](bool connect) {
        if (!connect)
            wifi->update_nextInstruction(manual);
        else
            wifi->update_nextInstruction(camera->requiresPairing() ? pairing : name);
    });

    AddCameraInstruction* afterWifi = camera->requiresPairing() ? pairing : name;
    instructions->update_nextInstruction(wifi);
    // Has to be set by hand: buildWifiPage chose the flag before the connection above existed, so
    // that change relinked nothing.
    wifi->update_nextInstruction(camera->connectToWifi() ? afterWifi : manual);
    manual->update_nextInstruction(afterWifi);
    pairing->update_nextInstruction(name);
    return { instructions, wifi, manual, pairing, name };
}
