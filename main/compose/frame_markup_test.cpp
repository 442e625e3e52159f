// The markup of frame text as the character arrays take it.
#include <gtest/gtest.h>

#include "main/compose/char_array.h"
#include "main/compose/pair_spacing.h"
#include "platform/text/encoding.h"
#include "tests/support/frame_fixture.h"

namespace {

// The codes of the records, paragraph ends as "|".
std::u16string codes(const std::vector<char_rec>& recs) {
    // A paragraph end is tested first, so it shows as "|" whatever code its record has. Codes from
    // 0x10000 up don't fit one UTF-16 unit and show as "#", which is how the tables below spell
    // boxes, rubies, line breaks and other objects. A literal "|" in the text looks the same as a
    // paragraph end.
    std::u16string s;
    for (const char_rec& r : recs)
        s += r.para_end ? u'|' : r.code < 0x10000 ? static_cast<char16_t>(r.code) : u'#';
    return s;
}

// Nine digits make one character here, five for its id and four for its UTF-16 unit, so the 45
// digits give the 5 that hex2nstr returns. A length that isn't whole groups, such as the seven
// digits at the end, returns -1 with a message.
TEST(HexToString, DecodesUnitsAndKeepsTheIdsOfEntities) {
    std::u16string chars;
    std::vector<int32_t> ids;
    std::string msg;
    // "&lt;x" with the ids 1 to 5.
    ASSERT_EQ(hex2nstr(chars, ids, "00001002600002006C00003007400004003B000050078", msg), 5);
    // Only the characters are passed, so the ids are not shortened with them: "&lt;" shrinks from
    // four units to one, x moves from index 4 to index 1, and ids still holds five entries.
    replace_entities(chars);
    EXPECT_EQ(chars, u"<x");
    EXPECT_EQ(ids[1], 2);  // the x takes the id decoded for the letter l
    // References that stay as written are covered too: "&amp;" is not replaced, and "&foo" has no
    // closing semicolon.
    chars = u"&amp;&nbsp;&yen;&pgh;&quot;&apos;&gt;&foo";
    replace_entities(chars);
    EXPECT_EQ(chars, u"&amp;\u00A0\\\u00B6\"'>&foo");
    EXPECT_EQ(hex2nstr(chars, ids, "0000100", msg), -1);
    EXPECT_EQ(msg, "Incorrect length of input string(hex2nstr)");
}

// The blank in "a b" makes no record, but shows in the class of the letter before it: a gets 18,
// where b, with no blank after it, gets 19. Half-width and full-width digits share class 17, and a
// paragraph end has 22.
TEST(FrameMarkup, CharacterClasses) {
    const struct {
        const char* text;
        std::u16string codes;
        std::vector<int16_t> classes;
    } cases[] = {
        // A Latin word's last letter before a blank takes the blank.
        {"<p>a b</p>", u"ab|", {18, 19, 22}},
        // After "*" or "-" the blank stands as a record of its own.
        {"<p>* b</p>", u"* b|", {19, 19, 19, 22}},
        {"<p>あ「1１。</p>", u"あ「1１。|", {kIdeographicClass, 1, 17, 17, 8, 22}},
        {"<p>\u3000|</p>", u"\u3000||", {10, kIdeographicClass, 22}},
    };
    // The codes are asserted before the classes are read: each row lists as many classes as codes,
    // so a matching text keeps recs[k] in range. Both sides go through UTF-8 so that a failure
    // prints readable text.
    for (const auto& c : cases) {
        composed_frame f;
        ASSERT_GT(f.compose(c.text), 0) << f.msg;
        const auto recs = f.records();
        ASSERT_EQ(ucs2_to_utf8(codes(recs)), ucs2_to_utf8(c.codes)) << c.text;
        for (std::size_t k = 0; k < c.classes.size(); ++k)
            EXPECT_EQ(recs[k].char_class, c.classes[k]) << c.text << " " << k;
    }
}

// An object that can't be built leaves no record and doesn't fail the frame, as with the mobj
// whose id is "x" or the figure with an empty src. Brackets that mlg adds are ordinary records
// around its "#", so "（#）|" is four records.
TEST(FrameMarkup, ElementsAndTheirRecords) {
    const struct {
        const char* text;
        std::u16string codes;
    } cases[] = {
        {"<p>&amp;amp;</p>", u"&amp;|"},       // an unknown reference stays as written
        {"<p>あ<w>い</w>う</p>", u"あいう|"},  // an unlisted element is transparent
        {"<p>あ<mobj id=\"x\" fw=\"100\" fh=\"100\" />い</p>", u"あい|"},  // a part without its number
        {"<p>あ<mobj id=\"00000001_frm001\" fw=\"100\" fh=\"100\" />い</p>", u"あ#い|"},
        {"<p><ruby><rt>a</rt><rb>b</rb></ruby></p>", u"ab|"},  // not rb then rt: both in line
        {"<p><ruby><rb>b</rb><rt>a</rt></ruby></p>", u"#|"},
        {"<p><mlg paren=\"false\">あい</mlg></p>", u"#|"},
        {"<p><mlg>あい</mlg></p>", u"（#）|"},
        {"<p></p><p>あ</p>", u"|あ|"},     // an empty paragraph keeps its end
        {"<p>あ<br />い</p>", u"あ#い|"},  // a line break, not a paragraph end
        {"あ", u"あ|"},                    // the frame's text ends with a paragraph end
        {"<p><figure src=\"\" width=\"10pt\" height=\"10pt\" />あ</p>", u"あ|"},
    };
    // Nothing is indexed by the result here, so a mismatch is only expected, not asserted, and the
    // remaining rows still run.
    for (const auto& c : cases) {
        composed_frame f;
        ASSERT_GT(f.compose(c.text), 0) << c.text << " " << f.msg;
        EXPECT_EQ(ucs2_to_utf8(codes(f.records())), ucs2_to_utf8(c.codes)) << c.text;
    }
}

TEST(FrameMarkup, StylesOfTheText) {
    composed_frame f;
    ASSERT_GT(f.compose("<p><csize size=\"2000\" />あ<csize size=\"0\" />い<csize size=\"\" />う"
                        "<superscript-s />え2<superscript-e /><subscript-s />お<subscript-e /><dspc />"
                        "<font size=\"12pt\" color=\"0,128\" />か<bold-s />き</p><p>く<kakomi>け</kakomi></p>"
                        "<p><bold-s /><kakomi>こ</kakomi></p>"),
              0)
        << f.msg;
    // Indices count records, not source characters: the designated space is 6, the first paragraph
    // end 9, く 10 and its box 11. The text inside a box is not among them, so け and こ are reached
    // through the box segments further down.
    const auto r = f.records();
    ASSERT_EQ(ucs2_to_utf8(codes(r)), "あいうえ2お\u3000かき|く#|#|");
    EXPECT_EQ(r[0].size_x, 2000);
    EXPECT_EQ(r[0].width, 2000);
    EXPECT_EQ(r[1].size_x, 2000);  // a size below 1 changes nothing
    EXPECT_EQ(r[2].size_x, 1000);  // an empty size restores the frame's
    // Raised and lowered text: half as tall, a quarter of the size off the line.
    EXPECT_EQ(r[3].size_y, 500);
    EXPECT_EQ(r[3].width, 500);
    EXPECT_EQ(r[3].shift_y, -250);
    // The 2 is still raised, so its width is half of the 500 that え takes.
    EXPECT_EQ(r[4].width, 250);  // a Latin character a quarter of the size
    EXPECT_EQ(r[5].shift_y, 250);
    EXPECT_EQ(r[6].width, 2100);  // the designated space
    // Sizes are in hundredths of a point: 12pt gives 1200. The colour names two components only;
    // the second is multiplied by 256 and the absent third adds nothing.
    EXPECT_EQ(r[7].size_x, 1200);
    EXPECT_EQ(r[7].colour, 128u * 256u);
    EXPECT_EQ(r[7].bold, 0);
    EXPECT_EQ(r[8].bold, 1);
    // Bold ends with its paragraph; a box takes its paragraph's bold.
    EXPECT_EQ(r[10].bold, 0);
    // The first paragraph leaves bold open, yet the box in the second is not bold. The box in the
    // third is, because bold was switched on before it in the same paragraph.
    const auto boxes = f.of_kind(FSEG_BOX);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(f.seg(f.seg(boxes[0]).box.first_char).chr.bold, 0);
    EXPECT_EQ(f.seg(f.seg(boxes[1]).box.first_char).chr.bold, 1);
    // A colour component above 255 fails the frame without a message.
    composed_frame g;
    EXPECT_EQ(g.compose("<p><font color=\"256,0,0\" />あ</p>"), -1);
    EXPECT_EQ(g.msg, "");
}

TEST(FrameMarkup, AlignmentSets) {
    composed_frame f;
    ASSERT_GT(f.compose("<p><cpos moji=\"=\" />x<cpos moji=\"+\" /><cpos moji=\"=\" />y</p>"), 0) << f.msg;
    const auto r = f.records();
    EXPECT_EQ(r[0].cpos_ref, 1);
    EXPECT_EQ(r[1].cpos_ref, 1);  // the second mark replaces the first; equal sets are shared
    EXPECT_EQ(f.ctx.segs.size() > 0, true);
    // Since equal sets share one entry, the marks must all differ to fill the table; counting from
    // 0 to kMaxCposSets gives one set too many.
    std::string text = "<p>";
    for (int i = 0; i < kMaxCposSets + 1; ++i)
        text += "<cpos moji=\"" + std::to_string(i) + "\" />";
    composed_frame g;
    EXPECT_EQ(g.compose(text + "</p>"), -1);
    EXPECT_EQ(g.msg, "Too many cpos definitions");
}

// The first paragraph has 17 digits where two characters need 18. The whole string is dropped,
// including its first, complete character, but the paragraph end stays. Composition still returns
// a positive count with msg set, so a message alone doesn't mean failure.
TEST(FrameMarkup, ABrokenTextIsSkipped) {
    composed_frame f;
    ASSERT_GT(f.compose_internal(
                  "<fctext><frame type=\"mondai\" id=\"f001\"><p>00001304200002304"
                  "<pend moji-id=\"3\" /></p><p>000043044<pend moji-id=\"5\" /></p></frame></fctext>"),
              0);
    EXPECT_EQ(f.msg, "HTMLテキストの文字id付き文字列が破壊されています(make_char_array_sub)");
    EXPECT_EQ(ucs2_to_utf8(codes(f.records())), "|い|");
    // The id of い comes from its digits, that of the paragraph end from the pend element.
    EXPECT_EQ(f.records()[1].moji_id, 4);
    EXPECT_EQ(f.records()[2].moji_id, 5);
}

TEST(FrameMarkup, AGlyphTheFontLacksMakesNoRecord) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>a<font name=\"Kelda icon\" />~</p>"), 0) << f.msg;
    EXPECT_EQ(ucs2_to_utf8(codes(f.records())), "a|");
    // The lines are searched as well as the records, so a segment for the missing glyph can't slip
    // into the layout unnoticed.
    for (const auto& l : f.lines())
        for (int i : l)
            EXPECT_NE(f.seg(i).moji_id, 2);
}

