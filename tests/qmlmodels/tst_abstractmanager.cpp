/*
 * Checks how an AbstractAppManager passes on the dialog signals of another object, and how an
 * AbstractQmlHelper refills its menus when its manager changes. The tests count emissions with
 * QSignalSpy, so a doubled connection or a needless notification shows as a wrong count.
 * PageController records the manager it sees at each fillMenus call, which lets the last test
 * compare the refills with the appManagerChanged emissions.
 */
#include "app/abstractappmanager.h"
#include "qmlmodels/abstractqmlhelper.h"

#include <QSignalSpy>
#include <QtTest>

// A component with dialog signals of its own, as cameras and Wifi
// managers have, some of them with default arguments.
class DialogSource : public QObject
{
    Q_OBJECT

signals:
    void showMessageDialog(QString title, QString message, QWidget *parentWidget = nullptr);
    void showFieldEditDialog(QString title, GenericFieldList *fields, bool cancelable, bool modal,
                             QSize dialogSize, SignalTriggerObject *requestCloseObject = nullptr,
                             QWidget *parentWidget = nullptr);
    void showQuestionDialog(QuestionObject *info);
    void showToast(QString message, bool useAlternativeColor);
    void unrelated();
};

class PageController : public AbstractQmlHelper
{
    Q_OBJECT

public:
    using AbstractQmlHelper::AbstractQmlHelper;
    QList<AbstractAppManager *> filledFor;

protected:
    void fillMenus() override
    {
        // Recorded before the menus are touched and also for a null manager, so filledFor holds
        // one entry per call.
        filledFor << appManager();
        // Clearing first keeps a refill from stacking a second Reload on the previous one, and
        // leaves the menu empty when the manager is null.
        topMenus()->clear();
        if (appManager())
            topMenus()->addMenuEntry("Reload", {}, true);
    }
};

class TestAbstractManager : public QObject
{
    Q_OBJECT

private slots:
    void forwardedSignalsArriveOnce()
    {
        AbstractAppManager manager;
        DialogSource source;
        // Three of the five signals are connected: showToast lacks the manager's third argument,
        // and unrelated is not counted. The repeated call returns 3 again, while the counts of 1
        // below prove that it added no second connection.
        QCOMPARE(manager.forwardDialogSignals(&source), 3);
        QCOMPARE(manager.forwardDialogSignals(&source), 3);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        QSignalSpy forms(&manager, &AbstractManager::showFieldEditDialog);
        QSignalSpy questions(&manager, &AbstractManager::showQuestionDialog);
        QSignalSpy toasts(&manager, &AbstractManager::showToast);

        emit source.showMessageDialog("Title", "Short form");
        GenericFieldList fields;
        emit source.showFieldEditDialog("Form", &fields, true, true, QSize(-1, -1));
        QuestionObject question("Q", "?");
        emit source.showQuestionDialog(&question);

        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(1).toString(), QString("Short form"));
        // The emit names two arguments; the default parent widget still arrives as the third.
        QCOMPARE(messages.at(0).at(2).value<QWidget *>(), nullptr);
        QCOMPARE(forms.count(), 1);
        QCOMPARE(forms.at(0).at(1).value<GenericFieldList *>(), &fields);
        QCOMPARE(questions.count(), 1);
        // A signal whose arguments differ from the manager's is not forwarded.
        emit source.showToast("toast", false);
        QCOMPARE(toasts.count(), 0);
    }

    void shortToastFormSendsTheDefaultDuration()
    {
        AbstractAppManager manager;
        QSignalSpy toasts(&manager, &AbstractManager::showToast);
        emit manager.showToast("Saved", false);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).at(2).toInt(), 3000);
    }

    void menusAreFilledOnEveryManagerChange()
    {
        AbstractAppManager first;
        AbstractAppManager second;
        PageController controller;
        QCOMPARE(controller.topMenus()->parent(), &controller);
        QCOMPARE(controller.bottomMenus()->parent(), &controller);
        QSignalSpy changes(&controller, &AbstractQmlHelper::appManagerChanged);

        QVERIFY(controller.set_appManager(&first));
        // Setting the same manager again returns false and refills nothing, so the four calls give
        // three changes.
        QVERIFY(!controller.set_appManager(&first));
        QVERIFY(controller.set_appManager(&second));
        QVERIFY(controller.set_appManager(nullptr));

        QCOMPARE(changes.count(), 3);
        QCOMPARE(controller.filledFor,
                 (QList<AbstractAppManager *>{&first, &second, nullptr}));
        QCOMPARE(controller.topMenus()->count(), 0);
    }
};

QTEST_MAIN(TestAbstractManager)
#include "tst_abstractmanager.moc"
