// The search engine over the sample book installed into a data root of its
// own: the book selector, the load, the curriculum and source matching, the
// result tree, the favourites store and issuing to the worksheet tree.
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/message_box.h"
#include "main/database/book_problems.h"
#include "main/database/book_problems_test_support.h"
#include "main/search/book_select.h"
#include "main/search/category_tree.h"
#include "main/search/curriculum.h"
#include "main/search/history_search.h"
#include "main/search/issue.h"
#include "main/search/own_search.h"
#include "main/search/problem_frames.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"
#include "main/search/search_test_support.h"
#include "main/search/similar_search.h"
#include "main/search/source_match.h"
#include "main/zip/zip_archive.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

struct Search : ::testing::Test {
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    book_selector books{r.q};
    curriculum_lists list{r.q};
    worksheet_tree result, worksheet;
    recording_answerer answers;

    // 中学 chosen, the sample book ticked, its problems loaded.
    void load_sample() { load(kSampleBookPackage); }
    // The same with the one book of another package.
    void load(const fs::path& package) {
        ASSERT_TRUE(r.install(package));
        int32_t category = 0;
        ASSERT_EQ(books.LoadCategories(category), 0);
        ASSERT_EQ(books.LoadBooks(category), 0);
        r.q.CurrentBookCategory = category;
        tree_handle book = kTreeNone;
        books.tree.Walk(kTreeNone, [&](tree_handle i, int) {
            if (books.key_of(i)) book = i;
        });
        ASSERT_NE(book, kTreeNone);
        books.tree.SetCheck(book, 1);
        books.PropagateCheck(book);
        ASSERT_EQ(books.RefreshBookTree(), 1);
        int32_t n = 0;
        ASSERT_EQ(CountBookProblems(r.q, n), 1);
        ASSERT_EQ(GetQuestInfo(r.q), 1);
    }
    // The titles of the result tree's record items.
    std::vector<std::string> listed() {
        FillResultTree(r.q, result);
        std::vector<std::string> out;
        const tree_handle root = result.GetRootItem();
        for (tree_handle c = result.GetChildItem(root); c != kTreeNone; c = result.GetNextSiblingItem(c))
            out.push_back(r.q.records[std::size_t(result.GetItemData(c) / 1000)].problem_id);
        return out;
    }
    void select(int l, const std::string& name) {
        for (CurriculumEntry& e : list.lists[std::size_t(l)]) e.list_selected = e.name == name;
    }
    void tick_results(std::initializer_list<std::string> ids) {
        const tree_handle root = result.GetRootItem();
        for (tree_handle c = result.GetChildItem(root); c != kTreeNone; c = result.GetNextSiblingItem(c))
            for (const std::string& id : ids)
                if (r.q.records[std::size_t(result.GetItemData(c) / 1000)].problem_id == id) result.SetCheck(c, 1);
    }
    issue_env env() {
        issue_env e;
        e.process_folder = r.process;
        e.worksheet = &worksheet;
        return e;
    }
};

// The first node of a tree at the depth (1 for the top), kTreeNone for none.
tree_handle first_at_depth(const worksheet_tree& tree, int at) {
    tree_handle found = kTreeNone;
    tree.Walk(kTreeNone, [&](tree_handle h, int depth) {
        if (depth == at && found == kTreeNone) found = h;
    });
    return found;
}

}  // namespace

TEST_F(Search, BooksOfTheCategoryLoadAndTheirTicksMakeTheBookList) {
    load_sample();
    ASSERT_FALSE(books.categories.empty());
    EXPECT_EQ(books.categories[0].name, "中学");
    // Group, subgroup, book; a ticked book ticks its parents.
    const tree_handle group = books.tree.GetRootItem();
    EXPECT_EQ(books.tree.GetCheck(group), 1);
    EXPECT_EQ(r.q.SelectedBookList, "01000001,");
    EXPECT_EQ(r.q.record_count, 26);
    EXPECT_EQ(r.problems.count, 26);
    // Every record names its own entry, which carries a copy of it.
    for (const QuestSelectStyType& rec : r.q.records) {
        ASSERT_GE(rec.mondai_index, 0);
        EXPECT_EQ(r.problems.entries[std::size_t(rec.mondai_index)].id, rec.problem_id);
    }
    // Untick: the list empties and the go picture is off.
    books.tree.SetCheck(group, 0);
    books.PropagateCheck(group);
    EXPECT_EQ(books.RefreshBookTree(), 0);
    EXPECT_EQ(r.q.SelectedBookList, "");
}

