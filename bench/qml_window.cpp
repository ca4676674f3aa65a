// A second floor: the smallest Qt Quick app, a QML engine loading an empty white `Window`,
// speaking the start-up protocol (startup_protocol.h). Every screen written in QML pays
// for the engine, whatever it draws; this shows that part apart from the module's own.
// With --text the window shows one line of text in the default font: the first text of a
// process sets up the font database (fontconfig's configuration and font list), which
// any screen with a word on it pays.
#include "startup_protocol.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstring>

int main(int argc, char** argv) {
    const StartupOptions options = parseStartupOptions(argc, argv);
    QGuiApplication app(argc, argv);
    bool withText = false;
    for (int i = 1; i < argc; ++i)
        withText = withText || std::strcmp(argv[i], "--text") == 0;
    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral("import QtQuick\nWindow { width: %1; height: %2; color: \"white\"\n%3 }")
                        .arg(options.width)
                        .arg(options.height)
                        .arg(withText ? QStringLiteral("Text { anchors.centerIn: parent; text: \"Powered by\" }")
                                      : QString())
                        .toUtf8());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    speakStartupProtocol(*window, app);
    window->show();
    return QGuiApplication::exec();
}
