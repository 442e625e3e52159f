#include "main/commands/edit_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/commands/commands_test_support.h"
#include "main/text/messages.h"

namespace {

// A typed character in problem 2's first paragraph, as the typing path files
// it: the new text through the edit-command frame.
std::string typed(const std::string& doc, std::string_view what, std::string_view inserted) {
    std::string out = doc;
    out.insert(out.find(what), inserted);
    return out;
}

}  // namespace

TEST(UndoDelta, EveryChangeComesBackOverItsNeighbour) {
    struct row {
        const char* name;
        std::string base, target;
    } rows[] = {
        {"one character typed", "<p>abc</p>", "<p>abXc</p>"},
        {"a range deleted", "<p>abcdef</p>", "<p>af</p>"},
        {"replaced in the middle", "<p>あいう</p>", "<p>あえう</p>"},
        {"from nothing", "", "<fctext />"},
        {"to nothing", "<fctext />", ""},
        {"repeated letters", "aaaa", "aaaaaa"},
        {"equal texts", "<p>x</p>", "<p>x</p>"},
    };
    for (const row& r : rows) {
        const undo_delta d = make_undo_delta(r.base, r.target);
        EXPECT_EQ(apply_undo_delta(r.base, d), r.target) << r.name;
        EXPECT_LE(d.middle.size(), r.target.size()) << r.name;
    }
    EXPECT_EQ(make_undo_delta("<p>abc</p>", "<p>abXc</p>").middle, "X");
}

// Long texts compared in blocks give the fronts and backs a byte-by-byte
// comparison gives: differences on, before and after the block edges, at
// both ends, texts of unequal length and repeated bytes around the change.
TEST(UndoDelta, LongTextsGiveTheFrontAndBackOfAByteComparison) {
    const auto reference = [](std::string_view base, std::string_view target) {
        std::size_t front = 0, back = 0;
        const std::size_t limit = std::min(base.size(), target.size());
        while (front < limit && base[front] == target[front]) ++front;
        while (back < limit - front && base[base.size() - 1 - back] == target[target.size() - 1 - back]) ++back;
        return std::pair{front, back};
    };
    std::string base;
    for (int k = 0; base.size() < 20000; ++k) base += "<p>" + std::to_string(k * 7919 % 1000) + "</p>";
    struct row {
        const char* name;
        std::size_t at, removed;
        std::string inserted;
    } rows[] = {
        {"typed at the start", 0, 0, "X"},
        {"typed at the end", base.size(), 0, "X"},
        {"typed before a block edge", 4095, 0, "X"},
        {"typed on a block edge", 4096, 0, "Y"},
        {"typed after a block edge", 4097, 0, "Z"},
        {"replaced across an edge", 8190, 5, "abc"},
        {"a byte removed in the middle", 10000, 1, ""},
        {"the same byte again", 10000, 0, std::string(1, base[10000])},
        {"nothing changed", 5000, 0, ""},
        {"most removed", 3, base.size() - 10, ""},
        {"a long run typed", 12345, 0, std::string(9000, 'a')},
    };
    for (const row& r : rows) {
        std::string target = base;
        target.replace(r.at, r.removed, r.inserted);
        for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{base, target}, {target, base}}) {
            const undo_delta d = make_undo_delta(from, to);
            const auto [front, back] = reference(from, to);
            EXPECT_EQ(d.front, front) << r.name;
            EXPECT_EQ(d.back, back) << r.name;
            EXPECT_EQ(apply_undo_delta(from, d), to) << r.name;
        }
    }
}