TEST_F(Search, BookListsTakeEightDigitIdsOnceEach) {
    EXPECT_EQ(split_book_list("01000001,01000001,0100000x,../../x,1234567,  01000002,01000003,"),
              (std::vector<std::string>{"01000001", "01000003"}));
}

TEST_F(Search, ChapterListsSectionsAndMatchesWithinTheLevelRange) {
    load_sample();
    list.initList();
    ASSERT_EQ(list.lists[LIST_CHAPTER].size(), 3u);
    EXPECT_TRUE(list.lists[LIST_SECTION].empty());
    select(LIST_CHAPTER, "正の数・負の数");
    list.lower = 2;
    list.upper = 3;
    ASSERT_EQ(list.ChapterChange(), 0);
    ASSERT_EQ(list.lists[LIST_SECTION].size(), 3u);
    EXPECT_EQ(list.lists[LIST_SECTION][0].name, "正の数・負の数");
    // Chapter 1 holds 01000011 … 01000021; levels 2 and 3 only.
    EXPECT_EQ(listed(), (std::vector<std::string>{"01000013", "01000014", "01000016", "01000017", "01000018",
                                                  "01000019"}));
    select(LIST_SECTION, "加法と減法");
    ASSERT_EQ(list.SectionChange(), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"01000016", "01000017"}));
    // Lower above upper: M0040 and nothing changes.
    EXPECT_EQ(list.OnLowerLevelChanged(4), 40);
    list.upper = 3;
    EXPECT_EQ(list.ChapterChange(), 40);
    EXPECT_EQ(listed(), (std::vector<std::string>{"01000016", "01000017"}));
}

// A book whose codes are not digits, as a package may write them: chapters
// C1 and C2 (each a section and an item), types T1 基本 and T2 活用,
// viewpoints V1 and V2; A and C are 基本 and V1, B and D 活用 and V2.
const char* const kCodedBook = R"(book 01000003
title 記号コードの問題集
edition 20120401
category 01
group 1 中学数学
subgroup 1 記号
key C1 K1 1 第1章
key C1S1 K2 1 第1節
key C1S1I1 K3 1 第1項
key C2 K1 2 第2章
key C2S1 K2 1 第1節
key C2S1I1 K3 1 第1項
problem 03000001
title A
level 1
type T1 基本
viewpoint V1 知識
path C1 C1S1 C1S1I1
problem 03000002
title B
level 2
type T2 活用
viewpoint V2 思考
path C1 C1S1 C1S1I1
problem 03000003
title C
level 1
type T1 基本
viewpoint V1 知識
path C2 C2S1 C2S1I1
problem 03000004
title D
level 2
type T2 活用
viewpoint V2 思考
path C2 C2S1 C2S1I1
)";

