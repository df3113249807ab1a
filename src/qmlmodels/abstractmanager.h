#pragma once

#include "qmlmodels/filepickerobject.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/signaltriggerobject.h"
#include "qmlmodels/textinputobject.h"

#include <QSize>
#include <QWidget>

// The sender side of the traffic between logic and interface: signals that
// ask the interface for dialogs, forms, toasts, a file picker or closing
// pages. Components that are not the application manager emit same-named
// signals of their own, which the manager forwards (forwardDialogSignals).
class AbstractManager : public QObject
{
    Q_OBJECT

public:
    explicit AbstractManager(QObject *parent = nullptr);

    // Connects every signal of source that has the signature of one of these
    // signals to it, so that each emission on source is emitted here exactly
    // once: a signal with default arguments is connected by its full form
    // only, and connecting the same source again adds nothing. Returns the
    // number of signals of source that are forwarded.
    int forwardDialogSignals(QObject *source);

Q_SIGNALS:
    void showMessageDialog(const QString &title, const QString &message,
                           QWidget *parentWidget = nullptr);
    void showQuestionDialog(QuestionObject *info);
    void showProgressDialog(ProgressObject *info);
    void showListSelectionDialog(ListSelectionObject *info);
    void showTextInputDialog(TextInputObject *info);
    void showFieldEditDialog(const QString &title, GenericFieldList *fields, bool cancelable,
                             bool modal, const QSize &dialogSize,
                             SignalTriggerObject *requestCloseObject = nullptr,
                             QWidget *parentWidget = nullptr);
    void showFieldEditPage(const QString &title, GenericFieldList *fields,
                           MenuInfoItemList *bottomMenus, MenuInfoItemList *topMenus,
                           bool cancelable, bool modal, const QSize &dialogSize);
    void requestCurrentSubViewClose(int windowId);
    void requestAllSubViewsClose();
    void showToast(const QString &message, bool useAlternativeColor, int duration = 3000);
    void requestFilePicker(FilePickerObject *info);
};
