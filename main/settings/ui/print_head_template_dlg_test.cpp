#include "main/settings/ui/print_head_template_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/database/database_test_support.h"

namespace fs = std::filesystem;

namespace {

// A data root with the shipped schema: two built-in heads and three of the
// teacher's, the first with a preview taller than the dialog's area.
struct template_root {
    scratch_folder dir;
    fs::path root = dir.root / "root";
    int applied = 0;
    int apply_result = 0;
    print_head_dialog_env env;
    // Each test its own folder: ctest runs them side by side.
    explicit template_root(const char* name) : dir(name) {
        widgets_test_app();
        use_built_catalogue();
        fs::create_directories(root / "Data");
        sql_db db;
        make_schema_database(db, root / "Data", kSystemDatabase);
        exec_sql(db.get(),
                 "INSERT INTO PrintHead VALUES ('00000001', '確認テスト', '<frame type=\"ptheader\"></frame>', '');"
                 "INSERT INTO PrintHead VALUES ('00000002', '小テスト', '<frame type=\"ptheader\"></frame>', '');"
                 "INSERT INTO PrintHead VALUES ('10000000', '新しいプリントヘッド1', '<frame type=\"ptheader\"></frame>', "
                 "'201503071105');"
                 "INSERT INTO PrintHead VALUES ('10000001', '新しいプリントヘッド2', '', '201601020304');"
                 "INSERT INTO PrintHead VALUES ('10000002', '新しいプリントヘッド3', '', '201601020305');");
        const fs::path folder = root / "UserCreate/PrintheadTemplate/10000000";
        fs::create_directories(folder);
        QImage tall(400, 900, QImage::Format_RGB32);
        tall.fill(Qt::white);
        EXPECT_TRUE(tall.save(QString::fromStdString((folder / "10000000.bmp").string()), "BMP"));
        env.data_root = root;
        env.apply = [this](const tagPrinthead&) {
            ++applied;
            return apply_result;
        };
    }
    std::vector<std::string> names() {
        std::vector<tagPrinthead> list;
        std::string msg;
        LoadPrintHeadTemplates(root / "Data", list, msg);
        std::vector<std::string> out;
        for (const tagPrinthead& t : list)
            out.push_back(t.name);
        return out;
    }
};

}  // namespace

// Opened after a save: the new template selected with its preview (taller
// than the area: the scroll bar shows); built-ins undated and undeletable.
TEST(CPrintHeadTemplateDlg, SelectsTheSavedTemplateWithItsPreview) {
    template_root t("head_dialog_select");
    CPrintHeadTemplateDlg d(t.env);
    d.open_mode = CPrintHeadTemplateDlg::OPEN_ID;
    d.id_to_select = "10000000";
    d.show();
    d.OnInitDialog();
    EXPECT_EQ(d.windowTitle(), "プリントヘッドのテンプレート");
    ASSERT_EQ(d.list()->topLevelItemCount(), 5);
    EXPECT_EQ(d.current_index(), 2);
    EXPECT_TRUE(d.list()->topLevelItem(2)->isSelected());
    EXPECT_EQ(d.list()->topLevelItem(2)->text(1), "2015/03/07");
    EXPECT_EQ(d.list()->topLevelItem(0)->text(1), "");
    EXPECT_TRUE(d.delete_button()->isEnabled());
    EXPECT_TRUE(d.preview()->loaded());
    EXPECT_TRUE(d.scroll_bar()->isVisible());
    EXPECT_GE(d.scroll_bar()->minimum(), 0);

    d.list()->setCurrentItem(d.list()->topLevelItem(0));
    EXPECT_FALSE(d.delete_button()->isEnabled()) << "a built-in template";
    EXPECT_FALSE(d.preview()->loaded()) << "no picture";
    EXPECT_FALSE(d.scroll_bar()->isVisible());
}

// A name change is stored (an empty one too); rows 0 and 1 keep theirs.
TEST(CPrintHeadTemplateDlg, RenameInPlace) {
    template_root t("head_dialog_rename");
    CPrintHeadTemplateDlg d(t.env);
    d.show();
    d.OnInitDialog();
    d.list()->topLevelItem(3)->setText(0, "二学期の小テスト");
    d.list()->topLevelItem(4)->setText(0, "");
    d.list()->topLevelItem(1)->setText(0, "変えた");
    EXPECT_EQ(d.list()->topLevelItem(1)->text(0), "小テスト");
    EXPECT_EQ(t.names(), (std::vector<std::string>{"確認テスト", "小テスト", "新しいプリントヘッド1",
                                                   "二学期の小テスト", ""}));
}

// 削除 after M0386: No keeps the template; Yes removes the row and its
// folder, and deleting the last row selects the one above.
TEST(CPrintHeadTemplateDlg, DeleteAsksThenRemovesRowAndFolder) {
    template_root t("head_dialog_delete");
    recording_answerer answers;
    CPrintHeadTemplateDlg d(t.env);
    d.show();
    d.OnInitDialog();
    d.list()->setCurrentItem(d.list()->topLevelItem(2));
    answers.script({ANSWER_NO});
    d.OnDelete();
    EXPECT_EQ(t.names().size(), 5u);
    answers.script({ANSWER_YES});
    d.OnDelete();
    EXPECT_EQ(t.names().size(), 4u);
    EXPECT_FALSE(fs::exists(t.root / "UserCreate/PrintheadTemplate/10000000"));
    EXPECT_EQ(d.current_index(), 2) << "the row that moved into its place";
    EXPECT_EQ(d.list()->topLevelItem(2)->text(0), "新しいプリントヘッド2");

    d.list()->setCurrentItem(d.list()->topLevelItem(3));
    answers.script({ANSWER_YES});
    d.OnDelete();
    EXPECT_EQ(d.list()->topLevelItemCount(), 3);
    EXPECT_EQ(d.current_index(), 2) << "the row above the deleted last one";
    EXPECT_TRUE(d.list()->topLevelItem(2)->isSelected());
    EXPECT_EQ(answers.messages.size(), 3u);
    EXPECT_EQ(answers.numbers(), (std::vector<int>{386, 386, 386}));
}

// 適用: a declined change keeps the dialog open; a done one closes it with
// OK. Enter in the list and Ctrl+C do nothing.
TEST(CPrintHeadTemplateDlg, ApplyClosesUnlessDeclined) {
    template_root t("head_dialog_apply");
    CPrintHeadTemplateDlg d(t.env);
    d.show();
    d.OnInitDialog();
    d.list()->setFocus();
    QTest::keyClick(d.list(), Qt::Key_Return);
    QTest::keyClick(d.list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(t.applied, 0);
    EXPECT_TRUE(d.isVisible());
    t.apply_result = 1;
    QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    EXPECT_EQ(t.applied, 1);
    EXPECT_TRUE(d.isVisible());
    t.apply_result = 0;
    QTest::mouseClick(d.apply_button(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}
