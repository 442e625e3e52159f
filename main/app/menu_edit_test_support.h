// A worksheet edited as the teacher edits it: the builder's worksheet of the
// edit engine's sample problems (style runs, jidori runs, a border box, an
// enclosed character, a table) and a problem holding a formula object and a
// figure object with their part pictures, held in a real worksheet document,
// composed and drawn as the view draws it, with the editing commands wired
// to it as the main window wires them (the objects fitted to their pictures
// at every undo and redo), and the commands the menus and keys call: Delete
// and the Delete and Backspace keys, Cut, Copy and Paste over a clipboard
// of its own, typed text in the view's bursts, Select All, Undo and Redo.
// Every edited text is checked as the engine's invariants, an outside XML
// reader and a composition see it.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <fstream>
#include <string>
#include <vector>

#include "main/app/clipboard_commands.h"
#include "main/app/delete_command.h"
#include "main/app/typed_text.h"
#include "main/app/undo_commands.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/clipboard_test_support.h"
#include "main/commands/commands_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/edit_validate.h"
#include "main/editengine/format_env.h"
#include "main/editengine/object_sizes.h"
#include "main/view/caret_format.h"
#include "main/view/caret_restore.h"
#include "platform/emf/emf_recorder.h"
#include "platform/text/encoding.h"
#include "tests/support/edit_problems.h"
#include "tests/support/png_chunks.h"

// The problem with the objects: a sentence with a formula object and one
// with a figure object, parts 1 and 2 of problem 3.
inline std::string menu_object_problem_id() {
    return "90000003";
}
inline std::vector<std::string> menu_object_paragraphs() {
    const std::string id = menu_object_problem_id();
    return {para("式<mobj id=\"" + id + "_frm001\" pw=\"825\" ph=\"1125\" fw=\"3000\" fh=\"1500\" />を解く。"),
            para("図<dobj id=\"" + id + "_frm002\" pw=\"825\" ph=\"1125\" fw=\"4000\" fh=\"2000\" />を見よ。"),
            // A table as the insert-table command writes its cells: one para
            // element in each; a picture in the second.
            "<table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"60pt\" />"
            "<colspec colnum=\"2\" colwidth=\"60pt\" /><tbody>",
            "<row><entry><para margin-left=\"0.0em\" text-align=\"left\">左の欄</para></entry>"
            "<entry><para margin-left=\"0.0em\" text-align=\"left\">右の欄<figure src=\"cell.png\" width=\"20pt\" "
            "height=\"10pt\" /></para></entry></row>",
            "</tbody></tgroup>", "</table>", para("表の後です。")};
}

// Problem 2: a bold run in its first sentence, a centred paragraph, and
// its answer and explanation (printed in the orders that print answers).
inline part_set menu_problem_two() {
    part_set p;
    p.problem = {para("二番の<bold-s />問題<bold-e />文です。"), para("二つ目の段落です。"),
                 "<para text-align=\"center\">中央の段落です。</para>"};
    p.conclusion = {para("二番の答です。")};
    p.process = {para("二番の解説です。")};
    return p;
}

struct menu_sheet {
    data_root_dir root{"menu_sheet"};
    sheet built;
    drawn_sheet d;
    PrintTable prints;
    worksheet_view_state view;
    std::vector<std::string> shown;
    int32_t print_start = 1;
    varno_style style;
    CPrintDoc doc;
    CEditCommands commands;
    edit_view_flags flags;
    print_undo_state print_undo;
    print_table_env print_env;
    format_services fx;
    edit_menu_host host;
    recording_clipboard clipboard;
    edit_document_access access;
    clipboard_command_env clip;
    edit_command_hooks hooks;
    TypingFormat format;
    int fits = 0;
    std::string failed_text;
    // The view draws its pages after every command (false: the history is
    // walked without looking, the caret is not needed).
    bool drawing = true;

    explicit menu_sheet(int order = MONDAIONLY) : built(order) {
        built.style.src_book = 1;
        built.style.src_page = 1;
        Mondai& one = built.add("00000001");
        set_problem_text(one, edit_problem_one());
        one.source_kind = "01";
        one.book_title = "教科書";
        one.source_page = 12;
        set_problem_text(built.add("00000002"), menu_problem_two());
        part_set objects;
        objects.problem = menu_object_paragraphs();
        set_problem_text(built.add(menu_object_problem_id()), objects);
        EXPECT_EQ(built.build(), 0) << built.msg;
        std::string msg;
        copy_varno_style(style, built.style, msg);
        d.problems = built.problems;
        d.ctx.temp_root = root.work().string();
        view.work_mode = WORK_MODE_PRINT_EDIT;
        view.display_state = 2;
        doc.env.ctx = &d.ctx;
        doc.env.problems = &d.problems;
        doc.env.prints = &prints;
        doc.env.view = &view;
        doc.env.print_start_flag = &print_start;
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };
        fx.parts.problems = &d.problems;
        write_pictures();

