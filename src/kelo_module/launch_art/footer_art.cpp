// Build tool: draws the "Powered by" footer of the launch screen into pictures, one per
// device pixel ratio, so that the module's first frame needs no font database (which
// costs a text's first draw as much as the rest of that frame). It lays the row out as
// PoweredByBottom does, with the default text theme and colours.
//
//     kelo_footer_art <kelo_logo_small.png> <output folder>
//
// writes powered_by@1x.rgba, @2x and @3x (launch_art::write).
#include "kelo_module/launch_art/footer_art.h"

#include "kelo_components/theme/color_theme.h"
#include "kelo_components/theme/module_fonts.h"
#include "kelo_components/theme/qml_theme.h"
#include "kelo_components/theme/text_theme.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelo_footer_art <logo.png> <output folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kelo::components::registerModuleFonts();

    const QImage logo(QString::fromLocal8Bit(argv[1]));
    if (logo.isNull()) {
        std::fprintf(stderr, "kelo_footer_art: cannot read %s\n", argv[1]);
        return 1;
    }
    const QFont font = kelo::components::toQFont(kelo::components::TextTheme{}.bodyMedium);
    const QColor color = QColor::fromRgba(kelo::components::ColorTheme{}.keloBlack.value().value);
    const QDir output(QString::fromLocal8Bit(argv[2]));

    using namespace kelo::shell::launch_art;
    for (const int scale : {1, 2, 3}) {
        // Metrics at the device's resolution, as a text on such a screen is laid out.
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDevicePixelRatio(scale);
        const QFontMetricsF metrics(font, &probe);
        const qreal textWidth = metrics.horizontalAdvance(QString::fromUtf8(kText));
        const qreal logoWidth = logo.width() * kRowHeight / logo.height();
        const int width = static_cast<int>(std::ceil(textWidth + kGap + logoWidth));

        QImage art(width * scale, static_cast<int>(kRowHeight) * scale, QImage::Format_ARGB32_Premultiplied);
        art.setDevicePixelRatio(scale);
        art.fill(Qt::transparent);
        QPainter painter(&art);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        painter.setFont(font);
        painter.setPen(color);
        // Both centred on the row, as the Row of the footer centres its children.
        const qreal baseline = (kRowHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(0, baseline), QString::fromUtf8(kText));
        painter.drawImage(QRectF(textWidth + kGap, 0, logoWidth, kRowHeight), logo);
        painter.end();

        QFile file(output.filePath(QStringLiteral("powered_by@%1x.rgba").arg(scale)));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "kelo_footer_art: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        write(FooterArt{art, textWidth}, file);
    }
    return 0;
}
