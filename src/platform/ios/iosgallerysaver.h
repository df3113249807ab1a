#pragma once

#include "platform/ios/photolibrary.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// Hands one downloaded photo or video to the photo library and answers once with
// `finished`. The answer always comes from the event loop, after saveFile has
// returned; the move or copy itself runs off the GUI thread.
class IOSGallerySaver : public QObject
{
    Q_OBJECT

public:
    explicit IOSGallerySaver(QObject *parent = nullptr);
    // A save still under way is stopped and waited for: a copy ends without
    // a trace in the album, and the next start makes it anew.
    ~IOSGallerySaver() override;

    // After a success the file is in the library and no longer where it was,
    // unless keepLocalFile asked for a copy.
    void saveFile(QString localFilename, bool isVideo, bool keepLocalFile = false);
    // Completes what a quit or a kill cut off; answers with no file name.
    void finishInterruptedSaves();

    // Where the library holds the file, after a success.
    QString libraryFilename() const { return m_outcome.placedAt; }
    // Why the library did not take the file, in words for the user.
    QString problem() const { return m_outcome.problem; }

    // The folder photos or videos end up in; empty when the library has none.
    static QString albumFolder(bool isVideo);

signals:
    void finished(bool error, QString localFilename);

private:
    void run(std::function<PhotoLibrary::Outcome(PhotoLibrary *, const std::atomic_bool &)> job);

    QString localFilename;
    PhotoLibrary::Outcome m_outcome;
    std::atomic_bool m_stop{false};
    QFuture<PhotoLibrary::Outcome> m_job;
};
