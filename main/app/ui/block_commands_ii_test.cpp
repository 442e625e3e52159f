// The block menu's clipboard, header, footer, jump, delete and merge
// commands in the main window (QTest, offscreen) of a new user's program
// holding a built worksheet: the block clipboard text of ブロックをコピー, its
// paste into the same worksheet with one undo step, the refusals, headers
// and footers through the menus, the jumps and the key steps, and the
// states of the items in the menu bar and the view's block menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/block_move_commands.h"
#include "main/app/command_ids.h"
#include "main/app/context_menus.h"
#include "main/app/ui/edit_wiring.h"
#include "main/format/ui/format_wiring.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/view_menus.h"
#include "main/blocks/blocks_test_support.h"
#include "main/commands/core/clipboard.h"
#include "main/commands/core/clipboard_block.h"
#include "main/compose/caret_stops.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/view/page_cache.h"
#include "main/view/view_state.h"
#include "platform/text/encoding.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;

// On a worksheet of 20 pages: the copy of problem 2 is its question, answer
// and explanation frames with the block's size field right; pasted at
// problem 3 it becomes 90000001 with its parts copied and its frames behind
// problem 3's of each part; the tree shows it; one undo brings the document
// and the tree back.
TEST(BlockCommandsII, CopyAndPasteABlockOnATwentyPageWorksheet) {
    sheet_window w(MONDAITHENKAITO, 36, 170);
    EXPECT_GE(w.view().page_count(), 20);
    // A part file of problem 2 in the work folder.
    const fs::path part = w.work() / "00000007" / "Parts" / "00000002_D" / "frm001.emf";
    fs::create_directories(part.parent_path());
    std::ofstream(part, std::ios::binary) << "emf";

    w.caret_in(FRAME_MONDAI, 2);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_COPY));
    w.run(CMD_BLOCK_COPY);
    const std::string block = w.clipboard_block();
    ASSERT_FALSE(block.empty());
    const std::size_t n = block.find('\0');
    ASSERT_NE(n, std::string::npos);
    uint32_t size = 0;
    for (int k = 3; k >= 0; --k) size = size << 8 | uint8_t(block[n + 1 + std::size_t(k)]);
    EXPECT_EQ(size, block.size());
    const std::string fragment = w.fragment_of(block);
    EXPECT_EQ(layout(fragment), frames_of(w.text(), 2));
    EXPECT_EQ(layout(fragment), "m2 o2 k2");

    const std::string before = w.text();
    const std::vector<std::string> tree_before = w.tree_problems();
    w.caret_in(FRAME_MONDAI, 3);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_PASTE));
    w.run(CMD_BLOCK_PASTE);
    EXPECT_TRUE(w.s.rec.numbers().empty()) << (w.s.rec.messages.empty() ? "" : w.s.rec.messages[0].text);
    const std::string l = frames_layout(w.text());
    EXPECT_NE(l.find("m3.2 m1 m4"), std::string::npos) << l;
    EXPECT_NE(w.text().find("mondai-id=\"90000001\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(w.work() / "Original" / "Parts" / "90000001_D" / "frm001.emf"));
    const std::vector<std::string> tree_after = w.tree_problems();
    EXPECT_EQ(tree_after.size(), tree_before.size() + 1);
    EXPECT_NE(std::find(tree_after.begin(), tree_after.end(), "90000001"), tree_after.end());

    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(w.tree_problems(), tree_before);
}

// Without explanations in the worksheet the copy brings them, built from
// the problem array.
TEST(BlockCommandsII, TheCopyBuildsTheExplanationsTheWorksheetLacks) {
    sheet_window w(MONDAITHENKAITO, 4, 40, false);
    EXPECT_EQ(frames_of(w.text(), 2), "m2 o2");
    w.caret_in(FRAME_MONDAI, 2);
    w.run(CMD_BLOCK_COPY);
    const std::string fragment = w.fragment_of(w.clipboard_block());
    EXPECT_EQ(layout(fragment), "m2 o2 k2");
    EXPECT_NE(fragment.find("説02"), std::string::npos);
}

// ヘッダを追加する and フッタを追加する through the menu: the new frame holds
// the caret, the character bar is reset, one undo takes it away; a footer
// of a large problem follows its small problems.
TEST(BlockCommandsII, HeadersAndFootersThroughTheMenu) {
    sheet_window w(MONDAITHENKAITO, 4, 40);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 3);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_ADD_HEADER));
    w.frame().format().format().bold = 1;
    w.run(CMD_BLOCK_ADD_HEADER);
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_NE(frames_layout(w.text()).find("m2 H3 m3 m3.1"), std::string::npos) << frames_layout(w.text());
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_B_QU_HEADER), 3, 0));
    EXPECT_EQ(w.frame().format().format().bold, 0);
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);

    w.caret_in(FRAME_MONDAI, 3);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_ADD_FOOTER));
    w.run(CMD_BLOCK_ADD_FOOTER);
    EXPECT_NE(frames_layout(w.text()).find("m3.2 F3 m4"), std::string::npos) << frames_layout(w.text());
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_B_QU_FOOTER), 3, 0));
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
}

