/*
 * Turns the command line and the LUMIVANTA_DEBUG variable into a Request for the caller to act on;
 * the help, version and error texts are only returned, not written out. earlyRequest compares the
 * raw argv strings itself, while parse runs QCommandLineParser and is the one that can answer
 * Fail. Both start from the environment's debug setting and share helpText and versionText, so an
 * early and a late answer read the same.
 */
#include "main/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace CommandLine {

namespace {

// Has no dashes because unknownOptionNames() gives the bare names: --road-file=x is reported as
// road-file.
const QString roadPrefix = QStringLiteral("road-");

struct Options
{
    QCommandLineOption help{ { QStringLiteral("h"), QStringLiteral("help") },
                             QStringLiteral("Shows this help and ends.") };
    QCommandLineOption version{ { QStringLiteral("v"), QStringLiteral("version") },
                                QStringLiteral("Shows the version and ends.") };
    QCommandLineOption debug{ QStringLiteral("debug"),
                              QStringLiteral("Writes the routine debug lines too (also LUMIVANTA_DEBUG=1).") };

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({ help, version, debug });
    }
};

// An unset or empty variable and exactly "0" mean off; other values, even "false" or "00", mean
// on.
bool debugRequestedByEnvironment()
{
    const QByteArray value = qgetenv("LUMIVANTA_DEBUG");
    return !value.isEmpty() && value != "0";
}

} // namespace

QString versionText()
{
    // LUMIVANTA_VERSION has to be a macro for a string literal, as QStringLiteral builds its data
    // at compile time.
    return QStringLiteral("Lumivanta %1\n").arg(QStringLiteral(LUMIVANTA_VERSION));
}

QString helpText()
{
    // Written out, as the parser's own help text needs the application object.
    return QStringLiteral(
        "Usage: lumivanta [options]\n"
        "Remote-controls GoPro action cameras over the camera's own Wifi network.\n"
        "Only one Lumivanta runs per user: starting it again brings its window to the front.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Shows this help and ends.\n"
        "  -v, --version  Shows the version and ends.\n"
        "  --debug        Writes the routine debug lines too (so does LUMIVANTA_DEBUG=1).\n"
        "\n"
        "Qt's own options (-platform, -style, ...) are understood too.\n");
}

Request parse(const QStringList& arguments)
{
    Request request;
    request.debug = debugRequestedByEnvironment();
    QCommandLineParser parser;
    Options options;
    options.addTo(parser);
    // Has to precede parse(): by default Qt reads -help as the short options h, e, l and p, while
    // earlyRequest takes it as help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Unknown options are judged below, so that the road's options pass.
    parser.parse(arguments);
    // Tested first, so help wins over version and over unknown options, whatever their order.
    if (parser.isSet(options.help)) {
        request.action = Action::PrintHelp;
        request.text = helpText();
        return request;
    }
    if (parser.isSet(options.version)) {
        request.action = Action::PrintVersion;
        request.text = versionText();
        return request;
    }
    request.debug = request.debug || parser.isSet(options.debug);
    for (const QString& name : parser.unknownOptionNames()) {
        if (!name.startsWith(roadPrefix)) {
            request.action = Action::Fail;
            request.text = QStringLiteral("lumivanta: unknown option '%1'; lumivanta --help lists the options\n").arg(name);
            return request;
        }
    }
    // An unknown option takes no value from the next argument: in "--road-file x" the x is
    // positional and gives Fail, while "--road-file=x" passes.
    if (!parser.positionalArguments().isEmpty()) {
        request.action = Action::Fail;
        request.text = QStringLiteral("lumivanta: '%1' is not understood: Lumivanta takes no file or address on its "
                                      "command line; lumivanta --help lists the options\n")
                           .arg(parser.positionalArguments().constFirst());
    }
    return request;
}

Request earlyRequest(int argc, char** argv)
{
    Request request;
    request.debug = debugRequestedByEnvironment();
    // The first help or version argument decides, so "-v -h" asks for the version.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help" || argument == "-help") {
            request.action = Action::PrintHelp;
            request.text = helpText();
            return request;
        }
        if (argument == "--debug")
            request.debug = true;
        if (argument == "-v" || argument == "--version" || argument == "-version") {
            request.action = Action::PrintVersion;
            request.text = versionText();
            return request;
        }
    }
    return request;
}

} // namespace CommandLine
