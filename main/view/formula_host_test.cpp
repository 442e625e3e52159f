/*
 * Checks the formula host against a recording control: control calls and window operations land in
 * one list, whose joined text shows their order. The edit tests build a host_fixture, open an edit
 * with begin and send a key. The fixture's on_call hook then fires OnFocusLost while ShortcutProc
 * is still running, and the host saves, re-imports, asks or cancels through the fixture's
 * callbacks. begin and key empty the list first, so a comparison after either covers that step
 * alone. The placement test and the last two tests need no control and work on plain rectangles or
 * hand-built segment arrays.
 */
#include "main/view/formula_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <unistd.h>

#include "editors/control/boundary/recording_control_test_support.h"
#include "main/compose/frame_types.h"
#include "main/compose/segments.h"

namespace fs = std::filesystem;

namespace {

// The host over a recording control: the window operations are recorded
// among the control's calls, so that one line shows their order.
struct host_fixture {
    recording_control rec;
    zentrel_host_state host;
    FormulaEditState state;
    fcmini_ctx ctx;
    int32_t edit_enabled = 1;
    int32_t school_level = 2;
    // The answer of the re-import callback: 0 stands for a formula that did not fit, and the host
    // then opens the edit again.
    int32_t reimport_settles = 1;
    // The answer to M0269: true opens the edit once more, false lets the formula go.
    bool answer_yes = false;
    std::vector<formula_reimport_request> reimports;
    std::vector<int32_t> deleted;
    std::vector<std::string> settled;
    // The start value differs from the 0x7 that alphanumeric_input sets, so a test can tell
    // whether the old hints came back after the edit.
    int32_t hints = 0x100;
    fs::path root;
    formula_host_env env;

    // env keeps pointers to the fixture's own members and the callbacks capture this, so a fixture
    // must stay where it was built and not be copied or moved. The process id in the folder name
    // keeps test processes running at once apart, and the first remove_all clears what an aborted
    // run left behind.
    host_fixture() {
        root = fs::path(::testing::TempDir()) / ("formula_host_" + std::to_string(::getpid()));
        fs::remove_all(root);
        ctx.temp_root = root.string();
        env.control = rec.object();
        env.host = &host;
        env.state = &state;
        env.ctx = &ctx;
        env.parts.process_id = 77;
        env.edit_enabled = &edit_enabled;
        env.school_level = &school_level;
        formula_view_ops& o = env.ops;
        o.client_rect = [] { return formula_rect{0, 0, 1000, 800}; };
        // The uneven offset shows which coordinates are converted: the property bar at client
        // (824,33) is expected at (834,53) and the toolbar at (250,148) at (260,168), while the
        // control's own rectangle stays in client coordinates.
        o.to_screen = [](formula_point p) { return formula_point{p.x + 10, p.y + 20}; };
        o.move_control = [this](const formula_rect& r, bool show) {
            rec.calls.push_back("move(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                                std::to_string(r.cx) + "," + std::to_string(r.cy) + "," + (show ? "1" : "0") + ")");
        };
        o.show_control = [this](bool shown) { rec.calls.push_back(shown ? "show" : "hide"); };
        o.input_hints = [this] { return hints; };
        o.set_input_hints = [this](int32_t h) { hints = h; };
        o.alphanumeric_input = [this] { hints = 0x7; };
        o.reimport = [this](const formula_reimport_request& r) {
            rec.calls.push_back("reimport");
            reimports.push_back(r);
            return reimport_settles;
        };
        o.ask_edit_again = [this] {
            rec.calls.push_back("M0269()");
            return answer_yes;
        };
        o.delete_formula = [this](int32_t at) { deleted.push_back(at); };
        o.settle_caret = [this](bool forward) { settled.push_back(forward ? "forward" : "back"); };
        // The control fires FocusLost from ShortcutProc: Enter saves,
        // Left and Right at the formula's ends leave it.
        rec.on_call = [this](int32_t dispid, const std::vector<int64_t>& n) {
            // Runs inside the host's ShortcutProc call, so the edit has already ended, or opened
            // again, when ForwardFormulaKey returns. The last argument tells how the formula was
            // left: 0 at its left end, 1 at its right end, 9 by Enter or Escape; only Escape
            // passes false for saving.
            if (dispid != ZENTREL_SHORTCUT_PROC || n.empty()) return;
            if (n[0] == 13) OnFocusLost(env, true, 9);
            if (n[0] == 37) OnFocusLost(env, true, 0);
            if (n[0] == 39) OnFocusLost(env, true, 1);
            if (n[0] == 27) OnFocusLost(env, false, 9);
        };
    }
    ~host_fixture() { fs::remove_all(root); }

