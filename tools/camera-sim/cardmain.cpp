// camera-sim-card DIR: writes a small camera card (photos, a burst, a RAW
// twin, short videos with their companions) for camera-sim --media DIR.
#include "simcard.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    SimCard::GenerateOptions options;
    if (args.removeAll(QStringLiteral("--placeholder-videos")) > 0)
        options.realVideos = false;
    if (args.size() != 1 || args.first().startsWith('-')) {
        std::fprintf(stderr, "usage: camera-sim-card [--placeholder-videos] DIR\n");
        return 2;
    }
    QString error;
    if (!SimCard::generate(args.first(), options, &error)) {
        std::fprintf(stderr, "camera-sim-card: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
