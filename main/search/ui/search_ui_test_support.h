// The search pane as the window tests drive it: a textbook of the sample
// book chosen, a chapter picked and two results ticked.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "main/search/search_test_support.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"

// 中学, the first textbook ticked, 問題の選択へ.
inline void choose_textbook(CSearchMain& pane) {
    // Start comes first, since the category box and the book tree are read right after it.
    pane.Start();
    QComboBox* combo = pane.book_page()->category_combo();
    ASSERT_GE(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("中学"));
    QTreeWidget* books = pane.book_page()->book_tree();
    QTreeWidgetItem* group = books->topLevelItem(0);
    ASSERT_TRUE(group);
    // The textbook to tick is a leaf, so the loop follows first children down to one without
    // children. An empty group leaves null, which the assertion stops.
    QTreeWidgetItem* book = group->child(0);
    while (book && book->childCount()) book = book->child(0);
    ASSERT_TRUE(book);
    EXPECT_FALSE(pane.book_page()->go_button()->isEnabled());
    book->setCheckState(0, Qt::Checked);
    // Fatal, because a click on a disabled button does nothing and the failure would show only
    // later.
    ASSERT_TRUE(pane.book_page()->go_button()->isEnabled());
    QTest::mouseClick(pane.book_page()->go_button(), Qt::LeftButton);
    // The click returns nothing, so success is read from the mode; on failure the state is printed
    // to show how far the choice got.
    ASSERT_EQ(pane.mode(), 2) << pane.state().SelectedBookList << " " << pane.state().pending_message << " "
                              << pane.state().CurrentBookCategory << " " << pane.state().records.size();
}

// A click on the first chapter, then the first two results ticked.
inline void pick_chapter_and_tick_two(CSearchMain& pane) {
    QListWidget* chapters = pane.quest_page()->list_page()->list(0);
    ASSERT_GT(chapters->count(), 0);
    QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
    QTreeWidgetItem* root = pane.quest_page()->result_page()->tree()->topLevelItem(0);
    // The null test comes first, so a missing root fails here without being read.
    ASSERT_TRUE(root && root->childCount() >= 2);
    root->child(0)->setCheckState(0, Qt::Checked);
    // Fetched again, because the first tick can rebuild the tree and replace its items.
    root = pane.quest_page()->result_page()->tree()->topLevelItem(0);
    root->child(1)->setCheckState(0, Qt::Checked);
}

// The process folder is passed apart from the root, so that a test can name a view's folder. The
// problem array is kept by address and must outlive the pane.
inline search_pane_env pane_env(const search_root& r, const std::filesystem::path& process, mondai_array& problems) {
    search_pane_env env;
    env.data_root = r.root;
    env.process_folder = process;
    env.options_file = kSearchBin / "style" / "options.lst";
    env.problems = const_cast<mondai_array*>(&problems);
    return env;
}

