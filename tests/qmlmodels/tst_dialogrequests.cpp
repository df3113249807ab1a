/*
 * Checks the objects that carry a dialog request from C++ to the user interface and bring the
 * answer back: questions, progress, text input, list selection and file picking. Setters return
 * whether they changed anything and emit only then, which the tests prove with return values and
 * spies together. Answers travel as signals, such as finished or pickingFinished, and the tests
 * emit or trigger them in place of a dialog.
 */
#include "qmlmodels/filepickerobject.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/textinputobject.h"

#include <QSignalSpy>
#include <QtTest>

class TestDialogRequests : public QObject
{
    Q_OBJECT

private slots:
    void settersEmitOnlyOnChange()
    {
        QuestionObject question("Title", "Message");
        QSignalSpy titles(&question, &QuestionObject::titleChanged);
        // The title already equals the one from the constructor, so this returns false and the spy
        // below sees just the second update.
        QVERIFY(!question.update_title("Title"));
        QVERIFY(question.update_title("Other"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.at(0).at(0).toString(), QString("Other"));
        QCOMPARE(question.questionType(), QuestionObject::QT_OkCancel);
        QVERIFY(question.update_questionType(QuestionObject::QT_YesNo));
        QVERIFY(!question.update_questionType(QuestionObject::QT_YesNo));
    }

    // A question that deletes several files names them, the first five at
    // most, so that a wrong selection shows before the answer.
    void aDeleteQuestionNamesItsFiles_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("names");
        QTest::newRow("one") << 1 << "f1";
        QTest::newRow("three") << 3 << "f1\nf2\nf3";
        QTest::newRow("five") << 5 << "f1\nf2\nf3\nf4\nf5";
        // Five names are the limit: a sixth file is replaced by a count, 6 - 5 = 1, and forty
        // files leave 35. With exactly five there is no closing line.
        QTest::newRow("six") << 6 << "f1\nf2\nf3\nf4\nf5\nand 1 more";
        QTest::newRow("forty") << 40 << "f1\nf2\nf3\nf4\nf5\nand 35 more";
    }

    void aDeleteQuestionNamesItsFiles()
    {
        QFETCH(int, count);
        QFETCH(QString, names);
        QStringList files;
        for (int i = 1; i <= count; ++i)
            files << QStringLiteral("f%1").arg(i);
        // A blank line separates the question from the names, hence the two line breaks.
        QCOMPARE(QuestionObject::namingFiles(QStringLiteral("Delete?"), files), QStringLiteral("Delete?\n\n") + names);
    }

    void progressStartsIndeterminateAndCancelsOnce()
    {
        ProgressObject progress("Title", "Working");
        QVERIFY(progress.indeterminant());
        QVERIFY(progress.cancelable());
        QCOMPARE(progress.progress(), 0.0);
        QVERIFY(!progress.isCanceled());

        QList<bool> seenByOwner;
        // The handler reads isCanceled while cancel is being delivered, so it proves that the flag
        // is already set when an owner's slot runs.
        connect(&progress, &ProgressObject::cancel, this,
                [&] { seenByOwner << progress.isCanceled(); });
        QSignalSpy canceled(&progress, &ProgressObject::isCanceledChanged);
        emit progress.cancel();
        // The second cancel still reaches the owner, but the flag is already true and
        // isCanceledChanged stays at one emission.
        emit progress.cancel();
        QCOMPARE(seenByOwner, (QList<bool>{true, true}));
        QCOMPARE(canceled.count(), 1);
        QCOMPARE(canceled.at(0).at(0).toBool(), true);
    }

