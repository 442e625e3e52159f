// The teacher's worksheet while she searches and looks at her own problems
// (QTest, offscreen, the main window as the program builds it, the sample
// book installed): two problems issued and edited, the second registered as
// her own; then My D.B.検索, a click on the own problem, 問題ビューへ, the
// refused ユーザー問題管理 and the mode switches around them leave the
// worksheet byte for byte as it was.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/app_folders.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/mydb_wiring.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/segments.h"
#include "main/database/openers.h"
#include "main/document/package_files.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/ui/manage_window.h"
#include "main/format/format_bars.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/mydb/ui/property_sheet.h"
#include "main/search/ui/mydb_page.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_ui_test_support.h"
#include "main/view/ui/dummy_view.h"
#include "main/zip/zip_archive.h"
#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace fs = std::filesystem;

namespace {

// A key that the template rows give every problem database.
constexpr const char* kOwnKey = "10101000";

struct own_sheet {
    started s{kSearchBin};
    CSearchMain* pane = nullptr;

    // The first two problems of the first chapter issued, or those of the
    // chapter whose titles are given.
    explicit own_sheet(int chapter = 0, const std::vector<QString>& titles = {}) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        EXPECT_EQ(install_book_package(kSearchBin, kSampleBookPackage, s.app.session.data_root, s.user.root()), "");
        pane = qobject_cast<CSearchMain*>(frame().search_window());
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        QCoreApplication::processEvents();
        choose_textbook(*pane);
        if (titles.empty()) {
            pick_chapter_and_tick_two(*pane);
        } else {
            QListWidget* chapters = pane->quest_page()->list_page()->list(0);
            EXPECT_GT(chapters->count(), chapter);
            QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {},
                              chapters->visualItemRect(chapters->item(chapter)).center());
            for (const QString& title : titles) {
                QTreeWidgetItem* item = result_named(title);
                EXPECT_TRUE(item) << title.toStdString();
                if (item) item->setCheckState(0, Qt::Checked);
            }
        }
        QTest::mouseClick(pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
        view().repaint();
        mode(CMD_MODE_PRINT_EDIT);
        EXPECT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    // A mode button pressed, the view painted.
    void mode(int id) {
        frame().commands().execute(id);
        view().repaint();
        QCoreApplication::processEvents();
    }
    // The worksheet as the view holds it, the teacher's typing included.
    std::string text() {
        if (frame().edit().host().sync) frame().edit().host().sync();
        return view().document_text().value_or(std::string());
    }
    // The worksheet's content: the print view and print editing write the
    // same elements with their line breaks and the spaces before a tag's
    // end apart.
    std::string content() {
        std::string t = text(), out;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t.compare(i, 2, "\r\n") == 0) {
                ++i;
                continue;
            }
            if (t.compare(i, 3, " />") == 0) {
                out += "/>";
                i += 2;
                continue;
            }
            if (t.compare(i, 2, " >") == 0) continue;
            out += t[i];
        }
        return out;
    }
    // The first character of the problem's first frame; -1 for none.
    int first_char_of(int32_t mondai_id) {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) != FSEG_FRAME || g.frame.mondai_id != mondai_id) continue;
            for (int k = i + 1; k < ctx().seg_count; ++k)
                if (ctx().segs[std::size_t(k)].kind == FSEG_CHAR) return k;
        }
        return -1;
    }
    // The caret into the first frame of the problem.
    bool caret_into(int32_t mondai_id) {
        const int first = first_char_of(mondai_id);
        if (first < 0) return false;
        caret_place(ctx().caret_rec, ctx(), first, 1);
        ctx().anchor_rec = caret_pos{};
        return true;
    }
    // The teacher's edits of the problem's first line as she makes them: a
    // click into it, ⑤ typed at the keyboard, the line selected by Home and
    // Shift+End, set in 12 pt from the size list and indented.
    void edit_problem(int32_t mondai_id) {
        const int first = first_char_of(mondai_id);
        ASSERT_GE(first, 0);
        QTest::mouseClick(&view(), Qt::LeftButton, {}, view_centre_of(view(), ctx().segs[std::size_t(first)]));
        QTest::sendKeyEvent(QTest::Click, &view(), Qt::Key_unknown, QStringLiteral("⑤"), Qt::NoModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return text().find("⑤") != std::string::npos; }, 5000)) << text();
        QTest::keyClick(&view(), Qt::Key_Home);
        QTest::keyClick(&view(), Qt::Key_End, Qt::ShiftModifier);
        QComboBox* sizes = frame().character_bar()->size_list();
        ASSERT_NE(sizes, nullptr);
        sizes->setCurrentIndex(sizes->findText("12"));
        ASSERT_TRUE(frame().commands().execute(CMD_FORMAT_SIZE));
        ASSERT_TRUE(frame().commands().execute(CMD_INDENT_INCREASE));
        view().repaint();
    }
    // The teacher's click into the print head's first line and her typing
    // there at the keyboard.
    void type_into_head(const QString& typed) {
        int head = -1;
        for (int i = 0; i < ctx().seg_count && head < 0; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_FRAME && g.frame.frame_type == FRAME_PTHEADER) head = i;
        }
        ASSERT_GE(head, 0);
        caret_place(ctx().caret_rec, ctx(), head + 1, 1);
        ctx().anchor_rec = caret_pos{};
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, &view(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return head_text().find(typed.toStdString()) != std::string::npos; }, 5000))
            << text();
    }
    // The first print head's frame as the worksheet holds it.
    std::string head_text() {
        const std::string t = text();
        const std::size_t at = t.find("type=\"ptheader\"");
        return at == std::string::npos ? std::string() : t.substr(at, t.find("</frame>", at) - at);
    }
    // The problem of the frame that holds the caret; 0 outside a problem.
    int32_t caret_problem() {
        for (int i = std::min(ctx().caret_rec.seg, ctx().seg_count - 1); i >= 0; --i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_FRAME) return g.frame.mondai_id;
        }
        return 0;
    }
    mydb_wiring* wiring() { return frame().findChild<mydb_wiring*>(); }
    // ブロック操作 → My D.B.に問題を登録する for the problem, its sheet's OK.
    void register_own(int32_t mondai_id, const char* title) {
        s.app.session.mydb.last.QuestTitle = title;
        s.app.session.mydb.last.MydbKeyID[0] = kOwnKey;
        ASSERT_TRUE(caret_into(mondai_id));
        QTimer::singleShot(0, [this] {
            CMydbQuestProperty* sheet = wiring()->sheet();
            ASSERT_TRUE(sheet);
            sheet->OnOK();
            if (wiring()->sheet() && sheet->isVisible()) sheet->done(0);
        });
        ASSERT_TRUE(frame().commands().execute(CMD_REGISTER_MYDB));
        view().repaint();
    }
    // My D.B.検索 with the level condition only, 検索実行.
    QTreeWidgetItem* search_own() {
        pane->quest_page()->condition_tabs()->setCurrentWidget(pane->quest_page()->mydb_page());
        CQuestMyDB* page = pane->quest_page()->mydb_page();
        for (int n : {0, 1, 3})
            if (page->check(n)->isChecked()) QTest::mouseClick(page->check(n), Qt::LeftButton);
        if (!page->check(2)->isChecked()) QTest::mouseClick(page->check(2), Qt::LeftButton);
        QTest::mouseClick(page->search_button(), Qt::LeftButton);
        view().repaint();
        return pane->quest_page()->result_page()->tree()->topLevelItem(0);
    }
    QTreeWidget* results() { return pane->quest_page()->result_page()->tree(); }
    // The result row whose label holds the title.
    QTreeWidgetItem* result_named(const QString& title) {
        QTreeWidgetItem* root = results()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0).contains(title)) return root->child(i);
        return nullptr;
    }
    void click(QTreeWidget* tree, QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        view().repaint();
    }
    // The view's own button (問題ビューへ, プリントビューへ).
    void press(int id) {
        QToolButton* b = view().button(id);
        ASSERT_TRUE(b && b->isEnabled()) << id;
        QTest::mouseClick(b, Qt::LeftButton);
        view().repaint();
    }
};

