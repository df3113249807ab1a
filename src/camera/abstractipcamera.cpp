/*
 * Keeps what a camera reached over IP needs: address, polling settings, Wi-Fi parameters and
 * certificate digest, with their storage, their option rows and the sending of socket requests.
 * The Wi-Fi password travels apart from the rest: saveToStorage takes it out of the map and gives
 * it to CredentialStore under m_credentialId, and loadFromStorage gets it back later through a
 * callback. The status timer drives requestStatusUpdate, while registerFailedPoll and
 * registerGoodPoll keep the count that tells when a connection has failed too often. Edits in the
 * option rows go straight into the members, without a separate apply step.
 */
#include "camera/abstractipcamera.h"

#include "camera/credentialstore.h"
#include "camera/httpdownloader.h"
#include "camera/socketdownloader.h"
#include "camera/wifimanager.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxbuttonfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/intinputfield.h"
#include "qmlmodels/textinputfield.h"

#include <QDebug>
#include <QPointer>
#include <QUuid>

// A new camera starts with a random credential id, so its password has a key of its own.
// loadFromStorage replaces the id with the stored one, which is how a reloaded camera finds its
// password again.
AbstractIPCamera::AbstractIPCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent)
    : AbstractCamera(name, modelId, parent)
    , m_credentialId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    qRegisterMetaType<WifiNetworkInfo>("WifiNetworkInfo");
    m_updateInterval = 500;
    m_connectionFailureCountTolerance = 10;
    connect(&m_statusTimer, &QTimer::timeout, this, &AbstractIPCamera::requestStatusUpdate);
}

WifiNetworkInfo AbstractIPCamera::wifiParameters() const
{
    return m_wifiParameters;
}

// Returns whether anything changed. Identical parameters are neither assigned nor signalled, so
// listeners are not woken for nothing.
bool AbstractIPCamera::update_wifiParameters(WifiNetworkInfo wifiParameters)
{
    if (m_wifiParameters.isIdentical(wifiParameters))
        return false;
    m_wifiParameters = wifiParameters;
    emit wifiParametersChanged(m_wifiParameters);
    return true;
}

// A key that is absent leaves the current value as it is. The credential id has to be taken over
// before the secret is read, because it is the key of that read.
void AbstractIPCamera::loadFromStorage(const QVariantMap& data)
{
    AbstractCamera::loadFromStorage(data);
    if (data.contains(QStringLiteral("cameraIp")))
        update_ip(data.value(QStringLiteral("cameraIp")).toString());
    if (data.contains(QStringLiteral("interval")))
        update_updateInterval(data.value(QStringLiteral("interval")).toInt());
    if (data.contains(QStringLiteral("wificonnect")))
        update_connectToWifi(data.value(QStringLiteral("wificonnect")).toBool());
    if (data.contains(QStringLiteral("failcnttol")))
        update_connectionFailureCountTolerance(data.value(QStringLiteral("failcnttol")).toInt());
    if (data.contains(QStringLiteral("credentialId")))
        m_credentialId = data.value(QStringLiteral("credentialId")).toString();
    if (data.contains(QStringLiteral("certsha256")))
        m_certificateDigest = QByteArray::fromHex(data.value(QStringLiteral("certsha256")).toByteArray());
    // Without Wi-Fi parameters there is nothing to add a password to, so no read of the secret is
    // started.
    if (!data.contains(QStringLiteral("wifipars")))
        return;
    update_wifiParameters(WifiNetworkInfo(data.value(QStringLiteral("wifipars")).toMap()));
    // This snapshot is how an edit is noticed later: the callback and saveToStorage both compare
    // the current parameters with it. The pending flag is set before the read starts, so that an
    // answer given at once would still leave it cleared.
    const WifiNetworkInfo loaded = m_wifiParameters;
    m_wifiParametersAtLoad = loaded;
    m_secretReadPending = true;
    CredentialStore::instance()->readSecret(m_credentialId, this, [this, loaded](bool found, const QString& secret) {
        // Cleared whatever the answer is, because saveToStorage leaves the credential store alone
        // while the flag is set and the parameters are unedited.
        m_secretReadPending = false;
        // An edit made while the store was answering wins over the stored secret.
        if (!found || !m_wifiParameters.isIdentical(loaded))
            return;
        // The password is set on a copy. Written into m_wifiParameters directly, it would leave
        // update_wifiParameters with nothing to compare, and no change would be signalled.
        WifiNetworkInfo withSecret = m_wifiParameters;
        withSecret.password = secret;
        update_wifiParameters(withSecret);
    });
}

