// The modified mark through the main window (offscreen) as a teacher meets
// it: every command of the command table that can change the worksheet,
// run by its menu item, tool-bar button or key (the others as their context
// menu runs them) at the places a teacher runs them, marks the worksheet:
// the title shows the mark, closing asks M0098 in the program's own box,
// and the automatic backup stays until a save. Closing after a block
// command, with each answer of M0098; the untitled worksheet's title.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include "main/app/app_folders.h"
#include "main/app/block_move_commands.h"
#include "main/app/command_ids.h"
#include "main/app/file_paths.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/print_style.h"
#include "main/editengine/number_menu.h"
#include "main/view/caret_format.h"
#include "main/table/ui/table_page_windows.h"
#include "main/table/ui/table_property_dialog.h"
#include "main/table/ui/table_wiring.h"
#include "main/view/ui/dummy_view.h"

namespace fs = std::filesystem;

namespace {

// The commands the table runs not: they end the window or the program, or
// reach outside the worksheet (another program, the problem books, help).
const std::map<int, const char*> kNotRun = {
    {CMD_FILE_NEW, "starts another program (the two-window test)"},
    {CMD_FILE_CLOSE, "closes the window (the close tests)"},
    {CMD_APP_EXIT, "ends the program (the close tests)"},
    {CMD_DATABASE_MANAGE_MENU, "manages the problem books"},
    {CMD_MODE_DATABASE, "manages the problem books"},
    {CMD_DELETE_DATA_AREA, "deletes the data area"},
    {CMD_HELP_INDEX, "shows the help window"},
    {CMD_MODE_HELP, "shows the help window"},
    {CMD_SUPPORT_PAGE, "opens the support page in the browser"},
    {CMD_FORMULA_SHORTCUTS, "opens the shortcut list in a PDF viewer"},
};

// A place of the worksheet where the teacher runs commands.
enum scene : int {
    SCENE_CARET, SCENE_SELECTION, SCENE_PROBLEMS, SCENE_CELL, SCENE_FORMULA, SCENE_FIGURE, SCENE_COUNT
};
const char* const kSceneNames[] = {"caret in a question", "characters chosen", "two problems chosen",
                                   "caret in a table cell", "a formula chosen", "a figure chosen"};

// Answers every dialog a command opens as a teacher who takes what it
// offers: OK, and no file in a file dialog. The program's message boxes
// are the timed boxes'; one that stays up (a box of a dialog's own) is
// closed with its default button.
struct dialog_taker {
    QTimer poll;
    int waited = 0;
    dialog_taker() {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                if (++waited < 20) return;
                waited = 0;
                if (box->defaultButton()) box->defaultButton()->click();
                else box->reject();
            } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
                d->reject();
            } else if (auto* d = qobject_cast<QDialog*>(w)) {
                d->accept();
            }
        });
        poll.start();
    }
};

struct ModifiedMark : issued_window_test {
    fs::path package = out.root / "w.vnus";
    ModifiedMark() : issued_window_test("modified_mark_") {}

