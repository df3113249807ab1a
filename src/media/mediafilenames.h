#pragma once

#include <QString>

// The name made safe as a file name: device names, runs of forbidden
// characters and leading dots become one space; at most 255 UTF-16 units.
QString sanitizeFileName(QString name);

// The longest start of text whose UTF-8 form fits maxBytes, never splitting
// a character.
QString fitUtf8(const QString &text, int maxBytes);

// A path in directory under which no file exists at the moment of the call:
// base.suffix, then base_0.suffix, base_1.suffix and so on (the base alone
// without a suffix). Nothing is created.
QString uniqueFilePath(const QString &directory, const QString &baseName, const QString &suffix);

// How a file name from a camera's media list becomes a local file name. The
// name is outside input: only its last path component counts, it must not
// hold control characters, and the result with any "_<n>" and the partial
// file's ending added stays within a file system's 255 bytes of UTF-8. A name
// ending in ".part", which reads as a download being written, gets the
// suffix "bin" after it.
struct LocalMediaName
{
    QString baseName;
    QString suffix;
    bool valid = false;

    // Longest final name in UTF-8 bytes, leaving room for the ending of the
    // file being written (PartialFileSuffix).
    static constexpr int MaxNameBytes = 240;
    static constexpr int MaxSuffixBytes = 16;

    static LocalMediaName fromCameraName(const QString &cameraName);
    // True for a name that holds a control character, or that is empty, "."
    // or "..": such a name is not used at all.
    static bool isUnusable(const QString &cameraName);
};

// The ending of a file this program is writing; never listed as media. It
// names the program, so that the sweep of files abandoned by a killed run
// never takes another program's downloads in progress (a web browser's
// "<name>.part" in the same Downloads folder).
inline const QString PartialFileSuffix = QStringLiteral(".lumivanta.part");
