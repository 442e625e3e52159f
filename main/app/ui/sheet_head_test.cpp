// 問題用紙のヘッドを複製する over a worksheet shown in the main window
// (QTest, offscreen): the all-answers heading replaced by a copy of the
// print head in print editing, the answer sheet's head replaced in
// answer-sheet editing; the part numbers of the copies follow the replaced
// head's, their files are copied under them, and a same-named picture of
// the replaced head stays for undo.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/sheet_head_duplication.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/print_head_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/block_move_commands.h"
#include "main/blocks/blocks_test_support.h"
#include "main/document/print_at_caret.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;
using namespace print_head_test;

namespace {

struct dup_window : head_window {
    head_duplication_host host(int work_mode) {
        head_duplication_host h;
        h.doc = &edit().document();
        h.commands = &edit().commands();
        h.headers = &view().print_headers();
        h.prints = view().host().prints;
        h.process_folder = process_work_folder(view().host().work_root);
        h.work_mode = work_mode;
        h.doc_kind = view().context().doc_mode;
        h.caret_frame = block_of(FRAME_PTHEADER);
        h.selected_print = 1;
        h.confirm = [] { return ShowMessage(391, MSG_YES_NO) == ANSWER_YES; };
        h.print_at_caret = [this](int32_t& index) { return FindPrintAtCaret(edit().document(), index); };
        h.recompose = [this] { return edit().commands().Compose(); };
        return h;
    }
};

}  // namespace

TEST(DuplicateSheetHead, TheAllAnswersHeadingTakesACopyOfThePrintHead) {
    dup_window w;
    ASSERT_FALSE(w.view().print_headers().answerHeadings.empty());
    // The worksheet's all-answers heading uses parts 1 and 3 of its own.
    std::string doc = *w.view().document_text();
    doc.insert(doc.find("答・解説"), "<mobj" + part("922", 1) + " fw=\"100\" fh=\"100\" /><mobj" + part("922", 3) +
                                         " fw=\"100\" fh=\"100\" />");
    ASSERT_EQ(w.view().StoreDocument(doc), 0) << w.view().compose_message;
    if (w.edit().host().sync) w.edit().host().sync();
    int rebuilt = 0;
    head_duplication_host h = w.host(WORK_MODE_PRINT_EDIT);
    h.rebuild_with_heading = [&] { ++rebuilt; };
    // No changes nothing.
    w.s.rec.script({ANSWER_NO});
    EXPECT_EQ(OnDuplicateSheetHead(h), 0);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{391});
    EXPECT_FALSE(fs::exists(w.answer_head / "frm004.zqe"));

    w.s.rec.script({ANSWER_YES});
    ASSERT_EQ(OnDuplicateSheetHead(h), 1);
    EXPECT_EQ(rebuilt, 1);
    const ZenkaitoHeader& z = w.view().print_headers().answerHeadings[0];
    EXPECT_EQ(z.keep, 1);
    const std::string heading = ucs2_to_utf8(z.frameXml);
    EXPECT_EQ(heading.rfind("<frame type=\"zenkaito\"", 0), 0u) << heading;
    EXPECT_EQ(heading.find("ptheader"), std::string::npos);
    // Parts 1 and 2 of the head become 4 and 5 behind the heading's 1 to 3.
    EXPECT_NE(heading.find(part("922", 4)), std::string::npos) << heading;
    EXPECT_NE(heading.find(part("922", 5)), std::string::npos) << heading;
    EXPECT_EQ(heading.find("921"), std::string::npos);
    EXPECT_NE(heading.find("<caret />"), std::string::npos);
    EXPECT_EQ(w.read(w.answer_head / "frm004.zqe"), "quest frm001.zqe");
    EXPECT_EQ(w.read(w.answer_head / "frm004.emf"), "quest frm001.emf");
    EXPECT_EQ(w.read(w.answer_head / "frm005.zqe"), "quest frm002.zqe");
    // The heading's own picture of the same name stays; the copy takes a
    // free name, and the heading names it.
    EXPECT_EQ(w.read(w.answer_head / "pic.png"), "answer pic.png");
    EXPECT_EQ(w.read(w.answer_head / "001_pic.png"), "quest pic.png");
    EXPECT_NE(heading.find("src=\"001_pic.png\""), std::string::npos) << heading;
}

