/*
 * Presents the colour theme, text theme and a few module keys to QML as ready-made maps, fonts and
 * colours. A watcher subscribes to those sources and calls rebuild when one changes; rebuild
 * collects the values and passes them to apply. There the new state is computed in full, compared
 * with the current one, and stored and announced only if something differs. Without a container
 * the object shows the defaults and follows nothing. Small helpers build image URLs and choose
 * between an optional colour and a fallback.
 */
#include "kelo_components/theme/qml_theme.h"

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/theme/color_theme.h"
#include "kelo_components/theme/radii.h"
#include "kelo_components/theme/text_theme.h"
#include "kelo_components/view_model/module_context.h"

#include <QFont>
#include <QQmlEngine>

namespace kelo::components {

namespace {

// Flutter's default text size, which a host style without a size falls back to.
constexpr int kDefaultTextSize = 14;
// Black at 12% opacity, used while the host sets no colour for deactivated buttons.
const QColor kDisabledButton = QColor::fromRgbF(0, 0, 0, 0.12f);

// Color and QRgb share the same ARGB layout, so the number passes unchanged. fromRgba keeps the
// alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor qColor(Color color) {
    return QColor::fromRgba(color.value);
}

// Only the main colour goes to QML; the ten shades are left behind.
QColor qColor(const MaterialColor& color) {
    return qColor(color.value());
}

// The map's keys are the names QML reads, so renaming one breaks the screens that use it without a
// compile error.
QVariantMap colorsMap(const ColorTheme& theme) {
    QVariantMap map{
        {"keloBeige", qColor(theme.keloBeige)},
        {"keloNavy", qColor(theme.keloNavy)},
        {"keloBlack", qColor(theme.keloBlack)},
        {"keloGrey", qColor(theme.keloGrey)},
        {"prescriptions", qColor(theme.prescriptions)},
        {"prescriptionsLight", qColor(theme.prescriptionsLight)},
        {"assessments", qColor(theme.assessments)},
        {"assessmentsLight", qColor(theme.assessmentsLight)},
        {"session", qColor(theme.session)},
        {"sessionLight", qColor(theme.sessionLight)},
        {"iconsColor", qColor(theme.iconsColor)},
        {"hideDropShadow", theme.hideDropShadow},
        {"showAssessmentPreviewCloseIcon", theme.showAssessmentPreviewCloseIcon},
        {"dashboard", qColor(theme.dashboard)},
        {"dashboardLight", qColor(theme.dashboardLight)},
        {"healthScore", qColor(theme.healthScore)},
        {"healthScoreLight", qColor(theme.healthScoreLight)},
        {"successState", qColor(theme.successState)},
    };
    // The pairs hold references to the theme's members, so no swatch is copied. The array must not
    // outlive theme.
    const std::pair<const char*, const std::optional<MaterialColor>&> optionalColours[] = {
        {"healthScoreBackground", theme.healthScoreBackground},
        {"prescriptionsBackground", theme.prescriptionsBackground},
        {"dashboardBackground", theme.dashboardBackground},
        {"dashboardItemsBackground", theme.dashboardItemsBackground},
        {"dashboardIconsColor", theme.dashboardIconsColor},
        {"sliderInputColor", theme.sliderInputColor},
        {"sliderInputBackgroundColor", theme.sliderInputBackgroundColor},
        {"sliderInputIconColor", theme.sliderInputIconColor},
        {"ctaButtonDeactivated", theme.ctaButtonDeactivated},
        {"ctaButtonActivated", theme.ctaButtonActivated},
        {"assessmentsItemsBackground", theme.assessmentsItemsBackground},
        {"assessmentsBackground", theme.assessmentsBackground},
        {"assessmentInputButtonActivated", theme.assessmentInputButtonActivated},
        {"assessmentInputButtonDeactivated", theme.assessmentInputButtonDeactivated},
        {"assessmentInputDropdownActivated", theme.assessmentInputDropdownActivated},
        {"assessmentInputDropdownDeactivated", theme.assessmentInputDropdownDeactivated},
        {"assessmentCompleteBackground", theme.assessmentCompleteBackground},
        {"assessmentLabelMedium", theme.assessmentLabelMedium},
        {"sessionsBackground", theme.sessionsBackground},
        {"sessionsItemsBackground", theme.sessionsItemsBackground},
        {"sessionPreviewInfoBoxBackground", theme.sessionPreviewInfoBoxBackground},
        {"sessionWorkoutBackground", theme.sessionWorkoutBackground},
        {"sessionWorkoutCountdown", theme.sessionWorkoutCountdown},
    };
    // An unset colour gets no entry at all. QML then reads undefined, which isSet reports as false
    // and colorOr replaces with the screen's fallback.
    for (const auto& [name, colour] : optionalColours) {
        if (colour)
            map.insert(QString::fromLatin1(name), qColor(*colour));
    }
    if (theme.ctaButtonRadius)
        map.insert("ctaButtonRadius", *theme.ctaButtonRadius);
    return map;
}

} // namespace

