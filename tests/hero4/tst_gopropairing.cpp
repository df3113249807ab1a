/*
 * Runs camera objects through pairing against a simulated camera or small local servers, and
 * checks both what the user is told and which requests went out. Tests that call
 * pairCameraInternal get the result through a callback that fills an Outcome. Those that call
 * startPairing play the user instead: they catch dialogs with signal spies, fill the form, emit
 * clicked and wait for the final message. Replies arrive through the event loop, so a test has to
 * wait for the outcome or message before it compares anything. Each test builds its own objects,
 * so none depends on another having run.
 */
#include "hero4rig.h"
#include "loopbackserver.h"

#include "drivers/hero4/gopropairing.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/textinputfield.h"

#include <QSignalSpy>

namespace {

// The result starts as CR_Error, so an Outcome nobody filled cannot pass for a success; done tells
// a reported error from no report yet.
struct Outcome
{
    bool done = false;
    AppConstants::CommandResult result = AppConstants::CR_Error;
    QString message;
};

// The callback holds a reference, so the Outcome must outlive the pairing that reports to it. A
// second call would overwrite the first.
PairingCallback into(Outcome &outcome)
{
    return [&outcome](AppConstants::CommandResult result, const QString &message) {
        outcome.done = true;
        outcome.result = result;
        outcome.message = message;
    };
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which supply the rows for
// the slot of the same name.
class TestGoProPairing : public QObject
{
    Q_OBJECT

private slots:
    void hero4PairsWithThePin_data();
    void hero4PairsWithThePin();
    void cancelIsNotASuccess();
    void redirectToAnotherHostIsNotFollowed();
    void changedCertificateOnlyWithTheUsersYes();
    void wifiChangeOnlyWhenAsked();
    void wifiRules_data();
    void wifiRules();
    void hero5AnnouncesTheDevice();
};

void TestGoProPairing::hero4PairsWithThePin_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("paired");
    QTest::newRow("right PIN") << "123456" << true;
    QTest::newRow("wrong PIN") << "654321" << false;
    // Begins with the right PIN: pasted unescaped into a query it would read as pin 123456 plus
    // mode=1, and the pairing could succeed.
    QTest::newRow("PIN that would add a parameter") << "123456&mode=1" << false;
}

void TestGoProPairing::hero4PairsWithThePin()
{
    QFETCH(QString, pin);
    QFETCH(bool, paired);
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    Outcome outcome;
    rig.camera->pairCameraInternal(into(outcome), false, nullptr, {{"pin", pin}});
    QVERIFY(waitUntil([&] { return outcome.done; }, 15000));
    // Compares two booleans, so in the rows with a bad PIN any result other than CR_Success will
    // do.
    QCOMPARE(outcome.result == AppConstants::CR_Success, paired);
    if (!paired) {
        QVERIFY(rig.sim.pairingStep() != CameraSimulator::PairingFinished);
        // The camera's 403 says the PIN was wrong, not the Wifi.
        QCOMPARE(outcome.message, AbstractCamera::pinRefusedMessage());
        return;
    }
    QCOMPARE(rig.sim.pairingStep(), CameraSimulator::PairingFinished);
    // The password that the simulator issued during pairing must come back in the first plain HTTP
    // request. Comparing the raw bytes also proves that no other header is sent.
    const QList<SimRequestRecord> authorisation = rig.sim.requestsTo("/gp/gpControl", "http");
    QVERIFY(!authorisation.isEmpty());
    QCOMPARE(authorisation.first().raw, "GET /gp/gpControl HTTP/1.0\r\nAuthentication: Digest: "
                                            + rig.sim.pairingPassword().toLatin1() + "\r\n\r\n");
    // The camera's certificate is remembered with the camera.
    QVERIFY(!rig.camera->certificateDigest().isEmpty());
    QVERIFY(rig.camera->saveToStorage().contains("certsha256"));
}

void TestGoProPairing::cancelIsNotASuccess()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // Holds back the reply for three seconds, so that the cancel after 200 ms arrives while the
    // pairing is still waiting for it.
    rig.sim.setFault("/gpPair", SimFault::delay(3000), "https");
    ProgressObject progress("t", "m", nullptr);
    QSignalSpy finished(&progress, &ProgressObject::finished);
    Outcome outcome;
    rig.camera->pairCameraInternal(into(outcome), true, &progress, {{"pin", "123456"}});
    // qWait keeps the event loop running, which a plain sleep would not, so the request can get on
    // its way before the cancel.
    QTest::qWait(200);
    emit progress.cancel();
    QVERIFY(waitUntil([&] { return outcome.done; }, 5000));
    QCOMPARE(outcome.result, AppConstants::CR_Error);
    QCOMPARE(outcome.message, QStringLiteral("Pairing canceled."));
    // Exactly one signal: the progress must be ended on cancel, and not a second time when the
    // callback reports.
    QCOMPARE(finished.size(), 1);
    QVERIFY(rig.sim.pairingStep() != CameraSimulator::PairingFinished);
}

