// A seeded random walk of block and editing commands through the main
// window of a new user's program, on problems of the sample book in print
// editing: as the program issues them, and built by the worksheet builder
// in each answer order. After every step that changed the worksheet it is
// saved as a package and opened again by a new start of the program. The
// opening shows no notice, the opened worksheet holds what was saved and
// saves again as it is shown, Undo right after the opening changes nothing,
// and a character typed into the opened worksheet goes with one Undo, back
// to the opened text byte for byte (and Redo brings it again).
//
// Each case walks a few steps with a fixed seed; VARNO_WALK_STEPS gives
// every case that many steps and VARNO_WALK_SEED another seed, for a long
// walk by hand.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <random>

#include "main/app/command_ids.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/blocks/ui/add_new_daimon.h"
#include "main/compose/frame_types.h"
#include "main/editengine/edit_validate.h"
#include "main/view/view_state.h"

namespace {

constexpr unsigned kWalkSeed = 20261217;
constexpr int kWalkSteps = 6;

// A whole number from the environment, or the fallback.
long round_trip_walk_setting(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == 0 && n > 0 ? n : fallback;
}

// Where two texts first differ, with some text of each around it.
std::string walk_difference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 120 ? at - 120 : 0;
    return "at " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           "\n---\n" + a.substr(from, 300) + "\n+++\n" + b.substr(from, 300);
}

// A worksheet text in the form that leaves its content: the line breaks
// behind start tags and between elements dropped, tags closed without a
// blank before "/>" or ">", point values without trailing zeros, no
// margins of zero (what an element without one has; the opening gives
// every table one), and without the caret's mark and the frames' mark of
// an edit still to be composed (the opening takes both out and composes
// every frame).
std::string walk_content(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '\r' || c == '\n') && !out.empty() && out.back() == '>') continue;
        if ((c == '\r' || c == '\n') && i + 1 < text.size() && (text[i + 1] == '<' || text[i + 1] == '\r' || text[i + 1] == '\n'))
            continue;
        if (c == ' ' && (text.compare(i, 3, " />") == 0 || text.compare(i, 2, " >") == 0)) continue;
        if (text.compare(i, 9, "<caret />") == 0) {
            i += 8;
            continue;
        }
        if (text.compare(i, 13, " edit-flg=\"1\"") == 0) {
            i += 12;
            continue;
        }
        if (text.compare(i, 25, " margin=\"0mm,0mm,0mm,0mm\"") == 0) {
            i += 24;
            continue;
        }
        if (c == 'p' && text.compare(i, 3, "pt\"") == 0) drop_point_trailing_zeros(out);
        out += c;
    }
    return out;
}

// The worksheet's blocks that take the caret: questions, answers and
// explanations of problems and small problems.
std::vector<int32_t> walk_blocks(CPrintDoc& d, DummyView& view) {
    d.m_blockIndexDirty = 1;
    std::vector<int32_t> out;
    for (int k = 0; k < d.GetBlockCount(); ++k) {
        const fseg g = d.GetBlockSegment(d.GetBlockIdAt(k));
        const int32_t t = g.frame.frame_type;
        if (g.frame.mondai_id <= 0 || (t != FRAME_MONDAI && t != FRAME_KOTAE && t != FRAME_KAITO)) continue;
        fcmini_ctx& ctx = view.context();
        const caret_pos kept = ctx.caret_rec, anchor = ctx.anchor_rec;
        if (PlaceCaretInBlock(ctx, g.frame.frame_no)) out.push_back(g.frame.frame_no);
        ctx.caret_rec = kept;
        ctx.anchor_rec = anchor;
    }
    return out;
}

struct walk {
    program& p;
    std::mt19937 rng{kWalkSeed};
    std::map<std::string, int> done;