TEST(DuplicateSheetHead, TheRebuiltWorksheetCarriesTheHeadingAsOneUndoStep) {
    dup_window w;
    const std::string before = *w.view().document_text();
    w.s.rec.script({ANSWER_YES});
    w.frame().commands().execute(CMD_DUPLICATE_SHEET_HEAD);
    const std::string& after = *w.view().document_text();
    const std::size_t z = after.find("type=\"zenkaito\"");
    ASSERT_NE(z, std::string::npos);
    EXPECT_NE(after.find("頭", z), std::string::npos) << after.substr(z, 400);
    EXPECT_NE(after.find(part("922", 1), z), std::string::npos);
    // One undo brings the heading the worksheet had back (the history
    // refits the formula sizes of the restored text, so its bytes are the
    // history's).
    w.frame().commands().execute(CMD_EDIT_UNDO);
    const std::string& undone = *w.view().document_text();
    const std::size_t heading = undone.find("type=\"zenkaito\"");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(undone.find("頭", heading), std::string::npos);
    EXPECT_NE(undone.find("答・解説", heading), std::string::npos);
    EXPECT_EQ(frames_layout(undone), frames_layout(before));
}

TEST(DuplicateSheetHead, TheAnswerSheetHeadIsReplacedAndStored) {
    dup_window w;
    // The answer sheet's head is the document's print head (parts 1 to 3);
    // the question head to copy has parts 1 and 2.
    std::string doc = *w.view().document_text();
    for (int n : {1, 2}) {
        const std::string from = part("921", n);
        doc.replace(doc.find(from), from.size(), part("921", n + 1));
    }
    doc.insert(doc.find("<mobj"), "<mobj" + part("921", 1) + " fw=\"100\" fh=\"100\" />");
    ASSERT_EQ(w.view().StoreDocument(doc), 0) << w.view().compose_message;
    if (w.edit().host().sync) w.edit().host().sync();
    w.view().print_headers().titles[0].frameXml = *utf8_to_ucs2(kHead);
    const std::string before = *w.view().document_text();
    int after_called = 0;
    head_duplication_host h = w.host(WORK_MODE_ANSWER_SHEET);
    h.after_sheet_head = [&] { ++after_called; };
    w.s.rec.script({ANSWER_YES});
    ASSERT_EQ(OnDuplicateSheetHead(h), 1) << testing::PrintToString(w.s.rec.numbers())
                                          << (w.s.rec.messages.empty() ? "" : w.s.rec.messages.back().text);
    EXPECT_EQ(after_called, 1);
    const std::string& t = *w.edit().document().m_xmlText;
    EXPECT_NE(t.find(part("921", 4)), std::string::npos);
    EXPECT_NE(t.find(part("921", 5)), std::string::npos);
    EXPECT_NE(t.find("<caret />"), std::string::npos);
    EXPECT_EQ(w.read(w.sheet_head / "frm004.zqe"), "quest frm001.zqe");
    EXPECT_EQ(w.read(w.sheet_head / "pic.png"), "sheet pic.png");
    EXPECT_EQ(w.read(w.sheet_head / "001_pic.png"), "quest pic.png");
    EXPECT_EQ(w.edit().flags().modified, 1);

    // A recomposition that fails shows M0315 and leaves the sheet as it was.
    ASSERT_EQ(w.view().StoreDocument(before), 0);
    if (w.edit().host().sync) w.edit().host().sync();
    head_duplication_host failing = w.host(WORK_MODE_ANSWER_SHEET);
    failing.recompose = [] { return -1; };
    w.s.rec.clear();
    w.s.rec.script({ANSWER_YES});
    EXPECT_EQ(OnDuplicateSheetHead(failing), 0);
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{391, 315}));
    // The sheet's head as it was (the history refits the formula sizes of
    // what it restores).
    const std::u16string restored = *utf8_to_ucs2(*w.view().document_text());
    EXPECT_EQ(HeadPartNumbers(restored, u"921", 1), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(frames_layout(*w.view().document_text()), frames_layout(before));
}

