// The main window's re-import of an edited formula (offscreen): the sample
// book's equation issued into print editing, its picture replaced as a
// saved edit of the control leaves it, and the view's re-import hook run as
// the formula host runs it after the edit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QTest>
#include <QResizeEvent>
#include <fstream>
#include <map>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/formula_wiring.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/format/text_border_state.h"
#include "main/format/ui/format_wiring.h"
#include "main/view/ui/zentrel.h"
#include "main/zip/zip_archive.h"
#include "platform/emf/emf_recorder.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "tests/support/sample_book_db.h"

namespace fs = std::filesystem;

namespace {

struct FormulaReimport : issued_window_test {
    FormulaReimport() : issued_window_test("formula_reimport_") {}

    void SetUp() override {
        // The third chapter's second problem: "2x + 3 = 7" as a formula part.
        start_issued();
        if (HasFatalFailure()) return;
        ASSERT_NE(element().find("fw="), std::string::npos) << *view().document_text();
    }

    // The formula's object element in the worksheet.
    std::string element() {
        const std::string& text = *view().document_text();
        const std::size_t at = text.find("<mobj id=\"01000030_frm001\"");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("/>", at) + 2 - at);
    }
    // The formula's picture where the issuing put it.
    fs::path picture() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(process_work_folder(frame().session().work_root), ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == "frm001.emf" &&
                it->path().parent_path().filename().string().starts_with("01000030"))
                return it->path();
        return {};
    }
    // The caret before the formula, as "数式を編集" leaves it.
    void caret_at_formula() {
        fcmini_ctx& ctx = view().context();
        int at = -1;
        for (int i = 0; i < ctx.seg_count && at < 0; ++i)
            if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
        ASSERT_GE(at, 0);
        ctx.anchor_rec = caret_pos{};
        caret_before_segment(ctx, ctx.caret_rec, at);
        caret_refresh_position(ctx.caret_rec, ctx);
    }
    // The host's request after a saved edit of the formula.
    int32_t reimport() {
        formula_reimport_request r;
        r.picture = picture();
        r.part_name = "frm001";
        r.part_file = "frm001.emf";
        r.kind = FSEG_FORMULA;
        r.replace = 1;
        EXPECT_TRUE(view().reimport_formula);
        return view().reimport_formula ? view().reimport_formula(r) : -1;
    }
};

// A picture of a frame (0.01 mm) drawn with one line.
void write_picture(const fs::path& path, int32_t width, int32_t height) {
    const gdi_rect frame{0, 0, width, height};
    emf_recorder rec(&frame);
    rec.move_to(0, 0);
    rec.line_to(10, 10);
    std::string msg;
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

}  // namespace

// The sample book's figure picture (another size) left as the edited
// formula's: the element takes its size in one undo step, the caret behind it.
TEST_F(FormulaReimport, TheEditedPictureGivesTheObjectItsSizeInOneUndoStep) {
    const fs::path tree = out.root / "book";
    const fs::path book = unpack_sample_book(tree);
    std::string msg;
    fs::create_directories(tree / "parts");
    ASSERT_GT(zip_extract_all(book / "Parts" / "01000028_D.vncab", tree / "parts", msg), 0) << msg;
    ASSERT_FALSE(picture().empty());
    fs::copy_file(tree / "parts" / "01000028_D" / "frm001.emf", picture(), fs::copy_options::overwrite_existing);

    const std::string before = *view().document_text(), old_element = element();
    caret_at_formula();
    s->rec.clear();
    EXPECT_EQ(reimport(), 1) << testing::PrintToString(s->rec.numbers());
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    const std::string now = element();
    ASSERT_FALSE(now.empty());
    EXPECT_NE(now, old_element) << old_element;
    // The picture's frame of 70.56 x 23.52 mm is 200 x 67 pixels, 150 x
    // 50.25 points; the formula stands in a table cell, whose 82-point column
    // narrows it in proportion.
    EXPECT_NE(now.find("fw=\"8200\" fh=\"2800\""), std::string::npos) << now;
    EXPECT_NE(view().document_text()->find(now + "<caret />"), std::string::npos);
    EXPECT_EQ(frame().edit().flags().object_kind, FSEG_FORMULA);

    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(element(), old_element);
    EXPECT_EQ(*view().document_text(), before);
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_REDO));
    EXPECT_EQ(element(), now);
}