// The bold marks cut the first paragraph into five texts. The first four get tie 2; お, か and both
// paragraph ends get 1.
TEST(FrameMarkup, FirstTextsOfABigQuestionKeepToTheirNeighbours) {
    composed_frame f;
    f.state.cur_seq = 0;
    ASSERT_GT(f.compose("<p>あ<bold-s />い<bold-e />う<bold-s />え<bold-e />お</p><p>か</p>"), 0) << f.msg;
    const auto r = f.records();
    std::vector<int32_t> ties;
    for (const char_rec& c : r)
        ties.push_back(c.tie);
    EXPECT_EQ(ties, (std::vector<int32_t>{2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST(CharInst, TheArrayHoldsAtMost49152Records) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>a</p>"), 0);
    compose_ctx cc;
    // cc only points at the context and state of f, so f has to outlive it.
    cc.ctx = &f.ctx;
    cc.state = &f.state;
    char_style style;
    style.size = style.size_x = style.size_y = 1000;
    style.lfont = 1;
    std::vector<char_rec> array;
    std::string msg;
    const std::u16string text(kCharArrayCapacity, u'a');
    // A text that fills the array exactly is accepted; one more character, placed at the index
    // just past the end, is refused without the array growing beyond its capacity.
    EXPECT_EQ(char_inst(cc, 1, style, array, 0, text, {}, 1, msg), kCharArrayCapacity);
    EXPECT_EQ(char_inst(cc, 1, style, array, kCharArrayCapacity, u"a", {}, 1, msg), -1);
    EXPECT_EQ(msg, "Character array capacit over(char_inst)");
    EXPECT_LE(array.size(), static_cast<std::size_t>(kCharArrayCapacity));
}

// Bare text outside a paragraph composes, as the row "あ" above shows, but a float there fails the
// whole frame.
TEST(CharsEdit, FloatsOutsideAParagraph) {
    composed_frame f;
    EXPECT_EQ(f.compose("<mobj id=\"00000001_frm001\" fw=\"100\" fh=\"100\" float=\"left\" />あ"), -1);
    EXPECT_EQ(f.msg, "[para_top_idx]_NOTHING_ERR_(chars_edit)");
}

// With kaigyo set, both empty paragraphs go, not just the last, leaving one line; with 0 each
// keeps a line of its own, giving three.
TEST(CharsEdit, AnswerFramesDropTrailingEmptyParagraphs) {
    for (int kaigyo : {0, 1}) {
        composed_frame f;
        f.state.cur_frame_type = FRAME_KAITO;
        f.style.kaigyo = kaigyo;
        ASSERT_GT(f.compose("<p>あ</p><p></p><p></p>"), 0) << f.msg;
        EXPECT_EQ(f.lines().size(), kaigyo ? 1u : 3u);
    }
}

}  // namespace

// Documents come from packages and the clipboard: whatever their frames
// hold, composition ends with segments or with a failure.
TEST(FrameMarkup, MalformedFramesComposeOrFail) {
    // Twelve boxes, properly closed, so that the depth alone makes the frame fail. The outcome is
    // known exactly, which is why this text is checked apart from the cases that may go either
    // way.
    std::string deep;
    for (int i = 0; i < 12; ++i)
        deep += "<kakomi>";
    deep += "あ";
    for (int i = 0; i < 12; ++i)
        deep += "</kakomi>";
    const char* cases[] = {
        "<p><jidori width=\"1e30em\">あ</jidori></p>",
        "<p><jidori width=\"-3em\">あ</jidori></p>",
        "<p><csize size=\"2147483647\" />あいう<csize size=\"-5\" />え</p>",
        "<p><font size=\"1e30pt\" />あ<font size=\"-1pt\" color=\",,,,\" />い</p>",
        "<p indent=\"1e38em\" indent2=\"-1e38em\" margin-left=\"nan\" "
        "gyokan=\"1e30\">あいうえおかきくけこ</p>",
        "<p space-before=\"99999999pt\" space-after=\"-99999999pt\">あ</p><p>い</p>",
        "<p><figure src=\"a\" width=\"1e9pt\" height=\"1e9pt\" float=\"right\" />あ</p>",
        "<p><mobj id=\"00000001_frm001\" fw=\"2147483647\" fh=\"-1\" /></p>",
        "<p><mobj id=\"00000001_frm001\" fw=\"2147483647\" fh=\"2147483647\" float=\"left\" margin=\"-1,x\" "
        "/>い</p>",
        "<p><fscale x=\"99999999\" />○<enc>123</enc></p>",
        "<p><align-right leaderfill=\"singledot\"><csize size=\"1\" />あ</align-right></p>",
        "<p><mlg size=\"0.01pt\" lines=\"99\">あいうえおかきくけこ</mlg></p>",
        "<p><ruby dist-mode=\"x\"><rb></rb><rt></rt></ruby></p>",
        "<p><overstrike><osb>あ</osb><ost ratio=\"-50%\">い</ost></overstrike></p>",
        "<p><table><tgroup cols=\"2\"><tbody><row><entry namest=\"2\" nameend=\"-9\" "
        "morerows=\"99\">あ</entry>"
        "<entry /><entry /></row><row /></tbody></tgroup></table></p>",
        "<p><table text-wrap=\"true\" align=\"left\"><tgroup cols=\"1\"><colspec colnum=\"1\" "
        "colwidth=\"20pt\" />"
        "<tbody><row><entry>あ</entry></row></tbody></tgroup></table></p><p>いうえおかきくけこさしすせそ</p>",
        "<p><tab /><tab /><tab />*<tab /><rindent />あ<cpos moji=\"\" />い</p>",
        "<p><float-box width=\"-1pt\" height=\"1e9pt\">あ</float-box><float-win width=\"0\" /></p>",
        "<cbreak /><pgbreak /><caret /><caret />",
    };
    for (const char* c : cases) {
        composed_frame f;
        // A narrow column, six characters wide at a size of 1000, makes the longer texts wrap, so
        // line breaking meets the odd values too.
        f.style.column_width = 6000;
        const int r = f.compose(c);
        // Zero is not an accepted result: a frame either yields segments or returns -1. Segments
        // that were made must also pass validate, whose reason is printed with the text.
        EXPECT_TRUE(r > 0 || r == -1) << c;
        std::string why;
        if (r > 0) {
            EXPECT_EQ(f.validate(why), 0) << c << " " << why;
        }
    }
    composed_frame f;
    EXPECT_EQ(f.compose("<p>" + deep + "</p>"), -1);
    EXPECT_EQ(f.msg, "Nesting of blocks deeper than 9 levels(frame_compose)");
}