QFont toQFont(const TextStyle& style) {
    QFont result;
    result.setFamilies({QString::fromStdString(style.family)});
    // Qt takes whole pixel sizes above zero only, so the size is rounded and held at 1 or more:
    // 15.5 gives 16 and 0.3 gives 1. A style without a size gets 14.
    result.setPixelSize(style.size ? qMax(1, qRound(*style.size)) : kDefaultTextSize);
    // The number is cast as it stands, so style.weight has to be on Qt's own weight scale.
    result.setWeight(static_cast<QFont::Weight>(style.weight));
    return result;
}

namespace {

QVariantMap textMap(const TextTheme& theme) {
    return {
        {"displayLarge", toQFont(theme.displayLarge)},     {"displayMedium", toQFont(theme.displayMedium)},
        {"displaySmall", toQFont(theme.displaySmall)},     {"headlineLarge", toQFont(theme.headlineLarge)},
        {"headlineMedium", toQFont(theme.headlineMedium)}, {"headlineSmall", toQFont(theme.headlineSmall)},
        {"titleLarge", toQFont(theme.titleLarge)},         {"titleMedium", toQFont(theme.titleMedium)},
        {"titleSmall", toQFont(theme.titleSmall)},         {"bodyLarge", toQFont(theme.bodyLarge)},
        {"bodyMedium", toQFont(theme.bodyMedium)},         {"bodySmall", toQFont(theme.bodySmall)},
        {"labelLarge", toQFont(theme.labelLarge)},         {"labelMedium", toQFont(theme.labelMedium)},
        {"labelSmall", toQFont(theme.labelSmall)},
    };
}

// Never returns an invalid colour for bad host text. The default in ModuleKeys must itself parse,
// since an exception thrown inside the handler would leave this function.
QColor primaryOf(const ModuleKeys& keys) {
    try {
        return qColor(hexColorFromHex(keys.primaryColor));
    } catch (...) {
        // A host primary colour that is not hexadecimal text: the module's own blue.
        return qColor(hexColorFromHex(ModuleKeys{}.primaryColor));
    }
}

} // namespace

QmlTheme::QmlTheme(reactive::Container* container, QObject* parent)
    : QObject(parent)
    , m_watcher(this, [this] { rebuild(); }) {
    // The container has to be set before rebuild, which reads its values through the watcher. With
    // a null container apply runs directly on defaults and no subscription is made.
    m_watcher.setContainer(container);
    if (container)
        rebuild();
    else
        apply(ColorTheme{}, TextTheme{}, ModuleKeys{});
}

// An engine without a module context still gets a theme, built from the defaults.
QmlTheme* QmlTheme::create(QQmlEngine* engine, QJSEngine*) {
    const ModuleContext* context = ModuleContext::ofEngine(engine);
    return new QmlTheme(context ? context->container() : nullptr);
}

// These three radii are constants that the host cannot change. A host radius affects only the
// button map in apply.
qreal QmlTheme::smallRadius() {
    return kSmallBorderRadiusCircular;
}
qreal QmlTheme::mediumRadius() {
    return kMediumBorderRadiusCircular;
}
qreal QmlTheme::bigRadius() {
    return kBigBorderRadiusCircular;
}

