// A long mixed run of the editing commands on the worksheet with formula and
// figure objects (typing, Enter in cells and in bursts, deletes within and
// across frames and tables, cuts and pastes, character formatting and
// alignment, object fitting), in rounds: each round's states recorded as
// they were made, then Undo back to the round's start and Redo to its end,
// every state compared byte for byte with its record. The seed is fixed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "main/app/menu_edit_test_support.h"
#include "main/format/text_border_state.h"

namespace {

constexpr unsigned kSeed = 20261216;
constexpr int kRounds = 6;
constexpr int kEditsPerRound = 50;

// The characters a step may put the caret at or select: characters of the
// problem frames the view drew (those of table cells, boxes and runs too).
std::vector<int> editable_chars(const menu_sheet& s) {
    std::vector<int32_t> problems;
    for (int i = 0; i < s.d.ctx.seg_count; ++i)
        if (s.seg(i).kind == FSEG_FRAME && s.seg(i).frame.frame_type == FRAME_MONDAI)
            problems.push_back(s.seg(i).owner_frame);
    std::vector<int> out;
    for (int i = 0; i < s.d.ctx.seg_count; ++i) {
        const fseg& g = s.seg(i);
        if (g.kind != FSEG_CHAR || g.moji_id <= 0 || g.no_caret || (g.drawn_x == 0 && g.drawn_y == 0)) continue;
        if (std::find(problems.begin(), problems.end(), g.owner_frame) != problems.end()) out.push_back(i);
    }
    return out;
}

struct run_state {
    menu_sheet& s;
    std::mt19937& rng;
    TextBorderState formats;
    document_font_defaults defaults;
    std::vector<BorderKindEntry> kinds{{0, u"細線", 1}};
    int formula_px = 40;

