// Parses a generated card of 10,000 files (with burst and time-lapse groups
// and chapters past 4 GB) into a camera's media list and the media browser's
// sorted view, and prints the time, the heap bytes per listed item and the
// ratio against a bare QJsonDocument parse of the same reply.

#include "drivers/hero4/goprohero4camera.h"
#include "media/gopromediamanager.h"
#include "media/sortedmediaitemmodel.h"
#include "simcard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <malloc.h>

#include <cstdio>

namespace {

constexpr int Files = 10000;
constexpr int Rounds = 5;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimCard card;
    card.generateInMemory(Files);
    const QByteArray reply = card.mediaListJson();

    double bare = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (document.isNull())
            return 1;
        bare = round == 0 ? seconds : qMin(bare, seconds);
    }

    GoProHero4Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_ip(QStringLiteral("127.0.0.1"));
    SortedMediaItemModel sorted;
    sorted.setSourceModel(camera.mediaItems());
    AbstractMediaManager *manager = camera.ensureMediaManager();

    double ours = 0;
    int items = 0;
    size_t bytesPerItem = 0;
    for (int round = 0; round < Rounds; ++round) {
        manager->clear();
        camera.mediaItems()->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const size_t before = heapInUse();
        QElapsedTimer clock;
        clock.start();
        if (manager->parseMediaList(reply, CommandCallback(), false) != AppConstants::CR_Success)
            return 1;
        const double seconds = clock.nsecsElapsed() / 1e9;
        items = camera.mediaItems()->count();
        if (sorted.rowCount() != items)
            return 1;
        bytesPerItem = (heapInUse() - before) / size_t(qMax(1, items));
        ours = round == 0 ? seconds : qMin(ours, seconds);
    }

    std::printf("media list: %d bytes, %d listed items from %d card entries, best of %d\n", int(reply.size()),
                items, Files, Rounds);
    std::printf("QJsonDocument parse: %.2f ms\n", bare * 1000);
    std::printf("media list and sorted view: %.2f ms\n", ours * 1000);
    std::printf("bytes per item: %zu\n", bytesPerItem);
    std::printf("ratio: %.2f\n", ours / bare);
    return 0;
}