// Bytes the caller knows alike at the front and the back are not compared,
// and the delta is the one the whole comparison gives: known counts below,
// at and beyond the true ones (beyond only as far as the bytes are alike),
// and counts that would overlap.
TEST(UndoDelta, KnownAlikeBytesGiveTheDeltaOfTheWholeComparison) {
    std::string base;
    for (int k = 0; base.size() < 12000; ++k) base += "<p>" + std::to_string(k * 7919 % 1000) + "</p>";
    struct row {
        const char* name;
        std::size_t at, removed;
        std::string inserted;
    } rows[] = {
        {"typed in the middle", 5000, 0, "X"},
        {"typed at the start", 0, 0, "X"},
        {"typed at the end", base.size(), 0, "X"},
        {"replaced", 7000, 4, "abcdef"},
        {"removed", 3000, 20, ""},
        {"the same byte again", 6000, 0, std::string(1, base[6000])},
        {"nothing changed", 100, 0, ""},
    };
    for (const row& r : rows) {
        std::string target = base;
        target.replace(r.at, r.removed, r.inserted);
        for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{base, target}, {target, base}}) {
            const undo_delta whole = make_undo_delta(from, to);
            const std::size_t front_alike = std::min(r.at, whole.front);
            const std::size_t back_alike = std::min(from.size() - r.at - r.removed, whole.back);
            for (const auto& [front, back] : {std::pair<std::size_t, std::size_t>{0, 0},
                                              {front_alike / 2, back_alike / 2},
                                              {front_alike, back_alike},
                                              {whole.front, whole.back},
                                              {front_alike, 0},
                                              {0, back_alike}}) {
                const undo_delta d = make_undo_delta(from, to, front, back);
                EXPECT_EQ(d.front, whole.front) << r.name << " " << front << "/" << back;
                EXPECT_EQ(d.back, whole.back) << r.name << " " << front << "/" << back;
                EXPECT_EQ(d.middle, whole.middle) << r.name;
            }
        }
    }
}

// Texts filed with the runs they are made of (numbered pieces around the
// typed bytes, as a keystroke tells them) file the same states as texts
// filed without: every delta byte for byte, and undo and redo reach the
// same texts. Runs the current text shares with the new one are taken as
// alike; a text filed without runs, an undo and a redo leave none known.
TEST(UndoHistory, TextsFiledWithTheirRunsFileTheSameStates) {
    // A worksheet of numbered pieces; piece k may be typed into (it then
    // becomes a new piece with a new number).
    std::vector<std::pair<uint64_t, std::string>> pieces;
    for (int k = 0; k < 40; ++k) pieces.emplace_back(uint64_t(k + 1), "<frame n=\"" + std::to_string(k) + "\">text</frame>");
    uint64_t next_id = 100;
    const auto text_of = [&](std::size_t typed_at, const std::string& typed, undo_text_runs& runs) {
        std::string t;
        runs = {};
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (k == typed_at) {
                t += typed;
                continue;
            }
            t += pieces[k].second;
            (k < typed_at ? runs.front : runs.back).emplace_back(pieces[k].first, pieces[k].second.size());
        }
        return t;
    };
    undo_history with_runs, without;
    std::vector<std::string> filed;
    struct key {
        std::size_t at;
        const char* typed;
    } keys[] = {{10, "<frame>a</frame>"}, {10, "<frame>ab</frame>"}, {10, "<frame>abc</frame>"},
                {30, "<frame>x</frame>"}, {0, "<frame>y</frame>"},   {39, "<frame>z</frame>"},
                {39, "<frame>zz</frame>"}, {20, "<frame n=\"20\">text</frame>"}};
    undo_text_runs runs;
    std::string seed = text_of(pieces.size(), "", runs);
    with_runs.file(seed);
    without.file(seed);
    filed.push_back(seed);
    for (const key& k : keys) {
        std::string a = text_of(k.at, k.typed, runs), b = a;
        filed.push_back(a);
        with_runs.file_taking(a, runs);
        without.file_taking(b);
        ASSERT_NE(with_runs.newest_undo(), nullptr);
        const undo_delta& x = *with_runs.newest_undo();
        const undo_delta& y = *without.newest_undo();
        EXPECT_EQ(x.front, y.front) << k.typed;
        EXPECT_EQ(x.back, y.back) << k.typed;
        EXPECT_EQ(x.middle, y.middle) << k.typed;
        // The piece typed into is a piece of its own from now on.
        pieces[k.at] = {++next_id, k.typed};
    }
    // The second key in piece 10 shares all the pieces around it with the
    // first key's text.
    EXPECT_EQ(with_runs.current_text(), without.current_text());
    EXPECT_EQ(with_runs.held_bytes(), without.held_bytes());
    for (std::size_t n = filed.size() - 1; n > 0; --n) {
        with_runs.step_back();
        without.step_back();
        ASSERT_EQ(with_runs.current_text(), filed[n - 1]);
        ASSERT_EQ(without.current_text(), filed[n - 1]);
    }
    for (std::size_t n = 1; n < filed.size(); ++n) {
        with_runs.step_forward();
        ASSERT_EQ(with_runs.current_text(), filed[n]);
    }
    // After a redo the current text's runs are not known: a text filed
    // with runs compares the whole.
    std::string again = text_of(5, "<frame>q</frame>", runs);
    with_runs.file_taking(again, runs);
    EXPECT_EQ(with_runs.last_known_alike(), (std::pair<std::size_t, std::size_t>{0, 0}));
    std::string more = text_of(5, "<frame>qq</frame>", runs);
    with_runs.file_taking(more, runs);
    EXPECT_GT(with_runs.last_known_alike().first + with_runs.last_known_alike().second, 0u);
    // Runs that do not fit the text are not taken.
    undo_text_runs too_long;
    too_long.front.emplace_back(1, 1u << 20);
    std::string small = "<p>small</p>";
    with_runs.file_taking(small, too_long);
    EXPECT_EQ(with_runs.current_text(), "<p>small</p>");
    EXPECT_EQ(apply_undo_delta(with_runs.current_text(), *with_runs.newest_undo()),
              text_of(5, "<frame>qq</frame>", runs));
}

