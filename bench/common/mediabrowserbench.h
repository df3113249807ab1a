#pragma once

// The media browser of the application's own window against a simulator in
// a process of its own on loopback, for the benchmarks that drive it.

#include "app/appmanager.h"
#include "drivers/hero4/goprohero4camera.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/abstractqmlhelper.h"
#include "qmlmodels/menuinfoitem.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "storage/databasemanager.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace MediaBrowserBench {

constexpr int ScreenWaitMs = 10000;
constexpr int ListWaitMs = 120000;

// Runs the event loop until the condition holds, looking every millisecond;
// false when the limit passed first.
inline bool waitFor(const std::function<bool()> &condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (condition() || clock.elapsed() > limitMs)
            loop.quit();
    });
    tick.start(1);
    if (!condition())
        loop.exec();
    return condition();
}

inline QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == objectName && child->isVisible())
            return child;
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// The simulator with a generated card, on loopback, with its request log.
struct Simulator
{
    QProcess process;
    QString logPath;
    quint16 httpPort = 0;
    quint16 mediaPort = 0;
    // The camera's self-description, read by start().
    QString selfDescription = QStringLiteral(SELF_DESCRIPTION);

    bool start(int files, const QString &folder) { return start(folder, {QStringLiteral("--generate-card"), QString::number(files)}); }

    // The simulator with the extra arguments (a card: "--generate-card N" or
    // "--media DIR").
    bool start(const QString &folder, const QStringList &card)
    {
        logPath = folder + QStringLiteral("/requests.log");
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(CAMERA_SIM),
                      QStringList {QStringLiteral("--self-description"), selfDescription, QStringLiteral("--address"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("--http-port"), QStringLiteral("0"),
                       QStringLiteral("--media-port"), QStringLiteral("0"), QStringLiteral("--https-port"),
                       QStringLiteral("0"), QStringLiteral("--wol-port"), QStringLiteral("0"),
                       QStringLiteral("--stream-port"), QStringLiteral("0"), QStringLiteral("--log"), logPath}
                          + card);
        if (!process.waitForStarted(10000))
            return false;
        QByteArray line;
        while (!line.contains('\n') && process.waitForReadyRead(60000))
            line += process.readAllStandardOutput();
        // "listening 127.0.0.1 http=N media=N https=N"
        for (const QByteArray &field : line.trimmed().split(' ')) {
            if (field.startsWith("http="))
                httpPort = quint16(field.mid(5).toUInt());
            else if (field.startsWith("media="))
                mediaPort = quint16(field.mid(6).toUInt());
        }
        return httpPort && mediaPort;
    }

    ~Simulator()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }

    // The thumbnail requests logged from `from` on: received and finished.
    std::vector<std::pair<double, double>> thumbnailRequests(qint64 from) const
    {
        std::vector<std::pair<double, double>> requests;
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return requests;
        if (!file.seek(from))
            return requests;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.value(QStringLiteral("target")).toString().startsWith(QStringLiteral("/gp/gpMediaMetadata")))
                requests.emplace_back(record.value(QStringLiteral("received_ms")).toDouble(),
                                      record.value(QStringLiteral("finished_ms")).toDouble());
        }
        std::sort(requests.begin(), requests.end());
        return requests;
    }

    // The requests to that target logged from `from` on, as they finished.
    std::vector<QJsonObject> requestsTo(const QString &target, qint64 from) const
    {
        std::vector<QJsonObject> requests;
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
            return requests;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.value(QStringLiteral("target")).toString() == target)
                requests.push_back(record);
        }
        return requests;
    }

    qint64 logSize() const { return QFile(logPath).size(); }
};

