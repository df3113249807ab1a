#pragma once

namespace Startup {

// Runs the application from start-up to the end of the event loop and
// returns the process exit code.
int run(int &argc, char **argv);

} // namespace Startup
