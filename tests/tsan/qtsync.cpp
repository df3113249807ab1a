// TSan cannot see Qt's own synchronisation: Debian's libQt5Core is not
// instrumented, so QMutex::lock/unlock, the contended paths of QBasicMutex,
// QWaitCondition::wait and QThread::wait give no happens-before edge.
// Preloaded in front of libQt5Core, this forwards each call and tells TSan
// what it did.
#include <dlfcn.h>
#include <cstdint>

#include <QDeadlineTimer>
#include <QFutureInterface>
#include <QVariant>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto f = real<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    f(this);
    __tsan_acquire(this);
}

void QMutex::unlock() noexcept
{
    static auto f = real<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    f(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static auto f = real<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = f(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto f = real<void (*)(QBasicMutex*)>("_ZN11QBasicMutex12lockInternalEv");
    f(this);
    __tsan_acquire(this);
}

void QBasicMutex::unlockInternal() noexcept
{
    static auto f = real<void (*)(QBasicMutex*)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    f(this);
}

bool QWaitCondition::wait(QMutex* mutex, QDeadlineTimer deadline)
{
    static auto f = real<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(mutex);
    const bool woken = f(this, mutex, deadline);
    __tsan_acquire(mutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* mutex, unsigned long time)
{
    static auto f = real<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(mutex);
    const bool woken = f(this, mutex, time);
    __tsan_acquire(mutex);
    return woken;
}

// The end of a QThread: released in the thread itself from its finished
// signal (emitted before waiters are woken), acquired when wait() returns.
void QThread::start(QThread::Priority priority)
{
    static auto f = real<void (*)(QThread*, QThread::Priority)>("_ZN7QThread5startENS_8PriorityE");
    // Marked on the object itself: a new thread object may take the address
    // of a deleted one.
    if (!property("tsanFinishHooked").toBool()) {
        setProperty("tsanFinishHooked", true);
        QObject::connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    f(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static auto f = real<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = f(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    static auto f = real<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = f(this, time);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

// A task handed to a thread pool waits in the pool's queue under the pool's
// own mutex, locked inside libQt5Core; a thread of the pool that is already
// running takes it from there with no edge TSan can see (only a new thread
// has one, its creation). Released as the task is handed over, acquired as
// it starts: a QtConcurrent task first asks whether it was cancelled. One
// token for every pool, as the task's two addresses (its runnable and its
// future) differ.
namespace {
char poolHandOver;
}

void QThreadPool::start(QRunnable* runnable, int priority)
{
    static auto f = real<void (*)(QThreadPool*, QRunnable*, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    __tsan_release(&poolHandOver);
    f(this, runnable, priority);
}

bool QFutureInterfaceBase::isCanceled() const
{
    static auto f = real<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    __tsan_acquire(&poolHandOver);
    return f(this);
}

// A call queued to an object of another thread: Qt posts it under a mutex
// of the receiving thread's event queue, which is Qt's own (locked inside
// libQt5Core, past this preload). Released here on the receiving thread,
// acquired there as Qt hands that thread any event (its event hook below).
bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    static auto f = real<bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    if (object)
        __tsan_release(object->thread());
    return f(object, slot, type, ret);
}

namespace {
bool eventDelivered(void** data)
{
    if (auto* receiver = static_cast<QObject*>(data[0]))
        __tsan_acquire(receiver->thread());
    return false;
}

const bool eventHookInstalled = QInternal::registerCallback(QInternal::EventNotifyCallback, eventDelivered);
} // namespace

// A future's shared state ends with its last reference, as a shared
// pointer's does: the reference count is Qt's own atomic. Each drop
// releases; the last one acquires what every other holder did, such as the
// pool thread that stored the result.
bool QFutureInterfaceBase::derefT() const
{
    static auto f = real<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase6derefTEv");
    void* state = &const_cast<QFutureInterfaceBase*>(this)->resultStoreBase();
    __tsan_release(state);
    const bool referenced = f(this);
    if (!referenced)
        __tsan_acquire(state);
    return referenced;
}
