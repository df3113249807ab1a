#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One function per reader of outside input. Each takes any bytes, feeds them
// to the reader as the program would, and aborts with a message when the
// reader breaks a rule (success on bytes it must refuse, a name that leaves
// its folder). The libFuzzer targets and the replay test share them.
namespace FuzzBodies {

using Body = void (*)(const QByteArray& input);

struct Reader
{
    const char* name;
    Body body;
};

const std::vector<Reader>& readers();
// Null for a name no reader has.
Body find(const QString& name);

// Runs one input, then what the event loop would have done with the posted
// events and deferred deletes it left.
void run(Body body, const QByteArray& input);

// Runs the reader once on an input that takes its whole way, so what Qt
// sets up on first use is not counted against the first fuzzed input.
void warmUp(const QString& reader);

// Points HOME and the XDG folders at a private folder, before the
// application object exists, so no reader touches the user's settings.
void isolateHome();

} // namespace FuzzBodies
