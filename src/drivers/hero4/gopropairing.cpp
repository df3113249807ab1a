/*
 * Pairs a camera by PIN in two HTTPS steps, start and finish, with an authorising request between
 * them that bears the password from the start answer. There are two ways in: startPairing shows a
 * form and reports by dialogs, and pairCameraInternal reports to a callback. Both send their steps
 * through sendPairingStep, which also handles cancels, a refused PIN and a changed certificate.
 * The form's way can end with a change of the camera's Wifi settings. The replies arrive
 * asynchronously, so forms and progress objects that may vanish meanwhile are held in guarded
 * pointers.
 */
#include "drivers/hero4/gopropairing.h"

#include "camera/cameralistmodel.h"
#include "camera/httpdownloader.h"
#include "drivers/hero4/goprohero4camera.h"
#include "drivers/hero4/goproreply.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/textinputfield.h"
#include "storage/databasemanager.h"

#include <QIODevice>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Any request that bears the password authorises the pairing; the
// description is one that every model answers.
const QString selfDescriptionPath = QStringLiteral("/gp/gpControl");

} // namespace

// Being a child of the camera, this object is destroyed with it, and the connections that have it
// as their context end then too.
GoProPairing::GoProPairing(GoProHero4Camera *camera)
    : QObject(camera),
      camera(camera)
{
    // Built once and shown for failures other than a refused PIN, where the Wifi connection is the
    // first thing to check.
    pairingErrorMessage = tr("Error while pairing camera. Make sure that the camera is connected over Wifi (the "
                             "default Wifi password is '%1' if you have not changed it).")
                              .arg(GoProHero4Camera::defaultWifiPassword());
}

// Returns the text to show the user, or an empty string when both values can be sent. The name is
// tested first, so only one problem is reported at a time.
QString GoProPairing::wifiSettingsProblem(const QString &name, const QString &password)
{
    // The anchors make the whole text count: "GoPro-01" has 8 permitted characters and passes,
    // while "my cam 01" is long enough at 9 but fails for its spaces.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]{8,32}$"));
    // The upper limit differs from the name's: a Wifi network name holds at most 32 bytes, a WPA
    // passphrase at most 63 characters.
    static const QRegularExpression allowedPassword(QStringLiteral("^[A-Za-z0-9._-]{8,63}$"));
    if (!allowed.match(name).hasMatch())
        return tr("The Wifi name must be 8 to 32 characters long and contain only letters, digits, '.', '-' and '_'.");
    if (!allowedPassword.match(password).hasMatch())
        return tr("The Wifi password must be 8 to 63 characters long and contain only letters, digits, '.', '-' and "
                  "'_'.");
    // Empty means no problem; startPairingInternal tests for just that.
    return QString();
}

// Builds the address of one step, where step is "start" or "finish". The PIN goes along in both,
// so a caller has to keep it until the finish step.
QString GoProPairing::pairingUrl(const QString &step, const QString &pin) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(camera->ip());
    // 443 is the default of https and is left out; a pairing port of 8443, for example, is written
    // after the host.
    if (camera->pairingPort() != 443)
        url.setPort(camera->pairingPort());
    url.setPath(QStringLiteral("/gpPair"));
    // The PIN is encoded first, so that an '&' typed into it becomes %26 and does not begin
    // another parameter. Both values are filled in by one call of arg, which does not take the
    // percent signs of an inserted value for place markers.
    url.setQuery(QStringLiteral("c=%1&pin=%2&mode=0").arg(step, GoProHero4Camera::encoded(pin)), QUrl::StrictMode);
    // Fully encoded, as the default format may decode some of the percent sequences again.
    return url.toString(QUrl::FullyEncoded);
}

