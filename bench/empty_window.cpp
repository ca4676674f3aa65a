// The floor that kelo_host's start-up is compared with: an empty Qt Quick window of the
// same size, speaking the same two lines as `kelo_host --automation` does at start-up
// ("event first-frame" out; "quit" in, or end of input).
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    int width = 390;
    int height = 844;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(width, height);
    window.setColor(Qt::white);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [sent = false]() mutable {
        if (!std::exchange(sent, true)) {
            std::fputs("event first-frame\n", stdout);
            std::fflush(stdout);
        }
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char chunk[256];
        const ssize_t count = ::read(0, chunk, sizeof chunk);
        if (count <= 0 ||
            std::string(chunk, static_cast<std::size_t>(count)).find("quit") != std::string::npos) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    window.show();
    return QGuiApplication::exec();
}
