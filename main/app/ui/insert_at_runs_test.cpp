// Insertions at the edge of a style run in the main window (QTest,
// offscreen) of a new user's program holding a built worksheet:
// 大問解答欄を追加 with the caret just before a bold run closes the run with
// the paragraph in front of the field. The stored text keeps its runs whole,
// composes, and one undo takes the insertion away.
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/blocks/ui/add_new_daimon.h"
#include "main/editengine/edit_validate.h"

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
