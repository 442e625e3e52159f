#include "main/app/control_rules.h"

#include <gtest/gtest.h>

TEST(VarnoEditRules, WeightedLengthLimitAndPaste) {
    // Nine Japanese characters and one Latin letter weigh 19.
    const std::u16string text = u"あいうえおかきくけx";
    EXPECT_EQ(weighted_length(text), 19);
    EXPECT_TRUE(edit_accepts_char(20, 19, u'y', 1));
    EXPECT_FALSE(edit_accepts_char(20, 19, u'こ', 1));
    EXPECT_TRUE(edit_accepts_char(20, 25, 8, 1));  // backspace, whatever the limit
    EXPECT_TRUE(edit_accepts_char(0, 1000, u'こ', 1));
    EXPECT_FALSE(edit_accepts_char(20, 15, u'y', 6));  // repeated
    EXPECT_EQ(CutToLimit(std::u16string(30, u'a'), 20), std::u16string(20, u'a'));
    EXPECT_EQ(CutToLimit(u"aあい", 4), u"aあ");
    EXPECT_EQ(ctrl_key_rule('C'), CTRL_KEY_COPY);
    EXPECT_EQ(ctrl_key_rule('V'), CTRL_KEY_PASTE);
    EXPECT_EQ(ctrl_key_rule('X'), CTRL_KEY_SWALLOW);
    EXPECT_EQ(ctrl_key_rule('Z'), CTRL_KEY_SWALLOW);
}

TEST(NumEditRules, TypingAndFormatting) {
    const num_edit_rules none{0, true}, two{2, true}, positive{2, false};
    EXPECT_FALSE(num_edit_accepts(none, u"12", 2, u'.'));
    EXPECT_FALSE(num_edit_accepts(two, u"1.25", 4, u'3'));  // a third place at the end
    EXPECT_TRUE(num_edit_accepts(two, u"1.25", 1, u'3'));   // before the point
    EXPECT_TRUE(num_edit_accepts(two, u"12", 0, u'-'));
    EXPECT_FALSE(num_edit_accepts(two, u"12", 1, u'-'));
    EXPECT_FALSE(num_edit_accepts(positive, u"12", 0, u'-'));
    EXPECT_FALSE(num_edit_accepts(two, u"12", 1, u'a'));
    EXPECT_FALSE(num_edit_accepts(two, u"1.2", 1, u'.'));
    EXPECT_TRUE(num_edit_accepts(two, u"1.25", 4, 8));
    EXPECT_EQ(num_format_value(1.5, 2), "1.50");
    EXPECT_EQ(num_read_value("abc"), 0.0);
    EXPECT_EQ(num_read_value(" 2.5x"), 2.5);
}

TEST(NumSpinRules, PositionsStepsAndText) {
    num_spin spin;
    spin.minimum = 0;
    spin.maximum = 10;
    spin.step = 0.5;
    num_spin_update_range(spin);
    EXPECT_EQ(spin.positions, 20);
    EXPECT_EQ(num_spin_position(spin, 5), 10);
    EXPECT_EQ(num_spin_position(spin, -1), 0);
    EXPECT_EQ(num_spin_position(spin, 11), 20);
    EXPECT_EQ(num_spin_step(spin, 10, 1), 10);
    spin.wraps = true;
    EXPECT_EQ(num_spin_step(spin, 10, 1), 0);
    EXPECT_EQ(num_spin_step(spin, 2, -1), 1.5);
    spin.decimals = 2;
    EXPECT_EQ(num_spin_text(spin, 1.5), "1.5");
    EXPECT_EQ(num_spin_text(spin, 2.0), "2");
    spin.trim_zeros = false;
    EXPECT_EQ(num_spin_text(spin, 1.5), "1.50");
    spin.decimals = -1;
    EXPECT_EQ(num_spin_text(spin, 0.25), "0.25");
    spin.decimals = 3;
    spin.trim_zeros = true;
    EXPECT_EQ(num_spin_text(spin, 1.5e20), "1.5e+20");
    spin.step = 1e-9;
    spin.maximum = 1;
    num_spin_update_range(spin);
    EXPECT_EQ(spin.positions, 32767);
}

TEST(SmallDialogRules, TableCountsAndLabels) {
    int c = 0, r = 0;
    EXPECT_EQ(check_table_counts("31", "1", c, r), 169);
    EXPECT_EQ(check_table_counts("2", "21", c, r), 169);
    EXPECT_EQ(check_table_counts("0", "1", c, r), 140);
    EXPECT_EQ(check_table_counts("", "1", c, r), -1);
    EXPECT_EQ(check_table_counts("2", "1", c, r), 0);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(check_label(std::u16string(20, u'ラ')), 0);
    EXPECT_EQ(check_label(std::u16string(21, u'ラ')), 191);
}

TEST(WidthComboRules, LineWidthsAndGuides) {
    EXPECT_EQ(width_layouts().size(), 9u);
    EXPECT_EQ(line_width_index(31131), 1);
    EXPECT_EQ(line_width_index(51037), 4);
    EXPECT_EQ(line_width_index(12345), 4);
    EXPECT_EQ(line_width_index(35459), 9);
    // Line width "A4 縦 2段組 : 86mm" (5): a guide of 110 mm is reset, 86 mm stays.
    EXPECT_EQ(checked_guide(5, 1), 0);
    EXPECT_EQ(checked_guide(5, 5), 5);
    EXPECT_EQ(checked_guide(5, 0), 0);
    EXPECT_EQ(width_guide_x(100, 24468, 1.0f, 0), 100 + (24468 + 4252) * 4 / 300);
    EXPECT_EQ(width_guide_x(100, 24468, 1.0f, 1000), -1);
}

TEST(ControlRules, MinMaxDoubleCheckShowsTheRangeWhileSaving) {
    std::vector<std::pair<int, std::vector<std::string>>> shown;
    settings_ui ui;
    ui.message = [&](int n, const std::vector<std::string>& args, int) {
        shown.emplace_back(n, args);
        return SETTINGS_ANSWER_OK;
    };
    struct row {
        bool saving;
        double value;
        bool passes;
    };
    const row rows[] = {{true, 0.8, true}, {true, 39.0, true}, {true, 0.79, false}, {true, 39.5, false},
                        {false, 99.0, true}};
    for (const row& r : rows) {
        shown.clear();
        EXPECT_EQ(DDV_MinMaxDoubleMsg(ui, r.saving, r.value, 0.8, 39.0, "新しい文字列の幅", "0.8以上39以下"), r.passes)
            << r.value;
        if (r.passes) {
            EXPECT_TRUE(shown.empty()) << r.value;
        } else {
            ASSERT_EQ(shown.size(), 1u) << r.value;
            EXPECT_EQ(shown[0], (std::pair<int, std::vector<std::string>>{226, {"新しい文字列の幅", "0.8以上39以下"}}));
        }
    }
}
