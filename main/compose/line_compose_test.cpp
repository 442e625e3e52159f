#include "main/compose/line_compose.h"

#include <gtest/gtest.h>

#include "platform/text/encoding.h"
#include "tests/support/frame_fixture.h"

namespace {

// Classes the rules keep off a line start, and those kept off its end.
bool kept_off_start(uint32_t code) {
    const char_class_entry* e = find_char_class(code);
    if (!e) return false;
    return e->char_class == 2 || e->char_class == 3 || e->char_class == 6 || e->char_class == 8 ||
           (e->flags & kNoBreakBefore);
}
bool kept_off_end(uint32_t code) {
    const char_class_entry* e = find_char_class(code);
    return e && (e->char_class == 1 || (e->flags & kNoBreakAfter));
}

constexpr const char* kParagraph =
    "<p>「吾輩は猫である。」と彼は言った。名前はまだ無い。どこで生れたか（とんと）見当がつかぬ。"
    "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。"
    "Latin words and 2024年の数字、そして「かっこ」や『二重かっこ』も、ある。</p>";

TEST(LineCompose, JapaneseParagraphKeepsTheRulesAndFillsTheMeasure) {
    for (int32_t width = 10000; width <= 42000; width += 250) {
        composed_frame f;
        f.style.column_width = width;
        ASSERT_GT(f.compose(kParagraph), 0) << f.msg;
        const auto lines = f.lines();
        ASSERT_GE(lines.size(), 2u);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            SCOPED_TRACE("width " + std::to_string(width) + " line " + std::to_string(l) + " " +
                         ucs2_to_utf8(f.line_texts()[l]));
            const fseg& first = f.seg(lines[l].front());
            int last_char = -1;
            for (int i : lines[l])
                if (f.seg(i).chr.codes[0] != kParaEndMark) last_char = i;
            ASSERT_GE(last_char, 0);
            const fseg& last = f.seg(last_char);
            if (l > 0) {
                EXPECT_FALSE(kept_off_start(static_cast<uint32_t>(first.chr.codes[0])));
            }
            EXPECT_FALSE(kept_off_end(static_cast<uint32_t>(last.chr.codes[0])));
            if (l + 1 < lines.size()) {
                EXPECT_EQ(last.x + last.chr.advance, width);
            }
        }
    }
}

// The x of the first character segment of a code.
int32_t x_of(const composed_frame& f, char16_t code) {
    for (int i = f.frame_seg(); i < f.end; ++i)
        if (f.seg(i).kind == FSEG_CHAR && f.seg(i).chr.codes[0] == code) return f.seg(i).x;
    return -1;
}

TEST(LineCompose, BracketsAndStopsStayWithTheirNeighbours) {
    const struct {
        const char* text;
        int32_t width;
        std::u16string first_line, second_line;
    } cases[] = {
        // An opening parenthesis never ends a line: it goes on with what follows.
        {"<p>あいうえ（お）か</p>", 5000, u"あいうえ", u"（お）か↲"},
        // No break before a full stop after a closing bracket: the line ends
        // earlier rather than begin with the full stop.
        {"<p>あいう」。えお</p>", 4000, u"あい", u"う」。え"},
        // A paragraph that ends at the line's end keeps its end mark there.
        {"<p>あいうえお</p>", 5000, u"あいうえお↲", u""},
    };
    for (const auto& c : cases) {
        composed_frame f;
        f.style.column_width = c.width;
        ASSERT_GT(f.compose(c.text), 0) << f.msg;
        const auto texts = f.line_texts();
        ASSERT_GE(texts.size(), 1u) << c.text;
        EXPECT_EQ(ucs2_to_utf8(texts[0]), ucs2_to_utf8(c.first_line)) << c.text;
        if (c.second_line.empty()) {
            EXPECT_EQ(texts.size(), 1u) << c.text;
        } else {
            EXPECT_EQ(ucs2_to_utf8(texts[1]), ucs2_to_utf8(c.second_line)) << c.text;
        }
    }
}