    void SetUp() override {
        start_issued();
        if (HasFatalFailure()) return;
        print_questions_only(frame());
        if (HasFatalFailure()) return;
        // The figure editor of this program folder is the stand-in.
        const fs::path programs = out.root / "programs";
        fs::create_directories(programs / "Korrin");
        for (const fs::directory_entry& e : fs::directory_iterator(kProgramFolder))
            if (e.path().filename() != "Korrin") fs::create_symlink(e.path(), programs / e.path().filename());
        fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in", programs / "Korrin" / "Plexa");
        frame().session().program_folder = programs;
        StartInstanceHook() = [](const fs::path&, std::string&) { return 0; };
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return package.string(); };
        FileDialogHooks().open_file = [](const std::string&) { return std::string(); };
        PrintDialogHooks().choose = [](QPrinter&, int) { return false; };
        frame().resize(1200, 900);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        view().m_bEditEnabled = 1;
    }
    void TearDown() override {
        issued_window_test::TearDown();
        StartInstanceHook() = {};
        FileDialogHooks() = {};
        PrintDialogHooks() = {};
    }
    file_commands& files() { return frame().files(); }
    CPrintDoc& doc() { return frame().edit().document(); }
    fs::path backup() { return BackupPathOf(package); }
    void sync() {
        if (frame().edit().host().sync) frame().edit().host().sync();
    }
    // What a save would keep of the worksheet: its text, its print style
    // and its prints.
    std::string worksheet() {
        std::string style, msg;
        write_varno_style_str(style, std::size_t(1) << 20, view().document_style(), false, msg);
        std::string prints;
        const PrintTable& t = frame().session().m_PrintTable;
        for (int32_t i = 0; i < t.count; ++i) prints += std::string(t.records[std::size_t(i)].print_name) + "|";
        return content(view().document_text().value_or("")) + "\n" + style + "\n" + prints;
    }
    // A worksheet text without what leaves its content: line ends and the
    // blank before the end of a tag (the view's builds write both, the
    // editing commands neither), point values with trailing zeros, the
    // caret's mark and the frames' mark of an edit still to be composed.
    static std::string content(const std::string& text) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') continue;
            if (text[i] == ' ' && (text.compare(i, 3, " />") == 0 || text.compare(i, 2, " >") == 0)) continue;
            if (text.compare(i, 13, " edit-flg=\"1\"") == 0) {
                i += 12;
                continue;
            }
            if (text.compare(i, 9, "<caret />") == 0 || text.compare(i, 8, "<caret/>") == 0) {
                i += text[i + 6] == ' ' ? 8 : 7;
                continue;
            }
            // Point values without trailing zeros: "16.50pt" is "16.5pt".
            if (text.compare(i, 3, "pt\"") == 0) drop_point_trailing_zeros(out);
            out += text[i];
        }
        return out;
    }
    // The entries of a package as they keep the worksheet: the texts
    // without the caret and the blanks a build writes (content()).
    static std::map<std::string, std::string> kept(const fs::path& package) {
        std::map<std::string, std::string> entries = package_entries(package);
        for (auto& [name, bytes] : entries)
            if (name.ends_with(".vnus")) bytes = content(unscrambled(bytes));
        return entries;
    }
    // Whether the backup written now keeps what the saved package keeps.
    bool backup_as_saved() {
        files().BackupTick();
        return fs::exists(backup()) && kept(backup()) == kept(package);
    }
    // The title as the program shows it once idle.
    bool title_marked() {
        frame().update_bar_states();
        return frame().isWindowModified() && frame().windowTitle().contains("[*]");
    }
    // Puts the view back in print editing with the caret in the worksheet.
    void editing() {
        if (view().work_mode != WORK_MODE_PRINT_EDIT) frame().OnCommand(CMD_MODE_PRINT_EDIT);
        if (view().display_state() != DISPLAY_PRINT) view().OnShowPrintView();
        // At 100 %, where the clicks find the characters.
        if (view().zoom() != 1.0f) frame().OnZoomMenu(CMD_ZOOM_FIRST + 2);
        view().m_bEditEnabled = 1;
        settle();
    }
    // The paint a command asked for, which builds the worksheet anew when
    // it must.
    void settle() {
        QApplication::processEvents();
        if (view().m_bRebuildNeeded) view().repaint();
        sync();
    }
    // The first segment of a kind (and a frame type, 0 any; not in a
    // problem given) that takes the caret there; -1 for none.
    int segment(int kind, int frame_type = 0, bool in_cell = false, int32_t not_problem = -1) {
        fcmini_ctx& ctx = view().context();
        doc().m_blockIndexDirty = 1;
        for (int i = 0; i < ctx.seg_count; ++i) {
            const fseg& g = ctx.segs[std::size_t(i)];
            if (g.kind != kind || g.no_caret == 1 || g.run_flag == 1) continue;
            // Characters: within a run of plain text (not a problem number),
            // long enough to choose some of it.
            if (kind == FSEG_CHAR && !in_cell) {
                bool plain = i + 5 < ctx.seg_count;
                for (int k = 1; plain && k <= 5; ++k) {
                    const fseg& n = ctx.segs[std::size_t(i + k)];
                    plain = n.kind == FSEG_CHAR && n.run_flag != 1 && n.owner_frame == g.owner_frame;
                }
                if (!plain) continue;
            }
            if (frame_type != 0) {
                const fseg b = doc().GetBlockSegment(g.owner_frame);
                if (b.frame.frame_type != frame_type || b.frame.mondai_id == not_problem) continue;
            }
            if (this->in_cell(i) != in_cell) continue;
            return i;
        }
        return -1;
    }
    // Puts the caret before a segment (the selection from another one): as
    // a click there leaves it, for the menus and bars once the view has
    // painted. Formulas and figures are chosen with a click.
    void place(int at, int from = -1) {
        fcmini_ctx& ctx = view().context();
        ctx.anchor_rec = caret_pos{};
        if (from >= 0) caret_place(ctx.anchor_rec, ctx, from, 1);
        caret_place(ctx.caret_rec, ctx, at, 1);
        view().update();
        QApplication::processEvents();
    }
    void click(int at) {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, view_centre_of(view(), view().context().segs[std::size_t(at)]));
        QApplication::processEvents();
        sync();
    }
    // Sets the scene up; false when the worksheet has no such place.
    bool set(scene s) {
        editing();
        doc().m_blockIndexDirty = 1;
        int at = -1, from = -1;
        switch (s) {
        case SCENE_CARET: at = segment(FSEG_CHAR, FRAME_MONDAI) + 1; break;
        case SCENE_SELECTION: from = segment(FSEG_CHAR, FRAME_MONDAI), at = from + 4; break;
        case SCENE_PROBLEMS:
            from = segment(FSEG_CHAR, FRAME_MONDAI);
            at = segment(FSEG_CHAR, FRAME_MONDAI, false, problem_of(from));
            break;
        case SCENE_CELL: at = segment(FSEG_CHAR, 0, true); break;
        case SCENE_FORMULA:
        case SCENE_FIGURE: {
            const int object = segment(s == SCENE_FORMULA ? FSEG_FORMULA : FSEG_FIGURE);
            if (object < 0) return false;
            click(object);
            return true;
        }
        default: break;
        }
        if (at <= 0 || (s != SCENE_CARET && s != SCENE_CELL && from < 0)) return false;
        place(at, from);
        return true;
    }
    int32_t problem_of(int at) {
        return at < 0 ? -1 : doc().GetBlockSegment(view().context().segs[std::size_t(at)].owner_frame).frame.mondai_id;
    }
    bool in_cell(int at) {
        caret_pos r;
        caret_place(r, view().context(), at, 1);
        CaretInfo info;
        CaretContextFlags flags;
        return GetCaretInfo(view().context(), r, caret_pos{}, info, flags) == 0 && flags.in_cell != 0;
    }
    // Runs the command by its menu item, else its tool-bar button, else
    // its key, else as a context menu runs it; the road taken.
    std::string run(int id) {
        // The item's state as the menu shows it when it opens.
        const bool enabled = frame().commands().query(id).enabled;
        for (QAction* a : {frame().action(id), bar_button(id)})
            if (a) a->setEnabled(enabled);
        std::string road = "context menu";
        if (QAction* a = frame().action(id); a && a->isEnabled()) {
            a->trigger();
            road = "menu";
        } else if (QAction* b = bar_button(id); b && b->isEnabled()) {
            b->trigger();
            road = "tool bar";
        } else if (QShortcut* k = frame().findChild<QShortcut*>(QString::number(id))) {
            QTest::keySequence(&frame(), k->key());
            road = "key " + k->key().toString().toStdString();
        } else {
            frame().OnCommand(id);
        }
        // A formula edit the command began ends as the next click ends it.
        if (frame().formula_edit.state && frame().formula_edit.state() != 0 && frame().formula_edit.end_with_saving)
            frame().formula_edit.end_with_saving();
        settle();
        // Back in the event loop, which deletes what the command let go (a
        // save's recent-files menu).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return road;
    }
    QAction* bar_button(int id) {
        for (QToolBar* b : frame().findChildren<QToolBar*>())
            for (QAction* a : b->actions())
                if (a->objectName() == QString::number(id)) return a;
        return nullptr;
    }
    // Saved by 上書き保存: no mark, no backup.
    void save() {
        run(CMD_FILE_SAVE);
        EXPECT_FALSE(files().worksheet_modified());
    }
};

}  // namespace

