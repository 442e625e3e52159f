// The model of a table in short, for the model's and the commands' tests:
// each row's cells ("^" covered from above, "<" covered from the left, the
// characters a cell shows, "." for an empty cell) and the column widths.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "main/editengine/wide_text.h"
#include "main/table/model/table_model.h"
#include "main/table/model/table_test_support.h"

// The cell font of the tables the tests build: 10.5 pt Mincho, black.
inline const table_cell_font kTestCellFont{"ＭＳ 明朝", "Kelda Roman", 10.5f, "0,0,0"};

// The characters outside the markup of a cell text.
inline std::string shown_text(const std::u16string& text) {
    std::u16string out;
    bool in_tag = false;
    for (char16_t c : text) {
        if (c == u'<') in_tag = true;
        else if (c == u'>') in_tag = false;
        else if (!in_tag) out.push_back(c);
    }
    return out.empty() ? "." : to_utf8(out);
}

inline std::string table_shape(const TableModel& m) {
    std::string s;
    for (int r = 0; r < m.GetRowCount(); ++r) {
        if (r) s += "|";
        for (int c = 0; c < int(m.rows[std::size_t(r)].size()); ++c) {
            const CCellEdit* x = m.rows[std::size_t(r)][std::size_t(c)];
            if (c) s += " ";
            s += x->IsVerticallyCovered() ? "^" : x->IsHorizontallyCovered() ? "<" : shown_text(x->text);
        }
    }
    return s;
}

inline std::string table_widths(const TableModel& m) {
    std::string s;
    for (std::size_t i = 0; i < m.columnWidths.size(); ++i)
        s += (i ? "," : "") + fixed_str(m.columnWidths[i], 2);
    return s;
}

// Loads the table of a frame text marked in its nth cell.
inline ::testing::AssertionResult load_table(TableModel& m, const std::string& table, int nth = 0) {
    if (m.Load(to_wide(mark_cell(table_frame(table), nth))) != 0)
        return ::testing::AssertionFailure() << "Load refused the table";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult valid(const TableModel& m) {
    std::string msg;
    if (m.Validate(msg) != 0) return ::testing::AssertionFailure() << msg << " in " << table_shape(m);
    return ::testing::AssertionSuccess();
}

// A table of plain cells in the model's form, each cell showing one
// character of the text, rows by "|".
inline std::string letters_table(const std::string& rows_text, double column_mm = 10.0) {
    std::vector<std::string> rows(1);
    for (char c : rows_text) {
        if (c == '|') rows.emplace_back();
        else if (c != ' ') rows.back() += c;
    }
    std::string t = model_head(int(rows.front().size()), column_mm);
    for (const std::string& r : rows) {
        t += "<row>";
        for (std::size_t c = 0; c < r.size(); ++c)
            t += model_entry("colname=\"" + std::to_string(c + 1) + "\" ", r[c] == '.' ? "" : std::string(1, r[c]));
        t += "</row>";
    }
    return t + kModelTail;
}
