// "関数・図形エディタを起動" in the main window (offscreen) with a stand-in
// editor in the program folder's place (tests/figure_editor_stand_in): the
// sample book's problems issued into print editing, the command run at the
// caret, the window disabled while the editor runs, the figure placed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "editors/control/boundary/zentrel_calls.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/database/catalogue.h"
#include "platform/files/file_io.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/ui/editor_front.h"
#include "main/view/ui/math_dialog.h"
#include "main/view/ui/zentrel.h"
#include "platform/emf/emf_recorder.h"

namespace fs = std::filesystem;

namespace {

struct NewFigureCommand : issued_window_test {
    fs::path log = out.root / "args.log";
    NewFigureCommand() : issued_window_test("new_figure_") {}

    void SetUp() override {
        start_issued();
        if (HasFatalFailure()) return;
        use_stand_in();
        // Editing, as print editing entered from the menu leaves it.
        view().m_bEditEnabled = 1;
    }
    // The editor of this program folder is the stand-in.
    void use_stand_in() {
        const fs::path programs = out.root / "programs";
        fs::create_directories(programs / "Korrin");
        fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in",
                           programs / "Korrin" / "Plexa");
        frame().session().program_folder = programs;
    }
    const std::string& text() { return *view().document_text(); }

    // The caret behind the character before the first formula (inside a
    // problem's text), as a click there leaves it.
    void caret_in_problem() {
        if (frame().edit().host().sync) frame().edit().host().sync();
        fcmini_ctx& ctx = view().context();
        int at = -1;
        for (int i = 0; i < ctx.seg_count && at < 0; ++i)
            if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
        ASSERT_GE(at, 0);
        ctx.anchor_rec = caret_pos{};
        caret_place(ctx.caret_rec, ctx, at - 1, 2);
    }
    std::string logged() { return file_bytes(log); }
};

}  // namespace

TEST_F(NewFigureCommand, TheEditorRunsWhileTheWindowWaitsAndTheFigureIsPlaced) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    caret_in_problem();
    EXPECT_TRUE(frame().commands().query(CMD_START_FIGURE_EDITOR).enabled);
    EXPECT_TRUE(frame().commands().query(CMD_BAR_FIGURE).enabled);
    const std::size_t figures = [&] {
        std::size_t n = 0;
        for (std::size_t at = text().find("<dobj "); at != std::string::npos;
             at = text().find("<dobj ", at + 1))
            ++n;
        return n;
    }();
    // The window is disabled while the editor runs (its events still run),
    // greyed by a veil over the whole window.
    int during = -1;
    bool veiled = false;
    veil_watch look([&](QWidget* veil) {
        during = frame().isEnabled() ? 1 : 0;
        veiled = veil->parentWidget() == &frame() && veil->geometry() == frame().rect();
    });
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    EXPECT_EQ(during, 0);
    EXPECT_TRUE(veiled);
    EXPECT_TRUE(frame().isEnabled());
    EXPECT_EQ(frame().findChild<QWidget*>(kFigureEditorWaitVeil), nullptr);
    const std::string args = logged();
    EXPECT_NE(args.find("/Collabo:" + std::to_string(getpid()) + "\n"), std::string::npos) << args;
    EXPECT_NE(args.find("/zoom:100\n"), std::string::npos) << args;
    EXPECT_NE(args.find("mm\n/zoom:"), std::string::npos) << args;
    // The stand-in's 20 x 10 mm figure, framed at its bounds plus 50.
    const std::size_t at = text().find("_frm002\" ");
    ASSERT_NE(at, std::string::npos) << text();
    const std::string tag = text().substr(text().rfind('<', at), text().find("/>", at) + 2 - text().rfind('<', at));
    EXPECT_EQ(tag.rfind("<dobj ", 0), 0u) << tag;
    EXPECT_NE(tag.find("fw=\"5800\" fh=\"2900\""), std::string::npos) << tag;
    std::size_t now = 0;
    for (std::size_t p = text().find("<dobj "); p != std::string::npos; p = text().find("<dobj ", p + 1))
        ++now;
    EXPECT_EQ(now, figures + 1);
}

