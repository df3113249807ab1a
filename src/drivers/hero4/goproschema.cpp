/*
 * Keeps the options of a setting and the values that filters take away from them, and judges from
 * both whether the setting is available. A filter tests its activations against the last known
 * values and writes its removed values into the record through setFilterValues; the allowed-option
 * methods read them back through isRemoved. Filtering changes neither the current option nor the
 * availability, so updateAvailability has to run afterwards.
 */
#include "drivers/hero4/goproschema.h"

#include <algorithm>

namespace {
// Never reset: filter ids stay unique across cameras and connections.
int nextFilterId = 0;
}

GoProSetting::GoProSetting(const QString &id, const QString &displayName, const QString &path)
    : GpCommandBase(displayName, path),
      availableByPath(path == QLatin1String("delete_last_file") || path == QLatin1String("delete_all_files")
                      || path == QLatin1String("GPCAMERA_LOCATE_ID")),
      id(id)
{
}

void GoProSetting::addOption(std::shared_ptr<SettingOption> option)
{
    // The value is read before the move below empties the pointer; both lists grow together, so
    // one index fits both.
    optionValues.append(option->value);
    options.push_back(std::move(option));
}

bool GoProSetting::selectOption(int value)
{
    if (currentPosition >= 0 && optionValues[currentPosition] == value)
        return false;
    for (int i = 0; i < optionValues.size(); ++i) {
        if (optionValues[i] == value) {
            currentPosition = i;
            return true;
        }
    }
    return false;
}

SettingOptionList GoProSetting::allowedOptions() const
{
    if (filterValues.empty())
        return options;
    SettingOptionList allowed;
    for (int i = 0; i < optionValues.size(); ++i) {
        if (!isRemoved(optionValues[i]))
            allowed.push_back(options[size_t(i)]);
    }
    return allowed;
}

bool GoProSetting::isRemoved(int value) const
{
    // Two filters may remove the same value, which then stays removed until both are switched off.
    for (const auto &entry : filterValues) {
        if (entry.second == value)
            return true;
    }
    return false;
}

bool GoProSetting::hasAllowedOption() const
{
    for (const int value : optionValues) {
        if (!isRemoved(value))
            return true;
    }
    return false;
}

int GoProSetting::allowedPositionAt(int index) const
{
    // With values 4, 5, 6 and 5 removed, index 1 drops to 0 at the 4, skips the 5 and returns
    // position 2 at the 6. A negative index ends the loop at once.
    for (int i = 0; i < optionValues.size() && index >= 0; ++i) {
        if (!isRemoved(optionValues[i]) && index-- == 0)
            return i;
    }
    return -1;
}

int GoProSetting::allowedIndexOf(int position) const
{
    if (position < 0 || position >= optionValues.size() || isRemoved(optionValues[position]))
        return -1;
    int index = 0;
    for (int i = 0; i < position; ++i) {
        if (!isRemoved(optionValues[i]))
            ++index;
    }
    return index;
}

void GoProSetting::updateAvailability()
{
    // A forced value that differs from the current one wins for this call and is then cleared, so
    // the next call judges by the rules below.
    if (forcedAvailability && forcedAvailability->value != available) {
        available = forcedAvailability->value;
        forcedAvailability.reset();
        return;
    }
    if (kind == WK_WebView) {
        available = true;
        return;
    }
    available = availableWithoutOptions() || hasAllowedOption();
}

bool GoProSetting::availableWithoutOptions() const
{
    if (availableByPath)
        return true;
    // Once a record has options its kind no longer helps: at least one option must survive the
    // filters.
    if (!optionValues.isEmpty())
        return false;
    return kind == WK_EditText || kind == WK_Button || kind == WK_ReadOnly || kind == WK_Child;
}

void GoProSetting::setForcedAvailability(bool value)
{
    forcedAvailability = std::make_shared<BooleanObj>(value);
}

SettingBlackList::SettingBlackList() : filterId(nextFilterId++)
{
}

void SettingBlackList::addActivation(const QString &settingId, const std::set<int> &values)
{
    activatedBy.emplace(settingId, values);
}

void SettingBlackList::addStatusActivation(const QString &statusId, const std::set<int> &values)
{
    activatedByStatus.emplace(statusId, values);
}

void SettingBlackList::addBlacklistValue(const QString &settingId, int value)
{
    blacklist[settingId].push_back(value);
}

bool SettingBlackList::isActive(const IdValueMap &values, const IdValueMap &statusValues) const
{
    // An id with no known value fails the test, while an empty map passes, so a filter without
    // activations is active.
    auto holds = [](const std::map<QString, std::set<int>> &activations, const IdValueMap &known) {
        for (const auto &activation : activations) {
            const auto it = known.find(activation.first);
            if (it == known.end() || activation.second.count(it->second) == 0)
                return false;
        }
        return true;
    };
    return holds(activatedBy, values) && holds(activatedByStatus, statusValues);
}

void SettingBlackList::applyTo(GoProSetting *record, const IdValueMap &values) const
{
    if (blacklist.count(record->id) == 0)
        return;
    // No status values are passed, so a filter with a status activation counts as inactive here.
    applyTo(record, isActive(values));
}

void SettingBlackList::applyTo(GoProSetting *record, bool active) const
{
    const auto it = blacklist.find(record->id);
    if (it != blacklist.end())
        applyTo(record, it->second, active);
}

void SettingBlackList::applyTo(GoProSetting *record, const std::vector<int> &values, bool active) const
{
    record->setFilterValues(filterId, values.data(), values.size(), active);
}

void GoProSetting::setFilterValues(int filterId, const int *values, size_t count, bool active)
{
    auto &removed = filterValues;
    const auto byFilter = [](const std::pair<int, int> &entry, int id) { return entry.first < id; };
    // The binary search needs the entries sorted by filter id, an order that inserting at this
    // spot preserves.
    const auto first = std::lower_bound(removed.begin(), removed.end(), filterId, byFilter);
    auto last = first;
    while (last != removed.end() && last->first == filterId)
        ++last;
    if (active) {
        const bool same = size_t(last - first) == count
            && std::equal(first, last, values,
                          [](const std::pair<int, int> &entry, int value) { return entry.second == value; });
        // Writing the same values again must not count as a revision.
        if (same)
            return;
        const auto at = removed.erase(first, last);
        // An offset survives the insert, which may reallocate the array and invalidate iterators.
        const auto offset = int(at - removed.begin());
        // From (1,5), (3,7), filter 2 with values 8 and 9 first gives (1,5), (2,0), (2,0), (3,7);
        // the loop then fills in 8 and 9.
        removed.insert(at, int(count), {filterId, 0});
        for (size_t i = 0; i < count; ++i)
            removed[offset + int(i)].second = values[i];
    } else {
        if (first == last)
            return;
        removed.erase(first, last);
    }
    ++filterRevision;
}