// A number is never divided between lines (JIS X 4051), at any width: its
// sign, digits, decimal point and digit-group separators stay on one line;
// a comma of a list of digits is no group separator and may end a line.
TEST(LineCompose, NumbersStayWhole) {
    constexpr const char* kNumbers =
        "<p>答えは＋0．3と−1．8で，（＋4）と12，345と3.14と-2.5と１２３４５です．列1，2，3，4，5も．</p>";
    const std::u16string whole[] = {u"＋0．3", u"−1．8", u"＋4", u"12，345", u"3.14", u"-2.5", u"１２３４５"};
    bool list_broken = false;
    // From the width of the longest number on.
    for (int32_t width = 5500; width <= 30000; width += 125) {
        composed_frame f;
        f.style.column_width = width;
        ASSERT_GT(f.compose(kNumbers), 0) << f.msg;
        std::u16string joined;
        for (const std::u16string& line : f.line_texts()) joined += (joined.empty() ? u"" : u"|") + line;
        for (const std::u16string& number : whole)
            EXPECT_NE(joined.find(number), std::u16string::npos)
                << "width " << width << ": " << ucs2_to_utf8(number) << " in " << ucs2_to_utf8(joined);
        list_broken = list_broken || joined.find(u"，|") != std::u16string::npos;
    }
    EXPECT_TRUE(list_broken);
}

// Justification shares a line's free space between the numbers, never into
// them (JIS X 4051), at any width: in every line a number's characters stand
// one against the next (a full-width comma keeps the half of its width
// behind its glyph) and its leading sign touches it, while the space beside
// the number widens.
TEST(LineCompose, JustificationLeavesNumbersWhole) {
    const std::u16string numbers[] = {u"１２，３４５．６７", u"＋０．３", u"＋４", u"−0.35",
                                      u"12,345.67",          u"−1．8"};
    std::string text = "<p>";
    for (int k = 0; k < 6; ++k) {
        for (int a = 0; a < k; ++a)
            text += "あ";
        text += "答えは１２，３４５．６７と＋０．３と（＋４）と−0.35と12,345.67と−1．8です。";
    }
    text += "</p>";
    int spread_beside = 0;
    for (int32_t width = 8000; width <= 26000; width += 250) {
        composed_frame f;
        f.style.column_width = width;
        ASSERT_GT(f.compose(text), 0) << f.msg;
        for (const std::vector<int>& line : f.lines()) {
            std::vector<int> chars;
            std::u16string codes;
            for (int i : line)
                if (f.seg(i).kind == FSEG_CHAR) {
                    chars.push_back(i);
                    codes += static_cast<char16_t>(f.seg(i).chr.codes[0]);
                }
            for (const std::u16string& n : numbers)
                for (std::size_t at = codes.find(n); at != std::u16string::npos; at = codes.find(n, at + 1)) {
                    for (std::size_t c = 1; c < n.size(); ++c) {
                        const fseg& a = f.seg(chars[at + c - 1]);
                        const int32_t gap = f.seg(chars[at + c]).x - a.x - a.chr.advance;
                        EXPECT_EQ(gap, n[c - 1] == u'，' ? a.chr.advance : 0)
                            << "width " << width << ": " << ucs2_to_utf8(n) << " spread in "
                            << ucs2_to_utf8(codes);
                    }
                    if (at > 0) {
                        const fseg& a = f.seg(chars[at - 1]);
                        spread_beside += f.seg(chars[at]).x - a.x - a.chr.advance > 500;
                    }
                }
        }
    }
    EXPECT_GT(spread_beside, 50);
}

