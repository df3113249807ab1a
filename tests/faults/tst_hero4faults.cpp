/*
 * Puts a Hero 4 driver through the same kind of fault matrix, against a simulator with separate
 * http, https and media servers. kinds() builds the rows, matrix_data() registers them, and
 * matrix() runs one kind with one fault on a fresh Hero4Generation. The rows reach from connecting
 * and pairing to downloads and deletes, with two for the probe that decides whether a photo with a
 * possible RAW twin may be deleted. One further test cuts the route to the media server alone and
 * checks that thumbnails come back with it. As the rows hold list indexes, kinds() must return the
 * same order each time.
 */
#include "faultmatrix.h"

#include "camerasimulator.h"
#include "drivers/hero4/goprohero4camera.h"
#include "media/abstractmediamanager.h"
#include "media/gopromediamanager.h"
#include "media/mediadownloaditem.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/datetimefield.h"
#include "testsupport.h"

#include <memory>

using namespace FaultMatrix;

namespace {

// Joins one simulator and one driver for the length of a cell. Apart from requests() and stop(),
// the methods that reach the simulator need a successful start() first.
class Hero4Generation : public Generation
{
public:
    // Comes before the driver so that the driver is destroyed first, whether or not stop() has
    // run.
    std::unique_ptr<CameraSimulator> sim;
    std::unique_ptr<GoProHero4Camera> driver;

