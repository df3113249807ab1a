#pragma once

#include <QObject>
#include <QString>

// Hands one downloaded photo or video to the photo library and answers once with
// `finished`. The answer always comes from the event loop, after saveFile has
// returned; the copy itself runs off the GUI thread.
class IOSGallerySaver : public QObject
{
    Q_OBJECT

public:
    explicit IOSGallerySaver(QObject *parent = nullptr);
    ~IOSGallerySaver() override;

    void saveFile(QString localFilename, bool isVideo);

signals:
    void finished(bool error, QString localFilename);

private:
    QString localFilename;
};
