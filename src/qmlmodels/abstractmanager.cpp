#include "qmlmodels/abstractmanager.h"

#include <QMetaMethod>

AbstractManager::AbstractManager(QObject *parent)
    : QObject(parent)
{
}

int AbstractManager::forwardDialogSignals(QObject *source)
{
    if (!source)
        return 0;
    const QMetaObject &own = AbstractManager::staticMetaObject;
    const QMetaObject *theirs = source->metaObject();
    int forwarded = 0;
    for (int i = own.methodOffset(); i < own.methodCount(); ++i) {
        const QMetaMethod signal = own.method(i);
        // The shorter forms of a signal with default arguments are clones
        // of the full form; connecting them too would repeat each emission.
        if (signal.methodType() != QMetaMethod::Signal || (signal.attributes() & QMetaMethod::Cloned))
            continue;
        const int index = theirs->indexOfSignal(signal.methodSignature().constData());
        if (index < 0)
            continue;
        connect(source, theirs->method(index), this, signal, Qt::UniqueConnection);
        ++forwarded;
    }
    return forwarded;
}
