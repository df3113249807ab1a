/*
 * Drives the row editors of a form from both sides: input events on the editor must reach the
 * field object, and changes to the field must show in the editor. Each test creates fields, passes
 * them to openForm(), which raises the dialog through the manager's signal, and gets back the row
 * of the first field. rowOf() finds the row of a given field and editorOf() a named control inside
 * a row. The dialog works on the list in m_fields, so cleanup() closes the dialog and waits for
 * its destruction before it deletes the list.
 */
#include "quickpagetest.h"

#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxbuttonfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/datefield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/headerfootertextfield.h"
#include "qmlmodels/intinputfield.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/textinputfield.h"
#include "qmlmodels/timefield.h"

#include <QPointer>
#include <QSignalSpy>

using namespace QuickPageTest;

// Each row editor of a form, shown in the field dialog as the logic asks for
// it, edits its field.
class TestFormEditors : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    // Created by openForm() and deleted by cleanup(), so one form can be open per test.
    GenericFieldList* m_fields = nullptr;
    // A QPointer, because the dialog is destroyed on the QML side and the pointer then has to turn
    // null by itself.
    QPointer<QObject> m_dialog;

    // Opens a form holding the given fields and returns the editor row of the first.
    QQuickItem* openForm(const QList<GenericField*>& fields)
    {
        // The list of fields must not be empty, since the first one decides which row is returned.
        // The result is null if the dialog does not open or the row is not found.
        m_fields = new GenericFieldList(nullptr);
        for (GenericField* field : fields)
            m_fields->append(field);
        emit m_main.manager()->showFieldEditDialog(QStringLiteral("Form"), m_fields, true, true, QSize(-1, -1));
        m_dialog = m_main.onlyDialog();
        if (!waitUntilOpened(m_dialog))
            return nullptr;
        return rowOf(fields.constFirst());
    }

    // Goes from the dialog to its list, then to the list's content item, whose children are the
    // loaders of the rows. A loader is matched by the identity of its field object, so equal
    // labels do not matter. The item returned is the one loaded at this moment; once a field
    // switches to another kind of editor, the row has to be looked up again.
    QQuickItem* rowOf(GenericField* field)
    {
        QQuickItem* list = itemProperty(m_dialog, "contentItem");
        QQuickItem* content = itemProperty(list, "contentItem");
        const auto loaders = content ? content->childItems() : QList<QQuickItem*>();
        for (QQuickItem* loader : loaders) {
            if (loader->property("field").value<QObject*>() == field)
                return itemProperty(loader, "item");
        }
        return nullptr;
    }

    QQuickItem* editorOf(QQuickItem* row, const char* name = "editor")
    {
        return findItem(row, QString::fromLatin1(name));
    }

    // Replaces the whole content with the text and then presses the key, for example Tab to leave
    // the field. Qt::Key_unknown means no key, which keeps the focus in the control and the edit
    // unfinished.
    void typeAndPress(QQuickItem* textControl, const QString& text, Qt::Key key)
    {
        textControl->forceActiveFocus();
        QMetaObject::invokeMethod(textControl, "selectAll");
        typeText(m_main.window, text);
        if (key != Qt::Key_unknown)
            QTest::keyClick(m_main.window, key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_main.open());
    }

    void cleanup()
    {
        if (m_dialog) {
            // Accepting starts the closing, and QTRY_VERIFY runs the event loop until the dialog
            // object is gone. Deleting the fields earlier would pull them from under rows that
            // still show them.
            QPointer<QObject> dialog(m_dialog);
            QMetaObject::invokeMethod(m_dialog, "accept");
            QTRY_VERIFY(dialog.isNull());
        }
        m_dialog = nullptr;
        delete m_fields;
        m_fields = nullptr;
    }

    void cleanupTestCase()
    {
        delete m_main.engine;
    }

    void checkboxRowTogglesOnATapAnywhere()
    {
        auto* field = new CheckboxField(QStringLiteral("Auto connect"), false, nullptr);
        QQuickItem* row = openForm({ field });
        QVERIFY(row);
        QQuickItem* box = editorOf(row);
        QCOMPARE(box->property("text").toString(), QStringLiteral("Auto connect"));

        click(box);
        QVERIFY(field->checked());
        // Halfway between the left edge and the box, so the tap lands on the row and not on the
        // box. It must toggle exactly as a tap on the box does, here back to unchecked.
        const QPoint besideTheBox = row->mapToScene(QPointF(box->x() / 2, row->height() / 2)).toPoint();
        QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier, besideTheBox);
        QVERIFY(!field->checked());

        // After two changes by taps, the box must still follow the field when the value is set
        // from the logic.
        field->set_checked(true);
        QVERIFY(box->property("checked").toBool());
    }

    void textRowWritesOnEditingFinished()
    {
        auto* field = new TextInputField(QStringLiteral("Name"), QStringLiteral("HERO"), nullptr);
        QSignalSpy changes(field, &TextInputField::textChanged);
        QQuickItem* row = openForm({ field });
        QQuickItem* input = findItem(editorOf(row), QStringLiteral("textField"));
        QVERIFY(input);
        QCOMPARE(input->property("text").toString(), QStringLiteral("HERO"));

        typeAndPress(input, QStringLiteral("Garage"), Qt::Key_Tab);
        QCOMPARE(field->text(), QStringLiteral("Garage"));
        // One change for the whole word: writing at each key would have counted at least one per
        // letter of "Garage".
        QCOMPARE(changes.count(), 1);
    }

    void textRowWithApplyButtonWritesOnlyOnApply()
    {
        auto* field = new TextInputField(QStringLiteral("Server"), QStringLiteral("a"), nullptr);
        field->set_applyButtonText(QStringLiteral("Apply"));
        QQuickItem* row = openForm({ field });
        QQuickItem* input = findItem(editorOf(row), QStringLiteral("textField"));
        // Tab ends the editing just as in the plain text row, but with an apply button the field
        // has to keep "a" until the button is clicked.
        typeAndPress(input, QStringLiteral("rtmp"), Qt::Key_Tab);
        QCOMPARE(field->text(), QStringLiteral("a"));

        click(editorOf(row, "applyButton"));
        QCOMPARE(field->text(), QStringLiteral("rtmp"));
    }

    void passwordRowMasksItsText()
    {
        auto* field = new TextInputField(QStringLiteral("Password"), QStringLiteral("secret"), nullptr);
        field->set_isPassword(true);
        QQuickItem* row = openForm({ field });
        QQuickItem* input = findItem(editorOf(row), QStringLiteral("textField"));
        // 2 is TextInput.Password in Qt Quick. The displayed text is checked too, since that is
        // what the user sees.
        QCOMPARE(input->property("echoMode").toInt(), 2);
        QVERIFY(!input->property("displayText").toString().contains(QStringLiteral("secret")));
    }

    void textRowSwitchedToMultiLineGetsTheAreaEditor()
    {
        auto* field = new TextInputField(QStringLiteral("Notes"), QStringLiteral("one"), nullptr);
        QQuickItem* row = openForm({ field });
        QVERIFY(findItem(editorOf(row), QStringLiteral("textField")));

        // The switch replaces the editor inside the loader, so the old row pointer must not be
        // used any more and the row is fetched anew.
        field->setMultiline(true);
        row = rowOf(field);
        QQuickItem* area = findItem(editorOf(row), QStringLiteral("textArea"));
        QVERIFY(area);
        typeAndPress(area, QStringLiteral("two"), Qt::Key_unknown);
        QCOMPARE(field->text(), QStringLiteral("one"));
        // Taking the focus away is what commits a text area. No key is sent for this, because
        // Return belongs to the text there.
        row->forceActiveFocus();
        QCOMPARE(field->text(), QStringLiteral("two"));
    }

    void intRowStepsItsValue()
    {
        auto* field = new IntInputField(QStringLiteral("Delay"), 1000, nullptr);
        field->update_maximum(5000);
        field->update_stepSize(250);
        field->update_appendix(QStringLiteral("ms"));
        QQuickItem* row = openForm({ field });
        QQuickItem* box = editorOf(row);
        // The plain number is expected, without a group separator and without the "ms".
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("1000"));

        box->forceActiveFocus();
        QTest::keyClick(m_main.window, Qt::Key_Up);
        // One step up gives 1000 + 250 = 1250, and the two steps down that follow give 1250 - 500
        // = 750.
        QCOMPARE(field->value(), 1250);
        QTest::keyClick(m_main.window, Qt::Key_Down);
        QTest::keyClick(m_main.window, Qt::Key_Down);
        QCOMPARE(field->value(), 750);
    }

    void comboRowWritesTheChosenIndex()
    {
        auto* field = new ComboBoxField(QStringLiteral("Resolution"), nullptr);
        field->rows()->append(new KeyValueItem(QStringLiteral("1080"), 9, nullptr));
        field->rows()->append(new KeyValueItem(QStringLiteral("4K"), 1, nullptr));
        field->set_currentIndex(0);
        QQuickItem* row = openForm({ field });
        QQuickItem* box = editorOf(row);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("1080"));

        // The field stores the position in the list, not the value of the item: the first entry
        // has index 0 and value 9. The Down key moves from index 0 to 1, and the label confirms
        // which entry that is.
        box->forceActiveFocus();
        QTest::keyClick(m_main.window, Qt::Key_Down);
        QCOMPARE(field->currentIndex(), 1);
        QCOMPARE(field->currentItem()->label(), QStringLiteral("4K"));
    }

    void comboButtonRowClicksItsButton()
    {
        auto* field = new ComboboxButtonField(QString(), QStringLiteral("Load"), nullptr);
        field->rows()->append(new KeyValueItem(QStringLiteral("Preset"), 1, nullptr));
        QSignalSpy clicks(field, &ComboboxButtonField::buttonClicked);
        QQuickItem* row = openForm({ field });
        // The row holds a combo box and a button, so the button is fetched by its own name instead
        // of the default one.
        click(editorOf(row, "sideButton"));
        QCOMPARE(clicks.count(), 1);
    }

    void buttonRowClicksOnceOnATapAnywhere()
    {
        auto* field = new ButtonField(QStringLiteral("Pair camera"), nullptr);
        field->update_buttonWidth(0);
        QSignalSpy clicks(field, &ButtonField::clicked);
        QQuickItem* row = openForm({ field });
        QQuickItem* button = editorOf(row);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Pair camera"));
        // The button has to leave part of the row free, otherwise the tap at the left edge further
        // down would hit the button itself.
        QVERIFY(button->width() < row->width());

        click(button);
        // Both the button and the row around it react to taps, so a tap on the button must not be
        // counted twice.
        QCOMPARE(clicks.count(), 1);
        const QPoint leftEdge = row->mapToScene(QPointF(3, row->height() / 2)).toPoint();
        QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier, leftEdge);
        QCOMPARE(clicks.count(), 2);
    }

    // A row shown disabled does nothing, whether the tap hits its editor or
    // the row around it.
    void disabledRowsDoNotAct()
    {
        auto* button = new ButtonField(QStringLiteral("Record"), nullptr);
        button->update_buttonWidth(0);
        button->update_enabled(false);
        auto* box = new CheckboxField(QStringLiteral("Auto connect"), false, nullptr);
        box->update_enabled(false);
        auto* text = new HeaderFooterTextField(QStringLiteral("Firmware"), QStringLiteral("HD4.02"), nullptr);
        text->update_enabled(false);
        QSignalSpy clicks(button, &ButtonField::clicked);
        QSignalSpy textClicks(text, &HeaderFooterTextField::clicked);
        QQuickItem* buttonRow = openForm({ button, box, text });
        QVERIFY(buttonRow);
        QQuickItem* boxRow = rowOf(box);
        QQuickItem* textRow = rowOf(text);

        // Each row is tapped in two places, and the editors are then tapped directly. Qt Quick
        // lets a mouse press pass through a disabled item to whatever lies below, so a disabled
        // editor alone would not keep the row from acting.
        for (QQuickItem* row : { buttonRow, boxRow, textRow }) {
            click(row);
            QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier,
                              row->mapToScene(QPointF(3, row->height() / 2)).toPoint());
        }
        click(editorOf(buttonRow));
        click(editorOf(boxRow));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(textClicks.count(), 0);
        QVERIFY(!box->checked());

        // The same taps must work once the fields are enabled, which shows that the zero counts
        // above do not come from taps that missed.
        button->update_enabled(true);
        box->update_enabled(true);
        click(buttonRow);
        click(boxRow);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(box->checked());
    }

    void headerFooterRowShowsLabelWithColonAndClicks()
    {
        auto* field = new HeaderFooterTextField(QStringLiteral("Firmware"), QStringLiteral("HD4.02"), nullptr);
        QSignalSpy clicks(field, &HeaderFooterTextField::clicked);
        QQuickItem* row = openForm({ field });
        // The colon is added for display; the field's own title is "Firmware".
        QCOMPARE(editorOf(row, "headerLabel")->property("text").toString(), QStringLiteral("Firmware:"));
        QCOMPARE(editorOf(row, "footerLabel")->property("text").toString(), QStringLiteral("HD4.02"));
        click(row);
        QCOMPARE(clicks.count(), 1);
    }

    void timeRowWritesEachComponent()
    {
        // 3725 seconds are 1 * 3600 + 2 * 60 + 5, hence 1 hour, 2 minutes and 5 seconds.
        auto* field = new TimeField(QStringLiteral("Wait"), 3725, nullptr);
        QQuickItem* row = openForm({ field });
        QQuickItem* picker = editorOf(row);
        QCOMPARE(picker->property("hour").toInt(), 1);
        QCOMPARE(picker->property("minute").toInt(), 2);
        QCOMPARE(picker->property("second").toInt(), 5);

        click(findItem(findItem(picker, QStringLiteral("minuteBox")), QStringLiteral("increaseButton")));
        QCOMPARE(field->minutes(), 3);
        QCOMPARE(field->hours(), 1);

        // setSeconds() takes the whole time in seconds and not the seconds component: 60 turns
        // 1:03:05 into 0:01:00, and the open picker has to follow.
        field->setSeconds(60);
        QCOMPARE(picker->property("hour").toInt(), 0);
        QCOMPARE(picker->property("minute").toInt(), 1);
    }

    void dateRowKeepsTheDayInsideTheChosenMonth()
    {
        auto* field = new DateField(QStringLiteral("Day"), QDate(2024, 1, 31), nullptr);
        QQuickItem* row = openForm({ field });
        QQuickItem* monthBox = findItem(editorOf(row), QStringLiteral("monthBox"));
        QVERIFY(monthBox);
        monthBox->forceActiveFocus();
        // One key press goes from January to February, and day 31 becomes 29 because 2024 is a
        // leap year.
        QTest::keyClick(m_main.window, Qt::Key_Down);
        QCOMPARE(field->date(), QDate(2024, 2, 29));
    }

    void dateTimeRowChangesTheHourAndKeepsTheDate()
    {
        const QDateTime start(QDate(2023, 5, 17), QTime(8, 30, 0));
        auto* field = new DateTimeField(QStringLiteral("Start"), start, nullptr);
        QQuickItem* row = openForm({ field });
        QQuickItem* hourBox = findItem(editorOf(row), QStringLiteral("hourBox"));
        QVERIFY(hourBox);
        QCOMPARE(hourBox->property("value").toInt(), 8);
        click(findItem(hourBox, QStringLiteral("increaseButton")));
        QCOMPARE(field->dateTime(), QDateTime(QDate(2023, 5, 17), QTime(9, 30, 0)));

        // hourBox is the same object as before, so the picker must update its boxes in place when
        // the field changes.
        field->set_dateTime(QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
        QCOMPARE(hourBox->property("value").toInt(), 4);
        QCOMPARE(findItem(editorOf(row), QStringLiteral("dayBox"))->property("value").toInt(), 3);
    }

    void hiddenRowTakesNoRoomAndDisabledRowIsDisabled()
    {
        auto* shown = new GenericField(QStringLiteral("Shown"), GenericField::FT_Generic, nullptr);
        auto* hidden = new CheckboxField(QStringLiteral("Hidden"), false, nullptr);
        QQuickItem* row = openForm({ shown, hidden });
        QVERIFY(row->height() > 0);
        QQuickItem* hiddenRow = rowOf(hidden);
        QVERIFY(hiddenRow->height() > 0);
        // The row item stays in place and only its height goes to zero, so the pointer remains
        // usable when the field is shown again.
        hidden->update_visible(false);
        QCOMPARE(hiddenRow->height(), 0.0);

        hidden->update_visible(true);
        hidden->update_enabled(false);
        // isEnabled() also takes the parents into account, so it does not matter whether the row
        // or the editor itself is switched off.
        QVERIFY(!editorOf(hiddenRow)->isEnabled());
    }
};

// Runs the private slots in the order of their declaration, between initTestCase() and
// cleanupTestCase().
QTEST_MAIN(TestFormEditors)
#include "tst_formeditors.moc"
