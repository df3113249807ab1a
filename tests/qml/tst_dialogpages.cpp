/*
 * Opens the application's main window once and runs the dialog pages in it, from message and
 * question to progress, text input, list selection, field lists and toasts. A test builds a
 * request object, puts signal spies on it, emits the manager's show signal and finds the page that
 * opens. It then reads the page's properties, answers it and counts the signals that came back to
 * the request. The window is shared by all tests, so a test has to leave no page open, and cleanup
 * checks that after each one.
 */
#include "quickpagetest.h"

#include "drivers/hero3/goprohero3camera.h"
#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/signaltriggerobject.h"
#include "qmlmodels/textinputobject.h"

#include <QPointer>
#include <QSignalSpy>

using namespace QuickPageTest;

// Every dialog page is opened by the manager's signal, as the logic opens it,
// and answered by a simulated click or key.
class TestDialogPages : public QObject
{
    Q_OBJECT

    MainWindow m_main;

    // Waits until the page is fully open, because a click or key sent earlier may not reach it.
    // Gives null if that does not happen, so callers check the result before they use it.
    QObject* openedDialog()
    {
        QObject* dialog = m_main.onlyDialog();
        return waitUntilOpened(dialog) ? dialog : nullptr;
    }

    // Finds a button by its objectName. A hidden button counts as none, so the same call proves
    // both that a button is offered and, with a null result, that it is not.
    QQuickItem* footerButton(QObject* dialog, const char* name)
    {
        QQuickItem* footer = itemProperty(dialog, "footer");
        auto* button = footer ? footer->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
        return button && button->isVisible() ? button : nullptr;
    }

    // The editor of the form row whose field has the label.
    static QQuickItem* rowEditor(QQuickItem* root, const QString& label)
    {
        // Walks the visual children, since items made by a view or repeater need not be QObject
        // children of the item they are shown in.
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            // An item without a "field" property gives an invalid variant, and so a null pointer
            // here.
            auto* field = child->property("field").value<GenericField*>();
            if (field && field->label() == label) {
                if (QQuickItem* editor = findItem(child, QStringLiteral("editor")))
                    return editor;
            }
            // The search goes on below each child, also below a matching row in which no editor
            // was found.
            if (QQuickItem* editor = rowEditor(child, label))
                return editor;
        }
        return nullptr;
    }

    // The key goes to the window, not to a page, so it takes the way of a real key press.
    void pressEscape()
    {
        QTest::keyClick(m_main.window, Qt::Key_Escape);
    }