// Builds the form and returns at once; the pairing starts when the button is clicked. The form
// stays open when a pairing fails, so the user can correct the PIN and click again.
void GoProPairing::startPairing()
{
    auto *fields = new GenericFieldList(camera);
    auto *pin = new TextInputField(tr("PIN"), QString());
    auto *changeWifi = new CheckboxField(tr("Change Wifi settings"), false);
    auto *wifiName = new TextInputField(tr("Wifi name"), QString());
    auto *wifiPassword = new TextInputField(tr("Wifi password"), QString());
    // Both Wifi fields start disabled to match the unticked box, because checkedChanged is emitted
    // only when the box changes.
    wifiName->update_enabled(false);
    wifiPassword->update_enabled(false);
    wifiPassword->set_isPassword(true);
    auto *button = new ButtonField(tr("Start pairing"));
    for (GenericField *field : std::initializer_list<GenericField *>{
             pin, changeWifi, wifiName, wifiPassword,
             new InfoTextField(tr("The PIN is shown on the GoPro camera in pairing mode. The Wifi name and password "
                                  "must be at least 8 characters long, and should not contain special characters or "
                                  "spaces.")),
             button})
        fields->append(field);

    connect(changeWifi, &CheckboxField::checkedChanged, wifiName, &GenericField::update_enabled);
    connect(changeWifi, &CheckboxField::checkedChanged, wifiPassword, &GenericField::update_enabled);
    // The lambda copies the pointers and not the texts, so each click reads what the fields hold
    // at that moment.
    connect(button, &ButtonField::clicked, this, [=] {
        startPairingInternal(fields, pin->text(), changeWifi->checked(), wifiName->text(), wifiPassword->text());
    });
    // Shared by save and cancel. The code emits save itself after a successful pairing, which
    // closes the form in the same way. The deletion is deferred because the form is still
    // delivering its own signal.
    auto close = [fields] {
        emit fields->editingFinished();
        fields->deleteLater();
    };
    connect(fields, &GenericFieldList::save, this, close);
    connect(fields, &GenericFieldList::cancel, this, close);
    emit camera->showFieldEditDialog(tr("Pair camera") + QStringLiteral(": ") + camera->name(), fields, false, true,
                                     QSize(-1, -1), nullptr, nullptr);
}

void GoProPairing::startPairingInternal(GenericFieldList *fields, const QString &pin, bool changeWifi,
                                            const QString &wifiName, const QString &wifiPassword)
{
    // Checked before anything is sent: a name or password that is refused leaves the camera
    // untouched and the form open. With the box unticked the two texts are ignored.
    if (changeWifi) {
        const QString problem = wifiSettingsProblem(wifiName, wifiPassword);
        if (!problem.isEmpty()) {
            emit camera->showMessageDialog(GoProHero4Camera::errorTitle(), problem);
            return;
        }
    }
    auto *progress = new ProgressObject(tr("Pairing..."),
                                        tr("Pairing with the camera... The camera has to be connected with this device "
                                           "over Wifi."),
                                        camera);
    // The progress object deletes itself after finished, so every path of the pairing has to emit
    // it, and must not use the object in a later reply.
    connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
    connect(progress, &ProgressObject::cancel, camera, &AbstractCamera::stopAll);
    emit camera->showProgressDialog(progress);

    // An empty name tells the finish step to leave the Wifi alone. It cannot be mistaken for a
    // user's entry, as a checked name has at least 8 characters.
    const QString newName = changeWifi ? wifiName : QString();
    // The form can be closed while a request is under way, so the later steps look at it through
    // this guard.
    const QPointer<GenericFieldList> form(fields);
    // Passing true lets this step ask about a changed certificate, since the user is there to
    // answer.
    sendPairingStep(QStringLiteral("start"), pin, fields, progress, true,
                    [=](PairingStepResult result, const QString &password, const QString &message) {
                        if (result != PairingStepResult::Ok) {
                            endDialogPairing(progress, result, message);
                            return;
                        }
                        authorise(password, [=] {
                            // authorise goes on whatever its request came to, a canceled one
                            // included, so the cancel has to be noticed here or the finish step
                            // would still be sent.
                            if (progress->isCanceled() || !form) {
                                emit progress->finished();
                                return;
                            }
                            finishPairingInternal(progress, form, pin, newName, wifiPassword);
                        });
                    });
}