TEST_F(NewFigureCommand, TheViewHasTheKeysAgainWhenTheEditorReturns) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    caret_in_problem();
    frame().activateWindow();
    QApplication::setActiveWindow(&frame());
    view().setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &view());
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    ASSERT_NE(text().find("_frm002\" "), std::string::npos);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &view());
    // The next key lands in the worksheet.
    const std::size_t before = text().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    view().FlushTypedText();
    if (frame().edit().host().sync) frame().edit().host().sync();
    EXPECT_GT(text().size(), before);
}

TEST_F(NewFigureCommand, AnEditorEndingWithTwoOrMissingChangesNothing) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    caret_in_problem();
    const std::string before = text();
    {
        scoped_env code("FIGURE_STAND_IN_EXIT", "2");
        ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
        EXPECT_EQ(text(), before);
        EXPECT_FALSE(s->rec.shown(232));
    }
    fs::remove(frame().session().program_folder / "Korrin" / "Plexa");
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    EXPECT_TRUE(s->rec.shown(232));
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(frame().isEnabled());
}

namespace {

// The segment of the first composed object of a kind, or -1.
int first_segment_of(fcmini_ctx& ctx, int kind) {
    for (int i = 0; i < ctx.seg_count; ++i)
        if (ctx.segs[std::size_t(i)].kind == kind) return i;
    return -1;
}

// The object element of a part id in the worksheet text.
std::string object_tag(const std::string& text, const std::string& id) {
    const std::size_t at = text.find(id + "\" ");
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('<', at);
    return text.substr(start, text.find("/>", at) + 2 - start);
}

// An integer attribute of an element, or -1.
int attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::atoi(tag.c_str() + at + name.size() + 3);
}

}  // namespace

// "関数・図形エディタで開く" on a figure the mouse chose: enabled on the
// figure, not on a formula (where it does not run); the editor gets the part's own document, the
// larger figure it leaves replaces the object's size, and one undo brings
// the first size back.
TEST_F(NewFigureCommand, AnExistingFigureIsOpenedEditedAndTakenBackAsOneUndoStep) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    const std::string id = "_frm002";
    const std::string placed = object_tag(text(), id);
    ASSERT_NE(placed.find("fw=\"5800\" fh=\"2900\""), std::string::npos) << placed;
    if (frame().edit().host().sync) frame().edit().host().sync();
    fcmini_ctx& ctx = view().context();
    const int formula = first_segment_of(ctx, FSEG_FORMULA);
    ASSERT_GE(formula, 0);
    frame().edit().flags().selected_object = formula;
    EXPECT_FALSE(frame().commands().query(CMD_OPEN_IN_FIGURE_EDITOR).enabled);
    EXPECT_FALSE(run_figure_command(frame(), CMD_OPEN_IN_FIGURE_EDITOR));

    const int figure = first_segment_of(ctx, FSEG_FIGURE);
    ASSERT_GE(figure, 0);
    frame().edit().flags().selected_object = figure;
    EXPECT_TRUE(frame().commands().query(CMD_OPEN_IN_FIGURE_EDITOR).enabled);
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "3000,1500");
        ASSERT_TRUE(run_figure_command(frame(), CMD_OPEN_IN_FIGURE_EDITOR));
    }
    EXPECT_NE(logged().find("frm002.zqd\n"), std::string::npos) << logged();
    const std::string edited = object_tag(text(), id);
    EXPECT_GT(attribute(edited, "fw"), 5800) << edited;
    EXPECT_GT(attribute(edited, "fh"), 2900) << edited;
    // Still one figure of that part.
    EXPECT_EQ(text().find(id + "\" ", text().find(id + "\" ") + 1), std::string::npos);
    frame().commands().execute(CMD_EDIT_UNDO);
    EXPECT_EQ(object_tag(text(), id), placed);
}

