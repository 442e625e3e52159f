#include "main/format/format_sync.h"

#include <gtest/gtest.h>

#include "main/commands/commands_test_support.h"
#include "main/document/records/work_modes.h"
#include "main/editengine/typing.h"
#include "main/format/format_bars.h"
#include "main/format/text_border_state.h"
#include "tests/support/edit_sheets.h"

namespace {

// The bars' lists as the options file and the font tables fill them: the
// underline entries in file order (single, double, dotted, wavy, dashed).
format_bar_lists bar_lists() {
    format_bar_lists l;
    l.colours = {0x000000, 0x0000FF, 0xFF0000};
    l.underline_kinds = {0, 1, 2, 4, 3};
    l.jfonts = {"ＭＳ 明朝", "ＭＳ ゴシック"};
    l.lfonts = {"Kelda Roman", "Kelda Sans"};
    l.sizes = font_size_list();
    return l;
}

format_sync_input print_edit(const CaretInfo& info, const std::vector<font_copy>& fonts) {
    format_sync_input in;
    in.work_mode = WORK_MODE_PRINT_EDIT;
    in.display_state = 2;
    in.info = &info;
    in.font_table = &fonts;
    return in;
}

}  // namespace

// A bold, dotted-underlined word of the worksheet: the caret behind one of
// its characters shows bold and underline checked and the dotted entry
// chosen, and the typing format takes them.
TEST(FormatSync, BoldDottedUnderlineAtTheCaret) {
    command_sheet s;
    TypingFormat format;
    document_font_defaults defaults;
    std::vector<BorderKindEntry> kinds{{0, u"細線", 1}};
    TextBorderState state;
    text_border_env env;
    env.commands = &s.commands;
    env.format = &format;
    env.border_kinds = &kinds;
    env.defaults = &defaults;
    state.attach(env);
    const int a = s.at({u"計算"});
    s.select(a, a + 1);
    format.underline = 1;
    ASSERT_EQ(state.ToggleCharStyle(1, 2), 1) << state.lastError;
    const int c = s.at({u"計算"});
    s.caret(c, 2);
    CaretInfo info;
    CaretContextFlags flags;
    ASSERT_EQ(GetCaretInfo(s.ctx(), s.ctx().caret_rec, s.ctx().anchor_rec, info, flags), 0);
    const format_bar_lists lists = bar_lists();
    const format_sync_result r = SyncFormatState(print_edit(info, s.ctx().fonts), lists);
    ASSERT_TRUE(r.applies);
    EXPECT_EQ(r.bold, 1);
    EXPECT_EQ(r.underline, 1);
    EXPECT_EQ(r.italic, 0);
    EXPECT_EQ(r.underline_entry, 2);
    EXPECT_EQ(r.colour_entry, 0);
    TypingFormat typed;
    ApplySyncToTypingFormat(r, lists, typed);
    EXPECT_EQ(typed.bold, 1);
    EXPECT_EQ(typed.underline, 1);
    EXPECT_EQ(typed.underline_kind, 2);
}

