// Undo and Redo over a figure edit in the main window (offscreen) with a
// stand-in editor in the program folder's place (tests/figure_editor_stand_in):
// the part files of the figure (its document, picture and text) come back
// with the worksheet text, byte for byte, so that the picture, its size and
// its editable document always belong together; the same for the formulas
// that a size given to a selection rewrites. A picture deleted from the
// worksheet takes its file with it, and Undo brings the file back.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

#include "main/app/command_ids.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/insert_wiring.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/compose/caret_stops.h"
#include "main/database/catalogue.h"
#include "main/editengine/edit_validate.h"
#include "platform/files/files_test_support.h"
#include "main/view/ui/dummy_view.h"

namespace fs = std::filesystem;

namespace {

// The files of a part (any extension) in the work folder, by name.
std::map<std::string, std::string> figure_part_files(const fs::path& root, const std::string& stem) {
    std::map<std::string, std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().stem() == stem)
            found[it->path().lexically_relative(root).string()] = file_bytes(it->path());
    return found;
}

std::string stored_object_tag(const std::string& text, const std::string& id) {
    const std::size_t at = text.find(id + "\" ");
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('<', at);
    return text.substr(start, text.find("/>", at) + 2 - start);
}

}  // namespace

// A new figure, then the figure edited to a larger one: Undo brings the
// figure's files back as they were before the edit with the first size,
// Redo the edited files with the larger size; Undo of the new figure takes
// its files away, Redo brings them back.
TEST(ObjectUndo, TheFiguresFilesFollowUndoAndRedo) {
    scratch_folder out{"object_undo"};
    started s(kProgramFolder);
    set_program_folder(kProgramFolder);
    set_sql_settings({});
    ASSERT_EQ(s.app.InitInstance(), 1) << testing::PrintToString(s.rec.numbers());
    CMainFrame& frame = s.frame();
    DummyView& view = s.view();
    const std::string why = issue_sample_problems(frame, s.user.data_root(), out.root, 2, true, 2);
    ASSERT_TRUE(why.empty()) << why;
    const fs::path programs = out.root / "programs";
    fs::create_directories(programs / "Korrin");
    fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in", programs / "Korrin" / "Plexa");
    frame.session().program_folder = programs;
    view.m_bEditEnabled = 1;
    scoped_env log_env("FIGURE_STAND_IN_LOG", (out.root / "args.log").string());
    auto text = [&] { return *view.document_text(); };
    auto undo = [&] { frame.commands().execute(CMD_EDIT_UNDO); };
    auto redo = [&] { frame.commands().execute(CMD_EDIT_REDO); };
    const fs::path work = process_work_folder(frame.session().work_root);

    // The caret behind the character before the first formula.
    if (frame.edit().host().sync) frame.edit().host().sync();
    fcmini_ctx& ctx = view.context();
    int formula = -1;
    for (int i = 0; i < ctx.seg_count && formula < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) formula = i;
    ASSERT_GE(formula, 0);
    ctx.anchor_rec = caret_pos{};
    caret_place(ctx.caret_rec, ctx, formula - 1, 2);
    const std::string before_new = text();
    ASSERT_TRUE(figure_part_files(work, "frm002").empty());
    ASSERT_TRUE(run_figure_command(frame, CMD_START_FIGURE_EDITOR));
    const std::string id = "_frm002";
    const std::string placed = stored_object_tag(text(), id);
    ASSERT_NE(placed.find("fw=\"5800\" fh=\"2900\""), std::string::npos) << placed;
    const std::map<std::string, std::string> first = figure_part_files(work, "frm002");
    ASSERT_GE(first.size(), 2u);

    if (frame.edit().host().sync) frame.edit().host().sync();
    int figure = -1;
    for (int i = 0; i < ctx.seg_count && figure < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FIGURE) figure = i;
    ASSERT_GE(figure, 0);
    frame.edit().flags().selected_object = figure;
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "3000,1500");
        ASSERT_TRUE(run_figure_command(frame, CMD_OPEN_IN_FIGURE_EDITOR));
    }
    const std::string edited = stored_object_tag(text(), id);
    ASSERT_NE(edited, placed);
    const std::map<std::string, std::string> second = figure_part_files(work, "frm002");
    ASSERT_NE(second, first);

    undo();
    EXPECT_EQ(stored_object_tag(text(), id), placed);
    EXPECT_EQ(figure_part_files(work, "frm002"), first);
    redo();
    EXPECT_EQ(stored_object_tag(text(), id), edited);
    EXPECT_EQ(figure_part_files(work, "frm002"), second);
    undo();
    undo();
    EXPECT_EQ(text().find(id + "\" "), std::string::npos);
    EXPECT_TRUE(figure_part_files(work, "frm002").empty());
    redo();
    EXPECT_EQ(stored_object_tag(text(), id), placed);
    EXPECT_EQ(figure_part_files(work, "frm002"), first);
    redo();
    EXPECT_EQ(stored_object_tag(text(), id), edited);
    EXPECT_EQ(figure_part_files(work, "frm002"), second);
    s.app.ExitInstance();
}