TEST_F(Search, CodesThatAreNotDigitsTellTypesViewpointsAndChaptersApart) {
    const fs::path description = r.dir.root / "coded.txt";
    std::ofstream(description) << kCodedBook;
    load(r.make_package({description.string()}, "coded.vnpkg"));
    ASSERT_EQ(r.q.records.size(), 4u);
    // The source page's type 基本.
    source_condition source(r.q);
    source.ResetSourceList();
    ASSERT_EQ(source.OnSourceChange(1), 0);
    ASSERT_EQ(source.types.size(), 2u);
    source.type = 1;
    ASSERT_EQ(source.types[0].first, "基本");
    ASSERT_EQ(source.ApplySourceCondition(), 0);
    source.ShowSourceResults();
    EXPECT_EQ(listed(), (std::vector<std::string>{"03000001", "03000003"}));
    // The curriculum page's first chapter, then its viewpoint V1.
    list.initList();
    ASSERT_EQ(list.lists[LIST_CHAPTER].size(), 2u);
    ASSERT_EQ(list.viewpoints.size(), 2u);
    select(LIST_CHAPTER, "第1章");
    ASSERT_EQ(list.ChapterChange(), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"03000001", "03000002"}));
    ASSERT_EQ(list.OnViewpointChanged(list.viewpoints[0].first), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"03000001"}));
    // The category tree: the first chapter's item with the viewpoint V2.
    category_tree tree(r.q);
    tree.BuildCategoryTree();
    const tree_handle item = first_at_depth(tree.tree, 3);
    ASSERT_NE(item, kTreeNone);
    tree.tree.SetCheck(item, 1);
    tree.viewpoint = "V2";
    ASSERT_TRUE(tree.ApplyCategoryCondition());
    EXPECT_EQ(listed(), (std::vector<std::string>{"03000002"}));
    // 類題検索 from A: the problems of its chapter, section and item.
    r.q.current_tab = 0;
    ASSERT_GE(r.q.records[0].mondai_index, 0);
    ASSERT_EQ(SearchSimilar(r.q, r.problems.entries[std::size_t(r.q.records[0].mondai_index)]), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"03000001", "03000002"}));
}

TEST_F(Search, TheHistorySearchListsWhatItFound) {
    load_sample();
    r.shell("INSERT INTO MakeQuestHistory VALUES ('01000011', '01000001', 1, 1, '20240301090000'),"
            "('01000013', '01000001', 1, 1, '20240302090000'), ('01000014', '01000001', 1, 1, '20240320090000');");
    history_range h{20240301, 20240310, 0};
    std::string msg;
    ASSERT_EQ(SearchIssueHistory(r.q, h, 20260101, msg), 0) << msg;
    EXPECT_EQ(listed(), (std::vector<std::string>{"01000011", "01000013"}));
    // Each item is the loaded record of its problem and shows its issue.
    const tree_handle first = result.GetChildItem(result.GetRootItem());
    EXPECT_EQ(r.q.records[std::size_t(result.GetItemData(first) / 1000)].problem_id, "01000011");
    EXPECT_EQ(result.GetImage(first), 1);
}

TEST_F(Search, ALargeBookLoadedInPartsListsTheRecordsOfItsLoadInOne) {
    // The sample book, and a second book holding forty copies of its
    // problems and their paths: large enough to load in parts where the
    // machine gives the program more than one core.
    ASSERT_TRUE(r.install(kSampleBookPackage));
    const std::string copies = "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 49) ";
    r.shell("CREATE TEMP TABLE B AS SELECT * FROM BookInfo WHERE BookID = '01000001';"
            "UPDATE B SET BookID = '01000002', BookName = BookName || '2';"
            "INSERT INTO BookInfo SELECT * FROM B;"
            "INSERT INTO KeyInfo SELECT KeyID, '01000002', KeyTypeCode, KeyName, KeySortNo, KeyNote FROM KeyInfo "
            "WHERE BookID = '01000001';" +
            copies +
            "INSERT INTO QuestInfo SELECT i || substr(QuestID, 3), '01000002', QuestTitle || i, LevelCode, '01000002', "
            "PageNo, CategoryCode, QuestNo, TypeCode, DeleteFlag, ViewpointCode, QuestSortNo + 1000 * i, TypeName, "
            "SourceCode, ViewpointName, UpdateDate, SubQuestCount, SourceName FROM QuestInfo, n "
            "WHERE FolderName = '01000001';" +
            copies +
            "INSERT INTO QuestKeyBSInfo SELECT i || substr(P.QuestID, 3), ChapterKeyID, SectionKeyID, ItemKeyID, "
            "Content1KeyID, Content2KeyID, Content3KeyID FROM QuestKeyBSInfo P JOIN QuestInfo Q ON Q.QuestID = "
            "P.QuestID, n WHERE Q.FolderName = '01000001';");
    r.q.SelectedBookList = "01000001,01000002,";
    r.q.CurrentBookCategory = 1;
    int steps = 0;
    r.q.env.step_progress = [&](int delta) { steps += delta; };
    ASSERT_EQ(GetQuestInfo(r.q), 1);
    sql_db db;
    ASSERT_EQ(open_search_database(db, r.q), 0);
    EXPECT_EQ(split_book_load(db.get(), "01000002", book_load_threads(), kBookLoadPartProblems).size(),
              book_load_threads() > 1 ? 2u : 0u);
    std::vector<QuestSelectStyType> one;
    int told = 0;
    for (const char* book : {"01000001", "01000002"}) {
        const std::size_t from = one.size();
        ASSERT_EQ(load_book_records(db.get(), r.data, 1, book, {}, one, {}), 1);
        told += int(one.size() - from) - 1;
    }
    std::vector<QuestSelectStyType> loaded = r.q.records;
    for (QuestSelectStyType& rec : loaded) rec.mondai_index = -1;
    ASSERT_EQ(one.size(), 26u * 41);
    EXPECT_EQ(records_fields(loaded), records_fields(one));
    EXPECT_EQ(steps, 7 * told);
}

