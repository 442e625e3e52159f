// A worksheet with tables for the table commands' tests: the builder's
// worksheet of one problem whose text holds the given tables between
// paragraphs, in a real CPrintDoc composed and drawn, with the editing
// commands, a table command object wired to them (the split dialog and the
// property dialog answered by the test), and the messages recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/document/print_doc.h"
#include "main/table/model/table_shape_test_support.h"
#include "main/table/table_commands.h"
#include "main/view/caret_restore.h"
#include "platform/text/encoding.h"
#include "tests/support/drawn_sheet.h"
#include "tests/support/edit_worksheet.h"

struct table_sheet {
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
    TypingFormat format;
    table_cell_settings cells;
    TableCommands tables;
    // The answers of the dialogs and the bar's boxes.
    int split_columns = 0, split_rows = 0;
    bool split_ok = true;
    std::string jfont_box = "ＭＳ ゴシック", size_box = "12", latin_box = "Kelda Roman";
    bool shift = false;
    // What the commands handed on.
    std::vector<std::string> fragments;
    table_property_request last_request;
    int last_preset = -99;
    std::function<void(const table_property_request&, int)> on_properties;

    // paragraphs_after: a paragraph follows each table (else the last table
    // ends the problem's frame).
    explicit table_sheet(const std::vector<std::string>& tables_in_problem, bool paragraphs_after = true) {
        part_set p;
        p.problem.push_back(para("表の前の段落"));
        for (std::size_t n = 0; n < tables_in_problem.size(); ++n) {
            std::string t = tables_in_problem[n];
            // A stored worksheet carries no paragraph-end markers.
            for (std::size_t at = t.find("<pend />"); at != std::string::npos; at = t.find("<pend />"))
                t.erase(at, 8);
            p.problem.push_back(t);
            if (paragraphs_after || n + 1 < tables_in_problem.size()) p.problem.push_back(para("表の後の段落"));
        }
        set_problem_text(built.add("00000001"), p);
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
        edit_commands_env env;
        env.doc = &doc;
        env.style = &style;
        env.view = &view;
        env.prints = &prints;
        env.flags = &flags;
        // The view draws its pages and puts the caret back, as it does
        // after every composition.
        env.redraw = [this] {
            d.draw();
            caret_restore_view v;
            v.editing = 1;
            RestoreCaretAfterRedraw(d.ctx, v, {});
        };
        commands.attach(env);
        commands.ClearUndo();
        doc.SetXmlText(built.out);
        EXPECT_EQ(doc.Recompose(2, style, 0), 0) << (shown.empty() ? "" : shown.back());
        d.draw();

        table_commands_env t;
        t.commands = &commands;
        t.cells = &cells;
        t.format = &format;
        t.japanese_box = [this] { return jfont_box; };
        t.latin_box = [this] { return latin_box; };
        t.size_box = [this] { return size_box; };
        t.editing = [] { return true; };
        t.spans_cells = [this] { return selection_spans_cells(); };
        t.shift_held = [this] { return shift; };
        t.ask_split = [this](int& columns, int& rows) {
            columns = split_columns;
            rows = split_rows;
            return split_ok;
        };
        t.properties = [this](const table_property_request& r, int preset) {
            last_request = r;
            last_preset = preset;
            if (on_properties) on_properties(r, preset);
        };
        t.page_x = [](int x) { return x; };
        t.put_fragment = [this](const fcmini_edit_ctx&, const std::string& f) {
            fragments.push_back(f);
            return 0;
        };
        tables.attach(t);
    }
    table_sheet(const table_sheet&) = delete;
    table_sheet& operator=(const table_sheet&) = delete;

    fcmini_ctx& ctx() { return d.ctx; }
    const fseg& seg(int i) const { return d.seg(i); }
    const std::string& text() const { return *doc.m_xmlText; }
    std::string last_shown() const { return shown.empty() ? std::string() : shown.back(); }

    // The cell segment of the nth table (from 0) at a 1-based row and
    // column, or -1.
    int cell(int table, int row, int column) const {
        for (int i = 0, n = -1; i < d.ctx.seg_count; ++i) {
            if (seg(i).kind != FSEG_TABLE) continue;
            if (++n != table) continue;
            for (int k = seg(i).table.first_cell; k > 0 && seg(k).kind == FSEG_CELL; k = seg(k).cell.next_cell) {
                if (seg(k).cell.row_no == row && seg(k).cell.col_no == column) return k;
                if (seg(k).cell.next_cell < 0) break;
            }
        }
        return -1;
    }
    // The first character segment of a cell (its paragraph mark when it is
    // empty).
    int in_cell(int table, int row, int column) const {
        const int c = cell(table, row, column);
        for (int k = c + 1; c > 0 && k < d.ctx.seg_count && seg(k).kind != FSEG_END; ++k)
            if (seg(k).kind == FSEG_CHAR) return k;
        return -1;
    }
    // The caret in a cell, the cell marked selected as the view marks it.
    void caret_in(int table, int row, int column) {
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), in_cell(table, row, column), 1);
        select_table_cells(ctx());
    }
    // A selection from one cell to another.
    void select_cells(int table, int row1, int column1, int row2, int column2) {
        caret_place(ctx().anchor_rec, ctx(), in_cell(table, row1, column1), 1);
        caret_place(ctx().caret_rec, ctx(), in_cell(table, row2, column2), 1);
        select_table_cells(ctx());
    }
    bool selection_spans_cells() const {
        const int a = d.ctx.anchor_rec.seg, c = d.ctx.caret_rec.seg;
        if (caret_anchor_empty(d.ctx.anchor_rec) || a <= 0 || c <= 0) return false;
        const auto cell_of = [&](int i) {
            while (i > 0 && seg(i).kind != FSEG_CELL)
                --i;
            return i;
        };
        return cell_of(a) != cell_of(c) && seg(cell_of(a)).cell.table_index == seg(cell_of(c)).cell.table_index;
    }

    // The nth table of the document (from 0), as written.
    std::string table_text(int nth = 0) const {
        std::size_t at = text().find("<table");
        for (; at != std::string::npos && nth > 0; --nth)
            at = text().find("<table", at + 1);
        if (at == std::string::npos) return {};
        return text().substr(at, text().find("</table>", at) + 8 - at);
    }
    // The model of the nth table as the document holds it now.
    std::string shape(int nth = 0) const {
        TableModel m;
        std::string t = table_text(nth);
        if (t.empty()) return "(none)";
        const std::size_t para = t.find("<para");
        if (para == std::string::npos) return "(no cell text)";
        t.insert(t.find('>', para) + 1, "<rep-s />");
        if (m.Load(to_wide(t)) != 0) return "(unreadable)";
        return table_shape(m);
    }
};

// The characters of a cell text as the document holds it.
inline std::string cells_text(const std::string& table) {
    return shown_text(to_wide(table));
}