// The formula edit mode with the installed formula control: enabled in a
// problem's text, it opens an edit of a new part of the caret's problem
// (the next free part number) in the control with the school type; the
// worksheet stays as it was until the edit ends.
TEST_F(NewFigureCommand, TheFormulaEditModeOpensANewFormulaPartInTheControl) {
    caret_in_problem();
    for (int id : {int(CMD_FORMULA_EDIT_MODE), int(CMD_FORMULA_EDIT_MODE_MENU), int(CMD_BAR_FORMULA)})
        EXPECT_TRUE(frame().commands().query(id).enabled) << id;
    const std::string before = text();
    ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
    ASSERT_TRUE(view().HasFormulaControl());
    EXPECT_TRUE(view().formula_editing());
    EXPECT_EQ(view().formula_edit_state().replace, 0);
    EXPECT_EQ(view().formula_edit_state().part_number, 1);
    int64_t school = -1;
    ASSERT_EQ(zentrel_call(view().formula_control()->control(), ZENTREL_GET_SCHOOL_TYPE, {}, &school), ZENTREL_OK);
    EXPECT_EQ(school, frame().session().settings.SetMode == 2 ? 1 : 0);
    // A second start while the edit is open does not open another.
    frame().commands().execute(CMD_BAR_FORMULA);
    EXPECT_EQ(view().formula_edit_state().part_number, 1);
    view().CancelFormulaEdit();
    EXPECT_FALSE(view().formula_editing());
    EXPECT_EQ(text(), before);
}

namespace {

// The segment of the figure of a part number (zero-based), or -1.
int figure_of_part(fcmini_ctx& ctx, int32_t part) {
    for (int i = 0; i < ctx.seg_count; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FIGURE && ctx.segs[std::size_t(i)].figure.part_index == part) return i;
    return -1;
}

}  // namespace

// The figure placed by the editor opens again from the worksheet: a double
// click on it, and the context menu's "関数・図形エディタで開く", start the
// editor on the part's own document with the worksheet's command line, and
// what it leaves replaces the figure; the menu's object items act on it.
TEST_F(NewFigureCommand, ADoubleClickAndTheContextMenuOpenThePlacedFigureAgain) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    const std::string id = "_frm002";
    ASSERT_NE(object_tag(text(), id).find("fw=\"5800\" fh=\"2900\""), std::string::npos) << object_tag(text(), id);
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    fs::remove(log);

    // A double click on the figure.
    int at = figure_of_part(view().context(), 1);
    ASSERT_GE(at, 0);
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "3000,1500");
        QTest::mouseDClick(&view(), Qt::LeftButton, {}, view_centre_of(view(), view().context().segs[std::size_t(at)]));
        ASSERT_TRUE(finish_figure_edit(frame()));
    }
    const std::string args = logged();
    EXPECT_NE(args.find("/e:"), std::string::npos) << args;
    EXPECT_NE(args.find("frm002.zqd\n/area:"), std::string::npos) << args;
    EXPECT_NE(args.find("mm\n/zoom:100\n/school:"), std::string::npos) << args;
    EXPECT_NE(args.find("/Collabo:" + std::to_string(getpid()) + "\n"), std::string::npos) << args;
    std::string edited = object_tag(text(), id);
    EXPECT_GT(attribute(edited, "fw"), 5800) << edited;
    EXPECT_TRUE(frame().isEnabled());

    // The context menu of the figure: its items are live and open it.
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    at = figure_of_part(view().context(), 1);
    ASSERT_GE(at, 0);
    const QPoint centre = view_centre_of(view(), view().context().segs[std::size_t(at)]);
    QTest::mouseClick(&view(), Qt::RightButton, {}, centre);
    QMenu* menu = nullptr;
    for (QMenu* m : view().findChildren<QMenu*>())
        if (m->objectName() == "540" && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* open = menu->findChild<QAction*>("33104");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    fs::remove(log);
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "4000,2000");
        open->trigger();
        menu->close();
        ASSERT_TRUE(finish_figure_edit(frame()));
    }
    EXPECT_NE(logged().find("frm002.zqd\n"), std::string::npos) << logged();
    const std::string again = object_tag(text(), id);
    EXPECT_GT(attribute(again, "fw"), attribute(edited, "fw")) << again;
    // Still one figure of that part.
    EXPECT_EQ(text().find(id + "\" ", text().find(id + "\" ") + 1), std::string::npos);
}

