#pragma once

// What every benchmark measures alike: medians of its rounds, the machine's
// load beside its figures, and this process's resident memory.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

// The median of the rounds; whenEmpty where there were none.
inline double median(std::vector<double> values, double whenEmpty = 0)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? whenEmpty : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The three load averages, as "/proc/loadavg" gives them.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// This process's resident memory in KiB; 0 where the system does not say.
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}
