// The module as an integrator embeds it: a host of nothing but the application object
// and kelo::ModuleHost, linked to the shared library, speaking the start-up protocol
// (startup_protocol.h). What it costs over bench_empty_window is what the module costs.
#include "kelo/module_host.h"
#include "startup_protocol.h"

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char** argv) {
    const StartupOptions size = parseStartupOptions(argc, argv);
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    kelo::ModuleHost module(kelo::ModuleHost::Options{.width = size.width, .height = size.height});
    speakStartupProtocol(*module.window(), app);
    return QGuiApplication::exec();
}