// A line that ends because the picture, formula or figure behind it does
// not fit is set as the same text alone, not spread over the measure; the
// object on the next line stands on the text's baseline, as the text
// typed behind it does, unless it is a formula, which stands centred on the
// text.
TEST(LineCompose, TheLineBeforeAnObjectThatDoesNotFitIsNotSpread) {
    constexpr const char* kText = "<p>あいう「えお」かき１２３くけ%sこ</p>";
    const struct {
        const char* object;
        int32_t kind;
        bool on_baseline;
    } cases[] = {
        {"<figure src=\"a.png\" width=\"60pt\" height=\"30pt\" />", FSEG_IMAGE, true},
        {"<mobj id=\"00000001_frm001\" fw=\"6000\" fh=\"3000\" />", FSEG_FORMULA, false},
        {"<dobj id=\"00000001_frm002\" fw=\"6000\" fh=\"3000\" />", FSEG_FIGURE, true},
    };
    const auto xs = [](const composed_frame& f, const std::vector<int>& line) {
        std::vector<int32_t> out;
        for (int i : line)
            if (f.seg(i).kind == FSEG_CHAR) out.push_back(f.seg(i).x);
        return out;
    };
    composed_frame alone;
    alone.style.column_width = 18000;
    ASSERT_GT(alone.compose("<p>あいう「えお」かき１２３くけ</p>"), 0) << alone.msg;
    std::vector<int32_t> natural = xs(alone, alone.lines()[0]);
    natural.pop_back();  // the paragraph end
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        char text[256];
        std::snprintf(text, sizeof text, kText, c.object);
        composed_frame f;
        f.style.column_width = 18000;
        ASSERT_GT(f.compose(text), 0) << f.msg;
        const auto lines = f.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(xs(f, lines[0]), natural);
        const fseg& object = f.seg(lines[1][0]);
        ASSERT_EQ(object.kind, c.kind);
        const fseg& behind = f.seg(lines[1][1]);
        ASSERT_EQ(behind.chr.codes[0], u'こ');
        if (c.on_baseline)
            EXPECT_EQ(object.y + object.height, behind.y + behind.chr.font_size);
        else
            EXPECT_EQ(object.y + object.height / 2, behind.y + behind.chr.font_size / 2);
    }
}

TEST(LineCompose, TabStops) {
    const struct {
        const char* text;
        int32_t x;  // of "x" after the tabs
    } cases[] = {
        {"<p><tab />x</p>", 2000},         // the first stop lies two sizes from the text start
        {"<p><tab /><tab />x</p>", 3000},  // then one every size
        {"<p>あ<tab />x</p>", 2000},
        {"<p>あいう<tab />x</p>", 4000},
        {"<p indent=\"1em\"><tab />x</p>", 3000},  // stops count from the indent
        // A problem number and a tab: the text starts at the stop.
        {"<p><number-s type=\"major\" aster=\"false\" />(1)<number-e /><tab />x</p>", 2000},
        {"<p><number-s type=\"major\" aster=\"true\" />(1)*<number-e /><tab />x</p>", 2000},
    };
    for (const auto& c : cases) {
        composed_frame f;
        ASSERT_GT(f.compose(c.text), 0) << f.msg;
        EXPECT_EQ(x_of(f, u'x'), c.x) << c.text;
    }
    // A tab after "*" that passes the first stop by less than 1 pt snaps
    // back to it.
    composed_frame f;
    ASSERT_GT(f.compose("<p><csize size=\"1980\" />あ<csize size=\"60\" />*<csize /><tab />x</p>"), 0)
        << f.msg;
    int star = -1;
    for (int i = f.frame_seg(); i < f.end; ++i)
        if (f.seg(i).kind == FSEG_CHAR && f.seg(i).chr.codes[0] == '*') star = i;
    ASSERT_GE(star, 0);
    ASSERT_GT(f.seg(star).x + f.seg(star).chr.advance, 2000);
    ASSERT_LT(f.seg(star).x + f.seg(star).chr.advance, 2100);
    EXPECT_EQ(x_of(f, u'x'), 2000);
}