// The reads between beginBuild and endBuild are what the theme depends on. Each key is selected on
// its own, so changes in other module keys do not cause a rebuild. The remaining fields of the
// local keys keep their defaults, so apply must not rely on them.
void QmlTheme::rebuild() {
    m_watcher.beginBuild();
    try {
        ModuleKeys keys;
        keys.primaryColor = m_watcher.watch(
            moduleKeysManagerProvider.select([](const ModuleKeys& k) { return k.primaryColor; }));
        keys.isAppBarTransparent = m_watcher.watch(
            moduleKeysManagerProvider.select([](const ModuleKeys& k) { return k.isAppBarTransparent; }));
        keys.fontFamily = m_watcher.watch(
            moduleKeysManagerProvider.select([](const ModuleKeys& k) { return k.fontFamily; }));
        const ColorTheme colors = m_watcher.watch(colorThemeNotifierProvider);
        const TextTheme text = m_watcher.watch(textThemeNotifierProvider);
        // The pass is closed before apply, so handlers of themeChanged do not run in the middle of
        // it.
        m_watcher.endBuild();
        apply(colors, text, keys);
    } catch (...) {
        // A theme that cannot be built leaves the screens as they are.
        m_watcher.abandonBuild();
    }
}

void QmlTheme::apply(const ColorTheme& colors, const TextTheme& text, const ModuleKeys& keys) {
    const QVariantMap colorMap = colorsMap(colors);
    const QVariantMap textFonts = textMap(text);
    const QColor primary = primaryOf(keys);
    // A host that says nothing about the bar gets the opaque one.
    const bool transparentBar = keys.isAppBarTransparent.value_or(false);

    // The bar text takes its size and weight from labelMedium but its family from the module keys,
    // so a different family in the text theme does not reach it.
    QFont appBarFont = toQFont(text.labelMedium);
    appBarFont.setFamilies({QString::fromStdString(keys.fontFamily)});
    // The primary colour changes places. An opaque bar is primary with white text; a transparent
    // bar lets the page show through and uses primary for the text instead.
    const QVariantMap appBarMap{
        {"background", transparentBar ? QColor(Qt::transparent) : primary},
        {"foreground", transparentBar ? primary : QColor(Qt::white)},
        {"font", appBarFont},
        {"centerTitle", true},
    };
    // Host values win one by one: a radius of 8 is used as it is, while an activated colour left
    // unset falls back to primary. Hiding shadows sets the elevation to 0 instead of 6.
    const QVariantMap buttonMap{
        {"radius", colors.ctaButtonRadius.value_or(kBigBorderRadiusCircular)},
        {"width", 300},
        {"height", 50},
        {"elevation", colors.hideDropShadow ? 0 : 6},
        {"font", textFonts.value("labelLarge")},
        {"textColor", QColor(Qt::white)},
        {"background", colors.ctaButtonActivated ? qColor(*colors.ctaButtonActivated) : primary},
        {"disabledBackground",
         colors.ctaButtonDeactivated ? qColor(*colors.ctaButtonDeactivated) : kDisabledButton},
        {"outlineColor", primary},
        {"outlineWidth", 1},
    };
    const QColor textColor = qColor(colors.keloBlack);
    const QString family = QString::fromStdString(keys.fontFamily);

    // A rebuild that ends in the same values stops here, so QML does not evaluate its bindings
    // again. A new member must be added both to this comparison and to the assignments below, or a
    // change in it alone would be lost.
    if (colorMap == m_colors && textFonts == m_text && primary == m_primary && appBarMap == m_appBar &&
        buttonMap == m_buttons && textColor == m_textColor && family == m_fontFamily &&
        m_shadowsVisible == !colors.hideDropShadow)
        return;
    // Everything is stored before the one signal, so a handler never sees new colours beside old
    // fonts.
    m_colors = colorMap;
    m_text = textFonts;
    m_primary = primary;
    m_appBar = appBarMap;
    m_buttons = buttonMap;
    m_textColor = textColor;
    m_fontFamily = family;
    m_shadowsVisible = !colors.hideDropShadow;
    emit themeChanged();
}

QUrl QmlTheme::tinted(const QColor& color, const QString& asset) const {
    return QUrl(QStringLiteral("image://tinted/%1/%2").arg(color.name(QColor::HexArgb).mid(1), asset));
}

QUrl QmlTheme::asset(const QString& asset) const {
    return QUrl(QStringLiteral("image://asset/") + asset);
}

// Any string can be converted to QColor as a type, so the validity test is needed too: it rejects
// text that names no colour. An undefined value already fails the first test.
bool QmlTheme::isSet(const QVariant& colour) {
    // Screens also pass colour names ("white") through the same `var` properties.
    return colour.canConvert<QColor>() && colour.value<QColor>().isValid();
}

QColor QmlTheme::colorOr(const QVariant& colour, const QColor& fallback) {
    return isSet(colour) ? colour.value<QColor>() : fallback;
}

} // namespace kelo::components