namespace {

// The command table in parts of its ids, each run by a program of its own
// (a copy and its paste fall into one part).
struct command_range {
    const char* name;
    int first, last;
};

void PrintTo(const command_range& r, std::ostream* os) { *os << r.name; }

struct EveryCommand : ModifiedMark, ::testing::WithParamInterface<command_range> {
    bool ours(int id) const { return id >= GetParam().first && id <= GetParam().last && !kNotRun.count(id); }
};

}  // namespace

// Every command of the table, at the places where it is enabled until one
// where it changes the worksheet: then the title has the mark, the backup
// written then stays, closing asks M0098 and キャンセル keeps the window, and
// 上書き保存 takes the mark and the backup away. One that leaves the worksheet
// as it was leaves it unmarked.
TEST_P(EveryCommand, ThatChangesTheWorksheetMarksIt) {
    timed_message_boxes boxes;
    dialog_taker taker;
    // A table, for the commands of its cells.
    ASSERT_TRUE(set(SCENE_CARET));
    run(CMD_INSERT_TABLE);
    ASSERT_GE(segment(FSEG_CHAR, 0, true), 0) << "no table was inserted";
    // A figure, for the commands of figures.
    ASSERT_TRUE(set(SCENE_CARET));
    run(CMD_START_FIGURE_EDITOR);
    ASSERT_GE(segment(FSEG_FIGURE), 0) << "no figure was placed";
    ASSERT_EQ(files().SaveWorksheetAs(), 1);
    ASSERT_FALSE(title_marked());
    // Place by place, every command not seen changing the worksheet yet
    // that is enabled there.
    std::vector<std::string> changed, unmarked, marked_for_nothing;
    std::set<int> seen, enabled;
    for (int s = SCENE_CARET; s < SCENE_COUNT; ++s) {
        bool placed = false;
        for (const int id : frame().commands().ids()) {
            if (!ours(id) || seen.count(id)) continue;
            if (!placed && !set(scene(s))) break;
            placed = true;
            if (!frame().commands().query(id).enabled) continue;
            enabled.insert(id);
            placed = false;
            const std::string before = worksheet();
            boxes.messages.clear();
            const std::string road = run(id);
            editing();
            QAction* item = frame().action(id);
            std::string name = std::to_string(id) + " " + (item ? item->text().toStdString() : "") + " (" + road +
                               ", " + kSceneNames[s] + ")";
            if (!boxes.messages.empty()) name += " after " + testing::PrintToString(boxes.numbers());
            if (worksheet() == before) {
                // Nothing changed: the mark stays as it was, so that closing
                // asks about nothing.
                if (title_marked()) {
                    // Marked: a backup written now holds what the save
                    // holds, or the command changed what the view does not
                    // show (the print table, a heading).
                    if (backup_as_saved()) marked_for_nothing.push_back(name);
                    save();
                }
                continue;
            }
            seen.insert(id);
            changed.push_back(name);
            if (!title_marked()) {
                // Closing now would lose the change without a word.
                unmarked.push_back(name);
                save();
                continue;
            }
            // The backup the timer writes holds the change until a save.
            files().BackupTick();
            EXPECT_TRUE(fs::exists(backup())) << name;
            // The worksheet as it was, for the next command, when Undo gives
            // it back (it changes the worksheet again either way).
            if (frame().commands().query(CMD_EDIT_UNDO).enabled) {
                run(CMD_EDIT_UNDO);
                if (worksheet() != before) run(CMD_EDIT_REDO);
            }
            boxes.messages.clear();
            boxes.answers = {ANSWER_CANCEL};
            ASSERT_FALSE(frame().close()) << name;
            EXPECT_EQ(boxes.numbers(), std::vector<int>{98}) << name;
            ASSERT_TRUE(frame().isVisible()) << name;
            EXPECT_TRUE(fs::exists(backup())) << name;
            save();
            EXPECT_FALSE(fs::exists(backup())) << name;
            EXPECT_FALSE(title_marked()) << name;
        }
    }
    std::vector<int> never_enabled;
    for (const int id : frame().commands().ids())
        if (ours(id) && !enabled.count(id)) never_enabled.push_back(id);
    auto lines = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) out += "  " + name + "\n";
        return out;
    };
    EXPECT_TRUE(unmarked.empty()) << "changed the worksheet without the mark:\n" << lines(unmarked);
    EXPECT_TRUE(marked_for_nothing.empty()) << "marked a worksheet left as it was:\n" << lines(marked_for_nothing);
    std::printf("%zu commands changed the worksheet:\n%s", changed.size(), lines(changed).c_str());
    std::printf("enabled at none of the places: %s\n", testing::PrintToString(never_enabled).c_str());
    // The commands of every kind of place ran.
    for (const int id : {CMD_BLOCK_PASTE, CMD_BLOCK_UP, CMD_BLOCK_DOWN, CMD_BLOCK_DELETE, CMD_BLOCK_ADD_HEADER,
                         CMD_BLOCK_ADD_FOOTER, CMD_EDIT_PASTE, CMD_TABLE_ROW_ABOVE, CMD_INSERT_PAGE_BREAK})
        if (ours(id)) {
            EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                                    [&](const std::string& c) { return c.starts_with(std::to_string(id) + " "); }))
                << id << " changed nothing";
        }
    // Undo and Redo, after a character typed (the history holds what the
    // table's commands left, or nothing after a change of mode).
    if (!ours(CMD_EDIT_UNDO) && !ours(CMD_BAR_UNDO)) return;
    ASSERT_TRUE(set(SCENE_CARET));
    QTest::keyClicks(&view(), "x");
    view().FlushTypedText();
    settle();
    EXPECT_TRUE(title_marked());
    save();
    for (const int id : {CMD_EDIT_UNDO, CMD_EDIT_REDO, CMD_BAR_UNDO, CMD_BAR_REDO}) {
        if (!ours(id)) continue;
        const std::string before = worksheet();
        ASSERT_TRUE(frame().commands().query(id).enabled) << id;
        const std::string road = run(id);
        EXPECT_NE(worksheet(), before) << id;
        EXPECT_TRUE(title_marked()) << id << " " << road;
        save();
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand,
                         ::testing::Values(command_range{"Below32900", 0, 32899},
                                           command_range{"From32900", 32900, 33079},
                                           command_range{"From33080", 33080, 33199},
                                           command_range{"From33200", 33200, 33299},
                                           command_range{"From33300", 33300, 33319},
                                           command_range{"From33320", 33320, 1 << 30}),
                         [](const ::testing::TestParamInfo<command_range>& i) { return std::string(i.param.name); });