TEST(UndoHistory, KeepsTheNewestHundredAndStepsBothWays) {
    undo_history h;
    for (int n = 0; n <= 101; ++n)
        h.file("state " + std::to_string(n));
    EXPECT_EQ(h.undo_count(), kUndoLimit);
    for (std::size_t n = 0; n < kUndoLimit; ++n)
        h.step_back();
    EXPECT_EQ(h.current_text(), "state 1");
    EXPECT_EQ(h.undo_count(), 0u);
    EXPECT_EQ(h.redo_count(), kUndoLimit);
    h.step_forward();
    h.step_forward();
    EXPECT_EQ(h.current_text(), "state 3");
    h.file("new");
    EXPECT_EQ(h.redo_count(), 0u);
    h.step_back();
    EXPECT_EQ(h.current_text(), "state 3");
    // Every state comes back as it was filed, however far the history
    // walks and turns.
    for (int n = 2; n >= 1; --n) {
        h.step_back();
        EXPECT_EQ(h.current_text(), "state " + std::to_string(n));
    }
    h.step_forward();
    EXPECT_EQ(h.current_text(), "state 2");
    h.step_forward();
    h.step_forward();
    EXPECT_EQ(h.current_text(), "new");
}

TEST(UndoHistory, TheCurrentStateShownAnewKeepsBothNeighbours) {
    undo_history h;
    for (const char* t : {"<p>one</p>", "<p>two</p>", "<p>three</p>"})
        h.file(t);
    h.step_back();
    h.replace_current("<p>two, rebuilt</p>");
    EXPECT_EQ(h.current_text(), "<p>two, rebuilt</p>");
    h.step_back();
    EXPECT_EQ(h.current_text(), "<p>one</p>");
    h.step_forward();
    EXPECT_EQ(h.current_text(), "<p>two, rebuilt</p>");
    h.step_forward();
    EXPECT_EQ(h.current_text(), "<p>three</p>");
}

TEST(EditCommands, PushUndoEscapesUnknownTagsAndSkipsEmptyTexts) {
    CEditCommands c;
    std::string msg, empty;
    EXPECT_EQ(c.PushUndo(empty, msg), 0);
    EXPECT_FALSE(c.CanUndo());
    EXPECT_TRUE(c.history().current_empty());
    std::string text = "<fctext><frame><p>a<foo>b<bar x=\"1\">c<<p>d<pend /></p></frame></fctext>";
    EXPECT_EQ(c.PushUndo(text, msg), 0);
    EXPECT_EQ(text, "<fctext><frame><p>a&lt;foo&gt;b&lt;bar x=\"1\">c&lt;<p>d<pend /></p></frame></fctext>");
    EXPECT_EQ(c.history().current_text(), text);
    std::string second = "<fctext><frame><p>e</p></frame></fctext>";
    c.PushUndo(second, msg);
    EXPECT_TRUE(c.CanUndo());
    EXPECT_FALSE(c.CanRedo());
}

