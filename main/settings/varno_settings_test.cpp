#include "main/settings/varno_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "main/document/records/scrambler.h"

namespace fs = std::filesystem;

namespace {

struct temp_root {
    fs::path path;
    temp_root() {
        char t[] = "/tmp/settings-test-XXXXXX";
        path = ::mkdtemp(t);
    }
    ~temp_root() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

VarnoSettings sample() {
    VarnoSettings s;
    s.history[0] = {"b.vnus", "/home/t/b.vnus"};
    s.history[3] = {"数学.vnus", "/home/t/数学.vnus"};
    s.OptionDisplayFlg = 1;
    s.EditStringDisplayFlg = 5;
    s.AutomaticSaveFlg = 1;
    s.AutomaticSaveInterval = 10;
    s.SetName = "高校";
    s.SetMode = 2;
    s.BookSelect = "00000001,00000002,";
    s.ScreenSizeHeight = 768;
    s.ScreenSizeWidth = 1139;
    s.ScreenPositionX = -1;
    s.ViewScale = 150;
    s.CurrentView = 2;
    s.KotaeViewFlg = 1;
    s.VarnoVersion = "VARNO Version 2.1.1";
    s.shortcuts[46] = "Ctrl+F";
    s.SqlPath = "other.property";
    s.QuestTitle = "自作問題";
    s.MydbKeyID[4] = "k5";
    s.MydbLineWidth = 5;
    return s;
}

}  // namespace

TEST(VarnoSettings, WrittenAndReadBackGivesTheSameRecord) {
    temp_root root;
    const VarnoSettings s = sample();
    ASSERT_EQ(write_varno_settings(s, root.path), 0);
    EXPECT_FALSE(fs::exists(root.path / "Data" / "varno.txt"));
    VarnoSettings back;
    EXPECT_GT(read_varno_settings(back, root.path), 100);
    EXPECT_EQ(format_varno_settings(back), format_varno_settings(s));
    EXPECT_EQ(back.history[3].name, "数学.vnus");
    EXPECT_EQ(back.ScreenPositionX, -1);
    EXPECT_EQ(back.shortcuts[46], "Ctrl+F");
    EXPECT_EQ(back.MydbKeyID[4], "k5");
    // The file is scrambled: the plain key names do not appear in it.
    std::ifstream f(varno_settings_path(root.path), std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(raw.find("AutomaticSaveFlg"), std::string::npos);
}

TEST(VarnoSettings, LayoutOfTheFile) {
    const std::string text = format_varno_settings(sample());
    EXPECT_EQ(text.rfind("[HistoryFile]\r\nHistoryFileName1=b.vnus\r\nHistoryFilePath1=/home/t/b.vnus\r\n"
                         "HistoryFileName2=\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("[Option]\r\nCdDataBasePass=\r\nSummaryDataBasePass=\r\nShortCutDisplayFlg=0\r\n"
                        "ViewSwitchModeFlg=0\r\nEditStringDisplayFlg=5\r\nOptionDisplayFlg=1\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("[ViewState]\r\nRulerViewFlg=0\r\nAnswerViewFlg=0\r\nViewScale=150\r\n"), std::string::npos);
    EXPECT_NE(text.find("[ShortCutKey]\r\nFile=\r\n"), std::string::npos);
    EXPECT_NE(text.find("FNonDisplay=Ctrl+F\r\n[Sql]\r\nSqlPath=other.property\r\n[MydbQuest]\r\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "MydbGuide=0\r\n");
    EXPECT_EQ(text.find("\n\r\n"), std::string::npos);  // no blank lines
}

TEST(VarnoSettings, ReaderRules) {
    struct reading {
        const char* text;
        int32_t VarnoSettings::*field;
        int32_t expected;
    } cases[] = {
        {"[OPTION]\nAutomaticSaveFlg=1\n", &VarnoSettings::AutomaticSaveFlg, 1},  // header case ignored
        {"[Option]\nautomaticsaveflg=1\n", &VarnoSettings::AutomaticSaveFlg, 0},  // key case counts
        {"[Option]\nAutomaticSaveFlg=true\n", &VarnoSettings::AutomaticSaveFlg, 0},
        {"[Option]\nAutomaticSaveFlg=01\n", &VarnoSettings::AutomaticSaveFlg, 0},
        {"[Option]\nAutomaticSaveFlg=yes\n", &VarnoSettings::AutomaticSaveFlg, 0},
        {"[Option]\nAutomaticSaveInterval=abc\n", &VarnoSettings::AutomaticSaveInterval, 0},
        {"[Option]\nAutomaticSaveInterval= -12x\r\n", &VarnoSettings::AutomaticSaveInterval, -12},
        {"[Option]\nAutomaticSaveInterval=99999999999\n", &VarnoSettings::AutomaticSaveInterval, INT32_MAX},
        {"[PrintSet]\n[Unknown]\nSetMode=2\n", &VarnoSettings::SetMode, 2},  // unknown header keeps the section
        {"SetMode=2\n[PrintSet]\n", &VarnoSettings::SetMode, 0},             // before any header
        {"[PrintSet]\nSetMode=1\nSetMode=2\n", &VarnoSettings::SetMode, 2},  // the last one counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VarnoSettings s;
        parse_varno_settings(s, c.text);
        EXPECT_EQ(s.*c.field, c.expected);
    }
    VarnoSettings s;
    s.SetName = "keep";
    parse_varno_settings(s, "[HistoryFile]\r\nHistoryFileName3=\r\n[Option]\r\nCdDataBasePass=secret\r\n");
    EXPECT_EQ(s.history[2].name, "");
    EXPECT_EQ(s.SetName, "keep");  // absent keys keep their fields
}

TEST(VarnoSettings, LongTextsAreCutAtTheirFieldsAndLinesCannotBeAdded) {
    VarnoSettings s;
    s.SetName = std::string(125, 'a') + "高校大学";
    s.history[0].name = std::string(1022, 'x') + "数";  // the character does not fit whole
    s.VarnoVersion = "v\r\n[PrintSet]\r\nSetMode=9";
    const std::string text = format_varno_settings(s);
    VarnoSettings back;
    parse_varno_settings(back, text);
    EXPECT_NE(text.find("HistoryFileName1=" + std::string(1022, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(back.SetName, std::string(125, 'a') + "高校");
    EXPECT_EQ(back.VarnoVersion, "v");
    EXPECT_EQ(back.SetMode, 0);
    // A line longer than 1,023 bytes is read whole: what lies beyond its
    // field is no key of its own.
    VarnoSettings whole;
    parse_varno_settings(whole, "[ScreenState]\nBookSelect=" + std::string(1012, 'n') + "ProblemSearch=7\n");
    EXPECT_EQ(whole.BookSelect, std::string(1012, 'n') + "ProblemSearch=7");
    EXPECT_EQ(whole.ProblemSearch, 0);
}

// A text that fills its field with characters of three bytes comes back
// as it was, and the keys after it too, however often the settings are
// written and read; a longer one is cut between characters.
TEST(VarnoSettings, LongLinesOfWholeCharactersComeBackWithTheKeysAfterThem) {
    std::string a340;
    for (int k = 0; k < 340; ++k) a340 += "あ";
    const struct {
        const char* what;
        std::string explanation, expected;
    } cases[] = {
        {"1,020 bytes in a field of 1,024", a340, a340},
        {"1,023 bytes", a340 + "abc", a340 + "abc"},
        {"a character beyond the field", a340 + "ab" + "い", a340 + "ab"},
        {"far beyond the field", a340 + a340, a340 + "あ"},
        {"a character left unfinished", a340 + "\xE3\x81", a340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VarnoSettings s;
        s.QuestExplanation = c.explanation;
        s.QuestExplanationSearch = "ああ";
        s.RegistrationName = "山川";
        std::string text = format_varno_settings(s);
        for (int round = 0; round < 3; ++round) {
            VarnoSettings back;
            parse_varno_settings(back, text);
            EXPECT_EQ(back.QuestExplanation, c.expected) << round;
            EXPECT_EQ(back.QuestExplanationSearch, "ああ") << round;
            EXPECT_EQ(back.RegistrationName, "山川") << round;
            text = format_varno_settings(back);
        }
    }
}

TEST(VarnoSettings, MissingOrBrokenFilesLeaveTheRecord) {
    temp_root root;
    VarnoSettings s = sample();
    EXPECT_EQ(read_varno_settings(s, root.path), -1);
    EXPECT_EQ(s.SetName, "高校");
    fs::create_directories(root.path / "Data");
    std::mt19937 rng(7);
    std::string bytes(3000, '\0');
    for (char& c : bytes) c = char(rng());
    std::ofstream(varno_settings_path(root.path), std::ios::binary) << bytes;
    EXPECT_LE(read_varno_settings(s, root.path), 0);
    EXPECT_EQ(s.SetName, "高校");
}
