/*
 * Checks the two tables of user-visible texts, the shared AbstractTranslator and the Translator
 * derived from it, through their properties, change signals and setters. A test typically puts a
 * FakeCatalogue in force with InstalledCatalogue, calls retranslate(), and compares the texts and
 * the signals that arrived. SignalOrder and the helpers find texts through the meta-object, so a
 * new text is covered without being named here. The last two tests use the process-wide table from
 * Translator::instance(), which stays alive between them; the others build their own.
 */
#include "settings/globalsettings.h"
#include "texts/translator.h"

#include <QHash>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A catalogue without a file: translates (context, source, disambiguation)
// triples given by the test and nothing else.
class FakeCatalogue : public QTranslator
{
public:
    void add(const char *context, const char *source, const char *disambiguation, const QString &text)
    {
        m_entries.insert(key(context, source, disambiguation), text);
    }
    // A triple that was not added gives a null string. Qt takes that as "no translation", asks the
    // next installed translator and in the end returns the English source, so a test lists just
    // the texts it wants changed.
    QString translate(const char *context, const char *source, const char *disambiguation, int) const override
    {
        return m_entries.value(key(context, source, disambiguation));
    }
    // The base class reports a translator that loaded no file as empty, and installTranslator()
    // returns false for an empty one.
    bool isEmpty() const override { return false; }

private:
    // A null disambiguation and an empty one give the same key: ("AbstractTranslator", "Ok",
    // nullptr) becomes "AbstractTranslator|Ok|".
    static QString key(const char *context, const char *source, const char *disambiguation)
    {
        // The three-argument arg() replaces all placeholders in one pass. Chained arg() calls
        // would also fill a '%1' that is part of the source text, as in the password sentence
        // further down.
        return QStringLiteral("%1|%2|%3").arg(QLatin1String(context), QLatin1String(source),
                                              QLatin1String(disambiguation ? disambiguation : ""));
    }
    QHash<QString, QString> m_entries;
};

// Keeps a catalogue installed for the length of a scope, so that a test which returns early from a
// failed check leaves no translation behind for the next one. It holds a reference: declare the
// catalogue first, so that it is destroyed last.
class InstalledCatalogue
{
public:
    explicit InstalledCatalogue(FakeCatalogue &catalogue) : m_catalogue(catalogue)
    {
        QCoreApplication::installTranslator(&m_catalogue);
    }
    ~InstalledCatalogue() { QCoreApplication::removeTranslator(&m_catalogue); }

private:
    FakeCatalogue &m_catalogue;
};

// Records the order in which the text signals of one table arrive.
class SignalOrder : public QObject
{
    Q_OBJECT
public:
    explicit SignalOrder(QObject *table)
        : m_table(table)
    {
        // The dynamic type's meta-object is used, so a Translator is observed with its own texts
        // and with those of its base. A name declared in both has two signals, and both are
        // recorded under that one name.
        const QMetaObject *meta = table->metaObject();
        // The signals are known just at run time, so the connection is made from QMetaMethod to
        // QMetaMethod, which needs the slot in that form too.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record(QString)"));
        // Starting after QObject's own properties leaves out objectName, which is not a text.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            connect(table, meta->property(i).notifySignal(), this, record);
    }
    QStringList names;

public slots:
    void record(QString)
    {
        // senderSignalIndex() is valid only while a signal is calling this slot, so record() must
        // not be called directly. It is what tells the signals apart, as they all share this one
        // slot.
        const QMetaMethod signal = m_table->metaObject()->method(senderSignalIndex());
        // "strOkChanged" is recorded as "strOk", which can be compared with the property names.
        names << QString::fromLatin1(signal.name()).chopped(int(qstrlen("Changed")));
    }

private:
    QObject *m_table;
};

// Lists the properties the class itself declares, in declaration order; inherited ones lie below
// propertyOffset().
QStringList ownPropertyNames(const QMetaObject *meta)
{
    QStringList names;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << QString::fromLatin1(meta->property(i).name());
    return names;
}

// Sets every text, inherited ones included, to a null string through its update_ slot, so that the
// next pass changes all of them. A failed QVERIFY in here leaves this helper, not the test that
// called it.
void clearAllTexts(Translator &table)
{
    const QMetaObject *meta = table.metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray slot = QByteArray("update_") + property.name();
        // The base table's copies of re-declared names are reached through the base type.
        const QMetaObject *owner = property.enclosingMetaObject();
        // indexOfSlot() searches from the given class towards its base. Asked on Translator, it
        // would find the derived slot for a re-declared name and the base's text would stay
        // filled.
        const QMetaMethod setter = owner->method(owner->indexOfSlot(slot + "(QString)"));
        QVERIFY(setter.invoke(&table, Q_ARG(QString, QString())));
    }
}

} // namespace

