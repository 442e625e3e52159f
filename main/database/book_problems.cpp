#include "main/database/book_problems.h"

#include "main/text/text_helpers.h"

std::string fixed_field(std::string_view text, std::size_t width) {
    if (width == 0) return {};
    if (text.size() < width) return std::string(text);
    std::size_t n = width - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return std::string(text.substr(0, n));
}

void quest_record_builder::start(const sql_row& row) {
    finish();
    QuestSelectStyType& r = current_;
    r = QuestSelectStyType();
    r.category_code = fixed_field(row.text(BOOK_COL_CATEGORY_CODE), 8);
    r.category_name = fixed_field(row.text(BOOK_COL_CATEGORY_NAME), 64);
    r.grade_code = fixed_field(row.text(BOOK_COL_GRADE_CODE), 8);
    r.grade_name = fixed_field(row.text(BOOK_COL_GRADE_NAME), 64);
    r.kind_code = fixed_field(row.text(BOOK_COL_KIND_CODE), 8);
    r.kind_name = fixed_field(row.text(BOOK_COL_KIND_NAME), 64);
    r.book_id = fixed_field(row.text(BOOK_COL_BOOK_ID), 9);
    r.book_name = fixed_field(row.text(BOOK_COL_BOOK_NAME), 128);
    r.page = row.integer(BOOK_COL_PAGE);
    r.problem_number = row.integer(BOOK_COL_PROBLEM_NUMBER);
    r.level = row.integer(BOOK_COL_LEVEL);
    r.problem_id = fixed_field(row.text(BOOK_COL_PROBLEM_ID), 9);
    r.title = fixed_field(replace_str_all(row.text(BOOK_COL_TITLE), "&lt;", "<"), 512);
    r.type_code = fixed_field(row.text(BOOK_COL_TYPE_CODE), 9);
    r.type_name = fixed_field(row.text(BOOK_COL_TYPE_NAME), 128);
    r.viewpoint_code = fixed_field(row.text(BOOK_COL_VIEWPOINT_CODE), 9);
    r.viewpoint_name = fixed_field(row.text(BOOK_COL_VIEWPOINT_NAME), 129);
    r.condition_match = condition_match_;
    r.mondai_index = -1;
    open_ = true;
    previous_key_ = "-";
    contents_ = 0;
}

void quest_record_builder::add(const sql_row& row) {
    if (!open_ || row.text(BOOK_COL_PROBLEM_ID) != current_.problem_id) start(row);
    const std::string_view key = row.text(BOOK_COL_CLASS_KEY);
    if (key != previous_key_ && !key.empty()) ++current_.class_key_count;
    previous_key_ = std::string(key);
    if (current_.class_key_count > 1) return;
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
    QuestClassLevel& level = current_.levels[std::size_t(slot)];
    level.code = fixed_field(code, 9);
    level.name = fixed_field(row.text(BOOK_COL_LEVEL_NAME), 128);
    level.heading_code = fixed_field(row.text(BOOK_COL_HEADING_CODE), 9);
    level.heading_name = fixed_field(row.text(BOOK_COL_HEADING_NAME), 128);
    level.sort_number = row.integer(BOOK_COL_LEVEL_SORT);
    level.level_kind = row.integer(BOOK_COL_LEVEL_KIND);
}

void quest_record_builder::finish() {
    if (open_) out_.push_back(std::move(current_));
    open_ = false;
}