// A caret outside the answer sheet's head changes nothing, without a
// message; a print beyond the head set's entries neither.
TEST(DuplicateSheetHead, NothingToReplace) {
    dup_window w;
    const std::string before = *w.view().document_text();
    head_duplication_host h = w.host(WORK_MODE_ANSWER_SHEET);
    h.caret_frame = w.block_of(FRAME_MONDAI);
    w.s.rec.script({ANSWER_YES});
    EXPECT_EQ(OnDuplicateSheetHead(h), 0);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{391});
    EXPECT_EQ(*w.view().document_text(), before);
    w.view().print_headers().titles.clear();
    head_duplication_host beyond = w.host(WORK_MODE_ANSWER_SHEET);
    w.s.rec.script({ANSWER_YES});
    EXPECT_EQ(OnDuplicateSheetHead(beyond), 0);
    EXPECT_EQ(*w.view().document_text(), before);
}

// A head too large for the worksheet is refused by the store before any
// undo record is made: the history stays as it was.
TEST(DuplicateSheetHead, ARefusedStoreFilesNothing) {
    dup_window w;
    const std::size_t undo_before = w.edit().commands().history().undo_count();
    std::u16string huge = *utf8_to_ucs2(kHead);
    huge.insert(huge.find(u"頭"), std::u16string(9 * 1024 * 1024, u'x'));
    w.view().print_headers().titles[0].frameXml = huge;
    head_duplication_host h = w.host(WORK_MODE_ANSWER_SHEET);
    int after_called = 0;
    h.after_sheet_head = [&] { ++after_called; };
    w.s.rec.script({ANSWER_YES});
    EXPECT_EQ(OnDuplicateSheetHead(h), 0);
    EXPECT_EQ(after_called, 0);
    EXPECT_EQ(w.edit().commands().history().undo_count(), undo_before);
    bool refused = false;
    for (const shown_message& m : w.s.rec.messages) refused = refused || m.text.rfind("[M0179]", 0) == 0;
    EXPECT_TRUE(refused);
    EXPECT_FALSE(fs::exists(w.sheet_head / "frm004.zqe"));
}

// In answer-sheet editing, the duplicated head is one undo step: the paint
// that follows the command does not take the history away, and one undo
// brings the sheet's head back.
TEST(DuplicateSheetHead, TheAnswerSheetHeadUndoesInOneStep) {
    dup_window w;
    // The sheet carries page numbers, as a new user's does.
    w.view().host().prints->records[0].print_style.show_nombre = 1;
    w.frame().navi().OnModeCommand(CMD_MODE_ANSWER_SHEET);
    w.view().repaint();
    QApplication::processEvents();
    ASSERT_EQ(w.view().work_mode, WORK_MODE_ANSWER_SHEET);
    if (w.edit().host().sync) w.edit().host().sync();
    const std::string before = *w.view().document_text();
    const std::size_t head = before.find("type=\"ptheader\"");
    ASSERT_NE(head, std::string::npos);
    ASSERT_EQ(before.find("頭", head), std::string::npos);
    // A question head of text only.
    ASSERT_FALSE(w.view().print_headers().titles.empty());
    w.view().print_headers().titles[0].frameXml =
        u"<frame multicol=\"true\" type=\"ptheader\"><p text-align=\"left\">頭</p></frame>";
    ASSERT_TRUE(PlaceCaretInBlock(w.view().context(), w.block_of(FRAME_PTHEADER)));
    w.s.rec.script({ANSWER_YES});
    w.frame().commands().execute(CMD_DUPLICATE_SHEET_HEAD);
    w.view().repaint();
    QApplication::processEvents();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{391});
    const std::string after = *w.view().document_text();
    EXPECT_NE(after.find("頭", after.find("type=\"ptheader\"")), std::string::npos);
    ASSERT_TRUE(w.frame().commands().query(CMD_EDIT_UNDO).enabled);
    w.frame().commands().execute(CMD_EDIT_UNDO);
    w.view().repaint();
    QApplication::processEvents();
    const std::string undone = *w.view().document_text();
    EXPECT_EQ(undone.find("頭", undone.find("type=\"ptheader\"")), std::string::npos);
    EXPECT_EQ(frames_layout(undone), frames_layout(before));
}