// A right click on a picture that floats beside problem 1's question opens
// the image menu; its 削除 takes the picture out of the worksheet and one
// undo brings it back. The picture's file stays in the problem's parts
// folder, so that the undone worksheet shows it again.
TEST(BlockCommandsII, AnchoredPictureGoesThroughTheImageMenu) {
    sheet_window w(MONDAITHENKAITO, 2, 40);
    std::string text = w.text();
    const std::size_t frame = text.find("type=\"mondai\"");
    ASSERT_NE(frame, std::string::npos);
    const std::size_t para = text.find("<p", frame);
    ASSERT_NE(para, std::string::npos);
    const std::string figure = "<figure src=\"zu.png\" width=\"90pt\" height=\"60pt\" float=\"right\" />";
    text.insert(text.find('>', para) + 1, figure);
    ASSERT_EQ(w.view().ShowOpenedDocument(text, w.built.style), 0) << w.view().compose_message;
    w.view().repaint();
    const std::string before = w.text();
    ASSERT_NE(before.find("zu.png"), std::string::npos);
    const fs::path file = w.work() / "00000007" / "Parts" / "zu.png";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "png";

    int picture = -1;
    for (int i = 0; i < w.ctx().seg_count && picture < 0; ++i) {
        const fseg& g = w.ctx().segs[std::size_t(i)];
        if (fseg_base_kind(g.kind) == FSEG_IMAGE && g.float_side > 0) picture = i;
    }
    ASSERT_GE(picture, 0);
    const fseg& g = w.ctx().segs[std::size_t(picture)];
    const page_area_geometry& a = w.view().area_geometry();
    const QPoint at(a.page_left - a.scroll_x + pt100_to_pixel(g.drawn_x + g.drawn_w / 2, w.view().zoom()),
                    a.page_top - a.scroll_y + pt100_to_pixel(g.drawn_y + g.drawn_h / 2, w.view().zoom()) +
                        page_display_shift(w.view().display_state(), w.view().zoom()));
    // A click elsewhere marks nothing.
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, QPoint(at.x() - 400, at.y()));
    EXPECT_EQ(w.view().anchored_image_click, 0);
    QTest::mouseClick(&w.view(), Qt::RightButton, {}, at);
    EXPECT_EQ(w.view().anchored_image_click, picture + 1);
    QMenu* menu = w.view().findChild<QMenu*>("536");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* remove = menu->actions().front();
    EXPECT_EQ(remove->text(), "削除");
    EXPECT_TRUE(remove->isEnabled());
    // Under a real display the screen with the menu open can be kept.
    const char* shots = std::getenv("VARNO_SHOT_DIR");
    auto shot = [shots](const char* name) {
        if (!shots) return;
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/" + name);
    };
    shot("image_menu.png");
    remove->trigger();
    menu->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.s.rec.numbers().empty()) << (w.s.rec.messages.empty() ? "" : w.s.rec.messages[0].text);
    EXPECT_EQ(w.text().find("zu.png"), std::string::npos);
    EXPECT_EQ(w.view().anchored_image_click, 0);
    EXPECT_TRUE(fs::is_regular_file(file));
    shot("deleted.png");
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
    shot("undone.png");
}

