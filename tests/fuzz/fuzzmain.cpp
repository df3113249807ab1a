// The libFuzzer entry of one reader, named at build time.
#include "fuzzbodies.h"

#include <QCoreApplication>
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
    new QCoreApplication(*argc, *argv);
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
