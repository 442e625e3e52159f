#include "main/app/option_settings.h"

#include <gtest/gtest.h>

TEST(OptionSettings, StoredOnlyWhenApplied) {
    const option_values v{1, 1, 2, 5, 1, 30};
    const struct {
        const char* name;
        bool busy;
        int32_t index, apply;
        int stored;
    } rows[] = {{"applied", false, 0, 1, 1}, {"busy", true, 0, 1, 0}, {"no document", false, -1, 1, 0},
                {"not applied", false, 0, 0, 0}};
    for (const auto& r : rows) {
        VarnoSettings s;
        EXPECT_EQ(StoreOptionSettings(s, r.busy, r.index, v, r.apply), r.stored) << r.name;
        EXPECT_EQ(s.AutomaticSaveInterval, r.stored ? 30 : 0) << r.name;
        EXPECT_EQ(s.EditStringDisplayFlg, r.stored ? 5 : 0) << r.name;
    }
}

TEST(OptionSettings, BackupIntervalBox) {
    const struct {
        const char* text;
        int message;
        int32_t minutes;
    } rows[] = {{"0", 158, -1},  {"", 158, -1},    {"1", 0, 1},           {"120", 0, 120},
                {"121", 157, -1}, {"9999", 157, -1}, {"99999999999", 157, -1}, {" 30", 0, 30}};
    for (const auto& r : rows) {
        int32_t minutes = -1;
        EXPECT_EQ(check_backup_interval(r.text, minutes), r.message) << r.text;
        EXPECT_EQ(minutes, r.minutes) << r.text;
    }
}

TEST(OptionSettings, ChoicesIntoBothStartFlags) {
    VarnoSettings s;
    option_choices c;
    c.start_screen = 1;
    c.view_switch_mode = 1;
    c.edit_marks = 7;
    c.automatic_save = 1;
    c.interval = 45;
    ASSERT_EQ(StoreOptionChoices(s, c), 1);
    EXPECT_EQ(s.ShortCutDisplayFlg, 1);
    EXPECT_EQ(s.OptionDisplayFlg, 1);
    EXPECT_EQ(s.ViewSwitchModeFlg, 1);
    EXPECT_EQ(s.EditStringDisplayFlg, 7);
    EXPECT_EQ(s.AutomaticSaveFlg, 1);
    EXPECT_EQ(s.AutomaticSaveInterval, 45);
    const option_choices back = option_choices_of(s);
    EXPECT_EQ(back.edit_marks, 7);
    EXPECT_EQ(back.interval, 45);
    // An interval the file held out of range shows held to the arrows' range.
    s.AutomaticSaveInterval = 0;
    EXPECT_EQ(option_choices_of(s).interval, 1);
}
