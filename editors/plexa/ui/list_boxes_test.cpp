// The owner-drawn lists of the property pages: their values, selections
// and what an item looks like, drawn into an image.
#include "editors/plexa/ui/list_boxes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "editors/figure/shapes/shapes_arrow.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

QImage drawn(const ZvOwnerDrawnList& list, int index, QSize size = {120, 20}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    list.DrawItem(p, image.rect(), index, false);
    return image;
}

int dark_pixels(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(ListBoxes, TheColourListKeepsItsStandardColoursAndTheLastOfTwoWins) {
    widgets_test_app();
    ZvComboBox list;
    ASSERT_EQ(list.count(), 16);
    EXPECT_EQ(list.currentIndex(), 0);
    list.AddStandardColors();
    EXPECT_EQ(list.count(), 16);
    const uint32_t red = 0x0000FF;
    EXPECT_EQ(list.AddEntry({red, "赤"}), 16);
    list.SelectColor(red);
    EXPECT_EQ(list.currentIndex(), 16);
    EXPECT_EQ(list.GetSelectedColor(), red);
    EXPECT_TRUE(list.RemoveColor(red));
    EXPECT_EQ(list.count(), 16);
    EXPECT_TRUE(list.Contains(red));  // the standard red stays
    EXPECT_TRUE(list.RemoveColor(red));
    EXPECT_FALSE(list.Contains(red));
    EXPECT_FALSE(list.RemoveColor(red));
    list.setCurrentIndex(-1);
    EXPECT_EQ(list.GetSelectedColor(), 0u);
    zv_color_entry entry;
    EXPECT_FALSE(list.GetSelectedEntry(entry));
    const int none = list.AddEntry({kZvNoColor, "なし"});
    list.setCurrentIndex(none);
    ASSERT_TRUE(list.GetSelectedEntry(entry));
    EXPECT_EQ(entry.name, "なし");
    // A swatch fills the item inside its edge; "no colour" shows its name.
    const QImage blue = drawn(list, 2);  // 黒, 緑, 青 once red is gone
    EXPECT_EQ(blue.pixel(60, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_GT(dark_pixels(drawn(list, none), QRect(0, 0, 60, 20)), 10);
}

TEST(ListBoxes, PointStylesAndArrowHeadsAnswerTheirKeys) {
    widgets_test_app();
    ZvPointSizeComboBox points;
    EXPECT_EQ(points.GetSelectedKey(), 1);
    points.Fill();
    ASSERT_EQ(points.count(), 11);
    const std::vector<std::pair<int, int>> keys = {{7, 6}, {0, 10}, {5, 4}, {1, 0}};
    for (const auto& [key, index] : keys) {
        points.SelectKey(key);
        EXPECT_EQ(points.currentIndex(), index) << key;
        EXPECT_EQ(points.GetSelectedKey(), key);
    }
    // Filled style 5 is black in the middle, open style 10 white.
    EXPECT_LT(qGray(drawn(points, 4, {40, 40}).pixel(20, 20)), 64);
    EXPECT_GT(qGray(drawn(points, 9, {40, 40}).pixel(20, 20)), 192);

    ZvArrowHeadComboBox arrows;
    EXPECT_EQ(arrows.GetSelectedKind(), 0);
    EXPECT_FALSE(arrows.SelectKind(ZmArrowHead::TriangleLarge));
    for (int kind : {0, 4, 6})
        arrows.AddKind(kind);
    EXPECT_TRUE(arrows.SelectKind(ZmArrowHead::TriangleLarge));
    EXPECT_EQ(arrows.currentIndex(), 2);
    EXPECT_EQ(arrows.GetSelectedKind(), 6);
    // The head thickens the line at its right end only.
    const QImage head = drawn(arrows, 2, {120, 24});
    EXPECT_GT(dark_pixels(head, QRect(100, 0, 19, 24)), dark_pixels(head, QRect(1, 0, 19, 24)) + 10);
}

}  // namespace
