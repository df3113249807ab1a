/*
 * Implements script steps that send nothing to a camera: a jump with a limited count, and waits
 * for an interval, a point in time or a weekday. process() takes a run number from beginRun() and
 * hands it back when the step ends, at once or later. The waits work out a duration in
 * milliseconds and share startWait(), whose timer ends the step. Settings come in through
 * loadData() or the fields built by createFields(), and their change signals keep the fields and
 * the description in line.
 */
#include "automation/flowmodules.h"

#include "automation/wallclocktimer.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/datefield.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/intinputfield.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/textinputfield.h"
#include "qmlmodels/timefield.h"
#include "texts/translator.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QString TargetIdKey = QStringLiteral("targetid");
const QString MaxIterationsKey = QStringLiteral("maxiterations");
const QString IntervalKey = QStringLiteral("interval");
const QString WaitDateKey = QStringLiteral("waitdate");
const QString WaitTimeKey = QStringLiteral("waittime");
const QString DateKey = QStringLiteral("date");
const QString TimeKey = QStringLiteral("time");
const QString WeekdayKey = QStringLiteral("weekday");

// Stored dates and times are values in the database and ISO text in a file.
QDate dateOf(const QVariant& value)
{
    return value.type() == QVariant::String ? QDate::fromString(value.toString(), Qt::ISODate) : value.toDate();
}

QTime timeOf(const QVariant& value)
{
    // Text that does not parse with milliseconds is tried again as plain ISO time. Text in neither
    // form gives an invalid time, which checkData() and loadData() test for.
    if (value.type() != QVariant::String)
        return value.toTime();
    const QTime withMs = QTime::fromString(value.toString(), Qt::ISODateWithMs);
    return withMs.isValid() ? withMs : QTime::fromString(value.toString(), Qt::ISODate);
}

} // namespace

// ---- jump

GotoStepModule::GotoStepModule(QObject* parent)
    : AbstractScriptItem(IT_GotoStep, parent)
    , m_maxIterations(0)
{
    update_name(Translator::instance()->strGotoUniqueId());
    // The target id itself serves as the description of the step.
    connect(this, &GotoStepModule::targetIdChanged, this, &AbstractScriptItem::update_description);
}

QStringList GotoStepModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    // The lower bound 0 is a usable setting: process() then never jumps.
    checkInt(data, MaxIterationsKey, 0, MaxIterationsLimit, Translator::instance()->strMaxIterations(), &problems);
    return problems;
}

void GotoStepModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    // A missing key leaves the present value in place, so incomplete data can be loaded over the
    // defaults.
    if (data.contains(TargetIdKey))
        update_targetId(data.value(TargetIdKey).toString());
    if (data.contains(MaxIterationsKey))
        update_maxIterations(data.value(MaxIterationsKey).toInt());
}

QVariantMap GotoStepModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(TargetIdKey, targetId());
    data.insert(MaxIterationsKey, maxIterations());
    return data;
}

// Gives the step its full number of jumps again. process() never clears the count, so without this
// call a used-up jump stays used up.
void GotoStepModule::reset()
{
    m_iterationCount = 0;
}

// Jumps by handing the target id to finish(), at most maxIterations() times between two resets,
// and ends with an empty target after that. With a limit of 2 the first two runs jump and the
// third does not.
void GotoStepModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    if (maxIterations() >= 1 && m_iterationCount < maxIterations()) {
        ++m_iterationCount;
        finish(run, false, QString(), targetId());
        return;
    }
    finish(run, false, QString(), QString());
}

GenericFieldList* GotoStepModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strGotoUniqueIdInfo()));
    auto* target = new TextInputField(texts->strGotoUniqueId(), targetId());
    connect(target, &TextInputField::textChanged, this, &GotoStepModule::update_targetId);
    connect(this, &GotoStepModule::targetIdChanged, target, &TextInputField::set_text);
    fields->append(target);
    auto* iterations = new IntInputField(texts->strMaxIterations(), maxIterations());
    iterations->update_maximum(MaxIterationsLimit);
    connect(iterations, &IntInputField::valueChanged, this, &GotoStepModule::update_maxIterations);
    connect(this, &GotoStepModule::maxIterationsChanged, iterations, &IntInputField::set_value);
    fields->append(iterations);
    // Sent although nothing has changed, so that the description is filled in even if the target
    // has not been edited yet.
    emit targetIdChanged(targetId());
    return AbstractScriptItem::createFields(fields);
}

// ---- wait an interval

