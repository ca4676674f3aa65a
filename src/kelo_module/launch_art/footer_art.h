#pragma once

#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <optional>

// The footer pictures of the launch screen: what the build tool that draws them
// (footer_art.cpp) and the screen that shows them (LaunchSplash) agree on.
namespace kelo::shell::launch_art {

inline constexpr const char* kText = "Powered by";
// The footer's row: the text, a gap, the logo at this height.
inline constexpr double kRowHeight = 16;
inline constexpr double kGap = 4;

// One picture of the row at one device pixel ratio.
struct FooterArt {
    QImage pixels;      // premultiplied RGBA, pixels.devicePixelRatio() is the ratio
    double textWidth{}; // of "Powered by", in logical units
};

// Stored as the bare pixels behind a small header: the launch screen copies them in
// place, where an image file would have Qt's image reader look through its plugins
// first (a tenth of the first frame's work).
inline void write(const FooterArt& art, QIODevice& device) {
    const QImage pixels = art.pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QDataStream out(&device);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(pixels.width()) << quint32(pixels.height()) << quint32(pixels.devicePixelRatio())
        << art.textWidth;
    for (int y = 0; y < pixels.height(); ++y)
        out.writeRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
}

inline std::optional<FooterArt> read(QIODevice& device) {
    QDataStream in(&device);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 width = 0, height = 0, scale = 0;
    FooterArt art;
    in >> width >> height >> scale >> art.textWidth;
    if (in.status() != QDataStream::Ok || width == 0 || height == 0 || scale == 0 || width > 4096 ||
        height > 4096)
        return std::nullopt;
    art.pixels =
        QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < art.pixels.height(); ++y) {
        const int row = art.pixels.width() * 4;
        if (in.readRawData(reinterpret_cast<char*>(art.pixels.scanLine(y)), row) != row)
            return std::nullopt;
    }
    art.pixels.setDevicePixelRatio(scale);
    return art;
}

} // namespace kelo::shell::launch_art
