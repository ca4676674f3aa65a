#include "kelo_components/theme/module_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A window lays out all its texts again at its next frame when told the font database
// changed; the module registers its faces before any text that uses them, so that telling
// would only lay the first screen out twice.
TEST(ModuleFontsTest, TheFacesAreKnownAndNoWindowIsToldToLayOutItsTextsAgain) {
    // The database filled before the faces come, as a host that drew text already has it.
    if (QFontDatabase::families().contains(QStringLiteral("Montserrat")))
        GTEST_SKIP() << "an earlier test of this process registered the module's fonts";
    QSignalSpy changed(qApp, &QGuiApplication::fontDatabaseChanged);

    kelo::components::registerStartupFont();
    kelo::components::registerModuleFonts();

    EXPECT_EQ(changed.count(), 0);
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Montserrat"));
    for (const char* style : {"Regular", "Medium", "SemiBold", "Bold"})
        EXPECT_TRUE(styles.contains(QString::fromLatin1(style))) << style << " in " << styles.join(", ").toStdString();
}

} // namespace