WaitIntervalModule::WaitIntervalModule(int itemType, QObject* parent)
    : AbstractScriptItem(itemType, parent)
    , m_interval(2000)
{
    // The constructor also serves the derived waits. They pass their own item type and set their
    // own name and description, so the interval text must not be connected for them.
    if (itemType != IT_WaitInterval)
        return;
    update_name(Translator::instance()->strWaitInterval());
    connect(this, &WaitIntervalModule::intervalChanged, this,
            [this](int interval) { update_description(QStringLiteral("%1ms").arg(interval)); });
}

QStringList WaitIntervalModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    checkInt(data, IntervalKey, 0, MaxIntervalMs, Translator::instance()->strWaitInterval(), &problems);
    return problems;
}

void WaitIntervalModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(IntervalKey))
        update_interval(data.value(IntervalKey).toInt());
    // Sent whether or not the data held an interval, so that the description shows it in both
    // cases; the default gives "2000ms".
    emit intervalChanged(interval());
}

QVariantMap WaitIntervalModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(IntervalKey, interval());
    return data;
}

void WaitIntervalModule::reset() {}

bool WaitIntervalModule::isWaiting() const
{
    return m_timer && m_timer->isActive();
}

void WaitIntervalModule::abort()
{
    AbstractScriptItem::abort();
    if (m_timer) {
        // deleteLater() removes the timer only once control is back in the event loop, so it is
        // stopped here to keep it from firing before then.
        m_timer->stop();
        m_timer->deleteLater();
    }
}

// Replaces a timer that is still running, so at most one wait is pending. A negative duration
// counts as 0, which is why callers that treat it as an error must test for it first.
void WaitIntervalModule::startWait(quint64 run, qint64 durationMs)
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    m_waitMs = qMax<qint64>(0, durationMs);
    auto* timer = new WallClockTimer(this);
    m_timer = timer;
    // The lambda holds its own timer and run number instead of reading m_timer, which may already
    // point to the timer of a newer wait. finish() thus learns which run the timeout belongs to.
    connect(timer, &WallClockTimer::timeout, this, [this, timer, run] {
        timer->deleteLater();
        finish(run, false, QString(), QString());
    });
    timer->start(m_waitMs);
}

void WaitIntervalModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    // startWait() would turn a negative interval into a wait of 0, so it is caught here and
    // reported as an error.
    if (interval() < 0) {
        finishLater(run, true, tr("The wait interval must not be negative."));
        return;
    }
    startWait(run, interval());
}

GenericFieldList* WaitIntervalModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strWaitIntervalInfo()));
    auto* length = new IntInputField(texts->strWaitInterval(), interval());
    length->update_minimum(1);
    length->update_maximum(MaxIntervalMs);
    length->update_appendix(QStringLiteral("ms"));
    connect(length, &IntInputField::valueChanged, this, &WaitIntervalModule::update_interval);
    connect(this, &WaitIntervalModule::intervalChanged, length, &IntInputField::set_value);
    fields->append(length);
    emit intervalChanged(interval());
    return AbstractScriptItem::createFields(fields);
}

// ---- wait until a date and time

WaitUntilDateTimeModule::WaitUntilDateTimeModule(QObject* parent)
    : WaitIntervalModule(IT_WaitUntilTime, parent)
    , m_useTime(true)
    , m_useDate(false)
    , m_targetTime(0, 0)
    , m_targetDate(QDate::currentDate())
{
    update_name(Translator::instance()->strWaitUntilTime());
    // All four settings lead to the same slot, because the two switches decide which of the values
    // the description shows. As constructed, the step uses the time 00:00 without a date and so
    // waits for the next midnight.
    connect(this, &WaitUntilDateTimeModule::targetTimeChanged, this, &WaitUntilDateTimeModule::updateDescriptionInternal);
    connect(this, &WaitUntilDateTimeModule::targetDateChanged, this, &WaitUntilDateTimeModule::updateDescriptionInternal);
    connect(this, &WaitUntilDateTimeModule::useTimeChanged, this, &WaitUntilDateTimeModule::updateDescriptionInternal);
    connect(this, &WaitUntilDateTimeModule::useDateChanged, this, &WaitUntilDateTimeModule::updateDescriptionInternal);
}

// Shows what msUntilTarget() goes by: the time alone without a date, date and time with both
// switches on, the date alone when the time is off. With both switches off it shows the time,
// since the wait then goes by the time too.
void WaitUntilDateTimeModule::updateDescriptionInternal()
{
    QLocale locale = QLocale::system();
    if (!useDate())
        update_description(targetTime().toString(Qt::TextDate));
    else if (useTime())
        update_description(locale.toString(QDateTime(targetDate(), targetTime()), QLocale::ShortFormat));
    else
        update_description(locale.toString(targetDate(), QLocale::ShortFormat));
}