    bool start(bool https) override
    {
        sim.reset(new CameraSimulator);
        CameraSimulator::Options options;
        // The simulated camera describes itself from this file, which is where the modes and
        // settings of the rows below have to come from.
        options.selfDescriptionFile = TestSupport::dataPath(QStringLiteral("hero4/small-self-description.json"));
        options.stream = true;
        options.https = https;
        QString error;
        if (!sim->start(options, &error)) {
            qWarning().noquote() << "simulator:" << error;
            return false;
        }
        driver.reset(new GoProHero4Camera(QStringLiteral("cam"), CameraModel::GoPro_Hero_4, nullptr));
        driver->update_isTemporaryCamera(true);
        driver->update_ip(sim->address().toString());
        driver->update_cameraPort(sim->httpPort());
        driver->update_previewPort(sim->keepAlivePort());
        // Without https there is no pairing server to point at, so the driver gets port 1 instead
        // of a simulator port. Only a cell that pairs needs the real one.
        driver->update_pairingPort(https ? sim->httpsPort() : 1);
        driver->update_powerOnPort(sim->wolPort());
        driver->update_mediaPort(sim->mediaPort());
        // Frequent polls and a tolerance of one failure make a lost status show within the short
        // life of a cell.
        driver->update_updateInterval(100);
        driver->update_connectionFailureCountTolerance(1);
        return true;
    }
    AbstractIPCamera *camera() override { return driver.get(); }
    void setFault(const QString &path, const SimFault &fault, const QString &server) override
    {
        sim->setFault(path, fault, server);
    }
    void setRefusing(const QString &server, bool refusing) override
    {
        // A name that is neither "media" nor "https" falls through to the http server, which takes
        // the commands.
        sim->setRefusing(server == QLatin1String("media") ? CameraSimulator::Media
                         : server == QLatin1String("https") ? CameraSimulator::Https
                                                            : CameraSimulator::Http,
                         refusing);
    }
    QByteArray elsewhere(const QString &server) const override
    {
        // The command server and the media server serve the same targets.
        const int port = server == QLatin1String("http") ? sim->mediaPort() : sim->httpPort();
        return "http://" + sim->address().toString().toLatin1() + ':' + QByteArray::number(port);
    }
    QHostAddress address() const override { return sim->address(); }
    QList<SimRequestRecord> requests() const override { return sim ? sim->requests() : QList<SimRequestRecord>(); }
    void addPhoto() override
    {
        sim->card().addFile(QStringLiteral("100GOPRO"), QStringLiteral("GOPR0001.JPG"),
                            SimCard::makeJpeg(640, 480, 8), 1000);
    }
    void addGroupPhotos() override
    {
        for (int index = 1; index <= 3; ++index)
            sim->card().addFile(QStringLiteral("100GOPRO"), QStringLiteral("G00100%1.JPG").arg(index, 2, 10, QLatin1Char('0')),
                                SimCard::makeJpeg(640, 480, index), 1000);
    }
    // Works on the photo that addPhoto() put on the card and needs it there. The file is removed
    // for every fault: ChangedOnCard then adds a smaller picture, CardSwapped adds the old bytes
    // under a new card id, and otherwise the name stays missing.
    void changeCard(Fault fault) override
    {
        SimCard &card = sim->card();
        const QString folder = QStringLiteral("100GOPRO"), name = QStringLiteral("GOPR0001.JPG");
        // Keeps the bytes before the entry is removed, as the swapped card needs the very same
        // content.
        const QByteArray photo = card.find(folder, name)->content;
        card.remove(folder, name);
        if (fault == Fault::ChangedOnCard)
            card.addFile(folder, name, SimCard::makeJpeg(320, 240, 9), 1000);
        if (fault == Fault::CardSwapped) {
            card.setId(QStringLiteral("7730021159461100442"));
            card.addFile(folder, name, photo, 1000);
        }
    }
    // Looks in the one folder the test files use. The pointer from find() turns into false when
    // the name is missing.
    bool onCard(const QString &name) const override { return sim->card().find(QStringLiteral("100GOPRO"), name); }
    void stop() override
    {
        // Driver first, then the server it talks to. After reset() both are null, so stopping
        // twice does no harm.
        driver.reset();
        if (sim)
            sim->stop();
        sim.reset();
    }
};

GoProHero4Camera *hero4(Cell &cell)
{
    return static_cast<GoProHero4Camera *>(cell.camera());
}

// A photo on a camera that shoots RAW, whose list marks no twin (older
// firmware): its twin is probed, and only a "not found" lets the photo go
// after its download. Any other answer, or none, keeps it, and the user
// hears why once the probe has been asked its last time. A twin on the card
// keeps the photo in every cell: a success status says it is there, even
// with its body cut or slow, and it has no copy here.
Kind rawTwinProbeKind(bool twinOnCard)
{
    Kind probe;
    probe.name = twinOnCard ? QStringLiteral("raw-twin-probe-twin-on-card") : QStringLiteral("raw-twin-probe");
    // The path is the photo's own with the RAW ending, on the media server. Zero body bytes mean
    // that a stall lets only the head out.
    probe.shape = {QStringLiteral("/videos/DCIM/100GOPRO/GOPR0001.GPR"), QStringLiteral("media"), 0, 0};
    probe.expect = Expect::Told;
    // With a twin on the card the user is told even when nothing is disturbed, because keeping the
    // photo is itself worth a message.
    probe.toldWithoutFault = twinOnCard;
    probe.copyStays = true;
    // The stall sends the reply's head alone, then silence.
    probe.faults = twinOnCard ? QList<Fault>{Fault::None, Fault::StallAfterBytes, Fault::SlowLink, Fault::HttpError,
                                             Fault::Unavailable}
                              : QList<Fault>{Fault::None,       Fault::DelayPastTimeout, Fault::KeptOpen,
                                             Fault::EarlyClose, Fault::HttpError,        Fault::Unavailable};
    probe.trigger = [twinOnCard](Cell &cell) {
        auto *generation = static_cast<Hero4Generation *>(cell.generation);
        // Turns off the RAW marks in the list. With the marks the driver could learn of a twin
        // from the list, and the probe under test would not be needed.
        SimCard::ListStyle unmarked;
        unmarked.rawMarks = false;
        generation->sim->card().setListStyle(unmarked);
        generation->addPhoto();
        if (twinOnCard)
            generation->sim->card().addFile(QStringLiteral("100GOPRO"), QStringLiteral("GOPR0001.GPR"),
                                            SimCard::generatedBytes(QStringLiteral("raw"), 0, 90000), 1000);
        // Creates the manager now if need be, so that the two settings below are in place before
        // the list and the download use it.
        auto *manager = qobject_cast<GoProMediaManager *>(hero4(cell)->ensureMediaManager());
        QVERIFY(manager);
        manager->setCheckRemoteFiles(true);
        // The probe's own timeout is cut to the test's ceiling, so that a delayed or silent reply
        // runs out within the cell.
        manager->setRemoteFileTimeout(TimeoutCeilingMs);
        // The callback gets a pointer and not a copy, since it must see the cell as it is when the
        // list arrives. The cell therefore has to outlive the request.
        Cell *listing = &cell;
        cell.camera()->refreshMediaItems(
            [listing](AppConstants::CommandResult result, const QString &, const QByteArray &) {
                // The download starts only from a list that arrived and shows the photo. If either
                // is missing, no probe is sent and the check fails on the missing message or the
                // photo still there.
                if (result == AppConstants::CR_Success && listing->listed())
                    listing->camera()->createMediaDownloadItem(listing->listed(), CommandCallback(), true,
                                                               listing->folder);
            },
            false);
    };
    probe.check = [twinOnCard](Cell &cell, bool failed) {
        if (!failed && !twinOnCard) {
            // The deletion follows the download and the probe, so the check waits for it instead
            // of looking once.
            QTRY_VERIFY(!cell.generation->onCard(QStringLiteral("GOPR0001.JPG")));
            return;
        }
        // Joined into one text so that it does not matter how many messages came or in which
        // order.
        const QString told = cell.dialogs->messages.join(QLatin1Char('\n'));
        // Two messages are accepted: the twin is known but has no copy, or the camera gave no
        // usable answer. Which one a fault such as SlowLink leads to may depend on timing, so only
        // the cells below insist on the first.
        const bool answered = told.contains(QLatin1String("GOPR0001.JPG: Its RAW twin GOPR0001.GPR has no verified copy"));
        QVERIFY2(answered || told.contains(QLatin1String("GOPR0001.JPG: The camera did not answer whether it has a RAW twin")),
                 qPrintable(told));
        // A success status is the camera's word, whatever follows it.
        if (cell.fault == Fault::None || cell.fault == Fault::StallAfterBytes)
            QVERIFY2(answered, qPrintable(told));
        QVERIFY(cell.generation->onCard(QStringLiteral("GOPR0001.JPG")));
    };
    return probe;
}

// A reply of a command is "{}": an early close cuts its head, a stall its body.
KindShape command(const QString &path)
{
    // The body has two bytes and the stall lets one through, so the driver is left with "{" and
    // waits for the rest.
    KindShape shape{path, QStringLiteral("http"), 40, 1};
    shape.garbageReplacesReply = true;
    return shape;
}

QList<Kind> kinds()
{
    QList<Kind> list;

    Kind connect;
    connect.name = QStringLiteral("connect");
    connect.shape = {QStringLiteral("/gp/gpControl"), QStringLiteral("http"), 400, 100};
    connect.expect = Expect::Connect;
    // The trigger does the connecting, so the cell starts with a camera that is not connected.
    connect.connectFirst = false;
    connect.trigger = [](Cell &cell) { cell.manager->connectToCamera(cell.camera()); };
    list << connect;

    // The pairing's start step answers the password; its fault covers the
    // finish step too, which the failed start never reaches.
    Kind pair;
    pair.name = QStringLiteral("pair");
    pair.shape = {QStringLiteral("/gpPair"), QStringLiteral("https"), 40, 5};
    pair.connectFirst = false;
    // Asks for the https server, without which start() gives the driver no real pairing port.
    pair.https = true;
    pair.trigger = [](Cell &cell) {
        // pairCamera() reports a result and a message only, while the cell's callback also takes a
        // body. The lambda in between passes an empty one.
        Answer *answer = &cell.answer;
        cell.camera()->pairCamera(
            [answer](AppConstants::CommandResult result, const QString &message) {
                answer->callback()(result, message, QByteArray());
            },
            true, {{QStringLiteral("pin"), QStringLiteral("123456")}});
    };
    // A failed pairing must come with a text to show, not just an error code.
    pair.check = [](Cell &cell, bool failed) {
        if (failed)
            QVERIFY(!cell.answer.message.isEmpty());
    };
    list << pair;

    Kind status;
    status.name = QStringLiteral("status");
    status.shape = {QStringLiteral("/gp/gpControl/status"), QStringLiteral("http"), 400, 100};
    status.expect = Expect::StatusLoss;
    // Left empty because the driver's own polling sends the request that the fault waits for.
    status.trigger = [](Cell &) {};
    list << status;

    Kind mode;
    mode.name = QStringLiteral("mode");
    mode.shape = command(QStringLiteral("/gp/gpControl/command/sub_mode"));
    mode.trigger = [](Cell &cell) {
        AbstractIPCamera *camera = cell.camera();
        // Takes the next mode and wraps at the end: with three modes, index 2 gives (2 + 1) % 3 =
        // 0. The mode list must not be empty, as the remainder by zero is undefined, so the camera
        // has to be connected first.
        camera->setCameraMode((camera->currentCameraModeIndex() + 1) % camera->cameraModes()->count(),
                              cell.answer.callback());
    };
    list << mode;

    Kind shutter;
    shutter.name = QStringLiteral("shutter");
    shutter.shape = command(QStringLiteral("/gp/gpControl/command/shutter"));
    shutter.trigger = [](Cell &cell) { cell.camera()->startRecording(cell.answer.callback()); };
    list << shutter;

    Kind setting;
    setting.name = QStringLiteral("setting");
    setting.shape = command(QStringLiteral("/gp/gpControl/setting/*"));
    // The driver puts the setting into the request's path, which is why the shape ends in a
    // wildcard and not in one exact target.
    setting.trigger = [](Cell &cell) { hero4(cell)->sendSettingValue(QStringLiteral("setting/2"), 9, cell.answer.callback()); };
    list << setting;

    Kind preview;
    preview.name = QStringLiteral("preview");
    preview.shape = command(QStringLiteral("/gp/gpControl/execute"));
    preview.trigger = [](Cell &cell) { cell.camera()->startLivePreview(cell.answer.callback(), false); };
    // Success and an active preview have to go together. The preview is then stopped so that the
    // cell does not end with it running.
    preview.check = [](Cell &cell, bool failed) {
        QCOMPARE(cell.camera()->livePreviewActive(), !failed);
        if (!failed)
            cell.camera()->stopLivePreview(CommandCallback());
    };
    list << preview;

    Kind mediaList;
    mediaList.name = QStringLiteral("media-list");
    mediaList.shape = {QStringLiteral("/gp/gpMediaList"), QStringLiteral("http"), 40, 10};
    // The list is the request being disturbed, so it must not have been fetched before the trigger
    // asks for it.
    mediaList.listFirst = false;
    mediaList.trigger = [](Cell &cell) {
        // Added before the refresh, as the check counts exactly one item when the list arrives and
        // none when it fails.
        static_cast<Hero4Generation *>(cell.generation)->addPhoto();
        cell.camera()->refreshMediaItems(cell.answer.callback(), false);
    };
    mediaList.check = [](Cell &cell, bool failed) { QCOMPARE(cell.camera()->mediaItems()->count(), failed ? 0 : 1); };
    list << mediaList;

    // The list itself succeeds; a thumbnail that failed shows no picture.
    Kind thumbnail;
    thumbnail.name = QStringLiteral("thumbnail");
    // Thumbnails come from the media server and the list from the http server. A refused media
    // port therefore spares the list, unlike a missing route.
    thumbnail.shape = {QStringLiteral("/gp/gpMediaMetadata"), QStringLiteral("media"), 120, 100};
    thumbnail.expect = Expect::Thumbnail;
    thumbnail.trigger = [](Cell &cell) {
        static_cast<Hero4Generation *>(cell.generation)->addPhoto();
        cell.camera()->refreshMediaItems(cell.answer.callback(), true);
    };
    thumbnail.check = [](Cell &cell, bool failed) {
        // Without a route to the camera the list fails too: nothing to show.
        if (cell.fault == Fault::NoRoute && !cell.listed()) {
            QCOMPARE(cell.answer.result, AppConstants::CR_Error);
            return;
        }
        // In the remaining cells the list must have arrived, so a missing item is a failure and
        // not an excuse.
        QVERIFY(cell.listed());
        // A fetched picture is decoded on the list's worker, so it shows a
        // few turns of the event loop after its request ended.
        if (!failed)
            QTRY_VERIFY_WITH_TIMEOUT(!cell.listed()->icon().isNull(), TestTime::ms(5000));
        QCOMPARE(cell.listed()->icon().isNull(), failed);
    };
    list << thumbnail;

    list << downloadKind();
    list << groupPhotoDownloadKind();
    list << deleteKind(command(QStringLiteral("/gp/gpControl/command/storage/delete")));
    list << deleteAfterDownloadKind(command(QStringLiteral("/gp/gpControl/command/storage/delete")));
    // The same probe without and with a twin on the card: the first may end in a deletion, the
    // second never.
    list << rawTwinProbeKind(false) << rawTwinProbeKind(true);

    list << toldKind(QStringLiteral("delete-last"), command(QStringLiteral("/gp/gpControl/command/storage/delete/last")),
                     [](Cell &cell) {
                         auto *button = fieldLabelled<ButtonField>(hero4(cell)->settingsPage(), QStringLiteral("Delete Last File"));
                         QVERIFY(button);
                         cell.generation->addPhoto();
                         // Has to come before the click, which raises the question to be
                         // confirmed. The photo is added earlier still, so that there is a last
                         // file to delete.
                         confirmNextQuestion(cell);
                         emit button->clicked();
                     });
    list << toldKind(QStringLiteral("date"), command(QStringLiteral("/gp/gpControl/command/setup/date_time")),
                     [](Cell &cell) {
                         auto *date = fieldLabelled<DateTimeField>(hero4(cell)->settingsPage(), QStringLiteral("Set Date and Time"));
                         QVERIFY(date);
                         emit date->setClicked();
                     });
    list << toldKind(QStringLiteral("power-off"), command(QStringLiteral("/gp/gpControl/command/system/sleep")),
                     [](Cell &cell) {
                         // The command gets the camera's own failure reporter as its callback, so
                         // a failure reaches the user as a message under this name and not the
                         // cell's answer.
                         cell.camera()->powerOffCamera(cell.camera()->reportingFailure(QStringLiteral("Power off")));
                     });
    return list;
}

} // namespace

