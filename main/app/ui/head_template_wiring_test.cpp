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

// The built-in templates show the pictures drawn with the program (copied
// into their folders of the data root); 適用 with the caret in a question
// says why nothing changes.
TEST(HeadTemplateCommands, BuiltInTemplatesShowTheirPreviewsAndApplyOutsideAHeadSaysWhy) {
    head_window w;
    const fs::path root = w.frame().session().data_root, data = data_folder_of(root);
    fs::create_directories(data);
    {
        // The system database as the books bring it: the schema and the
        // shipped rows, the built-in templates among them.
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        std::ifstream rows(kProgramFolder / "etc" / "template_rows.sql");
        exec_sql(db.get(), std::string(std::istreambuf_iterator<char>(rows), {}));
    }
    use_built_catalogue();
    std::vector<tagPrinthead> list;
    std::string msg;
    ASSERT_GE(LoadPrintHeadTemplates(data, list, msg), 3) << msg;
    // Each built-in picture is drawn: wider than high, with dark text on it.
    for (int k = 0; k < 3; ++k) {
        QImage drawn;
        ASSERT_TRUE(drawn.load(QString::fromStdString((kProgramFolder / "image" / "printhead" / (list[k].id + ".bmp")).string()),
                               "BMP"))
            << list[k].id;
        EXPECT_GT(drawn.width(), drawn.height()) << list[k].id;
        int dark = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) dark += qGray(drawn.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << list[k].id;
    }
    w.caret_in(FRAME_MONDAI);
    const std::string before = *w.view().document_text();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CPrintHeadTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        for (int k = 0; k < 3; ++k) {
            d->list()->setCurrentItem(d->list()->topLevelItem(k));
            EXPECT_TRUE(d->preview()->loaded()) << k;
        }
        d->list()->setCurrentItem(d->list()->topLevelItem(0));
        d->apply_button()->click();
    });
    w.s.rec.clear();
    w.frame().commands().execute(CMD_PRINT_HEAD_TEMPLATE);
    ASSERT_TRUE(seen);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(fs::exists(root / "UserCreate/PrintheadTemplate" / list[k].id / (list[k].id + ".bmp"))) << k;
    ASSERT_EQ(w.s.rec.messages.size(), 1u);
    EXPECT_NE(w.s.rec.messages[0].text.find("プリントヘッドの中にないため"), std::string::npos);
    EXPECT_EQ(*w.view().document_text(), before);
}