// The files of a saved worksheet package as name=bytes lines, the archive
// checked by unzip first.
std::vector<std::string> package_files_of(const fs::path& package, const fs::path& into) {
    const tool_run check = run_tool("/usr/bin/unzip", {"-tq", package.string()}, package.parent_path());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::string msg;
    fs::create_directories(into);
    zip_extract_options limits = PackageExtractOptions();
    EXPECT_GE(zip_extract_all(package, into, msg, {}, limits), 0) << msg;
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(into, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), into).string() + "=" + file_bytes(it->path()));
    std::sort(out.begin(), out.end());
    return out;
}

int times_in(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// The search of her own problems, then プリント設定 left every way: by
// プリント編集 with nothing changed, by 問題選択 cancelled and then
// 変更しない, and by applying a changed style. The worksheet keeps both
// problems and the teacher's edits (the head typed before the registration,
// a ⑤ typed, 12 pt, an indent).
TEST(OwnSearchWorksheet, ASearchThenPrintSettingsKeepTheWorksheet) {
    own_sheet w;
    w.type_into_head(QStringLiteral("TEST"));
    w.register_own(1000012, "連立方程式");
    ASSERT_NE(w.head_text().find("TEST"), std::string::npos) << w.head_text();
    ASSERT_TRUE(w.s.rec.shown(406)) << testing::PrintToString(w.s.rec.numbers());
    const std::string unedited = w.content();
    w.edit_problem(1000011);
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    const std::string before = w.content();
    ASSERT_NE(before, unedited);
    ASSERT_NE(before.find("⑤"), std::string::npos);
    ASSERT_NE(before.find("size=\"12.0pt\""), std::string::npos);
    ASSERT_NE(before.find("mondai-id=\"01000011\""), std::string::npos);
    ASSERT_NE(before.find("mondai-id=\"80100001\""), std::string::npos);

    struct way {
        const char* name;
        std::vector<int> answers;  // to M0018, in order
        bool change_style;
        std::vector<int> modes;  // pressed after プリント設定
    };
    const way ways[] = {
        {"back to print editing", {}, false, {CMD_MODE_PRINT_EDIT}},
        {"cancelled, then not applied", {ANSWER_CANCEL, ANSWER_NO}, true,
         {CMD_MODE_PROBLEM_SELECTION, CMD_MODE_PRINT_EDIT}},
        {"applied", {ANSWER_YES}, true, {CMD_MODE_PRINT_EDIT}},
    };
    for (const way& c : ways) {
        SCOPED_TRACE(c.name);
        if (w.view().work_mode != WORK_MODE_PROBLEM_SELECTION) w.mode(CMD_MODE_PROBLEM_SELECTION);
        QTreeWidgetItem* found = w.search_own();
        ASSERT_TRUE(found && found->childCount() >= 1);
        EXPECT_EQ(w.content(), before);
        w.mode(CMD_MODE_PRINT_SETTINGS);
        ASSERT_EQ(w.view().work_mode, WORK_MODE_PRINT_SETTINGS);
        EXPECT_GT(times_in(w.text(), "mondai-id=\"80100001\""), 0);
        if (c.change_style) w.view().edited_style().show_kotae = w.view().edited_style().show_kotae ? 0 : 1;
        w.s.rec.clear();
        for (int a : c.answers) w.s.rec.script({a});
        for (int id : c.modes) w.mode(id);
        EXPECT_EQ(w.view().work_mode, WORK_MODE_PRINT_EDIT);
        const std::string after = w.text();
        EXPECT_NE(after.find("mondai-id=\"01000011\""), std::string::npos);
        EXPECT_NE(after.find("mondai-id=\"80100001\""), std::string::npos);
        EXPECT_NE(w.head_text().find("TEST"), std::string::npos) << w.head_text();
        if (!c.change_style || c.answers.back() != ANSWER_YES) {
            w.mode(CMD_MODE_PROBLEM_SELECTION);
            EXPECT_EQ(w.content(), before);
        }
    }
}

// The own problem found, clicked and shown by 問題ビューへ: ユーザー問題管理
// refuses while the worksheet holds problems (M0393), and the way back to the
// print view and print editing finds the worksheet with its head.
TEST(OwnSearchWorksheet, APreviewAndARefusedModeKeepTheWorksheet) {
    own_sheet w;
    w.register_own(1000012, "連立方程式");
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    const std::string before = w.content();
    ASSERT_NE(before.find("ptheader"), std::string::npos);
    QTreeWidgetItem* found = w.search_own();
    ASSERT_TRUE(found && found->childCount() == 1);
    w.click(w.pane->quest_page()->result_page()->tree(), found->child(0));
    if (w.view().display_state() != DISPLAY_PROBLEM) w.press(CMD_VIEW_SHOW_PROBLEM);
    EXPECT_EQ(w.view().display_state(), DISPLAY_PROBLEM);
    w.s.rec.clear();
    w.mode(CMD_MODE_MYDB);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{393});
    EXPECT_EQ(w.view().work_mode, WORK_MODE_PROBLEM_SELECTION);
    w.press(CMD_VIEW_SHOW_PRINT);
    EXPECT_EQ(w.view().display_state(), DISPLAY_PRINT);
    EXPECT_EQ(w.content(), before);
    w.mode(CMD_MODE_PRINT_EDIT);
    EXPECT_EQ(w.view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(w.content(), before);
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    EXPECT_EQ(w.content(), before);
}

// The head she typed before registering a problem, after the search, a
// click on the result and 問題ビューへ, then プリント設定 and back to
// プリント編集: the print head is the one she typed, the worksheet as it was.
TEST(OwnSearchWorksheet, TheHeadTypedBeforeARegistrationOutlivesAPreview) {
    own_sheet w;
    w.type_into_head(QStringLiteral("TEST"));
    w.register_own(1000012, "連立方程式");
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    const std::string before = w.content();
    ASSERT_NE(w.head_text().find("TEST"), std::string::npos) << w.head_text();
    QTreeWidgetItem* found = w.search_own();
    ASSERT_TRUE(found && found->childCount() == 1);
    w.click(w.results(), found->child(0));
    if (w.view().display_state() != DISPLAY_PROBLEM) w.press(CMD_VIEW_SHOW_PROBLEM);
    ASSERT_EQ(w.view().display_state(), DISPLAY_PROBLEM);
    w.mode(CMD_MODE_PRINT_SETTINGS);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_PRINT_SETTINGS);
    EXPECT_NE(w.head_text().find("TEST"), std::string::npos) << w.head_text();
    w.mode(CMD_MODE_PRINT_EDIT);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_NE(w.head_text().find("TEST"), std::string::npos) << w.head_text();
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    EXPECT_EQ(w.content(), before);
}

