// A Qt host in C++: opens the module with the configuration in a file, prints what the
// module sends back (the usage report when the user leaves) and ends when the module
// closes itself.
//
//     qt_host CONFIG.json

#include <kelo/module_host.h>

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qt_host CONFIG.json\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qt_host: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string configuration = file.readAll().toStdString();

    kelo::ModuleHost module({.width = 390, .height = 844});
    module.setOutboundHandler([](const std::string& method, const std::string& argument) {
        std::printf("%s %s\n", method.c_str(), argument.c_str());
        std::fflush(stdout);
    });
    module.setCloseHandler([] {
        std::printf("closed\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    module.deliverMethodCall("getResult", configuration, [](const kelo::MethodCallAnswer& answer) {
        if (!answer.success) {
            std::fprintf(stderr, "qt_host: the module refused the configuration: %s %s\n",
                         answer.errorCode.c_str(), answer.errorMessage.c_str());
            // The answer may come before the event loop runs, when exit() alone is lost.
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    });
    return app.exec();
}
