#pragma once

// The application's own window (its root document, offscreen, software
// renderer) in a process of its own, with HOME and the XDG folders in a
// private temporary folder, for the benchmarks that measure the window.

#include "main/qmlregistration.h"
#include "main/startup.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QUrl>

class RealWindow
{
public:
    // Sets the environment and starts the application and its engine; the
    // root document is loaded by loadRootDocument().
    RealWindow(int &argc, char **argv)
        : m_prepared(prepare(m_home))
        , m_app(argc, argv)
        , m_registered(registerTypes())
    {
        Startup::prepareEngine(m_engine);
    }

    // False when the root document produced no window.
    bool loadRootDocument()
    {
        return Startup::loadRootDocument(m_engine, QUrl(QStringLiteral("qrc:/qml/MobileMainPage.qml")));
    }

    QApplication &app() { return m_app; }
    QQmlApplicationEngine &engine() { return m_engine; }

private:
    // What must precede the application object.
    static bool prepare(const QTemporaryDir &home)
    {
        const QByteArray root = QFile::encodeName(home.path());
        qputenv("HOME", root);
        qputenv("XDG_CONFIG_HOME", root + "/.config");
        qputenv("XDG_DATA_HOME", root + "/.local/share");
        qputenv("XDG_CACHE_HOME", root + "/.cache");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        Startup::installLogFilter(false);
        Startup::prepareApplication();
        return true;
    }

    // The QML types, which must precede the engine.
    static bool registerTypes()
    {
        registerQmlTypes();
        registerApplicationTypes();
        return true;
    }

    // In this order: the engine ends before the application, and the
    // application before its home.
    QTemporaryDir m_home;
    bool m_prepared;
    QApplication m_app;
    bool m_registered;
    QQmlApplicationEngine m_engine;
};