// The problem view of a result is composed at the view's width, not at
// the single-problem page's narrow column; the worksheet stays.
TEST(OwnSearchWorksheet, AResultsProblemViewIsComposedAtTheViewsWidth) {
    own_sheet w;
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    const std::string before = w.content();
    w.click(w.results(), w.result_named(QStringLiteral("数の大小")));
    ASSERT_EQ(w.view().display_state(), DISPLAY_PROBLEM);
    EXPECT_GE(w.ctx().column_width_last, 28353) << "composed at 100 mm or more";
    EXPECT_LE(w.ctx().column_width_last, 51037);
    EXPECT_NE(w.text().find("mondai-id=\"01000013\""), std::string::npos);
    w.press(CMD_VIEW_SHOW_PRINT);
    EXPECT_EQ(w.content(), before);
}

// A problem that holds a formula registers cleanly: no failed composition
// after M0406, the worksheet composed with the own problem's formula, the
// caret back in the registered problem.
TEST(OwnSearchWorksheet, AProblemWithAFormulaRegistersCleanly) {
    own_sheet w(2, {QStringLiteral("移項して解く")});
    ASSERT_NE(w.text().find("mondai-id=\"01000030\""), std::string::npos);
    w.s.rec.clear();
    w.register_own(1000030, "移項して解く");
    EXPECT_TRUE(w.s.rec.shown(406)) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_FALSE(w.s.rec.shown(115)) << testing::PrintToString(w.s.rec.numbers());
    const std::string after = w.text();
    EXPECT_NE(after.find("<mobj id=\"80100001_frm"), std::string::npos) << after;
    EXPECT_GT(w.ctx().seg_count, 1);
    EXPECT_EQ(w.caret_problem(), 80100001) << "caret at segment " << w.ctx().caret_rec.seg;
}