// Saving has a side effect beyond the returned map: it also writes or removes the password in the
// credential store.
QVariantMap AbstractIPCamera::saveToStorage()
{
    QVariantMap data = AbstractCamera::saveToStorage();
    QVariantMap wifi = m_wifiParameters.toMap();
    // The map must not carry the password; the credential id saved below is the link to it.
    wifi.remove(QStringLiteral("password"));
    data.insert(QStringLiteral("cameraIp"), m_ip);
    data.insert(QStringLiteral("interval"), m_updateInterval);
    data.insert(QStringLiteral("wificonnect"), m_connectToWifi);
    data.insert(QStringLiteral("wifipars"), wifi);
    data.insert(QStringLiteral("failcnttol"), m_connectionFailureCountTolerance);
    data.insert(QStringLiteral("credentialId"), m_credentialId);
    if (!m_certificateDigest.isEmpty())
        data.insert(QStringLiteral("certsha256"), QString::fromLatin1(m_certificateDigest.toHex()));
    // Until the store has answered, what it holds is newer than what was loaded.
    if (m_secretReadPending && m_wifiParameters.isIdentical(m_wifiParametersAtLoad))
        return data;
    // An empty password removes the stored secret, so clearing the field and saving clears the
    // store as well.
    if (m_wifiParameters.password.isEmpty())
        CredentialStore::instance()->removeSecret(m_credentialId);
    else
        CredentialStore::instance()->writeSecret(m_credentialId, m_wifiParameters.password);
    return data;
}

QString AbstractIPCamera::credentialId() const
{
    return m_credentialId;
}

// Removes the stored secret only. The password in m_wifiParameters stays, so a later saveToStorage
// can write it again.
void AbstractIPCamera::forgetWifiPassword()
{
    CredentialStore::instance()->removeSecret(m_credentialId);
}

// The limits are applied on use, not on input: the member keeps what the user entered or the
// storage held, and the timer gets a value within the range.
int AbstractIPCamera::effectiveUpdateInterval() const
{
    return qBound(MinUpdateInterval, m_updateInterval, MaxUpdateInterval);
}

int AbstractIPCamera::effectiveFailureTolerance() const
{
    return qBound(MinFailureTolerance, m_connectionFailureCountTolerance, MaxFailureTolerance);
}

// Counts failures in a row and returns true once they exceed the tolerance. With a tolerance of
// 10, ten failed polls return false and the eleventh returns true; one registerGoodPoll in between
// starts the count again at 0.
bool AbstractIPCamera::registerFailedPoll()
{
    ++m_failedPolls;
    qDebug() << "Connection failure count: " << m_failedPolls;
    return m_failedPolls > effectiveFailureTolerance();
}

void AbstractIPCamera::registerGoodPoll()
{
    m_failedPolls = 0;
}

int AbstractIPCamera::failedPollCount() const
{
    return m_failedPolls;
}

QString AbstractIPCamera::connectFailure() const
{
    return m_connectFailure;
}

void AbstractIPCamera::setConnectFailure(const QString& reason)
{
    m_connectFailure = reason;
}

// The reason goes on a line of its own below the text; without a reason the text is returned
// unchanged.
QString AbstractIPCamera::withConnectFailure(const QString& text) const
{
    return m_connectFailure.isEmpty() ? text : text + QLatin1Char('\n') + m_connectFailure;
}

