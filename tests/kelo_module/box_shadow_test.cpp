/*
 * Checks rendered box shadows through the alpha of single pixels, and the cache behind them
 * through the address of the pixel data. The image holds the box inset by a margin on each side,
 * so the tests read inside the box, on its edge and out in the margin.
 */
#include "kelo_components/common_widgets/box_shadow.h"

#include <gtest/gtest.h>

namespace kelo::components {
namespace {

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

TEST(BoxShadowTest, DarkestUnderTheBoxFadingToNothingAtItsExtent) {
    const qreal blur = 6;
    // The margin equals the blur's extent, so column 0 is where the shadow must have run out.
    const int pad = static_cast<int>(BoxShadow::extent(blur));
    const QSize size(100 + 2 * pad, 60 + 2 * pad);
    const QImage shadow = BoxShadow::render(size, pad, 20, blur, QColor(0, 0, 0, 0x29));
    ASSERT_EQ(shadow.size(), size);

    EXPECT_EQ(alphaAt(shadow, size.width() / 2, size.height() / 2), 0x29) << "full strength under the box";
    EXPECT_EQ(alphaAt(shadow, 0, size.height() / 2), 0) << "nothing left at the edge of the extent";
    const int atEdge = alphaAt(shadow, pad, size.height() / 2);
    EXPECT_GT(atEdge, 0x29 / 4);
    EXPECT_LT(atEdge, 0x29 * 3 / 4) << "the box's edge is half in the blur";
    EXPECT_EQ(alphaAt(shadow, 3, 3), 0) << "rounded corners leave the corner empty";
}

TEST(BoxShadowTest, WithoutBlurItIsTheBoxItself) {
    // A 40-pixel image with a margin of 10 leaves a 20-pixel box on columns 10 to 29, so 9 and 30
    // are the first columns outside it.
    const QImage shadow = BoxShadow::render(QSize(40, 40), 10, 0, 0, QColor(0, 0, 0, 255));
    EXPECT_EQ(alphaAt(shadow, 9, 20), 0);
    EXPECT_EQ(alphaAt(shadow, 10, 20), 255);
    EXPECT_EQ(alphaAt(shadow, 29, 20), 255);
    EXPECT_EQ(alphaAt(shadow, 30, 20), 0);
}

TEST(BoxShadowTest, EqualShadowsShareOneImageAndOthersDoNot) {
    const QColor color(0, 0, 0, 0x29);
    const QImage first = BoxShadow::shared(QSize(120, 80), 10, 12, 6, color);
    EXPECT_EQ(first, BoxShadow::render(QSize(120, 80), 10, 12, 6, color)) << "the cache changes nothing drawn";
    EXPECT_EQ(BoxShadow::shared(QSize(120, 80), 10, 12, 6, color).constBits(), first.constBits())
        << "an equal shadow is the same image, not a copy";
    // Width, blur and alpha differ in turn; a cache key that missed one of them would hand back
    // the first image here.
    for (const QImage& other : {BoxShadow::shared(QSize(121, 80), 10, 12, 6, color),
                                BoxShadow::shared(QSize(120, 80), 10, 12, 8, color),
                                BoxShadow::shared(QSize(120, 80), 10, 12, 6, QColor(0, 0, 0, 0x30))})
        EXPECT_NE(other.constBits(), first.constBits());
}

} // namespace
} // namespace kelo::components
