#pragma once

#include "kelo_components/view_model/provider_watcher.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kelo::components {

struct ColorTheme;
struct ModuleKeys;
struct TextStyle;
struct TextTheme;

// The font a text style draws with.
QFont toQFont(const TextStyle& style);

// The host's theme for QML, as the singleton Theme. Backed by the colour theme, the text
// theme and the module keys' primary colour, app bar flag and font family: a new host
// theme re-themes every open screen through its bindings.
//
//     color: Theme.colors.keloNavy
//     // an optional colour may be absent
//     color: Theme.colorOr(Theme.colors.sliderInputColor, Theme.colors.assessments)
//     font: Theme.text.bodyMedium
//
// Every property changes together, with one signal.
class QmlTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    // Every ColorTheme field by its name. Colours are QColor; a colour the host left unset
    // and that has no default is absent. hideDropShadow and showAssessmentPreviewCloseIcon
    // are booleans, ctaButtonRadius a number when set.
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY themeChanged)
    // The fifteen text styles (displayLarge ... labelSmall) as fonts in the host's family.
    Q_PROPERTY(QVariantMap text READ text NOTIFY themeChanged)
    // Every text style is drawn in this colour.
    Q_PROPERTY(QColor textColor READ textColor NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY themeChanged)

    Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor onBackground READ onBackground CONSTANT)

    // {background, foreground, font, centerTitle}
    Q_PROPERTY(QVariantMap appBar READ appBar NOTIFY themeChanged)
    // {radius, width, height, elevation, font, textColor, background, disabledBackground,
    //  outlineColor, outlineWidth}
    Q_PROPERTY(QVariantMap buttons READ buttons NOTIFY themeChanged)
    Q_PROPERTY(bool shadowsVisible READ shadowsVisible NOTIFY themeChanged)

    Q_PROPERTY(qreal smallRadius READ smallRadius CONSTANT)
    Q_PROPERTY(qreal mediumRadius READ mediumRadius CONSTANT)
    Q_PROPERTY(qreal bigRadius READ bigRadius CONSTANT)

public:
    explicit QmlTheme(reactive::Container* container, QObject* parent = nullptr);
    static QmlTheme* create(QQmlEngine* engine, QJSEngine*);

    const QVariantMap& colors() const { return m_colors; }
    const QVariantMap& text() const { return m_text; }
    QColor textColor() const { return m_textColor; }
    QString fontFamily() const { return m_fontFamily; }
    QColor primary() const { return m_primary; }
    static QColor onPrimary() { return Qt::white; }
    static QColor secondary() { return QColor::fromRgba(0xFF03DAC6); }
    static QColor onSecondary() { return Qt::black; }
    static QColor error() { return QColor::fromRgba(0xFFB00020); }
    static QColor onError() { return Qt::white; }
    static QColor background() { return Qt::white; }
    static QColor onBackground() { return Qt::black; }
    const QVariantMap& appBar() const { return m_appBar; }
    const QVariantMap& buttons() const { return m_buttons; }
    bool shadowsVisible() const { return m_shadowsVisible; }
    static qreal smallRadius();
    static qreal mediumRadius();
    static qreal bigRadius();

    // "image://tinted/<aarrggbb>/<asset>": the asset drawn in one colour.
    Q_INVOKABLE QUrl tinted(const QColor& color, const QString& asset) const;
    // "image://asset/<asset>": the module's own image, "assets/..." as in the asset lists.
    Q_INVOKABLE QUrl asset(const QString& asset) const;

    // The way to fall back from an optional colour (or from a `var` property that passes
    // one on). Not `colour ?? fallback`: the ahead-of-time compiled `??` sees a colour held
    // in a variant as no value and takes the fallback even when the host set the colour.
    Q_INVOKABLE static QColor colorOr(const QVariant& colour, const QColor& fallback);
    // Whether an optional colour was set; the same reason keeps `!== undefined` away.
    Q_INVOKABLE static bool isSet(const QVariant& colour);

signals:
    void themeChanged();

private:
    void rebuild();
    void apply(const ColorTheme& colors, const TextTheme& text, const ModuleKeys& keys);

    ProviderWatcher m_watcher;
    QVariantMap m_colors;
    QVariantMap m_text;
    QColor m_textColor;
    QString m_fontFamily;
    QColor m_primary;
    QVariantMap m_appBar;
    QVariantMap m_buttons;
    bool m_shadowsVisible = true;
};

} // namespace kelo::components
