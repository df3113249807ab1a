// Adds one file to a photo library on another file system and is killed on
// the way:
//   photolibrarycutoff ROOT FILE before|after [keep]
// so that a test can see what the next start finds and makes of it.

#include "separatedisklibrary.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const bool before = qstrcmp(argv[3], "before") == 0;
    const bool keepSource = argc > 4 && qstrcmp(argv[4], "keep") == 0;
    SeparateDiskLibrary library(root, before ? SeparateDiskLibrary::CutOff::BeforeNaming
                                             : SeparateDiskLibrary::CutOff::AfterNaming);
    const std::atomic_bool stop{false};
    const PhotoLibrary::Outcome outcome
        = library.addFile(file, PhotoLibrary::kindOf(file) == PhotoLibrary::Video, keepSource, stop);
    std::fprintf(stderr, "not cut off: %s\n", qPrintable(outcome.problem));
    return 1;
}