// The app manager lives for the whole run, while cameras come and go with each test method.
class TestHero4Faults : public QObject
{
    Q_OBJECT

    std::unique_ptr<AbstractAppManager> m_manager;

private slots:
    void initTestCase()
    {
        // Registered before the manager exists, so that signals carrying these pointers can be
        // queued or recorded from the start.
        qRegisterMetaType<ProgressObject *>();
        qRegisterMetaType<QuestionObject *>();
        AbstractDownloader::setTimeoutCeiling(TimeoutCeilingMs);
        m_manager.reset(new AbstractAppManager(nullptr));
    }

    void cleanupTestCase()
    {
        // Lifts the process-wide ceiling set in initTestCase().
        AbstractDownloader::setTimeoutCeiling(0);
        m_manager.reset();
    }

    void lostAndBack()
    {
        Hero4Generation generation;
        // Qualified because the slot has the same name and would otherwise be found first.
        FaultMatrix::lostAndBack(generation, m_manager.get());
        endCell(generation);
    }

    void matrix_data() { addRows(kinds()); }

    // Thumbnails that failed while the camera's media server could not be
    // reached come once it can again and the list is refreshed: the failure
    // left no transfer running.
    void thumbnailsComeAgainOnceTheRouteIsBack()
    {
        // Cutting a route depends on the machine running the test, so the test is skipped with the
        // reason where that cannot be done.
        if (!NoRoute::unavailableReason().isEmpty())
            QSKIP(qPrintable(NoRoute::unavailableReason()));
        Hero4Generation generation;
        QVERIFY(generation.start(false));
        DialogWatch dialogs(m_manager.get());
        Cell cell;
        // The cell is filled by hand because this test needs two refreshes with a change of route
        // between them, which a single matrix row does not offer.
        cell.generation = &generation;
        cell.manager = m_manager.get();
        cell.dialogs = &dialogs;
        m_manager->registerCamera(generation.camera());
        connectCamera(cell);
        generation.addPhoto();
        QString error;
        const QHostAddress address = generation.sim->address();
        const quint16 mediaPort = generation.sim->mediaPort();
        // Only the media port is cut. The list and the status use the http port, so the list still
        // arrives and the camera stays connected while the thumbnails fail.
        QVERIFY2(NoRoute::setUnreachable(address, true, &error, mediaPort), qPrintable(error));
        Answer listing;
        generation.camera()->refreshMediaItems(listing.callback(), true);
        const auto thumbnailsOver = [&] {
            auto *media = generation.camera()->findChild<AbstractMediaManager *>();
            AbstractThumbnailDownloader *thumbnails = media ? media->currentThumbnailDownloader() : nullptr;
            // All three parts are needed: before the list has answered, nothing pending would only
            // mean that no thumbnail was asked for yet.
            return listing.count > 0 && thumbnails && thumbnails->pendingCount() == 0;
        };
        // The result is kept and checked after the route is restored. A QVERIFY here would return
        // at once on failure and leave the address cut off for later tests.
        const bool failedOver = waitUntil(thumbnailsOver, 3000);
        NoRoute::setUnreachable(address, false, nullptr, mediaPort);
        QVERIFY2(failedOver, "a thumbnail that could not be fetched is still pending");
        QVERIFY(cell.listed() && cell.listed()->icon().isNull());

        // A new answer, since the first one's count is already above zero and would end the wait
        // too early.
        Answer again;
        generation.camera()->refreshMediaItems(again.callback(), true);
        QVERIFY2(waitUntil([&] { return again.count > 0 && cell.listed() && !cell.listed()->icon().isNull(); }, CellLimitMs),
                 "no thumbnail after the route came back");
        // The lost thumbnails must not have counted as a lost camera.
        QCOMPARE(generation.camera()->connectionState(), AbstractCamera::CS_Connected);
        endCell(generation);
    }

    void matrix()
    {
        QFETCH(int, kind);
        QFETCH(int, fault);
        Hero4Generation generation;
        // The status path tells the runner which request shows that the camera is still being
        // polled.
        runCell(generation, m_manager.get(), kinds().at(kind), Fault(fault), QStringLiteral("/gp/gpControl/status"));
        endCell(generation);
    }
};

// The class is declared in a source file, so its moc output has to be included at the end, after
// the class is complete.
QTEST_MAIN(TestHero4Faults)
#include "tst_hero4faults.moc"
