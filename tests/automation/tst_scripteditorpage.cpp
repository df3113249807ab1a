#include "quickpagetest.h"
#include "fakecamera.h"

#include "automation/abstractscriptitem.h"
#include "automation/automationpresets.h"
#include "automation/scriptitemlist.h"
#include "automation/scriptmanager.h"
#include "storage/databasemanager.h"
#include "storage/dbkeyvalueitem.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QtTest>
#include <memory>

using namespace QuickPageTest;

// The script editor in the application's own window, driven as a user does it:
// modules and steps dragged with the mouse, steps moved and modules added by
// keyboard, at the sizes of a laptop and of a full-HD screen. With
// LUMIVANTA_PAGE_SHOTS naming a folder, pictures taken during and after the
// drags stay there.
class TestScriptEditorPage : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    std::unique_ptr<FakeCamera> m_camera;

    QObject* stack() const { return m_main.window->findChild<QObject*>(QStringLiteral("stackView")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem* currentPage() const { return stack()->property("currentItem").value<QQuickItem*>(); }

    QQuickItem* page() const
    {
        QQuickItem* item = currentPage();
        return item && item->objectName() == QLatin1String("scriptEditorPage") ? item : nullptr;
    }
    ScriptManager* controller() const { return page()->findChild<ScriptManager*>(QStringLiteral("scriptManager")); }
    ScriptItemList* script() const { return controller()->script(); }
    QQuickItem* scriptList() const { return findItem(page(), QStringLiteral("scriptList")); }
    QQuickItem* moduleList() const { return findItem(page(), QStringLiteral("moduleList")); }

    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("LUMIVANTA_PAGE_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QTest::qWait(100);
        m_main.window->screen()->grabWindow(m_main.window->winId()).save(folder + "/" + name + ".png");
    }

    // The editor with a loaded script of wait steps named by their unique ids.
    bool openEditor(const QSize& size, const QStringList& ids)
    {
        m_main.window->resize(size);
        if (!QTest::qWaitFor([&] { return m_main.window->size() == size; }, TestTime::ms(2000)))
            return false;
        emit m_main.manager()->showScriptingToolPage(m_camera.get());
        if (!QTest::qWaitFor([this] { return page() && !stack()->property("busy").toBool(); }, TestTime::ms(5000)))
            return false;
        if (!QTest::qWaitFor([this] { return moduleList() && moduleList()->property("count").toInt() > 0; }, TestTime::ms(2000)))
            return false;
        QVariantList rows;
        for (const QString& id : ids) {
            rows.append(QVariantMap{{"type", AbstractScriptItem::IT_WaitInterval},
                                    {"data", QVariantMap{{"uniqueid", id}, {"interval", 1000}}}});
        }
        auto* preset = new DbKeyValueItem(5);
        preset->update_label(QStringLiteral("Dragged"));
        preset->update_value(QVariantMap{{"rows", rows}});
        controller()->presetStore()->adopt(preset);
        return QTest::qWaitFor([this, ids] { return scriptList()->property("count").toInt() == ids.size(); }, TestTime::ms(2000));
    }

    AbstractScriptItem* step(int index) const { return script()->items().value(index); }

    static QFileDialog* shownFileDialog()
    {
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget* widget : widgets) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Where a label's text is painted, on the screen.
    static QRectF paintedText(QQuickItem* label)
    {
        const qreal width = label->property("contentWidth").toReal();
        const int align = label->property("effectiveHorizontalAlignment").toInt();
        const qreal left = align == Qt::AlignHCenter ? (label->width() - width) / 2
            : align == Qt::AlignRight                ? label->width() - width
                                                     : 0;
        const QPointF topLeft = label->mapToGlobal(QPointF(left, 0));
        return QRectF(topLeft, QSizeF(width, label->height()));
    }

    QStringList order() const
    {
        QStringList ids;
        for (int i = 0; i < script()->count(); ++i)
            ids << step(i)->uniqueId();
        return ids;
    }

    // A list builds its rows when it is next polished.
    QQuickItem* row(const char* prefix, int index) const
    {
        const QString name = QString::fromLatin1(prefix) + QString::number(index);
        QQuickItem* found = nullptr;
        return QTest::qWaitFor([&] { return (found = findItem(page(), name)) != nullptr; }, TestTime::ms(2000)) ? found : nullptr;
    }

    // A point of a row in the window: the row's left part (clear of its delete
    // button), at the given fraction of its height.
    static QPoint at(QQuickItem* row, qreal heightFraction)
    {
        waitUntilPlaced(row);
        return row->mapToScene(QPointF(row->width() / 3, row->height() * heightFraction)).toPoint();
    }

    QPoint m_pointer;

    void moveTo(const QPoint& point)
    {
        QTest::mouseMove(m_main.window, point, 10);
        m_pointer = point;
    }

    // Press, hold past the page's press-and-hold, move in small steps and
    // release where the pointer is, as a hand does; `held` runs while the row
    // is still held and may move it further.
    void drag(const QPoint& from, const QPoint& to, const std::function<void()>& held = {})
    {
        const int holdMs = page()->property("holdMs").toInt();
        QTest::mousePress(m_main.window, Qt::LeftButton, Qt::NoModifier, from);
        QTest::qWait(holdMs + 150);
        const int steps = 16;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * i / steps);
        if (held)
            held();
        QTest::mouseRelease(m_main.window, Qt::LeftButton, Qt::NoModifier, m_pointer);
    }

    // The form that a newly added step opens, answered so the page is free again.
    void closeStepForm()
    {
        QObject* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = m_main.onlyDialog()) != nullptr; }, TestTime::ms(2000)));
        QVERIFY(waitUntilOpened(dialog));
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
    }

    int moduleIndex(AbstractScriptItem::ItemType type) const
    {
        for (int i = 0; i < controller()->modules()->count(); ++i) {
            if (controller()->modules()->items().at(i)->itemType() == type)
                return i;
        }
        return -1;
    }

    // The rows of the preset as the database holds them.
    QStringList storedOrder(qint64 storageId) const
    {
        QStringList ids;
        DbKeyValueItem prototype(5);
        const auto items = DatabaseManager::instance()->loadStorageItems(&prototype);
        for (AbstractDatabaseStorageItemInterface* item : items) {
            if (item->storageId() == storageId) {
                const QVariantList rows = dynamic_cast<DbKeyValueItem*>(item)->value().toMap().value("rows").toList();
                for (const QVariant& row : rows)
                    ids << row.toMap().value("data").toMap().value("uniqueid").toString();
            }
            delete dynamic_cast<QObject*>(item);
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_main.open());
        m_camera.reset(new FakeCamera);
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
    }

    void cleanup()
    {
        const QList<QObject*> dialogs = m_main.openPages("QQuickDialog");
        for (QObject* dialog : dialogs)
            QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        emit m_main.manager()->requestAllSubViewsClose();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
    }

    void cleanupTestCase()
    {
        delete m_main.engine;
        m_camera.reset();
    }

    void windowSizes_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("laptop") << QSize(1366, 730);
        QTest::newRow("full HD") << QSize(1920, 1050);
    }

    // Both lists are beside each other and in full view.
    void bothListsAreUsable_data() { windowSizes_data(); }
    void bothListsAreUsable()
    {
        QFETCH(QSize, windowSize);
        QVERIFY(openEditor(windowSize, {"a", "b"}));
        const QRectF steps = scriptList()->mapRectToScene(scriptList()->boundingRect());
        const QRectF modules = moduleList()->mapRectToScene(moduleList()->boundingRect());
        QVERIFY(steps.right() <= modules.left());
        QVERIFY(steps.width() >= 2 * modules.width() - 20);
        QVERIFY(modules.width() >= 150 && modules.width() <= 300);
        QVERIFY(modules.bottom() <= m_main.window->height());
        // Every module is reachable on the laptop's screen too.
        const qreal moduleRows = controller()->modules()->count() * row("module_", 0)->height();
        QVERIFY(moduleList()->property("contentHeight").toReal() >= moduleRows);
        QVERIFY(findItem(page(), QStringLiteral("keyboardHint")));
    }

    // The file dialog of an export or an import opens centred on the window,
    // over the script: every step's name stays in sight beside it.
    void stepNamesStayInSightBesideTheFileDialog_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QString>("action");
        for (const char* action : {"startExport", "startImport"}) {
            QTest::addRow("%s, laptop", action) << QSize(1366, 730) << QString::fromLatin1(action);
            QTest::addRow("%s, full HD", action) << QSize(1920, 1050) << QString::fromLatin1(action);
        }
    }

    void stepNamesStayInSightBesideTheFileDialog()
    {
        QFETCH(QSize, windowSize);
        QFETCH(QString, action);
        QVERIFY(openEditor(windowSize, {"a", "b", "c"}));
        QList<QQuickItem*> names;
        for (int i = 0; i < 3; ++i) {
            QQuickItem* name = findItem(row("step_", i), QStringLiteral("stepName"));
            QVERIFY(name && !name->property("text").toString().isEmpty());
            names << name;
        }
        QVERIFY(QMetaObject::invokeMethod(controller(), action.toLatin1().constData()));
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownFileDialog()) != nullptr);
        QTRY_VERIFY(!dialog->frameGeometry().isEmpty());
        const QRect covered = dialog->frameGeometry();
        shot(QStringLiteral("file-dialog-%1-%2x%3").arg(action).arg(windowSize.width()).arg(windowSize.height()));
        for (QQuickItem* name : names) {
            const QRectF text = paintedText(name);
            QVERIFY2(!covered.intersects(text.toAlignedRect()),
                     qPrintable(QStringLiteral("'%1' lies under the dialog").arg(name->property("text").toString())));
        }
        dialog->reject();
        QTRY_VERIFY(!shownFileDialog());
    }

    void dragsModulesAndSteps_data() { windowSizes_data(); }
    void dragsModulesAndSteps()
    {
        QFETCH(QSize, windowSize);
        QVERIFY(openEditor(windowSize, {"a", "b", "c"}));
        const int wait = moduleIndex(AbstractScriptItem::IT_WaitInterval);
        const int record = moduleIndex(AbstractScriptItem::IT_ToggleRecording);
        QVERIFY(wait >= 0 && record >= 0);

        // A module on the lower half of the first step comes second.
        drag(at(row("module_", record), 0.5), at(row("step_", 0), 0.75),
             [this] { shot(QStringLiteral("script-editor-dragging-module")); });
        closeStepForm();
        QCOMPARE(script()->count(), 4);
        QCOMPARE(step(1)->itemType(), AbstractScriptItem::IT_ToggleRecording);
        QCOMPARE(order().mid(2), QStringList({"b", "c"}));
        const QString added = QStringLiteral("r1");
        step(1)->update_uniqueId(added);

        // On the upper half of a step it comes before that step.
        drag(at(row("module_", wait), 0.5), at(row("step_", 3), 0.25));
        closeStepForm();
        QCOMPARE(script()->count(), 5);
        QCOMPARE(step(3)->itemType(), AbstractScriptItem::IT_WaitInterval);
        QCOMPARE(order().at(4), QStringLiteral("c"));
        const QString second = QStringLiteral("w1");
        step(3)->update_uniqueId(second);

        // Below the last step it is appended.
        const QRectF list = scriptList()->mapRectToScene(scriptList()->boundingRect());
        drag(at(row("module_", record), 0.5), QPoint(int(list.center().x()), int(list.bottom()) - 20));
        closeStepForm();
        QCOMPARE(script()->count(), 6);
        QCOMPARE(step(5)->itemType(), AbstractScriptItem::IT_ToggleRecording);
        const QString last = QStringLiteral("r2");
        step(5)->update_uniqueId(last);

        // A step moved down lands where it was dropped, one moved up too; a
        // step dropped on itself stays.
        drag(at(row("step_", 0), 0.5), at(row("step_", 2), 0.75),
             [this] { shot(QStringLiteral("script-editor-dragging-step")); });
        QCOMPARE(order(), QStringList({added, "b", "a", second, "c", last}));
        drag(at(row("step_", 4), 0.5), at(row("step_", 0), 0.25));
        QCOMPARE(order(), QStringList({"c", added, "b", "a", second, last}));
        drag(at(row("step_", 2), 0.5), at(row("step_", 2), 0.7));
        QCOMPARE(order(), QStringList({"c", added, "b", "a", second, last}));
        QVERIFY(m_main.openPages("QQuickDialog").isEmpty());
        shot(QStringLiteral("script-editor-after-drags"));

        // The dragged rows are back in their places, and the order is what
        // the stored script keeps.
        for (int i = 0; i < script()->count(); ++i) {
            QQuickItem* step = row("step_", i);
            QVERIFY(step);
            QCOMPARE(step->findChild<QQuickItem*>(QStringLiteral("stepVisual"))->parentItem(), step);
        }
        controller()->storeLoadedPreset();
        const qint64 id = controller()->loadedPreset()->storageId();
        QVERIFY(id >= 0);
        QCOMPARE(storedOrder(id), order());
    }

    // A step dragged to the bottom edge of a long script scrolls the list
    // and can be dropped there or on a row that was out of view.
    void dragScrollsALongScript()
    {
        QStringList ids;
        for (int i = 0; i < 40; ++i)
            ids << QStringLiteral("s%1").arg(i);
        QVERIFY(openEditor(QSize(1366, 730), ids));
        QQuickItem* list = scriptList();
        QCOMPARE(list->property("contentY").toReal(), list->property("originY").toReal());
        const QRectF area = list->mapRectToScene(list->boundingRect());
        const QPoint nearBottom(int(area.center().x()) - 100, int(area.bottom()) - 8);
        // Held still at the edge until the end shows, it lands among the last rows,
        // not on the row that was under it before the list scrolled.
        drag(at(row("step_", 0), 0.5), nearBottom, [&] {
            QVERIFY(QTest::qWaitFor([list] { return list->property("atYEnd").toBool(); }, TestTime::ms(10000)));
        });
        QCOMPARE(order().indexOf("s0"), 39);
        list->setProperty("contentY", list->property("originY"));

        int dropIndex = -1;
        drag(at(row("step_", 0), 0.5), nearBottom, [&] {
            QVERIFY(QTest::qWaitFor([list] { return list->property("atYEnd").toBool(); }, TestTime::ms(10000)));
            shot(QStringLiteral("script-editor-scrolled-while-dragging"));
            // Back up onto a row that was out of view at the start.
            const QPoint onRow(nearBottom.x(), int(area.bottom()) - 150);
            moveTo(onRow);
            QTest::qWait(100);
            const qreal contentY = list->property("contentY").toReal();
            QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, dropIndex), Q_ARG(qreal, 10),
                                      Q_ARG(qreal, list->mapFromScene(onRow).y() + contentY));
        });
        QVERIFY(dropIndex > 20);
        // Before or after the row under the pointer, with the row itself taken out above it.
        const int landed = order().indexOf("s1");
        QVERIFY2(landed == dropIndex - 1 || landed == dropIndex, qPrintable(QString::number(landed)));
        QStringList others = order();
        others.removeOne("s1");
        ids.removeOne("s1");
        ids.removeOne("s0");
        ids.append("s0");
        QCOMPARE(others, ids);
    }

    // Without a mouse: Ctrl+Up and Ctrl+Down move the current step and the
    // current row follows it; Enter on a module inserts it after the current
    // step.
    void keyboardMovesStepsAndAddsModules()
    {
        QVERIFY(openEditor(QSize(1366, 730), {"a", "b", "c"}));
        QQuickItem* list = scriptList();
        // The page opened in its script, or on the modules where the script
        // was empty then; the script that came since is a Shift+Tab away.
        QTRY_VERIFY(list->hasActiveFocus() || moduleList()->hasActiveFocus());
        if (moduleList()->hasActiveFocus())
            QTest::keyClick(m_main.window, Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(list->hasActiveFocus());
        list->setProperty("currentIndex", 0);

        struct Key { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* expected; int current; };
        const Key keys[] = {
            {Qt::Key_Down, Qt::NoModifier, "a b c", 1},    // plain arrows only change the current row
            {Qt::Key_Up, Qt::NoModifier, "a b c", 0},
            {Qt::Key_Up, Qt::ControlModifier, "a b c", 0}, // the first step stays first
            {Qt::Key_Down, Qt::ControlModifier, "b a c", 1},
            {Qt::Key_Down, Qt::ControlModifier, "b c a", 2},
            {Qt::Key_Down, Qt::ControlModifier, "b c a", 2}, // the last step stays last
            {Qt::Key_Up, Qt::ControlModifier, "b a c", 1},
        };
        for (const Key& k : keys) {
            QTest::keyClick(m_main.window, k.key, k.modifiers);
            QCOMPARE(order().join(' '), QString::fromLatin1(k.expected));
            QCOMPARE(list->property("currentIndex").toInt(), k.current);
            QVERIFY(list->hasActiveFocus());
        }

        // Enter on the current step opens its form.
        QTest::keyClick(m_main.window, Qt::Key_Return);
        closeStepForm();
        QTRY_VERIFY(list->hasActiveFocus());

        // Tab reaches the module list; Enter there inserts after step "a".
        QTest::keyClick(m_main.window, Qt::Key_Tab);
        QTRY_VERIFY2(moduleList()->hasActiveFocus(),
                     m_main.window->activeFocusItem() ? m_main.window->activeFocusItem()->metaObject()->className()
                                                      : "none");
        const int record = moduleIndex(AbstractScriptItem::IT_ToggleRecording);
        moduleList()->setProperty("currentIndex", record);
        shot(QStringLiteral("script-editor-keyboard"));
        QTest::keyClick(m_main.window, Qt::Key_Return);
        closeStepForm();
        QCOMPARE(script()->count(), 4);
        QCOMPARE(step(2)->itemType(), AbstractScriptItem::IT_ToggleRecording);
        QCOMPARE(order().at(3), QStringLiteral("c"));
        QCOMPARE(list->property("currentIndex").toInt(), 2);
    }
};

QTEST_MAIN(TestScriptEditorPage)
#include "tst_scripteditorpage.moc"