private slots:
    void initTestCase()
    {
        // The spies store this enum as a signal argument, which needs the type registered before
        // the first of them records an answer.
        qRegisterMetaType<QuestionObject::Result>();
        // If the window does not open, Qt Test skips the test functions, as each of them needs it.
        QVERIFY(m_main.open());
    }

    // Runs after each data row and after failed tests too. The wait leaves time for the closing
    // animation.
    void cleanup()
    {
        // Every page must have gone once it answered.
        QTRY_VERIFY_WITH_TIMEOUT(m_main.openPages("QQuickDialog").isEmpty(), 2000);
    }

    // The engine goes here, while the application object still exists.
    void cleanupTestCase()
    {
        delete m_main.engine;
    }

    void messageDialogShowsTextsAndGoesAwayOnOk()
    {
        emit m_main.manager()->showMessageDialog(QStringLiteral("Battery"), QStringLiteral("The battery is low."));
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Battery"));
        QCOMPARE(dialog->property("message").toString(), QStringLiteral("The battery is low."));
        // The pointer turns null when the page is deleted, so the test proves more than that the
        // page was hidden.
        QPointer<QObject> guard(dialog);
        click(footerButton(dialog, "acceptButton"));
        QTRY_VERIFY(guard.isNull());
    }

    void questionDialogAnswers_data()
    {
        QTest::addColumn<int>("questionType");
        // The action is the objectName of the button to click, or "escape" for the key.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("acceptCaption");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << int(QuestionObject::QT_OkCancel) << "acceptButton" << "Ok" << int(QuestionObject::R_Ok);
        QTest::newRow("cancel") << int(QuestionObject::QT_OkCancel) << "rejectButton" << "Ok" << int(QuestionObject::R_Cancel);
        // Yes and No have no results of their own: Yes answers R_Ok, and No answers R_Cancel, as
        // Escape does.
        QTest::newRow("yes") << int(QuestionObject::QT_YesNo) << "acceptButton" << "Yes" << int(QuestionObject::R_Ok);
        QTest::newRow("no") << int(QuestionObject::QT_YesNo) << "rejectButton" << "Yes" << int(QuestionObject::R_Cancel);
        QTest::newRow("escape") << int(QuestionObject::QT_YesNo) << "escape" << "Yes" << int(QuestionObject::R_Cancel);
    }

    void questionDialogAnswers()
    {
        QFETCH(int, questionType);
        QFETCH(QString, action);
        QFETCH(QString, acceptCaption);
        QFETCH(int, expected);

        // The question is a local variable, so it has to be answered before the test function
        // ends.
        QuestionObject question(QStringLiteral("Delete"), QStringLiteral("Delete the camera?"));
        question.update_questionType(QuestionObject::QuestionType(questionType));
        QSignalSpy answers(&question, &QuestionObject::finished);
        emit m_main.manager()->showQuestionDialog(&question);

        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Delete"));
        QCOMPARE(footerButton(dialog, "acceptButton")->property("text").toString(), acceptCaption);
        if (action == QLatin1String("escape"))
            pressEscape();
        else
            click(footerButton(dialog, action.toLatin1()));

        // Counted without waiting: the answer must come with the click itself, not after the page
        // has faded out. Exactly one is allowed, so closing the page may not answer again.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toInt(), expected);
    }

    void twoQuestionsAnswerTheirOwnRequests()
    {
        QuestionObject first(QStringLiteral("First"), QString());
        QuestionObject second(QStringLiteral("Second"), QString());
        QSignalSpy firstAnswers(&first, &QuestionObject::finished);
        QSignalSpy secondAnswers(&second, &QuestionObject::finished);
        emit m_main.manager()->showQuestionDialog(&first);
        emit m_main.manager()->showQuestionDialog(&second);
        QCOMPARE(m_main.openPages("QQuickDialog").size(), 2);

        // The page opened last is the last in the list and lies on top, so it is the one that a
        // click can reach.
        QObject* top = m_main.openPages("QQuickDialog").constLast();
        QTRY_VERIFY(top->property("opened").toBool());
        click(footerButton(top, "acceptButton"));
        QCOMPARE(secondAnswers.count(), 1);
        // Answering the upper page must leave the first question open.
        QCOMPARE(firstAnswers.count(), 0);

        // With the upper page gone, the first one is the only dialog left. It is rejected, so its
        // answer differs from the one the second question got.
        QObject* remaining = openedDialog();
        QVERIFY(remaining);
        click(footerButton(remaining, "rejectButton"));
        QCOMPARE(firstAnswers.count(), 1);
        QCOMPARE(firstAnswers.at(0).at(0).toInt(), int(QuestionObject::R_Cancel));
    }

    void progressDialogCancelsAndLivesUntilFinished()
    {
        ProgressObject progress(QStringLiteral("Connecting"), QStringLiteral("Connecting to the camera..."));
        QSignalSpy cancels(&progress, &ProgressObject::cancel);
        QSignalSpy readyForDelete(&progress, &ProgressObject::readyForDelete);
        emit m_main.manager()->showProgressDialog(&progress);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        // Tells a hidden page, which still exists, from a deleted one further down.
        QPointer<QObject> guard(dialog);

        // A press outside is no Cancel.
        QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // Gives a wrong close the time to show before the check.
        QTest::qWait(50);
        QVERIFY(dialog->property("visible").toBool());

        progress.update_message(QStringLiteral("Step 2"));
        // The message is found by its place: it must stay the first child of the page's content
        // item.
        QCOMPARE(dialog->property("contentItem").value<QQuickItem*>()->childItems().constFirst()->property("text").toString(),
                 QStringLiteral("Step 2"));

        QVERIFY(footerButton(dialog, "rejectButton"));
        // On a cancelable progress page Escape does what the Cancel button does.
        pressEscape();
        QCOMPARE(cancels.count(), 1);
        QVERIFY(progress.isCanceled());
        // Cancel hides the page, but the object has to live on: the work behind it still runs and
        // reports its end through the same request.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTest::qWait(50);
        QVERIFY2(!guard.isNull(), "a cancelled progress page waits for its request to finish");

        // The test plays the part of the work that ends. readyForDelete must follow within this
        // emit, and only then may the page go.
        emit progress.finished();
        QCOMPARE(readyForDelete.count(), 1);
        QTRY_VERIFY(guard.isNull());
    }

    void progressDialogClosesOnFinishedAndShowsProgress()
    {
        ProgressObject progress(QStringLiteral("Download"), QString());
        // Set before the page is shown, so the page has to take its first state from the request
        // and not only from later changes.
        progress.update_cancelable(false);
        progress.update_indeterminant(false);
        progress.update_progress(50.0);
        emit m_main.manager()->showProgressDialog(&progress);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QPointer<QObject> guard(dialog);
        // Without the right to cancel there must be no button that offers it.
        QVERIFY(!footerButton(dialog, "rejectButton"));
        // The progress is passed on as it stands: 50.0 arrives as 50.0 and is not scaled to 0.5.
        QCOMPARE(dialog->property("progress").toReal(), 50.0);
        QCOMPARE(dialog->property("indeterminant").toBool(), false);

        // The end of the work closes the page, although the user had no means to.
        emit progress.finished();
        QTRY_VERIFY(guard.isNull());
    }

    void textInputDialogAnswersTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("expectedText");
        // The field starts with "HERO " and "Garage" is typed behind it, which gives "HERO
        // Garage". The cancel row types the same, yet its answer must carry an empty text.
        QTest::newRow("ok") << "Garage" << "acceptButton" << int(QuestionObject::R_Ok) << "HERO Garage";
        QTest::newRow("ok with empty text") << "" << "acceptButton" << int(QuestionObject::R_Ok) << "";
        QTest::newRow("cancel") << "Garage" << "rejectButton" << int(QuestionObject::R_Cancel) << "";
    }

    void textInputDialogAnswersTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(int, expected);
        QFETCH(QString, expectedText);

        TextInputObject input(QStringLiteral("Name"), QStringLiteral("Name of the camera"));
        input.update_inputText(typed.isEmpty() ? QString() : QStringLiteral("HERO "));
        // The signature is spelled out to pick the signal that carries the text. A misspelled one
        // would still compile and show only at run time, so isValid is checked next.
        QSignalSpy answers(&input, SIGNAL(finished(QuestionObject::Result,QString)));
        QVERIFY(answers.isValid());
        emit m_main.manager()->showTextInputDialog(&input);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);

        QQuickItem* field = itemProperty(dialog, "contentItem")->findChild<QQuickItem*>(QStringLiteral("textField"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), input.inputText());
        field->forceActiveFocus();
        // Puts the cursor behind the text that is already there; typed at the start, the result
        // would be "GarageHERO ".
        field->setProperty("cursorPosition", field->property("length"));
        typeText(m_main.window, typed);
        click(footerButton(dialog, action.toLatin1()));

        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toInt(), expected);
        QCOMPARE(answers.at(0).at(1).toString(), expectedText);
    }

    void singleSelectionAnswersTheClickedRow()
    {
        ListSelectionObject selection(QStringLiteral("Preset"), ListSelectionObject::SM_SingleSelection);
        // Appended in unsorted order, so that the row's index on the page differs from its index
        // in the list.
        const QStringList labels { QStringLiteral("Night"), QStringLiteral("Beach"), QStringLiteral("Snow") };
        for (const QString& label : labels)
            selection.rows()->append(new KeyValueItem(label, label, nullptr));
        QSignalSpy singles(&selection, &ListSelectionObject::finishedSingle);
        QSignalSpy multiples(&selection, &ListSelectionObject::finished);
        emit m_main.manager()->showListSelectionDialog(&selection);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        // A click on a row is the answer in this mode, so there is no button to confirm it.
        QVERIFY(!footerButton(dialog, "acceptButton"));

        // The rows are listed sorted by label: Beach, Night, Snow.
        QQuickItem* list = itemProperty(dialog, "contentItem");
        // itemAtIndex gives null for a row that has no item yet. The test therefore waits for the
        // count and then forces the layout before it asks for the row.
        QTRY_COMPARE(list->property("count").toInt(), 3);
        QMetaObject::invokeMethod(list, "forceLayout");
        QQuickItem* secondRow = nullptr;
        // Index 1 is "Night" in the sorted page, although it was appended first; "Beach" would
        // come back if the page used the unsorted index.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, secondRow), Q_ARG(int, 1));
        click(secondRow);

        QCOMPARE(singles.count(), 1);
        auto* chosen = singles.at(0).at(0).value<KeyValueItem*>();
        QVERIFY(chosen);
        QCOMPARE(chosen->label(), QStringLiteral("Night"));
        // Only the signal for a single choice may fire, not the one for many.
        QCOMPARE(multiples.count(), 0);
    }

    // Cancel is an answer too: the signal comes once with a null item, so a receiver has to check
    // the pointer.
    void singleSelectionCancelAnswersNull()
    {
        ListSelectionObject selection(QStringLiteral("Preset"), ListSelectionObject::SM_SingleSelection);
        selection.rows()->append(new KeyValueItem(QStringLiteral("Night"), 1, nullptr));
        QSignalSpy singles(&selection, &ListSelectionObject::finishedSingle);
        emit m_main.manager()->showListSelectionDialog(&selection);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        click(footerButton(dialog, "rejectButton"));
        QCOMPARE(singles.count(), 1);
        QCOMPARE(singles.at(0).at(0).value<KeyValueItem*>(), nullptr);
    }

    void multiSelectionWritesCheckedRows_data()
    {
        QTest::addColumn<bool>("checkFirst");
        QTest::addColumn<QString>("action");
        // The first argument of finished tells whether the page was cancelled. The checked rows
        // are not sent along; they are read from the items.
        QTest::addColumn<bool>("canceled");
        QTest::newRow("ok with a row") << true << "acceptButton" << false;
        QTest::newRow("ok with none") << false << "acceptButton" << false;
        QTest::newRow("cancel") << false << "rejectButton" << true;
    }

    void multiSelectionWritesCheckedRows()
    {
        QFETCH(bool, checkFirst);
        QFETCH(QString, action);
        QFETCH(bool, canceled);

        ListSelectionObject selection(QStringLiteral("Modules"), ListSelectionObject::SM_MultiSelection);
        // Kept at hand because the page writes the check mark into this very item.
        auto* first = new KeyValueItem(QStringLiteral("A"), 1, nullptr);
        selection.rows()->append(first);
        selection.rows()->append(new KeyValueItem(QStringLiteral("B"), 2, nullptr));
        QSignalSpy multiples(&selection, &ListSelectionObject::finished);
        emit m_main.manager()->showListSelectionDialog(&selection);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);

        if (checkFirst) {
            QQuickItem* list = itemProperty(dialog, "contentItem");
            QTRY_COMPARE(list->property("count").toInt(), 2);
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 0));
            QVERIFY(row);
            // The box sits near the left edge of the row, so the click goes 30 pixels in and
            // halfway down. mapToScene turns that into window coordinates, which mouseClick needs.
            const QPoint onBox = row->mapToScene(QPointF(30, row->height() / 2)).toPoint();
            QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier, onBox);
            // The mark is in the item as soon as the box is clicked, before OK.
            QVERIFY(first->checked());
        }
        click(footerButton(dialog, action.toLatin1()));

        QCOMPARE(multiples.count(), 1);
        QCOMPARE(multiples.at(0).at(0).toBool(), canceled);
        // Closing the page must leave the mark as it was, also where nothing was checked.
        QCOMPARE(first->checked(), checkFirst);
    }

    void fieldDialogNotCancelableClosesOnEscapeAsOnOk()
    {
        GenericFieldList fields;
        QSignalSpy saves(&fields, &GenericFieldList::save);
        QSignalSpy cancels(&fields, &GenericFieldList::cancel);
        // The first flag is what makes the page cancelable; false leaves it with OK alone. The
        // size of -1 by -1 is an invalid QSize, so no particular size is asked for.
        emit m_main.manager()->showFieldEditDialog(QStringLiteral("Info"), &fields, false, true, QSize(-1, -1));
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QVERIFY(!footerButton(dialog, "rejectButton"));
        // The lone OK sits on the right, as in the message dialog.
        QQuickItem* ok = footerButton(dialog, "acceptButton");
        QVERIFY(ok);
        QQuickItem* footer = itemProperty(dialog, "footer");
        // The left edge of the button has to lie in the right half: in a footer 400 wide, at 200
        // or beyond.
        QVERIFY(ok->mapToItem(footer, QPointF(0, 0)).x() >= footer->width() / 2);

        // A press outside is no answer; Escape is its close, which is its OK.
        QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTest::qWait(50);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(saves.count(), 0);
        pressEscape();
        // With nothing to cancel, Escape counts as OK and saves, and cancel stays silent.
        QCOMPARE(saves.count(), 1);
        QCOMPARE(cancels.count(), 0);
    }

    void fieldDialogCancelableCancelsOnEscape()
    {
        GenericFieldList fields;
        QSignalSpy saves(&fields, &GenericFieldList::save);
        QSignalSpy cancels(&fields, &GenericFieldList::cancel);
        emit m_main.manager()->showFieldEditDialog(QStringLiteral("Options"), &fields, true, true, QSize(-1, -1));
        QVERIFY(openedDialog());
        // The same key on a cancelable page gives the opposite result: cancel once and no save.
        pressEscape();
        QCOMPARE(cancels.count(), 1);
        QCOMPARE(saves.count(), 0);
    }

    void fieldDialogClosedFromCode_data()
    {
        QTest::addColumn<bool>("byTrigger");
        QTest::newRow("close request object") << true;
        QTest::newRow("list's closeDialog") << false;
    }

    void fieldDialogClosedFromCode()
    {
        QFETCH(bool, byTrigger);
        GenericFieldList fields;
        // Handed over in both rows, but only one row fires it. The other closes the page through
        // the list's own signal.
        SignalTriggerObject trigger(nullptr);
        QSignalSpy saves(&fields, &GenericFieldList::save);
        emit m_main.manager()->showFieldEditDialog(QStringLiteral("Pairing"), &fields, true, true, QSize(-1, -1), &trigger);
        QVERIFY(openedDialog());
        if (byTrigger)
            emit trigger.requestCloseDialog();
        else
            emit fields.closeDialog();
        // Closing from code saves, even on a cancelable page where Escape would cancel.
        QCOMPARE(saves.count(), 1);
    }

    void fieldDialogLetsGoOfTheListOnEditingFinished()
    {
        GenericFieldList fields;
        QSignalSpy saves(&fields, &GenericFieldList::save);
        emit m_main.manager()->showFieldEditDialog(QStringLiteral("Info"), &fields, true, true, QSize(-1, -1));
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        // From here on the page must not hold the list any more, so its owner may be done with it
        // while the page is still shown.
        emit fields.editingFinished();
        QCOMPARE(dialog->property("fields").value<QObject*>(), nullptr);
        click(footerButton(dialog, "acceptButton"));
        // The button still works on the page, but no save reaches the list it let go of.
        QCOMPARE(saves.count(), 0);
    }

    // An older camera's settings: the asked size within the window, the whole
    // title, and no choice shown for a setting the camera never reports.
    void cameraSettingsDialogFitsAndShowsNoUnreportedChoice_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("large window") << QSize(1400, 900);
        QTest::newRow("small laptop") << QSize(700, 500);
    }

    void cameraSettingsDialogFitsAndShowsNoUnreportedChoice()
    {
        QFETCH(QSize, window);
        // The window system may apply the new size later, so the test waits for it. The size is
        // not set back: later tests run in the window as it was left here.
        m_main.window->resize(window);
        QTRY_COMPARE(m_main.window->size(), window);
        // The long name makes the title hard to fit. The camera is a local variable, so its page
        // has to be gone before the function returns.
        GoProHero3Camera camera("The camera on the helmet of the second diver of the morning team",
                                CameraModel::GoPro_Hero_3, nullptr);
        camera.loadSettings(3);
        camera.loadJsonAppValues(3);
        m_main.manager()->registerCamera(&camera);
        camera.showSettings();
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QQuickItem* popup = itemProperty(dialog, "contentItem");
        QVERIFY(popup);
        // The page asks for 800 by 600 but takes at most 98 percent of the window. At 1400 by 900
        // it gets the full 800 by 600, at 700 by 500 it gets 686 by 490.
        QCOMPARE(dialog->property("width").toReal(), qMin(window.width() * 0.98, 800.0));
        QCOMPARE(dialog->property("height").toReal(), qMin(window.height() * 0.98, 600.0));
        const qreal x = dialog->property("x").toReal();
        const qreal y = dialog->property("y").toReal();
        // A page of the right size could still hang over an edge, so its position is checked as
        // well.
        QVERIFY(x >= 0 && x + dialog->property("width").toReal() <= window.width());
        QVERIFY(y >= 0 && y + dialog->property("height").toReal() <= window.height());

        QQuickItem* title = itemProperty(dialog, "header");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), "Camera settings: " + camera.name());
        // Both checks are needed: a title wider than the page would not be truncated by itself,
        // yet its end would lie outside the page.
        QVERIFY(!title->property("truncated").toBool());
        QVERIFY(title->width() <= dialog->property("width").toReal());

        for (const char* label : {"Preview", "Locate Camera"}) {
            QQuickItem* editor = rowEditor(popup, QString::fromLatin1(label));
            QVERIFY2(editor, label);
            // An index of -1 is how a combo box says that nothing is chosen. Index 0 would show
            // the first option as if the camera had reported it.
            QCOMPARE(editor->property("currentIndex").toInt(), -1);
            QCOMPARE(editor->property("displayText").toString(), QString());
        }
        // Accepts the page by its own method, as the answer itself is not tested here; the wait
        // below lets the page go while the camera still exists.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        camera.disconnect();
    }

    void toastFadesInAndRemovesItself()
    {
        emit m_main.manager()->showToast(QStringLiteral("Saved"), true, 1200);
        QList<QObject*> toasts = m_main.openPages("QQuickRectangle");
        // Other rectangles in the window can have the same class name. Only those with a fadeTime
        // property are toasts, so the rest is dropped from the list.
        toasts.erase(std::remove_if(toasts.begin(), toasts.end(),
                                    [](QObject* item) { return !item->property("fadeTime").isValid(); }),
                     toasts.end());
        QCOMPARE(toasts.size(), 1);
        QPointer<QObject> toast(toasts.constFirst());
        QCOMPARE(toast->property("message").toString(), QStringLiteral("Saved"));
        // The true flag in the signal is what makes the toast red.
        QCOMPARE(toast->property("color").value<QColor>(), QColor(Qt::red));
        // The pointer is tested on each poll, because the toast may delete itself while the test
        // waits. An opacity above 0.85 is enough, so the toast need not become fully opaque.
        QTRY_VERIFY_WITH_TIMEOUT(toast && toast->property("opacity").toReal() > 0.85, 1000);
        // Nothing is clicked: the toast has to delete itself, not just fade to invisible.
        QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
    }
};

QTEST_MAIN(TestDialogPages)
#include "tst_dialogpages.moc"
