// The fill and line page and the region page with real figures and a real
// number line: what they show for a selection, what a choice writes, and
// the region page's enabling and its bounds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "editors/figure/figure_group.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/plexa/edit_page_rules.h"
#include "editors/plexa/figure_page_rules.h"
#include "editors/plexa/ui/domain_page.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/tools/core/controller.h"
#include "editors/tools/core/editor_messages.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

class PropertyPages : public ::testing::Test {
  protected:
    void SetUp() override {
        widgets_test_app();
        ZmFigureAttribute::ResetDefaults();
        // Made after the application: a widget needs one.
        owned_page = std::make_unique<ZvFigurePropertyDialog>();
        owned_page->OnInitDialog();
    }
    void TearDown() override {
        owned_page.reset();
        ZvEditToolHooks() = {};
        ZmFigureAttribute::ResetDefaults();
    }
    std::unique_ptr<ZmEllipse> circle(int32_t width) {
        auto e = std::make_unique<ZmEllipse>();
        e->SetEllipse(1000, 1000, 2000, 2000);
        e->SetLineWidth(width);
        return e;
    }
    // Chooses an item as the teacher does.
    static void choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    std::unique_ptr<ZvFigurePropertyDialog> owned_page;
    ZvFigurePropertyDialog& page_ref() { return *owned_page; }
};

int32_t width_of(ZmFigure& f) {
    int32_t w = 0;
    f.GetLineWidth(w);
    return w;
}

}  // namespace

TEST_F(PropertyPages, TwoWidthsShowNoneAndAChoiceSetsBothAndTheDefault) {
    auto a = circle(25), b = circle(150);
    ZmGroup selection;
    selection.Add(a.get());
    selection.Add(b.get());
    ASSERT_EQ(owned_page->OnSelectionChanged(&selection), 1);
    EXPECT_EQ(owned_page->WidthBox()->currentIndex(), -1);
    EXPECT_TRUE(owned_page->WidthBox()->isEnabled());
    choose(owned_page->WidthBox(), 2);  // "1.0 mm"
    EXPECT_EQ(owned_page->WidthBox()->currentText().toStdString(), "1.0 mm");
    EXPECT_EQ(width_of(*a), 100);
    EXPECT_EQ(width_of(*b), 100);
    EXPECT_EQ(a->GetDefaultLineWidth(), 100);
    ASSERT_EQ(owned_page->OnSelectionChanged(&selection), 1);
    EXPECT_EQ(owned_page->WidthBox()->currentIndex(), 2);
    // The style list the same way: "破線" writes 2.
    choose(owned_page->StyleBox(), 1);
    int style = 0;
    a->GetLineStyle(style);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(a->GetDefaultLineStyle(), 2);
}

TEST_F(PropertyPages, TheTransparentEntryLeavesWhileAFigureThatCannotBeTransparentIsSelected) {
    auto round = circle(25);
    ZmLine line;
    line.SetLine(0, 0, 1000, 1000);
    const gdi_color none = 0xFF000000u;
    ZmGroup fillable;
    fillable.Add(round.get());
    ASSERT_EQ(owned_page->OnSelectionChanged(&fillable), 1);
    EXPECT_TRUE(owned_page->FillColourBox()->Contains(none));
    EXPECT_TRUE(owned_page->FillColourBox()->isEnabled());
    ZmGroup mixed;
    mixed.Add(round.get());
    mixed.Add(&line);
    ASSERT_EQ(owned_page->OnSelectionChanged(&mixed), 1);
    EXPECT_FALSE(owned_page->FillColourBox()->Contains(none));
    EXPECT_FALSE(owned_page->FillColourBox()->isEnabled());
    // Without fill the pattern list shows the solid entry, greyed.
    EXPECT_EQ(owned_page->PatternBox()->currentIndex(), 0);
    EXPECT_FALSE(owned_page->PatternBox()->isEnabled());
    // The line colour list keeps its entry.
    EXPECT_TRUE(owned_page->LineColourBox()->Contains(none));
    ASSERT_EQ(owned_page->OnSelectionChanged(&fillable), 1);
    EXPECT_TRUE(owned_page->FillColourBox()->Contains(none));
    EXPECT_EQ(owned_page->FillColourBox()->count(), 17);
}

TEST_F(PropertyPages, ColoursPatternsAndAnEmptySelection) {
    auto a = circle(25), b = circle(25);
    a->SetFillPattern(560);
    b->SetFillPattern(565);
    a->SetFillColor(0x0000FF);
    b->SetFillColor(0x0000FF);
    ZmGroup selection;
    selection.Add(a.get());
    selection.Add(b.get());
    ASSERT_EQ(owned_page->OnSelectionChanged(&selection), 1);
    zv_color_entry shown;
    ASSERT_TRUE(owned_page->FillColourBox()->GetSelectedEntry(shown));
    EXPECT_EQ(shown.color, 0x0000FFu);
    // Different patterns: the first figure's.
    EXPECT_EQ(owned_page->PatternBox()->GetSelectedPattern(), 560);
    EXPECT_TRUE(owned_page->PatternBox()->isEnabled());
    // A colour the list lacks leaves the selection as it was.
    a->SetFillColor(0x123456);
    b->SetFillColor(0x123456);
    ASSERT_EQ(owned_page->OnSelectionChanged(&selection), 1);
    ASSERT_TRUE(owned_page->FillColourBox()->GetSelectedEntry(shown));
    EXPECT_EQ(shown.color, 0x0000FFu);
    // Choices: the transparent fill and a pattern go to both figures.
    for (int i = 0; i < owned_page->FillColourBox()->count(); ++i)
        if (owned_page->FillColourBox()->itemData(i).toUInt() == 0xFF000000u) choose(owned_page->FillColourBox(), i);
    EXPECT_EQ(a->FillColour(), 0xFF000000u);
    EXPECT_EQ(b->FillColour(), 0xFF000000u);
    choose(owned_page->PatternBox(), 17);  // the last pattern
    EXPECT_EQ(a->FillPattern(), 573);
    EXPECT_EQ(b->GetDefaultFillPattern(), 573);
    ZmGroup empty;
    EXPECT_EQ(owned_page->OnSelectionChanged(&empty), 0);
    EXPECT_EQ(owned_page->OnSelectionChanged(nullptr), 0);
}