    // Part numbers count from zero while file names count from one: the default 2 gives frm003.
    CaretInfo part(int32_t number = 2) const {
        CaretInfo info;
        info.part_problem_id = 12345678;
        info.part_number = number;
        return info;
    }
    // side is the side of the formula the caret came from, 1 right and 2 left; place goes on to
    // SetCaretPos.
    void begin(int32_t side = 1, int32_t place = 0) {
        rec.calls.clear();
        BeginFormulaEdit(env, side, place, part());
    }
    // The list then starts with ShortcutProc, followed by whatever the host called in answer to
    // it.
    void key(int32_t code, int32_t modifiers = 0) {
        rec.calls.clear();
        ForwardFormulaKey(env, code, modifiers, "");
    }
    // The process id 77 is padded to four digits, and the problem id from part() names the last
    // folder.
    fs::path folder() const { return root / "0077" / "Original" / "Parts" / "12345678_D"; }
};

TEST(FormulaHost, ThePlacementKeepsTheControlLargeEnough) {
    // The control takes half the client area, a quarter in from its corner, with whole-number
    // division: in the last row x is 5 + 1201/4 = 305 and y is 40 + 901/4 = 265. The property bar
    // stands 176 left of the client's right edge and 33 below its top (5 + 1201 - 176 = 1030), the
    // toolbar 52 above the control (265 - 52 = 213).
    struct row {
        formula_rect client;
        formula_rect control;
        formula_point property, toolbar;
    } rows[] = {
        {{0, 0, 1000, 800}, {250, 200, 500, 400}, {824, 33}, {250, 148}},
        // Narrower than 800 and lower than 600: 400 by 300, a quarter in.
        {{0, 0, 700, 500}, {175, 125, 400, 300}, {524, 33}, {175, 73}},
        {{5, 40, 1201, 901}, {305, 265, 600, 450}, {1030, 73}, {305, 213}},
    };
    for (const row& r : rows) {
        const formula_placement p = FormulaControlPlacement(r.client);
        EXPECT_EQ(p.control.x, r.control.x);
        EXPECT_EQ(p.control.y, r.control.y);
        EXPECT_EQ(p.control.cx, r.control.cx);
        EXPECT_EQ(p.control.cy, r.control.cy);
        EXPECT_EQ(p.property_bar.x, r.property.x);
        EXPECT_EQ(p.property_bar.y, r.property.y);
        EXPECT_EQ(p.toolbar.x, r.toolbar.x);
        EXPECT_EQ(p.toolbar.y, r.toolbar.y);
    }
}

TEST(FormulaHost, TheFirstEditPlacesTheBarsAndLaterEditsShowThemFirst) {
    host_fixture f;
    InitializeFormulaControl(f.env, "/opt/varno");
    EXPECT_EQ(f.rec.joined(), "hide Initialize(/opt/varno)");
    const std::string path = (f.folder() / "frm003.zqe").string();
    // Entered from the left with place 1, which comes back as SetCaretPos(1). The school type sent
    // is one less than the school level, so level 2 gives SetSchoolType(1).
    f.begin(2, 1);
    EXPECT_EQ(f.rec.joined(), "move(250,200,500,400,1) SetPropertyBarPos(1,834,53) SetToolBarPos(1,260,168) "
                              "SetZqeFile(" + path + ") SetSchoolType(1) show SetCaretPos(1)");
    EXPECT_EQ(f.state.editing, 1);
    // Typing in the worksheet is closed while the control holds the edit, and opened again when it
    // ends.
    EXPECT_EQ(f.edit_enabled, 0);
    EXPECT_EQ(f.hints, 0x7);
    // Beginning the edit creates the part's folder, so the control has somewhere to write its
    // files.
    EXPECT_TRUE(fs::is_directory(f.folder()));
    EXPECT_EQ(f.host.document_name, "frm003.zqe");
    EXPECT_EQ(f.host.picture_name, "frm003.emf");
    f.key(13);
    EXPECT_EQ(f.hints, 0x100);
    EXPECT_EQ(f.edit_enabled, 1);
    // The bars were hidden when the first edit ended, so they are shown again, with -1,-1 for the
    // position, before the usual placement follows.
    f.begin(1, 0);
    EXPECT_EQ(f.rec.joined(), "SetToolBarPos(1,-1,-1) SetPropertyBarPos(1,-1,-1) move(250,200,500,400,1) "
                              "SetPropertyBarPos(1,834,53) SetToolBarPos(1,260,168) SetZqeFile(" + path +
                                  ") SetSchoolType(1) show SetCaretPos(0)");
    // A created control starts without placed bars again.
    InitializeFormulaControl(f.env, "/opt/varno");
    f.begin(1, 0);
    EXPECT_EQ(f.rec.calls[0], "move(250,200,500,400,1)");
}

TEST(FormulaHost, EndingAnEditByItsSidesAndTheKeysThatLeaveIt) {
    struct row {
        // Two things decide where the caret goes: the side the edit was entered from and the way
        // it was left. An empty calls text means that the row checks only the outcome, not the
        // order of calls.
        int32_t entry_side, key;
        bool modified;
        const char* calls;
        const char* settled;
    } rows[] = {
        // Enter after changing nothing: no PutAllFiles; the caret moves on
        // when the formula was entered from the left.
        {2, 13, false, "ShortcutProc(13,0,) hide SetToolBarPos(0,-1,-1) SetPropertyBarPos(0,-1,-1) IsModified() "
                       "CancelEdit()", "forward"},
        {1, 13, false, "ShortcutProc(13,0,) hide SetToolBarPos(0,-1,-1) SetPropertyBarPos(0,-1,-1) IsModified() "
                       "CancelEdit()", ""},
        {2, 13, true, "ShortcutProc(13,0,) hide SetToolBarPos(0,-1,-1) SetPropertyBarPos(0,-1,-1) IsModified() "
                      "PutAllFiles() reimport GetSchoolType() CancelEdit()", "forward"},
        // Left out of the formula: back only for an edit entered from the
        // right; Right out of it: forward only from the left.
        {1, 37, false, "", "back"},
        {2, 37, false, "", ""},
        {2, 39, false, "", "forward"},
        {1, 39, false, "", ""},
        // Cancelled in the control: nothing is asked of the document.
        {2, 27, true, "ShortcutProc(27,0,) hide SetToolBarPos(0,-1,-1) SetPropertyBarPos(0,-1,-1) CancelEdit()",
         "forward"},
    };
    for (const row& r : rows) {
        host_fixture f;
        f.rec.modified = r.modified;
        // Differs from the type that level 2 stands for, so a save that reads it back is visible:
        // type 0 becomes school level 1.
        f.rec.school_type = 0;
        f.begin(r.entry_side, r.entry_side == 2 ? 1 : 0);
        f.key(r.key);
        if (*r.calls) {
            EXPECT_EQ(f.rec.joined(), r.calls) << r.key;
        }
        EXPECT_EQ(f.state.editing, 0);
        // The edit ends from within the forwarded key, and still the control is told to cancel
        // exactly once, whichever way it was left.
        EXPECT_EQ(f.rec.count("CancelEdit"), 1);
        std::string settled;
        for (const std::string& s : f.settled) settled += s;
        EXPECT_EQ(settled, r.settled) << r.entry_side << " " << r.key;
        // The level is taken over only with a save. Escape leaves it at 2 even though the formula
        // was modified.
        EXPECT_EQ(f.school_level, r.modified && r.key != 27 ? 1 : 2);
    }
}

TEST(FormulaHost, ASavedFormulaIsReimportedAsTheEditedPart) {
    host_fixture f;
    // Without a modification Enter would end the edit with no re-import, and there would be no
    // request to look at.
    f.rec.modified = true;
    f.state.replace = 1;
    f.begin();
    f.key(13);
    ASSERT_EQ(f.reimports.size(), 1u);
    const formula_reimport_request& r = f.reimports[0];
    // The picture is a full path to the .emf beside the .zqe document, while part_file is the bare
    // name and part_name the name without its extension.
    EXPECT_EQ(r.picture, f.folder() / "frm003.emf");
    EXPECT_EQ(r.part_name, "frm003");
    EXPECT_EQ(r.part_file, "frm003.emf");
    EXPECT_EQ(r.kind, 11);
    EXPECT_EQ(r.replace, 1);
}

TEST(FormulaHost, AFormulaThatNoLongerFitsIsEditedAgainUntilItFitsOrGoes) {
    // An edited formula stands in the worksheet (the re-import that did not
    // fit put the old one back): it is replaced again, and No deletes it.
    // A new formula never went in: it is inserted again, and No deletes
    // nothing (the saved selection is another object's).
    struct row {
        int32_t replace;
        std::vector<int32_t> deleted;
    };
    for (const row& r : {row{1, {41}}, row{0, {}}}) {
        SCOPED_TRACE(r.replace);
        host_fixture f;
        f.rec.modified = true;
        f.state.selection_position = 41;
        f.state.replace = r.replace;
        // Each save now fails to fit, so the same key press that ends the edit also opens it
        // again.
        f.reimport_settles = 0;
        f.begin(2, 1);
        f.key(13);
        // The edit opens again on the same part, from its start.
        EXPECT_EQ(f.state.editing, 1);
        EXPECT_EQ(f.state.replace, r.replace);
        // The edit was begun from side 2 at place 1; the reopened one starts from side 1 and place
        // 0, whatever the first entry was.
        EXPECT_EQ(f.host.entry_side, 1);
        EXPECT_EQ(f.rec.calls.back(), "SetCaretPos(0)");
        // The caret has not left the formula yet, so it must not be moved in the worksheet.
        EXPECT_TRUE(f.settled.empty());
        // Saved again: the re-import gets the same flag.
        f.key(13);
        ASSERT_EQ(f.reimports.size(), 2u);
        EXPECT_EQ(f.reimports[1].replace, r.replace);
        // Ended unchanged: M0269 again; Yes opens it once more.
        f.rec.modified = false;
        // With nothing modified there is no new re-import to try, so the user has to decide
        // whether to go on. key empties the list each time, which is why M0269 counts as one here
        // and again below.
        f.answer_yes = true;
        f.key(13);
        EXPECT_EQ(f.rec.count("M0269"), 1);
        EXPECT_EQ(f.state.editing, 1);
        // Escape from the control asks too; No lets the formula go and ends.
        f.answer_yes = false;
        f.key(27);
        EXPECT_EQ(f.rec.count("M0269"), 1);
        // For replace 1 the formula at the saved selection position 41 is deleted; for replace 0
        // the list stays empty.
        EXPECT_EQ(f.deleted, r.deleted);
        EXPECT_EQ(f.state.editing, 0);
        EXPECT_EQ(f.state.placement_settled, 1);
    }
}

TEST(FormulaHost, KeysGoToTheControlWithTheirModifiersOnlyWhileEditing) {
    host_fixture f;
    // A result of 0 means that the key was not taken; outside an edit the control must not see it
    // at all.
    EXPECT_EQ(ForwardFormulaKey(f.env, 'F', ZENTREL_ALT, "f"), 0);
    EXPECT_TRUE(f.rec.calls.empty());
    f.begin();
    f.rec.calls.clear();
    EXPECT_EQ(ForwardFormulaKey(f.env, 'F', ZENTREL_ALT, "f"), 1);
    EXPECT_EQ(ForwardFormulaKey(f.env, 0x41, ZENTREL_SHIFT | ZENTREL_CTRL, ""), 1);
    // The modifiers are passed on as one number: Alt is 4, and Shift with Ctrl is 3. The key codes
    // are decimal, so 'F' is 70 and 0x41 is 65.
    EXPECT_EQ(f.rec.joined(), "ShortcutProc(70,4,f) ShortcutProc(65,3,)");
}

TEST(FormulaHost, BatchJobsRestyleAPartThroughTheHiddenControl) {
    host_fixture f;
    // The control takes the size in tenths of a point, so 10.5 becomes 105. Each part is opened,
    // changed, written and closed before the next one, and the control is never shown.
    SetFormulaPartFontSize(f.env, "/w/frm001.zqe", 10.5f);
    SetFormulaPartFontSize(f.env, "/w/frm002.zqe", 12.0f);
    SetFormulaPartColor(f.env, "/w/frm003.zqe", 0x0000FFu);
    EXPECT_EQ(f.rec.joined(), "SetZqeFile(/w/frm001.zqe) SetFontSize(105) PutAllFiles() CancelEdit() "
                              "SetZqeFile(/w/frm002.zqe) SetFontSize(120) PutAllFiles() CancelEdit() "
                              "SetZqeFile(/w/frm003.zqe) SetFontColorEx(255) PutAllFiles() CancelEdit()");
    // No size that is not one, and nothing while an edit holds the control.
    f.rec.calls.clear();
    SetFormulaPartFontSize(f.env, "/w/frm001.zqe", std::numeric_limits<float>::quiet_NaN());
    SetFormulaPartFontSize(f.env, "/w/frm001.zqe", -3.0f);
    f.begin();
    // Drops the calls that opened the edit, so an empty list afterwards means that the two restyle
    // calls left the control alone.
    f.rec.calls.clear();
    SetFormulaPartFontSize(f.env, "/w/frm001.zqe", 12.0f);
    SetFormulaPartColor(f.env, "/w/frm001.zqe", 0);
    EXPECT_TRUE(f.rec.calls.empty());
}

TEST(FormulaHost, WithoutAControlNothingIsCalled) {
    host_fixture f;
    // The entry points called below have to check for the control before they touch anything else.
    f.env.control = nullptr;
    InitializeFormulaControl(f.env, "/opt/varno");
    BeginFormulaEdit(f.env, 1, 0, f.part());
    PlaceFormulaControl(f.env, true);
    EndFormulaEdit(f.env);
    CancelFormulaEdit(f.env);
    OnFocusLost(f.env, true, 9);
    SetFormulaPartFontSize(f.env, "/w/frm001.zqe", 12.0f);
    FinalizeFormulaControl(f.env);
    EXPECT_EQ(ForwardFormulaKey(f.env, 13, 0, ""), 0);
    EXPECT_TRUE(f.rec.calls.empty());
    EXPECT_EQ(f.state.editing, 0);
    EXPECT_EQ(f.edit_enabled, 1);
    // The missing control is noticed before the part's folder is created, so no empty folders are
    // left on disk.
    EXPECT_FALSE(fs::exists(f.root));
    // With the control back the same recorder does take calls, which gives the empty list above
    // its meaning.
    f.env.control = f.rec.object();
    FinalizeFormulaControl(f.env);
    EXPECT_EQ(f.rec.joined(), "Finalize()");
}

TEST(FormulaHost, CancellingFromOutsideKeepsEditingOnlyInTheEditingModes) {
    // enabled_after is the typing flag after the cancel. Beginning the edit cleared it, so 0 means
    // that it was left closed and 1 that it was opened again. The mode, the display state and the
    // search link each matter: WORK_MODE_MYDB opens it in display state 2 but not in 1.
    struct row {
        int32_t mode, display, search_link, enabled_after;
    } rows[] = {
        {WORK_MODE_PRINT_EDIT, 2, 2, 1},
        {WORK_MODE_ANSWER_SHEET, 3, 2, 1},
        {WORK_MODE_MYDB, 2, 2, 1},
        {WORK_MODE_MYDB, 1, 2, 0},
        {WORK_MODE_PROBLEM_SELECTION, 2, 2, 0},
        // A search for insertion keeps the view closed to typing.
        {WORK_MODE_PRINT_EDIT, 2, 5, 0},
    };
    for (const row& r : rows) {
        host_fixture f;
        f.env.work_mode = r.mode;
        f.env.display_state = r.display;
        f.env.search_link_state = r.search_link;
        f.begin();
        f.rec.calls.clear();
        CancelFormulaEdit(f.env);
        // Neither IsModified nor PutAllFiles is called: cancelling from outside drops the changes
        // without asking.
        EXPECT_EQ(f.rec.joined(), "hide SetToolBarPos(0,-1,-1) SetPropertyBarPos(0,-1,-1) CancelEdit()");
        EXPECT_EQ(f.edit_enabled, r.enabled_after) << r.mode << " " << r.display;
        // The input hints come back in every row, also where typing stays closed.
        EXPECT_EQ(f.hints, 0x100);
        // Nothing more when no edit is open.
        f.rec.calls.clear();
        CancelFormulaEdit(f.env);
        EndFormulaEdit(f.env);
        EXPECT_TRUE(f.rec.calls.empty());
    }
}

TEST(FormulaHost, APartWithoutAFolderOfItsOwnIsNotOpened) {
    host_fixture f;
    CaretInfo info = f.part();
    // No folder belongs to this location, so the edit is given up before the control is called or
    // the typing flag changes.
    info.part_location = 5;
    BeginFormulaEdit(f.env, 1, 0, info);
    EXPECT_TRUE(f.rec.calls.empty());
    EXPECT_EQ(f.state.editing, 0);
    EXPECT_EQ(f.edit_enabled, 1);
    // The heads of a print have their own folders.
    info.part_location = PART_LOCATION_ANSWER_HEAD;
    // The head number is padded to three digits for its folder, and the problem id does not appear
    // in this path.
    info.head_number = 3;
    BeginFormulaEdit(f.env, 1, 0, info);
    EXPECT_TRUE(fs::is_directory(f.root / "0077" / "Printhead" / "003" / "AnswerHead"));
}

TEST(FormulaHost, TheFormulaAtTheCaret) {
    fcmini_ctx ctx;
    // The formula is segment 3. Each segment is 1000 wide and starts at 1000 times its index, so
    // the formula reaches from 3000 to 4000.
    ctx.segs.resize(6);
    const int32_t kinds[] = {FSEG_PAPER, FSEG_FRAME, FSEG_CHAR, FSEG_FORMULA, FSEG_CHAR, FSEG_ARRAY_END};
    for (int i = 0; i < 6; ++i) {
        ctx.segs[std::size_t(i)].kind = kinds[i];
        ctx.segs[std::size_t(i)].drawn_x = 1000 * i;
        ctx.segs[std::size_t(i)].drawn_y = 500;
        ctx.segs[std::size_t(i)].drawn_w = 1000;
        ctx.segs[std::size_t(i)].drawn_h = 1200;
    }
    ctx.seg_count = 6;
    struct row {
        int32_t seg, side, x, found;
    } rows[] = {
        {3, 1, 3000, 1},  // before the formula
        {2, 2, 3000, 1},  // after the character before it
        {3, 2, 4000, 0},  // after it
        {2, 1, 2000, 0},
        {3, 1, 4001, 0},  // a caret beyond its right edge
        {5, 2, 0, 0},     // past the array
    };
    for (const row& r : rows) {
        ctx.caret_rec.seg = r.seg;
        ctx.caret_rec.side = r.side;
        ctx.caret_rec.x = r.x;
        caret_pos found;
        EXPECT_EQ(FindFormulaAtCaret(ctx, found), r.found) << r.seg << " " << r.side;
        // The position is looked at only when a formula was found.
        if (!r.found) continue;
        // Both ways of standing before the formula give the same answer: segment 3, side 1, at the
        // formula's own left edge and top, even when the caret belonged to segment 2.
        EXPECT_EQ(found.seg, 3);
        EXPECT_EQ(found.side, 1);
        EXPECT_EQ(found.x, 3000);
        EXPECT_EQ(found.y, 500);
        EXPECT_EQ(found.seg_copy.kind, FSEG_FORMULA);
    }
}

TEST(FormulaHost, APartLiesWhereItsFrameKeepsItsParts) {
    fcmini_ctx ctx;
    const int32_t types[] = {FRAME_PTHEADER, FRAME_ZENKAITO, FRAME_MONDAI};
    ctx.segs.resize(1);
    ctx.segs[0].kind = FSEG_PAPER;
    // After the paper at index 0 each frame is followed by its formula, so the formulas stand at
    // 2, 4 and 6.
    for (int32_t type : types) {
        fseg frame{};
        frame.kind = FSEG_FRAME;
        frame.frame.frame_type = type;
        fseg formula{};
        formula.kind = FSEG_FORMULA;
        ctx.segs.push_back(frame);
        ctx.segs.push_back(formula);
    }
    ctx.segs.push_back(fseg{});
    ctx.segs.back().kind = FSEG_ARRAY_END;
    ctx.seg_count = int32_t(ctx.segs.size());
    EXPECT_EQ(FormulaPartLocation(ctx, 2), PART_LOCATION_QUESTION_HEAD);
    EXPECT_EQ(FormulaPartLocation(ctx, 4), PART_LOCATION_ANSWER_HEAD);
    EXPECT_EQ(FormulaPartLocation(ctx, 6), PART_LOCATION_PROBLEM);
    // An index outside the array falls back to the problem's location.
    EXPECT_EQ(FormulaPartLocation(ctx, -1), PART_LOCATION_PROBLEM);
}

}  // namespace
