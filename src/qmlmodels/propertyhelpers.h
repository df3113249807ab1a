#pragma once

#include <QObject>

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