TEST_F(PropertyPages, ThePatternListHoldsTheSolidEntryAndTheSeventeenPatterns) {
    ASSERT_EQ(owned_page->PatternBox()->count(), 18);
    EXPECT_EQ(owned_page->PatternBox()->SelectPattern(999), 0);
    EXPECT_EQ(owned_page->PatternBox()->SelectPattern(557), 1);
    EXPECT_EQ(owned_page->PatternBox()->GetSelectedPattern(), 557);
    // 557's fifth row is 66: pixels 1, 2, 5 and 6 are background (white),
    // the others ink (black); the solid entry is an empty framed box.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    owned_page->PatternBox()->DrawItem(p, image.rect(), 1, false);
    owned_page->PatternBox()->DrawItem(p, QRect(0, 0, 0, 0), 0, false);
    p.end();
    int white = 0, black = 0;
    for (int x = 3; x < 37; ++x) {
        const QRgb c = image.pixel(x, 4);
        white += qGray(c) > 200;
        black += qGray(c) < 60;
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10);
    QImage solid(40, 20, QImage::Format_RGB32);
    solid.fill(Qt::gray);
    QPainter q(&solid);
    owned_page->PatternBox()->DrawItem(q, solid.rect(), 0, false);
    q.end();
    EXPECT_EQ(qGray(solid.pixel(2, 10)), 0);        // the frame
    EXPECT_GT(qGray(solid.pixel(20, 10)), 200);     // inside: the window colour
}

namespace {

class region_tool : public ZcController {};

}  // namespace

TEST_F(PropertyPages, TheRegionPageEditsTheNumberLinesRegionsAndClearsShowWithoutRelations) {
    ZmNumberLine line;
    zv_number_line_regions regions(&line);
    region_tool tool;
    ZvEditToolHooks().domain_of = [&](ZcController* c) -> zv_domain_access* { return c == &tool ? &regions : nullptr; };
    line.SetDomain(0, -2, 3, 0, 1);
    line.SetDomain(1, 0, 0, 2, 2);
    line.SetDomainOn(0, 1);
    ZvEditDomainPropertyDialog domain;
    domain.OnInitDialog();
    region_tool other;
    EXPECT_EQ(domain.OnControllerChanged(&other), 0);
    EXPECT_EQ(domain.OnControllerChanged(nullptr), 0);
    ASSERT_EQ(domain.OnControllerChanged(&tool), 1);
    EXPECT_EQ(domain.LeftBound(0)->text().toStdString(), "-2");
    EXPECT_EQ(domain.RightBound(0)->text().toStdString(), "3");
    EXPECT_EQ(domain.LeftRelation(0)->currentIndex(), 0);
    EXPECT_EQ(domain.RightRelation(0)->currentIndex(), 1);
    EXPECT_TRUE(domain.Show(0)->isChecked());
    EXPECT_TRUE(domain.Show(0)->isEnabled());
    // Region 2 has no relations: its bounds, slants and 表示 are greyed.
    EXPECT_FALSE(domain.Show(1)->isEnabled());
    EXPECT_FALSE(domain.LeftBound(1)->isEnabled());
    // A bound typed applies at once; "-" alone waits for a digit.
    domain.RightBound(0)->setText("-");
    int32_t a = 0, b = 0, l = 0, r = 0;
    line.GetDomain(0, a, b, l, r);
    EXPECT_EQ(b, 3);
    domain.RightBound(0)->setText("-5");
    line.GetDomain(0, a, b, l, r);
    EXPECT_EQ(b, -5);
    // Both relations none: 表示 greyed and cleared, on the number line too.
    domain.LeftRelation(0)->setCurrentIndex(2);
    EXPECT_TRUE(domain.Show(0)->isEnabled());
    domain.RightRelation(0)->setCurrentIndex(2);
    EXPECT_FALSE(domain.Show(0)->isEnabled());
    EXPECT_FALSE(domain.Show(0)->isChecked());
    EXPECT_EQ(domain.Region(0).show, 0);
    domain.Show(0)->click();  // a greyed box takes no click
    EXPECT_EQ(line.IsDomainOn(0), 0);
    line.GetDomain(0, a, b, l, r);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(r, 2);
}

TEST_F(PropertyPages, ABoundThatIsNotAnIntegerShowsTheMessageAndAppliesNothing) {
    ZmNumberLine line;
    zv_number_line_regions regions(&line);
    region_tool tool;
    ZvEditToolHooks().domain_of = [&](ZcController*) -> zv_domain_access* { return &regions; };
    line.SetDomain(2, 1, 4, 1, 1);
    ZvEditDomainPropertyDialog domain;
    domain.OnInitDialog();
    ASSERT_EQ(domain.OnControllerChanged(&tool), 1);
    zv_recording_answerer messages;
    domain.LeftBound(2)->setText("1.5");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"整数を入力してください。"});
    int32_t a = 0, b = 0, l = 0, r = 0;
    line.GetDomain(2, a, b, l, r);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(domain.LeftBound(2)->text().toStdString(), "1.5");
}