TEST_F(Search, OwnProblemsFoundAreListedWhateverTheCurriculumRange) {
    load_sample();
    for (const auto& [id, level] : std::vector<std::pair<const char*, int>>{{"80100001", 1}, {"80100002", 3},
                                                                            {"80100003", 5}})
        r.shell(std::string("INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode) VALUES ('") +
                id + "', '関数 " + id + "', '関数', " + std::to_string(level) + ");");
    ASSERT_EQ(GetQuestInfo(r.q), 1);
    list.initList();
    list.lower = 3;
    list.upper = 4;
    ASSERT_TRUE(list.ApplyLevelRange());
    own_search_conditions c;
    c.words = true;
    c.text = "関数";
    own_search_result out;
    std::string msg;
    ASSERT_EQ(SearchOwnProblems(r.q, c, out, msg), 0) << msg;
    ASSERT_EQ(out.rows.size(), 3u);
    EXPECT_EQ(listed(), (std::vector<std::string>{"80100001", "80100002", "80100003"}));
    EXPECT_EQ(result.GetItemText(result.GetChildItem(result.GetRootItem())), u"関数 80100001");
}

TEST_F(Search, TheListPageShowsThePathsOfTheTreesMatches) {
    load_sample();
    category_tree tree(r.q);
    tree.BuildCategoryTree();
    // The first content node of the first chapter ticked.
    const tree_handle content = first_at_depth(tree.tree, 4);
    ASSERT_NE(content, kTreeNone);
    tree.tree.SetCheck(content, 1);
    ASSERT_TRUE(tree.ApplyCategoryCondition());
    const std::vector<std::string> matched = listed();
    ASSERT_FALSE(matched.empty());
    list.SearchList(tree.TickedContentCodes());
    // Every chapter is listed, the matched one selected, and below it the
    // path of the ticked content.
    auto selected = [&](int l) {
        std::vector<std::string> out;
        for (const CurriculumEntry& e : list.lists[std::size_t(l)])
            if (e.list_selected) out.push_back(e.name);
        return out;
    };
    EXPECT_EQ(list.lists[LIST_CHAPTER].size(), 3u);
    EXPECT_EQ(selected(LIST_CHAPTER), std::vector<std::string>{"正の数・負の数"});
    EXPECT_EQ(selected(LIST_SECTION), std::vector<std::string>{"正の数・負の数"});
    EXPECT_EQ(selected(LIST_ITEM), std::vector<std::string>{"符号のついた数"});
    EXPECT_EQ(selected(LIST_CONTENT), std::vector<std::string>{"数直線"});
    EXPECT_EQ(list.lists[LIST_CONTENT].size(), 2u);
    // The lists' selection marks what the tree marked.
    EXPECT_EQ(listed(), matched);
    ASSERT_EQ(list.SubItemChange(), 0);
    EXPECT_EQ(listed(), matched);
}

