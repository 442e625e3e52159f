// Document style re-application, formula object rescaling and the size
// refresh from part pictures: the bulk conversion of the sample worksheet
// with formula and figure parts on disk, the style check's measurement over
// small documents, and the tag rewriting and part paths by table.
#include "main/editengine/document_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/compose/part_paths.h"
#include "main/document/files/figure_zoom.h"
#include "main/document/records/doc_limits.h"
#include "main/editengine/format_env.h"
#include "main/editengine/formula_rescale.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/object_sizes.h"
#include "platform/emf/emf_recorder.h"
#include "platform/files/files_test_support.h"
#include "tests/support/edit_sheets.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

namespace {

// A picture as the formula control or the figure editor records it, with
// its frame in metafile units.
void write_picture(const std::filesystem::path& path, gdi_rect frame) {
    // The stroke drawn below stays within 10 units whatever the frame, so a size read back as
    // large as the frame can only come from the frame handed over here.
    emf_recorder rec(&frame);
    rec.move_to(0, 0);
    rec.line_to(10, 10);
    std::string msg;
    // A fatal assertion leaves only this helper, not the test that called it. The test runs on,
    // and later size expectations may fail as a consequence, so read the first failure first.
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

// What the conversion called out of the engine.
struct recorded_calls {
    // Indexed by the side the engine passes to restyle_formula_parts, so the STYLE_SIDE_ values
    // must stay 0 and 1.
    int restyled[2] = {0, 0};
    int formula_edits_ended = 0;
    int progress = 0;
};

// The callbacks hold the counters by reference and the environment keeps only a pointer to the
// returned record. Both must therefore be locals of the test that outlive every engine call.
format_services services(recorded_calls& calls) {
    format_services fx;
    fx.restyle_formula_parts = [&calls](const varno_style&, int side) { ++calls.restyled[side]; };
    fx.end_formula_edit = [&calls] { ++calls.formula_edits_ended; };
    fx.keep_progress = [&calls] { ++calls.progress; };
    // The zoom callbacks reach the real part files, so a conversion reads and writes the zoom
    // texts in the test folder.
    fx.read_figure_zoom = [](const std::filesystem::path& p) { return ReadFigureZoom(p); };
    fx.write_figure_zoom = [](const std::filesystem::path& p, int zoom) { return WriteFigureZoom(p, zoom); };
    return fx;
}

// The frame start tags of a type and the text of each such frame.
std::vector<std::string> frames_of(const std::string& doc, std::string_view type) {
    std::vector<std::string> frames;
    const std::string key = "type=\"" + std::string(type) + "\"";
    for (std::size_t f = doc.find("<frame "); f != npos; f = doc.find("<frame ", f + 1)) {
        // The piece kept runs from the start tag up to, but not including, the end tag. Without an
        // end tag the subtraction still leaves a huge count and substr takes the rest of the
        // document.
        const std::size_t end = doc.find("</frame>", f);
        const std::string frame = doc.substr(f, end - f);
        // Only the text before the first closing bracket is compared, so a type attribute on an
        // element inside the frame cannot select it. The quotes in the key make the match cover
        // the whole value.
        if (frame.substr(0, frame.find('>')).find(key) != npos) frames.push_back(frame);
    }
    return frames;
}

TEST(DocumentStyle, BulkConversionOfTheProblemSize) {
    test_folder work("format_conversion");
    // The folder repeats the layout the engine derives from an object id: 00000001_frm002 is
    // looked up as frm002 below 00000001_D. The process number comes from a default parts record,
    // which is also what services() leaves in place.
    const std::filesystem::path parts =
        work.root / part_number_text(part_process_id({}), 4) / "Original" / "Parts" / "00000001_D";
    std::filesystem::create_directories(parts);
    for (const char* placement : {"frm001.txt", "frm002.txt"})
        std::ofstream(parts / placement, std::ios::binary) << sample_placement_text();
    // A formula of 192 x 96 pixels, a figure framed 5000 x 2500 at zoom 50
    // and one without its text file.
    write_picture(parts / "frm002.emf", {0, 0, int32_t(192 * EMF_UNITS_PER_PIXEL), int32_t(96 * EMF_UNITS_PER_PIXEL)});
    write_picture(parts / "frm003.emf", {0, 0, 5000, 2500});
    // Binary mode keeps the line ends as written, which matters because the file is compared byte
    // for byte after the conversion.
    std::ofstream(parts / "frm003.txt", std::ios::binary) << "school=1\r\nzoom=50\r\n";
    write_picture(parts / "frm004.emf", {0, 0, 5000, 2500});

    edit_sheet s;
    // Part pictures are looked up below this root. Without it the objects would not be measured
    // from the files written above.
    s.w.ctx.temp_root = work.root.string();
    std::string doc = s.document;
    // The first formula has no cr-size and gets no picture, so its size must be calculated. The
    // other three carry sizes of 1, so the large numbers expected later can only come from their
    // pictures.
    const std::string objects = "<mobj id=\"00000001_frm001\" pw=\"210\" ph=\"105\" fw=\"210\" fh=\"105\" />下"
                                "<mobj id=\"00000001_frm002\" pw=\"1\" ph=\"1\" fw=\"1\" fh=\"1\" cr-size=\"10.5\" />の"
                                "<dobj id=\"00000001_frm003\" fw=\"1\" fh=\"1\" />文"
                                "<dobj id=\"00000001_frm004\" fw=\"1\" fh=\"1\" />です。";
    // The sentence keeps its characters in order, with the objects placed between them.
    doc.replace(doc.find("下の文です。"), std::string_view("下の文です。").size(), objects);
    // 13 is the length of the tag being replaced. The spacing added here is what the conversion
    // has to drop.
    doc.replace(doc.find("<p id=\"14-0\">"), 13, "<p id=\"14-0\" gyokan=\"5pt\">");
    // A flag already present as 0 has to be turned to 1 in place; adding a second attribute would
    // fail the count of one below.
    doc.insert(doc.find("mondai-id=\"00000001\""), "update-flg=\"0\" edit-flg=\"1\" ");
    // Composing comes after all text changes because the segments and the internal form passed to
    // the engine must describe the same document.
    ASSERT_EQ(s.compose(doc), 0) << s.w.msg;

    recorded_calls calls;
    const format_services fx = services(calls);
    edit_env env = s.env();
    env.format = &fx;
    StyleChangeRecord records[kStyleChangeRecords];
    // Slots 0 to 3 belong to the problem side and 4 to 7 to the answer side, in the order Japanese
    // font, Latin font, size, line spacing. A record gives the new value before the old one, here
    // 10.5 to 12 points, and the last field requests the change.
    records[2] = {u"12", u"10.5", 12.0f, 10.5f, 1};
    records[3] = {u"0", u"", 0.0f, 0.0f, 1};
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"二番"}));
    std::string out, msg;
    ASSERT_EQ(fcmini_update_style(records, s.w.internal, out, ctx, msg, env, s.w.style), 0) << msg;
    EXPECT_EQ(ctx.docstyle_mode, 3);

    const std::vector<std::string> problems = frames_of(out, "mondai");
    ASSERT_EQ(problems.size(), 2u);
    for (const std::string& f : problems) {
        EXPECT_EQ(f.find("10.5pt"), npos) << f;
        EXPECT_EQ(CountSubstring(f.substr(0, f.find('>')), "update-flg=\"1\""), 1) << f.substr(0, 120);
        EXPECT_EQ(f.find("update-flg=\"0\""), npos);
    }
    // The circle around an enclosed character is larger than the text: 1.4 times the new 12 points
    // gives 16.8, so it is scaled and not simply set to 12.
    EXPECT_NE(problems[0].find("<font name=\"ＭＳ 明朝\" size=\"16.8pt\" color=\"0,0,0\" />○<enc>1</enc>"), npos);
    EXPECT_NE(frames_of(out, "nombre")[0].find("10.5pt"), npos) << "other frames keep their sizes";
    // Formulas: the older one scaled, the one with a picture measured from
    // it; figures by their frames at their zoom.
    EXPECT_NE(out.find("<mobj id=\"00000001_frm001\" pw=\"210\" ph=\"105\" fw=\"240\" fh=\"120\" cr-size=\"12.0\" "
                       "bef-size=\"10.5\" />"),
              npos)
        << out;
    // Taken from the picture at 75 units a pixel: 192 x 75 = 14400 and 96 x 75 = 7200. The old
    // width and height of 1 play no part, yet bef-size still records the former cr-size.
    EXPECT_NE(out.find("<mobj id=\"00000001_frm002\" pw=\"1\" ph=\"1\" fw=\"14400\" fh=\"7200\" cr-size=\"12.0\" "
                       "bef-size=\"10.5\" />"),
              npos);
    // Same frame as the next figure at half the zoom. Half of 14100 would be 7050, but the
    // expected 7000 shows that the result ends on a whole hundred.
    EXPECT_NE(out.find("<dobj id=\"00000001_frm003\" fw=\"7000\" fh=\"3500\" />"), npos);
    EXPECT_NE(out.find("<dobj id=\"00000001_frm004\" fw=\"14100\" fh=\"7000\" />"), npos);
    // A figure without a text file counts as zoom 100, and the conversion writes that file. The
    // existing text of the other figure keeps its school line and zoom.
    EXPECT_EQ(file_bytes(parts / "frm004.txt"), "zoom=100\r\n");
    EXPECT_EQ(file_bytes(parts / "frm003.txt"), "school=1\r\nzoom=50\r\n");
    EXPECT_NE(out.find("<p id=\"14-0\">"), npos) << "line spacing dropped";
    EXPECT_NE(out.find("\r\n<frame "), npos);
    EXPECT_EQ(calls.restyled[STYLE_SIDE_PROBLEM], 1);
    EXPECT_EQ(calls.restyled[STYLE_SIDE_ANSWER], 0);
    EXPECT_EQ(calls.formula_edits_ended, 1);
    EXPECT_GT(calls.progress, 0);
    expect_sound_document(s, out, "bulk conversion");
    // The caret was set behind the second character of the pair, so that character must still be
    // the one it belongs to.
    EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'番');

    // An empty document: nothing written.
    std::string untouched = "untouched";
    // Success does not mean that the output was filled: for an empty document it keeps its earlier
    // content, which a caller must not take for a result.
    EXPECT_EQ(fcmini_update_style(records, "", untouched, ctx, msg, env, s.w.style), 0);
    EXPECT_EQ(untouched, "untouched");
}

