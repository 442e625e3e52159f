// Numeric strings: a new one's empty formula, the character size, plain
// text, the fill behind the text, both stored forms, the school type and
// font type through the drawing; and the invisible rectangle's callbacks.
#include "editors/figure/figure_numeric_string.h"

#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/figure_transfer.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

class FigureNumericString : public FigureTest {};

}  // namespace

// Construction leaves the content unbuilt; placing the figure with SetPosition is what gives it a
// root formula, so the sizes and flags are checked first and the formula only afterwards.
TEST_F(FigureNumericString, ANewStringHoldsAnEmptyFormula) {
    std::unique_ptr<ZmNumericString> s(new ZmNumericString);
    EXPECT_EQ(s->GetTypeId(), 26);
    EXPECT_EQ(s->GetFontSize(false), 105);
    EXPECT_EQ(s->FillColour(), kZmNoColour);
    EXPECT_EQ(s->HasAttributes(), 0);
    EXPECT_EQ(s->CanScale(), 0);
    EXPECT_EQ(s->CanRotate(), 0);
    EXPECT_EQ(s->HighlightsOnHover(), 0);
    s->SetPosition({1000, 2000});
    ASSERT_NE(s->TopBox(), nullptr);
    // One part being both first and last child means the box holds nothing but the formula's end
    // mark, which is also where insertion starts.
    EXPECT_EQ(s->TopBox()->FirstChild(), s->TopBox()->LastChild());
    EXPECT_EQ(s->GetInsertionPart(), s->GetEndPart());
    EXPECT_EQ(s->GetFontSize(true), 105);
    EXPECT_EQ(s->Origin(), (gdi_point{1000, 2000}));
    // Laid out: the matrix is the translation to the centre of the bounds.
    gdi_rect b = s->BoundingRect();
    EXPECT_EQ(s->Matrix(), ZpMath::TranslationMatrix((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    // A move takes the formula's line with it.
    s->Move(100, 50);
    EXPECT_EQ(s->FrameLine()->offset, (gdi_point{1100, 2050}));
    EXPECT_EQ(s->BoundingRect().left, b.left + 100);
    // A scaling only moves it by the scaled top-left corner.
    gdi_rect moved = s->BoundingRect();
    // Scaling by 2 about the origin sends a left edge at x to 2x, while the characters keep their
    // size and so the width stays as it was.
    s->Scale(0, 0, 2.0f, 2.0f);
    EXPECT_EQ(s->BoundingRect().left, 2 * moved.left);
    EXPECT_EQ(s->BoundingRect().width(), moved.width());
}

TEST_F(FigureNumericString, SizesAndPlainText) {
    std::unique_ptr<ZmNumericString> s(figure_label({0, 0}, "1"));
    CEPart* first = s->TopBox()->FirstChild();
    auto* c = static_cast<CECharacter*>(first);
    CEAttributeRef before = c->Attribute();
    s->SetFontSize(105);
    EXPECT_EQ(c->Attribute(), before);  // the current size touches nothing
    std::unique_ptr<ZmNumericString> p(new ZmNumericString);
    p->SetPosition({0, 0});
    ASSERT_EQ(p->SetPlainText("12", 0, 120, 3, 0), 1);
    auto* one = dynamic_cast<CECharacter*>(p->TopBox()->FirstChild());
    ASSERT_NE(one, nullptr);
    auto* two = dynamic_cast<CECharacter*>(one->GetNext());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->Code(), "1");
    EXPECT_EQ(two->Code(), "2");
    EXPECT_EQ(one->Attribute()->Size(), 120);
    EXPECT_EQ(one->Attribute()->Face(), kFaceRoman);
    // The chain must run 1, 2, end mark: a part left over from the earlier empty formula or a lost
    // mark would break this link.
    EXPECT_EQ(two->GetNext(), p->GetEndPart());
    EXPECT_EQ(p->GetFontSize(false), 120);
}

TEST_F(FigureNumericString, AFillStandsBehindTheText) {
    std::unique_ptr<ZmNumericString> s(figure_label({0, 0}, "5"));
    // Each call draws into a fresh trace, so fills from an earlier draw are not counted again.
    // Cutting a line at "brush=" drops what stands before it; a rectangle line without that word
    // would make substr throw.
    auto fills = [&] {
        gdi_trace_dc dc;
        zm_set_model_mapping(dc, 1.0);
        s->Draw(&dc);
        std::vector<std::string> out;
        for (auto& l : dc.lines)
            if (l.starts_with("rectangle")) out.push_back(l.substr(l.find("brush=")));
        return out;
    };
    EXPECT_TRUE(fills().empty());
    s->SetFillColor(0x00FF00);
    EXPECT_EQ(fills(), (std::vector<std::string>{"brush=0/00ff00 pen=null"}));
    s->SetFillPattern(557);
    // Asserted, not expected, because the next line indexes element 0, which an empty result does
    // not have.
    ASSERT_EQ(fills().size(), 1u);
    EXPECT_TRUE(fills()[0].starts_with("brush=3/")) << fills()[0];
}

TEST_F(FigureNumericString, BothStoredFormsReadBack) {
    std::unique_ptr<ZmNumericString> s(figure_label({3000, 4000}, "42"));
    s->SetFillColor(0x123456);
    zm_store_context figure_form, control_form;
    control_form.control_form = true;
    std::vector<uint8_t> a = zm_store_object(*s, figure_form), b = zm_store_object(*s, control_form);
    // Doubles, the transformed flag, the fill and the pattern.
    EXPECT_EQ(a.size(), b.size() + 36 + 4 + 8);
    for (auto* ctx : {&figure_form, &control_form}) {
        ZmNumericString back;
        ASSERT_TRUE(zm_load_object(back, zm_store_object(*s, *ctx), *ctx));
        EXPECT_EQ(back.Origin(), s->Origin());
        EXPECT_TRUE(back.Question()->IsInFormulaFrame());
        // The control's form carries no fill, so the loaded figure keeps the "none" it was
        // constructed with.
        EXPECT_EQ(back.FillColour(), ctx->control_form ? kZmNoColour : 0x123456u);
        ASSERT_NE(back.TopBox(), nullptr);
        EXPECT_EQ(static_cast<CECharacter*>(back.TopBox()->FirstChild())->Code(),
                  static_cast<CECharacter*>(s->TopBox()->FirstChild())->Code());
    }
    // A string whose content is missing is refused.
    std::unique_ptr<ZmNumericString> empty(new ZmNumericString);
    ZmNumericString back;
    // The string was never placed, so it has no formula: storing it still yields bytes, and it is
    // the load that returns false.
    EXPECT_FALSE(zm_load_object(back, zm_store_object(*empty, figure_form), figure_form));
}

TEST_F(FigureNumericString, TheDrawingSwitchesSchoolAndFontTypes) {
    auto* s = figure_label({0, 0}, "ab");
    db().AddObject(s, 0);
    figure_recorder rec;
    db().AddReceiver(&rec);
    db().SetSchoolType(2);
    EXPECT_GE(rec.count("changed"), 2);  // laid out and updated, then the school type's update
    rec.events.clear();
    db().SetDoubleByteFontType(1);
    EXPECT_EQ(rec.count("changed"), 1);
    // The recorder is a local object, so it has to leave the database before the test returns; the
    // checks above are EXPECTs, which let a failing test still reach this line.
    db().RemoveReceiver(&rec);
}

TEST_F(FigureNumericString, InvisibleRectanglesFireOnce) {
    std::vector<std::string> log;
    // The callbacks outlive make but capture only log, which is declared before both rectangles
    // and so destroyed after them.
    auto make = [&] {
        auto* r = new ZmUIInvisibleRect;
        r->on_move = [&] { log.push_back("move"); };
        r->on_deselect = [&] { log.push_back("deselect"); };
        r->on_finish = [&] { log.push_back("finish"); };
        r->SetOutline({{100, 100}, {300, 100}, {300, 200}, {100, 200}});
        return std::unique_ptr<ZmUIInvisibleRect>(r);
    };
    auto a = make();
    // Outline points are kept relative to the corner (100, 100): (300, 200) becomes (200, 100).
    EXPECT_EQ(a->Outline()[2], (gdi_point{200, 100}));
    a->Move(10, 0);
    a->Move(10, 0);
    a->OnDeselected();
    // Two moves and a deselection give one move and one finish: the second move is silent, and
    // on_deselect does not run once a move has.
    EXPECT_EQ(log, (std::vector<std::string>{"move", "finish"}));
    log.clear();
    auto b = make();
    b->OnDeselected();
    b->Move(5, 5);
    // In the other order deselect takes the place of move, and the later Move does not run
    // on_move.
    EXPECT_EQ(log, (std::vector<std::string>{"deselect", "finish"}));
    // Never on the screen or in a picture, but in the feedback.
    gdi_trace_dc screen, feedback;
    b->Draw(&screen);
    b->DrawMoveFeedback(5, 5, &feedback);
    EXPECT_TRUE(screen.lines.empty());
    EXPECT_EQ(feedback.lines.size(), 1u);
    EXPECT_EQ(b->Duplicate(b.get()), nullptr);
    EXPECT_EQ(b->IsPersistent(), 0);
}