        print_env.undo = &print_undo;
        print_env.mark_undo_record = [this] { commands.MarkPrintTableChanged(); };
        edit_commands_env env;
        env.doc = &doc;
        env.style = &style;
        env.view = &view;
        env.prints = &prints;
        env.print_env = &print_env;
        env.flags = &flags;
        env.show = [this](const std::string& t) { shown.push_back(t); };
        // The document's own composition; a text that does not compose is
        // kept for the failure messages of the tests.
        env.compose = [this] {
            const int r = doc.Recompose(view.display_state, style, 0);
            if (r != 0) failed_text = doc.m_xmlText.value_or(std::string()) + "\n" + doc.m_composeMessage;
            return r;
        };
        env.redraw = [this] { redraw(); };
        env.repaint = [this] { d.draw(); };
        // The objects take their sizes from their pictures at every undo and
        // redo, as in the main window.
        env.fit_objects = [this](std::string& text) {
            ++fits;
            edit_env e = DocumentEditEnv(doc, view, &style);
            e.format = &fx;
            RefreshObjectSizesInPlace(text, e);
        };
        commands.attach(env);
        commands.ClearUndo();
        doc.SetXmlText(built.out);
        EXPECT_EQ(doc.Recompose(2, style, 0), 0) << (shown.empty() ? "" : shown.back()) << doc.m_composeMessage;
        d.draw();

        host.commands = &commands;
        host.ctx = &d.ctx;
        host.redraw = [this] { redraw(); };

        access.xml_text = [this] { return doc.m_xmlText ? std::string_view(*doc.m_xmlText) : std::string_view{}; };
        access.internal_text = [this] { return std::string_view(doc.m_internalXml); };
        access.set_xml_text = [this](std::string_view t) { return doc.SetXmlText(t); };
        access.recompose = [this] { return commands.Compose(); };
        access.show_message = [this](int n) { shown.push_back(std::string(message_text(n))); };
        access.undo = &commands;
        clip.doc = &access;
        clip.segs = &d.ctx;
        clip.view = &view;
        clip.style = &style;
        clip.block_segment = DocumentBlockLookup(doc);
        clip.clipboard = &clipboard;
        clip.place.paths.problems = &d.problems;
        clip.modified = &flags.modified;
        clip.selected_section = [this](int mode, std::string& fragment) {
            const int r = commands.DeleteSelectedSection(mode);
            fragment = commands.editCtx.copied_fragment;
            return r;
        };
        hooks.redraw = [this] { redraw(); };
    }
    menu_sheet(const menu_sheet&) = delete;
    menu_sheet& operator=(const menu_sheet&) = delete;

    // The pictures of the two objects in the problem's parts folder, of the
    // sizes the worksheet gives them: the formula 40 × 20 pixels (30 × 15
    // pt), the figure's frame 14.12 × 7.06 mm (40 × 20 pt).
    void write_pictures(int formula_px = 40) {
        edit_env e = DocumentEditEnv(doc, view, &style);
        e.format = &fx;
        const gdi_rect frames[2] = {
            {0, 0, int32_t(formula_px * EMF_UNITS_PER_PIXEL), int32_t(formula_px / 2 * EMF_UNITS_PER_PIXEL)},
            {0, 0, 1412, 706}};
        const char* parts[2] = {"_frm001", "_frm002"};
        for (int k = 0; k < 2; ++k) {
            const std::filesystem::path path = object_part_picture(menu_object_problem_id() + parts[k], 0, e);
            ASSERT_FALSE(path.empty());
            std::filesystem::create_directories(path.parent_path());
            emf_recorder rec(&frames[k]);
            rec.move_to(0, 0);
            rec.line_to(10, 10);
            std::string msg;
            ASSERT_EQ(rec.save(path, msg), 0) << msg;
            // The placement file the composer reads, and the formula's and the
            // figure's own documents, which a paste copies with the picture.
            std::ofstream(path.parent_path() / (std::string(parts[k] + 1) + ".txt"), std::ios::binary)
                << sample_placement_text();
            std::ofstream(path.parent_path() / (std::string(parts[k] + 1) + (k == 0 ? ".zqe" : ".zqd")),
                          std::ios::binary)
                << "part " << k + 1;
            // The picture of the table cell: one grey pixel.
            std::ofstream(path.parent_path() / "cell.png", std::ios::binary)
                << png_file(1, 1, 8, 0, "", "", std::string("\0\x80", 2));
        }
    }

    // The view's full redraw: the pages drawn, the caret and the selection
    // found again (or put at the document's caret marker).
    void redraw() {
        if (!drawing) return;
        d.draw();
        caret_restore_view restore;
        restore.editing = 1;
        RestoreCaretAfterRedraw(d.ctx, restore, {});
    }

    const std::string& text() const { return *doc.m_xmlText; }
    fcmini_ctx& ctx() { return d.ctx; }
    const fseg& seg(int i) const { return d.seg(i); }
    int at(const sheet_place& p) const { return place_index(d, p); }
    std::string last_shown() const { return shown.empty() ? std::string() : shown.back(); }

    // A selection from before one segment to after another (the anchor at
    // the first, the caret at the last), a caret alone.
    void select(int first, int last) {
        caret_place(ctx().anchor_rec, ctx(), first, 1);
        caret_place(ctx().caret_rec, ctx(), last, 2);
    }
    void select(const sheet_place& from, const sheet_place& to) { select(at(from), at(to)); }
    void caret(int index, int side) {
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), index, side);
    }

    // The commands.
    int del() { return OnEditDelete(host); }
    int key(bool backspace) { return OnDeleteKey(host, backspace); }
    int cut() { return clipboard_command(OnEditCut); }
    int copy() { return clipboard_command(OnEditCopy); }
    int paste() { return clipboard_command(OnEditPaste); }
    // The main window's clipboard commands read the view's caret flags (the
    // caret in a table cell, on a table) as the view last found them.
    int clipboard_command(int (*handler)(clipboard_command_env&, const edit_command_hooks&)) {
        CaretInfo info;
        CaretContextFlags caret;
        GetCaretInfo(d.ctx, d.ctx.caret_rec, d.ctx.anchor_rec, info, caret);
        worksheet_view_state state = view;
        state.caret_in_table_cell = caret.in_cell;
        state.caret_at_table = caret.at_table;
        clip.view = &state;
        clip.selected_object = flags.selected_object;
        clip.select_all = flags.select_all;
        const int r = handler(clip, hooks);
        clip.view = &view;
        return r;
    }
    void undo() { OnEditUndo(host); }
    void redo() { OnEditRedo(host); }
    void select_all() { commands.SelectAll(); }
    // One burst of the view: the characters typed (or committed) since the
    // last flush, "\n" for Enter.
    int type(const std::string& burst) {
        typed_text_env env;
        env.commands = &commands;
        env.format = &format;
        env.select_all = flags.select_all;
        return ApplyTypedText(env, burst);
    }
};