TEST(DocumentStyle, ALatinFontOnTheAnswerSideOnly) {
    // Both sides use the same Latin font, so a replacement by name alone would also change the
    // problem frame. The Japanese run and the formula on the answer side show what a Latin change
    // must leave alone.
    const std::string doc =
        "<fctext>\r\n<frame type=\"mondai\" space-before=\"0pt\"><p><font name=\"Kelda Roman\" size=\"10.5pt\" />x</p>"
        "</frame>\r\n<frame type=\"kaito\" space-before=\"0pt\"><p><font name=\"Kelda Roman\" size=\"10.5pt\" />y"
        "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />あ<mobj id=\"1_frm001\" ph=\"1\" fw=\"210\" fh=\"105\" /></p>"
        "</frame>\r\n</fctext>\r\n";
    StyleChangeRecord records[kStyleChangeRecords];
    records[5] = {u"Kelda Sans", u"Kelda Roman", 0.0f, 0.0f, 1};
    fcmini_ctx segs;
    segs.jfont_list = {{"", "ＭＳ 明朝", 0, 0}};
    for (int k = 0; k < kStyleChangeRecords; ++k) {
        // Each record works on a fresh copy, so a slot that was not requested must give back the
        // text byte for byte.
        std::string text = doc;
        ApplyStyleChangeRecord(text, records, k, segs);
        if (k != 5) EXPECT_EQ(text, doc) << k;
        if (k == 5) {
            EXPECT_NE(text.find("type=\"mondai\" space-before=\"0pt\"><p><font name=\"Kelda Roman\""), npos) << text;
            EXPECT_NE(text.find("<font name=\"Kelda Sans\" size=\"10.5pt\" />y<font name=\"ＭＳ 明朝\""), npos);
            EXPECT_NE(text.find("fw=\"210\""), npos) << "no size change, no rescaling";
        }
    }
    int side = 0;
    // The side is also written to the second argument, which the marking below takes as its choice
    // of frames.
    EXPECT_EQ(ChangedStyleSides(records, side), 2);
    std::string flagged = doc;
    MarkStyledFramesUpdated(flagged, side);
    EXPECT_NE(flagged.find("<frame type=\"kaito\" space-before=\"0pt\" update-flg=\"1\">"), npos) << flagged;
    EXPECT_NE(flagged.find("<frame type=\"mondai\" space-before=\"0pt\">"), npos);
    MarkStyledFramesUpdated(flagged, side);
    EXPECT_EQ(CountSubstring(flagged, "update-flg"), 1) << "once";
    // A caret in front of an enclosed character moves behind it.
    std::string caret = "<frame type=\"kaito\" update-flg=\"0\"><p>○<caret /><enc>1</enc>x</p></frame>";
    MarkStyledFramesUpdated(caret, 2);
    EXPECT_EQ(caret, "<frame type=\"kaito\" update-flg=\"1\"><p>○<enc>1</enc><caret />x</p></frame>");
    // Line spacing leaves para tags alone.
    std::string spaced = "<frame type=\"text\"><p gyokan=\"3pt\" id=\"1\">a</p><para gyokan=\"3pt\">b</para></frame>";
    RemoveParagraphSpacing(spaced, true, false);
    EXPECT_EQ(spaced, "<frame type=\"text\"><p id=\"1\">a</p><para gyokan=\"3pt\">b</para></frame>");
    // A frame of type text counts as problem side, and it is the end mark that is looked for; the
    // same mark in an answer frame gives 0.
    EXPECT_EQ(ProblemFramesHaveUnderline("<frame type=\"text\"><p>a<ul-s frame=\"thin\" />b<ul-e /></p></frame>"), 1);
    EXPECT_EQ(ProblemFramesHaveUnderline("<frame type=\"kaito\"><p>a<ul-e /></p></frame>"), 0);
}