TEST(EditCommands, UndoAndRedoGiveTheDocumentsByteForByte) {
    command_sheet s;
    const std::string before = s.text();
    std::string edit = typed(before, "二番", "X");
    ASSERT_EQ(s.commands.ApplyEdit(edit, 309), 1);
    const std::string after = s.text();
    EXPECT_NE(after, before);
    EXPECT_TRUE(s.commands.CanUndo());

    ASSERT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
    EXPECT_FALSE(s.commands.CanUndo());
    EXPECT_TRUE(s.commands.CanRedo());
    EXPECT_EQ(s.commands.Undo(), 0);
    EXPECT_EQ(s.text(), before);

    ASSERT_EQ(s.commands.Redo(), 1);
    EXPECT_EQ(s.text(), after);
    EXPECT_EQ(s.commands.Redo(), 0);
    EXPECT_TRUE(s.shown.empty());

    // A new edit after an undo drops the redo side.
    ASSERT_EQ(s.commands.Undo(), 1);
    std::string other = typed(before, "二番", "Y");
    ASSERT_EQ(s.commands.ApplyEdit(other, 309), 1);
    EXPECT_FALSE(s.commands.CanRedo());
    EXPECT_TRUE(s.print_undo.redo_list.empty());
}

// The view's characters after an undo and a redo through the document's own
// composition are those of the state reached: an edited frame carries its
// edit flag, the state before it none, and the composer must not keep the
// frame's edited layout for it.
TEST(EditCommands, UndoAndRedoComposeTheStateReached) {
    command_sheet s;
    const auto shows_x = [&s] {
        for (int i = 0; i < s.d.ctx.seg_count; ++i)
            if (fseg_base_kind(s.seg(i).kind) == FSEG_CHAR && s.seg(i).chr.codes[0] == 'X') return true;
        return false;
    };
    std::string edit = typed(s.text(), "二番", "X");
    // The engine flags the frame it edited.
    const std::size_t tag = edit.rfind("<frame ", edit.find("X二番"));
    ASSERT_NE(tag, std::string::npos);
    edit.insert(tag + 6, " edit-flg=\"1\"");
    ASSERT_EQ(s.commands.ApplyEdit(edit, 309), 1);
    ASSERT_TRUE(shows_x());
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(s.commands.Undo(), 1) << round;
        EXPECT_FALSE(shows_x()) << "undo " << round;
        ASSERT_EQ(s.commands.Redo(), 1) << round;
        EXPECT_TRUE(shows_x()) << "redo " << round;
    }
    EXPECT_TRUE(s.shown.empty());
}

TEST(EditCommands, AFailedCompositionRollsBackAndRedoOffersTheFailedText) {
    command_sheet s;
    const std::string before = s.text();
    // A text the composer refuses: a frame that is never closed.
    std::string broken = before;
    broken.replace(broken.rfind("</frame>"), 8, "");
    ASSERT_EQ(s.commands.ApplyEdit(broken, 309), 0);
    EXPECT_EQ(s.text(), before);
    ASSERT_FALSE(s.shown.empty());
    EXPECT_EQ(s.shown.back(), message_text(309));
    EXPECT_FALSE(s.commands.CanUndo());
    ASSERT_TRUE(s.commands.CanRedo());

    // Redo meets the failed text again: one state or none, so the document
    // stays where it was and the history too.
    s.shown.clear();
    EXPECT_EQ(s.commands.Redo(), 0);
    EXPECT_EQ(s.text(), before);
    ASSERT_FALSE(s.shown.empty());
    EXPECT_EQ(s.shown.back(), message_text(100));
    EXPECT_TRUE(s.commands.CanRedo());
    EXPECT_FALSE(s.commands.CanUndo());
}