// The figure's menu opened on the figure itself, the caret not selecting
// it: 切り取り, コピー and 削除 are live and act on that figure: コピー puts
// it on the clipboard, 削除 takes it out in one undo step.
TEST_F(NewFigureCommand, TheFigureMenusCutCopyAndDeleteActOnTheFigureItWasOpenedOn) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    const std::string placed = text();
    ASSERT_NE(placed.find("_frm002\" "), std::string::npos);
    // The caret elsewhere, in the problem's text.
    caret_in_problem();
    auto open_menu = [&]() -> QMenu* {
        const int at = figure_of_part(view().context(), 1);
        if (at < 0) return nullptr;
        QTest::mouseClick(&view(), Qt::RightButton, {}, view_centre_of(view(), view().context().segs[std::size_t(at)]));
        for (QMenu* m : view().findChildren<QMenu*>())
            if (m->objectName() == "540" && m->isVisible()) return m;
        return nullptr;
    };
    auto choose = [&](QMenu* menu, int id) {
        QAction* item = menu->findChild<QAction*>(QString::number(id));
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        menu->close();
        for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
        if (frame().edit().host().sync) frame().edit().host().sync();
    };
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(caret_has_selection(view().context()));
    for (int id : {CMD_EDIT_CUT, CMD_EDIT_COPY, CMD_EDIT_DELETE})
        EXPECT_TRUE(menu->findChild<QAction*>(QString::number(id))->isEnabled()) << id;
    QGuiApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(choose(menu, CMD_EDIT_COPY));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->formats().isEmpty());
    EXPECT_EQ(text(), placed);
    menu = open_menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(menu, CMD_EDIT_DELETE));
    EXPECT_EQ(text().find("_frm002\" "), std::string::npos);
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    if (frame().edit().host().sync) frame().edit().host().sync();
    EXPECT_NE(text().find("_frm002\" "), std::string::npos);
    // 切り取り: on the clipboard and out of the sheet.
    view().repaint();
    caret_in_problem();
    menu = open_menu();
    ASSERT_NE(menu, nullptr);
    QGuiApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(choose(menu, CMD_EDIT_CUT));
    copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->formats().isEmpty());
    EXPECT_EQ(text().find("_frm002\" "), std::string::npos);
}

namespace {

// The dark pixels the view shows inside a segment's drawn rectangle.
int dark_pixels_over(DummyView& view, const fseg& s) {
    const QPoint a = view_client_of(view, s.drawn_x, s.drawn_y);
    const QPoint b = view_client_of(view, s.drawn_x + s.drawn_w, s.drawn_y + s.drawn_h);
    const QImage shot = view.grab().toImage();
    int dark = 0;
    for (int y = std::max(0, a.y()); y < std::min(shot.height(), b.y()); ++y)
        for (int x = std::max(0, a.x()); x < std::min(shot.width(), b.x()); ++x)
            dark += qGray(shot.pixel(x, y)) < 96;
    return dark;
}

// The first segment of a frame type, or -1.
int first_frame_of(const fcmini_ctx& ctx, int32_t type) {
    for (int i = 0; i < ctx.seg_count; ++i)
        if (fseg_base_kind(ctx.segs[std::size_t(i)].kind) == FSEG_FRAME &&
            ctx.segs[std::size_t(i)].frame.frame_type == type)
            return i;
    return -1;
}

// The dark pixels of the first page of the worksheet exported as a PDF,
// drawn by poppler; -1 when it is not written.
int pdf_page_ink(CMainFrame& frame, const fs::path& pdf) {
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return pdf.string(); };
    const int written = frame.files().ExportPdf();
    FileDialogHooks() = {};
    if (written != 1) return -1;
    const fs::path prefix = pdf.parent_path() / (pdf.stem().string() + "_page");
    const tool_run r = run_tool("/usr/bin/pdftoppm", {"-r", "96", "-gray", "-f", "1", "-l", "1", "-singlefile",
                                                     pdf.string(), prefix.string()},
                                pdf.parent_path());
    const QImage page(QString::fromStdString(prefix.string() + ".pgm"));
    if (r.status != 0 || page.isNull()) return -1;
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    return dark;
}