TEST(LineCompose, LeaderBeforeARightAlignedRun) {
    composed_frame f;
    f.style.column_width = 12000;
    ASSERT_GT(f.compose("<p>あ<align-right leaderfill=\"twodot\">い</align-right></p>"), 0) << f.msg;
    const auto texts = f.line_texts();
    ASSERT_EQ(texts.size(), 1u);
    // Ten em of free space at size 10 pt: ten two-dot leaders of one em.
    EXPECT_EQ(ucs2_to_utf8(texts[0]), "あ‥‥‥‥‥‥‥‥‥‥↲");
    int box = -1;
    for (int i = f.frame_seg(); i < f.end; ++i)
        if (f.seg(i).kind == FSEG_BOX) box = i;
    ASSERT_GE(box, 0);
    EXPECT_EQ(f.seg(box).x + f.seg(box).width, 12000);
}

TEST(LineCompose, FloatingImageBesideTheParagraph) {
    composed_frame f;
    f.style.column_width = 8000;
    ASSERT_GT(f.compose("<p><figure src=\"cat.png\" width=\"30pt\" height=\"25pt\" float=\"left\" />"
                        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも</p>"),
              0)
        << f.msg;
    int image = -1;
    std::vector<int> line_segs;
    for (int i = f.frame_seg(); i < f.end; ++i) {
        if (f.seg(i).kind == FSEG_IMAGE) image = i;
        if (f.seg(i).kind == FSEG_LINE) line_segs.push_back(i);
    }
    ASSERT_GE(image, 0);
    EXPECT_EQ(f.seg(image).x, 0);
    EXPECT_EQ(f.seg(image).width, 3000);
    EXPECT_EQ(f.seg(image).height, 2500);
    // The picture is named by its own key.
    EXPECT_EQ(f.state.keys[static_cast<std::size_t>(f.seg(image).image.image_key)].text, "cat.png");
    const auto lines = f.lines();
    ASSERT_GE(lines.size(), 3u);
    // Lines beside the float start after it and are as long as the room there.
    EXPECT_EQ(f.seg(line_segs[0]).x, 3000);
    EXPECT_EQ(f.seg(lines[0][1]).x, 3000);
    EXPECT_EQ(f.seg(line_segs[0]).line.float_group, 1);
    EXPECT_EQ(f.line_texts()[0].size(), 5u);
    // Below the float the lines take the whole width again.
    const fseg& below = f.seg(line_segs[2]);
    EXPECT_GE(below.y, 2500);
    EXPECT_EQ(below.x, 0);
    EXPECT_EQ(f.seg(lines[2].front()).x, 0);
    EXPECT_EQ(f.line_texts()[2].size(), 8u);
}

TEST(LineCompose, Indents) {
    composed_frame f;
    f.style.column_width = 6000;
    ASSERT_GT(
        f.compose("<p indent=\"2em\" indent2=\"1em\" margin-left=\"0.5em\">あいうえおかきくけこさしすせ</p>"),
        0)
        << f.msg;
    const auto lines = f.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(f.seg(lines[0].front()).x, 2500);
    EXPECT_EQ(f.seg(lines[1].front()).x, 1500);
    EXPECT_EQ(f.seg(lines[2].front()).x, 1500);
}

TEST(LineCompose, Alignments) {
    const struct {
        const char* align;
        int32_t x;  // of the first character of a two-character line in six em
    } cases[] = {{"left", 0}, {"right", 4000}, {"center", 2000}, {"justify", 0}};
    for (const auto& c : cases) {
        composed_frame f;
        f.style.column_width = 6000;
        ASSERT_GT(f.compose(std::string("<p text-align=\"") + c.align + "\">あい</p>"), 0) << f.msg;
        EXPECT_EQ(f.seg(f.lines()[0].front()).x, c.x) << c.align;
    }
}

// A picture wider than the column starts at the column's left edge in a
// paragraph of every alignment and indent, alone in its paragraph, ending
// it, or with text behind it: nothing of it is pushed out to the left.
TEST(LineCompose, AnObjectWiderThanTheColumnStartsAtItsLeftEdge) {
    const char* const picture = "<figure src=\"wide.png\" width=\"100pt\" height=\"20pt\" />";
    for (const char* align : {"left", "right", "center", "justify", "distribute"})
        for (const char* indent : {"", " indent=\"2em\" indent2=\"-1em\" margin-left=\"2em\""})
            for (const std::string& around : {std::string("%"), std::string("あい%"), std::string("%うえお"), std::string("あ%う")}) {
                std::string body = around;
                body.replace(body.find('%'), 1, picture);
                composed_frame f;
                f.style.column_width = 6000;
                ASSERT_GT(f.compose(std::string("<p text-align=\"") + align + "\"" + indent + ">" + body + "</p>"), 0)
                    << f.msg;
                int image = -1;
                for (int i = f.frame_seg(); i < f.end; ++i)
                    if (f.seg(i).kind == FSEG_IMAGE) image = i;
                ASSERT_GE(image, 0);
                EXPECT_EQ(f.seg(image).x, 0) << align << indent << " " << around;
            }
}

TEST(LineCompose, AlignmentUnderTheLineAbove) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>あいう=1</p><p>x<cpos moji=\"=\" />=2</p>"
                        "<p>あ</p><p>y<cpos moji=\"=\" prev-para=\"true\" />=3</p>"),
              0)
        << f.msg;
    std::vector<int32_t> eq;
    for (const auto& l : f.lines())
        for (int i : l)
            if (f.seg(i).chr.codes[0] == '=') eq.push_back(f.seg(i).x);
    ASSERT_EQ(eq.size(), 3u);
    EXPECT_EQ(eq[0], 3250);
    EXPECT_EQ(eq[1], eq[0]);
    EXPECT_EQ(eq[2], eq[1]);  // under the line before the one above
}