// A picture the worksheet cannot take asks M0269: Yes leaves the worksheet
// as it was and has the host edit again, No deletes the formula; an
// unreadable picture says M0085 and changes nothing.
TEST_F(FormulaReimport, APictureThatNoLongerFitsAsksWhetherToEditAgain) {
    ASSERT_FALSE(picture().empty());
    const std::string before = *view().document_text();
    std::ofstream(picture(), std::ios::binary | std::ios::trunc) << "not a picture";
    caret_at_formula();
    s->rec.clear();
    EXPECT_EQ(reimport(), 1);
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{85});
    EXPECT_EQ(*view().document_text(), before);

    // 1.5 m high: too high for a page also when scaled down to the column.
    write_picture(picture(), 10000, 150000);
    struct row {
        int answer;
        int32_t settled;
        bool kept;
    };
    for (const row& r : {row{ANSWER_YES, 0, true}, row{ANSWER_NO, 1, false}}) {
        caret_at_formula();
        s->rec.clear();
        // The view says the composition failed, then asks.
        s->rec.script({ANSWER_OK, r.answer});
        EXPECT_EQ(reimport(), r.settled) << r.answer;
        EXPECT_EQ(s->rec.numbers(), (std::vector<int>{115, 269}));
        EXPECT_EQ(!element().empty(), r.kept) << r.answer;
        if (r.kept) EXPECT_EQ(*view().document_text(), before);
    }
}

// The character bar's size given to a selection that holds the formula:
// its part is rewritten through the hidden control at that size, its object
// takes the new picture's size in the same edit, one undo step, as the
// characters' size.
TEST_F(FormulaReimport, ASizeGivenToASelectionRestylesItsFormulaInOneUndoStep) {
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    const fs::path first = picture();
    ASSERT_FALSE(first.empty());
    const fs::path folder = first.parent_path();
    ASSERT_TRUE(fs::exists(folder / "frm001.zqe"));
    const std::string old_one = element();
    const std::string doc_one = read_whole(folder / "frm001.zqe"), pic_one = read_whole(first);

    // The selection from the segment before the formula to the one after it.
    fcmini_ctx& ctx = view().context();
    int at = -1;
    for (int i = 0; i < ctx.seg_count && at < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
    ASSERT_GT(at, 0);
    caret_place(ctx.anchor_rec, ctx, at - 1, 1);
    caret_place(ctx.caret_rec, ctx, at + 1, 2);
    s->rec.clear();
    frame().format().format().size = 24.0f;
    ASSERT_EQ(frame().format().state().ApplyFontAttribute(3), 1) << frame().format().state().lastError;
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());

    // The part rewritten, its picture larger; the object with the new size.
    EXPECT_NE(read_whole(folder / "frm001.zqe"), doc_one);
    EXPECT_NE(read_whole(first), pic_one);
    const std::string now = element();
    const auto width = [](const std::string& e) {
        const std::size_t p = e.find("fw=\"");
        return p == std::string::npos ? -1 : std::stoi(e.substr(p + 4));
    };
    EXPECT_GT(width(now), width(old_one)) << now;
    EXPECT_NE(view().document_text()->find("size=\"24"), std::string::npos);

    // One undo step takes back the characters' size and the object's.
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(view().document_text()->find("size=\"24"), std::string::npos);
    EXPECT_EQ(element(), old_one);
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_REDO));
    EXPECT_NE(view().document_text()->find("size=\"24"), std::string::npos);
    EXPECT_EQ(element(), now);
}

// "数式を編集" enters the formula on the caret's side and leaves the
// worksheet caret on that side: the caret just before the formula (after
// the stop before it) and the caret on the formula that the right button
// chose.
TEST_F(FormulaReimport, EditFormulaKeepsTheCaretSide) {
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    view().m_bEditEnabled = 1;
    fcmini_ctx& ctx = view().context();
    int at = -1;
    for (int i = 0; i < ctx.seg_count && at < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
    ASSERT_GT(at, 0);
    struct row {
        int seg, side, chosen;
    } rows[] = {{at - 1, 2, -1}, {at, 1, at}, {at, 2, at}};
    for (const row& r : rows) {
        ctx.anchor_rec = caret_pos{};
        caret_place(ctx.caret_rec, ctx, r.seg, r.side);
        view().hit_object_index = r.chosen;
        ASSERT_EQ(view().EditFormulaAtCaret(), 1) << r.seg;
        EXPECT_TRUE(view().formula_editing()) << r.seg << "/" << r.side;
        EXPECT_EQ(view().formula_edit_state().caret_side, r.side);
        EXPECT_EQ(view().formula_control()->state.entry_side, r.side);
        EXPECT_EQ(ctx.caret_rec.side, r.side);
        EXPECT_EQ(ctx.caret_rec.seg, r.seg);
        view().CancelFormulaEdit();
        EXPECT_FALSE(view().formula_editing());
    }
}

TEST(FormulaEditWindow, MovingOrResizingTheWindowEndsAnOpenEditWithSaving) {
    widgets_test_app();
    struct {
        int state;
        int ended;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}};
    for (const auto& c : cases) {
        QWidget window;
        int ended = 0;
        formula_edit_hooks hooks;
        hooks.state = [&] { return c.state; };
        hooks.end_with_saving = [&] { ++ended; };
        EndFormulaEditOnMoveOrResize(window, hooks);
        QMoveEvent move(QPoint(10, 10), QPoint(0, 0));
        QApplication::sendEvent(&window, &move);
        QResizeEvent resize(QSize(300, 200), QSize(200, 100));
        QApplication::sendEvent(&window, &resize);
        QEvent other(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &other);
        EXPECT_EQ(ended, c.ended) << c.state;
    }
}