// The PIN goes to the camera's own address only, and nothing from another
// host is taken for the camera's.
void TestGoProPairing::redirectToAnotherHostIsNotFollowed()
{
    // Both servers present the same certificate, so a difference in certificates cannot be the
    // reason why the second one is left alone.
    const TestCertificate certificate = TestCertificate::generate("camera");
    QVERIFY(!certificate.certificate.isNull());
    LoopbackServer elsewhere([](QTcpSocket *socket, const QByteArray &) {
        LoopbackServer::reply(socket, "200 OK", R"({"password": "from elsewhere"})");
    });
    elsewhere.useTls(certificate.certificate, certificate.key);
    LoopbackServer camera([&elsewhere](QTcpSocket *socket, const QByteArray &request) {
        // The second word of the request line is the path with its query. The redirect repeats it,
        // so following it would carry the same data to the other server.
        const QByteArray target = request.split(' ').value(1);
        LoopbackServer::reply(socket, "302 Found", QByteArray(),
                              "Location: " + elsewhere.url(QString::fromLatin1(target)).toLatin1() + "\r\n");
    });
    camera.useTls(certificate.certificate, certificate.key);

    GoProHero4Camera hero4("cam", CameraModel::GoPro_Hero_4, nullptr);
    hero4.update_ip("127.0.0.1");
    hero4.update_pairingPort(camera.port());
    Outcome outcome;
    hero4.pairCameraInternal(into(outcome), false, nullptr, {{"pin", "123456"}});
    QVERIFY(waitUntil([&] { return outcome.done; }, 15000));
    QCOMPARE(outcome.result, AppConstants::CR_Error);
    QVERIFY(!outcome.message.isEmpty());
    // One request and no more: the redirect ends the pairing without a retry.
    QCOMPARE(camera.requests().size(), 1);
    QVERIFY(elsewhere.requests().isEmpty());
    QVERIFY(hero4.certificateDigest().isEmpty());
}

// A camera reset makes a new certificate: a pairing the user started may take
// it on Yes; any other request keeps refusing it.
void TestGoProPairing::changedCertificateOnlyWithTheUsersYes()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    // As long as a SHA-256 digest, but not the one of the simulator's certificate, so the camera
    // appears to have changed its certificate.
    const QByteArray old(32, 'x');
    rig.camera->setCertificateDigest(old);
    QSignalSpy questions(rig.camera.get(), &AbstractCamera::showQuestionDialog);
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);
    QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showFieldEditDialog);

    Outcome unattended;
    rig.camera->pairCameraInternal(into(unattended), false, nullptr, {{"pin", "123456"}});
    QVERIFY(waitUntil([&] { return unattended.done; }, 15000));
    QCOMPARE(unattended.result, AppConstants::CR_Error);
    QVERIFY2(unattended.message.contains("certificate"), qPrintable(unattended.message));
    // A pairing started without the dialog fails without asking. The stored digest stays, and the
    // simulator has not even begun to pair.
    QVERIFY(questions.isEmpty());
    QCOMPARE(rig.camera->certificateDigest(), old);
    QCOMPARE(rig.sim.pairingStep(), CameraSimulator::PairingIdle);

    // Cancel has to come first: Ok replaces the stored digest, after which there would be no
    // mismatch left to ask about.
    for (QuestionObject::Result answer : {QuestionObject::R_Cancel, QuestionObject::R_Ok}) {
        messages.clear();
        rig.camera->startPairing();
        // This spy is not cleared between rounds, so the newest form is the last entry. Argument 1
        // holds the field list, with the PIN at index 0 and the start button at index 5.
        auto *form = dialogs.last().at(1).value<GenericFieldList *>();
        qobject_cast<TextInputField *>(form->at(0))->set_text("123456");
        emit qobject_cast<ButtonField *>(form->at(5))->clicked();
        QVERIFY(waitUntil([&] { return !questions.isEmpty(); }, 15000));
        // Taking the entry out empties the spy, so the wait in the next round cannot be satisfied
        // by the old question.
        auto *question = questions.takeFirst().first().value<QuestionObject *>();
        // The digest is shown as upper-case hex pairs joined by colons. The letter x is 0x78, so
        // the text looked for is 78:78 and so on, 32 pairs long.
        QVERIFY(question->message().contains(QString::fromLatin1(old.toHex(':').toUpper())));
        QVERIFY(question->message().contains("New: "));
        emit question->finished(answer);
        QVERIFY(waitUntil([&] { return !messages.isEmpty(); }, 15000));
        if (answer == QuestionObject::R_Cancel) {
            QVERIFY(messages.first().at(1).toString().contains("not accepted"));
            QCOMPARE(rig.camera->certificateDigest(), old);
        } else {
            QCOMPARE(messages.first().at(1).toString(), QStringLiteral("Finished pairing."));
            QVERIFY(!rig.camera->certificateDigest().isEmpty() && rig.camera->certificateDigest() != old);
        }
    }
    QCOMPARE(rig.sim.pairingStep(), CameraSimulator::PairingFinished);
}

