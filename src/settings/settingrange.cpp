/*
 * Reads a whole number from the settings store and replaces an unfit value by the default.
 */
#include "settings/settingrange.h"

#include <QDebug>
#include <QSettings>

qint64 SettingRange::read(QSettings& store) const
{
    const QString name = QLatin1String(key);
    if (!store.contains(name))
        return fallback;
    bool isNumber = false;
    // Parsing goes through text, so " 200 " is accepted, while "12.5" and "abc" are no whole
    // numbers.
    const qint64 value = store.value(name).toString().trimmed().toLongLong(&isNumber);
    if (isNumber && contains(value))
        return value;
    qWarning().noquote() << "The stored setting" << name << "=" << store.value(name).toString()
                         << "is outside" << minimum << "to" << maximum << "and is reset to" << fallback;
    store.setValue(name, fallback);
    return fallback;
}
