/*
 * Checks two resources compiled into the binary: the Qt Quick Controls configuration and the icon
 * font, both read through their resource paths.
 */
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSettings>
#include <QtTest>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void controlsStyleIsDarkUniversal()
    {
        // A missing file raises no error here; the values just come back empty and the comparisons
        // fail.
        QSettings style(QStringLiteral(":/qtquickcontrols2.conf"), QSettings::IniFormat);
        QCOMPARE(style.value(QStringLiteral("Controls/Style")).toString(), QStringLiteral("Universal"));
        QCOMPARE(style.value(QStringLiteral("Universal/Theme")).toString(), QStringLiteral("Dark"));
        QCOMPARE(style.value(QStringLiteral("Universal/Accent")).toString(), QStringLiteral("#FF9800"));
    }

    void iconFontLoadsAsFontAwesome()
    {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/qml/FontAwesome/fontawesome-webfont.ttf"));
        // addApplicationFont returns -1 for a font it cannot load.
        QVERIFY(id >= 0);
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("FontAwesome")));
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