// A started program in the print editing of its empty first print, as a
// new teacher reaches it: the sample book chosen and no problem issued,
// プリントビューへ, then プリント編集.
struct EmptyPrintFigure : NewFigureCommand {
    void SetUp() override {
        start_program(s);
        if (HasFatalFailure()) return;
        const std::string why = show_sample_results(frame(), s->user.data_root(), out.root);
        ASSERT_TRUE(why.empty()) << why;
        use_stand_in();
        frame().resize(1200, 900);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        view().repaint();
        QToolButton* to_print = view().button(CMD_VIEW_SHOW_PRINT);
        ASSERT_TRUE(to_print && to_print->isVisible());
        QTest::mouseClick(to_print, Qt::LeftButton);
        // The workflow bar's プリント編集.
        frame().navi().OnModeCommand(CMD_MODE_PRINT_EDIT);
        ASSERT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
        ASSERT_TRUE(view().m_bEditEnabled);
        if (frame().edit().host().sync) frame().edit().host().sync();
        view().repaint();
    }
    void TearDown() override {
        FileDialogHooks() = {};
        NewFigureCommand::TearDown();
    }
    // The caret in the print title's paragraph; false when there is none.
    bool caret_in_title() {
        if (frame().edit().host().sync) frame().edit().host().sync();
        fcmini_ctx& ctx = view().context();
        const int title = first_frame_of(ctx, FRAME_PTHEADER);
        if (title < 0) return false;
        for (int i = title + 1; i < ctx.seg_count; ++i)
            if (ctx.segs[std::size_t(i)].owner_frame == ctx.segs[std::size_t(title)].owner_frame &&
                fseg_base_kind(ctx.segs[std::size_t(i)].kind) != FSEG_FRAME) {
                ctx.anchor_rec = caret_pos{};
                caret_place(ctx.caret_rec, ctx, i, 1);
                return true;
            }
        return false;
    }
};

}  // namespace

// The figure the editor leaves in a problem is drawn where it stands, and so
// is one a teacher puts at an empty print's title after テキストブロックを挿入
// there (the caret stays in the title: the figure is the print head's part).
TEST_F(NewFigureCommand, ThePlacedFigureIsDrawnInTheView) {
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    const int at = figure_of_part(view().context(), 1);
    ASSERT_GE(at, 0);
    EXPECT_GT(dark_pixels_over(view(), view().context().segs[std::size_t(at)]), 100);
}

TEST_F(EmptyPrintFigure, AFigureAtThePrintsTitleIsDrawnExportedAndKept) {
    ASSERT_TRUE(caret_in_title());
    ASSERT_TRUE(frame().commands().query(CMD_INSERT_TEXT_BLOCK).enabled);
    ASSERT_TRUE(frame().commands().execute(CMD_INSERT_TEXT_BLOCK));
    // The figure goes into the title.
    ASSERT_TRUE(caret_in_title());
    ASSERT_TRUE(frame().commands().query(CMD_START_FIGURE_EDITOR).enabled);
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    const int figure = first_segment_of(view().context(), FSEG_FIGURE);
    ASSERT_GE(figure, 0) << text();
    // The first print's head part.
    EXPECT_NE(text().find("<dobj id=\"92100001_frm001\""), std::string::npos) << text();
    EXPECT_GT(dark_pixels_over(view(), view().context().segs[std::size_t(figure)]), 100) << text();

    // The PDF export writes it (drawn by poppler): the page has more ink
    // than it has without the figure's picture.
    const fs::path picture = process_work_folder(frame().session().work_root) / "Printhead" / "001" / "QuestHead" / "frm001.emf";
    ASSERT_TRUE(fs::exists(picture));
    const int with = pdf_page_ink(frame(), out.root / "with.pdf");
    fs::rename(picture, out.root / "frm001.emf");
    const int without = pdf_page_ink(frame(), out.root / "without.pdf");
    fs::rename(out.root / "frm001.emf", picture);
    EXPECT_GT(with, without + 100) << with << " " << without;

    // Saved, and opened by the next start of the program: drawn again from
    // the package's part.
    const fs::path package = out.root / "figure.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    ASSERT_EQ(frame().files().SaveWorksheetAs(), 1);
    s->app.ExitInstance();
    std::unique_ptr<started> ended = std::move(s);
    s = std::make_unique<started>(kProgramFolder);
    s->user.set("VNdb", (ended->user.root() / ".local" / "share").string());
    ASSERT_EQ(s->app.InitInstance(), 1) << testing::PrintToString(s->rec.numbers());
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    ASSERT_TRUE(frame().files().OpenWorksheet(package));
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    const int opened = first_segment_of(view().context(), FSEG_FIGURE);
    ASSERT_GE(opened, 0) << text();
    EXPECT_GT(dark_pixels_over(view(), view().context().segs[std::size_t(opened)]), 100) << text();
    s->app.ExitInstance();
    s.reset();
}