TEST(CurriculumContents, ACategoryFourItemOffersItsContentsAndThoseWithoutAnItem) {
    quest_state q;
    q.CurrentBookCategory = 4;
    // (item code, content code)
    for (const auto& [item, content] : std::vector<std::pair<const char*, const char*>>{{"31", "41"}, {"32", "42"},
                                                                                        {"", "43"}}) {
        QuestSelectStyType r;
        r.category_code = "04";
        r.levels[0] = {"11", "章", "", "", 1, 1};
        r.levels[1] = {"21", "節", "", "", 1, 2};
        if (*item) r.levels[2] = {item, item, "", "", 1, 3};
        r.levels[3] = {content, content, "", "", 1, 4};
        q.records.push_back(r);
    }
    curriculum_lists list(q);
    list.lists[LIST_ITEM] = {{0, "31", "31", 0, 1, 0, true}, {1, "32", "32", 1, 1, 0, false}};
    auto offered = [&] {
        std::vector<std::string> out;
        for (const CurriculumEntry& e : list.lists[LIST_CONTENT]) out.push_back(e.code);
        return out;
    };
    ASSERT_EQ(list.ItemChange(), 0);
    EXPECT_EQ(offered(), (std::vector<std::string>{"41", "43"}));
    list.lists[LIST_ITEM][0].list_selected = false;
    ASSERT_EQ(list.ItemChange(), 0);
    EXPECT_EQ(offered(), std::vector<std::string>{"43"});
}

TEST_F(Search, SourcePagesAndNumbersListOnlyThose) {
    load_sample();
    source_condition source(r.q);
    source.ResetSourceList();
    ASSERT_EQ(source.sources.size(), 1u);
    EXPECT_EQ(source.OnSourceChange(1), 0);
    source.page_text = u"１０－１２";
    source.number_text = u"3,5";
    ASSERT_EQ(source.ApplySourceCondition(), 0);
    source.ShowSourceResults();
    EXPECT_EQ(listed(), (std::vector<std::string>{"01000013"}));
    source.number_text.clear();
    ASSERT_EQ(source.ApplySourceCondition(), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"01000011", "01000012", "01000013", "01000014"}));
    source.page_text = u"1a";
    EXPECT_EQ(source.ApplySourceCondition(), 37);
    EXPECT_TRUE(source.page_text.empty());
    source.source = 0;
    EXPECT_EQ(source.ApplySourceCondition(), 36);
}