TEST(LineCompose, ALineBreakClosesItsLine) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>あいう<br />え</p>"), 0) << f.msg;
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 4u);
    EXPECT_EQ(f.seg(lines[0][2]).x, 2000);  // not spread over the measure
    EXPECT_EQ(f.seg(lines[1][0]).chr.codes[0], u'え');
}

TEST(LineCompose, VerticalLinesAdvanceDownwards) {
    composed_frame f;
    f.style.wdir = 1;
    f.style.column_width = 4000;
    ASSERT_GT(f.compose("<p>あいうえおかき</p>"), 0) << f.msg;
    EXPECT_EQ(f.seg(f.frame_seg()).frame.writing_mode, 1);
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(f.seg(lines[0][k]).y, static_cast<int32_t>(k) * 1000);
        EXPECT_EQ(f.seg(lines[0][k]).x, f.seg(lines[0][0]).x);
    }
    EXPECT_GT(f.seg(lines[1][0]).x, f.seg(lines[0][0]).x);
}

TEST(LineCompose, AFrameIsCutAtTheLineLimit) {
    composed_frame f;
    std::string text;
    for (int i = 0; i < kMaxLinesPerLevel + 1; ++i)
        text += "<p>あ</p>";
    ASSERT_GT(f.compose(text), 0) << f.msg;
    EXPECT_EQ(f.state.line_limit, 1);
    EXPECT_EQ(f.lines().size(), static_cast<std::size_t>(kMaxLinesPerLevel));
}

}  // namespace

// Bold letters are drawn a twenty-fourth of their size heavier to the
// right: a full line of them breaks before its last letter's ink passes the
// frame's edge, whatever the line's alignment.
TEST(LineCompose, BoldInkStaysInsideTheFrame) {
    constexpr int32_t width = 5030;  // five characters of ten points and a little
    for (const char* align : {"left", "center", "right", "justify"}) {
        composed_frame f;
        f.style.column_width = width;
        ASSERT_GT(f.compose(std::string("<p text-align=\"") + align +
                            "\"><bold-s />あいうえおかきくけこ<bold-e /></p>"),
                  0)
            << f.msg;
        for (const auto& line : f.lines())
            for (int i : line) {
                const fseg& s = f.seg(i);
                if (s.kind != FSEG_CHAR || s.chr.codes[0] == kParaEndMark) continue;
                EXPECT_LE(s.x + 1000 + 1000 / 24, width) << align << " " << ucs2_to_utf8(std::u16string(1, char16_t(s.chr.codes[0])));
            }
    }
}
