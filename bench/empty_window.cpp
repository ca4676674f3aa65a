// The floor that the module's start-up is compared with: an empty Qt Quick window of the
// same size, speaking the start-up protocol (startup_protocol.h).
#include "startup_protocol.h"

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char** argv) {
    const StartupOptions options = parseStartupOptions(argc, argv);
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(options.width, options.height);
    window.setColor(Qt::white);
    speakStartupProtocol(window, app);
    window.show();
    return QGuiApplication::exec();
}
