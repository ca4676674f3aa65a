/*
 * Checks box shadows by reading the alpha of single pixels. One function renders a shadow whole,
 * one hands out cached images, and one describes a smaller image together with the parts that
 * spread it over the full size. For the last, the tests paint the parts in software and compare
 * the picture with the whole rendering, which serves as the reference.
 */
#include "kelo_components/common_widgets/box_shadow.h"

#include <gtest/gtest.h>

namespace kelo::components {
namespace {

// The shadows here are black, so alpha is the one channel in which they can differ.
int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

TEST(BoxShadowTest, DarkestUnderTheBoxFadingToNothingAtItsExtent) {
    const qreal blur = 6;
    const int pad = static_cast<int>(BoxShadow::extent(blur));
    // A box of 100 by 60 with room for the blur on every side, so the box itself starts at pad.
    const QSize size(100 + 2 * pad, 60 + 2 * pad);
    const QImage shadow = BoxShadow::render(size, pad, 20, blur, QColor(0, 0, 0, 0x29));
    ASSERT_EQ(shadow.size(), size);

    EXPECT_EQ(alphaAt(shadow, size.width() / 2, size.height() / 2), 0x29) << "full strength under the box";
    EXPECT_EQ(alphaAt(shadow, 0, size.height() / 2), 0) << "nothing left at the edge of the extent";
    // A symmetric blur leaves about half the strength on a straight edge. With 0x29, which is 41,
    // the two checks accept 11 to 29.
    const int atEdge = alphaAt(shadow, pad, size.height() / 2);
    EXPECT_GT(atEdge, 0x29 / 4);
    EXPECT_LT(atEdge, 0x29 * 3 / 4) << "the box's edge is half in the blur";
    EXPECT_EQ(alphaAt(shadow, 3, 3), 0) << "rounded corners leave the corner empty";
}

TEST(BoxShadowTest, WithoutBlurItIsTheBoxItself) {
    // An inset of 10 in a 40 pixel image leaves the box on pixels 10 to 29, so 9 and 30 are the
    // first ones outside.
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
    // Comparing QImages compares their pixels, so sharing is shown by the data address. constBits
    // is used because it does not detach, as bits would.
    EXPECT_EQ(BoxShadow::shared(QSize(120, 80), 10, 12, 6, color).constBits(), first.constBits())
        << "an equal shadow is the same image, not a copy";
    // Width, blur and colour are changed one at a time; each must lead to a different image.
    for (const QImage& other : {BoxShadow::shared(QSize(121, 80), 10, 12, 6, color),
                                BoxShadow::shared(QSize(120, 80), 10, 12, 8, color),
                                BoxShadow::shared(QSize(120, 80), 10, 12, 6, QColor(0, 0, 0, 0x30))})
        EXPECT_NE(other.constBits(), first.constBits());
}

// The layout drawn as a scene graph draws it on a screen of the item's pixels: each pixel
// whose centre lies in a part, from the image at the matching point. How many parts drew
// each pixel goes to `draws`.
QImage drawn(const BoxShadow::Layout& layout, const QImage& image, QSize size, std::vector<int>& draws) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and pixels that no part covers must stay empty.
    out.fill(Qt::transparent);
    draws.assign(static_cast<std::size_t>(size.width() * size.height()), 0);
    for (const BoxShadow::Part& part : layout.parts) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (!part.target.contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                // Maps the pixel centre linearly from target to source. A target from 50 to 150
                // fed by 2 columns starting at 40 gives pixel 99 the value 40 + 49.5 * 2 / 100 =
                // 40.99, and truncation picks column 40.
                const qreal u = part.source.left() +
                                (x + 0.5 - part.target.left()) * part.source.width() / part.target.width();
                const qreal v = part.source.top() +
                                (y + 0.5 - part.target.top()) * part.source.height() / part.target.height();
                out.setPixel(x, y, image.pixel(static_cast<int>(u), static_cast<int>(v)));
                ++draws[static_cast<std::size_t>(y * size.width() + x)];
            }
        }
    }
    return out;
}

TEST(BoxShadowTest, ALongBoxIsDrawnFromItsCornersStretchedAsItWouldBeWhole) {
    struct Case {
        const char* what;
        QSize size;
        qreal inset, cornerRadius, blur;
        QRectF covered;
        bool stretched;
    };
    // At full strength, where a difference of a level shows in the alpha.
    const QColor color(0, 0, 0, 255);
    // The pill's box is 300 - 24 by 60 - 24, or 276 by 36, so its radius of 50 is cut to 18. The
    // button's box is 35 wide with a radius of 17.5, a full circle without a straight stretch.
    const Case cases[] = {
        {"a list's card", {366, 130}, 12, 20, 6, {}, true},
        {"a card over its opaque box", {366, 130}, 12, 20, 6, {18, 18, 324, 88}, true},
        {"a pill, its corners halved by its height", {300, 60}, 12, 50, 6, {}, true},
        {"no blur", {200, 80}, 0, 8, 0, {}, true},
        {"a round button, nothing to stretch", {59, 59}, 12, 17.5, 6, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxShadow::Layout layout = BoxShadow::layout(c.size, c.inset, c.cornerRadius, c.blur, c.covered);
        EXPECT_EQ(layout.imageSize.width() < c.size.width(), c.stretched) << layout.imageSize.width();
        const QImage image = BoxShadow::render(layout.imageSize, c.inset, c.cornerRadius, c.blur, color);
        const QImage whole = BoxShadow::render(c.size, c.inset, c.cornerRadius, c.blur, color);
        std::vector<int> draws;
        const QImage picture = drawn(layout, image, c.size, draws);
        // Without a covered area this rectangle is empty and contains no pixel, so every pixel has
        // to be drawn.
        const QRect hole = c.covered.toAlignedRect();
        int worst = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const int count = draws[static_cast<std::size_t>(y * c.size.width() + x)];
                // Exactly once: a gap would leave a hole, and an overlap would blend a translucent
                // shadow twice.
                ASSERT_EQ(count, hole.contains(x, y) ? 0 : 1) << "pixel " << x << "," << y;
                if (count == 1)
                    worst = std::max(worst, std::abs(alphaAt(picture, x, y) - alphaAt(whole, x, y)));
            }
        }
        // The blur's running sums round a little differently along a longer line.
        EXPECT_LE(worst, 1);
    }
}

TEST(BoxShadowTest, BoxesOfEveryLengthShareTheirCornersImage) {
    const QSize first = BoxShadow::layout({366, 130}, 12, 20, 6, {}).imageSize;
    // Width and height do not matter as long as the corners fit, while a different radius does.
    // Equal sizes with equal inset, radius and blur mean that one image can serve them all.
    EXPECT_EQ(BoxShadow::layout({200, 300}, 12, 20, 6, {}).imageSize, first);
    EXPECT_NE(BoxShadow::layout({366, 130}, 12, 10, 6, {}).imageSize, first);
}

} // namespace
} // namespace kelo::components