TEST_F(Search, IssuingPutsTwoProblemsTheirPartsAndFramesOnTheWorksheet) {
    load_sample();
    list.initList();
    select(LIST_CHAPTER, "正の数・負の数");
    ASSERT_EQ(list.ChapterChange(), 0);
    listed();
    // One of them belongs to another series than the one chosen.
    r.q.records[1].category_code = "03";
    tick_results({"01000011", "01000012"});
    issue_env e = env();
    std::string msg;
    ASSERT_EQ(IssueCheckedProblems(r.q, result, e, msg), 0) << msg;
    const tree_handle root = worksheet.GetRootItem();
    ASSERT_NE(root, kTreeNone);
    EXPECT_EQ(worksheet.GetItemText(root), u"全ての問題(2問)");
    const tree_handle print = worksheet.GetChildItem(root);
    EXPECT_EQ(worksheet.GetItemText(print), u"プリントNo.1");
    EXPECT_EQ(worksheet.GetItemData(print), -3);
    const tree_handle first = worksheet.GetChildItem(print), second = worksheet.GetNextSiblingItem(first);
    ASSERT_NE(second, kTreeNone);
    EXPECT_EQ(ucs2_to_utf8(worksheet.GetItemText(first)).substr(0, 4), "[1] ");
    EXPECT_EQ(worksheet.GetItemColor(first), 0u);
    EXPECT_EQ(worksheet.GetItemColor(second), 0x808080u);
    // Both entries are on the print in order, with their frames.
    const Mondai& a = r.problems.entries[std::size_t(worksheet.GetItemData(first) / 1000)];
    const Mondai& b = r.problems.entries[std::size_t(worksheet.GetItemData(second) / 1000)];
    EXPECT_EQ(a.print_position, 0);
    EXPECT_EQ(b.print_position, 1);
    bool major = false;
    for (const std::string& line : a.lines) major = major || line.starts_with("<major");
    EXPECT_TRUE(major);
    // The parts as the archive lists them (unzip -l).
    const fs::path archive = r.data / "01000001" / "Parts" / "01000011_D.vncab";
    const tool_run l = run_tool("/usr/bin/unzip", {"-Z1", archive.string()}, r.dir.root);
    ASSERT_EQ(l.status, 0) << l.err;
    std::istringstream names(l.out);
    int files = 0;
    for (std::string name; std::getline(names, name);) {
        if (name.ends_with("/")) continue;
        ++files;
        EXPECT_TRUE(fs::is_regular_file(r.process / "01000001" / "Parts" / name)) << name;
    }
    EXPECT_GT(files, 0);
    // The object ids carry the problem id.
    bool keyed = false;
    for (const std::string& line : a.lines) keyed = keyed || line.find("id=\"01000011_frm") != std::string::npos;
    EXPECT_TRUE(keyed);
    // Issued again: nothing new.
    ASSERT_EQ(IssueCheckedProblems(r.q, result, e, msg), 0);
    EXPECT_EQ(worksheet.GetItemText(root), u"全ての問題(2問)");
}

TEST_F(Search, TheHundredAndFirstProblemIsRefused) {
    load_sample();
    // 99 problems on the worksheet (entries made for them) and two new ones.
    const tree_handle root = worksheet.InsertItem(kTreeNone, kAllProblemsText, -1);
    const tree_handle print = worksheet.InsertItem(root, kFirstPrintName, -3);
    for (int i = 0; i < 99; ++i) {
        int32_t at = 0;
        std::string msg;
        Mondai* m = GetNewMondai(r.problems, at, msg);
        m->id = "9000" + std::to_string(1000 + i);
        worksheet.InsertItem(print, u"x", at * 1000);
    }
    list.initList();
    select(LIST_CHAPTER, "方程式");
    ASSERT_EQ(list.ChapterChange(), 0);
    listed();
    tick_results({"01000031", "01000032"});
    issue_env e = env();
    std::string msg;
    EXPECT_EQ(IssueCheckedProblems(r.q, result, e, msg), 10);
    EXPECT_EQ(worksheet.GetCount(), 101);
    // Exactly 100 is accepted.
    result.Walk(kTreeNone, [&](tree_handle i, int) { result.SetCheck(i, 0); });
    tick_results({"01000031"});
    EXPECT_EQ(IssueCheckedProblems(r.q, result, e, msg), 0);
    int32_t large = 0;
    worksheet_snapshot(worksheet, large);
    EXPECT_EQ(large, 100);
}

TEST_F(Search, FavouritesTakeApostrophesAndFollowOtherWriters) {
    load_sample();
    const QuestSelectStyType& rec = r.q.records[0];
    ASSERT_EQ(AddFavourite(r.q, "Tom's 数直線", rec.problem_id, rec.book_id), 1);
    ASSERT_EQ(AddFavourite(r.q, "Tom's 数直線", rec.problem_id, rec.book_id), 1);  // there already
    EXPECT_EQ(r.shell("SELECT QuestTitle, count(*) FROM FavoriteQuest"), "Tom's 数直線|1\n");
    RefreshMarksIfDbChanged(r.q, false);
    EXPECT_TRUE(r.q.records[0].flags & QUEST_FAVOURITE);
    FillResultTree(r.q, result);
    // Another instance writes: the marks follow at the next refresh.
    sql_close_idle_connections();
    r.shell("INSERT INTO FavoriteQuest VALUES ('" + r.q.records[5].problem_id + "', '01000001', 'x', '', '20260101000000')");
    fs::last_write_time(r.data / kSystemDatabase, fs::file_time_type::clock::now() + std::chrono::seconds(2));
    RefreshMarksIfDbChanged(r.q, false);
    EXPECT_TRUE(r.q.records[5].flags & QUEST_FAVOURITE);
    EXPECT_EQ(DeleteFavourite(r.q, rec.problem_id, rec.book_id), 1);
    EXPECT_FALSE(r.q.records[0].flags & QUEST_FAVOURITE);
}