// The checks of every edited text: the engine's invariants (with the one
// caret an edit leaves, or as many as a restored state holds) and a parse by
// the outside XML reader. The commands compose what they store.
inline void expect_sound(menu_sheet& s, const std::string& name, int carets = 1) {
    const std::string& doc = s.text();
    std::string why;
    EXPECT_EQ(validate_edited_document(doc, why, carets), 0) << name << ": " << why << "\n" << doc;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(doc.c_str(), doc.size()), tinyxml2::XML_SUCCESS) << name << ": " << parsed.ErrorStr();
}

// The characters of the composed document, paragraph ends as "↲".
inline std::u16string composed_chars(const menu_sheet& s) {
    std::u16string out;
    for (int i = 0; i < s.d.ctx.seg_count; ++i) {
        const fseg& g = s.d.seg(i);
        if (fseg_base_kind(g.kind) == FSEG_CHAR && g.chr.codes[0] > 0)
            out += g.chr.codes[0] == kParaEndMark ? u'↲' : char16_t(g.chr.codes[0]);
    }
    return out;
}

// Where two texts part: the 200 bytes around the first difference of each,
// for the failure messages of byte-for-byte comparisons.
inline std::string where_they_differ(const std::string& got, const std::string& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    const std::size_t from = i > 100 ? i - 100 : 0;
    return "at byte " + std::to_string(i) + "\n got: " + got.substr(from, 200) + "\nwant: " + want.substr(from, 200);
}

// The characters the teacher sees of a worksheet text: every tag and line
// break between frames dropped.
inline std::string visible_text(std::string_view doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] == '<') {
            const std::size_t gt = doc.find('>', i);
            if (gt == std::string_view::npos) break;
            i = gt;
        } else if (doc[i] != '\r' && doc[i] != '\n') {
            out += doc[i];
        }
    }
    return out;
}

// The visible text of before with the pieces cut out, each the first
// occurrence behind the previous one (the first behind the text after, when
// given): what must be left after a deletion.
inline std::string without_pieces(std::string_view before, const std::vector<std::string>& pieces,
                                  std::string_view after = {}) {
    std::string v = visible_text(before);
    std::size_t from = after.empty() ? 0 : v.find(after);
    if (from == std::string::npos) return "(no " + std::string(after) + " in the text)";
    from += after.size();
    for (const std::string& piece : pieces) {
        const std::size_t at = v.find(piece, from);
        if (at == std::string::npos) return "(no " + piece + " in the text)";
        v.erase(at, piece.size());
        from = at;
    }
    return v;
}

// The fragment the last copy or cut put on the clipboard.
inline std::string clipboard_fragment(const menu_sheet& s) {
    text_clipboard_block block;
    std::string fragment, msg;
    if (!s.clipboard.held.own_block || ReadClipboardBlock(*s.clipboard.held.own_block, block) != 1) return {};
    if (UnscrambleBlockText(block.scrambled, fragment, msg) != 0) return {};
    return fragment;
}