// The jumps between a problem, its explanation and its answer, and the
// steps of the keys: Ctrl+Down past the last block comes round to the first
// problem; Alt+Shift+Down visits the questions, then the explanations.
TEST(BlockCommandsII, JumpsAndKeySteps) {
    sheet_window w(MONDAITHENKAITO, 3, 40);
    w.caret_in(FRAME_MONDAI, 2);
    ASSERT_TRUE(w.enabled(CMD_JUMP_EXPLANATION));
    w.run(CMD_JUMP_EXPLANATION);
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_KAITO), 2, 0));
    w.run(CMD_JUMP_ANSWER);
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_KOTAE), 2, 0));
    w.run(CMD_JUMP_PROBLEM);
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_MONDAI), 2, 0));

    // The keys reach the steps.
    w.caret_in(FRAME_KAITO, 3, 2);
    w.frame().activateWindow();
    QTest::keyClick(&w.view(), Qt::Key_Down, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_MONDAI), 1, 0));
    std::vector<std::string> visited;
    for (int k = 0; k < 4; ++k) {
        QTest::keyClick(&w.view(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        const auto [type, mondai, seq] = w.caret_frame();
        visited.push_back((type == FRAME_MONDAI ? "m" : type == FRAME_KAITO ? "k" : "?") + std::to_string(mondai));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"m2", "m3", "k1", "k2"}));
}

// Every block command's state in the menu bar and in the view's block menu
// (265) at a problem, and nothing at the print head.
TEST(BlockCommandsII, MenuStatesAndTheBlockMenu) {
    sheet_window w(MONDAITHENKAITO, 3, 40);
    w.caret_in(FRAME_MONDAI, 3);
    w.frame().update_command_states();
    for (int id : {CMD_BLOCK_COPY, CMD_BLOCK_DELETE, CMD_BLOCK_ADD_HEADER, CMD_BLOCK_ADD_FOOTER, CMD_JUMP_ANSWER,
                   CMD_JUMP_EXPLANATION, CMD_PROBLEM_PROPERTIES})
        EXPECT_TRUE(w.frame().action(id)->isEnabled()) << id;
    EXPECT_FALSE(w.frame().action(CMD_JUMP_PROBLEM)->isEnabled());
    EXPECT_FALSE(w.frame().action(CMD_MERGE_BIG_PROBLEMS)->isEnabled());
    view_hit hit;
    hit.border_frame_type = FRAME_MONDAI;
    hit.inside_frame = true;
    QMenu* menu = OnViewContextMenu(w.frame(), hit, QPoint(), false);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QString::number(CONTEXT_BLOCK));
    auto item = [&](int id) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == id || a->objectName() == QString::number(id)) return a;
        return nullptr;
    };
    ASSERT_NE(item(CMD_BLOCK_ADD_HEADER), nullptr);
    EXPECT_TRUE(item(CMD_BLOCK_ADD_HEADER)->isEnabled());
    EXPECT_TRUE(item(CMD_BLOCK_DELETE)->isEnabled());
    EXPECT_FALSE(item(CMD_JUMP_PROBLEM)->isEnabled());
    delete menu;
    w.caret_in(FRAME_PTHEADER, 0);
    for (int id : {CMD_BLOCK_COPY, CMD_BLOCK_PASTE, CMD_BLOCK_DELETE, CMD_BLOCK_ADD_HEADER, CMD_JUMP_ANSWER})
        EXPECT_FALSE(w.enabled(id)) << id;
}

