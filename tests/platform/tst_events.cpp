/*
 * Checks two custom event types and the queue that holds events until the application takes them.
 * queueEvent() stores an event and emits eventQueued, and takeQueuedEvent() hands events back
 * oldest first, then null. A drain posts what it takes to the application object, where its event
 * filter records the payloads. The queue is shared by all the tests, so each has to leave it empty
 * for the next.
 */
#include "platform/ios/externalrequestevent.h"
#include "platform/ios/globaleventhandler.h"
#include "platform/ios/newfileevent.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands in for the application manager: drains the queue into the
// application object and records what reaches the application.
class Drain : public QObject
{
public:
    // Request data and file paths share one list, so the order between the two kinds can be
    // compared.
    QList<QString> delivered;

    void drain()
    {
        // postEvent() takes ownership of the event and delivers it later from the event loop, so
        // draining moves events without handling them.
        while (QEvent *event = GlobalEventHandler::takeQueuedEvent())
            QCoreApplication::postEvent(QCoreApplication::instance(), event);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The casts are valid only because the type number was matched first. A request is
        // recorded and passed on, while a file event is recorded and stopped here.
        if (event->type() == ExternalRequestEvent::eventType())
            delivered << static_cast<ExternalRequestEvent *>(event)->data();
        if (event->type() == NewFileEvent::eventType()) {
            delivered << static_cast<NewFileEvent *>(event)->filePath();
            return true;
        }
        return false;
    }
};

} // namespace

class TestEvents : public QObject
{
    Q_OBJECT

private slots:
    void eventTypesAreRegisteredAndDistinct()
    {
        const int newFile = NewFileEvent::eventType();
        const int external = ExternalRequestEvent::eventType();
        QVERIFY(newFile != external);
        for (int type : {newFile, external})
            QVERIFY(type >= QEvent::User && type <= QEvent::MaxUser);
        // Further calls and constructed events must give the number seen first. A type registered
        // anew on each call would never match the comparison in a filter.
        QCOMPARE(int(NewFileEvent::eventType()), newFile);
        QCOMPARE(int(NewFileEvent(0, QString(), false, QVariant()).type()), newFile);
        QCOMPARE(int(ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, QString()).type()), external);
    }

    void newFileEventCarriesItsFields()
    {
        QImage thumbnail(4, 3, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before its content is compared.
        thumbnail.fill(Qt::red);
        const NewFileEvent withThumbnail(NewFileEvent::NFA_SaveToGallery, QStringLiteral("/a/GOPR0001.JPG"), false,
                                         thumbnail);
        QCOMPARE(withThumbnail.action(), int(NewFileEvent::NFA_SaveToGallery));
        QCOMPARE(withThumbnail.filePath(), QStringLiteral("/a/GOPR0001.JPG"));
        QCOMPARE(withThumbnail.keepLocalFile(), false);
        QCOMPARE(withThumbnail.thumbnail(), thumbnail);
        // An invalid QVariant means no thumbnail, and it comes back as a null image.
        const NewFileEvent without(NewFileEvent::NFA_ExcludeFromBackup, QStringLiteral("/a/main.db"), true, QVariant());
        QVERIFY(without.thumbnail().isNull());
        QVERIFY(without.keepLocalFile());
    }

    void emptyQueueYieldsNull()
    {
        QSignalSpy queued(GlobalEventHandler::instance(), &GlobalEventHandler::eventQueued);
        QCOMPARE(GlobalEventHandler::takeQueuedEvent(), nullptr);
        QCOMPARE(GlobalEventHandler::takeQueuedEvent(), nullptr);
        QCOMPARE(queued.count(), 0);
    }

    void queuedUrlsReachTheApplicationInArrivalOrder()
    {
        QSignalSpy queued(GlobalEventHandler::instance(), &GlobalEventHandler::eventQueued);
        auto *first = new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, QStringLiteral("file:///one"));
        auto *second = new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, QStringLiteral("file:///two"));
        GlobalEventHandler::queueEvent(first);
        GlobalEventHandler::queueEvent(second);
        // Only the spy listens here, so both events are still queued and the raw pointers remain
        // valid for the next check.
        QCOMPARE(queued.count(), 2);
        QCOMPARE(first->parameters(), QVariantMap());

        Drain manager;
        QCoreApplication::instance()->installEventFilter(&manager);
        manager.drain();
        // Already empty although no event has been delivered: the two now wait in Qt's own
        // posted-event queue.
        QCOMPARE(GlobalEventHandler::takeQueuedEvent(), nullptr);
        QTRY_COMPARE(manager.delivered, (QStringList{"file:///one", "file:///two"}));
        QCoreApplication::instance()->removeEventFilter(&manager);
    }

    void connectedDrainEmptiesTheQueueWithinEachQueueCall()
    {
        Drain manager;
        QCoreApplication::instance()->installEventFilter(&manager);
        // The connection is direct within one thread, so drain() runs inside queueEvent(). The
        // event must therefore be in the queue before the signal is emitted. With the manager as
        // context, the connection ends when it is destroyed.
        connect(GlobalEventHandler::instance(), &GlobalEventHandler::eventQueued, &manager, [&] { manager.drain(); });
        GlobalEventHandler::queueEvent(new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, "a:1"));
        QCOMPARE(GlobalEventHandler::takeQueuedEvent(), nullptr);
        // Posted directly, between two queued requests. Each request is posted during its
        // queueEvent() call, so all three share one order: a:1, the file, a:2.
        QCoreApplication::postEvent(QCoreApplication::instance(),
                                    new NewFileEvent(7, QStringLiteral("/odd/action"), true, QVariant()));
        GlobalEventHandler::queueEvent(new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, "a:2"));
        QTRY_COMPARE(manager.delivered, (QStringList{"a:1", "/odd/action", "a:2"}));
        QCoreApplication::instance()->removeEventFilter(&manager);
    }

    void handlerFiltersNothingAndSurvives()
    {
        GlobalEventHandler *handler = GlobalEventHandler::instance();
        QEvent event(QEvent::User);
        // Returning true would keep the event from its target.
        QVERIFY(!handler->eventFilter(handler, &event));
        QCOMPARE(GlobalEventHandler::instance(), handler);
        // With no parent, the shared handler is not deleted along with some other object.
        QCOMPARE(handler->parent(), nullptr);
    }
};

QTEST_MAIN(TestEvents)
#include "tst_events.moc"