namespace {

// The black (not coloured) pixels the view shows inside a segment's drawn
// rectangle: the picture's ink and the caret, not the blue block frames.
int black_pixels_over(DummyView& view, const fseg& s) {
    const QPoint a = view_client_of(view, s.drawn_x, s.drawn_y);
    const QPoint b = view_client_of(view, s.drawn_x + s.drawn_w, s.drawn_y + s.drawn_h);
    const QImage shot = view.grab().toImage();
    int black = 0;
    for (int y = std::max(0, a.y()); y < std::min(shot.height(), b.y()); ++y)
        for (int x = std::max(0, a.x()); x < std::min(shot.width(), b.x()); ++x) {
            const QRgb c = shot.pixel(x, y);
            black += qRed(c) < 96 && qGreen(c) < 96 && qBlue(c) < 96;
        }
    return black;
}

}  // namespace

// A figure edited again whose picture changes but not its size (the
// worksheet text stays the same) is drawn anew: the view shows the picture
// the editor left, not the page it held.
TEST_F(NewFigureCommand, AFigureEditedAgainAtItsSizeShowsItsNewPicture) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    // The part's document, as the editor's command line named it.
    const std::string args = logged();
    const std::size_t e = args.find("/e:");
    ASSERT_NE(e, std::string::npos) << args;
    const fs::path document = args.substr(e + 3, args.find('\n', e) - e - 3);
    const fs::path picture = fs::path(document).replace_extension(".emf");
    ASSERT_TRUE(fs::exists(picture)) << picture;
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().RebuildPageBitmaps();
    view().repaint();
    int at = figure_of_part(view().context(), 1);
    ASSERT_GE(at, 0);
    const int drawn = black_pixels_over(view(), view().context().segs[std::size_t(at)]);
    const std::string placed = text();

    // The same frame with nothing drawn stands in the part's place, and the
    // view shows it: a blank figure.
    {
        const gdi_rect blank_frame{0, 0, 2050, 1050};
        emf_recorder blank(&blank_frame);
        std::string msg;
        ASSERT_EQ(blank.save(picture.string(), msg), 0) << msg;
    }
    view().RebuildPageBitmaps();
    view().repaint();
    // What the place shows without the picture (at most the caret): the
    // rectangle's ink is more.
    const int blank = black_pixels_over(view(), view().context().segs[std::size_t(at)]);
    ASSERT_GT(drawn, blank + 100);

    // A double click: the editor leaves its rectangle of the same size again.
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, view_centre_of(view(), view().context().segs[std::size_t(at)]));
    ASSERT_TRUE(finish_figure_edit(frame()));
    EXPECT_EQ(text(), placed);
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    at = figure_of_part(view().context(), 1);
    ASSERT_GE(at, 0);
    EXPECT_GT(black_pixels_over(view(), view().context().segs[std::size_t(at)]), blank + 100);
}