    void textInputAnswersWithTheText()
    {
        TextInputObject input("Name", "Enter a name");
        QSignalSpy answers(&input, &TextInputObject::finished);
        QVERIFY(input.update_placeholder("name"));
        // An empty text is a valid answer: the result alone tells that the user confirmed.
        emit input.finished(QuestionObject::R_Ok, QString());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).value<QuestionObject::Result>(), QuestionObject::R_Ok);
        QVERIFY(answers.at(0).at(1).toString().isEmpty());
    }

    void listSelectionShowsTheRowsItIsGiven()
    {
        ListSelectionObject selection("Pick", ListSelectionObject::SM_MultiSelection);
        QVERIFY(selection.message().isEmpty());
        QCOMPARE(selection.selectedIndex(), -1);
        QCOMPARE(selection.rows()->count(), 0);
        KeyValueItemList *own = selection.rows();
        own->append(new KeyValueItem("b", 2));
        own->append(new KeyValueItem("a", 1));
        // The rows went in as b, a, so getting a first shows that the view sorts by label and
        // leaves the order of rows() alone.
        QCOMPARE(selection.sortedRows()->get(0)->label(), QString("a"));

        KeyValueItemList mine;
        mine.append(new KeyValueItem("z", 26));
        // Replacing the rows must also switch the sorted view to the new list; its count drops
        // from two to one.
        QVERIFY(selection.update_rows(&mine));
        QCOMPARE(selection.sortedRows()->rowCount(), 1);
        QCOMPARE(selection.sortedRows()->get(0)->label(), QString("z"));
        // The replaced list stays a child of the selection, and the new one keeps its null parent.
        // This matters for mine, which lives on the stack and must not be deleted by a parent.
        QCOMPARE(own->parent(), &selection);
        QCOMPARE(mine.parent(), nullptr);
    }

    void filePickerFilter_data()
    {
        QTest::addColumn<QList<FilePickerExtension>>("extensions");
        QTest::addColumn<QString>("filter");
        QTest::newRow("none") << QList<FilePickerExtension>{} << QString();
        QTest::newRow("one") << QList<FilePickerExtension>{{"Scripts", {"*.cjs"}}}
                             << QString("Scripts (*.cjs)");
        QTest::newRow("two")
            << QList<FilePickerExtension>{{"All files", {"*.*"}}, {"Pictures", {"*.jpg", "*.png"}}}
            << QString("All files (*.*);;Pictures (*.jpg *.png)");
        // An entry without patterns keeps its name and gets empty parentheses.
        QTest::newRow("without patterns") << QList<FilePickerExtension>{{"Odd", {}}}
                                          << QString("Odd ()");
    }

    void filePickerFilter()
    {
        QFETCH(QList<FilePickerExtension>, extensions);
        QFETCH(QString, filter);
        FilePickerObject picker;
        picker.update_extensions(extensions);
        QCOMPARE(picker.fileDialogFilter(), filter);
    }

    void scriptExtensionsFollowTheTextTable()
    {
        FilePickerObject picker;
        picker.update_extensions(FilePickerObject::scriptExtensions(false));
        QCOMPARE(picker.fileDialogFilter(), QString("Scripts (*.cjs)"));
        // With true an entry for all files is put ahead of the scripts, so it comes first in the
        // filter.
        picker.update_extensions(FilePickerObject::scriptExtensions(true));
        QCOMPARE(picker.fileDialogFilter(), QString("All files (*.*);;Scripts (*.cjs)"));
    }

    void filePickerCreateSetsWhatDiffers()
    {
        const QList<FilePickerExtension> scripts{{"Scripts", {"*.cjs"}}};
        for (auto mode : {FilePickerObject::FSM_Single, FilePickerObject::FSM_Save}) {
            // The picker comes back without a parent, so the caller owns it; the scoped pointer
            // deletes it at the end of each round, also when a check fails and returns early.
            QScopedPointer<FilePickerObject> picker(
                FilePickerObject::create("Import", "/tmp", scripts, mode));
            QCOMPARE(picker->parent(), nullptr);
            QCOMPARE(picker->selectionMode(), mode);
            QCOMPARE(picker->title(), QString("Import"));
            QCOMPARE(picker->nonPersistentExtensions(), QSet<QString>{"zip"});
            QSignalSpy extensions(picker.data(), &FilePickerObject::extensionsChanged);
            // The list is built anew here, so the false result shows that extensions are compared
            // by content.
            QVERIFY(!picker->update_extensions({{"Scripts", {"*.cjs"}}}));
            QCOMPARE(extensions.count(), 0);
        }
    }

    void filePickerAnswersExactlyOnce()
    {
        FilePickerObject picker;
        QSignalSpy answers(&picker, &FilePickerObject::pickingFinished);
        QVERIFY(picker.answer({"/tmp/a.cjs"}));
        // The first answer wins: a later one, here with no files, returns false, emits nothing and
        // leaves the chosen path as the recorded result.
        QVERIFY(!picker.answer());
        QVERIFY(picker.isAnswered());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toStringList(), QStringList{"/tmp/a.cjs"});
    }
};

QTEST_MAIN(TestDialogRequests)
#include "tst_dialogrequests.moc"