QByteArray AbstractIPCamera::certificateDigest() const
{
    return m_certificateDigest;
}

void AbstractIPCamera::setCertificateDigest(const QByteArray& digest)
{
    m_certificateDigest = digest;
}

// Certificate errors do not stop the transfer; the downloader is given the digest on record
// instead. That digest is empty until rememberCameraCertificate or setCertificateDigest has
// supplied one.
void AbstractIPCamera::prepareCameraDownloader(HttpDownloader* downloader) const
{
    downloader->set_ignoreSSLErrors(true);
    downloader->setExpectedCertificateDigest(m_certificateDigest);
}

// The first digest recorded stays: a different certificate seen later does not replace it. To
// record another one, the digest must first be emptied through setCertificateDigest.
void AbstractIPCamera::rememberCameraCertificate(const HttpDownloader* downloader)
{
    if (m_certificateDigest.isEmpty())
        m_certificateDigest = downloader->peerCertificateDigest();
}

QString AbstractIPCamera::supersededListText()
{
    return tr("A newer refresh of the media list took its place.");
}

// Answers from the event loop, so the caller has returned before its callback runs, as with a real
// request. The call is bound to this camera and is dropped if the camera is destroyed first.
void AbstractIPCamera::respondLater(const CommandCallback& callback, AppConstants::CommandResult result,
                                    const QString& message)
{
    QMetaObject::invokeMethod(this, [callback, result, message] {
        if (callback)
            callback(result, message, QByteArray());
    }, Qt::QueuedConnection);
}

// Each request has its own downloader, so several can run side by side. The callback gets the
// received bytes on failure too, along with a text that says what went wrong.
void AbstractIPCamera::sendSocketRequest(const QString& path, quint16 port, int timeoutMs,
                                         const CommandCallback& callback, const QVariantMap& headers,
                                         AbstractDownloader::TimeoutRule rule, qint64 maxReplyBytes)
{
    auto* downloader = new SocketDownloader(this);
    // A limit of 0 or less leaves the downloader's own limit in force.
    if (maxReplyBytes > 0)
        downloader->setMaxReplySize(maxReplyBytes);
    // Both connections are made before the start, so that a transfer that ends at once is still
    // reported.
    connect(this, &AbstractCamera::stopAll, downloader, &SocketDownloader::cancelDownload);
    connect(downloader, &SocketDownloader::downloadFinished, this,
            [downloader, callback](const QByteArray& data, AbstractDownloader::DownloadResult result) {
                // A completed transfer can still be a failure: replyProblem looks at the reply
                // itself, and only an empty problem text counts as success.
                QString problem;
                if (result == AbstractDownloader::DownloadResult_Canceled)
                    problem = tr("The request was canceled.");
                else if (result == AbstractDownloader::DownloadResult_Error)
                    problem = AbstractDownloader::failureText(downloader->failure());
                else
                    problem = SocketDownloader::replyProblem(data);
                if (callback)
                    callback(problem.isEmpty() ? AppConstants::CR_Success : AppConstants::CR_Error, problem, data);
                // Deleted later, not here, because the downloader is still emitting the signal
                // that led to this code.
                downloader->deleteLater();
            });
    downloader->startDownload(timeoutMs, path, m_ip, port, headers, rule);
}

// The interval is read at this point, so a call while the timer runs restarts it with the current
// setting.
void AbstractIPCamera::startStatusTimer()
{
    m_statusTimer.start(effectiveUpdateInterval());
}

void AbstractIPCamera::stopStatusTimer()
{
    m_statusTimer.stop();
}

