// Insertions at the edge of a style run in the main window (QTest,
// offscreen) of a new user's program holding a built worksheet:
// 大問解答欄を追加 with the caret just before a bold run closes the run with
// the paragraph in front of the field; a table, a picture or a text file
// inserted just behind the underlined all-answers heading goes behind the
// heading's paragraph. The stored text keeps its runs whole,
// composes, and one undo takes the insertion away.
#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "main/app/command_ids.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/app/ui/common/num_controls.h"
#include "main/blocks/ui/add_new_daimon.h"
#include "main/editengine/edit_validate.h"
#include "platform/files/files_test_support.h"

namespace {

// The caret on a character of a block: before it (side 1) or behind it
// (side 2).
bool caret_on_char(sheet_window& w, int32_t block, char16_t c, int side) {
    fcmini_ctx& ctx = w.ctx();
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        if (s.owner_frame != block || fseg_base_kind(s.kind) != FSEG_CHAR || s.chr.codes[0] != c) continue;
        ctx.anchor_rec = caret_pos();
        caret_place(ctx.caret_rec, ctx, i, side);
        return true;
    }
    return false;
}

std::string sound(const std::string& doc) {
    std::string why;
    std::size_t carets = 0;
    for (std::size_t at = doc.find("<caret />"); at != std::string::npos; at = doc.find("<caret />", at + 1)) ++carets;
    return validate_edited_document(doc, why, int(carets)) == 0 ? std::string() : why;
}

}  // namespace

// 大問解答欄を追加 with the caret just before a bold run (before its first
// character, or behind the character in front of it): the paragraph in front
// of the field closes the run it opened, the text behind the field has it
// open again.
TEST(InsertAtRuns, AnAnswerFieldJustBeforeABoldRun) {
    struct row {
        char16_t c;
        int side;
    };
    for (const row r : {row{u'0', 1}, row{u'問', 2}}) {
        SCOPED_TRACE(r.side);
        sheet_window w(MONDAITHENKAITO, 3, 30);
        std::string bold = w.text();
        const std::size_t at = bold.find("問02");
        ASSERT_NE(at, std::string::npos);
        bold.replace(at, std::string("問02").size(), "問<bold-s />02<bold-e />");
        ASSERT_EQ(w.view().ShowOpenedDocument(bold, w.built.style), 0) << w.view().compose_message;
        w.view().repaint();
        const std::string before = w.text();
        ASSERT_TRUE(caret_on_char(w, w.block(FRAME_MONDAI, 2), r.c, r.side));
        ASSERT_TRUE(w.enabled(CMD_ANSWER_ADD_BIG));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CAddNewDaimon*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = true;
            d->grid()->EditCount(0, "2");
            d->button(1)->click();
        });
        w.run(CMD_ANSWER_ADD_BIG);
        ASSERT_TRUE(seen);
        const std::string after = w.text();
        ASSERT_NE(after, before);
        EXPECT_EQ(sound(after), "") << after.substr(after.find("問"), 2000);
        EXPECT_EQ(after.find("<bold-s /></p>"), std::string::npos);
        // The bold characters are still bold, behind the field.
        const std::size_t table_end = after.find("</table>");
        ASSERT_NE(table_end, std::string::npos);
        EXPECT_NE(after.find("<bold-s />02<bold-e />", table_end), std::string::npos) << after.substr(table_end, 400);
        w.run(CMD_EDIT_UNDO);
        EXPECT_EQ(w.text(), before);
    }
}

// 挿入 → 表, 画像 and テキスト with the caret just behind the underlined
// all-answers heading 答・解説, each through its own dialog, the heading as
// this version writes it and as worksheets of earlier versions hold it (the
// font first, the markers without a blank before "/>"): the heading's
// paragraph stays whole and underlined up to its end, what was inserted
// follows it, the worksheet is sound, and one undo takes it away.
TEST(InsertAtRuns, BehindTheAllAnswersHeading) {
    scratch_folder files{"insert_behind_heading"};
    const fs::path picture = files.root / "dot.png";
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QString::fromStdString(picture.string())));
    const fs::path lines = files.root / "lines.txt";
    std::ofstream(lines, std::ios::binary) << "\xE4\xB8\x80\xE8\xA1\x8C\xE7\x9B\xAE\n2\n";  // 一行目, 2
    struct row {
        int command;
        const char* inserted;  // what the stored text holds behind the heading
        std::function<void(QWidget*)> answer;
    };
    const auto choose = [](const fs::path& file) {
        return [file](QWidget* d) {
            auto* f = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(f, nullptr);
            f->selectFile(QString::fromStdString(file.string()));
            QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
        };
    };
    const row rows[] = {
        {CMD_INSERT_TABLE, "<table", [](QWidget* d) {
             auto* spin = qobject_cast<CSpinDlg*>(d);
             ASSERT_NE(spin, nullptr);
             spin->accept();
         }},
        {CMD_INSERT_IMAGE, "<figure", choose(picture)},
        {CMD_INSERT_TEXT, "一行目", choose(lines)},
    };
    const std::string heading = "答・解説<ul-e /></p>";
    const std::string written = "<ul-s frame=\"thin\" /><font name=\"ＭＳ 明朝\" size=\"14.0pt\" color=\"0,0,0\" />答・解説<ul-e />";
    const char* const forms[] = {
        "",
        "<font name=\"ＭＳ 明朝\" size=\"14.0pt\" color=\"0,0,0\"/><ul-s frame=\"thin\"/>答・解説<ul-e/>",
        "<font/><ul-s/>答・解説<ul-e/>",
    };
    for (const char* form : forms)
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        SCOPED_TRACE(form);
        sheet_window w(MONDAITHENKAITO, 3, 30);
        if (*form) {
            std::string old = w.text();
            ASSERT_NE(old.find(written), std::string::npos);
            old.replace(old.find(written), written.size(), form);
            ASSERT_EQ(w.view().ShowOpenedDocument(old, w.built.style), 0) << w.view().compose_message;
            w.view().repaint();
        }
        const std::string before = w.text();
        ASSERT_TRUE(caret_on_char(w, w.block(FRAME_ZENKAITO, 0), u'説', 2));
        ASSERT_TRUE(w.enabled(r.command));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            seen = true;
            r.answer(QApplication::activeModalWidget());
        });
        w.run(r.command);
        ASSERT_TRUE(seen);
        const std::string after = w.text();
        ASSERT_NE(after, before);
        EXPECT_EQ(sound(after), "") << after.substr(after.find("zenkaito"), 1200);
        const std::size_t end = after.find(heading);
        ASSERT_NE(end, std::string::npos) << after.substr(after.find("zenkaito"), 1200);
        const std::size_t inserted = after.find(r.inserted, after.find("zenkaito"));
        EXPECT_GT(inserted, end) << after.substr(after.find("zenkaito"), 1200);
        // No run marker left of the earlier form: each run opened and closed
        // in the engine's own form.
        EXPECT_EQ(after.find("<ul-e/>"), std::string::npos) << after.substr(after.find("zenkaito"), 1200);
        EXPECT_EQ(after.find("<ul-s/>"), std::string::npos) << after.substr(after.find("zenkaito"), 1200);
        w.run(CMD_EDIT_UNDO);
        EXPECT_EQ(w.text(), before);
    }
}