TEST_F(Search, MissingOrForeignDatabasesGiveTheirMessages) {
    int32_t category = 0, n = 0;
    r.q.SelectedBookList = "01000001,";
    EXPECT_EQ(books.LoadCategories(category), 79);
    EXPECT_EQ(GetQuestInfo(r.q), 0);
    EXPECT_EQ(r.q.pending_message, 119);
    fs::create_directories(r.data);
    std::ofstream(r.data / kSystemDatabase) << "this is no database, only some text that is long enough";
    EXPECT_EQ(books.LoadCategories(category), 79);
    EXPECT_EQ(CountBookProblems(r.q, n), 0);
    EXPECT_EQ(r.q.records_valid, 0);
}

TEST_F(Search, OverEightThousandProblemsAreNotLoaded) {
    // The sample book with 8,001 more problems written straight into its
    // database rows (building and installing a package of that size takes
    // minutes under the sanitizers; the count reads only the rows).
    ASSERT_TRUE(r.install(kSampleBookPackage));
    r.shell("CREATE TEMP TABLE t AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 8001) "
            "SELECT * FROM QuestInfo, c WHERE QuestID = (SELECT min(QuestID) FROM QuestInfo WHERE FolderName = '01000001'); "
            "UPDATE t SET QuestID = printf('%08d', 5000000 + n); ALTER TABLE t DROP COLUMN n; "
            "INSERT INTO QuestInfo SELECT * FROM t;");
    ASSERT_EQ(r.shell("SELECT count(*) > 8000 FROM QuestInfo WHERE FolderName = '01000001';"), "1\n");
    r.q.SelectedBookList = "01000001,";
    int32_t n = 0;
    EXPECT_EQ(CountBookProblems(r.q, n), 0);
    EXPECT_EQ(r.q.pending_message, 182);
}

TEST_F(Search, DamagedFilesAndArchivesLeaveTheRestIssued) {
    // The package tool's damaged variant of the sample book: a problem file
    // that does not descramble, a damaged archive, and an archive entry that
    // climbs out of the parts folder.
    ASSERT_TRUE(r.install(r.make_package({"--hostile", "damaged-problems",
                                          (fs::path(VARNO_SOURCE_DIR) / "resources" / "sample-book" / "book.txt").string()},
                                         "damaged.vnpkg")));
    int32_t category = 0;
    ASSERT_EQ(books.LoadCategories(category), 0);
    r.q.CurrentBookCategory = category;
    r.q.SelectedBookList = "01000001,";
    ASSERT_EQ(GetQuestInfo(r.q), 1);
    list.initList();
    select(LIST_CHAPTER, "正の数・負の数");
    ASSERT_EQ(list.ChapterChange(), 0);
    listed();
    tick_results({"01000011", "01000012", "01000013", "01000014"});
    issue_env e = env();
    std::string msg;
    ASSERT_EQ(IssueCheckedProblems(r.q, result, e, msg), 0);
    EXPECT_EQ(worksheet.GetItemText(worksheet.GetRootItem()), u"全ての問題(4問)");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].text.find("01000011"), std::string::npos);
    EXPECT_FALSE(fs::exists(r.process / "01000001" / "x"));
    EXPECT_FALSE(fs::exists(r.process / "01000001" / "Parts" / "x"));
    std::error_code ec;
    EXPECT_TRUE(fs::is_empty(r.process / "01000001" / "Parts" / "01000012_D", ec) || ec);
    // The sound problem has its parts.
    EXPECT_TRUE(fs::exists(r.process / "01000001" / "Parts" / "01000014_D"));
}

