/*
 * Draws the built-in QML sheets to PNG files, once per variant of height and theme. renderGallery
 * lists the sheets and, for each variant, builds a SheetRenderer that takes them one after another
 * through the same window. Each sheet is created, placed in the window, given time to settle and
 * then grabbed. An error text from render counts as a failure and sets the exit code, but the
 * remaining sheets are still drawn.
 */
#include "gallery.h"

#include "kelo_components/common_widgets/asset_image_providers.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/theme/module_fonts.h"
#include "kelo_components/view_model/module_context.h"
#include "reactive/reactive.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

namespace kelo::host {

namespace {

constexpr int kSheetWidth = 390;
constexpr int kSheetHeight = 844;
constexpr int kCompactHeight = 640;
// Long enough for asynchronous images and entrance animations to settle.
constexpr int kSettleMs = 600;

struct Variant {
    // Goes between the sheet's name and ".png". It must differ between variants, or one would
    // overwrite the pictures of another.
    QString suffix;
    int height;
    bool customTheme;
};

// A host brand far from the module's own, so that anything not taking its colours from
// the theme stands out; it also hides every standard shadow.
nlohmann::json customColors() {
    // Since each entry is a pair that starts with a string, nlohmann::json builds an object from
    // this list and not an array of arrays.
    return {
        {"kelo_beige", "#FFF4E6"},
        {"kelo_navy", "#3C1A5B"},
        {"kelo_black", "#2B2B2B"},
        {"kelo_grey", "#6B6B6B"},
        {"prescriptions", "#0096C7"},
        {"prescriptions_light", "#E0F4FA"},
        {"assessments", "#E76F51"},
        {"assessments_light", "#FCEDE9"},
        {"session_builder", "#2A9D8F"},
        {"session_builder_light", "#E6F5F3"},
        {"icons_color", "#7B2CBF"},
        {"success_state", "#00A884"},
        {"slider_input_color", "#7B2CBF"},
        {"slider_input_background_color", "#E9D8FD"},
        {"slider_input_icon_color", "#3C1A5B"},
        {"cta_button_activated", "#7B2CBF"},
        {"cta_button_radius", 12},
        {"hide_drop_shadow", true},
    };
}

// Runs a nested event loop for the whole time, because a plain sleep would also stop the loading
// and the animations being waited for. Other events and timers are handled inside this call.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One module environment (container, engine, navigator, window) per variant, so that a
// theme never leaks from one rendering into the next.
class SheetRenderer {
public:
    explicit SheetRenderer(const Variant& variant)
        : m_variant(variant)
        , m_navigator(
              components::Route{.name = QStringLiteral("gallery"), .screen = QStringLiteral("Gallery")}) {
        // The theme is put in the container before the context is installed and before a sheet
        // exists, so the first bindings already see it.
        if (variant.customTheme) {
            components::ModuleKeysUpdate update;
            update.colorTheme = customColors();
            update.primaryColor = "#7B2CBF";
            m_container.notifier(components::moduleKeysManagerProvider)->updateModuleKeys(std::move(update));
        }
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.setUiLanguage(QStringLiteral("en_US"));
        components::installAssetImageProviders(m_engine);
        auto* context = components::ModuleContext::install(m_engine, m_container);
        // The same height as the window gets below, so that layouts asking the context agree with
        // the space they are drawn in.
        context->setScreenHeight(variant.height);
        // A page below the sheet: back and close controls draw as they do on a pushed page.
        m_navigator.push(components::routes::dialog(QStringLiteral("Gallery")));
        context->setNavigator(&m_navigator);

        m_window.setColor(Qt::white);
        m_window.resize(kSheetWidth, variant.height);
        m_window.show();
    }

    ~SheetRenderer() {
        // Items before the engine that made them.
        delete m_sheet;
    }

    // Empty on success, else why the sheet could not be drawn.
    QString render(const QString& sheetUrl, const QString& outputPath) {
        // The previous sheet goes first, so that it cannot show up in the next picture.
        delete m_sheet;
        m_sheet = nullptr;
        QQmlComponent component(&m_engine, QUrl(sheetUrl));
        QObject* created = component.create();
        m_sheet = qobject_cast<QQuickItem*>(created);
        if (!m_sheet) {
            delete created;
            return component.errorString().trimmed();
        }
        // This sets only the visual parent. The sheet still belongs to m_sheet and is deleted by
        // the next render or by the destructor.
        m_sheet->setParentItem(m_window.contentItem());
        m_sheet->setSize(QSizeF(kSheetWidth, m_variant.height));
        settle(kSettleMs);
        const QImage image = m_window.grabWindow();
        if (image.isNull())
            return QStringLiteral("the window could not be grabbed");
        if (!image.save(outputPath, "PNG"))
            return QStringLiteral("cannot write ") + outputPath;
        return {};
    }

private:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // window and the engine are gone before the navigator and the container that the engine's
    // context works with.
    Variant m_variant;
    reactive::Container m_container;
    components::Navigator m_navigator;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QQuickItem* m_sheet = nullptr;
};

} // namespace

int renderGallery(const QString& directory) {
    QDir output(directory);
    // Creates missing parent directories too, and succeeds if the directory is already there. Exit
    // code 2 stands for a directory that cannot be made, 1 for missing or failed sheets.
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kelo_host: cannot create %s\n", qPrintable(directory));
        return 2;
    }
    const QStringList sheets =
        QDir(QStringLiteral(":/gallery")).entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    if (sheets.isEmpty()) {
        std::fprintf(stderr, "kelo_host: no gallery sheets built in\n");
        return 1;
    }
    // Done once, ahead of the renderers, while the rest of the environment is built anew for each
    // variant.
    components::registerModuleFonts();

    const Variant variants[] = {
        {QString(), kSheetHeight, false},
        {QStringLiteral("-custom-theme"), kSheetHeight, true},
        {QStringLiteral("-compact"), kCompactHeight, false},
    };
    int failures = 0;
    for (const Variant& variant : variants) {
        SheetRenderer renderer(variant);
        for (const QString& file : sheets) {
            // Drops ".qml", so "Buttons.qml" in the compact variant is saved as
            // "Buttons-compact.png".
            const QString name = file.chopped(4);
            const QString path = output.filePath(name + variant.suffix + QStringLiteral(".png"));
            const QString error = renderer.render(QStringLiteral("qrc:/gallery/") + file, path);
            if (error.isEmpty()) {
                std::printf("%s\n", qPrintable(path));
            } else {
                ++failures;
                std::fprintf(stderr, "kelo_host: sheet %s: %s\n", qPrintable(name), qPrintable(error));
            }
        }
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

} // namespace kelo::host