    run_state(menu_sheet& sheet, std::mt19937& r) : s(sheet), rng(r) {
        text_border_env env;
        env.commands = &s.commands;
        env.format = &s.format;
        env.border_kinds = &kinds;
        env.defaults = &defaults;
        formats.attach(env);
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    int any_char() {
        const std::vector<int> chars = editable_chars(s);
        return chars.empty() ? -1 : chars[std::size_t(pick(int(chars.size())))];
    }
    // A range of a few characters of one frame from a random character.
    bool some_range(int& first, int& last) {
        const std::vector<int> chars = editable_chars(s);
        if (chars.size() < 2) return false;
        const std::size_t k = std::size_t(pick(int(chars.size()) - 1));
        std::size_t e = k;
        const std::size_t span = std::size_t(1 + pick(4));
        while (e + 1 < chars.size() && e - k < span && s.seg(chars[e + 1]).owner_frame == s.seg(chars[k]).owner_frame)
            ++e;
        first = chars[k];
        last = chars[e];
        return first <= last;
    }
    // From a character of one problem frame to one of a later frame.
    bool frames_range(int& first, int& last) {
        const std::vector<int> chars = editable_chars(s);
        if (chars.size() < 2) return false;
        first = chars[std::size_t(pick(int(chars.size())))];
        std::vector<int> later;
        for (int c : chars)
            if (c > first && s.seg(c).owner_frame > s.seg(first).owner_frame) later.push_back(c);
        if (later.empty()) return false;
        last = later[std::size_t(pick(int(later.size())))];
        return true;
    }
    bool in_nested(int i) {
        caret_pos c;
        caret_place(c, s.d.ctx, i, 1);
        CaretInfo info;
        CaretContextFlags flags;
        GetCaretInfo(s.d.ctx, c, caret_pos{}, info, flags);
        return flags.in_nested == 1;
    }
    int cell_char() {
        std::vector<int> cells;
        for (int c : editable_chars(s))
            if (std::u16string(u"左の欄右").find(char16_t(s.seg(c).chr.codes[0])) != std::u16string::npos) cells.push_back(c);
        return cells.empty() ? -1 : cells[std::size_t(pick(int(cells.size())))];
    }

    // One random command; its name.
    std::string step() {
        static const char* kTexts[] = {"あ", "式", "x", "12", "漢字", "&lt;"};
        int a = -1, b = -1;
        switch (pick(14)) {
            case 0:
            case 1:
                if ((a = any_char()) < 0) return "none";
                s.caret(a, 1 + pick(2));
                s.type(kTexts[pick(6)]);
                return "typing";
            case 2:
                // The view takes no Enter in a border box or a jidori run.
                if ((a = any_char()) < 0 || in_nested(a)) return "none";
                s.caret(a, 1);
                s.type(std::string(kTexts[pick(6)]) + "\n");
                return "a burst with Enter";
            case 3:
                if ((a = cell_char()) < 0) return "none";
                s.caret(a, 1);
                s.type(pick(2) ? "\n" : "y\n");
                return "Enter in a cell";
            case 4:
                if ((a = any_char()) < 0) return "none";
                s.caret(a, 1);
                s.key(pick(2) == 0);
                return "Delete or Backspace";
            case 5:
            case 6:
                if (!some_range(a, b)) return "none";
                s.select(a, b);
                s.del();
                return "Delete in a frame";
            case 7:
                if (!frames_range(a, b)) return "none";
                s.select(a, b);
                s.del();
                return "Delete across frames";
            case 8:
                if (!frames_range(a, b)) return "none";
                s.select(a, b);
                s.cut();
                return "Cut across frames";
            case 9:
                if (!some_range(a, b)) return "none";
                s.select(a, b);
                s.copy();
                if ((a = any_char()) < 0) return "none";
                s.caret(a, 1);
                s.paste();
                return "Copy and Paste";
            case 10:
                if (!some_range(a, b)) return "none";
                s.select(a, b);
                s.format.bold = pick(2);
                formats.ToggleCharStyle(0, 0);
                return "Bold";
            case 11:
                if ((a = any_char()) < 0) return "none";
                s.caret(a, 1);
                s.format.align = 2;
                formats.AlignParagraph(6);
                return "centring";
            case 12: {
                // The formula drawn anew at another size, and the worksheet's
                // objects fitted to their pictures as one edit.
                formula_px = 30 + 2 * pick(16);
                s.write_pictures(formula_px);
                std::string text = s.text();
                if (fit(text) == 0) return "none";
                s.commands.ApplyEdit(text, 0);
                return "object fitting";
            }
            default:
                if ((a = any_char()) < 0) return "none";
                s.caret(a, 1);
                s.format.italic = 1;
                s.type("斜");
                s.format.italic = 0;
                return "italic typing";
        }
    }
    int fit(std::string& text) {
        edit_env e = DocumentEditEnv(s.doc, s.view, &s.style);
        e.format = &s.fx;
        return RefreshObjectSizesInPlace(text, e);
    }
};

// The messages a step may end with: refusals of what cannot be edited
// there, and the rolled-back compositions, which leave the worksheet as it
// was.
bool refusal(const std::string& m) {
    for (const char* id : {"[M0088]", "[M0090]", "[M0093]", "[M0173]", "[M0174]", "[M0187]", "[M0186]", "[M0097]",
                           "[M0297]", "[M0309]", "[M0092]"})
        if (m.starts_with(id)) return true;
    return false;
}

}  // namespace

TEST(MenuEditHistory, AThousandMixedStepsUndoneAndRedoneByteForByte) {
    std::mt19937 rng(kSeed);
    std::map<std::string, int> done, refused;
    int steps = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round on the worksheet as built, with its objects; the states
        // of the round as they were made.
        menu_sheet s;
        run_state run(s, rng);
        std::vector<std::string> states = {s.text()};
        for (int k = 0; k < kEditsPerRound; ++k) {
            s.shown.clear();
            const std::string before = s.text();
            const std::size_t undo_before = s.commands.history().undo_count();
            const std::string name = run.step();
            ++steps;
            for (const std::string& m : s.shown) {
                EXPECT_TRUE(refusal(m)) << name << ": " << m;
                ++refused[m.substr(0, 7)];
            }
            if (s.commands.history().undo_count() == undo_before && s.text() == before) continue;
            ++done[name];
            const std::string why_name = "round " + std::to_string(round) + " step " + std::to_string(k) + " " + name;
            std::string why;
            ASSERT_EQ(validate_edited_document(s.text(), why, int(count_text(s.text(), "<caret />"))), 0)
                << why_name << ": " << why << "\n" << where_they_differ(s.text(), before);
            ASSERT_LE(count_text(s.text(), "<caret />"), 1u) << why_name;
            ASSERT_EQ(s.commands.history().current_text(), s.text()) << why_name;
            ASSERT_EQ(s.commands.history().undo_count(), states.size()) << why_name;
            states.push_back(s.text());
        }
        // Back to the round's start and forward to its end, twice, without
        // drawing.
        s.drawing = false;
        for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            ASSERT_EQ(s.commands.history().undo_count(), k) << "round " << round;
            s.undo();
            ++steps;
            std::string fitted = states[k - 1];
            run.fit(fitted);
            ASSERT_TRUE(s.commands.history().current_text() == states[k - 1])
                << "round " << round << " undo to " << k - 1 << " "
                << where_they_differ(s.commands.history().current_text(), states[k - 1]);
            ASSERT_TRUE(s.text() == fitted) << "round " << round << " undo to " << k - 1 << " "
                                            << where_they_differ(s.text(), fitted);
        }
        for (std::size_t k = 1; k < states.size(); ++k) {
            s.redo();
            ++steps;
            std::string fitted = states[k];
            run.fit(fitted);
            ASSERT_TRUE(s.commands.history().current_text() == states[k])
                << "round " << round << " redo to " << k << " "
                << where_they_differ(s.commands.history().current_text(), states[k]);
            ASSERT_TRUE(s.text() == fitted) << "round " << round << " redo to " << k << " "
                                            << where_they_differ(s.text(), fitted);
        }
        }
        EXPECT_FALSE(s.commands.CanRedo()) << "round " << round;
        EXPECT_TRUE(s.shown.empty() || refusal(s.last_shown())) << s.last_shown();
    }
    std::string tally;
    for (const auto& [name, n] : done) tally += name + " " + std::to_string(n) + ", ";
    for (const auto& [id, n] : refused) tally += id + " " + std::to_string(n) + ", ";
    RecordProperty("tally", tally);
    std::printf("%d steps: %s\n", steps, tally.c_str());
    EXPECT_GE(steps, 900);
}
