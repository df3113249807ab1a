#pragma once

#include <QObject>
#include <QString>

// Offers one local file to other applications (the share entry of the local
// media list).
class IOSDocumentOpener : public QObject
{
    Q_OBJECT

public:
    explicit IOSDocumentOpener(QObject *parent = nullptr);
    ~IOSDocumentOpener() override;

    // False when the file does not exist.
    bool shareFile(QString localPath);

signals:
    void statusMessage(QString message, QString title);
};
