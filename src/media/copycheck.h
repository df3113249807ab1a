#pragma once

#include "media/camerafiletransfers.h"

#include <QCoreApplication>
#include <QString>

class AbstractFileDirMediaItem;

// What the camera's list said of a file, against which the body of its
// download is judged: whether the body is a whole copy, and why not.
struct CopyCheck
{
    Q_DECLARE_TR_FUNCTIONS(CopyCheck)

public:
    // The file's exact size and the most it can hold (see
    // AbstractFileDirMediaItem), -1 for none; whether it is known not to be
    // empty, and whether it is a JPEG, whose end shows whether it arrived whole.
    qint64 listedExact = -1;
    qint64 listedBound = -1;
    bool knownNotEmpty = false;
    bool jpegExpected = false;

    // The check of a camera file downloaded under a local name of that suffix.
    static CopyCheck of(const AbstractFileDirMediaItem* media, const QString& suffix);
    // The most a download of the file may write: its exact size where the
    // list gives it, else its group's total, else a size the RAW probe
    // learnt; -1 for none.
    static qint64 sizeLimitOf(const AbstractFileDirMediaItem* media);

    // Why a body that arrived, written to path, is no whole copy; empty when it is.
    QString bodyProblem(const CameraFileTransfers::End& end, const QString& path) const;
    // What the user is told of a transfer that ended with a refused write
    // or an error.
    QString refusalMessage(const CameraFileTransfers::End& end) const;
    // A length the camera gave (the reply's or the list's) vouches for the body.
    bool vouches(const CameraFileTransfers::End& end) const { return end.replyLength >= 0 || listedExact >= 0; }

private:
    QString changedOnCameraMessage(qint64 sentSize) const;
};
