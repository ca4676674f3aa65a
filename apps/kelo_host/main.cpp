// kelo_host: the reference host app. Opens the module in a phone-sized window (or
// offscreen), hands it a configuration, prints what the module sends back and exits when
// the module closes. With --automation it is driven line by line on stdin (see
// automation_protocol.h); with --virtual-time the module's clock moves only on the
// automation command `advance`. With --tour it walks through every screen, saving a
// picture of each (tour.h): offscreen, or with --window in a real window, where clips
// show their frames.

#include "automation_protocol.h"
#include "gallery.h"
#include "tour.h"
#include "kelo/module_host.h"
#include "line_io.h"
#include "module_target.h"
#include "screen_saver.h"
#include "platform/qt/qt_clock.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>

namespace {

struct HostOptions {
    int width = 390;
    int height = 844;
    // The tour draws at the one size given, or else at its own sizes.
    bool sizeGiven = false;
    bool offscreen = false;
    bool automation = false;
    bool virtualTime = false;
    int requestTimeoutMs = 30'000;
    std::string caFile;
    std::optional<std::string> configFile;
    std::optional<std::string> galleryDir;
    std::optional<std::string> tourDir;
    std::optional<std::string> sandboxUrl;
    // The tour in a real window, on the platform QT_QPA_PLATFORM names.
    bool tourWindow = false;
};

const char* const usage =
    "usage: kelo_host [--size WxH] [--offscreen] [--config FILE] [--automation] [--virtual-time]"
    " [--request-timeout MS] [--ca-file PEM]\n"
    "       kelo_host --gallery DIR\n"
    "       kelo_host --tour DIR [--sandbox URL] [--size WxH] [--window]\n";

std::optional<HostOptions> parseOptions(int argc, char** argv) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--virtual-time") {
            options.virtualTime = true;
        } else if (arg == "--gallery" && i + 1 < argc) {
            options.galleryDir = argv[++i];
            options.offscreen = true;
        } else if (arg == "--tour" && i + 1 < argc) {
            options.tourDir = argv[++i];
        } else if (arg == "--window") {
            options.tourWindow = true;
        } else if (arg == "--sandbox" && i + 1 < argc) {
            options.sandboxUrl = argv[++i];
        } else if (arg == "--request-timeout" && i + 1 < argc) {
            char* end = nullptr;
            const long milliseconds = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || milliseconds <= 0 || milliseconds > 3'600'000)
                return std::nullopt;
            options.requestTimeoutMs = static_cast<int>(milliseconds);
        } else if (arg == "--ca-file" && i + 1 < argc) {
            options.caFile = argv[++i];
        } else if (arg == "--config" && i + 1 < argc) {
            options.configFile = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            int width = 0;
            int height = 0;
            char extra = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &width, &height, &extra) != 2 || width <= 0 ||
                height <= 0 || width > 10000 || height > 10000)
                return std::nullopt;
            options.width = width;
            options.height = height;
            options.sizeGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        } else {
            return std::nullopt;
        }
    }
    if ((options.sandboxUrl || options.tourWindow) && !options.tourDir)
        return std::nullopt;
    // Offscreen the tour needs no display; only a window draws video frames.
    if (options.tourDir && !options.tourWindow)
        options.offscreen = true;
    return options;
}

// glibc gives each thread that allocates its own arena, up to eight per core, and keeps
// what was freed there for that arena alone. Every clip starts fresh decoding threads,
// which pick one of these arenas, so each in turn fills with frames freed long ago: over
// the first fifty exercise pages the peak climbs by about 14 MiB before it levels off.
// One arena beside the main thread's keeps that within a few MiB, and the GUI thread
// still never waits on a worker's lock. Set before the first thread; a limit set in the
// environment wins.
void limitAllocatorArenas() {
#ifdef __GLIBC__
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "glibc.malloc.arena_max")))
        return;
    mallopt(M_ARENA_MAX, 2);
#endif
}

