#pragma once

#include <QObject>
#include <QUrl>

// Opens files, folders and web pages with the desktop's own application, and
// says when that failed. Qt hands the address to xdg-open and forgets it, so
// a desktop with no application for it showed nothing; this handler runs
// xdg-open itself and reports a failure with xdg-open's reason. Installed as
// the handler of the file, http and https addresses that QDesktopServices
// opens (Qt drops it when it goes); a test's own handler replaces it.
class DesktopUrlHandler : public QObject
{
    Q_OBJECT

public:
    explicit DesktopUrlHandler(QObject* parent = nullptr);

    void install();

public slots:
    void open(const QUrl& url);

signals:
    // reason: one line on what went wrong, for the message shown.
    void failed(const QUrl& url, const QString& reason);
};
