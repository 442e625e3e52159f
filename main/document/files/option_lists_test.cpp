#include <gtest/gtest.h>

#include "main/document/files/option_lists.h"
#include "main/document/records/scrambler.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

fs::path options_file(const scratch_folder& dir, const std::string& text) {
    const fs::path p = dir.root / "options.lst";
    EXPECT_EQ(write_scrambled_text(text, p), 0);
    return p;
}

TEST(OptionLists, ReadsTheNamedListAndItsDefault) {
    scratch_folder dir("options_read");
    const fs::path p = options_file(dir, "dansu\t1\t1,2,3\r\nlevel_code\t-1\t基本,標準,発展\r\nempty\t0\t\r\n"
                                         "last\t3\ta,b,c");
    std::vector<option_entry> e;
    int def = 9;
    std::string msg;
    EXPECT_EQ(read_option_list(e, 10, def, p, "dansu", msg), 3) << msg;
    EXPECT_EQ(def, 1);
    EXPECT_EQ(read_option_list(e, 6, def, p, "level_code", msg), 3) << msg;
    EXPECT_EQ(def, 0);  // -1 becomes 0
    EXPECT_EQ(e[2].text, u"発展");
    EXPECT_EQ(read_option_list(e, 6, def, p, "empty", msg), 0) << msg;
    EXPECT_EQ(read_option_list(e, 6, def, p, "last", msg), 3) << msg;  // no final CR LF
    EXPECT_EQ(def, 0);                                               // the index equal to the count
    EXPECT_EQ(read_option_list(e, 2, def, p, "last", msg), -1);
    EXPECT_EQ(msg, "The option list of \"last\" in file \"" + p.string() + "\" is too long");
    EXPECT_EQ(read_option_list(e, 6, def, p, "Dansu", msg), -1);
    EXPECT_EQ(msg, "No \"Dansu\" definition in the file \"" + p.string() + "\"");
    EXPECT_EQ(read_option_list(e, 6, def, dir.root / "none.lst", "dansu", msg), -1);
    EXPECT_EQ(msg, "オプションリストの読み込みに失敗しました");
}

TEST(OptionLists, AMalformedLineCountsOnlyBeforeTheWantedList) {
    scratch_folder dir("options_malformed");
    const fs::path p = options_file(dir, "good\t0\tx\r\nbad line\r\nafter\t0\ty\r\n");
    std::vector<option_entry> e;
    int def = 0;
    std::string msg;
    EXPECT_EQ(read_option_list(e, 6, def, p, "good", msg), 1) << msg;
    EXPECT_EQ(read_option_list(e, 6, def, p, "after", msg), -1);
    EXPECT_EQ(msg, "Format error in the options def file \"" + p.string() + "\"");
    const fs::path q = options_file(dir, "a\t0\tx\r\n\r\nb\t0\ty\r\n");  // an empty line
    EXPECT_EQ(read_option_list(e, 6, def, q, "b", msg), -1);
}

TEST(StyleLists, SchoolLevelsFirstThenTheOtherStyles) {
    scratch_folder dir("style_lists");
    for (const char* name : {"高校", "あ自作", "中学", "大学入試", "B", "A"})
        dir.write(fs::path("program") / (std::string(name) + ".vnsty"), "x");
    dir.write("program/note.txt", "x");
    dir.write("user/私の.vnsty", "x");
    fs::create_directory(dir.root / "empty");
    std::vector<style_list_entry> e;
    std::string msg;
    EXPECT_EQ(list_style_files(e, 100, dir.root / "program", dir.root / "user", msg), 7);
    std::vector<std::u16string> names;
    for (const auto& s : e)
        names.push_back(s.name + (s.flag ? u"*" : u""));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"中学", u"高校", u"大学入試", u"A", u"B", u"あ自作", u"私の*"}));
    EXPECT_EQ(list_style_files(e, 4, dir.root / "program", dir.root / "user", msg), 4);
    EXPECT_EQ(list_style_files(e, 100, dir.root / "program", dir.root / "empty", msg), 6);
    EXPECT_EQ(msg, "FindFirstFile function failed(get_sty_flist)");
    // Only the school levels that are present lead.
    scratch_folder two("style_lists_two");
    two.write("高校.vnsty", "x");
    two.write("A.vnsty", "x");
    e.clear();
    EXPECT_EQ(get_sty_flist(e, 100, two.root, "vnsty", msg), 2);
    EXPECT_EQ(e[0].name, u"高校");
    EXPECT_EQ(e[1].name, u"A");
}

TEST(NumberRanges, ParsesAndTestsLists) {
    std::vector<number_range> r;
    EXPECT_EQ(parse_number_ranges(r, 10, u"１－３，５"), 2);
    EXPECT_EQ(r[0].first, 1);
    EXPECT_EQ(r[0].last, 3);
    EXPECT_EQ(r[1].first, 5);
    EXPECT_EQ(r[1].last, 5);
    EXPECT_EQ(parse_number_ranges(r, 10, u"3-"), 1);
    EXPECT_EQ(r[0].last, 0);
    EXPECT_EQ(parse_number_ranges(r, 10, u" 2 ー 4 ,7"), 2);
    EXPECT_EQ(r[0].last, 4);
    EXPECT_EQ(parse_number_ranges(r, 10, u"a"), -1);
    EXPECT_EQ(parse_number_ranges(r, 10, u"1-b"), -1);
    EXPECT_EQ(parse_number_ranges(r, 1, u"1,2"), -1);
    EXPECT_EQ(parse_number_ranges(r, 10, u""), 0);
    EXPECT_EQ(number_in_ranges(42, r, 0), 1);  // no ranges: every number passes
    ASSERT_EQ(parse_number_ranges(r, 10, u"1-3,5"), 2);
    EXPECT_EQ(number_in_ranges(2, r, 2), 1);
    EXPECT_EQ(number_in_ranges(4, r, 2), 0);
    EXPECT_EQ(number_in_ranges(5, r, 2), 1);
}

TEST(Key4Table, FindsOrAddsUpToItsCapacity) {
    std::vector<std::array<int32_t, 4>> table;
    int count = 0;
    EXPECT_EQ(find_or_add_key4({0, 1000, 5, 0}, table, count, 2), 1);
    EXPECT_EQ(find_or_add_key4({0, 2000, 5, 1}, table, count, 2), 2);
    EXPECT_EQ(find_or_add_key4({0, 1000, 5, 0}, table, count, 2), 1);
    EXPECT_EQ(find_or_add_key4({7, 3000, 5, 1}, table, count, 2), -1);
    EXPECT_EQ(count, 2);
}

}  // namespace