// Sends the second step for the form. The pairing is complete once it succeeds; a change of the
// Wifi settings is an extra after that, whose failure does not undo it.
void GoProPairing::finishPairingInternal(ProgressObject *progress, GenericFieldList *fields, const QString &pin,
                                             const QString &wifiName, const QString &wifiPassword)
{
    // False, because the question about a new certificate belongs to the start step; a mismatch
    // here is an error.
    sendPairingStep(QStringLiteral("finish"), pin, fields, progress, false,
                    [=](PairingStepResult result, const QString &, const QString &message) {
                        if (result != PairingStepResult::Ok) {
                            endDialogPairing(progress, result, message);
                            return;
                        }
                        if (wifiName.isEmpty()) {
                            emit camera->showMessageDialog(tr("Success"), tr("Finished pairing."));
                            emit progress->finished();
                            // Runs the form's close handler, so the form goes away only after
                            // success.
                            emit fields->save();
                            return;
                        }
                        changeWifiSettings(progress, fields, wifiName, wifiPassword);
                    });
}

// Comes after the finish step because new settings move the camera to another network, which the
// user then has to join before it can be reached again.
void GoProPairing::changeWifiSettings(ProgressObject *progress, GenericFieldList *fields, const QString &wifiName,
                                          const QString &wifiPassword)
{
    const QPointer<GenericFieldList> form(fields);
    camera->sendHttpRequest(QStringLiteral("/gp/gpControl/command/wireless/ap/ssid?ssid=%1&pw=%2")
                        .arg(GoProHero4Camera::encoded(wifiName), GoProHero4Camera::encoded(wifiPassword)),
                    5000,
                    [=](AppConstants::CommandResult result, const QString &, const QByteArray &) {
                        // A cancel shows no dialog and leaves the form open, as it does in the
                        // earlier steps.
                        if (progress->isCanceled()) {
                            emit progress->finished();
                            return;
                        }
                        if (result == AppConstants::CR_Success)
                            emit camera->showMessageDialog(tr("Success"),
                                                           tr("Finished pairing. Do not forget to re-connect the "
                                                              "camera to the new Wifi network."));
                        else
                            emit camera->showMessageDialog(GoProHero4Camera::errorTitle(),
                                                           tr("The camera is paired, but it did not take the new "
                                                              "Wifi settings. Its Wifi is unchanged."));
                        // Emitted for success and failure alike. The form closes in both cases
                        // too, because the camera is paired by now and there is nothing to repeat.
                        emit progress->finished();
                        if (form)
                            emit form->save();
                    },
                    QVariantMap());
}

// Ends a pairing of the form that did not succeed. A cancel gives no message, as the user asked
// for it, but finished is emitted in either case so that the progress object is released.
void GoProPairing::endDialogPairing(ProgressObject *progress, PairingStepResult result, const QString &message)
{
    // A refused PIN shows that the camera was reached, so the hint about the Wifi is replaced by a
    // plain heading. The case is recognised by comparing with the very text sendPairingStep passes
    // on, so both have to use pinRefusedMessage.
    if (result == PairingStepResult::Error)
        emit camera->showMessageDialog(GoProHero4Camera::errorTitle(),
                                       AbstractCamera::failureText(message == AbstractCamera::pinRefusedMessage()
                                                                       ? tr("Pairing failed.")
                                                                       : pairingErrorMessage,
                                                                   message));
    emit progress->finished();
}

void GoProPairing::pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                                          const QVariantMap &parameters)
{
    Q_UNUSED(withProgress)
    const QString pin = parameters.value(QStringLiteral("pin")).toString();
    // The progress object comes from the caller and may be deleted before the last reply, so the
    // lambdas hold this guard instead of the bare pointer.
    const QPointer<ProgressObject> guard(progress);
    // The one way out of this pairing: finished goes out before the callback, and either of the
    // two may be absent. Each outcome below calls it once.
    auto end = [guard, callback](AppConstants::CommandResult result, const QString &message) {
        if (guard)
            emit guard->finished();
        if (callback)
            callback(result, message);
    };
    if (progress)
        connect(progress, &ProgressObject::cancel, camera, &AbstractCamera::stopAll);
    // Without a progress object, or once it is gone, the pairing counts as not canceled.
    auto canceled = [guard] { return guard && guard->isCanceled(); };
    // Only a pairing the user watches may take a changed certificate.
    sendPairingStep(QStringLiteral("start"), pin, camera, progress, withProgress,
                    [=](PairingStepResult result, const QString &password, const QString &message) {
                        // A cancel has its own fixed text, so that the caller does not get the
                        // message of an aborted download.
                        if (result != PairingStepResult::Ok) {
                            end(AppConstants::CR_Error, result == PairingStepResult::Canceled ? GoProHero4Camera::pairingCanceledText()
                                                                                              : message);
                            return;
                        }
                        authorise(password, [=] {
                            // Needed for the same reason as in the form's pairing: authorise
                            // continues even after a cancel.
                            if (canceled()) {
                                end(AppConstants::CR_Error, GoProHero4Camera::pairingCanceledText());
                                return;
                            }
                            // Hands over end, not the caller's callback, so that the finish step
                            // also emits finished and copes with an empty callback.
                            finishPairingWithCallback(end, guard, pin);
                        });
                    });
}

