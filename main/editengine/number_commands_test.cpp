/*
 * Runs the commands that change number runs, source runs, asterisks and frame flags against a
 * composed sample worksheet, with a history kept in memory. A command reaches the sheet through
 * the callbacks of an edit_document_access, which read and replace one shared text, recompose or
 * rebuild it, and record snapshots in the sheet's undo object. Two switches on the sheet make
 * storing or composing fail on demand, so the way back can be checked too. After an undo or redo
 * the tests pass the current snapshot's marks to UpdateNumberRunFlag, which brings the run flags
 * and the asterisk state back in step with the text.
 */
#include <gtest/gtest.h>

#include "main/builder/worksheet_builder.h"
#include "main/editengine/asterisks.h"
#include "main/editengine/frame_text_apply.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/runs_text_commands.h"
#include "tests/support/edit_sheets.h"

namespace {

// The editing commands' history as the tests record it: whole documents
// with their marks; a new snapshot takes the all-asterisks state in force.
struct recording_undo : UndoRecorder {
    // The marks travel with the text, so stepping back to a text also recovers the asterisk state
    // recorded for it.
    struct snapshot {
        std::string text;
        undo_snapshot_marks marks;
    };
    std::vector<snapshot> undo_list, redo_list;
    // The document as it stands now, held in neither list. Starting from A, edits to B and C leave
    // undo_list {A, B} with current C; one undo then gives undo_list {A}, current B and redo_list
    // {C}.
    snapshot current;
    // Read at each push; while it is null, snapshots record the asterisk state as 0.
    const number_command_state* numbers = nullptr;
    // Must be set before Undo or Redo gets past its empty check, since calling an empty
    // std::function throws. A result of 0 means success.
    std::function<int(const std::string&)> restore;  // store and recompose
    int pushes = 0;

    int PushUndo(std::string& text, std::string&) override {
        // The outgoing snapshot has to be saved before current is overwritten below, or the state
        // to return to would be lost. Redo entries are dropped because they continue from a text
        // that the new edit replaces.
        undo_list.push_back(current);
        redo_list.clear();
        // The asterisk state is the one in force at this moment, so a command that changes it must
        // do so before pushing, or mark the snapshot afterwards.
        current = {text, {0, numbers ? numbers->all_asterisks_state : 0}};
        ++pushes;
        return 0;
    }
    void ClearUndo() override {
        undo_list.clear();
        redo_list.clear();
        // The current snapshot is emptied as well, so it describes the document again only after
        // MarkCurrentSnapshot or a push.
        current = {};
    }
    int Undo(std::string&) override {
        // An empty list gives -1 with nothing changed. Past this check the lists and current move
        // before restore runs, so a -1 from a failed composition comes with the snapshot already
        // stepped back.
        if (undo_list.empty()) return -1;
        redo_list.push_back(current);
        current = undo_list.back();
        undo_list.pop_back();
        return restore(current.text) == 0 ? 0 : -1;
    }
    int Redo() {
        if (redo_list.empty()) return -1;
        undo_list.push_back(current);
        current = redo_list.back();
        redo_list.pop_back();
        return restore(current.text) == 0 ? 0 : -1;
    }
    void MarkCurrentSnapshot(std::string_view text, const undo_snapshot_marks& marks) override {
        // Replaces the current snapshot without touching either list, so a rebuilt document can be
        // recorded without becoming an undo step.
        current = {std::string(text), marks};
    }
};

// The worksheet sample as the document holds it: its text, the view's
// flags, the history, the messages shown.
struct document_sheet {
    // Declared before text because the constructor initialises text from it, and members are
    // initialised in declaration order.
    edit_sheet s;
    std::string text;
    recording_undo undo;
    number_command_state numbers;
    run_flags document_runs;
    std::vector<int> messages;
    // These act only in set_xml_text and recompose. The undo restore and rebuild bypass them, so
    // an undo can still succeed while fail_compose is set, which the failure test relies on.
    bool fail_store = false, fail_compose = false;
    int rebuilds = 0;