// The font and size boxes, the modes, the script and alignment buttons, by
// the caret's format.
TEST(FormatSync, BoxesButtonsAndModes) {
    const std::vector<font_copy> fonts = {{1, "ＭＳ 明朝"}, {1, "Kelda icon"}, {1, "ＭＳ ゴシック"}};
    struct row {
        const char* name;
        int32_t mode, display;
        bool selection;
        CaretInfo info;
        bool applies;
        font_box_choice jbox, lbox;
        int size_entry;
        float size;
        int align_state, cell_state, superscript, subscript;
    };
    auto caret = [](int32_t font, int32_t face, float size) {
        CaretInfo c;
        c.font_index = font;
        c.face_class = face;
        c.size = size;
        return c;
    };
    using B = font_box_choice;
    CaretInfo mixed = caret(0, 0, -1.0f);
    mixed.face_differs = 1;
    CaretInfo mixed_same = caret(2, 0, 12.0f);
    mixed_same.face_differs = mixed_same.same_font = 1;
    CaretInfo aligned = caret(0, 0, 9.0f);
    aligned.line_align = 3;
    aligned.cell_valign = 4;
    aligned.vertical = 1;
    CaretInfo lowered = caret(0, 0, 11.0f);
    lowered.line_align = 1;
    lowered.vertical = 2;
    const row rows[] = {
        {"icon face shown as roman", 1, 2, false, caret(1, 1, 10.5f), true, {}, {B::SELECT, "Kelda Roman"}, 5, 10.5f},
        {"size 0 is entry 5", 1, 2, false, caret(0, 0, 0.0f), true, {B::SELECT, "ＭＳ 明朝"}, {}, 5, 10.5f},
        {"size without entry keeps the box", 6, 3, false, caret(0, 0, 13.0f), true, {B::SELECT, "ＭＳ 明朝"}, {}, -2, 0},
        {"mixed faces and fonts clear all", 1, 2, true, mixed, true, {B::CLEAR, {}}, {B::CLEAR, {}}, -1, 0.0f},
        {"mixed faces one font", 1, 2, true, mixed_same, true, {B::SELECT, "ＭＳ ゴシック"}, {B::SELECT, "ＭＳ ゴシック"},
         7, 12.0f},
        {"right aligned, middle cell, raised", 7, 2, false, aligned, true, {B::SELECT, "ＭＳ 明朝"}, {}, 3, 9.0f, 3, 6, 1, 0},
        {"left aligned, lowered", 1, 2, false, lowered, true, {B::SELECT, "ＭＳ 明朝"}, {}, 6, 11.0f, 4, 0, 0, 1},
        {"print settings leave the bars", 2, 2, false, caret(1, 1, 0.0f), false, {}, {}, -2, 0},
        {"user problems in the problem view", 7, 1, false, caret(1, 1, 0.0f), false, {}, {}, -2, 0},
    };
    const format_bar_lists lists = bar_lists();
    for (const row& w : rows) {
        format_sync_input in = print_edit(w.info, fonts);
        in.work_mode = w.mode;
        in.display_state = w.display;
        in.selection = w.selection;
        const format_sync_result r = SyncFormatState(in, lists);
        EXPECT_EQ(r.applies, w.applies) << w.name;
        if (!r.applies) continue;
        EXPECT_EQ(r.jbox.action, w.jbox.action) << w.name;
        EXPECT_EQ(r.jbox.name, w.jbox.name) << w.name;
        EXPECT_EQ(r.lbox.action, w.lbox.action) << w.name;
        EXPECT_EQ(r.lbox.name, w.lbox.name) << w.name;
        EXPECT_EQ(r.size_entry, w.size_entry) << w.name;
        if (w.size_entry != -2) EXPECT_FLOAT_EQ(r.size, w.size) << w.name;
        EXPECT_EQ(r.align_state, w.align_state) << w.name;
        EXPECT_EQ(r.cell_state, w.cell_state) << w.name;
        EXPECT_EQ(r.superscript, w.superscript) << w.name;
        EXPECT_EQ(r.subscript, w.subscript) << w.name;
    }
    // The first sync after a worksheet was held fills the other box with
    // the document's first font, once.
    format_sync_input first = print_edit(rows[1].info, fonts);
    first.worksheet_held = true;
    const format_sync_result r = SyncFormatState(first, lists);
    EXPECT_TRUE(r.fonts_initialised);
    EXPECT_EQ(r.lbox.action, B::SELECT);
    first.fonts_initialised = true;
    EXPECT_EQ(SyncFormatState(first, lists).lbox.action, B::KEEP);
    std::string name = "Nowhere";
    EXPECT_EQ(FindFontNameEntry(lists, 1, name), 0);
    EXPECT_EQ(name, "Kelda Roman");
}

// Whether a toggle applies or takes off its style over a selection, and the
// new state of each toggle.
TEST(FormatSync, ToggleStatesOverTheWorksheet) {
    command_sheet s;
    const int bold = s.at({u"計算"});
    const int plain = s.at({u"の計"});
    const int after = s.at({u"をせ"});
    struct row {
        const char* name;
        int first, last, command;
        bool was_checked;
        int expected;
    };
    const row rows[] = {
        {"inside the bold run: apply", bold, bold + 1, CMD_FORMAT_BOLD, false, 1},
        {"plain into bold: apply", plain, bold, CMD_FORMAT_BOLD, false, 1},
        {"bold into plain: take off", bold + 1, after, CMD_FORMAT_BOLD, false, 0},
        {"checked bold: off", bold, bold + 1, CMD_FORMAT_BOLD, true, 0},
        {"italic over plain text", plain, after, CMD_FORMAT_ITALIC, false, 1},
        {"checked underline over plain text: on again", plain, after, CMD_FORMAT_UNDERLINE, true, 1},
        {"checked superscript: off", plain, after, CMD_FORMAT_SUPERSCRIPT, true, 0},
        {"border unchecked: on", plain, after, CMD_FORMAT_BORDER_TOGGLE, false, 1},
    };
    for (const row& w : rows) {
        s.select(w.first, w.last);
        toggle_press p{w.command, w.was_checked, true, false};
        EXPECT_EQ(NewToggleState(p, s.ctx()), w.expected) << w.name;
    }
    // Without a selection: on when unchecked, off when checked; the
    // underline pressed while checked goes off.
    s.caret(plain, 2);
    for (int id : {int(CMD_FORMAT_BOLD), int(CMD_FORMAT_SUPERSCRIPT), int(CMD_FORMAT_UNDERLINE)}) {
        EXPECT_EQ(NewToggleState({id, false, false, false}, s.ctx()), 1) << id;
        EXPECT_EQ(NewToggleState({id, true, false, false}, s.ctx()), 0) << id;
    }
    EXPECT_EQ(NewToggleState({CMD_ALIGN_LEFT, false, false, false}, s.ctx()), -1);
}