class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the shape of both tables: the number of texts, and for each one a signal and a setter
    // slot and no further methods. The counts must be raised when a text is added.
    void tablesDeclareEveryTextAsReadOnlyNotifyingProperty()
    {
        Translator table;
        QCOMPARE(AbstractTranslator::staticMetaObject.propertyCount()
                     - AbstractTranslator::staticMetaObject.propertyOffset(), 110);
        QCOMPARE(Translator::staticMetaObject.propertyCount() - Translator::staticMetaObject.propertyOffset(), 129);
        for (const QMetaObject *meta : {&AbstractTranslator::staticMetaObject, &Translator::staticMetaObject}) {
            QCOMPARE(meta->methodCount() - meta->methodOffset(), 2 * (meta->propertyCount() - meta->propertyOffset()));
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                QVERIFY2(!property.isWritable() && property.hasNotifySignal(), property.name());
                // The n-th property must be announced by the n-th signal of its class, so a text
                // inserted in one list but not at the same place in the other fails here.
                QCOMPARE(property.notifySignalIndex() - meta->methodOffset(), i - meta->propertyOffset());
                // Reading through the base's meta-object returns the base's own text for a
                // re-declared name, so both of them are checked.
                QVERIFY2(!property.read(&table).toString().isEmpty(), property.name());
            }
        }
    }

    void newTableHoldsEnglishSources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("shared") << "strOk" << "Ok";
        QTest::newRow("short form") << "strMinute" << "Min.";
        QTest::newRow("placeholder kept") << "strErrorCopyingFile" << "Error while saving file to '%1'.";
        QTest::newRow("source spelling kept") << "strDeleteItemQuestion" << "Do you realy want to remove the item?";
        QTest::newRow("own") << "strTestWifi" << "Test Wifi";
        QTest::newRow("own placeholder") << "strConnectingToWifiNetwork" << "Connecting to Wifi network '%1'...";
        QTest::newRow("re-declared") << "strCancel" << "Cancel";
        QTest::newRow("copy taken before its source")
            << "strGoProSession5_Wifi5"
            << "The Wifi name and password are now shown. These will be required in the next step. "
               "Continue with the 'Next' button.";
        QTest::newRow("copy") << "strGoProHero4_Wifi5"
                              << "The camera screen now shows a four digit PIN code and the camera Wifi is enabled "
                                 "(the blue light blinks). The pairing code will be required in one of the next "
                                 "steps. Continue with the 'Next' button.";
    }
    void newTableHoldsEnglishSources()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Translator table;
        // An unknown property name reads as an invalid variant and so as an empty string, which
        // makes a misspelt row fail too.
        QCOMPARE(table.property(name.toLatin1()).toString(), text);
    }

    void phoneScreenInstructionsUseDesktopWording()
    {
        Translator table;
        QVERIFY(!table.strIOSManualWifiGeneralInstruction1().contains(QLatin1String("iOS")));
        QVERIFY(!table.strAndroidManualWifiGeneralInstruction1().contains(QLatin1String("Android")));
    }

    void baseTableStartsEmptyAndFillsInPassOrder()
    {
        AbstractTranslator table;
        // Constructing the shared table alone fills nothing; retranslate() does. A Translator, by
        // contrast, has its texts once constructed.
        QVERIFY(table.strOk().isNull());
        SignalOrder order(&table);

        table.retranslate();

        // The pass follows declaration order except for the four texts moved below. As every text
        // changes from null to its English source, each is expected exactly once.
        QStringList expected = ownPropertyNames(&AbstractTranslator::staticMetaObject);
        // The name is removed before the anchor is looked up, so the index belongs to the
        // shortened list: moving N before A in "X A N" leaves "X A", finds A at 1 and gives "X N
        // A".
        const auto moveBefore = [&expected](const QString &name, const QString &anchor) {
            expected.removeOne(name);
            expected.insert(expected.indexOf(anchor), name);
        };
        moveBefore(QStringLiteral("strReset"), QStringLiteral("strApply"));
        moveBefore(QStringLiteral("strHelp"), QStringLiteral("strWebsite"));
        moveBefore(QStringLiteral("strHome"), QStringLiteral("strClear"));
        expected.removeOne(QStringLiteral("strErrorDeletingFile"));
        expected.insert(expected.indexOf(QStringLiteral("strDescending")) + 1, QStringLiteral("strErrorDeletingFile"));
        QCOMPARE(order.names, expected);

        // A second pass finds each text already in place and so must stay silent.
        order.names.clear();
        table.retranslate();
        QVERIFY(order.names.isEmpty());
    }

    void passEmitsOnlyChangedTexts()
    {
        Translator table;
        SignalOrder order(&table);
        table.retranslate();
        QVERIFY(order.names.isEmpty());

        FakeCatalogue catalogue;
        catalogue.add("AbstractTranslator", "Ok", nullptr, QStringLiteral("Jawohl"));
        catalogue.add("Translator", "Next", nullptr, QStringLiteral("Weiter"));
        InstalledCatalogue installed(catalogue);
        table.retranslate();
        // The shared texts are renewed before the application's own, hence strOk ahead of strNext.
        // The exact list also shows that no untouched text was announced.
        QCOMPARE(order.names, (QStringList{QStringLiteral("strOk"), QStringLiteral("strNext")}));
        QCOMPARE(table.strOk(), QStringLiteral("Jawohl"));
        QCOMPARE(table.property("strNext").toString(), QStringLiteral("Weiter"));
    }

    void clearedTableRefillsOwnTextsInOrderWithCopiesAfterSources()
    {
        Translator table;
        // Clearing comes before SignalOrder is connected, so that the signals of the clearing
        // itself are not in the record.
        clearAllTexts(table);
        FakeCatalogue catalogue;
        // This translation makes an otherwise silent step visible: the shared pass sets strCopy to
        // "Kopieren", then the application's pass sets it back to "Copy". Without it both passes
        // would give "Copy" and the second would emit nothing.
        catalogue.add("AbstractTranslator", "Copy", nullptr, QStringLiteral("Kopieren"));
        InstalledCatalogue installed(catalogue);
        SignalOrder order(&table);
        table.retranslate();

        const QStringList base = ownPropertyNames(&AbstractTranslator::staticMetaObject);
        const QStringList own = ownPropertyNames(&Translator::staticMetaObject);
        // Every text once, plus the second signal of strCopy.
        QCOMPARE(order.names.size(), base.size() + own.size() + 1);
        const QStringList ownOrder = order.names.mid(base.size());
        // Maps a source text to the texts that repeat it, in the order in which they are told of a
        // change.
        const QHash<QString, QStringList> copies{
            {QStringLiteral("strGoProSession4_Wifi1"), {QStringLiteral("strGoProSession5_Wifi1")}},
            {QStringLiteral("strGoProSession4_Wifi3"), {QStringLiteral("strGoProSession5_Wifi3")}},
            {QStringLiteral("strGoProSession4_Wifi4"), {QStringLiteral("strGoProHero4_Wifi5")}},
            {QStringLiteral("strGoProHero5_Wifi5"),
             {QStringLiteral("strGoProSession5_Wifi5"), QStringLiteral("strGoProHero7_Wifi7"),
              QStringLiteral("strGoProFusion_Wifi4")}}};
        // The copies are connected to their source before any observer, so an
        // observer sees a copy change just before the source that caused it.
        QStringList expected;
        // Copies are skipped at their own place and expected just ahead of their source. For
        // strGoProHero5_Wifi5 the list gets strGoProSession5_Wifi5, strGoProHero7_Wifi7,
        // strGoProFusion_Wifi4 and then strGoProHero5_Wifi5 itself.
        for (const QString &name : own) {
            bool isCopy = false;
            for (const QStringList &list : copies)
                isCopy = isCopy || list.contains(name);
            if (!isCopy)
                expected << copies.value(name) << name;
            // The repeated strCopy falls directly after strSetName in the application's pass.
            if (name == QLatin1String("strSetName"))
                expected << QStringLiteral("strCopy");
        }
        QCOMPARE(ownOrder, expected);
    }

    void copiesFollowTheirSource()
    {
        Translator table;
        // The copies must still follow once further passes have run after construction.
        table.retranslate();
        table.retranslate();
        QSignalSpy session5(&table, &Translator::strGoProSession5_Wifi5Changed);
        QSignalSpy hero7(&table, &Translator::strGoProHero7_Wifi7Changed);
        QSignalSpy fusion(&table, &Translator::strGoProFusion_Wifi4Changed);
        QSignalSpy hero4(&table, &Translator::strGoProHero4_Wifi5Changed);

        QVERIFY(table.update_strGoProHero5_Wifi5(QStringLiteral("shown")));
        for (QSignalSpy *spy : {&session5, &hero7, &fusion}) {
            QCOMPARE(spy->count(), 1);
            QCOMPARE(spy->first().first().toString(), QStringLiteral("shown"));
        }
        QCOMPARE(table.strGoProFusion_Wifi4(), QStringLiteral("shown"));

        QVERIFY(table.update_strGoProSession4_Wifi4(QStringLiteral("pin")));
        QCOMPARE(table.strGoProHero4_Wifi5(), QStringLiteral("pin"));
        QCOMPARE(hero4.count(), 1);

        // Following works in one direction: a copy changed on its own leaves its source, and the
        // source's other copies, as they were.
        QVERIFY(table.update_strGoProHero7_Wifi7(QStringLiteral("own")));
        QCOMPARE(table.strGoProHero5_Wifi5(), QStringLiteral("shown"));
        QCOMPARE(table.strGoProSession5_Wifi5(), QStringLiteral("shown"));
    }

    void setterAssignsBeforeItEmits()
    {
        Translator table;
        QString seen;
        // Reads the text from inside the signal, so a setter that emitted before assigning would
        // hand over the old one.
        connect(&table, &Translator::strNextChanged, this, [&] { seen = table.strNext(); });
        QSignalSpy spy(&table, &Translator::strNextChanged);
        // Setting the present text returns false and emits nothing.
        QVERIFY(!table.update_strNext(table.strNext()));
        QCOMPARE(spy.count(), 0);
        QVERIFY(table.update_strNext(QStringLiteral("Onward")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("Onward"));
        QCOMPARE(seen, QStringLiteral("Onward"));
    }

    void disambiguationSelectsTheShortForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("disambiguation");
        QTest::newRow("hour") << "strHour" << "Hour" << "short form";
        QTest::newRow("minute") << "strMinute" << "Min." << "short form";
        QTest::newRow("second") << "strSecond" << "Sec." << "short form";
        QTest::newRow("millisecond") << "strMillisecond" << "Ms." << "short form";
        QTest::newRow("more") << "strMore" << "More" << "(in the sense of more functions, menu entries, etc.)";
    }
    void disambiguationSelectsTheShortForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QString, disambiguation);
        const QByteArray sourceBytes = source.toLatin1();
        const QByteArray disambiguationBytes = disambiguation.toLatin1();
        FakeCatalogue catalogue;
        // The same source is entered with and without its disambiguation. A table that asked
        // without it would get "long", one that asked with other words would get the English
        // source.
        catalogue.add("AbstractTranslator", sourceBytes.constData(), nullptr, QStringLiteral("long"));
        catalogue.add("AbstractTranslator", sourceBytes.constData(), disambiguationBytes.constData(),
                      QStringLiteral("short"));
        InstalledCatalogue installed(catalogue);
        // Built after the catalogue is installed, because the constructor fetches the texts.
        Translator table;
        QCOMPARE(table.property(name.toLatin1()).toString(), QStringLiteral("short"));
    }

    void editingWordsTakeTheApplicationContext()
    {
        Translator table;
        FakeCatalogue catalogue;
        catalogue.add("AbstractTranslator", "Copy", nullptr, QStringLiteral("Kopieren"));
        catalogue.add("Translator", "Paste", nullptr, QStringLiteral("Einfügen"));
        InstalledCatalogue installed(catalogue);
        // A shared word translated only in the shared context ends in English; one
        // translated in the application's context ends translated.
        QSignalSpy copy(&table, &AbstractTranslator::strCopyChanged);
        QSignalSpy paste(&table, &AbstractTranslator::strPasteChanged);
        SignalOrder order(&table);

        table.retranslate();
        QCOMPARE(table.strCopy(), QStringLiteral("Copy"));
        QCOMPARE(table.strPaste(), QStringLiteral("Einfügen"));
        QCOMPARE(order.names, (QStringList{QStringLiteral("strCopy"), QStringLiteral("strCopy"),
                                           QStringLiteral("strPaste")}));

        // In the first pass strCopy went "Copy", "Kopieren", "Copy", and the second repeats that:
        // four signals. strPaste changed once at first; now the shared pass sets it back to
        // "Paste" and the application's pass to "Einfügen" again: three.
        table.retranslate();
        QCOMPARE(copy.count(), 4);
        QCOMPARE(paste.count(), 3);
        QCOMPARE(table.strPaste(), QStringLiteral("Einfügen"));
    }

    void redeclaredNamesReadTheApplicationText()
    {
        FakeCatalogue catalogue;
        catalogue.add("AbstractTranslator", "Cancel", nullptr, QStringLiteral("Abbrechen"));
        InstalledCatalogue installed(catalogue);
        Translator table;
        QCOMPARE(table.property("strCancel").toString(), QStringLiteral("Cancel"));
        QCOMPARE(table.strCancel(), QStringLiteral("Cancel"));
        // The getters are not virtual, so the static type decides which of the two texts is read.
        // Code holding a reference to the base sees the shared translation.
        QCOMPARE(static_cast<AbstractTranslator &>(table).strCancel(), QStringLiteral("Abbrechen"));
    }

    void qmlSeesTheApplicationTextAndCannotAssign()
    {
        Translator table;
        QQmlEngine engine;
        // A parentless object given to newQObject() would belong to the script engine, whose
        // garbage collector would delete this stack object.
        QQmlEngine::setObjectOwnership(&table, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("Translator"), engine.newQObject(&table));

        // The qualified call changes just the base's text; scripts look a name up from the most
        // derived class and so still see "Back".
        table.AbstractTranslator::update_strBack(QStringLiteral("base only"));
        QCOMPARE(engine.evaluate(QStringLiteral("Translator.strBack")).toString(), QStringLiteral("Back"));
        table.update_strBack(QStringLiteral("Zurück"));
        QCOMPARE(engine.evaluate(QStringLiteral("Translator.strBack")).toString(), QStringLiteral("Zurück"));

        // The assignment raises a script error, which is dropped here; what counts is that the
        // text stays. The update_ slots can still be called from script.
        engine.evaluate(QStringLiteral("Translator.strOk = 'changed'"));
        QCOMPARE(table.strOk(), QStringLiteral("Ok"));
        QCOMPARE(engine.evaluate(QStringLiteral("Translator.update_strOk('Okay')")).toBool(), true);
        QCOMPARE(table.strOk(), QStringLiteral("Okay"));
    }

    void passwordHintNamesThePasswordOfTheSettings()
    {
        GlobalSettings settings;
        Translator *table = Translator::instance();
        QCOMPARE(table->strHero4PasswordInfo(),
                 QStringLiteral("The default Wifi password is 'kelpwinds' if you have not changed it."));

        QSignalSpy changed(table, &Translator::strHero4PasswordInfoChanged);
        // The sentence is rebuilt at once when the setting changes, with no call to retranslate().
        settings.update_goproDefaultWifiPassword(QStringLiteral("moss-4711"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(table->strHero4PasswordInfo(),
                 QStringLiteral("The default Wifi password is 'moss-4711' if you have not changed it."));

        // A catalogue translates the sentence; the password still comes from the settings.
        FakeCatalogue catalogue;
        // The catalogue is keyed by the sentence with its '%1' still in it, so the password must
        // be filled in after translation.
        catalogue.add("Translator", "The default Wifi password is '%1' if you have not changed it.", nullptr,
                      QStringLiteral("Das voreingestellte Wifi-Passwort ist '%1'."));
        InstalledCatalogue installed(catalogue);
        table->retranslate();
        QCOMPARE(table->strHero4PasswordInfo(), QStringLiteral("Das voreingestellte Wifi-Passwort ist 'moss-4711'."));
    }

    void instanceIsKeptWithoutTheLaterParent()
    {
        Translator *first = Translator::instance();
        QObject other;
        // A parent passed once the table exists is ignored; it counts just for the call that
        // creates the table.
        QCOMPARE(Translator::instance(&other), first);
        QCOMPARE(first->parent(), nullptr);
        // Deleting the table must also make instance() forget it, or the next call would return a
        // dangling pointer. The second table belongs to "other" and goes with it at the end of
        // this scope.
        delete first;
        Translator *second = Translator::instance(&other);
        QVERIFY(second != nullptr);
        QCOMPARE(second->parent(), &other);
    }
};

// Creates the application object before the tests run, which installTranslator() depends on. The
// moc include after it is needed because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestTranslator)
#include "tst_translator.moc"
