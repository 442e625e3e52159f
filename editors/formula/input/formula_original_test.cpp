// The formula collection on real files: sections read in order with their
// gaps closed, never past section 99; removal renumbering the collection's
// own templates; a new template's name free of every entry and file; an
// outside template never deleted or renamed; a failed rename stopping the
// renumbering without deleting a file another entry holds; the titles in
// code page 932.
#include "editors/formula/input/formula_original.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace {

struct Collection : ::testing::Test {
    scratch_folder dir{"zs_formula_original_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::filesystem::path folder = dir.root / "FormulaOriginal";
    std::filesystem::path ini = folder / "FormulaOriginal.ini";
    void SetUp() override { std::filesystem::create_directories(folder); }
    std::filesystem::path tpl(const std::string& name, const std::string& body = "zqt") {
        return dir.write(std::filesystem::path("FormulaOriginal") / name, body);
    }
    // An ini of sections {number, path}.
    void write_ini(const std::vector<std::pair<int, std::filesystem::path>>& sections) {
        std::string text;
        for (auto& [n, p] : sections)
            text += "[" + std::to_string(n) + "]\r\nPath=" + p.string() + "\r\nTitle=t" + std::to_string(n) + "\r\n";
        dir.write(std::filesystem::path("FormulaOriginal") / "FormulaOriginal.ini", text);
    }
    static std::vector<std::string> paths(CZsFormulaOriginalManager& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.Count(); ++i)
            out.push_back(m.At(i).GetPath().filename().string());
        return out;
    }
};


}  // namespace

TEST_F(Collection, SectionsAreReadInOrderAndSavedWithoutGaps) {
    write_ini({{0, folder / "ori000.zqt"}, {2, folder / "ori002.zqt"}, {5, folder / "ori005.zqt"},
               {100, folder / "ori100.zqt"}});
    CZsFormulaOriginalManager m(folder);
    EXPECT_EQ(paths(m), (std::vector<std::string>{"ori000.zqt", "ori002.zqt", "ori005.zqt"}));
    EXPECT_EQ(m.At(1).GetTitle(), "t2");
    std::string msg;
    ASSERT_EQ(m.Save(msg), 0) << msg;
    const std::string saved = file_bytes(ini);
    EXPECT_NE(saved.find("[1]\r\nPath=" + (folder / "ori002.zqt").string()), std::string::npos);
    EXPECT_NE(saved.find("[2]\r\nPath=" + (folder / "ori005.zqt").string()), std::string::npos);
    EXPECT_EQ(saved.find("[5]"), std::string::npos);
    EXPECT_EQ(saved.find("ori100"), std::string::npos);
}

TEST_F(Collection, RemovingRenumbersTheCollectionsOwnTemplates) {
    for (const char* n : {"ori000.zqt", "ori001.zqt", "ori002.zqt"})
        tpl(n, n);
    write_ini({{0, folder / "ori000.zqt"}, {1, folder / "ori001.zqt"}, {2, folder / "ori002.zqt"}});
    CZsFormulaOriginalManager m(folder);
    m.Remove(0);
    EXPECT_EQ(paths(m), (std::vector<std::string>{"ori000.zqt", "ori001.zqt"}));
    EXPECT_EQ(file_bytes(folder / "ori000.zqt"), "ori001.zqt");
    EXPECT_EQ(file_bytes(folder / "ori001.zqt"), "ori002.zqt");
    EXPECT_FALSE(std::filesystem::exists(folder / "ori002.zqt"));
    const std::string saved = file_bytes(ini);
    EXPECT_NE(saved.find("[1]"), std::string::npos);
    EXPECT_EQ(saved.find("[2]"), std::string::npos);
    // A template already gone: the entry still goes and the rest renumber.
    std::filesystem::remove(folder / "ori000.zqt");
    m.Remove(0);
    EXPECT_EQ(paths(m), std::vector<std::string>{"ori000.zqt"});
    EXPECT_EQ(file_bytes(folder / "ori000.zqt"), "ori002.zqt");
    m.Remove(5);  // outside the list: nothing goes
    EXPECT_EQ(m.Count(), 1);
}

