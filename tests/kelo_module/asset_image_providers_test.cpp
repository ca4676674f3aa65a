/*
 * Asks the two image providers for images by id and checks pixels, sizes and refusals. A good id
 * yields an image and writes its size to the out parameter, while a bad one yields a null image
 * and leaves that size alone. The tinted provider takes the same asset path behind a colour
 * prefix.
 */
#include "kelo_components/common_widgets/asset_image_providers.h"

#include <gtest/gtest.h>

namespace kelo::components {
namespace {

TEST(AssetImageProviderTest, DecodesTheModulesImagesAtTheirOwnOrTheRequestedSize) {
    AssetImageProvider provider;
    QSize size;
    const QImage logo = provider.requestImage(QStringLiteral("assets/kelo_logo_small.png"), &size, {});
    EXPECT_EQ(logo.size(), QSize(208, 48));
    EXPECT_EQ(size, logo.size()) << "the size reported is the image's";

    // A zero width leaves that side free. The logo is 208 by 48, so height 16 is a third and the
    // width comes to 69.33, hence the tolerance of one pixel.
    const QImage small = provider.requestImage(QStringLiteral("assets/kelo_logo_small.png"), &size, {0, 16});
    EXPECT_EQ(small.height(), 16);
    EXPECT_NEAR(small.width(), 69, 1) << "the aspect ratio is kept";

    const QImage vector = provider.requestImage(QStringLiteral("assets/empty_video.svg"), &size, {0, 120});
    EXPECT_EQ(vector.height(), 120) << "SVGs are drawn at the size asked for";
    EXPECT_EQ(size, vector.size());
}

TEST(AssetImageProviderTest, ServesNothingOutsideTheAssetsOrMissing) {
    AssetImageProvider provider;
    // Even a path that would resolve back to an existing logo is refused when it contains "..", a
    // leading slash or a query.
    for (const char* id : {"", "assets/", "assets/missing.png", "assets/../assets/kelo_logo_small.png",
                           "/assets/kelo_logo_small.png", "fonts/kelo_logo_small.png", "assets/kelo logo.png",
                           "assets/kelo_logo_small.png?x=1"}) {
        SCOPED_TRACE(id);
        // An impossible size as a marker, so that any write to it shows.
        QSize size(-1, -1);
        EXPECT_TRUE(provider.requestImage(QString::fromUtf8(id), &size, {}).isNull());
        EXPECT_EQ(size, QSize(-1, -1)) << "no size for no image";
    }
}

TEST(TintedImageProviderTest, PaintsTheAssetsShapeInOneColourAndRefusesMalformedIds) {
    TintedImageProvider provider;
    QSize size;
    // The id is eight hex digits, alpha first, then a slash and the asset's path.
    const QImage icon = provider.requestImage(QStringLiteral("ff3e66b9/assets/icon_close.svg"), &size, {48, 48});
    ASSERT_EQ(icon.size(), QSize(48, 48));
    int opaque = 0;
    int transparent = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Edge pixels may be partly transparent, so only fully opaque ones are compared with
            // the colour.
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++opaque;
                EXPECT_EQ(pixel, qRgba(0x3e, 0x66, 0xb9, 255));
            } else if (qAlpha(pixel) == 0) {
                ++transparent;
            }
        }
    }
    EXPECT_GT(opaque, 0) << "the shape is drawn";
    EXPECT_GT(transparent, 0) << "around it stays clear";

    // In turn: seven digits, a non-hex digit, no slash, a parent step, a sign in place of a digit,
    // and no path.
    for (const char* id : {"ff3e66b/assets/icon_close.svg", "zz3e66b9/assets/icon_close.svg",
                           "ff3e66b9assets/icon_close.svg", "ff3e66b9/../assets/icon_close.svg",
                           "+f3e66b9/assets/icon_close.svg", "ff3e66b9/"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(provider.requestImage(QString::fromUtf8(id), nullptr, {}).isNull());
    }
}

} // namespace
} // namespace kelo::components
