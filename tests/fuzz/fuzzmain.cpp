// The libFuzzer entry of one reader, named at build time.
#include "fuzzbodies.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {
FuzzBodies::Body body = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzBodies::isolateHome();
    // Qt's warnings about each broken input would drown the fuzzer's report.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // The program checks an import under its window's application, where a
    // stored value may be a picture; without one Qt ends the process on it.
    if (QStringLiteral(LUMIVANTA_FUZZ_READER) == QLatin1String("database")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(*argc, *argv);
    } else {
        new QCoreApplication(*argc, *argv);
    }
    body = FuzzBodies::find(QStringLiteral(LUMIVANTA_FUZZ_READER));
    if (!body) {
        std::fprintf(stderr, "no reader %s\n", LUMIVANTA_FUZZ_READER);
        std::abort();
    }
    // The first input pays for what Qt sets up once (the network access
    // manager, plugins), which would count against its second.
    FuzzBodies::warmUp(QStringLiteral(LUMIVANTA_FUZZ_READER));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBodies::run(body, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