TEST(DocumentStyle, TheStyleCheckMeasures) {
    fcmini_ctx segs;
    segs.jfont_list = {{"", "ＭＳ 明朝", 0, 0}, {"", "ＭＳ ゴシック", 0, 0}};
    segs.lfont_list = {{"", "Kelda Roman", 0, 0}};
    varno_style style;
    style.mondai_jfont = u"ＭＳ 明朝";
    style.mondai_lfont = u"Kelda Roman";
    style.mondai_size = 10.5f;
    style.kaito_jfont = u"ＭＳ 明朝";
    style.kaito_lfont = u"Kelda Roman";
    style.kaito_size = 10.5f;
    auto frame = [](std::string_view type, std::string_view body) {
        return "<frame type=\"" + std::string(type) + "\"><p>" + std::string(body) + "</p></frame>\r\n";
    };
    const std::string mincho = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />あ";
    const std::string roman = "<font name=\"Kelda Roman\" size=\"10.5pt\" />x";
    // The flags and the difference are separate results. Two fonts on a side clear the flag but
    // report no difference, since only a uniform value is compared with the style. One foreign
    // font throughout keeps the flag at 1 and reports a difference. A font in neither list is
    // ignored, and an object's cr-size counts as a size in use, so 12.0 beside 10.5 text is not
    // uniform.
    struct measure_case {
        std::string name, doc;
        int same_jfont, same_size, differs;
    } cases[] = {
        {"uniform in the style's fonts", frame("mondai", mincho + roman) + frame("text", mincho), 1, 1, 0},
        {"two Japanese fonts", frame("mondai", mincho) + frame("text", "<font name=\"ＭＳ ゴシック\" size=\"10.5pt\" />い"),
         0, 1, 0},
        {"a font in neither list", frame("mondai", mincho + "<font name=\"Unknown\" size=\"10.5pt\" />z"), 1, 1, 0},
        {"an object made for another size",
         frame("mondai", mincho + "<mobj id=\"1_frm001\" ph=\"1\" fw=\"2\" fh=\"2\" cr-size=\"12.0\" />"), 1, 0, 0},
        {"an object made for the same size",
         frame("mondai", "<mobj id=\"1_frm001\" ph=\"1\" fw=\"2\" fh=\"2\" cr-size=\"10.5\" />" + mincho), 1, 1, 0},
        {"one uniform font other than the style's", frame("mondai", "<font name=\"ＭＳ ゴシック\" size=\"10.5pt\" />い"),
         1, 1, 1},
        {"one size other than the style's", frame("mondai", "<font name=\"ＭＳ 明朝\" size=\"12pt\" />い"), 1, 1, 1},
    };
    for (const measure_case& c : cases) {
        fcmini_edit_ctx ctx;
        // The measurement only clears these flags, so they must be 1 beforehand; left at 0 they
        // would read as not uniform whatever the document holds.
        ctx.same_mondai_jfont = ctx.same_mondai_lfont = ctx.same_mondai_size = 1;
        ctx.same_kaito_jfont = ctx.same_kaito_lfont = ctx.same_kaito_size = 1;
        ctx.docstyle_mondai_jfont = "before";
        DetectUniformStyle(ctx, segs, "<fctext>\r\n" + c.doc + "</fctext>\r\n", style);
        EXPECT_EQ(ctx.same_mondai_jfont, c.same_jfont) << c.name;
        EXPECT_EQ(ctx.same_mondai_size, c.same_size) << c.name;
        EXPECT_EQ(ctx.docstyle_differs, c.differs) << c.name;
        // None of the cases has an answer frame, and a side without text keeps its flags and adds
        // no difference.
        EXPECT_EQ(ctx.same_kaito_jfont, 1) << c.name;
        if (c.same_jfont == 0) EXPECT_EQ(ctx.docstyle_mondai_jfont, "before") << c.name;
    }

    // The check form: the problem side's older object rescaled to the
    // style's size, with the size it now holds for.
    style.mondai_size = 12.0f;
    // The text ends without a line break, and the result is expected to end with one. Both objects
    // lack a cr-size, so only the mode can keep the answer side's object unchanged.
    const std::string doc = "<fctext>\r\n" +
                            frame("mondai", mincho + "<mobj id=\"1_frm001\" ph=\"1\" fw=\"210\" fh=\"105\" />") +
                            frame("kaito", mincho + "<mobj id=\"1_frm002\" ph=\"1\" fw=\"210\" fh=\"105\" />") +
                            "</fctext>";
    fcmini_edit_ctx ctx;
    ctx.docstyle_mode = 3;
    recorded_calls calls;
    const format_services fx = services(calls);
    worksheet_view_state view;
    varno_style print;
    // The print style in the environment is an untouched default record; the 12 points expected
    // below come from the style passed as the last argument.
    edit_env env{.segs = segs, .view = view, .style = &print, .format = &fx};
    std::string out, msg;
    ASSERT_EQ(fcmini_update_style(doc, ctx, out, env, msg, style), 0) << msg;
    EXPECT_NE(out.find("fw=\"240\" fh=\"120\" cr-size=\"12.0\" bef-size=\"10.5\" />"), npos) << out;
    EXPECT_NE(out.find("<mobj id=\"1_frm002\" ph=\"1\" fw=\"210\" fh=\"105\" />"), npos) << "mode 3: problems only";
    EXPECT_TRUE(out.ends_with("\r\n"));
    EXPECT_EQ(calls.formula_edits_ended, 1);
    // A rescaled object rescales once more from the size it holds for.
    ctx.docstyle_mode = 3;
    style.mondai_size = 10.5f;
    std::string again;
    // Called directly because the style check skips objects that already carry a cr-size. The step
    // back is taken from that value: 240 x 10.5 / 12 = 210 and 120 x 10.5 / 12 = 105.
    ASSERT_EQ(RescaleObjectsForSize(ctx, out, again, style, env), 0);
    EXPECT_NE(again.find("fw=\"210\" fh=\"105\" cr-size=\"10.5\" bef-size=\"12.0\" />"), npos) << again;
}