// An own problem with a formula, off the worksheet, found by My D.B.検索
// in a later session (the work folder of the process has none of its parts)
// and clicked: the problem view shows it with its formula, its parts copied
// into the work folder's two part folders.
TEST(OwnSearchWorksheet, AnOwnProblemOfALaterSessionShowsWithItsFormula) {
    own_sheet w(2, {QStringLiteral("移項して解く")});
    w.register_own(1000030, "移項して解く");
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    w.s.rec.clear();
    w.pane->quest_page()->problem_page()->OnDeleteAll();
    ASSERT_EQ(w.s.rec.numbers(), std::vector<int>{31});
    const fs::path own = process_work_folder(w.s.app.session.work_root) / "80000000";
    fs::remove_all(own);
    QTreeWidgetItem* found = w.search_own();
    ASSERT_TRUE(found && found->childCount() == 1);
    w.s.rec.clear();
    w.click(w.results(), found->child(0));
    ASSERT_EQ(w.view().display_state(), DISPLAY_PROBLEM);
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
    const std::string shown = w.text();
    const std::string object = "<mobj id=\"80100001_";
    const std::size_t formula = shown.find(object + "frm");
    ASSERT_NE(formula, std::string::npos) << shown;
    const std::size_t name = formula + object.size();
    const std::string part = shown.substr(name, shown.find('"', name) - name);
    for (const char* folder : {"Parts", "Parts2"})
        EXPECT_TRUE(fs::exists(own / folder / "80100001_D" / (part + ".emf"))) << folder << " " << part;
}

