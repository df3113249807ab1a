#pragma once

#include <QString>

class QQmlApplicationEngine;
class QUrl;

namespace Startup {

// Names the application and sets the attributes that must precede the
// application object.
void prepareApplication();

// Everything between the engine and the root document: file selector,
// settings, database and context properties. The QML types must be
// registered before the engine is created.
void prepareEngine(QQmlApplicationEngine& engine);

// Loads the root document and gives its window the desktop's keys and mouse
// buttons; false when it produced no window.
bool loadRootDocument(QQmlApplicationEngine& engine, const QUrl& url);

// Routine debug lines stay off unless asked for.
void installLogFilter(bool debug);

// Why the window could not be shown on any display, in one line; empty when
// the platform that Qt will pick (the -platform option, QT_QPA_PLATFORM, or
// the X server) has a display to use. Qt itself aborts the process when it
// has none, before the options are read.
QString displayProblem(int argc, char** argv);

// Runs the application from start-up to the end of the event loop and
// returns the process exit code.
int run(int& argc, char** argv);

} // namespace Startup
