#include "faultmatrix.h"

#include "drivers/hero3/goprohero3camera.h"
#include "hero3simulator.h"
#include "media/abstractmediamanager.h"
#include "media/mediadownloaditem.h"

#include <memory>

using namespace FaultMatrix;

namespace {

class Hero3Generation : public Generation
{
public:
    std::unique_ptr<Hero3Simulator> sim;
    std::unique_ptr<GoProHero3Camera> driver;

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
        driver->setCommandPort(sim->commandPort());
        driver->update_cameraPort(sim->mediaPort());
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
        sim->setRefusing(server == QLatin1String("media") ? Hero3Simulator::Media : Hero3Simulator::Commands, refusing);
    }
    QList<SimRequestRecord> requests() const override { return sim ? sim->requests() : QList<SimRequestRecord>(); }
    void addPhoto() override
    {
        sim->card().addFile(QStringLiteral("100GOPRO"), QStringLiteral("GOPR0001.JPG"), SimCard::makeJpeg(640, 480, 8),
                            1000);
    }
    void stop() override
    {
        driver.reset();
        if (sim)
            sim->stop();
        sim.reset();
    }
};

QString commandServer()
{
    return QStringLiteral("http");
}

// A command's reply is one status byte: an early close cuts its head, a stall
// sends the head alone.
KindShape command(const QString &path)
{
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

QList<Kind> kinds()
{
    QList<Kind> list;

    // The older cameras pair by their Wifi alone: connecting reads the
    // password record and then the Wifi module's record, each a row here.
    Kind connect;
    connect.name = QStringLiteral("connect");
    connect.shape = record(QStringLiteral("/bacpac/sd"));
    connect.expect = Expect::Connect;
    connect.connectFirst = false;
    connect.trigger = [](Cell &cell) { cell.manager->connectToCamera(cell.camera()); };
    list << connect;

    Kind module = connect;
    module.name = QStringLiteral("connect-module");
    module.shape = record(QStringLiteral("/bacpac/cv"));
    list << module;

    Kind status;
    status.name = QStringLiteral("status");
    status.shape = record(QStringLiteral("/camera/sx"));
    status.expect = Expect::StatusLoss;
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
        static_cast<Hero3Generation *>(cell.generation)->addPhoto();
        cell.camera()->refreshMediaItems(cell.answer.callback(), false);
    };
    mediaList.check = [](Cell &cell, bool failed) { QCOMPARE(cell.camera()->mediaItems()->count(), failed ? 0 : 1); };
    list << mediaList;

    Kind thumbnail;
    thumbnail.name = QStringLiteral("thumbnail");
    thumbnail.shape = {QStringLiteral("/gp/gpMediaMetadata"), QStringLiteral("media"), 120, 100};
    thumbnail.expect = Expect::Thumbnail;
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
        QCOMPARE(cell.listed()->icon().isNull(), failed);
    };
    list << thumbnail;

    list << downloadKind();
    list << deleteKind(command(QStringLiteral("/camera/DF")));
    return list;
}

} // namespace

class TestHero3Faults : public QObject
{
    Q_OBJECT

    std::unique_ptr<AbstractAppManager> m_manager;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ProgressObject *>();
        qRegisterMetaType<QuestionObject *>();
        AbstractDownloader::setTimeoutCeiling(TimeoutCeilingMs);
        m_manager.reset(new AbstractAppManager(nullptr));
    }

    void cleanupTestCase()
    {
        AbstractDownloader::setTimeoutCeiling(0);
        m_manager.reset();
    }

    void matrix_data() { addRows(kindNames(kinds())); }

    void matrix()
    {
        QFETCH(int, kind);
        QFETCH(int, fault);
        Hero3Generation generation;
        runCell(generation, m_manager.get(), kinds().at(kind), Fault(fault), QStringLiteral("/camera/sx"));
        endCell(generation);
    }
};

QTEST_MAIN(TestHero3Faults)
#include "tst_hero3faults.moc"