// The teacher's afternoon in one road: the head typed, a problem registered
// as her own, 名前を付けて保存; then My D.B.検索, a click on the own problem
// and 問題ビューへ, ユーザー問題管理 refused (M0393), プリント設定 and back
// to プリント編集, 名前を付けて保存 again: the second package is the first,
// file for file and byte for byte, the head and both problems in it.
TEST(OwnSearchWorksheet, TheWorksheetSavedAfterTheLooksIsTheOneSavedBefore) {
    own_sheet w;
    w.type_into_head(QStringLiteral("TEST"));
    w.register_own(1000012, "連立方程式");
    const fs::path folder = w.s.user.root() / "saved";
    fs::create_directories(folder);
    std::string save_to;
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return save_to; };
    save_to = (folder / "before.vnus").string();
    w.s.rec.clear();
    ASSERT_EQ(w.frame().files().SaveWorksheetAs(), 1) << testing::PrintToString(w.s.rec.numbers());
    const std::string saved = w.content();

    w.mode(CMD_MODE_PROBLEM_SELECTION);
    QTreeWidgetItem* found = w.search_own();
    ASSERT_TRUE(found && found->childCount() == 1);
    w.click(w.results(), found->child(0));
    if (w.view().display_state() != DISPLAY_PROBLEM) w.press(CMD_VIEW_SHOW_PROBLEM);
    ASSERT_EQ(w.view().display_state(), DISPLAY_PROBLEM);
    w.s.rec.clear();
    w.mode(CMD_MODE_MYDB);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{393});
    ASSERT_EQ(w.view().work_mode, WORK_MODE_PROBLEM_SELECTION);
    w.s.rec.clear();
    w.mode(CMD_MODE_PRINT_SETTINGS);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_PRINT_SETTINGS) << testing::PrintToString(w.s.rec.numbers());
    w.mode(CMD_MODE_PRINT_EDIT);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(w.content(), saved);

    save_to = (folder / "after.vnus").string();
    w.s.rec.clear();
    ASSERT_EQ(w.frame().files().SaveWorksheetAs(), 1) << testing::PrintToString(w.s.rec.numbers());
    FileDialogHooks() = {};
    const std::vector<std::string> before = package_files_of(folder / "before.vnus", folder / "before");
    const std::vector<std::string> after = package_files_of(folder / "after.vnus", folder / "after");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    EXPECT_NE(saved.find("TEST"), std::string::npos);
    EXPECT_NE(saved.find("mondai-id=\"01000011\""), std::string::npos);
    EXPECT_NE(saved.find("mondai-id=\"80100001\""), std::string::npos);
}

