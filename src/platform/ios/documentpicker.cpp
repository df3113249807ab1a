#include "platform/ios/documentpicker.h"

#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace {

void openAnsweringOnce(QFileDialog *dialog, QObject *context, const DocumentPicker::Answer &answer)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answered = std::make_shared<bool>(false);
    const auto answerOnce = [answer, answered, guard = QPointer<QObject>(context)](const QString &path) {
        if (*answered || !guard)
            return;
        *answered = true;
        answer(path);
    };
    QObject::connect(dialog, &QFileDialog::fileSelected, context, answerOnce);
    // Closing the window, Escape and Cancel all end in finished(); a selection
    // has been answered by then, so this answers only the dismissal.
    QObject::connect(dialog, &QFileDialog::finished, context, [answerOnce] { answerOnce(QString()); });
    QObject::connect(dialog, &QObject::destroyed, context, [answerOnce] { answerOnce(QString()); });
    QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
    dialog->open();
}

} // namespace

DocumentPicker::~DocumentPicker() = default;

void FileDialogDocumentPicker::pick(QObject *context, const QString &startFolder, const QString &filter, Answer answer)
{
    const QString folder = startFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                 : startFolder;
    auto *dialog = new QFileDialog(nullptr, QString(), folder);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!filter.isEmpty())
        dialog->setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    openAnsweringOnce(dialog, context, answer);
}

void FileDialogDocumentPicker::pickSaveName(QObject *context, const QString &title, const QString &startName,
                                            const QString &filter, Answer answer)
{
    // Given a file path, the dialog opens in its folder with the name filled in.
    auto *dialog = new QFileDialog(nullptr, title, startName);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!filter.isEmpty())
        dialog->setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    openAnsweringOnce(dialog, context, answer);
}