// Two formulas of the selection, the second typed in through the formula
// edit mode: the size rewrites both parts and both objects in one undo step.
TEST_F(FormulaReimport, ASizeGivenToASelectionRestylesEachOfItsFormulas) {
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    view().m_bEditEnabled = 1;
    view().repaint();
    fcmini_ctx& ctx = view().context();
    const auto formulas = [&] {
        std::vector<int> at;
        for (int i = 0; i < ctx.seg_count; ++i)
            if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at.push_back(i);
        return at;
    };
    ASSERT_EQ(formulas().size(), 1u);
    ctx.anchor_rec = caret_pos{};
    caret_place(ctx.caret_rec, ctx, formulas()[0] + 2, 1);
    s->rec.clear();
    ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
    ASSERT_TRUE(view().formula_editing());
    const fs::path part = view().formula_control()->state.part_folder / "frm002.emf";
    QTest::keyClicks(&view(), "y");
    QTest::keyClick(&view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
    ASSERT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    const std::vector<int> at = formulas();
    ASSERT_EQ(at.size(), 2u);

    // The parts' pictures where the issuing and the new part put them.
    const auto part_picture = [&](const std::string& name) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(process_work_folder(frame().session().work_root), ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name && it->path().parent_path().filename().string().starts_with("01000030"))
                return it->path();
        return fs::path();
    };
    const auto element_of = [&](const std::string& id) {
        const std::string& text = *view().document_text();
        const std::size_t p = text.find("<mobj id=\"" + id + "\"");
        return p == std::string::npos ? std::string() : text.substr(p, text.find("/>", p) + 2 - p);
    };
    const auto width = [](const std::string& e) {
        const std::size_t p = e.find(" fw=\"");
        return p == std::string::npos ? -1 : std::stoi(e.substr(p + 5));
    };
    const std::vector<std::string> ids{"01000030_frm001", "01000030_frm002"};
    std::vector<std::string> before, pictures;
    for (const std::string& id : ids) {
        before.push_back(element_of(id));
        pictures.push_back(read_whole(part_picture(id.substr(9) + ".emf")));
        ASSERT_FALSE(pictures.back().empty()) << id;
        ASSERT_FALSE(before.back().empty()) << id;
    }
    caret_place(ctx.anchor_rec, ctx, at[0] - 1, 1);
    caret_place(ctx.caret_rec, ctx, at[1] + 1, 2);
    s->rec.clear();
    frame().format().format().size = 24.0f;
    ASSERT_EQ(frame().format().state().ApplyFontAttribute(3), 1) << frame().format().state().lastError;
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        EXPECT_NE(read_whole(part_picture(ids[k].substr(9) + ".emf")), pictures[k]) << ids[k];
        EXPECT_GT(width(element_of(ids[k])), width(before[k])) << element_of(ids[k]);
    }
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(element_of(ids[k]), before[k]);
}

namespace {

// The files of a formula part beside its picture, by name.
std::map<std::string, std::string> formula_part_files(const fs::path& picture) {
    std::map<std::string, std::string> found;
    for (const char* extension : {".zqe", ".emf", ".txt"}) {
        fs::path p = picture;
        p.replace_extension(extension);
        if (fs::exists(p)) found[p.filename().string()] = read_whole(p);
    }
    return found;
}

}  // namespace

