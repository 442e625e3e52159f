// A worksheet for the editing commands' tests and benchmarks: the edit
// engine's two-problem builder worksheet (with more problems of plain text
// when asked) held in a real CPrintDoc, composed by it, with the editing
// commands wired to it, a print table and its undo copies, and a recorder of
// the messages shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/document/print_doc.h"
#include "tests/support/drawn_sheet.h"
#include "tests/support/edit_sheets.h"

struct command_sheet {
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
    int redraws = 0;
    std::vector<int> trees_restored;

    explicit command_sheet(int extra_problems = 0) {
        built.style.src_book = 1;
        built.style.src_page = 1;
        add_edit_problems(built, extra_problems);
        EXPECT_EQ(built.build(), 0) << built.msg;
        std::string msg;
        copy_varno_style(style, built.style, msg);
        d.problems = built.problems;
        view.work_mode = WORK_MODE_PRINT_EDIT;
        view.display_state = 2;
        doc.env.ctx = &d.ctx;
        doc.env.problems = &d.problems;
        doc.env.prints = &prints;
        doc.env.view = &view;
        doc.env.print_start_flag = &print_start;
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };

        print_env.undo = &print_undo;
        print_env.mark_undo_record = [this] { commands.MarkPrintTableChanged(); };
        edit_commands_env env;
        env.doc = &doc;
        env.style = &style;
        env.view = &view;
        env.prints = &prints;
        env.print_env = &print_env;
        env.flags = &flags;
        // The view draws its pages after every composition.
        env.redraw = [this] {
            ++redraws;
            d.draw();
        };
        env.restore_tree = [this](const CTreeRec&, int mode) { trees_restored.push_back(mode); };
        commands.attach(env);
        commands.ClearUndo();
        doc.SetXmlText(built.out);
        EXPECT_EQ(doc.Recompose(2, style, 0), 0) << (shown.empty() ? "" : shown.back());
        d.draw();
    }
    command_sheet(const command_sheet&) = delete;
    command_sheet& operator=(const command_sheet&) = delete;

    const std::string& text() const { return *doc.m_xmlText; }
    fcmini_ctx& ctx() { return d.ctx; }
    const fseg& seg(int i) const { return d.seg(i); }
    int at(const sheet_place& p) const { return place_index(d, p); }
    std::string last_shown() const { return shown.empty() ? std::string() : shown.back(); }

    // The view's records for a selection from before one segment to after
    // another (the anchor at the first, the caret at the last), or for a
    // caret alone (side 1 before the segment, 2 behind it).
    void select(int first, int last) {
        caret_place(ctx().anchor_rec, ctx(), first, 1);
        caret_place(ctx().caret_rec, ctx(), last, 2);
    }
    void caret(int index, int side) {
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), index, side);
    }
};

inline std::size_t count_text(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The text of the nth frame element (from 0) whose start tag holds the
// attribute text.
inline std::string frame_with(std::string_view doc, std::string_view attribute, int nth = 0) {
    for (std::size_t at = doc.find("<frame "); at != std::string_view::npos; at = doc.find("<frame ", at + 1)) {
        const std::size_t gt = doc.find('>', at);
        const std::size_t end = doc.find("</frame>", at);
        if (gt == std::string_view::npos || end == std::string_view::npos) break;
        if (doc.substr(at, gt - at).find(attribute) != std::string_view::npos && nth-- == 0)
            return std::string(doc.substr(at, end + 8 - at));
    }
    return {};
}

// The next composition of the editing commands is refused once (the
// rollback after it composes the document as the commands' hook did).
inline void refuse_next_composition(CEditCommands& commands, CPrintDoc& doc, const varno_style& style) {
    edit_commands_env env = commands.env();
    auto refuse = std::make_shared<bool>(true);
    const std::function<int()> compose = env.compose;
    env.compose = [refuse, compose, &doc, &style] {
        if (*refuse) {
            *refuse = false;
            return -1;
        }
        return compose ? compose() : doc.Recompose(2, style, 0);
    };
    commands.attach(env);
}

// A character of the 60th place in the first problem frame on page 10 of
// the benchmark worksheet; -1 when the worksheet has no page 10.
inline int page_ten_character(command_sheet& s) {
    for (int i = 1; i < s.ctx().seg_count; ++i) {
        const fseg& f = s.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.page_index != 10 || f.frame.frame_type != 2) continue;
        int chars = 0;
        for (int k = i + 1; k < s.ctx().seg_count && s.seg(k).kind != FSEG_FRAME; ++k)
            if (s.seg(k).kind == FSEG_CHAR && s.seg(k).run_flag == 0 && ++chars == 60) return k;
    }
    return -1;
}