qint64 WaitUntilDateTimeModule::msUntilTarget(const QDateTime& now) const
{
    // A date fixes the target, so it may already have passed. With the time switched off the start
    // of that day counts, which makes today's date a passed target at any moment after midnight.
    if (useDate()) {
        const QDateTime target(targetDate(), useTime() ? targetTime() : QTime(0, 0));
        return now.msecsTo(target);
    }
    // Without a date the next occurrence of the time is meant, today or tomorrow. At 22:00 a
    // target of 06:30 lies 8.5 hours ahead, or 30,600,000 ms if the clocks do not change that
    // night. A target equal to the current time counts as tomorrow's.
    if (now.time() < targetTime())
        return now.time().msecsTo(targetTime());
    QDateTime target = now.addDays(1);
    target.setTime(targetTime());
    return now.msecsTo(target);
}

QStringList WaitUntilDateTimeModule::checkData(QVariantMap* data) const
{
    // Goes straight to AbstractScriptItem and passes over WaitIntervalModule, because this step
    // has no interval of its own to check. loadData() and saveData() do the same, so no interval
    // is read or stored for it.
    QStringList problems = AbstractScriptItem::checkData(data);
    Translator* texts = Translator::instance();
    checkBool(data, WaitDateKey, texts->strSpecificDate(), &problems);
    checkBool(data, WaitTimeKey, texts->strSpecificTime(), &problems);
    // A value that cannot be read is reported and taken out of the data, so loadData() then finds
    // no key and keeps its present date. The message quotes at most 40 characters of the value.
    if (data->contains(DateKey) && !dateOf(data->value(DateKey)).isValid()) {
        problems.append(tr("The date \"%1\" is not a date.").arg(data->value(DateKey).toString().left(40)));
        data->remove(DateKey);
    }
    if (data->contains(TimeKey) && !timeOf(data->value(TimeKey)).isValid()) {
        problems.append(tr("The time \"%1\" is not a time of day.").arg(data->value(TimeKey).toString().left(40)));
        data->remove(TimeKey);
    }
    return problems;
}

void WaitUntilDateTimeModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(WaitDateKey))
        update_useDate(data.value(WaitDateKey).toBool());
    if (data.contains(WaitTimeKey))
        update_useTime(data.value(WaitTimeKey).toBool());
    // The same test as in checkData(), so data that has not passed through there cannot set an
    // invalid date either.
    if (data.contains(DateKey) && dateOf(data.value(DateKey)).isValid())
        update_targetDate(dateOf(data.value(DateKey)));
    if (data.contains(TimeKey) && timeOf(data.value(TimeKey)).isValid())
        update_targetTime(timeOf(data.value(TimeKey)));
    // Called directly, so that the description is also filled in when the data held none of the
    // four settings.
    updateDescriptionInternal();
}

QVariantMap WaitUntilDateTimeModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(WaitDateKey, useDate());
    data.insert(WaitTimeKey, useTime());
    data.insert(DateKey, targetDate());
    data.insert(TimeKey, targetTime());
    return data;
}

void WaitUntilDateTimeModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    const qint64 wait = msUntilTarget(QDateTime::currentDateTime());
    // Only a dated target can have passed. Without a date msUntilTarget() moves on to the next
    // day, so its result does not become negative.
    if (wait < 0) {
        finishLater(run, true, Translator::instance()->strTargetTimeError());
        return;
    }
    // Far targets do not fit a timer; the wait is armed in parts.
    startWait(run, wait);
}

GenericFieldList* WaitUntilDateTimeModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strWaitForTimeInfo()));
    auto* dateBox = new CheckboxField(texts->strSpecificDate(), useDate());
    auto* date = new DateField(texts->strDate(), targetDate());
    auto* timeBox = new CheckboxField(texts->strSpecificTime(), useTime());
    auto* time = new TimeField(texts->strTime(), targetTime());
    connect(dateBox, &CheckboxField::checkedChanged, this, &WaitUntilDateTimeModule::update_useDate);
    connect(this, &WaitUntilDateTimeModule::useDateChanged, dateBox, &CheckboxField::set_checked);
    // The switch also enables the input that belongs to it. This connection reacts to changes
    // only, so the state at the start is set by hand below, for the date and the time alike.
    connect(this, &WaitUntilDateTimeModule::useDateChanged, date, &GenericField::update_enabled);
    connect(date, &DateField::dateChanged, this, &WaitUntilDateTimeModule::update_targetDate);
    connect(this, &WaitUntilDateTimeModule::targetDateChanged, date, &DateField::set_date);
    connect(timeBox, &CheckboxField::checkedChanged, this, &WaitUntilDateTimeModule::update_useTime);
    connect(this, &WaitUntilDateTimeModule::useTimeChanged, timeBox, &CheckboxField::set_checked);
    connect(this, &WaitUntilDateTimeModule::useTimeChanged, time, &GenericField::update_enabled);
    connect(time, &TimeField::timeChanged, this, &WaitUntilDateTimeModule::update_targetTime);
    connect(this, &WaitUntilDateTimeModule::targetTimeChanged, time, &TimeField::setTime);
    date->update_enabled(useDate());
    time->update_enabled(useTime());
    fields->append(dateBox);
    fields->append(date);
    fields->append(timeBox);
    fields->append(time);
    // One signal is enough to fill in the description, because updateDescriptionInternal() reads
    // all four settings whichever of them it was called for.
    emit useTimeChanged(useTime());
    return AbstractScriptItem::createFields(fields);
}

