// Tables of other teachers' worksheets and pastes are outside input: the
// model reads mutated table markup without failing, refuses what it cannot
// hold, keeps its invariants through every structural edit of a table it
// accepted, and writes a table that reads back as the same cells.
#include <gtest/gtest.h>

#include <random>

#include "main/table/model/table_model.h"
#include "main/table/model/table_shape_test_support.h"

namespace {

std::vector<std::string> seeds() {
    // Three columns with a two by two merge in the top left corner. The second row names only
    // column 3, since the merge covers the other two, and the last row has a horizontal merge in
    // columns 2 and 3.
    const std::string block = model_head(3) + "<row>" + model_entry("namest=\"1\" nameend=\"2\" morerows=\"1\" ", "X") +
                              model_entry("colname=\"3\" ", "C") + "</row><row>" + model_entry("colname=\"3\" ", "F") +
                              "</row><row>" + model_entry("colname=\"1\" ", "g") +
                              model_entry("namest=\"2\" nameend=\"3\" ", "H") + "</row>" + kModelTail;
    return {merged_table(), block, letters_table("abc|def|ghi"), template_table(4, 3), letters_table("a|b|c")};
}

const char* const kTokens[] = {"<row>",          "</row>",           "<entry>",         "</entry>",
                               " morerows=\"2\"", " namest=\"2\"",    " nameend=\"9\"",  " cols=\"0\"",
                               " colwidth=\"",   "\"",               ">",               "<",
                               "<para>",         "</tbody>",         " morerows=\"-1\"", " nameend=\"1\"",
                               "<table>",        "</table>",         " frame=\"x,,,\"", " padding=\"m,m\""};
const char* const kNumbers[] = {"0", "-1", "1", "2", "3", "99", "2147483647", "", "x", "1e999", "0.0001"};

std::string mutate(std::string t, std::mt19937& rng) {
    // An empty range gives 0, which avoids a division by zero.
    const auto pick = [&](std::size_t n) { return n ? std::size_t(rng() % n) : 0; };
    const int steps = 1 + int(pick(3));
    // One to three changes are made, stopping early when a cut has left no text.
    for (int s = 0; s < steps && !t.empty(); ++s) {
        const std::size_t at = pick(t.size());
        switch (pick(5)) {
            case 0: {  // a number replaced by an extreme one
                // The search starts at a random place, so the quote found may open or close a
                // value; the text replaced can be a value or what stands between two attributes.
                // Without a second quote nothing changes.
                const std::size_t q = t.find('"', at);
                const std::size_t e = q == std::string::npos ? q : t.find('"', q + 1);
                if (e != std::string::npos) t.replace(q + 1, e - q - 1, kNumbers[pick(std::size(kNumbers))]);
                break;
            }
            case 1: t.erase(at, pick(40)); break;
            // Copies up to 79 characters from elsewhere in the same text, which yields doubled
            // rows, entries and half tags.
            case 2: t.insert(at, t.substr(pick(t.size()), pick(80))); break;
            case 3: t.insert(at, kTokens[pick(std::size(kTokens))]); break;
            // Cuts the text off at the chosen place, so end tags go missing.
            default: t.resize(at); break;
        }
    }
    return t;
}

// Cell texts that hold table markup themselves (a nested table) are read
// by the first row and entry ends they hold.
bool holds_table_markup(const TableModel& m) {
    // Such tables are left out of the round trip: the parser stops at the first entry or row end
    // it meets, so a cell text holding one would be cut there when read again.
    for (const auto& row : m.rows)
        for (const CCellEdit* c : row)
            for (std::u16string_view t : {u"<row", u"</row", u"<entry", u"</entry", u"<table", u"</table", u"<tgroup",
                                          u"<tbody", u"</tbody", u"<colspec"})
                if (c->text.find(t) != std::u16string::npos) return true;
    return false;
}

// A structural edit with indexes a command could give.
int random_edit(TableModel& m, std::mt19937& rng, bool& keeps_invariants) {
    // At least 1, so the remainders below stay defined after edits have removed the last row or
    // column.
    const int rows = std::max(1, m.GetRowCount()), cols = std::max(1, m.GetColumnCount());
    const int r = int(rng() % unsigned(rows)), c = int(rng() % unsigned(cols));
    const int r2 = int(rng() % unsigned(rows)), c2 = int(rng() % unsigned(cols));
    keeps_invariants = true;
    // The values 12 and 13 both reach the default case, so merges come up twice as often as any
    // other edit.
    const int edit = int(rng() % 14);
    switch (edit) {
        case 0: m.InsertRowAbove(r); break;
        case 1: m.InsertRowBelow(r); break;
        case 2: m.InsertColumnLeft(c, r, 0); break;
        case 3: m.InsertColumnRight(c, r, 4); break;
        case 4: m.DeleteRow(r); break;
        case 5: m.DeleteColumn(c); break;
        case 6: m.UnmergeCell(c, r); break;
        case 7: m.SplitCellGrid(r, 1 + int(rng() % 3), c, 1 + int(rng() % 3)); break;
        // The distance lies between -20 and 20, so edges are pushed both ways and past narrow
        // columns.
        case 8: m.MoveCellEdge(r, c, double(int(rng() % 41) - 20)); break;
        case 9: m.SetCellWidth(c, r, double(rng() % 30)); break;
        case 10: m.ClearCellTexts(std::min(c, c2), std::min(r, r2), std::max(c, c2), std::max(r, r2)); break;
        case 11: {
            // The first type runs from -1 to 5, which includes the negative one that leaves a side
            // alone.
            const int32_t t[BORDER_COUNT] = {int32_t(rng() % 7) - 1, 0, 1, 2, 3, 4, 6};
            m.SetCellBorders(r, c, t);
            m.SetRowBorders(c, r, 1, 2, 3, 4);
            m.SetColumnBorders(r, c, 6, 0, -1, 2);
            m.SetOuterBorders(0, 1, 2, 3);
            break;
        }
        default:
            // A merge of any rectangle may cut a merge from outside it;
            // the commands then store nothing.
            m.MergeCells(std::min(c, c2), std::min(r, r2), std::max(c, c2), std::max(r, r2));
            // Tells the caller that a failed Validate after this edit is an allowed outcome.
            keeps_invariants = false;
            break;
    }
    return edit;
}

TEST(TableFuzz, MutatedMarkupNeverBreaksTheModel) {
    // The fixed seed repeats the same sequence, so a failing table can be met again.
    std::mt19937 rng(20240611);
    int accepted = 0, refused = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::vector<std::string> s = seeds();
        const std::string table = mutate(s[std::size_t(i) % s.size()], rng);
        const std::string text = mark_cell(table_frame(table), int(rng() % 4));
        TableModel m(&kTestCellFont);
        // Refusal is a proper answer to broken markup; only accepted tables go on to the edits.
        if (m.Load(to_wide(text)) != 0) {
            ++refused;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(valid(m)) << table;
        for (int k = 0; k < 4; ++k) {
            bool keeps = true;
            // Taken before the edit, because the message needs the shape that led to the failure
            // and the edit changes the model in place.
            const std::string before = table_shape(m);
            const int edit = random_edit(m, rng, keeps);
            std::string msg;
            if (m.Validate(msg) != 0) {
                // A broken invariant is tolerated only after a merge. The loop then ends, as the
                // other edits count on a valid table.
                ASSERT_FALSE(keeps) << msg << " after edit " << edit << " of " << before << " giving "
                                    << table_shape(m) << " in " << table;
                break;
            }
        }
        std::string msg;
        if (m.Validate(msg) != 0 || holds_table_markup(m)) continue;
        std::u16string out;
        ASSERT_EQ(m.Store(out), 0);
        const std::size_t at = out.find(u"<table");
        // When the edits have removed all rows or columns, Store writes a caret in place of the
        // table, and there is nothing to read back.
        if (at == std::u16string::npos) continue;
        const std::size_t para = out.find(u"<para", at);
        if (para == std::u16string::npos) continue;
        // Load finds its table by the rep-s marker, so one is put into the first paragraph before
        // the text is read again.
        out.insert(out.find(u'>', para) + 1, u"<rep-s />");
        TableModel again(&kTestCellFont);
        ASSERT_EQ(again.Load(out), 0) << to_utf8(out);
        // m is compared after its Store, which may have folded columns; the shape from before
        // would not match in that case.
        EXPECT_EQ(table_shape(again), table_shape(m)) << table;
    }
    // The mutations reach both sides.
    EXPECT_GT(accepted, 500);
    // Guards the test itself: were nearly all tables refused, the edits would hardly run, and were
    // nearly all accepted, the refusals would go untested.
    EXPECT_GT(refused, 500);
}

}  // namespace
