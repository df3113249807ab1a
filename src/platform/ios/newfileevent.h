#pragma once

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

// A file the program has just written that must be handed to the platform.
// Posted to the application object, whose filter (the application manager)
// consumes it.
class NewFileEvent : public QEvent
{
public:
    enum NewFileAction {
        NFA_ExcludeFromBackup = 0,
        NFA_SaveToGallery = 1,
    };

    NewFileEvent(int action, QString filePath, bool keepLocalFile, QVariant thumbnail);
    ~NewFileEvent() override;

    // Registered with Qt on first use; compare with this, never with a constant.
    static QEvent::Type eventType();

    int action() const { return m_action; }
    QString filePath() const { return m_filePath; }
    bool keepLocalFile() const { return m_keepLocalFile; }
    QImage thumbnail() const { return m_thumbnailSource ? m_thumbnailSource() : m_thumbnail.value<QImage>(); }
    // The thumbnail made only when asked: most handlers never look at it.
    void setThumbnailSource(std::function<QImage()> source) { m_thumbnailSource = std::move(source); }
    // The object the file was written for (a download entry), told where the
    // file ends up; null when it is gone or there is none.
    QObject *origin() const { return m_origin.data(); }
    void setOrigin(QObject *origin) { m_origin = origin; }

private:
    int m_action;
    QString m_filePath;
    bool m_keepLocalFile;
    QVariant m_thumbnail;
    std::function<QImage()> m_thumbnailSource;
    QPointer<QObject> m_origin;
};
