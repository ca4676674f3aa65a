#include "kelo_components/theme/module_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace kelo::components {

void registerModuleFonts() {
    static const bool registered = [] {
        QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (fonts.hasNext())
            QFontDatabase::addApplicationFont(fonts.next());
        return true;
    }();
    (void)registered;
}

} // namespace kelo::components
