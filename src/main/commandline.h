#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. The program has no settings of
// its own on the command line: help, version and the debug switch only, and
// the "--road-..." options that the automation document reads itself.
namespace CommandLine {

enum class Action {
    Run,
    PrintHelp,
    PrintVersion,
    Fail,
};

struct Request
{
    Action action = Action::Run;
    bool debug = false;
    // Help or version text, or what was wrong for Fail.
    QString text;
};

// The arguments as the program got them, the program name first. Qt's own
// options (-platform, -style and the like) must have been taken out already,
// except for help and version, which are looked at before Qt sees anything.
Request parse(const QStringList& arguments);

// Help and version need no application object and no display, so they are
// found in the raw arguments before Qt's own options are taken out.
Request earlyRequest(int argc, char** argv);

QString helpText();
QString versionText();

} // namespace CommandLine
