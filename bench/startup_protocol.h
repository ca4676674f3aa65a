// What the programs the start-up benchmark starts share: their options (--offscreen,
// --size WxH) and the two lines they speak, the same as `kelo_host --automation` at
// start-up: "event first-frame" out once the window has drawn its first frame; "quit" in
// (or the end of input) ends the program.
#pragma once

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>

struct StartupOptions {
    int width = 390;
    int height = 844;
};

// Call before the application object exists: --offscreen picks the platform.
inline StartupOptions parseStartupOptions(int argc, char** argv) {
    StartupOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
    }
    return options;
}

inline void speakStartupProtocol(QQuickWindow& window, QObject& owner) {
    QObject::connect(&window, &QQuickWindow::frameSwapped, &owner, [sent = false]() mutable {
        if (!std::exchange(sent, true)) {
            std::fputs("event first-frame\n", stdout);
            std::fflush(stdout);
        }
    });
    auto* input = new QSocketNotifier(0, QSocketNotifier::Read, &owner);
    QObject::connect(input, &QSocketNotifier::activated, &owner, [input] {
        char chunk[256];
        const ssize_t count = ::read(0, chunk, sizeof chunk);
        if (count <= 0 ||
            std::string(chunk, static_cast<std::size_t>(count)).find("quit") != std::string::npos) {
            input->setEnabled(false);
            QCoreApplication::quit();
        }
    });
}
