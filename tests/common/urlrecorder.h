#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's URL handler: keeps every address the program
// asked to open, so that nothing opens. Qt drops the handler when the
// recorder goes.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
    void install()
    {
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
public slots:
    void open(const QUrl& url) { urls.append(url); }
};