void quitSoon(int code) {
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace

int main(int argc, char** argv) {
    limitAllocatorArenas();
    const std::optional<HostOptions> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::optional<QByteArray> config;
    if (options->configFile) {
        QFile file(QString::fromLocal8Bit(options->configFile->c_str()));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kelo_host: cannot read %s\n", options->configFile->c_str());
            return 2;
        }
        config = file.readAll();
    }

    // All of these must be in place before the application object exists.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    if (options->offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kelo_host"));
    if (options->galleryDir)
        return kelo::host::renderGallery(QString::fromLocal8Bit(options->galleryDir->c_str()));
    if (options->tourDir) {
        kelo::host::TourOptions tour{.directory = QString::fromLocal8Bit(options->tourDir->c_str()),
                                     .sandboxUrl = options->sandboxUrl};
        if (options->sizeGiven)
            tour.sizes = {{options->width, options->height, {}}};
        return kelo::host::runTour(tour);
    }
    // Outlives the module, which tells it "off" as it goes.
    kelo::host::ScreenSaverInhibitor screenSaver;
    std::unique_ptr<kelo::ModuleHost> hosted;
    try {
        hosted = std::make_unique<kelo::ModuleHost>(kelo::ModuleHost::Options{.width = options->width,
                                                                              .height = options->height,
                                                                              .virtualTime = options->virtualTime,
                                                                              .requestTimeoutMs = options->requestTimeoutMs,
                                                                              .extraCaCertificatesFile = options->caFile});
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "kelo_host: %s\n", error.what());
        return 2;
    }
    kelo::ModuleHost& module = *hosted;

    kelo::platform::QtClock clock;
    std::unique_ptr<kelo::host::ModuleTarget> target;
    std::unique_ptr<kelo::host::AutomationSession> session;
    std::unique_ptr<kelo::host::LineReader> input;
    QTimer drain;

    if (options->automation) {
        target = std::make_unique<kelo::host::ModuleTarget>(module, [] { quitSoon(0); });
        session = std::make_unique<kelo::host::AutomationSession>(*target, clock, kelo::host::writeLine);
        module.setOutboundHandler([&session](const std::string& method, const std::string& argument) {
            session->event(method + " " + argument);
        });
        module.setCloseHandler([&session] { session->event("closed"); });
        module.setKeepAwakeHandler([&session, &screenSaver](bool keepAwake) {
            session->event(keepAwake ? "keep-awake on" : "keep-awake off");
            screenSaver.setInhibited(keepAwake);
        });
        QObject::connect(module.window(), &QQuickWindow::frameSwapped, &app,
                         [&session, sent = false]() mutable {
                             if (!std::exchange(sent, true))
                                 session->event("first-frame");
                         });
        // Once stdin is closed, the commands already given still run to the end.
        QObject::connect(&drain, &QTimer::timeout, &app, [&session] {
            if (session->idle())
                QCoreApplication::exit(0);
        });
        input = std::make_unique<kelo::host::LineReader>(
            0, [&session](const std::string& line) { session->handleLine(line); },
            [&drain] { drain.start(20); });
    } else {
        module.setOutboundHandler([](const std::string& method, const std::string& argument) {
            kelo::host::writeLine(method + " " + argument);
        });
        module.setCloseHandler([] { quitSoon(0); });
        module.setKeepAwakeHandler([&screenSaver](bool keepAwake) { screenSaver.setInhibited(keepAwake); });
    }

    if (config) {
        module.deliverMethodCall(
            "getResult", config->toStdString(), [](const kelo::MethodCallAnswer& answer) {
                if (!answer.success)
                    std::fprintf(stderr, "kelo_host: the module refused the configuration: %s %s\n",
                                 answer.errorCode.c_str(), answer.errorMessage.c_str());
            });
    }
    const int code = QGuiApplication::exec();
    // The module's last words ("keep-awake off") go to a session that is still there.
    hosted.reset();
    return code;
}
