// The figure editor's string table: its own ids first, the editors' shared
// table behind it, and the fields of the document string.
#include "editors/plexa/plexa_strings.h"

#include <gtest/gtest.h>

namespace {

TEST(PlexaStrings, OwnIdsComeFirstAndTheEditorsTableAnswersTheRest) {
    struct string_case {
        int id;
        const char* text;
        const char* prompt;
    };
    const std::vector<string_case> cases = {
        {32868, "線", "線"},
        {33033, "統計ｸﾞﾗﾌ", "統計ｸﾞﾗﾌ"},
        {33034, " ", " "},
        {57344, "Plexa", "Plexa"},                       // the editors' table gives this id another text
        {32775, "ﾌﾘｰ直線を描画\nﾌﾘｰ直線", "ﾌﾘｰ直線を描画"},  // a tool's prompt, from the shared table
        {1, "", ""},
    };
    for (const string_case& c : cases) {
        EXPECT_EQ(plexa_string(c.id), c.text) << c.id;
        EXPECT_EQ(plexa_string_prompt(c.id), c.prompt) << c.id;
    }
    // Sorted, without repeats: the lookup halves the table.
    for (int i = 1; i < plexa_string_table_size; ++i)
        EXPECT_LT(plexa_string_table[i - 1].id, plexa_string_table[i].id);
}

TEST(PlexaStrings, TheDocumentStringSplitsIntoItsFields) {
    struct field_case {
        plexa_doc_field field;
        const char* text;
    };
    const std::vector<field_case> cases = {
        {plexa_doc_field::window_title, "Kelda 関数・図形ｴﾃﾞｨﾀ for VARNO"},
        {plexa_doc_field::doc_name, ""},
        {plexa_doc_field::file_new_name, "図形"},
        {plexa_doc_field::filter_name, "Kelda 関数・図形エディタ for VARNO ﾌｧｲﾙ (*.zqd)"},
        {plexa_doc_field::filter_ext, ".zqd"},
        {plexa_doc_field::type_id, "Plexa.Document"},
        {plexa_doc_field::type_name, "Kelda 関数・図形ｴﾃﾞｨﾀ for VARNO"},
    };
    for (const field_case& c : cases)
        EXPECT_EQ(plexa_document_string(c.field), c.text) << int(c.field);
}

}  // namespace