void TestGoProPairing::wifiChangeOnlyWhenAsked()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::small()));
    QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showFieldEditDialog);
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);
    rig.camera->startPairing();
    QCOMPARE(dialogs.size(), 1);
    auto *form = dialogs.first().at(1).value<GenericFieldList *>();
    // The lookups below go by position, so a field added to or moved within the form must be
    // followed here and in the certificate test.
    QCOMPARE(form->count(), 6);
    auto *pin = qobject_cast<TextInputField *>(form->at(0));
    auto *change = qobject_cast<CheckboxField *>(form->at(1));
    auto *name = qobject_cast<TextInputField *>(form->at(2));
    auto *password = qobject_cast<TextInputField *>(form->at(3));
    auto *start = qobject_cast<ButtonField *>(form->at(5));
    QVERIFY(pin && change && name && password && start && password->isPassword() && !name->enabled());

    // A name typed into the disabled field is not sent.
    pin->set_text("123456");
    name->set_text("NewNetwork1");
    password->set_text("secret123");
    emit start->clicked();
    QVERIFY(waitUntil([&] { return !messages.isEmpty(); }, 15000));
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("Finished pairing."));
    QVERIFY(rig.sim.requestsTo("/gp/gpControl/command/wireless/ap/ssid").isEmpty());

    // Without this the wait below would return at once on the message of the first pairing.
    messages.clear();
    rig.camera->startPairing();
    form = dialogs.last().at(1).value<GenericFieldList *>();
    qobject_cast<TextInputField *>(form->at(0))->set_text("123456");
    qobject_cast<CheckboxField *>(form->at(1))->set_checked(true);
    // Ticking the box must enable the name field straight away, without a trip through the event
    // loop.
    QVERIFY(form->at(2)->enabled());
    qobject_cast<TextInputField *>(form->at(2))->set_text("New-Network_1");
    qobject_cast<TextInputField *>(form->at(3))->set_text("secret123");
    emit qobject_cast<ButtonField *>(form->at(5))->clicked();
    QVERIFY(waitUntil([&] { return !messages.isEmpty(); }, 15000));
    QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Success"));
    // The hyphen and the underscore arrive unescaped, and name and password travel in a single
    // request.
    QCOMPARE(rig.sim.requestsTo("/gp/gpControl/command/wireless/ap/ssid").first().target,
             QByteArray("/gp/gpControl/command/wireless/ap/ssid?ssid=New-Network_1&pw=secret123"));
}

void TestGoProPairing::wifiRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    // Each row below changes just one value of this good pair, so a refusal can only come from
    // that value.
    QTest::newRow("good") << "GP123456" << "abcdefgh" << true;
    QTest::newRow("short name") << "GP1234" << "abcdefgh" << false;
    QTest::newRow("short password") << "GP123456" << "abc" << false;
    QTest::newRow("blank") << "GP 123456" << "abcdefgh" << false;
    QTest::newRow("special") << "GP123456" << "abcd&efgh" << false;
}

void TestGoProPairing::wifiRules()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // An empty text means that no problem was found, hence the comparison of isEmpty with
    // accepted.
    QCOMPARE(GoProPairing::wifiSettingsProblem(name, password).isEmpty(), accepted);
}

void TestGoProPairing::hero5AnnouncesTheDevice()
{
    Hero4Rig rig;
    QVERIFY(rig.start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5));
    QSignalSpy progress(rig.camera.get(), &AbstractCamera::showProgressDialog);
    QSignalSpy messages(rig.camera.get(), &AbstractCamera::showMessageDialog);
    rig.camera->startPairing();
    QVERIFY(waitUntil([&] { return !messages.isEmpty(); }));
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("The camera is now paired."));
    // This model pairs without a PIN: startPairing sends the request directly, no progress dialog
    // appears, and /gpPair is never called.
    QVERIFY(progress.isEmpty());
    QCOMPARE(rig.sim.requests().last().raw,
             QByteArray("GET /gp/gpControl/command/wireless/pair/complete?success=1&deviceName=Lumivanta HTTP/1.0\r\n\r\n"));
    QVERIFY(rig.sim.requestsTo("/gpPair").isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the definition.
QTEST_MAIN(TestGoProPairing)
#include "tst_gopropairing.moc"
