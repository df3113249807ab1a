// Reads generated cards of 10,000 and 100,000 files (with burst and
// time-lapse groups and chapters past 4 GB) into a camera's media list and the
// media browser's sorted view, with the event loop running as in the
// application, and prints for each: the time until the list is complete, the
// longest the interface thread went without turning its event loop, the heap
// bytes per listed item and the ratio against a bare QJsonDocument parse of
// the same reply; then how both times grow from the one card to the other.

#include "drivers/hero4/goprohero4camera.h"
#include "benchfigures.h"
#include "media/gopromediamanager.h"
#include "media/sortedmediaitemmodel.h"
#include "simcard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 5;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

struct Figures
{
    int replyBytes = 0;
    int items = 0;
    double bareMs = 0;
    double oursMs = 0;
    double longestStopMs = 0;
    size_t bytesPerItem = 0;
};

double bareParseMs(const QByteArray &reply)
{
    std::vector<double> rounds;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        rounds.push_back(document.isNull() ? -1 : clock.nsecsElapsed() / 1e6);
    }
    return median(rounds);
}

// Lists the reply with the event loop turning; a timer that asks for a turn
// every millisecond measures the longest time between two turns.
bool listOnce(GoProHero4Camera &camera, const SortedMediaItemModel &sorted, const QByteArray &reply, Figures *figures,
              double *ms)
{
    AbstractMediaManager *manager = camera.ensureMediaManager();
    manager->clear();
    camera.mediaItems()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const size_t before = heapInUse();

    QEventLoop loop;
    QElapsedTimer sinceTurn;
    double longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        longest = qMax(longest, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });
    probe.start(1);
    int result = -1;
    QElapsedTimer clock;
    clock.start();
    sinceTurn.start();
    manager->parseMediaList(
        reply,
        [&](AppConstants::CommandResult r, const QString &, const QByteArray &) {
            result = int(r);
            loop.quit();
        },
        false);
    if (result < 0)
        loop.exec();
    *ms = clock.nsecsElapsed() / 1e6;
    // The stop in which the list was finished counts too.
    longest = qMax(longest, sinceTurn.nsecsElapsed() / 1e6);
    figures->longestStopMs = qMax(figures->longestStopMs, longest);
    figures->items = camera.mediaItems()->count();
    figures->bytesPerItem = (heapInUse() - before) / size_t(qMax(1, figures->items));
    return result == AppConstants::CR_Success && sorted.rowCount() == figures->items;
}

bool measure(int files, Figures *figures)
{
    SimCard card;
    card.generateInMemory(files);
    const QByteArray reply = card.mediaListJson();
    figures->replyBytes = reply.size();
    figures->bareMs = bareParseMs(reply);

    GoProHero4Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_ip(QStringLiteral("127.0.0.1"));
    SortedMediaItemModel sorted;
    sorted.setSourceModel(camera.mediaItems());
    std::vector<double> rounds;
    for (int round = 0; round < Rounds; ++round) {
        double ms = 0;
        if (!listOnce(camera, sorted, reply, figures, &ms))
            return false;
        rounds.push_back(ms);
    }
    figures->oursMs = median(rounds);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Figures small, large;
    for (auto [files, figures] : {std::make_pair(10000, &small), std::make_pair(100000, &large)}) {
        if (!measure(files, figures)) {
            std::fprintf(stderr, "the card of %d files was not listed\n", files);
            return 1;
        }
        const Figures &f = *figures;
        std::printf("card of %d entries: %d bytes of media list, %d listed items (medians of %d)\n", files,
                    f.replyBytes, f.items, Rounds);
        std::printf("  QJsonDocument parse: %.2f ms\n", f.bareMs);
        std::printf("  media list and sorted view: %.2f ms\n", f.oursMs);
        std::printf("  longest stop of the interface thread: %.2f ms (target at most 100)\n", f.longestStopMs);
        std::printf("  bytes per item: %zu\n", f.bytesPerItem);
        std::printf("  ratio: %.2f\n", f.oursMs / f.bareMs);
    }
    const double bareGrowth = large.bareMs / small.bareMs;
    const double ourGrowth = large.oursMs / small.oursMs;
    std::printf("growth from 10,000 to 100,000 entries: QJsonDocument parse %.2f, media list %.2f\n", bareGrowth,
                ourGrowth);
    std::printf("growth against the bare parse: %.2f (target at most 1.5)\n", ourGrowth / bareGrowth);
    return 0;
}