// ---- wait for a weekday

WaitForWeekdayModule::WaitForWeekdayModule(QObject* parent)
    : WaitIntervalModule(IT_WaitForWeekday, parent)
    , m_weekday(1)
{
    update_name(Translator::instance()->strWaitForWeekday());
    // The locale names weekdays by formatting a date, so real dates are needed. Starting from a
    // Monday, seven days in a row give the numbers 1 to 7 in order, and any Monday will do.
    QDate day = QDate::currentDate();
    while (day.dayOfWeek() != 1)
        day = day.addDays(1);
    const QLocale locale = QLocale::system();
    for (int i = 0; i < 7; ++i, day = day.addDays(1)) {
        const int number = day.dayOfWeek();
        m_weekdayNames.insert(number, locale.toString(day, QStringLiteral("dddd")));
        m_weekdayOrder.removeAll(number);
        m_weekdayOrder.append(number);
    }
    connect(this, &WaitForWeekdayModule::weekdayChanged, this, [this](int weekday) {
        // A number outside 1 to 7 has no name here and leaves the description as it is.
        if (m_weekdayNames.contains(weekday))
            update_description(m_weekdayNames.value(weekday));
    });
}

qint64 WaitForWeekdayModule::msUntilWeekday(const QDateTime& now) const
{
    if (weekday() < 1 || weekday() > 7)
        return -1;
    const QDateTime midnight(now.date(), QTime(0, 0));
    // Moves on one day at a time and stays put if today is the wanted day. On a Wednesday with
    // weekday 1 it takes five steps to reach Monday, which gives 432,000,000 ms if the clocks do
    // not change in between.
    QDateTime target = midnight;
    // Seven days hold every weekday once.
    for (int i = 0; i < 7 && target.date().dayOfWeek() != weekday(); ++i)
        target = target.addDays(1);
    return midnight.msecsTo(target);
}

QStringList WaitForWeekdayModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    checkInt(data, WeekdayKey, 1, 7, Translator::instance()->strWeekday(), &problems);
    return problems;
}

void WaitForWeekdayModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(WeekdayKey))
        update_weekday(data.value(WeekdayKey).toInt());
    // Sent even when the data held no weekday, so that the default, Monday, also gets its
    // description.
    emit weekdayChanged(weekday());
}

QVariantMap WaitForWeekdayModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(WeekdayKey, weekday());
    return data;
}

void WaitForWeekdayModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    const qint64 wait = msUntilWeekday(QDateTime::currentDateTime());
    // The result is negative only for a day number out of range. It must be caught here, since
    // startWait() would take -1 as 0 and end the step without an error.
    if (wait < 0) {
        finishLater(run, true, tr("The weekday must be a day from 1 (Monday) to 7 (Sunday)."));
        return;
    }
    startWait(run, wait);
}

GenericFieldList* WaitForWeekdayModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strWaitForWeekdayInfo()));
    auto* day = new ComboBoxField(texts->strWeekday());
    // The day number is stored as the value of the row, because it differs from the row index:
    // Monday is row 0 with value 1.
    for (int number : qAsConst(m_weekdayOrder))
        day->rows()->append(new KeyValueItem(m_weekdayNames.value(number), number));
    connect(day, &ComboBoxField::currentIndexChanged, this, [this, day](int index) {
        KeyValueItemList* rows = day->rows();
        // The index can be -1, which the connection below sets when no row matches the weekday. It
        // must not change the setting.
        if (rows && index >= 0 && index < rows->count())
            update_weekday(rows->at(index)->value().toInt());
    });
    // The field is the context of this connection, so the connection ends with the field and the
    // captured pointer is not used after that.
    connect(this, &WaitForWeekdayModule::weekdayChanged, day, [day](int weekday) {
        day->set_currentIndex(day->rows() ? day->rows()->getIndexOfValue(QVariant(weekday)) : -1);
    });
    fields->append(day);
    // Selects the row of the present weekday, as the field has received no signal since it was
    // connected.
    emit weekdayChanged(weekday());
    return AbstractScriptItem::createFields(fields);
}