TEST(EditCommands, AnUndoThatCannotComposeChangesNothing) {
    command_sheet s;
    const std::string before = s.text();
    std::string msg;
    // A state that never composed, filed as the newest undo entry.
    std::string broken = before;
    broken.replace(broken.rfind("</frame>"), 8, "");
    s.commands.MarkCurrentSnapshot(broken, {});
    std::string good = typed(before, "二番", "Z");
    ASSERT_EQ(s.commands.ApplyEdit(good, 309), 1);
    const std::string stored = s.text();
    EXPECT_EQ(s.commands.Undo(), 0);
    EXPECT_EQ(s.text(), stored);
    ASSERT_FALSE(s.shown.empty());
    EXPECT_EQ(s.shown.back(), message_text(99));
    EXPECT_TRUE(s.commands.CanUndo());
    EXPECT_FALSE(s.commands.CanRedo());
    EXPECT_EQ(s.commands.history().current_text(), stored);
}

TEST(EditCommands, ARefusedStoreFilesNothing) {
    command_sheet s;
    const std::string before = s.text();
    std::string huge = before;
    huge.insert(huge.find("二番"), std::string(kDocumentTextLimit, 'a'));
    EXPECT_EQ(s.commands.ApplyEdit(huge, 309), 0);
    EXPECT_EQ(s.text(), before);
    ASSERT_FALSE(s.shown.empty());
    EXPECT_EQ(s.shown.back(), message_text(179));
    EXPECT_FALSE(s.commands.CanUndo());
    EXPECT_FALSE(s.commands.CanRedo());
}

TEST(EditCommands, ThePrintTableAndTheTreeStepWithTheirStates) {
    command_sheet s;
    const std::string before = s.text();
    s.prints.count = 1;
    s.prints.records[0].print_id = 1;
    // The table changes with an edit: its copy is recorded before.
    ASSERT_TRUE(RecordPrintTableForUndo(s.prints, s.print_env));
    s.prints.count = 2;
    s.prints.records[1].print_id = 2;
    std::string edit = typed(before, "二番", "T");
    ASSERT_EQ(s.commands.ApplyEdit(edit, 309), 1);
    CTreeRec tree;
    tree.Allocate(3);
    s.commands.MarkTreeChanged();
    s.commands.PushTreeSnapshot(tree);

    ASSERT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.prints.count, 1);
    EXPECT_EQ(s.trees_restored, std::vector<int>{HISTORY_UNDO});
    ASSERT_NE(s.commands.current_tree(), nullptr);
    EXPECT_EQ(s.commands.current_tree()->count(), 0);

    ASSERT_EQ(s.commands.Redo(), 1);
    EXPECT_EQ(s.prints.count, 2);
    EXPECT_EQ(s.trees_restored, (std::vector<int>{HISTORY_UNDO, HISTORY_REDO}));
    EXPECT_EQ(s.commands.current_tree()->count(), 3);
}

TEST(EditCommands, TheFirstCompositionSeedsTheHistory) {
    command_sheet s;
    const std::string composed = s.text();
    EXPECT_TRUE(s.commands.history().current_empty());
    std::string work = typed(composed, "二番", "S"), msg;
    // A recorder's PushUndo (the builders' way) files the seeded text.
    s.doc.SetXmlText(work);
    s.commands.PushUndo(work, msg);
    ASSERT_EQ(s.doc.Recompose(2, s.style, 0), 0);
    ASSERT_TRUE(s.commands.CanUndo());
    ASSERT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), composed);
}

TEST(EditCommands, AThousandTypedEditsHoldOnlyTheirDifferences) {
    command_sheet s;
    std::string msg;
    std::string text = s.text();
    const std::size_t at = text.find("二番");
    for (int n = 0; n < 1000; ++n) {
        text.insert(at, "字");
        std::string filed = text;
        s.commands.PushUndo(filed, msg);
    }
    EXPECT_EQ(s.commands.history().undo_count(), kUndoLimit);
    EXPECT_LT(s.commands.history().held_bytes(), 100u * 256u);
}
