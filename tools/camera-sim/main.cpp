// camera-sim: plays one GoPro camera for tests and the demo: one of the
// HERO4-and-later generation, or with --generation hero3 one of the older.
// See scripts/netns-run for running it at the camera's
// real address.
#include "camerasimulator.h"
#include "hero3simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

// Accepts 0 to 65535 and ends the process with status 2 on anything else, so callers use the
// result without a check. The range test has to come before the cast: 65536 would otherwise wrap
// to port 0. Negative and empty text already fail in toUInt.
quint16 portOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    if (!ok || value > 65535) {
        std::fprintf(stderr, "camera-sim: bad port for --%s\n", qPrintable(option.names().first()));
        std::exit(2);
    }
    return quint16(value);
}

// Checks the options, starts the simulator and stays in the event loop until the program quits.
// The result is the process status: 2 for a bad argument, 1 when start() fails, otherwise what
// exec() returns. The options come in as parameters because main() owns them; what arrives here as
// mediaPort is main()'s --http-port option, so error messages for it name that option.
int runHero3(QCoreApplication &app, const QCommandLineParser &parser, const QCommandLineOption &model,
             const QCommandLineOption &address, const QCommandLineOption &commandPort,
             const QCommandLineOption &mediaPort, const QCommandLineOption &password, const QCommandLineOption &media,
             const QCommandLineOption &log, const QCommandLineOption &state)
{
    Hero3Simulator::Options options;
    if (!Hero3Simulator::parseModel(parser.value(model), &options.model)) {
        std::fprintf(stderr, "camera-sim: unknown model %s\n", qPrintable(parser.value(model)));
        return 2;
    }
    options.address = QHostAddress(parser.value(address));
    options.commandPort = portOption(parser, commandPort);
    options.mediaPort = portOption(parser, mediaPort);
    options.password = parser.value(password);
    options.mediaDir = parser.value(media);
    options.logFile = parser.value(log);
    options.stateFile = parser.value(state);
    // QHostAddress parses numeric addresses and does no name lookup, so a host name such as
    // "localhost" gives a null address and is refused here, before anything listens.
    if (options.address.isNull()) {
        std::fprintf(stderr, "camera-sim: bad address %s\n", qPrintable(parser.value(address)));
        return 2;
    }
    Hero3Simulator sim;
    QString error;
    if (!sim.start(options, &error)) {
        std::fprintf(stderr, "camera-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    // Printed after start() has succeeded, so a script can wait for this line before it connects.
    // The port numbers are read from the simulator, not from the options.
    std::printf("listening %s command=%u media=%u\n", qPrintable(options.address.toString()), sim.commandPort(),
                sim.mediaPort());
    // Standard output is block buffered when it goes to a pipe or file; without the flush the line
    // could stay in the buffer for as long as the event loop runs.
    std::fflush(stdout);
    return app.exec();
}

} // namespace

// Declares the options of both generations in one parser, then branches on --generation. For hero4
// the order is: check the options, start the simulator, change its card and faults, print the
// ports, enter the event loop. Bad arguments end with status 2 and a failed start with 1. Some
// arguments are checked after the start, so status 2 does not mean that nothing was opened.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camera-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated GoPro camera (gpControl, pairing, media, Wake-on-LAN, live stream)."));
    parser.addHelpOption();
    const QCommandLineOption description(QStringLiteral("self-description"), "The camera's /gp/gpControl reply (read from its first \"{\").", "FILE");
    const QCommandLineOption media(QStringLiteral("media"), "A card folder (DCIM/100GOPRO/...).", "DIR");
    const QCommandLineOption address(QStringLiteral("address"), "Address to listen on.", "ADDR", "127.0.0.1");
    const QCommandLineOption httpPort(QStringLiteral("http-port"), "gpControl port (0: any free port).", "N", "8080");
    const QCommandLineOption mediaPort(QStringLiteral("media-port"), "Thumbnail and file port.", "N", "80");
    const QCommandLineOption httpsPort(QStringLiteral("https-port"), "Pairing port.", "N", "443");
    const QCommandLineOption wolPort(QStringLiteral("wol-port"), "Wake-on-LAN UDP port.", "N", "9");
    const QCommandLineOption streamPort(QStringLiteral("stream-port"), "Live stream UDP port (keep-alives in, stream out).", "N", "8554");
    const QCommandLineOption pin(QStringLiteral("pin"), "The pairing PIN.", "PIN", "123456");
    const QCommandLineOption log(QStringLiteral("log"), "Request log, JSON lines.", "FILE");
    const QCommandLineOption state(QStringLiteral("state"), "The live state (mode, recording, settings) as name=value lines, rewritten after every request.", "FILE");
    const QCommandLineOption generateCard(QStringLiteral("generate-card"), "Start with a generated card of N listed files (photos, groups, videos, chapters past 4 GB), held in memory.", "N");
    const QCommandLineOption listNumbers(QStringLiteral("list-numbers"), "Numbers of the media list as \"text\" (default) or \"json\".", "FORM", "text");
    const QCommandLineOption listPrefix(QStringLiteral("list-prefix"), "Text sent before the media list's JSON.", "TEXT");
    const QCommandLineOption fileFault(QStringLiteral("file-fault"), "A fault of one card file: FOLDER/NAME=stall:BYTES, close:BYTES, http:STATUS, empty:STATUS (no body; 204 and 205 with no length), unframed:BYTES (no length, BYTES of the body, -1 for all, then a clean close), length:N (a lying Content-Length), endless:N (a body without end, N its Content-Length, -1 for none) or thumb-delay:MS (repeatable).", "SPEC");
    const QCommandLineOption rate(QStringLiteral("rate"), "Send every reply at no more than BYTES a second, as over a weak Wifi link (a fault of a file takes its place for that file).", "BYTES");
    const QCommandLineOption statusSize(QStringLiteral("status-size"), "Pad the body of every status reply to BYTES with status ids no camera has.", "BYTES");
    const QCommandLineOption generation(QStringLiteral("generation"), "hero4 (gpControl) or hero3 (HERO2/HERO3 command interface).", "NAME", "hero4");
    const QCommandLineOption model(QStringLiteral("model"), "With hero3: hero3-black, hero3-silver, hero3plus or hero2.", "NAME", "hero3-black");
    const QCommandLineOption commandPort(QStringLiteral("command-port"), "With hero3: the command port (its media and preview use --http-port).", "N", "80");
    const QCommandLineOption password(QStringLiteral("password"), "With hero3: the camera's password.", "TEXT", "goprohero");
    parser.addOptions({description, media, address, httpPort, mediaPort, httpsPort, wolPort, streamPort, pin, log, state,
                       generateCard, listNumbers, listPrefix, fileFault, rate, statusSize, generation, model, commandPort,
                       password});
    // For --help and for unknown options process() prints its text and ends the program itself, so
    // the code below sees a command line that parsed.
    parser.process(app);
    // This branch comes before the check for --self-description, which a hero3 run therefore does
    // not need. The older camera's media port is taken from --http-port, 8080 by default, and
    // --media-port is not read on this path.
    if (parser.value(generation) == QLatin1String("hero3"))
        return runHero3(app, parser, model, address, commandPort, httpPort, password, media, log, state);
    if (parser.value(generation) != QLatin1String("hero4")) {
        std::fprintf(stderr, "camera-sim: unknown generation %s\n", qPrintable(parser.value(generation)));
        return 2;
    }
    if (!parser.isSet(description)) {
        std::fprintf(stderr, "camera-sim: --self-description FILE is required\n");
        return 2;
    }

    // Applies the same rule as portOption() does for the hero3 path: 0 to 65535, or the process
    // ends with status 2. A change to one belongs in the other too.
    auto port = [&](const QCommandLineOption &option) {
        bool ok = false;
        const uint value = parser.value(option).toUInt(&ok);
        if (!ok || value > 65535) {
            std::fprintf(stderr, "camera-sim: bad port for --%s\n", qPrintable(option.names().first()));
            std::exit(2);
        }
        return quint16(value);
    };
    CameraSimulator::Options options;
    options.selfDescriptionFile = parser.value(description);
    options.mediaDir = parser.value(media);
    options.address = QHostAddress(parser.value(address));
    options.httpPort = port(httpPort);
    options.mediaPort = port(mediaPort);
    options.httpsPort = port(httpsPort);
    options.wolPort = port(wolPort);
    // One option fills both fields: the port where keep-alives come in and the port the stream is
    // sent to have the same number.
    options.keepAlivePort = port(streamPort);
    options.streamTargetPort = port(streamPort);
    options.pin = parser.value(pin);
    options.logFile = parser.value(log);
    options.stateFile = parser.value(state);
    if (options.address.isNull()) {
        std::fprintf(stderr, "camera-sim: bad address %s\n", qPrintable(parser.value(address)));
        return 2;
    }
    // Without the option statusReplyBytes keeps the default of Options. When given it must be 1 to
    // 67108864 (64 MiB); text that is no number leaves 0 in the field and is refused through ok.
    if (parser.isSet(statusSize)) {
        bool ok = false;
        options.statusReplyBytes = parser.value(statusSize).toInt(&ok);
        if (!ok || options.statusReplyBytes <= 0 || options.statusReplyBytes > 64 * 1024 * 1024) {
            std::fprintf(stderr, "camera-sim: bad --status-size %s\n", qPrintable(parser.value(statusSize)));
            return 2;
        }
    }

    CameraSimulator sim;
    QString error;
    // The card calls below work on sim.card() of a started simulator. A failed start returns
    // before them and reports the text that start() put in error.
    if (!sim.start(options, &error)) {
        std::fprintf(stderr, "camera-sim: %s\n", qPrintable(error));
        return 1;
    }
    if (parser.isSet(generateCard)) {
        bool ok = false;
        const int files = parser.value(generateCard).toInt(&ok);
        // 0 is valid and adds no file. generateInMemory() adds to what the card holds and does not
        // clear it first.
        if (!ok || files < 0 || files > 1000000) {
            std::fprintf(stderr, "camera-sim: bad count for --generate-card\n");
            return 2;
        }
        sim.card().generateInMemory(files);
    }
    SimCard::ListStyle style;
    // Just the exact word "json" turns on JSON numbers; other text means decimal text. rawMarks is
    // not set from the command line and stays at its default of true.
    style.jsonNumbers = parser.value(listNumbers) == QLatin1String("json");
    style.prefix = parser.value(listPrefix).toUtf8();
    sim.card().setListStyle(style);
    if (parser.isSet(rate)) {
        bool ok = false;
        // Read as 64 bits, so a rate above 2147483647 bytes a second is accepted. 0 is refused, as
        // a link that sends nothing is not a slow one; a stall has its own fault kind below.
        const qint64 bytesPerSecond = parser.value(rate).toLongLong(&ok);
        if (!ok || bytesPerSecond <= 0) {
            std::fprintf(stderr, "camera-sim: bad --rate %s\n", qPrintable(parser.value(rate)));
            return 2;
        }
        sim.setFault(QStringLiteral("/*"), SimFault::slowLink(bytesPerSecond), QString());
    }
    // Splits each spec at the first "=", the first "/" before it and the first ":" after it.
    // "100GOPRO/GOPR0001.JPG=stall:5000" has equals 21 and slash 8, which gives folder "100GOPRO",
    // name "GOPR0001.JPG", kind "stall" and value 5000.
    for (const QString &spec : parser.values(fileFault)) {
        const int equals = spec.indexOf('=');
        const QString file = spec.left(equals);
        const int slash = file.indexOf('/');
        const QString kind = spec.mid(equals + 1).section(':', 0, 0);
        bool ok = false;
        const qint64 value = spec.mid(equals + 1).section(':', 1).toLongLong(&ok);
        // The pieces above are cut before this test, which is harmless as left() and mid() accept
        // the -1 of a missing "=". A spec without a colon, or with a second one as in "stall:5:6",
        // leaves text that is no number, so ok is false and it is refused.
        if (equals <= 0 || slash <= 0 || !ok) {
            std::fprintf(stderr, "camera-sim: bad --file-fault %s\n", qPrintable(spec));
            return 2;
        }
        const QString folder = file.left(slash), name = file.mid(slash + 1);
        // The thumb-delay kind is set on the thumbnail, the other kinds on the file itself. The
        // length and endless kinds pass the number on as text, so "length:-1" hands over "-1",
        // while a negative number for endless becomes an empty array, meaning no Content-Length.
        if (kind == QLatin1String("stall"))
            sim.setFileFault(folder, name, SimFault::stall(value));
        else if (kind == QLatin1String("close"))
            sim.setFileFault(folder, name, SimFault::closeEarly(value));
        else if (kind == QLatin1String("http"))
            sim.setFileFault(folder, name, SimFault::httpError(int(value)));
        else if (kind == QLatin1String("empty"))
            sim.setFileFault(folder, name, SimFault::noContent(int(value)));
        else if (kind == QLatin1String("unframed"))
            sim.setFileFault(folder, name, SimFault::unframed(value));
        else if (kind == QLatin1String("length"))
            sim.setFileFault(folder, name, SimFault::badLength(QByteArray::number(value)));
        else if (kind == QLatin1String("endless"))
            sim.setFileFault(folder, name, SimFault::endless(value < 0 ? QByteArray() : QByteArray::number(value)));
        else if (kind == QLatin1String("thumb-delay"))
            sim.setThumbnailFault(folder, name, SimFault::delay(int(value)));
        else {
            std::fprintf(stderr, "camera-sim: bad --file-fault kind %s\n", qPrintable(kind));
            return 2;
        }
    }
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    // With --http-port 0 the option just says "any free port", so the caller learns the chosen one
    // from this line. It is written after the card and the faults are in place, so a client that
    // waits for it meets the finished setup.
    std::printf("listening %s http=%u media=%u https=%u\n", qPrintable(options.address.toString()),
                sim.httpPort(), sim.mediaPort(), sim.httpsPort());
    std::fflush(stdout);
    return app.exec();
}