TEST_F(Search, ATickedChapterNodeListsTheProblemsClassifiedAtThatLevelAlone) {
    load_sample();
    // One problem classified at the chapter alone.
    QuestSelectStyType& alone = r.q.records[2];
    for (int slot = 1; slot < 6; ++slot) alone.levels[std::size_t(slot)] = QuestClassLevel{};
    category_tree tree(r.q);
    tree.BuildCategoryTree();
    ASSERT_EQ(tree.tree.GetItemText(tree.tree.GetRootItem()), u"正の数・負の数");
    tree.tree.SetCheck(tree.tree.GetRootItem(), 1);
    ASSERT_TRUE(tree.ApplyCategoryCondition());
    EXPECT_EQ(listed(), (std::vector<std::string>{alone.problem_id}));
    // A fourth-level node marks its records and, through its ticked
    // ancestors, the chapter's own problem.
    tree_handle fourth = kTreeNone;
    tree.tree.Walk(kTreeNone, [&](tree_handle h, int depth) {
        if (depth == 4 && fourth == kTreeNone) fourth = h;
    });
    ASSERT_NE(fourth, kTreeNone);
    tree.tree.SetCheck(tree.tree.GetRootItem(), 0);
    tree.tree.SetCheck(fourth, 1);
    ASSERT_TRUE(tree.ApplyCategoryCondition());
    const std::vector<std::string> ids = listed();
    EXPECT_GT(ids.size(), 1u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), alone.problem_id), ids.end());
    EXPECT_EQ(category_tree::LevelOfText("★★"), 2);
    EXPECT_EQ(category_tree::LevelOfText("指定なし"), -1);
}

TEST_F(Search, ThePrintNodeTakesTheFirstPrintOfTheTable) {
    load_sample();
    list.initList();
    select(LIST_CHAPTER, "文字と式");
    ASSERT_EQ(list.ChapterChange(), 0);
    listed();
    tick_results({"01000022"});
    issue_env e = env();
    e.prints = {{4, u"第1回 小テスト"}, {5, u"第2回"}};
    std::string msg;
    ASSERT_EQ(IssueCheckedProblems(r.q, result, e, msg), 0);
    const tree_handle print = worksheet.GetChildItem(worksheet.GetRootItem());
    EXPECT_EQ(worksheet.GetItemText(print), u"第1回 小テスト");
    EXPECT_EQ(worksheet.GetItemData(print), print_node_data(4));
    // The problem is marked on the worksheet: its result item is grey.
    FillResultTree(r.q, result);
    EXPECT_EQ(result.GetItemColor(result.GetChildItem(result.GetRootItem())), 0x808080u);
}

TEST_F(Search, ABookInTwoGroupsEntersTheBookListOnce) {
    books.books = {{"01000001", "1", "中学数学", "", "0", "数学1年"}, {"01000001", "2", "おすすめ", "", "0", "数学1年"},
                   {"01000002", "2", "おすすめ", "", "0", "数学2年"}};
    books.FillBookTree();
    // Two groups, the shared book under each; both ticked.
    ASSERT_EQ(books.tree.GetCount(), 5);
    books.tree.Walk(kTreeNone, [&](tree_handle i, int) {
        if (books.key_of(i) && (*books.key_of(i))[0] == 1000001) books.tree.SetCheck(i, 1);
    });
    int32_t count = 0;
    books.CollectSelectedBooks(count);
    EXPECT_EQ(r.q.SelectedBookList, "01000001,");
    EXPECT_EQ(books.document_books.size(), 1u);
    // The tick comes back from the list when the tree is built again.
    books.FillBookTree();
    int ticked = 0;
    books.tree.Walk(kTreeNone, [&](tree_handle i, int) { ticked += books.tree.GetCheck(i); });
    EXPECT_EQ(ticked, 2);
}
