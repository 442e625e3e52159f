// The store of frequently used functions on real files: entries added,
// moved, refused when full, found by letter case; sections with gaps read
// and written back closed up through code page 932; ids that are no
// palette button skipped.
#include "editors/formula/input/user_add_functions.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace {

struct UserFunctions : ::testing::Test {
    scratch_folder dir{"zs_user_functions_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::filesystem::path ini = dir.root / "UserAddFunction.ini";
};

}  // namespace

TEST_F(UserFunctions, AddingMovesRemovingFindsByCaseAndSeventyIsFull) {
    CZsUserAddFuncManager m(ini);
    m.Add(2704, "", "", 2704, 0, 0);
    m.Add(1900, "A", "Kelda Roman", 0, 1, 1);
    m.Add(2400, "", "", 2400, 0, 0);
    m.Add(2704, "", "", 2704, 0, 0);  // again: to the end, once
    ASSERT_EQ(m.Count(), 3);
    EXPECT_EQ(m.At(0).ID(), 1900);
    EXPECT_EQ(m.At(2).ID(), 2704);
    EXPECT_EQ(m.Find(1900, 0), nullptr);  // the capital A as a capital: not there
    ASSERT_NE(m.Find(1900, 1), nullptr);
    EXPECT_EQ(m.Find(1900, 1)->FunctionType(), 1);
    EXPECT_NE(m.Find(2400, 1), nullptr);  // case matters for letters only
    m.Remove(1900, 0);
    EXPECT_EQ(m.Count(), 3);
    m.Remove(1900, 1);
    EXPECT_EQ(m.Count(), 2);
    for (int id = 3500; m.Count() < 70; ++id)
        m.Add(id, "x", "Ombrel icon", 0, 0, 0);
    m.Add(2401, "", "", 2401, 0, 0);
    EXPECT_EQ(m.Count(), 70);
    EXPECT_EQ(m.Find(2401, 0), nullptr);
    EXPECT_EQ(CZsUserAddFuncManager::FunctionTypeOf(1725), 2);
    EXPECT_EQ(CZsUserAddFuncManager::FunctionTypeOf(1800), 0);
}

TEST_F(UserFunctions, AFileWithGapsReadsBackClosedUpInCodePage932) {
    dir.write("UserAddFunction.ini",
              "[0]\r\nID=2704\r\nText=\r\nFont=\r\nIcon=2704\r\nFunctionType=0\r\nSmall=0\r\n"
              "[2]\r\nID=3511\r\nText=+\r\nFont=Ombrel icon\r\nIcon=0\r\nFunctionType=0\r\nSmall=7\r\n"
              "[3]\r\nID=0\r\nText=none\r\n");
    {
        CZsUserAddFuncManager m(ini);
        ASSERT_EQ(m.Count(), 2);
        EXPECT_EQ(m.At(1).Font(), "Ombrel icon");
        EXPECT_EQ(m.At(1).Small(), 1);
        m.Add(2101, "連立", "ＭＳ Ｐゴシック", 0, 0, 0);
    }  // saved when the store goes
    const std::string text = run_tool("/usr/bin/iconv", {"-f", "CP932", "-t", "UTF-8", ini.string()}, dir.root).out;
    EXPECT_NE(text.find("[0]"), std::string::npos);
    EXPECT_NE(text.find("[1]\r\nID=3511\r\nText=+\r\nFont=Ombrel icon\r\nIcon=0\r\nFunctionType=0\r\nSmall=1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[2]\r\nID=2101\r\nText=連立\r\nFont=ＭＳ Ｐゴシック"), std::string::npos) << text;
    EXPECT_EQ(text.find("[3]"), std::string::npos);
    CZsUserAddFuncManager again(ini);
    EXPECT_EQ(again.Count(), 3);
}

TEST_F(UserFunctions, AnIdThatIsNoPaletteButtonIsNeverLoaded) {
    // 34528 would run command 33028 as an input code; 1500 is no button.
    dir.write("UserAddFunction.ini",
              "[0]\r\nID=34528\r\n[1]\r\nID=1500\r\n[2]\r\nID=-5\r\n[3]\r\nID=2400\r\n[4]\r\nID=3469\r\n");
    CZsUserAddFuncManager m(ini);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.At(0).ID(), 2400);
    const int ok[] = {1600, 1725, 2025, 2208, 3110, 3381, 3563};
    const int refused[] = {1607, 1726, 2104, 2209, 3104, 3400, 3564, 34528};
    for (int id : ok)
        EXPECT_TRUE(zs_is_palette_button_id(id)) << id;
    for (int id : refused)
        EXPECT_FALSE(zs_is_palette_button_id(id)) << id;
}

TEST_F(UserFunctions, ALongFaceIsCutToThirtyOneBytesWhole) {
    CZsUserAddFuncManager m(ini);
    m.Add(2400, "", "ＭＳ Ｐゴシック ＭＳ Ｐゴシック ＭＳ", 0, 0, 0);
    EXPECT_EQ(m.At(0).Font(), "ＭＳ Ｐゴシック ＭＳ Ｐゴシック");  // 31 bytes
}

// The program that hosts the control may end without the module's unload:
// each addition and removal is in the file at once (its folder made for a
// new user), where a store made again reads it.
TEST_F(UserFunctions, EachChangeIsWrittenAtOnceForTheNextStore) {
    const std::filesystem::path fresh = dir.root / "new user" / "UserAddFunction.ini";
    auto m = std::make_unique<CZsUserAddFuncManager>(fresh);
    m->Add(2704, "", "", 2704, 0, 0);
    m->Add(1900, "A", "Kelda Roman", 0, 1, 1);
    {
        CZsUserAddFuncManager again(fresh);
        ASSERT_EQ(again.Count(), 2);
        EXPECT_EQ(again.At(0).ID(), 2704);
        EXPECT_EQ(again.At(1).Small(), 1);
    }
    m->Remove(2704, 0);
    CZsUserAddFuncManager after(fresh);
    ASSERT_EQ(after.Count(), 1);
    EXPECT_EQ(after.At(0).ID(), 1900);
}