    explicit walk(program& prog, unsigned seed) : p(prog), rng(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // The caret into a random block; false when none takes it.
    bool caret_somewhere() {
        if (p.frame().edit().host().sync) p.frame().edit().host().sync();
        const std::vector<int32_t> blocks = walk_blocks(p.doc(), p.view());
        if (blocks.empty()) return false;
        return PlaceCaretInBlock(p.view().context(), blocks[std::size_t(pick(int(blocks.size())))]);
    }
    void type(const char* text) {
        QTest::keyClicks(&p.view(), text);
        p.view().FlushTypedText();
        p.view().repaint();
        QApplication::processEvents();
    }
    // One command at a random block; its name ("" when it did not apply).
    std::string step() {
        const int k = pick(9);
        if (!caret_somewhere()) return {};
        static const struct {
            int id;
            const char* name;
        } kCommands[] = {
            {CMD_BLOCK_UP, "ブロックを上へ"},       {CMD_BLOCK_DOWN, "ブロックを下へ"},
            {CMD_INSERT_SMALL_BLOCK, "小問を追加"}, {CMD_INSERT_BIG_BLOCK, "大問を追加"},
            {CMD_ANSWER_ADD_BIG, "大問解答欄を追加"}, {CMD_INSERT_PAGE_BREAK, "改ページ"},
        };
        if (k < int(std::size(kCommands))) {
            if (!p.enabled(kCommands[k].id)) return {};
            // 大問解答欄を追加 asks for its field in its dialog: two boxes in
            // the first row, and OK.
            QTimer dialog;
            dialog.setInterval(10);
            QObject::connect(&dialog, &QTimer::timeout, [&dialog] {
                auto* d = qobject_cast<CAddNewDaimon*>(QApplication::activeModalWidget());
                if (!d || !d->isVisible()) return;
                dialog.stop();
                d->grid()->EditCount(0, "2");
                d->button(1)->click();
            });
            dialog.start();
            p.run(kCommands[k].id);
            return kCommands[k].name;
        }
        if (k == 6) {
            if (!p.enabled(CMD_BLOCK_COPY)) return {};
            p.run(CMD_BLOCK_COPY);
            if (!caret_somewhere() || !p.enabled(CMD_BLOCK_PASTE)) return {};
            p.run(CMD_BLOCK_PASTE);
            return "ブロックをコピー・貼り付け";
        }
        if (k == 7) {
            type(pick(2) ? "abc" : "12");
            return "typing";
        }
        type("x");
        p.run(CMD_EDIT_UNDO);
        if (pick(2)) p.run(CMD_EDIT_REDO);
        return "Undo/Redo";
    }
};

// A worksheet the walk starts from: problems of a chapter of the sample
// book issued, in the answer order the program gives them (0) or built
// again in one.
struct round_trip_walk_case {
    const char* name;
    int chapter, count, order;
};

void PrintTo(const round_trip_walk_case& c, std::ostream* os) { *os << c.name; }

// The walk from one worksheet.
void round_trip_walk_from(const round_trip_walk_case& c) {
    scratch_folder out{std::string("round_trip_walk_") + c.name};
    program p(out);
    ASSERT_NO_FATAL_FAILURE(p.start());
    // The questions alone are issued in that order, as a style that names
    // it issues them.
    if (c.order == MONDAIONLY) p.view().document_style().order = c.order;
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, c.count, true, c.chapter);
    ASSERT_TRUE(why.empty()) << why;
    if (c.order != 0 && c.order != p.view().document_style().order) {
        p.view().document_style().order = c.order;
        p.view().RebuildPrint("", "", 2, p.view().document_style());
    }
    p.view().m_bEditEnabled = 1;
    const unsigned seed = unsigned(round_trip_walk_setting("VARNO_WALK_SEED", kWalkSeed)) + unsigned(c.order * 7 + c.chapter);
    const int steps = int(round_trip_walk_setting("VARNO_WALK_STEPS", kWalkSteps));
    walk w(p, seed);
    int saved_count = 0;
    for (int k = 0; k < steps; ++k) {
        const std::string before = p.text();
        timed_message_boxes boxes;
        const std::string name = w.step();
        if (name.empty() || p.text() == before) continue;
        ++w.done[name];
        const std::string at = "step " + std::to_string(k) + " " + name;
        ASSERT_EQ(unsound(p.text()), "") << at;

        // Saved and opened again.
        const fs::path package = out.root / ("walk" + std::to_string(k) + ".vnus");
        ASSERT_EQ(p.save_as(package), 1) << at;
        ++saved_count;
        const std::string stored = package_document(package);
        ASSERT_EQ(unsound(stored), "") << at;
        // A new start of the program opens it, as the teacher opens it the
        // next day.
        p.stop();
        ASSERT_NO_FATAL_FAILURE(p.start());
        ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
        boxes.messages.clear();
        ASSERT_TRUE(p.files().OpenWorksheet(package)) << at;
        EXPECT_TRUE(boxes.numbers().empty()) << at << ": " << testing::PrintToString(boxes.numbers());
        ASSERT_EQ(p.frame().worksheet_path, package.string()) << at;
        p.view().repaint();
        QApplication::processEvents();
        // The opened worksheet is the one saved: the opening writes the
        // frames of the all-answers part and of edited problems in the form
        // of its own (no line break behind a start tag, "16.50pt" for
        // "16.5pt", "/>" for " />", ">" for " >"), the same frames with the
        // same content. Saved again, it is stored as it
        // is shown, byte for byte.
        const std::string opened = p.text();
        EXPECT_TRUE(walk_content(opened) == walk_content(stored))
            << at << " reopened: " << walk_difference(walk_content(stored), walk_content(opened));
        const fs::path again = out.root / ("walk" + std::to_string(k) + "_again.vnus");
        ASSERT_EQ(p.save_as(again), 1) << at;
        const std::string restored = package_document(again);
        EXPECT_TRUE(restored == opened) << at << " saved again: " << walk_difference(opened, restored);
        EXPECT_TRUE(p.text() == opened) << at << " the second save changed the worksheet shown";

        // Nothing to undo in the worksheet just opened.
        p.run(CMD_EDIT_UNDO);
        EXPECT_TRUE(p.text() == opened) << at << " Undo right after the opening: " << walk_difference(opened, p.text());
        // A character typed into the opened worksheet, undone and redone.
        ASSERT_TRUE(w.caret_somewhere()) << at;
        w.type("z");
        const std::string typed = p.text();
        if (typed == opened) continue;  // a block that takes no typing there
        p.run(CMD_EDIT_UNDO);
        EXPECT_TRUE(p.text() == opened) << at << " Undo after the opening: " << walk_difference(opened, p.text());
        p.run(CMD_EDIT_REDO);
        EXPECT_TRUE(p.text() == typed) << at << " Redo after the opening: " << walk_difference(typed, p.text());
        if (::testing::Test::HasFailure()) return;
    }
    std::string tally;
    for (const auto& [name, n] : w.done) tally += name + " " + std::to_string(n) + ", ";
    std::printf("%s (seed %u): %d round trips: %s\n", c.name, seed, saved_count, tally.c_str());
    EXPECT_GE(saved_count, steps / 2);
}

class WorksheetRoundTripWalk : public ::testing::TestWithParam<round_trip_walk_case> {};

TEST_P(WorksheetRoundTripWalk, EverySavedStepReopensAsSavedAndUndoesToTheOpenedText) {
    round_trip_walk_from(GetParam());
}

INSTANTIATE_TEST_SUITE_P(From, WorksheetRoundTripWalk,
                         ::testing::Values(round_trip_walk_case{"SampleBookAsIssued", 2, 2, 0},
                                           round_trip_walk_case{"BuiltInOrder1", 0, 3, 1},
                                           round_trip_walk_case{"BuiltInOrder2", 0, 3, 2},
                                           round_trip_walk_case{"BuiltInOrder3", 0, 3, 3}),
                         [](const ::testing::TestParamInfo<round_trip_walk_case>& i) { return std::string(i.param.name); });

}  // namespace