namespace {

// The worksheet's question frames ("2 id:seq"), which the view shows and
// the package holds (beside the answers and explanations).
std::vector<std::string> mark_question_keys(const std::string& text) {
    std::vector<std::string> keys = frame_keys(text);
    std::erase_if(keys, [](const std::string& k) { return !k.starts_with("2 "); });
    return keys;
}

// A block command, then the window closed by 閉じる or by Ctrl+Q, and the
// teacher's answer to M0098.
struct block_close_case {
    const char* name;
    int command;
    bool by_exit;
    int answer;
};

void PrintTo(const block_close_case& c, std::ostream* os) { *os << c.name; }

struct BlockCommandThenClose : ModifiedMark, ::testing::WithParamInterface<block_close_case> {};

}  // namespace

// The worksheet a block command changed is asked about when the window
// closes: キャンセル keeps the window and the backup with the change, いいえ
// closes and leaves the package as it was saved, はい saves the change
// into the package and closes.
TEST_P(BlockCommandThenClose, AsksAndKeepsTheTeachersWord) {
    const block_close_case& c = GetParam();
    timed_message_boxes boxes;
    dialog_taker taker;
    ASSERT_EQ(files().SaveWorksheetAs(), 1);
    const std::string saved = package_document(package);
    ASSERT_TRUE(set(SCENE_CARET));
    if (c.command == CMD_BLOCK_PASTE) run(CMD_BLOCK_COPY);
    ASSERT_TRUE(frame().commands().query(c.command).enabled);
    run(c.command);
    const std::string changed = *view().document_text();
    ASSERT_NE(mark_question_keys(changed), mark_question_keys(saved));
    EXPECT_TRUE(title_marked());
    files().BackupTick();
    ASSERT_TRUE(fs::exists(backup()));
    boxes.messages.clear();
    boxes.answers = {c.answer};
    if (c.by_exit) {
        QTest::keyClick(&frame(), Qt::Key_Q, Qt::ControlModifier);
        QApplication::processEvents();
    } else {
        frame().close();
    }
    EXPECT_EQ(boxes.numbers(), std::vector<int>{98});
    if (c.answer == ANSWER_CANCEL) {
        EXPECT_TRUE(frame().isVisible());
        EXPECT_TRUE(title_marked());
        EXPECT_TRUE(fs::exists(backup()));
        EXPECT_EQ(package_document(package), saved);
        return;
    }
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(fs::exists(backup()));
    if (c.answer == ANSWER_NO)
        EXPECT_EQ(package_document(package), saved);
    else
        EXPECT_EQ(mark_question_keys(package_document(package)), mark_question_keys(changed));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCommandThenClose,
    ::testing::Values(block_close_case{"PasteThenExitCancel", CMD_BLOCK_PASTE, true, ANSWER_CANCEL},
                      block_close_case{"PasteThenExitNo", CMD_BLOCK_PASTE, true, ANSWER_NO},
                      block_close_case{"PasteThenExitYes", CMD_BLOCK_PASTE, true, ANSWER_YES},
                      block_close_case{"MoveDownThenCloseYes", CMD_BLOCK_DOWN, false, ANSWER_YES},
                      block_close_case{"DeleteThenCloseNo", CMD_BLOCK_DELETE, false, ANSWER_NO}),
    [](const ::testing::TestParamInfo<block_close_case>& i) { return std::string(i.param.name); });

