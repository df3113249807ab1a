/*
 * Disturbs the requests of a Hero 3 driver one at a time and checks how the driver copes, with a
 * simulated camera at the other end. kinds() describes each request as a row: which path and
 * server to disturb, what starts it and what must hold afterwards. matrix_data() hands those rows
 * to Qt Test, and matrix() plays one kind with one fault through the shared runCell().
 * Hero3Generation is the runner's handle on the camera: start() must succeed before the simulator
 * or driver is used, and stop() takes both down. The app manager is shared by the whole run, while
 * simulator and driver are new for each cell.
 */
#include "faultmatrix.h"

#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero3/hero3comboboxfield.h"
#include "hero3simulator.h"
#include "media/abstractmediamanager.h"
#include "media/mediadownloaditem.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/keyvalueitem.h"

#include <memory>

using namespace FaultMatrix;

namespace {

class Hero3Generation : public Generation
{
public:
    // Declared before the driver on purpose: members are destroyed in reverse order, so the driver
    // goes first even when stop() was not called.
    std::unique_ptr<Hero3Simulator> sim;
    std::unique_ptr<GoProHero3Camera> driver;

    // The flag, which asks for https, is ignored here. On failure the driver is not created, so
    // camera() returns null.
    bool start(bool) override
    {
        sim.reset(new Hero3Simulator);
        Hero3Simulator::Options options;
        options.model = Hero3Simulator::Hero3Black;
        options.hls = false;
        QString error;
        if (!sim->start(options, &error)) {
            qWarning().noquote() << "simulator:" << error;
            return false;
        }
        driver.reset(new GoProHero3Camera(QStringLiteral("cam"), CameraModel::GoPro_Hero_3, nullptr));
        driver->update_isTemporaryCamera(true);
        driver->update_ip(sim->address().toString());
        // The ports are read from the running simulator, so this has to follow sim->start(). The
        // driver's general camera port gets the media server here, as commands have a port of
        // their own.
        driver->setCommandPort(sim->commandPort());
        driver->update_cameraPort(sim->mediaPort());
        // A short interval and a tolerance of one failure let a cell see a lost status soon,
        // instead of waiting through several missed polls.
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
        // Any name but "media" means the command server, so the "http" that commandServer()
        // returns lands there.
        sim->setRefusing(server == QLatin1String("media") ? Hero3Simulator::Media : Hero3Simulator::Commands, refusing);
    }
    QByteArray elsewhere(const QString &server) const override
    {
        // Names the server that was not asked about: "media" gives the command port, anything else
        // the media port.
        const int port = server == QLatin1String("media") ? sim->commandPort() : sim->mediaPort();
        return "http://" + sim->address().toString().toLatin1() + ':' + QByteArray::number(port);
    }
    QHostAddress address() const override { return sim->address(); }
    // Unlike the card and fault methods, this may be called without a running simulator, before
    // start() or after stop(), and then gives an empty list.
    QList<SimRequestRecord> requests() const override { return sim ? sim->requests() : QList<SimRequestRecord>(); }
    void addPhoto() override
    {
        sim->card().addFile(QStringLiteral("100GOPRO"), QStringLiteral("GOPR0001.JPG"), SimCard::makeJpeg(640, 480, 8),
                            1000);
    }
    void addGroupPhotos() override
    {
        // The number is padded to two digits, so the names run from G0010001.JPG to G0010003.JPG
        // and read as one group.
        for (int index = 1; index <= 3; ++index)
            sim->card().addFile(QStringLiteral("100GOPRO"), QStringLiteral("G00100%1.JPG").arg(index, 2, 10, QLatin1Char('0')),
                                SimCard::makeJpeg(640, 480, index), 1000);
    }
    // The photo of addPhoto() must be on the card, since the result of find() is used unchecked.
    // ChangedOnCard puts a different picture under the same name, CardSwapped puts the same bytes
    // back under another card id, and any other fault just leaves the file gone.
    void changeCard(Fault fault) override
    {
        SimCard &card = sim->card();
        const QString folder = QStringLiteral("100GOPRO"), name = QStringLiteral("GOPR0001.JPG");
        // Taken before remove(), because the entry that find() points to is gone after it.
        const QByteArray photo = card.find(folder, name)->content;
        card.remove(folder, name);
        if (fault == Fault::ChangedOnCard)
            card.addFile(folder, name, SimCard::makeJpeg(320, 240, 9), 1000);
        if (fault == Fault::CardSwapped) {
            card.setId(QStringLiteral("7730021159461100442"));
            card.addFile(folder, name, photo, 1000);
        }
    }
    bool onCard(const QString &name) const override { return sim->card().find(QStringLiteral("100GOPRO"), name); }
    void stop() override
    {
        // The driver goes while its camera still runs, so it never outlives the server it talks
        // to. Both pointers are null afterwards, which makes a second stop() harmless.
        driver.reset();
        if (sim)
            sim->stop();
        sim.reset();
    }
};

// The cast is unchecked: it holds because the cells of this test get their camera from
// Hero3Generation, whose driver is of this class.
GoProHero3Camera *hero3(Cell &cell)
{
    return static_cast<GoProHero3Camera *>(cell.camera());
}

// The settings dialog is built from the first camera status after a connect.
GenericFieldList *loadedSettings(Cell &cell)
{
    // Returns null if the list is still empty after CellLimitMs, so a caller has to check the
    // result or the field it looks up.
    GenericFieldList *fields = hero3(cell)->settingsFields();
    return waitUntil([fields] { return fields->count() > 0; }, CellLimitMs) ? fields : nullptr;
}

QString commandServer()
{
    return QStringLiteral("http");
}

// A command's reply is one status byte: an early close cuts its head, a stall
// sends the head alone.
KindShape command(const QString &path)
{
    // Forty bytes end inside the reply's head, and zero body bytes leave the head alone.
    KindShape shape{path, commandServer(), 40, 0};
    shape.garbageReplacesReply = true;
    return shape;
}

// A binary record read as a whole: garbage is a few bytes too short for any
// record (any bytes of the right length are a record).
KindShape record(const QString &path)
{
    KindShape shape{path, commandServer(), 40, 2};
    shape.garbageBody = QByteArray("\x01\xff", 2);
    return shape;
}

// A row of the matrix stores only an index into this list, and matrix() builds the list again to
// look it up. The order and length must therefore be the same on every call.
QList<Kind> kinds()
{
    QList<Kind> list;

    // The older cameras pair by their Wifi alone: connecting reads the
    // password record and then the Wifi module's record, each a row here.
    Kind connect;
    connect.name = QStringLiteral("connect");
    connect.shape = record(QStringLiteral("/bacpac/sd"));
    connect.expect = Expect::Connect;
    // Connecting is the request under test, so the trigger does it and the cell must not start out
    // connected.
    connect.connectFirst = false;
    connect.trigger = [](Cell &cell) { cell.manager->connectToCamera(cell.camera()); };
    list << connect;

    // A copy of the connect row: only the name and the disturbed path change, the trigger and
    // expectation stay.
    Kind module = connect;
    module.name = QStringLiteral("connect-module");
    module.shape = record(QStringLiteral("/bacpac/cv"));
    list << module;

    Kind status;
    status.name = QStringLiteral("status");
    status.shape = record(QStringLiteral("/camera/sx"));
    status.expect = Expect::StatusLoss;
    // Nothing to start: the connected driver polls its status by itself, and that poll meets the
    // fault.
    status.trigger = [](Cell &) {};
    list << status;

    Kind mode;
    mode.name = QStringLiteral("mode");
    mode.shape = command(QStringLiteral("/camera/CM"));
    mode.trigger = [](Cell &cell) { cell.camera()->setCameraMode(1, cell.answer.callback()); };
    list << mode;

    Kind shutter;
    shutter.name = QStringLiteral("shutter");
    shutter.shape = command(QStringLiteral("/bacpac/SH"));
    shutter.trigger = [](Cell &cell) { cell.camera()->startRecording(cell.answer.callback()); };
    list << shutter;

    Kind setting;
    setting.name = QStringLiteral("setting");
    setting.shape = command(QStringLiteral("/camera/VV"));
    setting.trigger = [](Cell &cell) {
        cell.camera()->sendCommand(QStringLiteral("/camera/VV?t={t}&p=") + GoProHero3Camera::parameterText(1),
                                   cell.answer.callback());
    };
    list << setting;

    Kind preview;
    preview.name = QStringLiteral("preview");
    preview.shape = command(QStringLiteral("/camera/PV"));
    preview.trigger = [](Cell &cell) { cell.camera()->startLivePreview(cell.answer.callback(), false); };
    // The preview must be active exactly when the command succeeded. A running one is stopped
    // again so that it does not last into the cell's end.
    preview.check = [](Cell &cell, bool failed) {
        QCOMPARE(cell.camera()->livePreviewActive(), !failed);
        if (!failed)
            cell.camera()->stopLivePreview(CommandCallback());
    };
    list << preview;

    Kind mediaList;
    mediaList.name = QStringLiteral("media-list");
    mediaList.shape = {QStringLiteral("/gp/gpMediaList"), QStringLiteral("media"), 40, 10};
    mediaList.trigger = [](Cell &cell) {
        // The photo has to be on the card before the list is asked for: the check expects one item
        // after a success and none after a failure.
        static_cast<Hero3Generation *>(cell.generation)->addPhoto();
        cell.camera()->refreshMediaItems(cell.answer.callback(), false);
    };
    mediaList.check = [](Cell &cell, bool failed) { QCOMPARE(cell.camera()->mediaItems()->count(), failed ? 0 : 1); };
    list << mediaList;

    Kind thumbnail;
    thumbnail.name = QStringLiteral("thumbnail");
    thumbnail.shape = {QStringLiteral("/gp/gpMediaMetadata"), QStringLiteral("media"), 120, 100};
    thumbnail.expect = Expect::Thumbnail;
    // This camera serves both the list and the thumbnails from its media server, so a fault of
    // that whole server hits the list as well.
    thumbnail.listSharesServer = true;
    thumbnail.trigger = [](Cell &cell) {
        static_cast<Hero3Generation *>(cell.generation)->addPhoto();
        cell.camera()->refreshMediaItems(cell.answer.callback(), true);
    };
    thumbnail.check = [](Cell &cell, bool failed) {
        // A refused media port fails the list as well: nothing to show.
        if (!cell.listed()) {
            QVERIFY(failed && cell.answer.result == AppConstants::CR_Error);
            return;
        }
        // A fetched picture is decoded on the list's worker, so it shows a
        // few turns of the event loop after its request ended.
        if (!failed)
            QTRY_VERIFY_WITH_TIMEOUT(!cell.listed()->icon().isNull(), TestTime::ms(5000));
        QCOMPARE(cell.listed()->icon().isNull(), failed);
    };
    list << thumbnail;

    list << downloadKind();
    list << groupPhotoDownloadKind();
    list << deleteKind(command(QStringLiteral("/camera/DF")));
    list << deleteAfterDownloadKind(command(QStringLiteral("/camera/DF")));

    // A password cut off by the reply's end: "00 ff" promises 255 bytes.
    Kind cutPassword = connect;
    cutPassword.name = QStringLiteral("connect-password-cut");
    // The length is given because the first byte is zero: without it the text would end there and
    // the body would be empty.
    cutPassword.shape.garbageBody = QByteArray("\x00\xff", 2);
    // The other faults would only repeat the connect row. The zero password row below copies this
    // limit.
    cutPassword.faults = {Fault::Garbage};
    list << cutPassword;

    // A record of zero bytes: a password flag that says "here" and an empty
    // password, which no request could be sent with.
    Kind zeroPassword = cutPassword;
    zeroPassword.name = QStringLiteral("connect-password-zero");
    zeroPassword.shape.garbageBody = QByteArray(8, '\0');
    list << zeroPassword;

    // The camera information is asked for until the camera gives it; a
    // camera that cannot is healthy all the same while its status answers.
    Kind information;
    information.name = QStringLiteral("camera-info");
    information.shape = record(QStringLiteral("/camera/cv"));
    information.expect = Expect::StatusKept;
    information.connectFirst = false;
    // Refused and NoRoute are taken out because they cut off the status too, and this row expects
    // the status to go on.
    information.faults = allFaults();
    information.faults.removeAll(Fault::Refused);
    information.faults.removeAll(Fault::NoRoute);
    information.trigger = [](Cell &cell) { cell.manager->connectToCamera(cell.camera()); };
    list << information;

    // A control of the settings dialog. A refused port, or no route, fails
    // the status as well, so the dialog is never built: that row is the
    // status row's.
    const auto dialogKind = [](const QString &name, const KindShape &shape, const std::function<void(Cell &)> &trigger) {
        Kind kind = toldKind(name, shape, trigger);
        kind.faults.removeAll(Fault::Refused);
        kind.faults.removeAll(Fault::NoRoute);
        return kind;
    };
    list << dialogKind(QStringLiteral("setting-choice"), command(QStringLiteral("/camera/VV")), [](Cell &cell) {
        QVERIFY(loadedSettings(cell));
        Hero3ComboBoxField *field = hero3(cell)->settingField(QStringLiteral("CAMERA_VIDEO_RESOLUTION_ID"));
        QVERIFY(field && field->currentIndex() >= 0);
        // Always picks a different choice: index 0 becomes 1, and index 3, say, becomes 0. Setting
        // the present index again would be no change to send.
        field->set_currentIndex(field->currentIndex() == 0 ? 1 : 0);
    });
    // list.last() is the row appended just above, so this has to stay directly behind it.
    list.last().check = [](Cell &cell, bool failed) {
        // A refused choice shows the camera's own value again.
        if (!failed || cell.camera()->connectionState() != AbstractCamera::CS_Connected)
            return;
        GoProHero3Camera *camera = hero3(cell);
        Hero3ComboBoxField *field = camera->settingField(QStringLiteral("CAMERA_VIDEO_RESOLUTION_ID"));
        QVERIFY(field && field->currentIndex() >= 0);
        const QVariant choice = field->rows()->at(field->currentIndex())->value();
        QCOMPARE(choice.value<SettingsListItem *>()->value(),
                 camera->reportedSettingValues().value(QStringLiteral("CAMERA_VIDEO_RESOLUTION_ID")));
    };

    const auto settingsButton = [](const QString &label) {
        // The label is captured by value, as the returned trigger runs long after this call has
        // ended.
        return [label](Cell &cell) {
            auto *button = fieldLabelled<ButtonField>(loadedSettings(cell), label);
            QVERIFY(button);
            // A card with nothing to delete is a failure of its own.
            cell.generation->addPhoto();
            // The answer is prepared before the click, because the click is what raises the
            // question.
            confirmNextQuestion(cell);
            emit button->clicked();
        };
    };
    list << dialogKind(QStringLiteral("delete-last"), command(QStringLiteral("/camera/DL")),
                     settingsButton(QStringLiteral("Delete last file")));
    list << dialogKind(QStringLiteral("delete-all"), command(QStringLiteral("/camera/DA")),
                     settingsButton(QStringLiteral("Delete all files from SD")));
    list << dialogKind(QStringLiteral("date"), command(QStringLiteral("/camera/TM")), [](Cell &cell) {
        auto *date = fieldLabelled<DateTimeField>(loadedSettings(cell), QStringLiteral("Camera date"));
        QVERIFY(date);
        emit date->setClicked();
    });
    // Needs no settings dialog, so it uses toldKind() directly and keeps the faults that
    // dialogKind() takes out.
    list << toldKind(QStringLiteral("power-off"), command(QStringLiteral("/bacpac/PW")), [](Cell &cell) {
        cell.camera()->powerOffCamera(cell.camera()->reportingFailure(QStringLiteral("Power off")));
    });
    return list;
}

} // namespace