TEST(FormulaRescale, TagsAndPartPaths) {
    // Results are cut to whole numbers: 333 x 10.5 / 12 = 291.375 becomes 291. A cr-size of 0
    // gives no ratio, so width and height stay while the new size is still recorded. Known
    // attributes such as valign, float and margin survive, an unknown one is dropped, and a tag
    // without ph comes back unchanged.
    struct tag_case {
        std::string tag;
        float size;
        // When set, a tag that already has a cr-size is returned as it stands.
        bool legacy_only;
        std::string expected;
    } cases[] = {
        {"<mobj id=\"1_frm001\" pw=\"5\" ph=\"5\" fw=\"210\" fh=\"105\" cr-size=\"10.5\" />", 9.0f, false,
         "<mobj id=\"1_frm001\" pw=\"5\" ph=\"5\" fw=\"180\" fh=\"90\" cr-size=\"9.0\" bef-size=\"10.5\" />"},
        {"<mobj id=\"1_frm001\" ph=\"5\" fw=\"1000\" fh=\"333\" cr-size=\"12.0\" />", 10.5f, false,
         "<mobj id=\"1_frm001\" ph=\"5\" fw=\"875\" fh=\"291\" cr-size=\"10.5\" bef-size=\"12.0\" />"},
        {"<mobj id=\"1_frm001\" ph=\"5\" fw=\"100\" fh=\"50\" cr-size=\"0\" />", 12.0f, false,
         "<mobj id=\"1_frm001\" ph=\"5\" fw=\"100\" fh=\"50\" cr-size=\"12.0\" bef-size=\"0.0\" />"},
        {"<mobj id=\"1_frm001\" ph=\"5\" valign=\"top\" fw=\"210\" fh=\"105\" float=\"right\" margin=\"1,2\" x=\"y\" />",
         12.0f, false,
         "<mobj id=\"1_frm001\" ph=\"5\" valign=\"top\" fw=\"240\" fh=\"120\" float=\"right\" margin=\"1,2\" "
         "cr-size=\"12.0\" bef-size=\"10.5\" />"},
        {"<mobj id=\"1_frm001\" valign=\"top\" ph=\"5\" fw=\"210\" fh=\"105\" />", 12.0f, true,
         "<mobj id=\"1_frm001\" valign=\"top\" ph=\"5\" fw=\"240\" fh=\"120\" cr-size=\"12.0\" bef-size=\"10.5\" />"},
        {"<mobj id=\"1_frm001\" ph=\"5\" fw=\"210\" fh=\"105\" cr-size=\"12.0\" />", 9.0f, true,
         "<mobj id=\"1_frm001\" ph=\"5\" fw=\"210\" fh=\"105\" cr-size=\"12.0\" />"},
        {"<mobj id=\"1_frm001\" fw=\"210\" fh=\"105\" />", 12.0f, false, "<mobj id=\"1_frm001\" fw=\"210\" fh=\"105\" />"},
    };
    for (const tag_case& c : cases)
        EXPECT_EQ(rescale_object_tag(c.tag, c.size, c.legacy_only), c.expected) << c.tag;

    fcmini_ctx segs;
    segs.temp_root = "/work";
    worksheet_view_state view;
    format_services fx;
    // Padded to four digits in the path, giving 0042.
    fx.parts.process_id = 42;
    edit_env env{.segs = segs, .view = view, .format = &fx};
    EXPECT_EQ(object_part_picture("12345678_frm001", 0, env), "/work/0042/Original/Parts/12345678_D/frm001.emf");
    EXPECT_EQ(object_part_picture("12345678_frm001", 1, env), "/work/0042/Printhead/000/QuestHead/frm001.emf");
    EXPECT_EQ(object_part_picture("12345678_frm001", 2, env), "/work/0042/Printhead/000/AnswerHead/frm001.emf");
    // An id becomes a path only as a limited run of digits, an underscore and a plain name.
    // Separators or dots in the name could lead out of the part folder, so such ids give an empty
    // path, as do an empty half and thirteen digits.
    for (const char* bad : {"12345678_../../x", "12345678_", "_frm001", "1234x678_frm001", "12345678_a/b",
                            "12345678_..", "1234567890123_frm001"})
        EXPECT_TRUE(object_part_picture(bad, 0, env).empty()) << bad;
    // The environment points to this record, so changes made now apply to the next lookup. In this
    // mode kind 1 uses the answer sheet folder, with the print choice padded to three digits.
    fx.parts.work_mode = WORK_MODE_ANSWER_SHEET;
    fx.parts.print_choice = 7;
    EXPECT_EQ(object_part_picture("12345678_frm001", 1, env), "/work/0042/Printhead/007/AnswerSheetHead/frm001.emf");
    EXPECT_TRUE(object_part_picture("12345678_frm001", 2, env).empty()) << "no folder is named for it";

    // A worksheet above 512 KB is rescaled; one beyond the 8 MiB document
    // fails and leaves the output as it was, and so does the size refresh.
    varno_style style;
    style.mondai_size = 12.0f;
    fcmini_edit_ctx ctx;
    ctx.docstyle_mode = 3;
    auto worksheet = [](std::size_t letters) {
        return "<fctext>\r\n<frame type=\"mondai\"><p>" + std::string(letters, 'a') +
               "<mobj id=\"1_frm001\" ph=\"1\" fw=\"210\" fh=\"105\" /></p></frame>\r\n</fctext>\r\n";
    };
    std::string out;
    ASSERT_EQ(RescaleObjectsForSize(ctx, worksheet(600000), out, style, env), 0);
    EXPECT_NE(out.find("fw=\"240\" fh=\"120\""), npos);
    out = "untouched";
    // The letters alone fill the capacity, so the tags around them push the document beyond it.
    const std::string huge = worksheet(kDocumentCapacity);
    EXPECT_EQ(RescaleObjectsForSize(ctx, huge, out, style, env), -1);
    EXPECT_EQ(out, "untouched");
    std::string refreshed = huge;
    // The refresh works in place, so on failure the caller's own text has to remain complete.
    EXPECT_EQ(RefreshObjectSizes(refreshed, env), -1);
    EXPECT_EQ(refreshed, huge);

    // A document the walk cannot take stays as it was.
    std::string nothing = "<fctext></fctext>";
    EXPECT_EQ(RefreshObjectSizes(nothing, env), -1);
    EXPECT_EQ(nothing, "<fctext></fctext>");
    int h = 0, w = 0;
    // A picture that cannot be opened is reported as -1, so the height and width must not be used
    // without checking the result.
    EXPECT_EQ(GetObjectPartSize("/nonexistent/frm001.emf", 0, h, w, &fx), -1);
}

}  // namespace