// Bold pressed with the caret alone changes no text; the next typed text
// is bold through the typing format.
TEST(FormatSync, BoldWithoutSelectionMakesTypedTextBold) {
    edit_sheet s;
    fcmini_edit_ctx ctx = caret_after(s, s.at({u"次の"}));
    TypingFormat format;
    format.bold = NewToggleState({CMD_FORMAT_BOLD, false, false, false}, s.w.ctx);
    ASSERT_EQ(format.bold, 1);
    typing_format_of_sample(ctx);
    FillTypingToggles(format, ctx);
    ctx.text = "あ";
    std::string out, msg;
    ASSERT_EQ(fcmini_update_text({}, s.w.internal, out, ctx, {}, msg, s.env()), 0) << msg;
    EXPECT_NE(out.find("<bold-s />あ"), std::string::npos) << out;
    expect_sound_document(s, out, "bold typing");
}

// The bars' enable rules over the caret's facts.
TEST(FormatSync, EnableRules) {
    command_sheet s;
    s.caret(s.at({u"の計"}), 2);
    CaretContextFlags flags;
    format_rule_input in;
    in.editing = true;
    in.flags = &flags;
    struct row {
        const char* name;
        format_rule_input in;
        CaretContextFlags flags;
        int command;
        bool enabled;
    };
    auto with = [&](auto change) {
        format_rule_input v = in;
        change(v);
        return v;
    };
    CaretContextFlags cell;
    cell.in_cell = 1;
    CaretContextFlags top;
    top.space_before_at_maximum = 1;
    const row rows[] = {
        {"bold plain", in, {}, CMD_FORMAT_BOLD, true},
        {"bold without editing", with([](auto& v) { v.editing = false; }), {}, CMD_FORMAT_BOLD, false},
        {"bold over a formula", with([](auto& v) { v.object11 = true; }), {}, CMD_FORMAT_BOLD, false},
        {"font over a formula", with([](auto& v) { v.object11 = true; }), {}, CMD_FORMAT_JFONT, false},
        {"font in one box's content", with([](auto& v) { v.box = v.box_content = true; }), {}, CMD_FORMAT_LFONT, true},
        {"size over a formula", with([](auto& v) { v.object11 = true; }), {}, CMD_FORMAT_SIZE, true},
        {"superscript over subscript", with([](auto& v) { v.vertical = 2; }), {}, CMD_FORMAT_SUPERSCRIPT, false},
        {"subscript over superscript", with([](auto& v) { v.vertical = 1; }), {}, CMD_FORMAT_SUBSCRIPT, false},
        {"underline whole block", with([](auto& v) { v.whole_block = true; }), {}, CMD_FORMAT_UNDERLINE, false},
        {"indent while centred", with([](auto& v) { v.centre_or_right_checked = true; }), {}, CMD_INDENT_INCREASE,
         false},
        {"indent in a cell", in, cell, CMD_INDENT_DECREASE, false},
        {"space before at its maximum", in, top, CMD_SPACE_BEFORE_INCREASE, false},
        {"space before less at its maximum", in, top, CMD_SPACE_BEFORE_DECREASE, true},
        {"align in a box", with([](auto& v) { v.box = true; }), {}, CMD_ALIGN_CENTRE, false},
        {"cell alignment in a cell", in, cell, CMD_VALIGN_TOP, true},
        {"cell alignment outside a cell", in, {}, CMD_VALIGN_BOTTOM, false},
        {"cell alignment without editing", with([](auto& v) { v.editing = false; }), cell, CMD_VALIGN_MIDDLE, false},
        {"enclosed characters wait for their body", in, {}, CMD_FORMAT_ENCLOSED_BAR, false},
        {"border with the caret outside a box", in, {}, CMD_FORMAT_BORDER_TOGGLE, false},
    };
    for (const row& w : rows) {
        flags = w.flags;
        format_rule_input v = w.in;
        v.flags = &flags;
        EXPECT_EQ(FormatCommandEnabled(w.command, v, s.ctx()), w.enabled) << w.name;
    }
    // A selection of plain text may be boxed.
    s.select(s.at({u"の計"}), s.at({u"をせ"}));
    flags = {};
    EXPECT_TRUE(FormatCommandEnabled(CMD_FORMAT_BORDER_TOGGLE, in, s.ctx()));
}