// Sends the second step and maps its three outcomes to the two results a callback knows: a cancel
// and an error both become CR_Error and differ only in the message. The callback is called without
// a test for empty, so it must be set.
void GoProPairing::finishPairingWithCallback(const PairingCallback &callback, ProgressObject *progress,
                                                 const QString &pin)
{
    sendPairingStep(QStringLiteral("finish"), pin, camera, progress, false,
                    [=](PairingStepResult result, const QString &, const QString &message) {
                        if (result == PairingStepResult::Canceled)
                            callback(AppConstants::CR_Error, GoProHero4Camera::pairingCanceledText());
                        else
                            callback(result == PairingStepResult::Ok ? AppConstants::CR_Success : AppConstants::CR_Error,
                                     message);
                    });
}

QNetworkRequest GoProPairing::pairingRequest(const QString &step, const QString &pin) const
{
    QNetworkRequest request(QUrl(pairingUrl(step, pin), QUrl::StrictMode));
    // The PIN, the password in the answer and the certificate that is kept
    // all belong to the camera's own address: a redirect elsewhere is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// Writes a digest for people to compare, as pairs of hex digits in capitals: the bytes 0a and ff
// give "0A:FF".
QString GoProPairing::fingerprint(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

// Sends one step and tells the handler Ok, Canceled or Error. The password is filled in only by a
// successful start. A changed certificate can first put a question to the user and then send the
// same step once more, so the handler may be called long after the request has ended.
void GoProPairing::sendPairingStep(const QString &step, const QString &pin, QObject *owner, ProgressObject *progress,
                                       bool mayReplaceCertificate, const PairingStepHandler &handler)
{
    auto *downloader = new HttpDownloader(owner);
    camera->prepareCameraDownloader(downloader);
    downloader->set_timeout(5000);
    if (progress)
        connect(progress, &ProgressObject::cancel, downloader, &HttpDownloader::cancelDownload);
    // The steps differ in what follows success: start yields a password, finish makes the camera's
    // certificate the remembered one.
    const bool isStart = step == QLatin1String("start");
    // The question below can stay open for any length of time, so the owner and the progress
    // object are guarded until it is answered.
    const QPointer<QObject> guardedOwner(owner);
    const QPointer<ProgressObject> guardedProgress(progress);
    connect(downloader, &AbstractDownloader::downloadFinished, this,
            [=](QIODevice *device, AbstractDownloader::DownloadResult result, const QString &message) {
                // Deferred, because the downloader is delivering this signal and its certificate
                // and status are still read below.
                downloader->deleteLater();
                // Tested before the errors, as an aborted request would otherwise be shown as a
                // failure of the camera. It also catches a cancel that came when the download was
                // already complete.
                if (result == AbstractDownloader::DownloadResult_Canceled || (progress && progress->isCanceled())) {
                    handler(PairingStepResult::Canceled, QString(), message);
                    return;
                }
                if (result != AbstractDownloader::DownloadResult_Ok) {
                    // A change needs two digests that differ: a camera paired for the first time
                    // has none stored, and a request that never got as far as a certificate
                    // presents none. Both cases go on to the ordinary errors below.
                    const QByteArray presented = downloader->peerCertificateDigest();
                    const bool certificateChanged = !camera->certificateDigest().isEmpty() && !presented.isEmpty()
                                                    && presented != camera->certificateDigest();
                    if (certificateChanged && mayReplaceCertificate && guardedOwner) {
                        askToReplaceCertificate(presented, [=](bool replace) {
                            // A "no" is an Error with its own text. A "yes" that comes too late,
                            // after a cancel or with the owner gone, is Canceled and sends
                            // nothing.
                            if (!replace || !guardedOwner || (guardedProgress && guardedProgress->isCanceled())) {
                                handler(replace ? PairingStepResult::Canceled : PairingStepResult::Error, QString(),
                                        tr("The camera's new certificate was not accepted."));
                                return;
                            }
                            // The repeat passes false, so the user is asked once at most: if the
                            // certificate differs again, the step ends as an error.
                            sendPairingStep(step, pin, guardedOwner, guardedProgress, false, handler);
                        });
                        // The handler is not called here; the answer to the question takes care of
                        // that.
                        return;
                    }
                    // A HERO4 answers a wrong PIN with 403 Forbidden: no Wifi problem.
                    if (downloader->replyStatus() == 403 && !pin.isEmpty()) {
                        // Reached only if a PIN was given. With an empty one, a 403 gets the
                        // general message below, since no PIN was there to be refused.
                        handler(PairingStepResult::Error, QString(), AbstractCamera::pinRefusedMessage());
                        return;
                    }
                    handler(PairingStepResult::Error, QString(),
                            message.isEmpty() ? tr("The camera did not answer the pairing request.") : message);
                    return;
                }
                // The certificate is kept only after the finish step, when the camera has accepted
                // the PIN. A start that is never finished leaves the stored one as it was.
                if (!isStart)
                    camera->rememberCameraCertificate(downloader);
                if (!isStart) {
                    handler(PairingStepResult::Ok, QString(), message);
                    return;
                }
                // Reads the answer from its beginning, wherever the download left the read
                // position.
                device->seek(0);
                const std::optional<QJsonDocument> document = GoProReply::json(device->readAll());
                // An answer that is not JSON, or is a JSON array, gives an empty object and so
                // ends in the error about the missing password.
                const QJsonObject reply = document ? document->object() : QJsonObject();
                if (!reply.contains(QLatin1String("password"))) {
                    handler(PairingStepResult::Error, QString(),
                            tr("The camera's answer to the pairing request holds no password."));
                    return;
                }
                handler(PairingStepResult::Ok, reply.value(QLatin1String("password")).toString(), message);
            });
    // Started last, when the handlers for the result and for a cancel are connected.
    downloader->downloadRequest(pairingRequest(step, pin));
}

// Shows both fingerprints and calls answer with the user's choice. It returns before the user has
// chosen, so the caller has to continue in answer.
void GoProPairing::askToReplaceCertificate(const QByteArray &presented, const std::function<void(bool)> &answer)
{
    auto *question = new QuestionObject(
        tr("Camera certificate changed"),
        tr("The camera presents another certificate than when it was paired, as it does after a reset. Pair it with "
           "the new certificate?\n\nStored: %1\nNew: %2")
            .arg(fingerprint(camera->certificateDigest()), fingerprint(presented)),
        camera);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question, presented, answer](QuestionObject::Result result) {
        question->deleteLater();
        // Anything but R_Ok counts as a no, so a question dismissed in another way keeps the
        // stored certificate.
        const bool replace = result == QuestionObject::R_Ok;
        if (replace) {
            // Set before answer is called, because answer may send the step again and a failure of
            // that is compared with the stored digest.
            camera->setCertificateDigest(presented);
            // Written to the database only for a camera that the list holds; for a temporary or
            // unlisted one the new digest lives in the object alone.
            if (!camera->isTemporaryCamera() && CameraListModel::instance()->containsCamera(camera)) {
                if (DatabaseManager *database = DatabaseManager::instance())
                    database->saveStorageItem(camera);
            }
        }
        answer(replace);
    });
    emit camera->showQuestionDialog(question);
}

// Sends the password from the start answer back to the camera in a header, then calls next. The
// result is dropped, so a caller that cares about a cancel has to test for it in next.
void GoProPairing::authorise(const QString &password, const std::function<void()> &next)
{
    QVariantMap headers;
    headers.insert(QStringLiteral("Authentication"), QStringLiteral("Digest: ") + password);
    // Whatever the camera answers, the pairing goes on with its finish step.
    camera->sendHttpRequest(selfDescriptionPath, 5000,
                    [next](AppConstants::CommandResult, const QString &, const QByteArray &) { next(); }, headers);
}
