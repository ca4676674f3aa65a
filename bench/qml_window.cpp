// A second floor: the smallest Qt Quick app, a QML engine loading an empty white `Window`,
// speaking the start-up protocol (startup_protocol.h). Every screen written in QML pays
// for the engine, whatever it draws; this shows that part apart from the module's own.
#include "startup_protocol.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv) {
    const StartupOptions options = parseStartupOptions(argc, argv);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral("import QtQuick\nWindow { width: %1; height: %2; color: \"white\" }")
                        .arg(options.width)
                        .arg(options.height)
                        .toUtf8());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    speakStartupProtocol(*window, app);
    window->show();
    return QGuiApplication::exec();
}
