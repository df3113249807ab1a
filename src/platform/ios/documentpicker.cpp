#include "platform/ios/documentpicker.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

namespace {

// The window the dialog is asked from: the one with the keyboard, else the
// application's first shown window.
QWindow* owningWindow()
{
    if (QWindow* focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            return window;
    }
    return nullptr;
}

// A dialog without a parent widget belongs to no window: it opened centred on
// the screen and the window manager could put the window over it. It is
// made the window's own and centred on it, inside the screen.
void placeOver(QFileDialog* dialog, QWindow* owner)
{
    if (!owner)
        return;
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle())
        handle->setTransientParent(owner);
    const QRect frame = dialog->frameGeometry();
    QRect placed(QPoint(0, 0), frame.size());
    placed.moveCenter(owner->geometry().center());
    if (QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(qMax(room.left(), qMin(placed.left(), room.right() + 1 - placed.width())));
        placed.moveTop(qMax(room.top(), qMin(placed.top(), room.bottom() + 1 - placed.height())));
    }
    dialog->move(placed.topLeft());
}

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
    QWindow* owner = owningWindow();
    dialog->open();
    placeOver(dialog, owner);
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