// The base class adds its rows first, then come address, polling and, where they apply, pairing
// and Wi-Fi. Each field's change signal updates its member at once.
void AbstractIPCamera::populateCameraOptions(GenericFieldList* fields)
{
    AbstractCamera::populateCameraOptions(fields);
    auto* ip = new TextInputField(tr("IP"), m_ip);
    connect(ip, &TextInputField::textChanged, this, &AbstractIPCamera::update_ip);
    fields->append(ip);

    auto* interval = new IntInputField(tr("Update interval"), m_updateInterval);
    interval->update_minimum(0);
    interval->update_maximum(1000000);
    interval->update_stepSize(100);
    interval->update_appendix(QStringLiteral("ms"));
    connect(interval, &IntInputField::valueChanged, this, &AbstractIPCamera::update_updateInterval);
    fields->append(interval);

    auto* tolerance = new IntInputField(tr("Connection failure tolerance"), m_connectionFailureCountTolerance);
    tolerance->update_minimum(1);
    tolerance->update_maximum(1000);
    tolerance->update_stepSize(1);
    tolerance->update_appendix(QStringLiteral(" ") + tr("failures"));
    connect(tolerance, &IntInputField::valueChanged, this, &AbstractIPCamera::update_connectionFailureCountTolerance);
    fields->append(tolerance);

    if (requiresPairing()) {
        auto* pair = new ButtonField(tr("Pair camera"));
        connect(pair, &ButtonField::clicked, this, &AbstractIPCamera::startPairing);
        fields->append(pair);
    }
    if (isWifiJoinSupported())
        appendWifiRows(fields);
}

// Builds the Wi-Fi rows and links them: a network picked in the list fills the SSID field, whose
// change signal in turn writes m_wifiParameters.
void AbstractIPCamera::appendWifiRows(GenericFieldList* fields)
{
    const QString section = QStringLiteral("Wifi");
    auto* joinWifi = new CheckboxField(tr("Auto connect to Wifi"), m_connectToWifi);
    auto* networks = new ComboboxButtonField(tr("SSID"), tr("Refresh"));
    networks->update_visible(false);
    auto* ssid = new TextInputField(tr("SSID"), m_wifiParameters.ssid);
    auto* password = new TextInputField(tr("Password"), m_wifiParameters.password);
    password->set_isPassword(true);
    auto* security = new ComboBoxField(tr("Authentication mode"));
    security->rows()->append(new KeyValueItem(QStringLiteral("WPA/WPA2 PSK"), int(WifiNetworkInfo::WS_WPA)));
    security->rows()->append(new KeyValueItem(QStringLiteral("WEP"), int(WifiNetworkInfo::WS_WEP)));
    security->rows()->append(new KeyValueItem(QStringLiteral("none"), int(WifiNetworkInfo::WS_NONE)));
    // A negative lookup result falls back to row 0, WPA/WPA2 PSK, so that the box shows a
    // selection.
    security->set_currentIndex(qMax(0, security->rows()->getIndexOfValue(int(m_wifiParameters.securityType))));
    auto* test = new ButtonField(tr("Test Wifi connection"));

    const QList<GenericField*> dependent {networks, ssid, password, security, test};
    for (GenericField* field : QList<GenericField*> {joinWifi, networks, ssid, password, security, test}) {
        field->update_section(section);
        // The checkbox itself stays enabled; otherwise the user could not switch the other rows
        // back on.
        if (field != joinWifi)
            field->update_enabled(m_connectToWifi);
    }
    connect(joinWifi, &CheckboxField::checkedChanged, this, [this, dependent](bool checked) {
        for (GenericField* field : dependent)
            field->update_enabled(checked);
        update_connectToWifi(checked);
    });
    // These edits write the member directly, so wifiParametersChanged is not emitted for each
    // typed character.
    connect(ssid, &TextInputField::textChanged, this, [this](const QString& text) { m_wifiParameters.ssid = text; });
    connect(password, &TextInputField::textChanged, this, [this](const QString& text) { m_wifiParameters.password = text; });
    connect(security, &ComboBoxField::currentIndexChanged, this, [this, security] {
        if (const KeyValueItem* item = security->currentItem())
            m_wifiParameters.securityType = WifiNetworkInfo::WifiSecurityType(item->value().toInt());
    });
    // The rows' list is the context here and the manager's parent, so a refresh does not outlive
    // the rows it fills.
    connect(networks, &ComboboxButtonField::buttonClicked, fields, [this, fields, networks] {
        WifiManager* manager = createForwardingWifiManager(fields);
        connect(manager, &WifiManager::wifiRefreshFinished, fields,
                [this, manager, networks](const QList<WifiNetworkInfo>& found, bool canceled) {
                    if (!canceled) {
                        // Refilling the list moves its current index. The flag makes the handler
                        // below ignore that; without it, the SSID the user entered could be
                        // overwritten.
                        networks->setDoNotSend(true);
                        networks->rows()->clear();
                        int selected = -1;
                        for (const WifiNetworkInfo& network : found) {
                            // The count before the append is the index of the row about to be
                            // added. With A, B, A found and A set, selected ends at 2, the last
                            // match; without a match it stays -1.
                            if (network.ssid == m_wifiParameters.ssid)
                                selected = networks->rows()->count();
                            networks->rows()->append(new KeyValueItem(network.ssid, QVariant::fromValue(network)));
                        }
                        networks->setDoNotSend(false);
                        // Selected after the flag is off, so that this one change does reach the
                        // handler.
                        networks->set_currentIndex(selected);
                    }
                    manager->deleteLater();
                });
        manager->refreshNetworks(true);
    });
    connect(networks, &ComboBoxField::currentIndexChanged, fields, [networks, ssid] {
        if (networks->doNotSend())
            return;
        if (const KeyValueItem* item = networks->currentItem())
            ssid->set_text(item->value().value<WifiNetworkInfo>().ssid);
    });
    connect(test, &ButtonField::clicked, this, &AbstractIPCamera::testWifiConnection);

    fields->append(joinWifi);
    fields->append(networks);
    fields->append(ssid);
    // An empty SSID is prefilled with the network the device is on. The answer can come after the
    // field is gone, hence the guarded pointer. The plain manager is used, so this background
    // lookup does not forward dialogs to the user.
    if (ssid->text().isEmpty()) {
        WifiManager* manager = createWifiManager(fields);
        QPointer<TextInputField> guardedSsid(ssid);
        manager->requestCurrentSsid([guardedSsid, manager](const QString& current) {
            if (guardedSsid)
                guardedSsid->set_text(current);
            manager->deleteLater();
        });
    }
    fields->append(password);
    fields->append(security);
    fields->append(test);
}