    document_sheet() : text(s.document) {
        // The history points into this object and the restore lambda captures its address, so a
        // sheet must stay where it was built; a copy would still refer to the first one.
        undo.numbers = &numbers;
        // Seeds the history with the sample text, so that the first push has a real state to save.
        undo.current = {text, {}};
        undo.restore = [this](const std::string& t) {
            text = t;
            return s.compose(t);
        };
        s.w.style.daimon_num = u"1";
        s.w.style.shomon_num = u"3";
    }
    // The callbacks and pointers refer to this sheet, so the returned access must not outlive it.
    // The two text views go stale once the string behind them changes.
    edit_document_access access() {
        edit_document_access a;
        a.xml_text = [this] { return std::string_view(text); };
        a.internal_text = [this] { return std::string_view(s.w.internal); };
        a.set_xml_text = [this](std::string_view t) {
            // The conventions differ: storing reports 1 for success and 0 for failure, while
            // recompose and rebuild report 0 for success.
            if (fail_store) return 0;
            text = t;
            return 1;
        };
        a.recompose = [this] { return fail_compose ? 2 : s.compose(text); };
        a.rebuild = [this](std::string& msg) {
            ++rebuilds;
            // Tests set the number style on the view's side, but the builder reads its own copy;
            // without this line a rebuild would number the problems in the old style.
            s.built.style.daimon_num = s.w.style.daimon_num;
            const int r = rebuild_worksheet_document(text, s.built.style, s.built.problems, s.built.ids, s.w.ctx,
                                                     s.built.env, msg);
            // A failed build keeps its own code and skips composing.
            return r != 0 ? r : s.compose(text);
        };
        a.show_message = [this](int n) { messages.push_back(n); };
        a.redraw = [] {};
        a.undo = &undo;
        a.numbers = &numbers;
        a.document_runs = &document_runs;
        a.view_runs = &s.view.runs;
        return a;
    }
    // The caret before a segment, as the view sets it.
    int caret_on(std::u16string_view at, int shift = 0) {
        // The result is a position in the composed sheet, not a byte offset into text. Take it
        // again after a command, since recomposing can move the segments.
        const int i = s.at({std::u16string(at)}) + shift;
        caret_at(s, i, 1);
        return i;
    }
};

TEST(FrameTextApply, RestoreWithOneCaretAndFrameFlags) {
    edit_sheet s;
    std::string out, msg;
    fcmini_edit_ctx ctx;
    select_places(s, {u"二番"}, {u"問題"});
    // The selection spans two places, yet a single caret may come out, at the selection's end,
    // with no replacement or end marks left in the text.
    ASSERT_EQ(RestoreWithCaret(out, s.w.internal, ctx, s.env(), msg), 1) << msg;
    EXPECT_EQ(CountSubstring(out, kMarkCaret), 1u);
    EXPECT_EQ(CountSubstring(out, kMarkRepS) + CountSubstring(out, kMarkRepE) + CountSubstring(out, kMarkPend), 0u);
    EXPECT_NE(out.find("二番の問<caret />題文"), std::string::npos) << out;
    // A caret inside an enclosed character comes out behind it.
    select_places(s, {u"そ"}, {u"○"});
    ASSERT_EQ(RestoreWithCaret(out, s.w.internal, ctx, s.env(), msg), 1) << msg;
    EXPECT_NE(out.find("<enc>1</enc><caret />"), std::string::npos) << out;

    // Behind the source run of a frame that has one, else behind its number.
    std::string doc = s.document;
    doc.insert(doc.find("【"), kMarkCaret);
    ASSERT_EQ(MoveCaretAfterRun(doc, doc), 1);
    EXPECT_NE(doc.find("<source-e /><caret />"), std::string::npos);
    doc = s.document;
    doc.insert(doc.find("二番"), kMarkCaret);
    ASSERT_EQ(MoveCaretAfterRun(doc, doc), 1);
    EXPECT_NE(doc.find("<number-e /><caret />二番"), std::string::npos);
    std::string untouched = "kept";
    // The sample holds no caret mark, so 0 is returned and the output string keeps its earlier
    // content.
    EXPECT_EQ(MoveCaretAfterRun(s.document, untouched), 0);
    EXPECT_EQ(untouched, "kept");

    // Flags: problem, kaito and kotae frames only; another value becomes 1.
    std::string flagged = "<frame type=\"nombre\"></frame><frame mondai-id=\"1\" type=\"mondai\" update-flg=\"0\">a"
                          "</frame><frame type=\"text\">b</frame><frame type=\"kaito\" >c</frame>";
    ASSERT_EQ(SetFrameFlag(flagged, flagged, "update-flg", 0, true), 1);
    EXPECT_EQ(flagged, "<frame type=\"nombre\"></frame><frame mondai-id=\"1\" type=\"mondai\" update-flg=\"1\">a"
                       "</frame><frame type=\"text\">b</frame><frame type=\"kaito\" update-flg=\"1\" >c</frame>");
    // Both matching frames already carry the value 1, so a second run reports 0 for no change.
    EXPECT_EQ(SetFrameFlag(flagged, flagged, "update-flg", 0, true), 0);
    // With false as the last argument only the frame around the given offset is flagged. The
    // offset lies in the kaito frame's opening tag, so the mondai frame gets no edit-flg and the
    // count stays 1.
    ASSERT_EQ(SetFrameFlag(flagged, flagged, "edit-flg", flagged.find(">c"), false), 1);
    EXPECT_EQ(CountSubstring(flagged, "edit-flg"), 1u);
    EXPECT_NE(flagged.find("type=\"kaito\" update-flg=\"1\" edit-flg=\"1\" >c"), std::string::npos) << flagged;
}

TEST(FrameTextApply, FailedStoreOrCompositionChangesNothing) {
    document_sheet d;
    edit_document_access a = d.access();
    std::string work = d.text;
    // Both find and size count UTF-8 bytes, so the replacement covers whole characters.
    work.replace(work.find("二番"), std::string_view("二番").size(), "弐番");
    d.fail_store = true;
    EXPECT_EQ(ApplyWorkBuffer({}, work, a), 0);
    EXPECT_EQ(d.messages, std::vector<int>{8});
    // A failed store is reported before anything is pushed, so there is nothing to take back.
    EXPECT_EQ(d.undo.pushes, 0);
    EXPECT_EQ(d.text, d.s.document);
    d.fail_store = false;
    d.fail_compose = true;
    EXPECT_EQ(ApplyWorkBuffer({}, work, a), 0);
    // Here the text was stored and composing failed, so the old text must return and the step must
    // leave undo_list.
    EXPECT_EQ(d.messages.back(), 129);
    EXPECT_EQ(d.text, d.s.document);  // undone
    EXPECT_TRUE(d.undo.undo_list.empty());
    d.fail_compose = false;
    EXPECT_EQ(ApplyWorkBuffer({0, 1}, work, a), 1);
    EXPECT_EQ(d.text, work);
    EXPECT_EQ(d.undo.current.text, work);
    // One entry, not two: the failed attempt above left none behind.
    EXPECT_EQ(d.undo.undo_list.size(), 1u);
}

TEST(NumberCommands, StyleChangeRenumbersAndLeavesNothingToUndo) {
    document_sheet d;
    edit_document_access a = d.access();
    d.caret_on(u"二番");
    d.s.w.style.daimon_num = u"3";
    ASSERT_EQ(ApplyNumberSourceChange(a, d.s.env()), 1);
    EXPECT_EQ(d.rebuilds, 1);
    EXPECT_TRUE(d.undo.undo_list.empty());
    // The renumbered text is the current snapshot and its mark is set, although no earlier state
    // can be reached from it.
    EXPECT_EQ(d.undo.current.marks.flag_word, 1);
    EXPECT_EQ(d.undo.current.text, d.text);
    // The large problems' numbers in the new style, from the builder.
    EXPECT_EQ(problem_frame(d.s.document, "00000002").find("（"), std::string::npos);
    EXPECT_NE(problem_frame(d.text, "00000002").find("（"), std::string::npos) << problem_frame(d.text, "00000002");
    EXPECT_EQ(problem_frame(d.text, "00000002").find("【"), std::string::npos);
    std::string why;
    EXPECT_EQ(validate_edited_document(d.text, why, CountSubstring(d.text, kMarkCaret)), 0) << why;
}

TEST(NumberCommands, NumbersToTextAndBackByUndo) {
    document_sheet d;
    edit_document_access a = d.access();
    d.caret_on(u"二番");
    ASSERT_EQ(ConvertNumberRunsToText(d.s.env(), a), 1);
    EXPECT_EQ(CountSubstring(d.text, "<number-s "), 0u);
    EXPECT_EQ(CountSubstring(d.text, "<number-e />"), 0u);
    // Converting the numbers must leave the source run as a run.
    EXPECT_EQ(CountSubstring(d.text, "<source-s />"), 1u);
    EXPECT_NE(d.text.find("【<font name=\"Kelda Roman\" size=\"10.5pt\" color=\"0,0,0\" />2"), std::string::npos)
        << d.text;
    EXPECT_EQ(d.s.view.runs.numbers_as_text, 1);
    EXPECT_EQ(d.document_runs.numbers_as_text, 1);
    EXPECT_EQ(d.undo.current.text, d.text);
    expect_sound_document(d.s, d.text, "numbers as text");

    std::string msg;
    ASSERT_EQ(d.undo.Undo(msg), 0);
    // Undo puts back the text and its marks but does not touch document_runs; this call does that.
    // The second argument is 0 after an undo and 2 after a redo.
    UpdateNumberRunFlag(d.text, 0, d.undo.current.marks, a);
    EXPECT_EQ(d.s.view.runs.numbers_as_text, 0);
    EXPECT_EQ(d.document_runs.numbers_as_text, 0);
    ASSERT_EQ(d.undo.Redo(), 0);
    UpdateNumberRunFlag(d.text, 2, d.undo.current.marks, a);
    EXPECT_EQ(d.s.view.runs.numbers_as_text, 1);

    // Sources too; a failed apply puts the number flags back.
    document_sheet e;
    edit_document_access b = e.access();
    e.caret_on(u"二番");
    ASSERT_EQ(ConvertSourceRunsToText(e.s.env(), b), 1);
    EXPECT_EQ(CountSubstring(e.text, "<source-s />"), 0u);
    EXPECT_EQ(CountSubstring(e.text, "<number-s "), 2u);
    EXPECT_EQ(e.s.view.runs.sources_as_text, 1);
    // The sources are already text here, so this failure must reset the number flags alone.
    e.fail_compose = true;
    EXPECT_EQ(ConvertNumberRunsToText(e.s.env(), b), 0);
    EXPECT_EQ(e.s.view.runs.numbers_as_text, 0);
    EXPECT_EQ(e.document_runs.numbers_as_text, 0);
}

TEST(NumberCommands, AsteriskAtTheCaretByStyle) {
    struct row {
        const char16_t* style;
        const char* shown;
    };
    // Style 6 puts the asterisk straight after the bracket, style 11 adds a blank. In both, a
    // caret inside the number comes out behind the number run.
    for (const row& r : {row{u"6", "】*<number-e /><caret />二番"}, row{u"11", "】* <number-e /><caret />二番"}}) {
        document_sheet d;
        edit_document_access a = d.access();
        d.s.w.style.daimon_num = r.style;
        const int caret = d.caret_on(u"2】");
        ASSERT_EQ(ToggleAsteriskCommand(caret, d.s.env(), a, 1), 1);
        const std::string_view frame = problem_frame(d.text, "00000002");
        EXPECT_NE(frame.find(r.shown), std::string::npos) << frame;
        EXPECT_NE(frame.find("aster=\"true\""), std::string::npos);
        EXPECT_NE(frame.find("update-flg=\"1\""), std::string::npos);
        // Only the frame that was changed is flagged for update.
        EXPECT_EQ(problem_frame(d.text, "00000001").find("update-flg"), std::string::npos);
        expect_sound_document(d.s, d.text, "shown");

        const int again = d.caret_on(u"2】");
        ASSERT_EQ(ToggleAsteriskCommand(again, d.s.env(), a, 0), 1);
        const std::string_view hidden = problem_frame(d.text, "00000002");
        EXPECT_EQ(hidden.find('*'), std::string::npos) << hidden;
        EXPECT_NE(hidden.find("aster=\"false\""), std::string::npos);
    }
    // A small question's asterisk goes before its tab.
    std::string run = "<number-s type=\"minor\" aster=\"false\" /><font size=\"10.5pt\" />（1）"
                      "<font size=\"10.5pt\" name=\"a\" /><tab /><number-e /><caret />x";
    ToggleAsteriskInRun(run, run, 3, 1);
    EXPECT_NE(run.find("（1）<font size=\"10.5pt\" name=\"a\" />*<tab /><number-e /><caret />x"), std::string::npos)
        << run;
    document_sheet n;
    edit_document_access a = n.access();
    // Index 0 of a fresh sheet still reports 1 but pushes nothing, so a result of 1 does not prove
    // that a history entry was made.
    EXPECT_EQ(ToggleAsteriskCommand(0, n.s.env(), a, 1), 1);
    EXPECT_EQ(n.undo.pushes, 0);
}

TEST(NumberCommands, ToggleAllSurvivesAnUnrelatedUndo) {
    document_sheet d;
    edit_document_access a = d.access();
    d.caret_on(u"二つ");
    ASSERT_EQ(ToggleAllAsterisksCommand(d.s.env(), a), 1);
    EXPECT_EQ(d.numbers.all_asterisks_state, 1);
    EXPECT_EQ(CountSubstring(d.text, "aster=\"true\""), 2u);
    EXPECT_EQ(CountSubstring(d.text, kMarkCaret), 1u);
    expect_sound_document(d.s, d.text, "all shown");

    // An unrelated edit, undone: the state comes back with its snapshot.
    std::string work = d.text;
    work.replace(work.find("二つ目"), std::string_view("二つ目").size(), "三つ目");
    ASSERT_EQ(ApplyWorkBuffer({}, work, a), 1);
    std::string msg;
    ASSERT_EQ(d.undo.Undo(msg), 0);
    UpdateNumberRunFlag(d.text, 0, d.undo.current.marks, a);
    // The toggle left a snapshot with state 1, the edit moved it to undo_list, and the undo made
    // it current again. Had it held 0, the next toggle would show the asterisks again instead of
    // hiding them.
    EXPECT_EQ(d.numbers.all_asterisks_state, 1);

    d.caret_on(u"二つ");
    ASSERT_EQ(ToggleAllAsterisksCommand(d.s.env(), a), 1);
    EXPECT_EQ(d.numbers.all_asterisks_state, 0);
    EXPECT_EQ(CountSubstring(d.text, "aster=\"true\""), 0u);
    EXPECT_EQ(CountSubstring(problem_frame(d.text, "00000001"), "*"), 0u);
    expect_sound_document(d.s, d.text, "all hidden");
}

TEST(NumberCommands, ToggleAllChangesOnlyTheFramesThatDiffer) {
    std::string doc = "<frame type=\"mondai\"><p><number-s type=\"major\" aster=\"true\" />【*1】<number-e />a</p>"
                      "</frame><frame type=\"mondai\"><p><number-s type=\"major\" aster=\"false\" />【2】<number-e />b"
                      "</p></frame><frame type=\"text\"><p><number-s type=\"major\" aster=\"false\" />【3】<number-e />"
                      "</p></frame>";
    // The aster attribute decides, not the characters: the first frame is already true and keeps
    // its text without new flags. The second changes and gains both flags, and the text frame is
    // passed over although its attribute is false.
    ToggleAsterisksInFrames(doc, doc, 1, 1);
    EXPECT_EQ(doc, "<frame type=\"mondai\"><p><number-s type=\"major\" aster=\"true\" />【*1】<number-e />a</p>"
                   "</frame><frame type=\"mondai\" update-flg=\"1\" edit-flg=\"1\"><p><number-s type=\"major\" "
                   "aster=\"true\" />【2】*<number-e />b</p></frame><frame type=\"text\"><p><number-s type=\"major\" "
                   "aster=\"false\" />【3】<number-e /></p></frame>");
}

}  // namespace
