#include "main/database/book_problems.h"

#include "main/text/text_helpers.h"

namespace {

// How many bytes of the text a fixed field of width bytes keeps (width minus
// one, never inside a UTF-8 character; the whole text when it is shorter).
std::size_t fixed_field_length(std::string_view text, std::size_t width) {
    if (width == 0) return 0;
    if (text.size() < width) return text.size();
    std::size_t n = width - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// Stores the text cut to its field into the record's member, reusing the
// member's room.
void assign_book_field(std::string& to, std::string_view text, std::size_t width) {
    to.assign(text.data(), fixed_field_length(text, width));
}

// The title with every "&lt;" replaced by "<", cut to its field.
void assign_book_title(std::string& to, std::string_view text, std::size_t width) {
    if (text.find("&lt;") == std::string_view::npos) return assign_book_field(to, text, width);
    assign_book_field(to, replace_str_all(text, "&lt;", "<"), width);
}

// The record's texts taken from the problem's first row: member, column and
// the width of its field.
struct book_text_field {
    std::string QuestSelectStyType::*member;
    int column;
    std::size_t width;
};
constexpr book_text_field kBookTextFields[] = {
    {&QuestSelectStyType::category_code, BOOK_COL_CATEGORY_CODE, 8},
    {&QuestSelectStyType::category_name, BOOK_COL_CATEGORY_NAME, 64},
    {&QuestSelectStyType::grade_code, BOOK_COL_GRADE_CODE, 8},
    {&QuestSelectStyType::grade_name, BOOK_COL_GRADE_NAME, 64},
    {&QuestSelectStyType::kind_code, BOOK_COL_KIND_CODE, 8},
    {&QuestSelectStyType::kind_name, BOOK_COL_KIND_NAME, 64},
    {&QuestSelectStyType::book_id, BOOK_COL_BOOK_ID, 9},
    {&QuestSelectStyType::book_name, BOOK_COL_BOOK_NAME, 128},
    {&QuestSelectStyType::problem_id, BOOK_COL_PROBLEM_ID, 9},
    {&QuestSelectStyType::type_code, BOOK_COL_TYPE_CODE, 9},
    {&QuestSelectStyType::type_name, BOOK_COL_TYPE_NAME, 128},
    {&QuestSelectStyType::viewpoint_code, BOOK_COL_VIEWPOINT_CODE, 9},
    {&QuestSelectStyType::viewpoint_name, BOOK_COL_VIEWPOINT_NAME, 129},
};

}  // namespace

std::string fixed_field(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, fixed_field_length(text, width)));
}

// A problem's record is made in place at the end of the records; it counts
// as finished when the next problem's row or finish() comes.
void quest_record_builder::start(const sql_row& row) {
    finish();
    QuestSelectStyType& r = out_.emplace_back();
    for (const book_text_field& f : kBookTextFields)
        assign_book_field(r.*f.member, row.text(f.column), f.width);
    assign_book_title(r.title, row.text(BOOK_COL_TITLE), 512);
    r.page = row.integer(BOOK_COL_PAGE);
    r.problem_number = row.integer(BOOK_COL_PROBLEM_NUMBER);
    r.level = row.integer(BOOK_COL_LEVEL);
    r.condition_match = condition_match_;
    r.mondai_index = -1;
    open_ = true;
    previous_key_ = "-";
    contents_ = 0;
}

void quest_record_builder::add(const sql_row& row) {
    if (!open_ || row.text(BOOK_COL_PROBLEM_ID) != out_.back().problem_id) start(row);
    QuestSelectStyType& current = out_.back();
    const std::string_view key = row.text(BOOK_COL_CLASS_KEY);
    if (key != previous_key_ && !key.empty()) ++current.class_key_count;
    previous_key_.assign(key);
    if (current.class_key_count > 1) return;
    const std::string_view chapter = row.text(BOOK_COL_CHAPTER_CODE), section = row.text(BOOK_COL_SECTION_CODE),
                           item = row.text(BOOK_COL_ITEM_CODE), content = row.text(BOOK_COL_CONTENT_CODE);
    int slot;
    std::string_view code;
    if (section.empty()) {
        slot = 0, code = chapter;
    } else if (item.empty()) {
        slot = 1, code = section;
    } else if (content.empty()) {
        slot = 2, code = item;
    } else {
        if (contents_ >= 3) return;
        slot = 3 + contents_++, code = content;
    }
    QuestClassLevel& level = current.levels[std::size_t(slot)];
    assign_book_field(level.code, code, 9);
    assign_book_field(level.name, row.text(BOOK_COL_LEVEL_NAME), 128);
    assign_book_field(level.heading_code, row.text(BOOK_COL_HEADING_CODE), 9);
    assign_book_field(level.heading_name, row.text(BOOK_COL_HEADING_NAME), 128);
    level.sort_number = row.integer(BOOK_COL_LEVEL_SORT);
    level.level_kind = row.integer(BOOK_COL_LEVEL_KIND);
}

void quest_record_builder::finish() {
    if (open_) ++finished_;
    open_ = false;
}
