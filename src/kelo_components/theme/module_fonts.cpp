#include "kelo_components/theme/module_fonts.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QSet>
#include <QSignalBlocker>
#include <utility>

#ifdef KELO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kelo::components {

namespace {

const QString startupFont = QStringLiteral(":/assets/fonts/montserrat/Montserrat_400Regular.ttf");

void registerFont(const QString& path) {
    static QSet<QString> registered;
    if (registered.contains(path))
        return;
    registered.insert(path);
    // A face registered tells every window to lay out all its texts again before its next
    // frame, with every font engine made so far dropped (fontDatabaseChanged): for the first
    // screen, its whole list laid out twice. No text needs it: each face is registered
    // before the first text that asks for it: the startup face before any text, the others
    // as the first screen after the splash (which draws with the startup face) is made.
    const QSignalBlocker unchangedTexts(qApp);
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        // The resource lives as long as the process: the database may keep pointing at it.
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
        return;
    }
    QFontDatabase::addApplicationFont(path);
}

} // namespace

std::jthread prepareFontConfiguration() {
#ifdef KELO_HAVE_FONTCONFIG
    // Fontconfig sets its configuration up once per process, atomically: whichever thread
    // asks first, the other finds it made.
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}

void registerStartupFont() {
    registerFont(startupFont);
}

void registerModuleFonts() {
    static bool allRegistered = false;
    if (std::exchange(allRegistered, true))
        return;
    // The walk below meets this face again and skips it by its path.
    registerStartupFont();
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (fonts.hasNext())
        registerFont(fonts.next());
}

} // namespace kelo::components