// Holds one app manager for all cells. Each test method makes its own generation and ends it with
// endCell().
class TestHero3Faults : public QObject
{
    Q_OBJECT

    std::unique_ptr<AbstractAppManager> m_manager;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ProgressObject *>();
        qRegisterMetaType<QuestionObject *>();
        // The ceiling is static and so applies to every downloader in the process. It keeps
        // timeouts short during the run, and cleanupTestCase() sets it back to 0.
        AbstractDownloader::setTimeoutCeiling(TimeoutCeilingMs);
        m_manager.reset(new AbstractAppManager(nullptr));
    }

    void cleanupTestCase()
    {
        AbstractDownloader::setTimeoutCeiling(0);
        m_manager.reset();
    }

    void lostAndBack()
    {
        Hero3Generation generation;
        // The qualifier is needed: inside the class the plain name would find this slot and not
        // the shared function.
        FaultMatrix::lostAndBack(generation, m_manager.get());
        endCell(generation);
    }

    void matrix_data() { addRows(kinds()); }

    void matrix()
    {
        QFETCH(int, kind);
        QFETCH(int, fault);
        Hero3Generation generation;
        // The last argument is the status path, the same one that the status row disturbs.
        runCell(generation, m_manager.get(), kinds().at(kind), Fault(fault), QStringLiteral("/camera/sx"));
        // Runs even after a failed check inside runCell(), since a failing QVERIFY returns only
        // from the function it stands in.
        endCell(generation);
    }
};

QTEST_MAIN(TestHero3Faults)
#include "tst_hero3faults.moc"
