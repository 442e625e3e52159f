#include "main/settings/style_list.h"

#include <gtest/gtest.h>

#include "main/settings/settings_test_support.h"

namespace {

struct style_folders {
    temp_folder program, user;
    style_folders(std::initializer_list<const char16_t*> own) {
        std::string msg;
        for (const char* level : {"高校", "中学", "大学入試"})
            write_varno_style(builtin_style(level), program.path, utf8_to_ucs2(level).value_or(u""), false, {}, msg);
        for (const char16_t* name : own) write_varno_style(builtin_style("高校"), user.path, name, false, {}, msg);
    }
    std::vector<std::u16string> labels(const style_list& list) const {
        std::vector<std::u16string> out;
        for (const style_list_entry& e : list.entries) out.push_back(style_label(e));
        return out;
    }
};

TEST(StyleList, BuiltInLevelsFirstThenSavedStylesInNameOrder) {
    style_folders f({u"テスト", u"b", u"a"});
    style_list list;
    FillStyleList(list, f.program.path, f.user.path, u"b");
    EXPECT_EQ(f.labels(list), (std::vector<std::u16string>{u"[中学]", u"[高校]", u"[大学入試]", u"a", u"b", u"テスト"}));
    EXPECT_EQ(list.current, 4);
    EXPECT_EQ(style_folder_of(list.entries[0], f.program.path, f.user.path), f.program.path);
    EXPECT_EQ(style_folder_of(list.entries[3], f.program.path, f.user.path), f.user.path);
    style_folders none({});
    FillStyleList(list, none.program.path, none.user.path, u"高校");
    EXPECT_EQ(none.labels(list), (std::vector<std::u16string>{u"[中学]", u"[高校]", u"[大学入試]"}));
    EXPECT_EQ(list.current, 1);
}

TEST(StyleList, SelectionsByName) {
    style_folders f({u"テスト"});
    style_list list;
    FillStyleList(list, f.program.path, f.user.path, u"");
    EXPECT_EQ(SelectStyleByName(list, u"テスト"), 3);
    EXPECT_EQ(SelectStyleByName(list, u"中学"), 0);
    EXPECT_EQ(SelectStyleByName(list, u"消えた"), -1);
    // Declining a load: a saved style is found by its label, a built-in one
    // by its level (and the print-settings-changed flag is to be set).
    bool fallback = true;
    EXPECT_EQ(ReselectAfterDecline(list, u"テスト", u"", fallback), 3);
    EXPECT_FALSE(fallback);
    EXPECT_EQ(ReselectAfterDecline(list, u"", u"大学入試", fallback), 2);
    EXPECT_TRUE(fallback);
    EXPECT_EQ(ReselectAfterDecline(list, u"中学", u"", fallback), 0);
    EXPECT_EQ(ReselectAfterDecline(list, u"どこにもない", u"", fallback), -1);
}

TEST(StyleList, SaveNameRules) {
    struct row {
        std::u16string name;
        int message;
    };
    for (const row& r : {row{u"", 44}, row{u"a/b", 265}, row{u"a\"b", 265}, row{u"x|", 265}, row{u"\\", 265},
                         row{u"大学入試", 156}, row{u"高校", 156}, row{u"   ", 0}, row{u"テスト", 0}})
        EXPECT_EQ(CheckStyleName(r.name), r.message) << ucs2_to_utf8(r.name);
    EXPECT_FALSE(style_name_char_allowed(u'*'));
    EXPECT_TRUE(style_name_char_allowed(u'あ'));
    EXPECT_EQ(std::string(message_text(265)), "[M0265] 設定名称には次の文字は使えません。/ : * ? \"\" < > |");
}

TEST(StyleList, SavingAStyleFile) {
    style_folders f({});
    recorded_ui rec;
    varno_style edited = builtin_style("高校");
    edited.margin_top = 7;
    ASSERT_EQ(SaveStyleFile(edited, f.user.path, u"テスト", rec.ui), 1);
    varno_style back;
    std::string msg;
    ASSERT_EQ(read_varno_style(back, f.user.path, u"テスト", msg), 1) << msg;
    EXPECT_EQ(compare_varno_style(back, edited), 0);
    // An existing file is replaced only when the teacher agrees.
    edited.margin_top = 9;
    rec.answers = {SETTINGS_ANSWER_CANCEL};
    EXPECT_EQ(SaveStyleFile(edited, f.user.path, u"テスト", rec.ui), 0);
    ASSERT_EQ(read_varno_style(back, f.user.path, u"テスト", msg), 1);
    EXPECT_EQ(back.margin_top, 7);
    EXPECT_EQ(rec.messages.at(0).text, "スタイル名“テスト”は既に存在します。上書きしますか？");
}

// A style file that cannot be written used to fail without a word: the
// teacher is told (M0075), and the file that was there stays as it was.
TEST(StyleList, AnUnwritableStyleFileIsReported) {
    style_folders f({u"テスト"});
    recorded_ui rec;
    varno_style edited = builtin_style("高校");
    edited.margin_top = 3;
    // The folder's place taken by a file: nothing can be written there.
    const std::filesystem::path blocked = f.user.path / "blocked";
    std::ofstream(blocked) << "x";
    EXPECT_EQ(SaveStyleFile(edited, blocked, u"新しい", rec.ui), -1);
    EXPECT_EQ(rec.numbers(), std::vector<int>{75});
    EXPECT_EQ(rec.messages[0].text, "[M0075] ファイル保存に失敗しました。");
    // A directory where the style file would go: the replace fails after
    // the question, and what stood there stays.
    std::filesystem::create_directory(f.user.path / "占有.vnsty");
    rec.messages.clear();
    EXPECT_EQ(SaveStyleFile(edited, f.user.path, u"占有", rec.ui), -1);
    EXPECT_EQ(rec.numbers(), (std::vector<int>{0, 75}));
    EXPECT_TRUE(std::filesystem::is_directory(f.user.path / "占有.vnsty"));
    varno_style back;
    std::string msg;
    ASSERT_EQ(read_varno_style(back, f.user.path, u"テスト", msg), 1);
    EXPECT_EQ(back.margin_top, 15);
}

}  // namespace