// A right click on a problem's border while the caret stands in the print
// head: the block menu is that problem's, its commands as live as for the
// caret in it, and the caret goes into the problem, on which ヘッダを追加する
// then acts.
TEST(BlockCommandsII, TheBordersMenuIsTheMenuOfTheBlockUnderThePointer) {
    sheet_window w(MONDAITHENKAITO, 3, 40);
    w.caret_in(FRAME_PTHEADER, 0);
    w.view().repaint();
    const int32_t problem = w.block(FRAME_MONDAI, 3);
    int part = -1;
    for (int i = 1; i < w.ctx().seg_count && part < 0; ++i) {
        const fseg& g = w.ctx().segs[std::size_t(i)];
        if (g.kind == FSEG_FRAME && g.nest_depth == 0 && g.frame.frame_no == problem) part = i;
    }
    ASSERT_GT(part, 0);
    const fseg g = w.ctx().segs[std::size_t(part)];
    // On its left edge, halfway down.
    const page_area_geometry& a = w.view().area_geometry();
    const QPoint at(a.page_left - a.scroll_x + pt100_to_pixel(g.drawn_x, w.view().zoom()),
                    a.page_top - a.scroll_y + pt100_to_pixel(g.drawn_y + g.drawn_h / 2, w.view().zoom()) +
                        page_display_shift(w.view().display_state(), w.view().zoom()));
    QTest::mouseClick(&w.view(), Qt::RightButton, {}, at);
    QMenu* menu = nullptr;
    for (QMenu* m : w.view().findChildren<QMenu*>())
        if (m->objectName() == QString::number(CONTEXT_BLOCK) && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(w.caret_frame(), std::make_tuple(int32_t(FRAME_MONDAI), 3, 0));
    auto item = [&](int id) { return menu->findChild<QAction*>(QString::number(id)); };
    for (int id : {CMD_BLOCK_COPY, CMD_BLOCK_DELETE, CMD_BLOCK_ADD_HEADER, CMD_BLOCK_ADD_FOOTER, CMD_JUMP_ANSWER,
                   CMD_JUMP_EXPLANATION, CMD_PROBLEM_PROPERTIES}) {
        ASSERT_NE(item(id), nullptr) << id;
        EXPECT_TRUE(item(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(item(CMD_JUMP_PROBLEM)->isEnabled());
    item(CMD_BLOCK_ADD_HEADER)->trigger();
    menu->close();
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_NE(frames_layout(w.text()).find("m2 H3 m3 m3.1"), std::string::npos) << frames_layout(w.text());
}

// ブロックを削除する and 大問を１つにまとめる through the menu, one undo step
// each.
TEST(BlockCommandsII, DeleteAndMergeUndoInOneStep) {
    sheet_window w(MONDAITHENKAITO, 4, 40);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 2);
    ASSERT_TRUE(w.enabled(CMD_BLOCK_DELETE));
    w.run(CMD_BLOCK_DELETE);
    EXPECT_TRUE(w.s.rec.numbers().empty()) << (w.s.rec.messages.empty() ? "" : w.s.rec.messages[0].text);
    EXPECT_EQ(frames_of(w.text(), 2), "");
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);

    // Problems 3 (two small problems) and 4 (none): M0221, nothing changes.
    auto select_problems = [&](int from, int to) {
        w.caret_in(FRAME_MONDAI, from);
        const caret_pos anchor = w.ctx().caret_rec;
        w.caret_in(FRAME_MONDAI, to);
        w.ctx().anchor_rec = anchor;
    };
    select_problems(3, 4);
    ASSERT_TRUE(w.enabled(CMD_MERGE_BIG_PROBLEMS));
    w.run(CMD_MERGE_BIG_PROBLEMS);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{221});
    EXPECT_EQ(w.text(), before);
}

TEST(BlockCommandsII, MergeUndoesInOneStep) {
    sheet_window w(MONDAITHENKAITO, 3, 40, true, 1);
    const std::string before = w.text();
    w.caret_in(FRAME_MONDAI, 1);
    const caret_pos anchor = w.ctx().caret_rec;
    w.caret_in(FRAME_MONDAI, 2, 2);
    w.ctx().anchor_rec = anchor;
    ASSERT_TRUE(w.enabled(CMD_MERGE_BIG_PROBLEMS));
    w.frame().update_bar_states();
    EXPECT_FALSE(w.frame().isWindowModified());
    w.run(CMD_MERGE_BIG_PROBLEMS);
    EXPECT_TRUE(w.s.rec.numbers().empty()) << (w.s.rec.messages.empty() ? "" : w.s.rec.messages[0].text);
    EXPECT_NE(w.text().find("mondai-id=\"90000001\""), std::string::npos);
    // The merged worksheet has the mark in the title.
    w.frame().update_bar_states();
    EXPECT_TRUE(w.frame().isWindowModified());
    EXPECT_EQ(w.frame().windowTitle(), "無題[*] - VARNO Ver.2.1.1");
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
}