class Browser
{
public:
    Browser(QQmlApplicationEngine &engine, GoProHero4Camera *camera)
        : m_window(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()))
        , m_camera(camera)
    {
    }

    bool open()
    {
        emit AppManager::instance()->showMediaManager(m_camera);
        return waitFor([this] { return grid() && controller(); }, 10000) && waitForList();
    }

    void resize(const QSize &size)
    {
        m_window->resize(size);
        waitFor([this, size] { return m_window->size() == size; }, 5000);
    }

    // Clears the thumbnail store and lists the card again, from the top.
    bool relist()
    {
        DatabaseManager::instance()->clearThumbnails(TT_CameraMedia);
        grid()->setProperty("contentY", 0);
        QMetaObject::invokeMethod(controller(), "refreshMediaItems");
        return waitForList();
    }

    // Files whose key another file of the card has too: the key names one
    // stored thumbnail, and the manager keeps the later file by it, so the
    // earlier shows none.
    int findSharedKeys()
    {
        QHash<uint, int> uses;
        for (MediaItem *item : m_camera->mediaItems()->items())
            ++uses[item->hashKey()];
        m_sharedKeys.clear();
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            if (it.value() > 1)
                m_sharedKeys.insert(it.key());
        }
        return m_sharedKeys.size();
    }

    // Every cell on screen shows its thumbnail. The cells are asked of the
    // grid by index: it keeps the cells it gave back in a pool among its
    // children, still visible though not drawn, with the file they showed
    // last, so its children alone would count cells no one sees.
    bool screenShown() const
    {
        QQuickItem *view = grid();
        if (!view)
            return false;
        const int first = view->property("firstShownIndex").toInt();
        const int last = view->property("lastShownIndex").toInt();
        int shown = 0;
        for (int index = qMax(0, first); index <= last; ++index) {
            QQuickItem *cell = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, index));
            if (!cell)
                return false;
            QQuickItem *thumbnail = findItem(cell, QStringLiteral("thumbnail"));
            auto *item = cell->property("mediaItem").value<MediaItem *>();
            if (item && m_sharedKeys.contains(item->hashKey()))
                continue;
            if (!thumbnail || thumbnail->property("empty").toBool())
                return false;
            ++shown;
        }
        return shown > 0;
    }

    // Scrolls once through the card a screen at a time; false when a screen
    // did not show its thumbnails in time.
    bool scrollThrough()
    {
        QQuickItem *view = grid();
        const qreal screen = view->height();
        for (qreal y = 0;; y += screen) {
            const qreal end = view->property("contentHeight").toReal() - screen;
            view->setProperty("contentY", qMin(y, qMax<qreal>(0, end)));
            if (!waitFor([this] { return screenShown(); }, ScreenWaitMs))
                return false;
            if (y >= end)
                return true;
        }
    }

    // Ticks every file and chooses "Download" in the page's menu, as a user
    // does; false when the page has no such entry.
    bool downloadAll()
    {
        auto *helper = qobject_cast<AbstractQmlHelper *>(controller());
        MenuInfoItem *download = nullptr;
        for (MenuInfoItem *entry : helper ? helper->topMenus()->items() : QList<MenuInfoItem *>()) {
            if (entry->title() == QLatin1String("Download"))
                download = entry;
        }
        if (!download)
            return false;
        for (MediaItem *item : m_camera->mediaItems()->items())
            item->set_checked(true);
        download->trigger();
        return true;
    }

    bool dialogOpen() const
    {
        const auto popups = m_window->findChildren<QObject *>();
        for (QObject *popup : popups) {
            if (popup->inherits("QQuickDialog") && popup->property("visible").toBool())
                return true;
        }
        return false;
    }

    // Closes the dialogs open on the window, as a user answers a message.
    void closeDialogs()
    {
        const auto popups = m_window->findChildren<QObject *>();
        for (QObject *popup : popups) {
            if (popup->inherits("QQuickDialog") && popup->property("visible").toBool())
                QMetaObject::invokeMethod(popup, "close");
        }
    }

    QQuickWindow *window() const { return m_window; }

    int heldIcons() const
    {
        int held = 0;
        for (MediaItem *item : m_camera->mediaItems()->items())
            held += item->icon().isNull() ? 0 : 1;
        return held;
    }

private:
    QQuickItem *grid() const { return findItem(m_window->contentItem(), QStringLiteral("mediaGrid")); }
    QObject *controller() const
    {
        QQuickItem *page = findItem(m_window->contentItem(), QStringLiteral("mediaBrowserPage"));
        return page ? page->property("controller").value<QObject *>() : nullptr;
    }
    bool waitForList()
    {
        return waitFor(
            [this] {
                const int listed = m_camera->mediaItems()->count();
                return listed > 0 && !dialogOpen() && grid() && grid()->property("count").toInt() == listed;
            },
            ListWaitMs);
    }

    QQuickWindow *m_window;
    GoProHero4Camera *m_camera;
    QSet<uint> m_sharedKeys;
};

} // namespace MediaBrowserBench
