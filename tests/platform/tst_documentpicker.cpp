#include "platform/ios/documentpicker.h"
#include "platform/ios/iosdocumentopener.h"
#include "platform/ios/iosdocumentpicker.h"
#include "platform/ios/sharesheet.h"
#include "urlrecorder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// Answers each pick from a script: a path, or an empty path for a dismissal.
class ScriptedPicker : public DocumentPicker
{
public:
    // Used up from the front by open and save requests alike. takeFirst() needs a non-empty list,
    // so a test has to supply at least one entry for each request it makes.
    QStringList answers;
    int picks = 0;
    // Answers before returning, so the requester has its result inside startPicking() and the test
    // can check it without running the event loop.
    void pick(QObject *, const QString &, const QString &, Answer answer) override
    {
        ++picks;
        answer(answers.takeFirst());
    }
    void pickSaveName(QObject *, const QString &, const QString &, const QString &, Answer answer) override
    {
        answer(answers.takeFirst());
    }
};

// Keeps the paths and reports success for each, so a test can see what was handed over with
// nothing being opened.
class RecordingShareSheet : public ShareSheet
{
public:
    QStringList shared;
    bool shareFile(const QString &localPath) override
    {
        shared << localPath;
        return true;
    }
};

// Searches the top-level windows because the code under test creates the dialog out of the test's
// reach. A dialog that is hidden but not yet deleted counts as gone; null means that none is
// showing.
QFileDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestDocumentPicker : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        DocumentPickerBackend::select(nullptr);
        ShareSheetBackend::select(nullptr);
    }

    void eachPickIsAnsweredWithPathOrError()
    {
        ScriptedPicker picker;
        picker.answers = QStringList{QStringLiteral("/imports/script.json"), QString()};
        DocumentPickerBackend::select(&picker);
        IOSDocumentPicker requester;
        QString seenInside;
        // Reads the name while the signal is being emitted. The requester must store the path
        // before it emits, and a check made after the call could not tell the two orders apart.
        connect(&requester, &IOSDocumentPicker::documentOpened, this, [&] { seenInside = requester.filename(); });
        QSignalSpy opened(&requester, &IOSDocumentPicker::documentOpened);

        requester.startPicking();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0), (QVariantList{false, QStringLiteral("/imports/script.json")}));
        QCOMPARE(seenInside, QStringLiteral("/imports/script.json"));

        requester.startPicking();
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.at(1), (QVariantList{true, QString()}));
        // A dismissal also clears the name left by the pick before it.
        QCOMPARE(requester.filename(), QString());
        QCOMPARE(picker.picks, 2);
    }

    void fileDialogAnswersASelection()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        IOSDocumentPicker requester;
        QSignalSpy opened(&requester, &IOSDocumentPicker::documentOpened);
        requester.startPicking();
        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        dialog->selectFile(file.fileName());
        // QFileDialog makes accept() protected while QDialog has it public. The call through the
        // base class still reaches the file dialog's own override.
        static_cast<QDialog *>(dialog)->accept();
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first(), (QVariantList{false, file.fileName()}));
        QTest::qWait(10);
        QCOMPARE(opened.count(), 1);
    }

    void dismissedFileDialogAnswers_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel") << 0;
        QTest::newRow("window closed") << 1;
        // Deleting a visible dialog emits neither rejected() nor finished(), so this answer has to
        // be triggered by something else, such as the dialog's destruction.
        QTest::newRow("dialog destroyed") << 2;
    }
    void dismissedFileDialogAnswers()
    {
        QFETCH(int, how);
        IOSDocumentPicker requester;
        QSignalSpy opened(&requester, &IOSDocumentPicker::documentOpened);
        requester.startPicking();
        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        if (how == 0)
            dialog->reject();
        else if (how == 1)
            dialog->close();
        else
            delete dialog;
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first(), (QVariantList{true, QString()}));
        QTest::qWait(10);
        QCOMPARE(opened.count(), 1);
        QTRY_VERIFY(!openDialog());
    }

    void saveDialogOffersTheStartNameAndAnswersOnce_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void saveDialogOffersTheStartNameAndAnswersOnce()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        // The folder is new and empty, so the name is free and accepting it raises no question
        // about overwriting.
        const QString start = folder.filePath(QStringLiteral("script_1.cjs"));
        FileDialogDocumentPicker picker;
        QObject context;
        QStringList answers;
        picker.pickSaveName(&context, QStringLiteral("Export script"), start,
                            QStringLiteral("Scripts (*.cjs);;All files (*)"),
                            [&answers](const QString &path) { answers << path; });

        QFileDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Export script"));
        QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("Scripts (*.cjs)"), QStringLiteral("All files (*)")}));
        QCOMPARE(dialog->selectedFiles(), QStringList{start});
        if (accept)
            static_cast<QDialog *>(dialog)->accept();
        else
            dialog->reject();
        // Holds one entry in both cases: the start path, or an empty string for a cancel. A list
        // with one empty string differs from an empty list, so a cancel that never answers fails
        // too.
        const QStringList expected{accept ? start : QString()};
        QTRY_COMPARE(answers, expected);
        QTest::qWait(10);
        QCOMPARE(answers, expected);
        QTRY_VERIFY(!openDialog());
    }

    void requesterGoneClosesTheDialogWithoutAnswer()
    {
        // Created on the heap so that the test can end the requester's life while its dialog is
        // still open.
        auto *requester = new IOSDocumentPicker;
        requester->startPicking();
        QVERIFY(openDialog());
        delete requester;
        QTRY_VERIFY(!openDialog());
    }

    void shareHandsTheFileToTheSelectedSheet()
    {
        RecordingShareSheet sheet;
        ShareSheetBackend::select(&sheet);
        IOSDocumentOpener opener;
        QVERIFY(opener.shareFile(QStringLiteral("/media/GOPR0001.JPG")));
        QCOMPARE(sheet.shared, QStringList{QStringLiteral("/media/GOPR0001.JPG")});
    }

    void desktopShareOpensExistingFilesOnly()
    {
        UrlRecorder recorder;
        recorder.install();
        QTemporaryFile file;
        QVERIFY(file.open());
        DesktopShareSheet sheet;
        // Nothing exists under the longer name, so the call must return false. The single URL
        // expected below then has to come from the second call.
        QVERIFY(!sheet.shareFile(file.fileName() + QStringLiteral(".missing")));
        QVERIFY(sheet.shareFile(file.fileName()));
        QTRY_COMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(file.fileName())});
    }
};

QTEST_MAIN(TestDocumentPicker)
#include "tst_documentpicker.moc"
