// The print-head templates from the main window (QTest, offscreen) over a
// worksheet whose print head holds two formulas and a picture:
// テンプレートを保存する stores row 10000000 with the head's part files and a
// BMP preview and opens the dialog on it; 適用 of that template on the
// all-answers heading makes it a zenkaito frame with the heading's owner
// ids and the parts in its folder.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/print_head_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/blocks/blocks_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/database/database_test_support.h"
#include "main/document/files/data_root.h"
#include "main/settings/heads/head_templates.h"
#include "main/settings/ui/print_head_template_dlg.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;
using namespace print_head_test;

TEST(HeadTemplateCommands, SaveThenApplyOnTheAllAnswersHeading) {
    head_window w;
    const fs::path root = w.frame().session().data_root, data = data_folder_of(root);
    fs::create_directories(data);
    {
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        exec_sql(db.get(), "DELETE FROM PrintHead; INSERT INTO PrintHead VALUES ('00000001', '確認テスト', "
                           "'<frame type=\"ptheader\"></frame>', '')");
    }
    use_built_catalogue();

    w.caret_in(FRAME_PTHEADER);
    ASSERT_TRUE(w.frame().commands().query(CMD_SAVE_HEAD_TEMPLATE).enabled);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CPrintHeadTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        ASSERT_EQ(d->list()->topLevelItemCount(), 2);
        EXPECT_EQ(d->current_index(), 1) << "the new template selected";
        EXPECT_EQ(d->list()->topLevelItem(1)->text(0), "新しいプリントヘッド1");
        EXPECT_TRUE(d->preview()->loaded());
        d->close_button()->click();
    });
    w.frame().commands().execute(CMD_SAVE_HEAD_TEMPLATE);
    ASSERT_TRUE(seen);
    std::vector<tagPrinthead> list;
    std::string msg;
    ASSERT_EQ(LoadPrintHeadTemplates(data, list, msg), 2);
    EXPECT_EQ(list[1].id, "10000000");
    EXPECT_NE(list[1].head.find("頭"), std::string::npos) << list[1].head;
    const fs::path folder = root / "UserCreate/PrintheadTemplate/10000000";
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString((folder / "10000000.bmp").string()), "BMP"));
    EXPECT_GT(picture.width(), 100);
    EXPECT_GT(picture.height(), 10);
    for (const char* f : {"frm001.zqe", "frm001.emf", "frm001.txt", "frm002.zqe", "frm002.txt", "pic.png"})
        EXPECT_TRUE(fs::exists(folder / "Parts" / f)) << f;

    // On the all-answers heading (the default one counts as empty: no question).
    w.caret_in(FRAME_ZENKAITO);
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CPrintHeadTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        d->list()->setCurrentItem(d->list()->topLevelItem(1));
        d->apply_button()->click();
    });
    w.frame().commands().execute(CMD_PRINT_HEAD_TEMPLATE);
    ASSERT_TRUE(seen);
    const std::string text = *w.view().document_text();
    const std::size_t at = text.find("type=\"zenkaito\"");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string heading = text.substr(at, text.find("</frame>", at) - at);
    EXPECT_NE(heading.find("頭"), std::string::npos) << heading;
    EXPECT_NE(heading.find("92200001_frm00"), std::string::npos) << heading;
    EXPECT_EQ(heading.find("92100001"), std::string::npos) << heading;
    EXPECT_FALSE(w.s.rec.shown(315));
}
