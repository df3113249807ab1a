#pragma once

// What the tests of the media page controllers share: an application manager
// of their own, a camera whose media requests the test answers by hand, the
// menus by title.

#include "testcamera.h"
#include "testmediaitem.h"

#include "app/appmanager.h"
#include "media/mediaitemmodel.h"

#include <QDesktopServices>
#include <QList>
#include <QUrl>

class MediaTestAppManager : public AppManager
{
public:
    MediaTestAppManager() : AppManager(nullptr) {}
};

// Keeps every refresh and delete request until the test answers it.
class MediaCamera : public TestCamera
{
public:
    MediaCamera() : TestCamera(QStringLiteral("Media"), CameraModel::GoPro_Hero_5, nullptr, Driver::GoProHero5) {}

    QList<CommandCallback> refreshes;
    QList<QPair<QPointer<MediaItem>, CommandCallback>> deletes;
    QStringList deletedNames;
    QList<MediaItem*> queued;

    void refreshMediaItems(const CommandCallback& callback, bool loadThumbnails) override
    {
        calls << QStringLiteral("media %1").arg(loadThumbnails);
        refreshes << callback;
    }
    void deleteMediaItem(MediaItem* item, const CommandCallback& callback) override
    {
        calls << "delete " + item->readableName();
        deletes << qMakePair(QPointer<MediaItem>(item), callback);
    }
    // Answers the oldest delete request; a success removes the item as the
    // drivers do.
    void answerDelete(AppConstants::CommandResult result)
    {
        auto request = deletes.takeFirst();
        if (result == AppConstants::CR_Success && request.first) {
            deletedNames << request.first->readableName();
            mediaItems()->remove(request.first.data());
        }
        request.second(result, QString(), QByteArray());
    }
    MediaItem* add(const QString& name, MediaItem::MediaType type, qint64 size = 1000, qint64 msecs = 1000)
    {
        auto* item = new TestMediaItem(name, type, size, at(msecs));
        mediaItems()->append(item);
        return item;
    }
};

inline QStringList titlesOf(MenuInfoItemList* menu)
{
    QStringList titles;
    for (MenuInfoItem* entry : menu->items())
        titles << entry->title();
    return titles;
}

inline MenuInfoItem* entryOf(MenuInfoItemList* menu, const QString& title)
{
    for (MenuInfoItem* entry : menu->items()) {
        if (entry->title() == title)
            return entry;
        if (MenuInfoItem* sub = entryOf(entry->subMenus(), title))
            return sub;
    }
    return nullptr;
}