// Backspace behind a picture (in the line, or floating beside the text):
// the picture's file leaves the parts folder with it unless the worksheet
// names it once more; Undo brings it back byte for byte, Redo takes it again.
TEST(ObjectUndo, ADeletedPicturesFileGoesWithItAndComesBackWithUndo) {
    scratch_folder files{"deleted_picture"};
    const fs::path dot = files.root / "dot.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(dot.string())));
    struct row {
        const char* how;
        const char* attributes;  // given to the placed picture
        bool twice;              // the worksheet names the file once more
    };
    for (const row r : {row{"inline", "", false}, row{"floating", " float=\"left\"", false},
                        row{"named twice", " float=\"left\"", true}}) {
        SCOPED_TRACE(r.how);
        sheet_window w(MONDAITHENKAITO, 3, 30);
        w.caret_in(FRAME_MONDAI, 2);
        ASSERT_EQ(InsertImageAt(w.frame(), dot), 1);
        std::string text = w.text();
        const std::size_t at = text.find("<figure src=\"dot.png\"");
        ASSERT_NE(at, std::string::npos);
        const std::size_t end = text.find("/>", at) + 2;
        const std::string element = text.substr(at, end - at - 2) + r.attributes + "/>";
        text.replace(at, end - at, element);
        if (r.twice) text.insert(text.find("説02"), element);
        ASSERT_EQ(w.view().ShowOpenedDocument(text, w.built.style), 0) << w.view().compose_message;
        ASSERT_EQ(w.view().host().enter_print_edit(), 1);
        w.view().repaint();
        if (w.frame().edit().host().sync) w.frame().edit().host().sync();
        fs::path file;
        for (auto it = fs::recursive_directory_iterator(w.work()); it != fs::recursive_directory_iterator(); ++it)
            if (it->path().filename() == "dot.png") file = it->path();
        ASSERT_FALSE(file.empty());
        const std::string bytes = file_bytes(file);
        // The caret behind the picture.
        fcmini_ctx& ctx = w.ctx();
        int picture = -1;
        for (int i = 0; i < ctx.seg_count && picture < 0; ++i)
            if (fseg_base_kind(ctx.segs[std::size_t(i)].kind) == FSEG_IMAGE) picture = i;
        ASSERT_GE(picture, 0);
        ctx.anchor_rec = caret_pos{};
        caret_place(ctx.caret_rec, ctx, picture, 2);
        const std::string before = w.text();
        QTest::keyClick(&w.view(), Qt::Key_Backspace);
        const std::string after = w.text();
        ASSERT_NE(after, before);
        const auto count = [](const std::string& t, const std::string& e) {
            std::size_t n = 0;
            for (std::size_t p = t.find(e); p != std::string::npos; p = t.find(e, p + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count(after, "src=\"dot.png\""), count(before, "src=\"dot.png\"") - 1) << before;
        EXPECT_EQ(fs::exists(file), r.twice);
        w.run(CMD_EDIT_UNDO);
        EXPECT_EQ(w.text(), before);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(file_bytes(file), bytes);
        w.run(CMD_EDIT_REDO);
        EXPECT_EQ(w.text(), after);
        EXPECT_EQ(fs::exists(file), r.twice);
    }
}

// The character bar's size chosen for a selection that holds the sample
// book's formula: the formula's part is rewritten at that size (document,
// picture, text, in each parts folder that holds it); Undo brings back the
// files as they were with the old size in the text, Redo the rewritten
// ones, byte for byte.
TEST(ObjectUndo, ASizeGivenToASelectionsFormulaUndoesItsFiles) {
    scratch_folder out{"object_undo_size"};
    started s(kProgramFolder);
    set_program_folder(kProgramFolder);
    set_sql_settings({});
    ASSERT_EQ(s.app.InitInstance(), 1) << testing::PrintToString(s.rec.numbers());
    CMainFrame& frame = s.frame();
    DummyView& view = s.view();
    const std::string why = issue_sample_problems(frame, s.user.data_root(), out.root, 2, true, 2);
    ASSERT_TRUE(why.empty()) << why;
    view.m_bEditEnabled = 1;
    ASSERT_EQ(view.CreateFormulaControl(), 1);
    view.repaint();
    const fs::path work = process_work_folder(frame.session().work_root);
    // The files of the problem's first formula part.
    const auto formula_files = [&] {
        std::map<std::string, std::string> found;
        for (const auto& [name, bytes] : figure_part_files(work, "frm001"))
            if (name.find("01000030_D") != std::string::npos) found[name] = bytes;
        return found;
    };
    const std::map<std::string, std::string> before = formula_files();
    ASSERT_GE(before.size(), 3u);
    const std::string text_before = *view.document_text();

    // The selection from the character before the formula to the one after.
    if (frame.edit().host().sync) frame.edit().host().sync();
    fcmini_ctx& ctx = view.context();
    int at = -1;
    for (int i = 0; i < ctx.seg_count && at < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
    ASSERT_GT(at, 0);
    caret_place(ctx.anchor_rec, ctx, at - 1, 1);
    caret_place(ctx.caret_rec, ctx, at + 1, 2);
    s.rec.clear();
    QComboBox* sizes = frame.character_bar()->size_list();
    ASSERT_NE(sizes, nullptr);
    const int index = sizes->findText("24");
    ASSERT_GT(index, 0);
    sizes->setCurrentIndex(index);
    emit sizes->activated(index);
    QApplication::processEvents();
    EXPECT_TRUE(s.rec.numbers().empty()) << testing::PrintToString(s.rec.numbers());
    const std::string text_after = *view.document_text();
    const std::map<std::string, std::string> after = formula_files();
    ASSERT_NE(text_after, text_before);
    ASSERT_NE(text_after.find("size=\"24"), std::string::npos);
    ASSERT_NE(after, before);

    frame.commands().execute(CMD_EDIT_UNDO);
    EXPECT_TRUE(*view.document_text() == text_before);
    EXPECT_EQ(formula_files(), before);
    frame.commands().execute(CMD_EDIT_REDO);
    EXPECT_TRUE(*view.document_text() == text_after);
    EXPECT_EQ(formula_files(), after);
    frame.commands().execute(CMD_EDIT_UNDO);
    EXPECT_EQ(formula_files(), before);
    s.app.ExitInstance();
}