namespace {

// The caret in the print head: no number stands before it.
void caret_in_print_head(ModifiedMark& t) {
    CPrintDoc& d = t.doc();
    d.m_blockIndexDirty = 1;
    int32_t head = -1;
    for (int k = 0; k < d.GetBlockCount() && head < 0; ++k)
        if (const fseg g = d.GetBlockSegment(d.GetBlockIdAt(k)); g.frame.frame_type == FRAME_PTHEADER)
            head = g.frame.frame_no;
    ASSERT_TRUE(PlaceCaretInBlock(t.view().context(), head));
    t.view().update();
    QApplication::processEvents();
}

// 問題用紙のヘッドを複製する in answer-sheet editing, at the sheet's head.
void duplicate_sheet_head(ModifiedMark& t) {
    t.run(CMD_MODE_ANSWER_SHEET);
    ASSERT_EQ(t.view().work_mode, WORK_MODE_ANSWER_SHEET);
    caret_in_print_head(t);
    if (t.HasFatalFailure()) return;
    t.run(CMD_DUPLICATE_SHEET_HEAD);
    EXPECT_EQ(t.view().work_mode, WORK_MODE_ANSWER_SHEET);
}

// A command or mode switch that leaves what a save keeps as it was, run at
// the place where a teacher runs it: `prepare` makes what it needs before
// the save (a table with its properties applied once, a figure, the answer
// sheet on screen), `run` runs it after the save.
struct unchanging_case {
    const char* name;
    std::function<void(ModifiedMark&)> prepare;
    std::function<void(ModifiedMark&)> run;
};

void PrintTo(const unchanging_case& c, std::ostream* os) { *os << c.name; }

struct CommandThatChangesNothing : ModifiedMark, ::testing::WithParamInterface<unchanging_case> {};

const unchanging_case kUnchangingCases[] = {
    {"PrintEditingAgainFromProblemSelection", {},
     [](ModifiedMark& t) {
         t.run(CMD_MODE_PROBLEM_SELECTION);
         t.run(CMD_MODE_PRINT_EDIT);
     }},
    {"PrintSettingsEnteredAndLeft", {},
     [](ModifiedMark& t) {
         t.run(CMD_MODE_PRINT_SETTINGS);
         t.run(CMD_MODE_PRINT_EDIT);
     }},
    {"AnswerSheetEnteredAndLeft", {},
     [](ModifiedMark& t) {
         t.run(CMD_MODE_ANSWER_SHEET);
         t.run(CMD_MODE_PRINT_EDIT);
     }},
    {"TablePropertiesAppliedUnchanged",
     [](ModifiedMark& t) {
         ASSERT_TRUE(t.set(SCENE_CARET));
         t.run(CMD_INSERT_TABLE);
         ASSERT_GE(t.segment(FSEG_CHAR, 0, true), 0) << "no table was inserted";
         // Its properties applied once: the table carries all of them.
         ASSERT_TRUE(t.set(SCENE_CELL));
         t.frame().tables().run_properties = [](CTablePropertyDialog& d) { d.table_page()->apply_button()->click(); };
         t.run(CMD_TABLE_PROPERTIES);
         t.frame().tables().run_properties = {};
     },
     [](ModifiedMark& t) {
         ASSERT_TRUE(t.set(SCENE_CELL));
         int applied = 0;
         t.frame().tables().run_properties = [&](CTablePropertyDialog& d) {
             applied += d.table_page()->OnApply();
         };
         t.run(CMD_TABLE_PROPERTIES);
         t.frame().tables().run_properties = {};
         EXPECT_EQ(applied, 1);
     }},
    {"FigureEditorLeftUnchanged",
     [](ModifiedMark& t) {
         ASSERT_TRUE(t.set(SCENE_CARET));
         t.run(CMD_START_FIGURE_EDITOR);
         ASSERT_TRUE(finish_figure_edit(t.frame()));
         ASSERT_GE(t.segment(FSEG_FIGURE), 0) << "no figure was placed";
     },
     [](ModifiedMark& t) {
         // The editor writes the figure back as it was given (VARNOに戻る).
         const fs::path log = t.out.root / "figure_editor.log";
         scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
         const int figure = t.segment(FSEG_FIGURE);
         ASSERT_GE(figure, 0);
         // A double click on the figure opens it in the editor.
         QTest::mouseDClick(&t.view(), Qt::LeftButton, {},
                            view_centre_of(t.view(), t.view().context().segs[std::size_t(figure)]));
         ASSERT_TRUE(finish_figure_edit(t.frame()));
         t.settle();
         EXPECT_NE(file_bytes(log).find("/e:"), std::string::npos) << "the editor did not run";
     }},
    {"AsteriskWhereNoNumberIs", {},
     [](ModifiedMark& t) {
         caret_in_print_head(t);
         if (t.HasFatalFailure()) return;
         t.run(CMD_NUMBER_ASTERISK);
     }},
    // In answer-sheet editing the sheet's head takes a copy of the print's
    // head: once before the save, again after it.
    {"SheetHeadOfTheOnePrintAgain", duplicate_sheet_head, duplicate_sheet_head},
};

}  // namespace

