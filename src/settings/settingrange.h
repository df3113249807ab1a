#pragma once

#include <QtGlobal>

#include <limits>

class QSettings;

// The valid values of a stored number. A stored value outside them, or one
// that is no whole number, is read as the default and written back so; a
// setter brings a value outside them to the nearest end. What reads the
// settings may then take every value as safe (no buffer of a gigabyte, no
// overflow of a time).
struct SettingRange
{
    const char* key;
    qint64 minimum;
    qint64 maximum;
    qint64 fallback;

    qint64 bound(qint64 value) const { return qBound(minimum, value, maximum); }
    bool contains(qint64 value) const { return value >= minimum && value <= maximum; }
    // The stored value, or the default where it is missing, outside the
    // range or no number; a value that was there and wrong is replaced in
    // the store by the default.
    qint64 read(QSettings& store) const;
};

namespace SettingRanges {
// Length of the preview's sound buffer: 50 ms to 5 s (a 5 s ring is 0.9 MB).
constexpr SettingRange audioBufferMS{"audioBufferMS", 50, 5000, 500};
constexpr SettingRange lastAppVersion{"lastAppVersion", 0, 1000000, 0};
constexpr SettingRange scriptFontSize{"scriptFontSize", 6, 72, 14};
// The remembered presets: a storage id, or -1 for none.
constexpr SettingRange lastHdrPresetId{"lastHdrPresetId", -1, std::numeric_limits<qint64>::max(), -1};
constexpr SettingRange lastScriptPresetId{"lastScriptPresetId", -1, std::numeric_limits<qint64>::max(), -1};
// The delay between exposure-series shots, as its options form takes it:
// 10 ms to 1,000 s.
constexpr SettingRange commandDelay{"commandDelay", 10, 1000000, 100};
} // namespace SettingRanges

// A notifying property (propertyhelpers.h) whose setter first brings the
// value into its range.
#define LV_BOUNDED_PROPERTY(Type, name, setter, writeAccess)                             \
    Q_PROPERTY(Type name READ name writeAccess NOTIFY name##Changed)                     \
public:                                                                                  \
    Type name() const { return m_##name; }                                               \
public Q_SLOTS:                                                                          \
    bool setter(Type name)                                                               \
    {                                                                                    \
        name = Type(SettingRanges::name.bound(name));                                    \
        if (m_##name == name)                                                            \
            return false;                                                                \
        m_##name = name;                                                                 \
        Q_EMIT name##Changed(m_##name);                                                  \
        return true;                                                                     \
    }                                                                                    \
Q_SIGNALS:                                                                               \
    void name##Changed(Type name);                                                       \
                                                                                         \
private:                                                                                 \
    Type m_##name{};
