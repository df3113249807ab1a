#pragma once

#include <QString>

#include <functional>

// How the names after a file's own tell the copies apart: the download
// folder counts "GOPR0001_0.JPG", "GOPR0001_1.JPG", the photo library
// "GOPR0001 (1).JPG", "GOPR0001 (2).JPG". Files already written carry both,
// so each keeps its own.
enum class NameCounter { Underscore, Parenthesised };

// What came of one try at a name.
enum class NameTry { Placed, Taken, Failed };

// Tries the names of a file in turn, its own name (the base, then the suffix
// after a dot where there is one) first, at most maxNames of them, until
// tryName places the file under one. A taken name gives way to the next; a
// try that failed for another cause ends the search. Returns the name the
// file was placed under, empty when none.
QString placeUnderFreeName(const QString &baseName, const QString &suffix, NameCounter counter, qint64 maxNames,
                           const std::function<NameTry(const QString &name)> &tryName);

// A new or changed name lasts through a power cut only once the folder that
// holds it is synced to the disk. Returns 0, or the errno that failed.
int syncFolderToDisk(const QString &folder);
