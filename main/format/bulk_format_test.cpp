// The bulk format conversion over a worksheet with questions, answers and
// explanations: which frames a change reaches, the line-spacing boxes'
// checks, the spacing kept for later compositions, and a refused
// composition that leaves everything as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "main/app/menu_edit_test_support.h"
#include "main/editengine/font_rewrite.h"
#include "main/format/bulk_format.h"

namespace {

struct bulk_sheet {
    menu_sheet s{MONDAITHENKAITO};
    kept_line_spacing kept;
    std::vector<int> messages;
    bulk_format_env env;
    bulk_sheet() {
        s.caret(s.at({u"二番"}), 1);
        s.doc.env.kept_spacing = &kept;
        env.commands = &s.commands;
        env.style = &s.style;
        env.kept = &kept;
        env.ui.message = [this](int n, const std::vector<std::string>&, int) {
            messages.push_back(n);
            return SETTINGS_ANSWER_OK;
        };
    }
    // The frames of the types, concatenated, without the line breaks
    // between paragraphs and the caret.
    std::string frames_of(bool answers) {
        std::string doc = s.text(), out;
        for_each_frame(doc, [&](std::string& tag, std::string_view type, std::string& content) {
            if ((answers ? is_answer_side_type(type) : is_problem_side_type(type))) out += tag + content;
            return false;
        });
        for (const char* noise : {"\r\n", "<caret />", " edit-flg=\"1\"", " update-flg=\"1\""})
            for (std::size_t at; (at = out.find(noise)) != std::string::npos;) out.erase(at, std::strlen(noise));
        for (std::size_t at; (at = out.find(" >")) != std::string::npos;) out.erase(at, 1);
        return out;
    }
    int last() const { return messages.empty() ? 0 : messages.back(); }
};

}  // namespace

TEST(BulkFormat, TheAnswerLatinFontAloneChangesOnlyAnswerFrames) {
    bulk_sheet f;
    const std::string problems = f.frames_of(false), answers = f.frames_of(true);
    ASSERT_NE(answers.find("二番の答"), std::string::npos) << f.s.text();
    bulk_format_values v;
    v.lfont[BULK_ANSWER_SIDE] = u"Courier";
    EXPECT_EQ(RunBulkFormatConversion(f.env, v), 1) << f.last() << f.s.last_shown();
    EXPECT_EQ(f.last(), 378);
    EXPECT_EQ(f.frames_of(false), problems) << where_they_differ(f.frames_of(false), problems);
    EXPECT_NE(f.frames_of(true), answers);
    EXPECT_NE(f.frames_of(true).find("Courier"), std::string::npos);
    EXPECT_EQ(f.s.style.kaito_lfont, u"Courier");
    EXPECT_FALSE(f.kept.any());
    expect_sound(f.s, "answer latin font");
    // Nothing chosen: nothing happens.
    EXPECT_EQ(RunBulkFormatConversion(f.env, bulk_format_values{}), 0);
}

TEST(BulkFormat, TheLineSpacingBoxesCheckTheirText) {
    const settings_ui quiet;
    struct box_case {
        const char16_t* text;
        bool underlined;
        int message;
        const char16_t* after;  // the box afterwards
    };
    const box_case cases[] = {
        {u"0", false, 0, u"0"},       {u"0", true, 237, u"0"},   {u"1", true, 237, u"1"},
        {u"1.5.2", false, 58, u"1.5.2"}, {u".5", false, 58, u".5"}, {u"5.", false, 58, u"5."},
        {u"-3", false, 58, u"-3"},    {u"a", false, 58, u"a"},   {u"100", false, 0, u"100"},
        {u"100.5", false, 65, u"8"},  {u" 12 ", false, 0, u" 12 "}, {u"", false, 0, u"8"},
    };
    for (const box_case& c : cases) {
        std::u16string box = c.text, last = u"8";
        EXPECT_EQ(CheckBulkLineSpacing(box, last, c.underlined, quiet), c.message) << std::string(box.begin(), box.end());
        EXPECT_EQ(box, c.after);
        if (c.message == 0 && *c.text) EXPECT_EQ(last, c.text);
    }
}

TEST(BulkFormat, AKeptSpacingHoldsForLaterCompositions) {
    bulk_sheet f;
    bulk_format_values v;
    v.spacing[BULK_PROBLEM_SIDE] = u"8";
    EXPECT_EQ(RunBulkFormatConversion(f.env, v), 1) << f.last();
    EXPECT_EQ(f.kept.problem_kept, 1);
    EXPECT_FLOAT_EQ(f.kept.problem, 8.0f);
    EXPECT_EQ(f.kept.answer_kept, 0);
    EXPECT_FLOAT_EQ(f.s.ctx().question_line_gap, 8.0f);
    // A later composition of the worksheet (the style's own spacing
    // untouched) takes the kept one; the box opens with it.
    EXPECT_NE(f.s.style.mondai_gyokan, 8.0f);
    ASSERT_EQ(f.s.doc.Recompose(2, f.s.style, 0), 0);
    EXPECT_FLOAT_EQ(f.s.ctx().question_line_gap, 8.0f);
    EXPECT_EQ(BulkLineSpacingBoxText(f.s.text(), BULK_PROBLEM_SIDE, f.s.ctx(), f.s.style, f.kept), u"8.00");
}

// A conversion the composer refuses leaves the worksheet, the style values
// and the kept spacing, also one kept by an earlier conversion, as before.
TEST(BulkFormat, ARefusedCompositionKeepsEverythingAsBefore) {
    bulk_sheet f;
    bulk_format_values first;
    first.spacing[BULK_PROBLEM_SIDE] = u"8";
    ASSERT_EQ(RunBulkFormatConversion(f.env, first), 1);
    const std::string text = f.s.text();
    const std::u16string jfont = f.s.style.mondai_jfont;
    const float size = f.s.style.mondai_size;

    refuse_next_composition(f.s.commands, f.s.doc, f.s.style);
    bulk_format_values v;
    v.jfont[BULK_PROBLEM_SIDE] = u"ＭＳ ゴシック";
    v.size[BULK_PROBLEM_SIDE] = 12.0f;
    v.spacing[BULK_ANSWER_SIDE] = u"3";
    EXPECT_EQ(RunBulkFormatConversion(f.env, v), -1);
    EXPECT_EQ(f.s.last_shown().substr(0, 7), "[M0379]");
    EXPECT_EQ(f.s.text(), text);
    EXPECT_EQ(f.s.style.mondai_jfont, jfont);
    EXPECT_FLOAT_EQ(f.s.style.mondai_size, size);
    EXPECT_EQ(f.kept.problem_kept, 1);
    EXPECT_FLOAT_EQ(f.kept.problem, 8.0f);
    EXPECT_EQ(f.kept.answer_kept, 0);
    EXPECT_FLOAT_EQ(f.s.ctx().question_line_gap, 8.0f);
}