// An own problem whose formula line is 90 wide (fw="9000"), off the
// worksheet, shown from the ユーザー問題管理 list: the preview composes at
// the view's width (100 mm to 180 mm), with the formula and without a failed
// composition.
TEST(OwnSearchWorksheet, TheManagementPreviewOfAWideFormulaIsComposedAtTheViewsWidth) {
    own_sheet w(2, {QStringLiteral("移項して解く")});
    w.register_own(1000030, "移項して解く");
    const fs::path stored = w.s.app.session.data_root / "UserCreate" / "Question" / "80100001" / "80100001.vndat";
    std::string text;
    ASSERT_EQ(read_scrambled_text(stored, text), 0);
    // The stored problem names its parts without the problem's id.
    const std::size_t formula = text.find("<mobj id=\"frm");
    ASSERT_NE(formula, std::string::npos) << text;
    const std::size_t fw = text.find("fw=\"", formula);
    ASSERT_NE(fw, std::string::npos) << text;
    text.replace(fw + 4, text.find('"', fw + 4) - (fw + 4), "9000");
    ASSERT_EQ(write_scrambled_text(text, stored), 0);
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    w.s.rec.clear();
    w.pane->quest_page()->problem_page()->OnDeleteAll();
    ASSERT_EQ(w.s.rec.numbers(), std::vector<int>{31});
    w.s.rec.clear();
    w.mode(CMD_MODE_MYDB);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_MYDB) << testing::PrintToString(w.s.rec.numbers());
    ASSERT_TRUE(w.wiring()->manage());
    w.wiring()->manage()->OnListClick(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.text().find("fw=\"9000\"") != std::string::npos; }, 10000))
        << w.text();
    w.view().repaint();
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_GE(w.ctx().column_width_last, 28353) << "composed at 100 mm or more";
    EXPECT_LE(w.ctx().column_width_last, 51037);
    int formulas = 0;
    for (int i = 0; i < w.ctx().seg_count; ++i) formulas += w.ctx().segs[std::size_t(i)].kind == FSEG_FORMULA;
    EXPECT_EQ(formulas, 1);
}

// The same own problem of a later session (the work folder of the process
// has none of its parts) shown from the ユーザー問題管理 list: the preview
// shows it with its formula, without a failed composition, its parts copied
// into the work folder's two part folders.
TEST(OwnSearchWorksheet, AnOwnProblemOfALaterSessionPreviewsInTheManagementScreen) {
    own_sheet w(2, {QStringLiteral("移項して解く")});
    w.register_own(1000030, "移項して解く");
    w.mode(CMD_MODE_PROBLEM_SELECTION);
    w.s.rec.clear();
    w.pane->quest_page()->problem_page()->OnDeleteAll();
    ASSERT_EQ(w.s.rec.numbers(), std::vector<int>{31});
    const fs::path own = process_work_folder(w.s.app.session.work_root) / "80000000";
    fs::remove_all(own);
    w.s.rec.clear();
    w.mode(CMD_MODE_MYDB);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_MYDB) << testing::PrintToString(w.s.rec.numbers());
    ASSERT_TRUE(w.wiring()->manage());
    w.wiring()->manage()->OnListClick(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.text().find("mondai-id=\"80100001\"") != std::string::npos; }, 10000))
        << w.text();
    w.view().repaint();
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
    const std::string shown = w.text();
    const std::string object = "<mobj id=\"80100001_";
    const std::size_t formula = shown.find(object + "frm");
    ASSERT_NE(formula, std::string::npos) << shown;
    const std::size_t name = formula + object.size();
    const std::string part = shown.substr(name, shown.find('"', name) - name);
    for (const char* folder : {"Parts", "Parts2"})
        EXPECT_TRUE(fs::exists(own / folder / "80100001_D" / (part + ".emf"))) << folder << " " << part;
    int formulas = 0;
    for (int i = 0; i < w.ctx().seg_count; ++i) formulas += w.ctx().segs[std::size_t(i)].kind == FSEG_FORMULA;
    EXPECT_EQ(formulas, 1);
}