// A formula edited in the control and ended with Enter: Undo brings back
// the part's document, picture and text as they were with the old size,
// Redo the edited ones with the new size.
TEST_F(FormulaReimport, AnEditedFormulasFilesFollowUndoAndRedo) {
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    view().m_bEditEnabled = 1;
    view().repaint();
    const std::string old_element = element();
    caret_at_formula();
    fcmini_ctx& ctx = view().context();
    view().hit_object_index = ctx.caret_rec.seg;
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_FORMULA));
    ASSERT_TRUE(view().formula_editing());
    // The part the control edits.
    const fs::path part = view().formula_control()->state.part_folder / "frm001.emf";
    const std::map<std::string, std::string> old_files = formula_part_files(part);
    ASSERT_EQ(old_files.size(), 3u);
    QTest::keyClicks(&view(), "yy");
    QTest::keyClick(&view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
    const std::map<std::string, std::string> new_files = formula_part_files(part);
    const std::string new_element = element();
    ASSERT_NE(new_files, old_files);
    ASSERT_NE(new_element, old_element);

    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    EXPECT_EQ(element(), old_element);
    EXPECT_EQ(formula_part_files(part), old_files);
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_REDO));
    EXPECT_EQ(element(), new_element);
    EXPECT_EQ(formula_part_files(part), new_files);
}

// A new formula whose contents were deleted again before Enter is not
// placed: the worksheet stays as it was and no part files are left.
TEST_F(FormulaReimport, AnEmptiedNewFormulaIsNotPlaced) {
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    view().m_bEditEnabled = 1;
    view().repaint();
    fcmini_ctx& ctx = view().context();
    int at = -1;
    for (int i = 0; i < ctx.seg_count && at < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
    ASSERT_GE(at, 0);
    ctx.anchor_rec = caret_pos{};
    caret_place(ctx.caret_rec, ctx, at + 2, 1);
    const std::string before = *view().document_text();
    ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
    ASSERT_TRUE(view().formula_editing());
    const fs::path part = view().formula_control()->state.part_folder / "frm002.emf";
    QTest::keyClicks(&view(), "y");
    QTest::keyClick(&view(), Qt::Key_Backspace);
    QTest::keyClick(&view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
    EXPECT_EQ(view().document_text()->find("_frm002"), std::string::npos);
    EXPECT_EQ(*view().document_text(), before);
    EXPECT_TRUE(formula_part_files(part).empty());
}

namespace {

// The dark pixels the formula control's window shows.
int control_ink(DummyView& view) {
    QWidget* w = view.formula_window();
    if (!w || !w->isVisible()) return -1;
    const QImage shot = w->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 96;
    return dark;
}

}  // namespace

// "数式を編集" from the formula's context menu, chosen with the mouse, opens
// the control on the formula itself, as a double click does: the control
// shows its ink, and the part edited is the formula's own.
TEST_F(FormulaReimport, TheContextMenusEditOpensTheFormulaAsADoubleClickDoes) {
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    view().m_bEditEnabled = 1;
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    frame().activateWindow();
    QApplication::setActiveWindow(&frame());
    view().setFocus(Qt::OtherFocusReason);
    // The window's own move and size come first (they end an open edit).
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    view().repaint();
    const auto formula_centre = [&] {
        if (frame().edit().host().sync) frame().edit().host().sync();
        view().PlaceWaitingPages();
        fcmini_ctx& ctx = view().context();
        for (int i = 0; i < ctx.seg_count; ++i)
            if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) return view_centre_of(view(), ctx.segs[std::size_t(i)]);
        return QPoint(-1, -1);
    };
    // By a double click.
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, formula_centre());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().formula_editing(); }, 5000));
    QApplication::processEvents();
    const int by_double_click = control_ink(view());
    const fs::path part = view().formula_control()->state.part_folder / view().formula_control()->state.document_name;
    EXPECT_GT(by_double_click, 20);
    view().CancelFormulaEdit();
    ASSERT_FALSE(view().formula_editing());
    view().repaint();

    // By the context menu's 数式を編集, clicked.
    QTest::mouseClick(&view(), Qt::RightButton, {}, formula_centre());
    QMenu* menu = nullptr;
    for (QMenu* m : view().findChildren<QMenu*>())
        if (m->objectName() == "266" && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* edit = menu->findChild<QAction*>("33077");
    ASSERT_TRUE(edit && edit->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().formula_editing(); }, 5000));
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    EXPECT_TRUE(view().formula_editing());
    EXPECT_EQ(view().formula_control()->state.part_folder / view().formula_control()->state.document_name, part);
    EXPECT_GT(control_ink(view()), by_double_click / 2) << by_double_click;
    view().CancelFormulaEdit();
}