TEST_F(Collection, ANewTemplateIsFreeOfEveryEntryAndFile) {
    // Loaded with gaps: the entries hold ori000, ori002 and ori003; the
    // count (3) would name entry 2's file.
    for (const char* n : {"ori000.zqt", "ori002.zqt", "ori003.zqt"})
        tpl(n);
    write_ini({{0, folder / "ori000.zqt"}, {2, folder / "ori002.zqt"}, {5, folder / "ori003.zqt"}});
    CZsFormulaOriginalManager m(folder);
    EXPECT_EQ(m.MakeNewTemplatePath(), folder / "ori001.zqt");
    tpl("ori001.zqt");  // a stray file takes the place too
    EXPECT_EQ(m.MakeNewTemplatePath(), folder / "ori004.zqt");
    CZsFormulaOriginalManager none{std::filesystem::path()};
    EXPECT_EQ(none.MakeNewTemplatePath(), std::filesystem::path());
    // Twelve entries in order: the next is ori012.zqt.
    std::vector<std::pair<int, std::filesystem::path>> twelve;
    for (int i = 0; i < 12; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "ori%03d.zqt", i);
        twelve.push_back({i, tpl(n)});
    }
    write_ini(twelve);
    CZsFormulaOriginalManager m12(folder);
    EXPECT_EQ(m12.MakeNewTemplatePath(), folder / "ori012.zqt");
}

TEST_F(Collection, AnOutsideTemplateIsNeverDeletedOrRenamed) {
    const auto outside = dir.write("elsewhere/mine.zqt", "mine");
    const auto odd = tpl("ori0x1.zqt", "odd");  // not digits: not the collection's
    tpl("ori000.zqt", "a");
    tpl("ori005.zqt", "b");
    write_ini({{0, folder / "ori000.zqt"}, {1, outside}, {2, odd}, {3, folder / "ori005.zqt"}});
    CZsFormulaOriginalManager m(folder);
    m.Remove(0);
    EXPECT_EQ(m.At(0).GetPath(), outside);
    EXPECT_EQ(m.At(1).GetPath(), odd);
    EXPECT_EQ(m.At(2).GetPath(), folder / "ori002.zqt");
    EXPECT_EQ(file_bytes(folder / "ori002.zqt"), "b");
    m.Remove(0);
    m.Remove(0);
    EXPECT_EQ(file_bytes(outside), "mine");
    EXPECT_EQ(file_bytes(odd), "odd");
}

TEST_F(Collection, AFailedRenameStopsWithoutDeletingAHeldFile) {
    // Entry 0's template is missing, so its rename fails; the place it
    // goes to is entry 1's file.
    tpl("ori000.zqt", "held");
    tpl("ori009.zqt", "last");
    write_ini({{0, folder / "ori001.zqt"}, {1, folder / "ori000.zqt"}, {2, folder / "ori009.zqt"}});
    CZsFormulaOriginalManager m(folder);
    m.Remove(2);
    EXPECT_EQ(file_bytes(folder / "ori000.zqt"), "held");
    EXPECT_EQ(paths(m), (std::vector<std::string>{"ori001.zqt", "ori000.zqt"}));
    // The list was saved all the same.
    EXPECT_EQ(file_bytes(ini).find("ori009"), std::string::npos);
}

TEST_F(Collection, TitlesAreWrittenInCodePage932) {
    tpl("ori000.zqt");
    {
        CZsFormulaOriginalManager m(folder);
        m.Add(folder / "ori000.zqt", "二次方程式の解の公式");
    }
    const std::string text = run_tool("/usr/bin/iconv", {"-f", "CP932", "-t", "UTF-8", ini.string()}, dir.root).out;
    EXPECT_NE(text.find("Title=二次方程式の解の公式\r\n"), std::string::npos) << text;
    CZsFormulaOriginalManager again(folder);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.At(0).GetTitle(), "二次方程式の解の公式");
}
