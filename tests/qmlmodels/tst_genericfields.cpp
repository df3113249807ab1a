/*
 * Checks the form fields that C++ describes and QML editors change, the ordered map used as their
 * payload, and the list that serves fields as a model. Fields are driven both through their C++
 * setters and through the Qt property system, the way an editor writes them. Most checks pair a
 * stored value with the number of change signals, because bindings depend on exactly one
 * notification per real change. Fields appended to a GenericFieldList become its children, so the
 * tests create them with new and never delete them.
 */
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxbuttonfield.h"
#include "qmlmodels/datefield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/doubleinputfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/headerfootertextfield.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/intinputfield.h"
#include "qmlmodels/textinputfield.h"
#include "qmlmodels/timefield.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class TestGenericFields : public QObject
{
    Q_OBJECT

private slots:
    void orderedMapMovesReinsertedKeysToTheEnd()
    {
        QOrderedVariantMap map;
        map.insert("a", 1);
        map.insert("b", 2);
        // Inserting an existing key removes its old place and appends it, so a, b becomes b, a
        // with the values 2, 3.
        map.insert("a", 3);
        QCOMPARE(map.keys(), (QStringList{"b", "a"}));
        QCOMPARE(map.values(), (QList<QVariant>{2, 3}));
        // Like QMap, the index operator creates a missing key; it lands at the end with an invalid
        // QVariant.
        map["c"];
        QCOMPARE(map.keys(), (QStringList{"b", "a", "c"}));
        QVERIFY(!map.value("c").isValid());
        // Assigning through the index operator keeps the key's place, unlike insert.
        map["b"] = 5;
        QCOMPARE(map.keys().first(), QString("b"));

        QOrderedVariantMap same;
        same.insert("b", 5);
        same.insert("a", 3);
        same.insert("c", QVariant());
        QCOMPARE(same, map);
        QOrderedVariantMap otherOrder;
        otherOrder.insert("a", 3);
        otherOrder.insert("b", 5);
        otherOrder.insert("c", QVariant());
        // Both maps hold the same keys and values, but the order is part of equality.
        QVERIFY(otherOrder != map);
        map.remove("a");
        QCOMPARE(map.keys(), (QStringList{"b", "c"}));
    }

    void payloadIsComparedBeforeItIsStored()
    {
        GenericField field("Resolution", GenericField::FT_Generic);
        QOrderedVariantMap payload;
        payload.insert("id", 2);
        QSignalSpy changes(&field, &GenericField::payloadChanged);
        QVERIFY(field.update_payload(payload));
        // The payload has equal content, so it is neither stored again nor announced; without this
        // comparison each update would wake the bindings.
        QVERIFY(!field.update_payload(payload));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<QOrderedVariantMap>(), payload);
        // Reading through the property system proves that the map type survives the trip through
        // QVariant.
        QCOMPARE(field.property("payload").value<QOrderedVariantMap>(), payload);
    }

    void fieldsCarryTheirTypeAndDefaults()
    {
        InfoTextField info("Info");
        CheckboxField checkbox("Check", true);
        ButtonField button("Press");
        IntInputField number("Delay", 5);
        TextInputField text("Name", "camera");
        DateTimeField moment("When", QDateTime(QDate(2026, 1, 31), QTime(12, 0)));
        DateField day("Day", QDate(2026, 2, 1));
        HeaderFooterTextField header("Head", "Foot");
        DoubleInputField decimal("Exposure", 0.5);
        QCOMPARE(decimal.fieldType(), GenericField::FT_DoubleInput);
        QCOMPARE(decimal.devisor(), 1000);
        QCOMPARE(info.fieldType(), GenericField::FT_InfoText);
        QCOMPARE(checkbox.fieldType(), GenericField::FT_Checkbox);
        QVERIFY(checkbox.checked());
        QCOMPARE(button.fieldType(), GenericField::FT_Button);
        QCOMPARE(button.buttonWidth(), -1);
        QCOMPARE(number.fieldType(), GenericField::FT_IntInput);
        QCOMPARE(number.maximum(), 100);
        QCOMPARE(text.fieldType(), GenericField::FT_TextInput);
        QCOMPARE(moment.fieldType(), GenericField::FT_DateTime);
        QCOMPARE(day.fieldType(), GenericField::FT_Date);
        QCOMPARE(header.footer(), QString("Foot"));
        QVERIFY(info.enabled() && info.visible() && !info.readonly());
        // The fields share one running number taken at construction. The checkbox must therefore
        // be created directly after info; a field built between them would break this check.
        QCOMPARE(checkbox.insertionOrder(), info.insertionOrder() + 1);
        // The field stores what it is given; the editors clamp.
        QVERIFY(number.set_value(500));
        QCOMPARE(number.value(), 500);
    }

    void editorsWriteTheWritableProperties_data()
    {
        // Each value must differ from what the field starts with, since the test expects exactly
        // one change signal. The name selects the field: the first one in the form that has the
        // property is written.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("checked") << "checked" << QVariant(false);
        QTest::newRow("value") << "value" << QVariant(42);
        QTest::newRow("text") << "text" << QVariant("typed");
        QTest::newRow("isPassword") << "isPassword" << QVariant(true);
        QTest::newRow("currentIndex") << "currentIndex" << QVariant(1);
        QTest::newRow("dateTime") << "dateTime" << QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        QTest::newRow("date") << "date" << QVariant(QDate(2026, 2, 28));
        QTest::newRow("minutes") << "minutes" << QVariant(7);
        QTest::newRow("decimal value") << "value" << QVariant(2.25);
    }

    void editorsWriteTheWritableProperties()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        GenericFieldList form;
        form.append(new CheckboxField("Check", true));
        // The decimal and the integer field both have a property called value. The decimal one is
        // added just for the double row and ahead of the integer field, so that the search meets
        // it first; for 42 it is absent and the integer field is found.
        if (value.userType() == QMetaType::Double)
            form.append(new DoubleInputField("Decimal", 1.5));
        form.append(new IntInputField("Number", 1));
        form.append(new TextInputField("Text", "x"));
        // The combo box has no rows, so writing index 1 also shows that the index is stored
        // without a range check.
        form.append(new ComboBoxField("Choice"));
        form.append(new DateTimeField("When", QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
        form.append(new DateField("Day", QDate(2026, 1, 1)));
        form.append(new TimeField("Time", 0));
        for (GenericField *field : form) {
            // The lookup uses the meta object of the concrete class, so properties declared by a
            // derived field are found as well.
            const int index = field->metaObject()->indexOfProperty(property.toLatin1());
            if (index < 0)
                continue;
            const QMetaProperty meta = field->metaObject()->property(index);
            QVERIFY(meta.isWritable());
            // The spy listens to the notify signal that the property itself declares, so this also
            // covers the link between the two.
            QSignalSpy changes(field, meta.notifySignal());
            QVERIFY(field->setProperty(property.toLatin1(), value));
            QCOMPARE(field->property(property.toLatin1()), value);
            QCOMPARE(changes.count(), 1);
            return;
        }
        // Reached only when no field matched, so a misspelled or renamed property fails instead of
        // passing without a check.
        QFAIL("no field has the property");
    }

    void ownerPropertiesAreReadOnlyForQml()
    {
        IntInputField number("Delay", 5);
        ComboBoxField choice("Choice");
        // These describe the field and belong to the C++ owner, so QML may read but not write
        // them.
        for (const char *name : {"label", "minimum", "enabled", "visible", "section", "payload"})
            QVERIFY(!number.metaObject()->property(number.metaObject()->indexOfProperty(name)).isWritable());
        QVERIFY(!choice.metaObject()->property(choice.metaObject()->indexOfProperty("rows")).isWritable());
    }

    void comboBoxCurrentItem()
    {
        ComboBoxField choice("Mode");
        // The field creates its own row list and owns it, which is why rows can be appended right
        // away.
        QCOMPARE(choice.rows()->parent(), &choice);
        QCOMPARE(choice.model(), choice.rows());
        QCOMPARE(choice.textRole(), QString("label"));
        choice.rows()->append(new KeyValueItem("Video", 0));
        choice.rows()->append(new KeyValueItem("Photo", 1));
        // Adding rows does not select one; the current item stays null until an index is set.
        QVERIFY(!choice.currentItem());
        choice.set_currentIndex(1);
        QCOMPARE(choice.currentItem()->label(), QString("Photo"));
        // With two rows the last index is 1, so index 2 is kept but yields no item.
        choice.set_currentIndex(2);
        QVERIFY(!choice.currentItem());
    }

    void comboboxButtonSwitchesItsTypeOnConstruction()
    {
        ComboboxButtonField field("Preset", "Load");
        QCOMPARE(field.fieldType(), GenericField::FT_ComboBoxButton);
        QCOMPARE(field.buttonText(), QString("Load"));
        QVERIFY(field.buttonHighlighted());
    }

    void multilineChangesTheTypeOnce()
    {
        TextInputField field("Notes", {});
        QSignalSpy types(&field, &GenericField::fieldTypeChanged);
        field.setMultiline(true);
        // The type is already FT_TextArea here, so the repeated call emits nothing.
        field.setMultiline(true);
        QCOMPARE(types.count(), 1);
        QCOMPARE(field.fieldType(), GenericField::FT_TextArea);
        field.set_text("x");
        field.clearText();
        QVERIFY(field.text().isEmpty());
    }

    void timeFieldSplitsSeconds_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<QTime>("time");
        // 3725 = 1 * 3600 + 2 * 60 + 5.
        QTest::newRow("one hour two minutes") << 3725 << QList<int>{1, 2, 5} << QTime(1, 2, 5);
        // 90000 / 3600 = 25 hours. The hours are not wrapped at 24, but no QTime can hold them, so
        // the reported time is invalid.
        QTest::newRow("beyond one day") << 90000 << QList<int>{25, 0, 0} << QTime();
        // Integer division truncates towards zero: -61 gives 0 hours, -1 minute and -1 second,
        // which add up to -61 again. No valid QTime has negative parts.
        QTest::newRow("negative truncates") << -61 << QList<int>{0, -1, -1} << QTime();
    }

    void timeFieldSplitsSeconds()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, parts);
        QFETCH(QTime, time);
        TimeField field("Wait", 0);
        QSignalSpy totals(&field, &TimeField::timeChangedSeconds);
        QSignalSpy times(&field, &TimeField::timeChanged);
        field.setSeconds(total);
        QCOMPARE((QList<int>{field.hours(), field.minutes(), field.seconds()}), parts);
        // Only the last emission is compared, so totals reported while the parts are still being
        // set are left open.
        QCOMPARE(totals.last().at(0).toInt(), total);
        QCOMPARE(times.last().at(0).toTime(), time);

        totals.clear();
        field.setSeconds(total);
        // An unchanged total must stay silent.
        QCOMPARE(totals.count(), 0);
    }

    void timeFieldReportsEveryPartChange()
    {
        TimeField field("Wait", QTime());
        // The parts of a null QTime read as -1, so the field has to turn it into zeros itself.
        QCOMPARE(field.hours() + field.minutes() + field.seconds(), 0);
        QSignalSpy totals(&field, &TimeField::timeChangedSeconds);
        field.set_minutes(2);
        QCOMPARE(totals.count(), 1);
        // Changing one part reports the whole duration: 2 * 60 = 120 seconds.
        QCOMPARE(totals.at(0).at(0).toInt(), 120);
        // This replaces the two minutes and drops the 900 milliseconds without rounding, which
        // leaves 30 seconds.
        field.setTime(QTime(0, 0, 30, 900));
        QCOMPARE(totals.last().at(0).toInt(), 30);
    }

    void fieldListIsAModelOfFields()
    {
        GenericFieldList form;
        // Attached while the list is empty, so the tester checks the model's rules during each
        // insertion that follows.
        QAbstractItemModelTester tester(&form, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *name = new TextInputField("Name", "cam");
        form.append(name);
        form.append(new ButtonField("Pair"));
        QCOMPARE(name->parent(), &form);
        QCOMPARE(form.data(form.index(0), form.roleForName("fieldType")).toInt(),
                 int(GenericField::FT_TextInput));
        // Roles come from the properties common to the fields. The text belongs to the text field
        // alone and has no role, although the first row does have it.
        QCOMPARE(form.roleForName("text"), -1);
        QSignalSpy changed(&form, &QAbstractItemModel::dataChanged);
        name->update_visible(false);
        // The list listens to its rows and turns one property change into one dataChanged.
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(TestGenericFields)
#include "tst_genericfields.moc"