// 元に戻す after a figure edited again at its size puts the picture the
// edit began with back, and the view shows it although the worksheet text
// is the same; やり直し shows the edited picture again.
TEST_F(NewFigureCommand, UndoAndRedoOfAFigureEditAtItsSizeShowTheirPictures) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    caret_in_problem();
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    const std::string args = logged();
    const std::size_t e = args.find("/e:");
    ASSERT_NE(e, std::string::npos) << args;
    const fs::path document = args.substr(e + 3, args.find('\n', e) - e - 3);
    const fs::path picture = fs::path(document).replace_extension(".emf");
    ASSERT_TRUE(fs::exists(picture)) << picture;
    if (frame().edit().host().sync) frame().edit().host().sync();
    const auto ink_over_figure = [&] {
        view().repaint();
        const int at = figure_of_part(view().context(), 1);
        return at < 0 ? -1 : black_pixels_over(view(), view().context().segs[std::size_t(at)]);
    };

    // The part's picture becomes a blank frame of the same size (what the
    // edit below begins with), and the view shows it.
    {
        const gdi_rect blank_frame{0, 0, 2050, 1050};
        emf_recorder blank(&blank_frame);
        std::string msg;
        ASSERT_EQ(blank.save(picture.string(), msg), 0) << msg;
    }
    view().RebuildPageBitmaps();
    const int blank = ink_over_figure();
    ASSERT_GE(blank, 0);
    std::string before_bytes, msg;
    ASSERT_EQ(read_file_nofollow(picture, before_bytes, msg), 0) << msg;

    // The editor leaves its rectangle at the same size.
    const int at = figure_of_part(view().context(), 1);
    ASSERT_GE(at, 0);
    const std::string placed = text();
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, view_centre_of(view(), view().context().segs[std::size_t(at)]));
    ASSERT_TRUE(finish_figure_edit(frame()));
    ASSERT_EQ(text(), placed);
    if (frame().edit().host().sync) frame().edit().host().sync();
    const int drawn = ink_over_figure();
    ASSERT_GT(drawn, blank + 100);
    std::string edited_bytes;
    ASSERT_EQ(read_file_nofollow(picture, edited_bytes, msg), 0) << msg;
    ASSERT_NE(edited_bytes, before_bytes);

    ASSERT_TRUE(frame().edit().commands().CanUndo());
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    std::string bytes;
    ASSERT_EQ(read_file_nofollow(picture, bytes, msg), 0) << msg;
    EXPECT_EQ(bytes, before_bytes) << "the part file the edit began with is back";
    EXPECT_LT(ink_over_figure(), blank + 100) << "the view shows the picture put back";

    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_REDO));
    ASSERT_EQ(read_file_nofollow(picture, bytes, msg), 0) << msg;
    EXPECT_EQ(bytes, edited_bytes);
    EXPECT_GT(ink_over_figure(), blank + 100) << "the view shows the edited picture again";
}

// A double click on the figure of an empty print's title opens the head's
// own document (the first print's), the one the figure was made in.
TEST_F(EmptyPrintFigure, ADoubleClickOnTheTitlesFigureOpensItsOwnDocument) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    ASSERT_TRUE(caret_in_title());
    ASSERT_TRUE(frame().commands().execute(CMD_INSERT_TEXT_BLOCK));
    ASSERT_TRUE(caret_in_title());
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    const fs::path document =
        process_work_folder(frame().session().work_root) / "Printhead" / "001" / "QuestHead" / "frm001.zqd";
    ASSERT_TRUE(fs::exists(document));
    if (frame().edit().host().sync) frame().edit().host().sync();
    view().repaint();
    const int figure = first_segment_of(view().context(), FSEG_FIGURE);
    ASSERT_GE(figure, 0);
    fs::remove(log);
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "3000,1500");
        QTest::mouseDClick(&view(), Qt::LeftButton, {},
                           view_centre_of(view(), view().context().segs[std::size_t(figure)]));
        ASSERT_TRUE(finish_figure_edit(frame()));
    }
    EXPECT_NE(logged().find("/e:" + document.string() + "\n"), std::string::npos) << logged();
    EXPECT_NE(logged().find("had:stand-in figure 2000,1000\n"), std::string::npos) << logged();
    EXPECT_EQ(first_segment_of(view().context(), FSEG_FIGURE) >= 0, true);
    EXPECT_NE(object_tag(text(), "92100001_frm001").find("fw=\"8600\""), std::string::npos)
        << object_tag(text(), "92100001_frm001");
}

// While the editor runs, the waiting window is not closed (the edit would
// be lost with it), and a click on its veil asks for the editor's window
// in front of it.
TEST_F(NewFigureCommand, TheWaitingWindowStaysOpenAndAClickOnItAsksForTheEditor) {
    scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
    scoped_env wait_env("FIGURE_STAND_IN_WAIT", "1");
    frame().resize(1200, 900);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    caret_in_problem();
    bool closed = true, shown_after = false;
    int asked = -1;
    veil_watch look([&](QWidget* veil) {
        // Tried while the wait runs (the editor takes a second).
        QTimer::singleShot(100, &frame(), [&, veil] {
            const int before = editor_front_keeper::requests();
            closed = frame().close();
            shown_after = frame().isVisible();
            QTest::mouseClick(veil, Qt::LeftButton, {}, veil->rect().center());
            QApplication::processEvents();
            asked = editor_front_keeper::requests() - before;
        });
    });
    ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(shown_after);
    EXPECT_GE(asked, 1);
    EXPECT_NE(text().find("_frm002\" "), std::string::npos);
}
