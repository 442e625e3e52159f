// The package header and the info line: their bytes, their reading back,
// and what a reader does with values that do not fit.
#include "main/mydb/package_format.h"

#include <gtest/gtest.h>

namespace {

TEST(MydbPackageHeader, FieldsAtTheirOffsets) {
    // Three different values, each shorter than its field, show the zero padding: 12 becomes
    // "0012" and 0xf becomes "0000000f".
    const std::string h = MakePackageHeader(12, 0x1a2b, 0xf);
    ASSERT_EQ(h.size(), 46u);
    EXPECT_EQ(h, "VNQSTPKG" "0100" "0001" "020000" "0012" "0100" "00001a2b" "0000000f");
    mydb_package_header read;
    // 46 + 15 + 8 = 69 is the smallest file size that can hold this archive, so the test sits on
    // the accepted edge.
    EXPECT_EQ(ParsePackageHeader(h, 46 + 0xf + 8, read), 0);
    EXPECT_EQ(read.count, 12);
    EXPECT_EQ(read.length, 0xfu);
    EXPECT_EQ(read.scheme, 1);
}

TEST(MydbPackageHeader, RefusedWhenItDoesNotFitTheFile) {
    // An archive of 100 bytes needs a file of 46 + 100 + 8 = 154. The cases that spoil the header
    // bytes keep that size, so the size cannot be what refuses them; 153 leaves room for only 99
    // archive bytes.
    const std::string good = MakePackageHeader(1, 0, 100);
    struct {
        std::string bytes;
        uint64_t size;
    } cases[] = {
        {"VNQSTPKX" + good.substr(8), 154},            // wrong magic
        {good.substr(0, 30), 154},                       // short header
        {good, 153},                                     // archive and trailer past the end
        {good, 46 + 100},                                // no room for the trailer
        {good.substr(0, 38) + "0000zzzz", 154},          // length not hexadecimal
        {good.substr(0, 22) + "00x1" + good.substr(26), 154},  // count not decimal
        {MakePackageHeader(1, 0, 0), 54},                // an empty archive
    };
    for (const auto& c : cases) {
        mydb_package_header h;
        EXPECT_EQ(ParsePackageHeader(c.bytes, c.size, h), 416) << c.bytes;
    }
}

// The title holds an ASCII colon, which the reader must not take for the end of a key. Fields left
// unset here are written as bare keys.
tagFcminiMydbQuestInfo sample() {
    tagFcminiMydbQuestInfo r;
    r.QuestID = "80100001";
    r.QuestTitle = "比，例:題";
    r.QuestTitleSearch = "ひ，れいだい";
    r.LevelCode = "3";
    r.RegistrationName = "先生";
    r.RegistrationDate = "20240501";
    r.RegistrationVer = "VARNO 2.0.0";
    r.KindCode = 100;
    r.SubjectCode = 100;
    r.MinorQuestNum = 2;
    r.MydbKeyID = {"10101011", "10101012", "", "", ""};
    return r;
}

TEST(MydbInfoLine, WrittenAndReadBack) {
    const tagFcminiMydbQuestInfo r = sample();
    // The row says kind 100 and the argument 150; the line must carry the argument.
    const std::string line = MakeMydbInfoLine(r, 150);
    EXPECT_EQ(line,
              "QuestID:80100001,QuestTitle:比，例:題,QuestTitleSearch:ひ，れいだい,LevelCode:3,QuestExplanation,"
              "QuestExplanationSearch,RegistrationName:先生,RegistrationNameSearch,RegistrationDate:20240501,"
              "RegistrationVer:VARNO 2.0.0,KindCode:150,SubjectCode:100,MinorQuestNum:2,MydbKeyID:10101011,10101012");
    tagFcminiMydbQuestInfo back;
    ASSERT_TRUE(ParseMydbInfoLine(line, back));
    EXPECT_EQ(back.QuestTitle, r.QuestTitle);
    EXPECT_EQ(back.QuestExplanation, "");
    EXPECT_EQ(back.KindCode, 150);
    EXPECT_EQ(back.MinorQuestNum, 2);
    EXPECT_EQ(back.MydbKeyID, r.MydbKeyID);
    // No key at all ends the line with the bare key.
    tagFcminiMydbQuestInfo none = r;
    // An array without keys and a negative subject code are the two cases in which a list and a
    // number shrink to their bare keys.
    none.MydbKeyID = {};
    none.SubjectCode = -1;
    const std::string bare = MakeMydbInfoLine(none, 100);
    EXPECT_TRUE(bare.ends_with(",SubjectCode,MinorQuestNum:2,MydbKeyID")) << bare;
    // The record still holds the two keys of the first parse, so the comparison below also shows
    // that parsing resets it.
    ASSERT_TRUE(ParseMydbInfoLine(bare, back));
    EXPECT_EQ(back.MydbKeyID, none.MydbKeyID);
}

TEST(MydbInfoLine, ValuesAreCutToTheirFieldsAndCountsChecked) {
    tagFcminiMydbQuestInfo r = sample();
    std::string long_title;
    // Each character takes three bytes, and 511 is no multiple of three, so a cut at the plain
    // byte width would split the 171st character.
    for (int i = 0; i < 300; ++i) long_title += "題";  // 900 bytes
    std::string line = MakeMydbInfoLine(r, 100);
    line.replace(line.find("比，例:題"), std::string("比，例:題").size(), long_title);
    // The oversized values are put into the finished line because the writer does not cut. The id
    // loses its last four digits and is still accepted.
    line.replace(line.find("QuestID:80100001"), 16, "QuestID:801000019999");
    tagFcminiMydbQuestInfo back;
    ASSERT_TRUE(ParseMydbInfoLine(line, back));
    EXPECT_EQ(back.QuestTitle.size(), 510u);  // 170 whole characters within 511 bytes
    EXPECT_EQ(back.QuestID, "80100001");
    // One value just past the upper limit, one far past it and one below zero. The writer leaves
    // negative numbers out, so "-1" can only be tested by editing the line.
    for (const char* minor : {"MinorQuestNum:5000", "MinorQuestNum:-1", "MinorQuestNum:100"}) {
        std::string bad = MakeMydbInfoLine(r, 100);
        bad.replace(bad.find("MinorQuestNum:2"), 15, minor);
        EXPECT_FALSE(ParseMydbInfoLine(bad, back)) << minor;
    }
    // The byte 0xff occurs nowhere in UTF-8, so the conversion fails before any field is looked
    // for.
    EXPECT_FALSE(ParseMydbInfoLine("QuestID:\xff\xfe", back));
}

}  // namespace
