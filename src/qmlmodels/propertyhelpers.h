#pragma once

#include <QMetaMethod>
#include <QObject>

#include <type_traits>

// Every value an object shows to QML follows one convention: a property with
// a NOTIFY signal "<name>Changed(value)" and a setter slot that assigns and
// emits only when the value differs and returns whether it changed. These
// macros write that boilerplate; moc expands them like hand-written code.
// Each macro leaves the class in the private section.

// Read-only from QML; the owner changes it through update_<name>.
#define LV_READONLY_PROPERTY(Type, name) LV_NOTIFYING_PROPERTY(Type, name, update_##name, )

// Writable from QML (the editors write it back) through set_<name>.
#define LV_WRITABLE_PROPERTY(Type, name)                                                 \
    LV_NOTIFYING_PROPERTY(Type, name, set_##name, WRITE set_##name)

#define LV_NOTIFYING_PROPERTY(Type, name, setter, writeAccess)                           \
    LV_NOTIFYING_PROPERTY_THEN(Type, name, setter, writeAccess, )

// As above; afterChange runs in the setter after the signal, when the value changed.
#define LV_NOTIFYING_PROPERTY_THEN(Type, name, setter, writeAccess, afterChange)         \
    Q_PROPERTY(Type name READ name writeAccess NOTIFY name##Changed)                     \
public:                                                                                  \
    Type name() const { return m_##name; }                                               \
public Q_SLOTS:                                                                          \
    bool setter(Type name)                                                               \
    {                                                                                    \
        if (m_##name == name)                                                            \
            return false;                                                                \
        m_##name = name;                                                                 \
        Q_EMIT name##Changed(m_##name);                                                  \
        afterChange;                                                                     \
        return true;                                                                     \
    }                                                                                    \
Q_SIGNALS:                                                                               \
    void name##Changed(Type name);                                                       \
                                                                                         \
private:                                                                                 \
    Type m_##name{};

// A value fixed at construction.
#define LV_CONSTANT_PROPERTY(Type, name)                                                 \
    Q_PROPERTY(Type name READ name CONSTANT)                                             \
public:                                                                                  \
    Type name() const { return m_##name; }                                               \
                                                                                         \
private:                                                                                 \
    Type m_##name{};

// A property as LV_READONLY_PROPERTY and LV_WRITABLE_PROPERTY make them, whose
// setter also tells the lists holding the item: the class has isListed() and
// reportChange(int signalIndex) (see MediaItem and ListedIn).
#define LV_LISTED_PROPERTY(Type, name, setter, writeAccess)                              \
    LV_NOTIFYING_PROPERTY_THEN(Type, name, setter, writeAccess,                          \
                               LV_REPORT_LISTED_CHANGE(std::remove_pointer_t<decltype(this)>::name##Changed))

// In the setter of each property, so that each keeps the index of its own signal.
#define LV_REPORT_LISTED_CHANGE(signal)                                                  \
    if (isListed()) {                                                            \
        static const int signalIndex = QMetaMethod::fromSignal(&signal).methodIndex();   \
        reportChange(signalIndex);                                                       \
    }

#define LV_LISTED_READONLY_PROPERTY(Type, name) LV_LISTED_PROPERTY(Type, name, update_##name, )
#define LV_LISTED_WRITABLE_PROPERTY(Type, name) LV_LISTED_PROPERTY(Type, name, set_##name, WRITE set_##name)
