/*
 * Pins down the glyph table that FontAwesomeSymbols offers as Qt properties: how many there are,
 * their names, order and code points, and whether the bundled font can draw them. Most tests walk
 * the class's meta-object, where properties appear in the order of their declaration, so
 * reordering or renaming one is noticed. The last two cover use from QML and the lifetime of the
 * shared instance.
 */
#include "texts/fontawesomesymbols.h"

#include <QFile>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QRawFont>
#include <QSet>
#include <QtTest>

class TestFontAwesomeSymbols : public QObject
{
    Q_OBJECT

private slots:
    void everyGlyphIsOneCharacterOfTheIconFont()
    {
        QFile fontFile(QStringLiteral(":/qml/FontAwesome/fontawesome-webfont.ttf"));
        QVERIFY(fontFile.open(QIODevice::ReadOnly));
        // Loaded straight from the resource, so the glyph checks use the bundled font and not one
        // installed on the system. The size of 16 has no bearing on which characters it supports.
        const QRawFont font(fontFile.readAll(), 16);
        QVERIFY(font.isValid());
        QCOMPARE(font.familyName(), QStringLiteral("FontAwesome"));

        FontAwesomeSymbols symbols;
        const QMetaObject *meta = symbols.metaObject();
        // Subtracting the offset leaves out what QObject itself declares, such as objectName. A
        // name added to or removed from the table has to be reflected here.
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 558);
        QSet<QChar> distinct;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QString glyph = property.read(&symbols).toString();
            // Constant and read-only, so a QML binding can use a glyph without needing a change
            // signal.
            QVERIFY2(property.isConstant() && !property.isWritable(), property.name());
            QVERIFY2(glyph.size() == 1, property.name());
            QVERIFY2(glyph.at(0).unicode() >= 0xF000 && glyph.at(0).unicode() <= 0xF279, property.name());
            QVERIFY2(font.supportsCharacter(glyph.at(0)), property.name());
            distinct.insert(glyph.at(0));
        }
        // Fewer than the 558 names because some are aliases: fa_remove and fa_times, for one, both
        // give 0xF00D. A new alias raises only the first count, a new glyph both.
        QCOMPARE(distinct.size(), 490);
        // The class adds no signals, slots or invokable methods of its own to those it inherits.
        QCOMPARE(meta->methodCount(), meta->methodOffset());
    }

    void namedGlyphsHoldTheirCodePoints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("codePoint");
        // The dollar sign is part of the property name. Aliases such as fa_clipboard and fa_paste
        // are listed with the same code, so that one cannot drift from the other.
        const QList<QPair<const char *, int>> glyphs{
            {"fa_adjust", 0xF042},   {"fa_check", 0xF00C},          {"fa_remove", 0xF00D},
            {"fa_times", 0xF00D},    {"fa_power_off", 0xF011},      {"fa_image", 0xF03E},
            {"fa_cogs", 0xF085},     {"fa_square_o", 0xF096},       {"fa_cut", 0xF0C4},
            {"fa_copy", 0xF0C5},     {"fa_square", 0xF0C8},         {"fa_clipboard", 0xF0EA},
            {"fa_paste", 0xF0EA},    {"fa_circle", 0xF111},         {"fa_file_image_o", 0xF1C5},
            {"fa_file_photo_o", 0xF1C5}, {"fa_paragraph", 0xF1DD},  {"fa_plug", 0xF1E6},
            {"fa_trash", 0xF1F8},    {"fa_pied_piper", 0xF1A7},     {"$fa_bus", 0xF207},
            {"$fa_calculator", 0xF1EC}, {"fa_motorcycle", 0xF21C},  {"fa_battery_full", 0xF240},
            {"fa_battery_empty", 0xF244}, {"fa_hand_rock_o", 0xF255}, {"fa_map", 0xF279},
            {"fa_youtube_square", 0xF166}, {"fa_support", 0xF1CD},  {"fa_yen", 0xF157},
        };
        for (const auto &glyph : glyphs)
            QTest::newRow(glyph.first) << QString::fromLatin1(glyph.first) << glyph.second;
    }
    void namedGlyphsHoldTheirCodePoints()
    {
        QFETCH(QString, name);
        QFETCH(int, codePoint);
        FontAwesomeSymbols symbols;
        // An unknown name reads as an invalid value, which becomes an empty string and fails the
        // comparison.
        QCOMPARE(symbols.property(name.toLatin1()).toString(), QString(QChar(codePoint)));
    }

    void namesOutsideTheTableDoNotExist_data()
    {
        QTest::addColumn<QString>("name");
        // fa_bus and fa_calculator exist only with a leading dollar sign; without it they must not
        // be found.
        for (const char *name : {"fa_bus", "fa_calculator", "fa_close", "fa_battery_4", "fa_battery",
                                 "fa_gratipay", "fa_feed", "fa_pied_piper_pp", "fa_hand_grab_o"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void namesOutsideTheTableDoNotExist()
    {
        QFETCH(QString, name);
        // The static meta-object is enough for a lookup by name, so no instance is created.
        QCOMPARE(FontAwesomeSymbols::staticMetaObject.indexOfProperty(name.toLatin1()), -1);
    }

    void batteriesStandInFillOrderWithinTheNameOrder()
    {
        const QMetaObject &meta = FontAwesomeSymbols::staticMetaObject;
        QStringList names;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            names << QString::fromLatin1(meta.property(i).name());
        const int empty = names.indexOf(QStringLiteral("fa_battery_empty"));
        // The five levels run from empty to full. Sorted by name, fa_battery_full would come
        // second and fa_battery_quarter fourth.
        QCOMPARE(names.mid(empty, 5),
                 (QStringList{"fa_battery_empty", "fa_battery_quarter", "fa_battery_half",
                              "fa_battery_three_quarters", "fa_battery_full"}));
        QCOMPARE(names.indexOf(QStringLiteral("fa_motorcycle")), names.indexOf(QStringLiteral("fa_mobile_phone")) + 1);
        // The dollar sign does not count for the order: $fa_bus stands where fa_bus would, right
        // after fa_bullseye.
        QCOMPARE(names.indexOf(QStringLiteral("$fa_bus")), names.indexOf(QStringLiteral("fa_bullseye")) + 1);
    }

    void qmlReadsDollarNamesAndCannotAssign()
    {
        FontAwesomeSymbols symbols;
        QQmlEngine engine;
        // An object without a parent that is wrapped by newQObject() would otherwise belong to the
        // engine, whose garbage collector could then delete this stack variable.
        QQmlEngine::setObjectOwnership(&symbols, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("symbols"), engine.newQObject(&symbols));
        QCOMPARE(engine.evaluate(QStringLiteral("symbols.$fa_bus")).toString(), QString(QChar(0xF207)));
        // Reading an unknown property in JavaScript gives undefined instead of an error, so a
        // misspelt glyph name in QML is easy to miss.
        QVERIFY(engine.evaluate(QStringLiteral("symbols.fa_bus")).isUndefined());
        // The result of the assignment is ignored; what counts is that the glyph is still the same
        // afterwards.
        engine.evaluate(QStringLiteral("symbols.fa_trash = 'x'"));
        QCOMPARE(symbols.fa_trash(), QString(QChar(0xF1F8)));
    }

    void instanceIsSharedAndRecreatedAfterDeletion()
    {
        FontAwesomeSymbols *first = FontAwesomeSymbols::instance();
        QCOMPARE(FontAwesomeSymbols::instance(), first);
        // Without a parent nothing else deletes the instance, so the test may do so itself.
        QCOMPARE(first->parent(), nullptr);
        delete first;
        FontAwesomeSymbols *second = FontAwesomeSymbols::instance();
        // The new pointer is not compared with the old one, since the allocator may hand out the
        // same address again. Reading a glyph shows that the object is alive.
        QVERIFY(second != nullptr);
        QCOMPARE(second->fa_plug(), QString(QChar(0xF1E6)));
    }
};

// The font check uses QRawFont, which needs a GUI application, so the variant without one would
// not do here.
QTEST_MAIN(TestFontAwesomeSymbols)
#include "tst_fontawesomesymbols.moc"
