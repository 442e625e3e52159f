// Issuing favourites of the sample book to the worksheet tree.
#include <gtest/gtest.h>

#include "main/search/favourite_issue.h"
#include "main/search/search_test_support.h"
#include "platform/text/encoding.h"

namespace {

// Runs the issuing against an installed sample book and an in-memory tree. The two counters show
// which undo callback ran and how often.
struct Favourites : ::testing::Test {
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    worksheet_tree ws;
    favourite_issue_env env;
    std::vector<std::string> ids;
    int snapshots = 0, cleared = 0;

    // Takes four problem ids from the database itself, so the tests name problems by position in
    // `ids` and not by fixed numbers.
    void SetUp() override {
        ASSERT_TRUE(r.install(kSampleBookPackage));
        const std::string out = r.shell("SELECT QuestID FROM QuestInfo ORDER BY QuestID LIMIT 4;");
        // Splits the output at line ends; a last line without one is taken as well.
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t nl = out.find('\n', at);
            ids.push_back(out.substr(at, nl - at));
            at = nl == std::string::npos ? out.size() : nl + 1;
        }
        ASSERT_EQ(ids.size(), 4u);
        r.q.CurrentBookCategory = 1;
        env.worksheet = &ws;
        env.push_tree_snapshot = [this] { ++snapshots; };
        env.clear_undo = [this] { ++cleared; };
    }
    // Fetches the problems at the given positions of `ids`, in that order.
    favourite_records fetch(std::initializer_list<int> which) {
        std::vector<FavoriteData> f;
        for (int i : which) f.push_back({ids[std::size_t(i)], "01000001", "t", "", "20240301000000"});
        f.push_back({"../x", "01000001", "bad", "", ""});  // not an id: passed over
        favourite_records out;
        FetchFavouriteRecords(r.q, f, out);
        return out;
    }
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        // Problems lie at depth 3, below the root and their print; deeper sub-problem items are
        // left out.
        ws.Walk(kTreeNone, [&](tree_handle i, int depth) {
            if (depth == 3) out.push_back(r.problems.entries[std::size_t(ws.GetItemData(i) / 1000)].id);
        });
        return out;
    }
};

// Covers the creation of root and print, the skipping of a problem already issued, and the limit.
TEST_F(Favourites, AppendedOnceToTheLastPrintWithinTheLimit) {
    const favourite_records two = fetch({0, 1});
    ASSERT_EQ(two.records.size(), 2u);
    ASSERT_EQ(AppendFavouritesToWorksheet(r.q, env, two), 0);
    EXPECT_EQ(problems(), (std::vector<std::string>{ids[0], ids[1]}));
    EXPECT_EQ(ucs2_to_utf8(ws.GetItemText(ws.GetRootItem())), "全ての問題(2問)");
    EXPECT_EQ(snapshots, 1);
    // Already there: nothing twice.
    ASSERT_EQ(AppendFavouritesToWorksheet(r.q, env, fetch({1, 2})), 0);
    EXPECT_EQ(problems(), (std::vector<std::string>{ids[0], ids[1], ids[2]}));
    for (const std::string& id : ids) {
        const int32_t e = find_mondai(r.problems, id);
        // The fourth problem has not been issued at this point, so nothing is expected of its
        // frames.
        if (e >= 0 && id != ids[3]) {
            EXPECT_EQ(r.problems.entries[std::size_t(e)].frames_loaded, 1);
        }
    }
    // 98 more problems would make 101.
    favourite_records many = fetch({3});
    // The 98 records are copies of one problem; the limit counts records, not distinct ids.
    many.records.resize(98, many.records[0]);
    EXPECT_EQ(AppendFavouritesToWorksheet(r.q, env, many), 10);
    EXPECT_EQ(problems().size(), 3u);
}

// Inserting must keep the favourites' order behind the target and clear the undo history once for
// the call.
TEST_F(Favourites, InsertAndReplaceAtTheSelectedProblem) {
    ASSERT_EQ(AppendFavouritesToWorksheet(r.q, env, fetch({0, 1})), 0);
    env.target_id = ids[0];
    ASSERT_EQ(InsertFavourites(r.q, env, fetch({2, 3}), false), 0);
    EXPECT_EQ(problems(), (std::vector<std::string>{ids[0], ids[2], ids[3], ids[1]}));
    EXPECT_EQ(cleared, 1);
    // Replacing the print's first problem puts the new one first.
    worksheet_tree other;
    // The problem table is shared with the first tree, but presence is judged by the tree alone,
    // so the same problems can be issued here again.
    env.worksheet = &other;
    ASSERT_EQ(AppendFavouritesToWorksheet(r.q, env, fetch({0, 1})), 0);
    ASSERT_EQ(InsertFavourites(r.q, env, fetch({2}), true), 0);
    std::vector<std::string> got;
    other.Walk(kTreeNone, [&](tree_handle i, int depth) {
        if (depth == 3) got.push_back(r.problems.entries[std::size_t(other.GetItemData(i) / 1000)].id);
    });
    EXPECT_EQ(got, (std::vector<std::string>{ids[2], ids[1]}));
    // An id that is on no worksheet item leaves the walk without a target.
    env.target_id = "99999999";
    EXPECT_EQ(InsertFavourites(r.q, env, fetch({3}), false), -1);
}

}  // namespace