// Passes the manager's dialogs on as the camera's own signals, so whoever shows the camera's
// dialogs shows these too.
WifiManager* AbstractIPCamera::createForwardingWifiManager(QObject* parent)
{
    WifiManager* manager = createWifiManager(parent);
    connect(manager, &WifiManager::showMessageDialog, this, &AbstractIPCamera::showMessageDialog);
    connect(manager, &WifiManager::showQuestionDialog, this, &AbstractIPCamera::showQuestionDialog);
    connect(manager, &WifiManager::showProgressDialog, this, &AbstractIPCamera::showProgressDialog);
    return manager;
}

// Joins the network with the parameters as they stand now, including edits not yet saved. The
// manager lives until a state other than connecting is reported.
void AbstractIPCamera::testWifiConnection()
{
    WifiManager* manager = createForwardingWifiManager(this);
    QPointer<WifiManager> guarded(manager);
    connect(manager, &WifiManager::networkConnectionStateChanged, this,
            [this, guarded](WifiManager::NetworkConnectionState state) {
                // Connecting is only a stage on the way, so the manager must be kept for the state
                // that follows.
                if (state == WifiManager::NCS_Connecting)
                    return;
                if (state == WifiManager::NCS_Connected)
                    emit showMessageDialog(tr("Success"), tr("The device is now connected."));
                // The pointer is checked because the message signal above runs its receivers
                // first, and the manager may be gone by the time they return.
                if (guarded) {
                    guarded->wifiManagerObject();
                    guarded->deleteLater();
                }
            });
    manager->connectToNetwork(m_wifiParameters, true);
}