// Each command and mode switch of the table, run after a save, leaves what
// a save keeps as it was (a backup written then holds what the package
// holds); the worksheet stays unmarked: no mark in the title, and Ctrl+Q
// ends the program without asking M0098. Run over a worksheet changed
// since the save, each leaves the mark, and Ctrl+Q asks.
TEST_P(CommandThatChangesNothing, LeavesTheMarkAsItWas) {
    const unchanging_case& c = GetParam();
    timed_message_boxes boxes;
    boxes.answers = {ANSWER_YES, ANSWER_YES, ANSWER_YES};
    dialog_taker taker;
    if (c.prepare) {
        c.prepare(*this);
        if (HasFatalFailure()) return;
    }
    // A character typed and saved: the history holds a step before the save.
    ASSERT_TRUE(set(SCENE_CARET));
    QTest::keyClicks(&view(), "x");
    view().FlushTypedText();
    settle();
    ASSERT_EQ(files().SaveWorksheetAs(), 1);
    ASSERT_FALSE(title_marked());
    const std::string saved = worksheet();
    boxes.messages.clear();
    c.run(*this);
    if (HasFatalFailure()) return;
    editing();
    EXPECT_EQ(worksheet(), saved);
    files().BackupTick();
    {
        const auto now = kept(backup()), before = kept(package);
        for (const auto& [name, bytes] : now)
            EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name << "\n" << [&] { const std::string& o = before.count(name) ? before.at(name) : std::string(); std::size_t i = 0; while (i < o.size() && i < bytes.size() && o[i] == bytes[i]) ++i; std::size_t f = i > 200 ? i - 200 : 0; return bytes.substr(f, 500) + "\n----\n" + o.substr(f, 500); }();
        EXPECT_EQ(now.size(), before.size());
    }
    EXPECT_FALSE(title_marked());
    // Changed, then the command: the mark stays.
    ASSERT_TRUE(set(SCENE_CARET));
    QTest::keyClicks(&view(), "y");
    view().FlushTypedText();
    settle();
    ASSERT_TRUE(title_marked());
    c.run(*this);
    if (HasFatalFailure()) return;
    editing();
    EXPECT_TRUE(title_marked());
    boxes.messages.clear();
    boxes.answers = {ANSWER_CANCEL};
    QTest::keyClick(&frame(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(boxes.numbers(), std::vector<int>{98});
    // Saved again, then the command: Ctrl+Q ends the program without a word.
    ASSERT_TRUE(frame().isVisible());
    ASSERT_EQ(files().SaveWorksheet(), 1);
    c.run(*this);
    if (HasFatalFailure()) return;
    editing();
    EXPECT_FALSE(title_marked());
    boxes.messages.clear();
    QTest::keyClick(&frame(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(boxes.numbers(), std::vector<int>{});
    EXPECT_FALSE(frame().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandThatChangesNothing, ::testing::ValuesIn(kUnchangingCases),
                         [](const ::testing::TestParamInfo<unchanging_case>& i) { return std::string(i.param.name); });

// はい at M0098 saves; a save that fails says so once (M0075) and keeps the
// window, the worksheet and its mark.
TEST_F(ModifiedMark, AFailedSaveAtTheCloseQuestionIsToldOnce) {
    timed_message_boxes boxes;
    ASSERT_EQ(files().SaveWorksheetAs(), 1);
    ASSERT_TRUE(set(SCENE_CARET));
    QTest::keyClicks(&view(), "x");
    view().FlushTypedText();
    settle();
    ASSERT_TRUE(title_marked());
    // The package's place holds a folder with a file in it: no save can
    // put the package there, whoever runs the program.
    fs::remove(package);
    fs::create_directories(package);
    std::ofstream(package / "kept") << "x";
    boxes.messages.clear();
    boxes.answers = {ANSWER_YES};
    QTest::keyClick(&frame(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(boxes.numbers(), (std::vector<int>{98, 75}));
    EXPECT_TRUE(frame().isVisible());
    EXPECT_TRUE(title_marked());
}

namespace {

// A new user's program, its window shown, with no worksheet file.
struct UntitledWorksheet : ::testing::Test {
    scratch_folder out{"untitled_worksheet"};
    std::unique_ptr<started> s;
    void SetUp() override {
        start_program(s);
        s->frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s->frame()));
    }
};

}  // namespace

// A worksheet with no file yet is "無題" with the mark once problems are on
// it, and closing it asks; the program's title stands alone before.
TEST_F(UntitledWorksheet, IsNamedWithTheMarkOnceChangedAndAsksAtClose) {
    CMainFrame& frame = s->frame();
    frame.update_bar_states();
    EXPECT_EQ(frame.windowTitle(), "VARNO Ver.2.1.1");
    EXPECT_FALSE(frame.files().worksheet_modified());
    const std::string why = issue_sample_problems(frame, s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    frame.update_bar_states();
    EXPECT_EQ(frame.windowTitle(), "無題[*] - VARNO Ver.2.1.1");
    EXPECT_TRUE(frame.isWindowModified());
    {
        timed_message_boxes boxes;
        boxes.answers = {ANSWER_CANCEL};
        QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(boxes.numbers(), std::vector<int>{98});
        EXPECT_TRUE(frame.isVisible());
    }
    s->app.ExitInstance();
}

// Problems issued from the search window by its button 出題する, the
// teacher staying in the search: the worksheet is "無題" with the mark and
// Ctrl+Q asks M0098 before the program ends (キャンセル keeps it running).
TEST_F(UntitledWorksheet, ProblemsIssuedFromTheSearchAreAskedAboutAtCtrlQ) {
    CMainFrame& frame = s->frame();
    const std::string why = show_sample_results(frame, s->user.data_root(), out.root);
    ASSERT_TRUE(why.empty()) << why;
    auto* search = qobject_cast<CSearchMain*>(frame.search_window());
    QTreeWidgetItem* root = search->quest_page()->result_page()->tree()->topLevelItem(0);
    ASSERT_GE(root->childCount(), 3);
    for (int i = 0; i < 3; ++i) root->child(i)->setCheckState(0, Qt::Checked);
    QPushButton* issue = search->quest_page()->result_page()->issue_button();
    ASSERT_TRUE(issue->isEnabled());
    QTest::mouseClick(issue, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(frame.view()->document_text().value_or("").find("mondai-id=\"01000011\""), std::string::npos);
    frame.update_bar_states();
    EXPECT_EQ(frame.windowTitle(), "無題[*] - VARNO Ver.2.1.1");
    EXPECT_TRUE(frame.isWindowModified());
    for (const int answer : {ANSWER_CANCEL, ANSWER_NO}) {
        timed_message_boxes boxes;
        boxes.answers = {answer};
        QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(boxes.numbers(), std::vector<int>{98});
        EXPECT_EQ(frame.isVisible(), answer == ANSWER_CANCEL);
    }
    s->app.ExitInstance();
}
