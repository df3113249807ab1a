/*
 * Checks single QML controls through their properties, signals and input events, apart from the
 * pages that use them. Each test builds its control with create(), which loads the document in the
 * engine of the running main window, and then compares what the control reports back. Some tests
 * send real keys and clicks, which need the shown window, while others set a property and emit the
 * matching signal by hand. Window and engine are shared by the whole run, and cleanup() removes
 * the controls after each data row, so that none is left covering the next.
 */
#include "quickpagetest.h"

#include <QQmlComponent>
#include <QQmlContext>

using namespace QuickPageTest;

// The editor controls on their own, placed in the main window so that they
// take focus and keys.
class TestEditorControls : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    QList<QObject*> m_created;

    // Properties are assigned after completeCreate(), so the control has finished its own start-up
    // and sees them as later changes. QVariantMap iterates in key order, which puts "from" and
    // "to" ahead of "value": the range is in place before the value arrives, whatever order the
    // caller wrote. A document that fails to load prints its errors and yields null.
    QQuickItem* create(const char* document, const QVariantMap& properties = {})
    {
        QQmlComponent component(m_main.engine, QUrl(QStringLiteral("qrc:/qml/") + QLatin1String(document)));
        QObject* object = component.beginCreate(m_main.engine->rootContext());
        if (!object) {
            qWarning() << component.errors();
            return nullptr;
        }
        component.completeCreate();
        for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
            object->setProperty(it.key().toLatin1(), it.value());
        auto* item = qobject_cast<QQuickItem*>(object);
        // A parent item gives a place in the scene but no ownership, hence the entry in m_created.
        // The high z puts the control above siblings with a lower z, so that clicks reach it
        // first.
        item->setParentItem(m_main.window->contentItem());
        item->setZ(100);
        m_created.append(object);
        return item;
    }

    void finishEditing(QQuickItem* field, const QString& text)
    {
        field->setProperty("text", text);
        QMetaObject::invokeMethod(field, "editingFinished");
    }

    // Selecting everything first makes the typed text replace the old content instead of adding to
    // it, and Return commits it.
    void typeInto(QQuickItem* control, const QString& text)
    {
        control->forceActiveFocus();
        QTest::keyClick(m_main.window, Qt::Key_A, Qt::ControlModifier);
        typeText(m_main.window, text);
        QTest::keyClick(m_main.window, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_main.open());
    }

    // Qt Test calls this after each data row too, even a failed one, because a failing QVERIFY
    // only returns from the test function.
    void cleanup()
    {
        qDeleteAll(m_created);
        m_created.clear();
    }

    void cleanupTestCase()
    {
        // The last cleanup() has already deleted the created controls, so none of them outlives
        // the engine it was made with.
        delete m_main.engine;
    }

    // "typed" is the text in the field when "action" happens, and it counts for more than the
    // value: with 7 in a range of 5 to 10, an empty field goes to 5 on increase and to 10 on
    // decrease, not to 8 or 6. On finish, unreadable text gives 0 rather than the old 10, and 75
    // is cut to 59.
    void horizontalSpinBoxWrapsAndClamps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("+ past the top wraps") << 0 << 59 << 59 << "59" << "increase" << 0;
        QTest::newRow("- past the bottom wraps") << 0 << 59 << 0 << "0" << "decrease" << 59;
        QTest::newRow("+ steps") << 0 << 59 << 7 << "7" << "increase" << 8;
        QTest::newRow("typed above the top") << 0 << 59 << 10 << "75" << "finish" << 59;
        QTest::newRow("typed nothing") << 0 << 59 << 10 << "" << "finish" << 0;
        QTest::newRow("typed letters") << 0 << 59 << 10 << "ab" << "finish" << 0;
        QTest::newRow("+ on an empty field starts at the bottom") << 5 << 10 << 7 << "" << "increase" << 5;
        QTest::newRow("- on an empty field starts at the top") << 5 << 10 << 7 << "" << "decrease" << 10;
    }

    void horizontalSpinBoxWrapsAndClamps()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, value);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(int, expected);

        QQuickItem* box = create("HorizontalSpinBox.qml", { { "from", from }, { "to", to }, { "value", value } });
        QVERIFY(box);
        QQuickItem* field = findItem(box, QStringLiteral("numberField"));
        field->setProperty("text", typed);
        // Emitting the signal directly runs its handlers even for text that a validator would
        // refuse, where pressing Return would not. Other actions are names of methods of the box.
        if (action == QLatin1String("finish"))
            QMetaObject::invokeMethod(field, "editingFinished");
        else
            QMetaObject::invokeMethod(box, action.toLatin1());
        QCOMPARE(box->property("value").toInt(), expected);
        // The field has to be rewritten as well: "75" must not stay on show once the value is 59.
        QCOMPARE(field->property("text").toString(), QString::number(expected));
    }

    void doubleSpinBoxShowsAndReadsInItsUnit_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::newRow("English") << "en_US" << "1.500" << "2.25";
        QTest::newRow("German") << "de_DE" << "1,500" << "2,25";
    }

    void doubleSpinBoxShowsAndReadsInItsUnit()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, shown);
        QFETCH(QString, typed);

        // The integer value counts thousandths, so 1500 is shown as 1.500 and a typed 2.25 is
        // stored as 2250. In the German row the comma has to work both for showing and for
        // reading.
        QQuickItem* box = create("DoubleSpinBox.qml",
            { { "locale", QVariant::fromValue(QLocale(localeName)) }, { "to", 5000 }, { "value", 1500 } });
        QVERIFY(box);
        QCOMPARE(box->property("displayText").toString(), shown);
        QCOMPARE(box->property("realValue").toReal(), 1.5);

        typeInto(box, typed);
        QCOMPARE(box->property("value").toInt(), 2250);
        QCOMPARE(box->property("realValue").toReal(), 2.25);
    }

    void doubleSpinBoxAcceptsValuesOfASmallRange()
    {
        QQuickItem* box = create("DoubleSpinBox.qml",
            { { "locale", QVariant::fromValue(QLocale(QLocale::English)) }, { "from", 100 }, { "to", 200 }, { "value", 100 } });
        QVERIFY(box);
        auto* input = box->property("contentItem").value<QQuickItem*>();
        // The range 100 to 200 means 0.100 to 0.200, so 0.15 (150) fits and 7 (7000) does not.
        input->setProperty("text", QStringLiteral("0.15"));
        QVERIFY(input->property("acceptableInput").toBool());
        input->setProperty("text", QStringLiteral("7"));
        QVERIFY(!input->property("acceptableInput").toBool());

        // Typed key by key, the text passes through "0", which lies below the bottom of the range.
        // It must pass as unfinished input, or 0.15 could not be completed.
        typeInto(box, QStringLiteral("0.15"));
        QCOMPARE(box->property("value").toInt(), 150);
    }

    void timePickerShowsTheComponentsOfItsTime()
    {
        QQuickItem* picker = create("SimpleTimePicker.qml",
            { { "inputTime", QDateTime(QDate(2020, 1, 1), QTime(13, 5, 9, 250)) } });
        QVERIFY(picker);
        QCOMPARE(picker->property("hour").toInt(), 13);
        QCOMPARE(picker->property("minute").toInt(), 5);
        QCOMPARE(picker->property("second").toInt(), 9);
        QCOMPARE(picker->property("millisecond").toInt(), 250);

        // Writing one component must rebuild the time and keep the other three.
        picker->setProperty("minute", 59);
        QCOMPARE(picker->property("inputTime").toDateTime().time(), QTime(13, 59, 9, 250));
    }

    // "value" is what the box holds: a zero-based index for the month, so 1 is February and 3 is
    // April, but the plain number for day and year. A day too large for the month becomes its last
    // day; rolling over would turn 31 February 2024 into 2 March.
    void datePickerKeepsTheDayInsideTheMonth_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31 January, February of a leap year") << QDate(2024, 1, 31) << "month" << 1 << QDate(2024, 2, 29);
        QTest::newRow("31 January, February") << QDate(2023, 1, 31) << "month" << 1 << QDate(2023, 2, 28);
        QTest::newRow("31 March, April") << QDate(2023, 3, 31) << "month" << 3 << QDate(2023, 4, 30);
        QTest::newRow("29 February, a year without it") << QDate(2024, 2, 29) << "year" << 2023 << QDate(2023, 2, 28);
        QTest::newRow("day 31 in April") << QDate(2023, 4, 2) << "day" << 31 << QDate(2023, 4, 30);
        QTest::newRow("plain day") << QDate(2023, 4, 2) << "day" << 17 << QDate(2023, 4, 17);
    }

    void datePickerKeepsTheDayInsideTheMonth()
    {
        QFETCH(QDate, start);
        QFETCH(QString, box);
        QFETCH(int, value);
        QFETCH(QDate, expected);

        QQuickItem* picker = create("SimpleDatePicker.qml", { { "inputDate", QDateTime(start, QTime(12, 0)) } });
        QVERIFY(picker);
        QCOMPARE(picker->property("month").toInt(), start.month() - 1);
        QQuickItem* control = findItem(picker, box + QStringLiteral("Box"));
        if (box == QLatin1String("month")) {
            // Qt Quick Controls emit activated and valueModified for changes by the user, not for
            // a property set from code, so the signal is sent by hand once the new value is in
            // place.
            control->setProperty("currentIndex", value);
            QMetaObject::invokeMethod(control, "activated", Q_ARG(int, value));
        } else {
            control->setProperty("value", value);
            QMetaObject::invokeMethod(control, "valueModified");
        }
        const QDateTime result = picker->property("inputDate").toDateTime();
        QCOMPARE(result.date(), expected);
        QCOMPARE(result.time(), QTime(12, 0));
        QCOMPARE(picker->property("day").toInt(), expected.day());
    }

    void datePickerNamesMonthsAndShowsThePlainYear()
    {
        QQuickItem* picker = create("SimpleDatePicker.qml", { { "inputDate", QDateTime(QDate(2018, 6, 1), QTime(0, 0)) } });
        QVERIFY(picker);
        // A number formatted for a locale could read "2,018" here.
        QCOMPARE(findItem(picker, QStringLiteral("yearBox"))->property("displayText").toString(), QStringLiteral("2018"));
        auto* months = picker->property("months").value<QObject*>();
        QCOMPARE(months->property("count").toInt(), 12);
        QCOMPARE(findItem(picker, QStringLiteral("monthBox"))->property("displayText").toString(),
                 QDate(2018, 6, 1).toString(QStringLiteral("MMMM")));
    }

    void dateTimePickerJoinsDateAndTime()
    {
        const QDateTime start(QDate(2021, 7, 4), QTime(10, 20, 30));
        QQuickItem* picker = create("SimpleDateTimePicker.qml", { { "selectedDate", start } });
        QVERIFY(picker);
        QQuickItem* hourBox = findItem(picker, QStringLiteral("hourBox"));
        QCOMPARE(hourBox->property("value").toInt(), 10);

        // No signal is emitted by hand this time: the picker has to follow the change of value
        // itself.
        hourBox->setProperty("value", 22);
        QCOMPARE(picker->property("selectedDate").toDateTime(), QDateTime(QDate(2021, 7, 4), QTime(22, 20, 30)));

        const QDateTime before = QDateTime::currentDateTime();
        click(findItem(picker, QStringLiteral("nowButton")));
        const QDateTime now = picker->property("selectedDate").toDateTime();
        QVERIFY(qAbs(now.secsTo(before)) < 5);
        // The boxes are compared with the date read back from the picker, not with a new clock
        // reading, so an hour that turns in between does no harm.
        QCOMPARE(hourBox->property("value").toInt(), now.time().hour());
        QCOMPARE(findItem(picker, QStringLiteral("dayBox"))->property("value").toInt(), now.date().day());
    }

    void manipulationButtonsFollowFocusAndSelection()
    {
        QQuickItem* column = create("AdvancedTextField.qml", { { "text", QStringLiteral("HERO") } });
        QVERIFY(column);
        QQuickItem* field = findItem(column, QStringLiteral("textField"));
        // This relies on the buttons being the first child item of the column.
        QQuickItem* controls = column->childItems().constFirst();
        QVERIFY(!controls->isVisible());

        // The desktop has the context menu and the shortcuts instead.
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        QVERIFY(!controls->isVisible());

        controls->setProperty("touchScreen", true);
        QVERIFY(controls->isVisible());
        // A missing button also counts as not visible. The checks after selectAll show that the
        // copy and cut buttons do exist.
        auto visibleButton = [controls](const char* name) {
            auto* button = controls->findChild<QQuickItem*>(QString::fromLatin1(name));
            return button && button->isVisible();
        };
        QVERIFY(visibleButton("selectAllButton"));
        QVERIFY(!visibleButton("copyButton"));
        QVERIFY(!visibleButton("cutButton"));

        QMetaObject::invokeMethod(field, "selectAll");
        QVERIFY(visibleButton("copyButton"));
        QVERIFY(visibleButton("cutButton"));
    }
};

// The class is defined in this source file, so the moc output has to be included below it.
QTEST_MAIN(TestEditorControls)
#include "tst_editorcontrols.moc"
