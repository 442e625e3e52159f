#include "main/document/print_table.h"

#include <cstdio>
#include <ctime>
#include <new>
#include <system_error>

#include "main/document/print_table_undo.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

int64_t now_of(const print_table_env& env) {
    return env.now ? env.now() : static_cast<int64_t>(std::time(nullptr));
}

std::string sjis_name(std::u16string_view name) {
    return ucs2_to_sjis(name, kPrintNameBytes + 1);
}

bool valid_index(const PrintTable& table, int32_t index) {
    return index >= 0 && index < table.count && static_cast<std::size_t>(index) < table.records.size();
}

PrintRecord& slot(PrintTable& table, int32_t index) {
    return table.records[static_cast<std::size_t>(index)];
}

// A fresh print in a cleared slot.
void fill_new_print(PrintRecord& r, int32_t id, std::u16string_view name) {
    r.print_id = id;
    r.print_name = sjis_name(name);
    r.chk_hidden_issue = 0;
    r.answer_row_count = 0;
    r.answer_rows = {};
    r.answer_text.reset();
    r.answer_rebuild_flg = 1;
}

bool same_page_style(const varno_page_style& a, const varno_page_style& b) {
    return a.paper_size == b.paper_size && a.orientation == b.orientation && a.margin_top == b.margin_top &&
           a.margin_bottom == b.margin_bottom && a.margin_left == b.margin_left &&
           a.margin_right == b.margin_right && a.show_nombre == b.show_nombre && a.dansu == b.dansu &&
           a.dankan_kei == b.dankan_kei && a.dankan == b.dankan;
}

}  // namespace

bool print_record_is_clear(const PrintRecord& r) {
    static const PrintRecord clear;
    for (const answer_row& row : r.answer_rows)
        if (!row.major_issue.empty() || row.minor_number != 0 || row.row_number != 0) return false;
    return r.print_id == 0 && r.print_name.empty() && r.answer_create_date == 0 &&
           r.answer_update_date == 0 && r.chk_hidden_issue == 0 && r.answer_row_count == 0 &&
           r.question_create_date == 0 && r.question_update_date == 0 &&
           same_page_style(r.print_style, clear.print_style) && !r.answer_text && r.answer_rebuild_flg == 0;
}

int validate_print_table(const PrintTable& table, std::string& msg) {
    if (table.capacity != kPrintCapacity ||
        table.records.size() != static_cast<std::size_t>(table.capacity)) {
        msg = "capacity";
        return -1;
    }
    if (table.count < 0 || table.count > table.capacity) {
        msg = "count " + std::to_string(table.count);
        return -1;
    }
    std::vector<bool> used(static_cast<std::size_t>(table.capacity) + 1, false);
    for (int32_t i = 0; i < table.count; ++i) {
        const PrintRecord& r = table.records[static_cast<std::size_t>(i)];
        if (r.print_id < 1 || r.print_id > table.capacity || used[static_cast<std::size_t>(r.print_id)]) {
            msg = "print " + std::to_string(i) + " has id " + std::to_string(r.print_id);
            return -1;
        }
        used[static_cast<std::size_t>(r.print_id)] = true;
        if (r.print_name.size() > kPrintNameBytes) {
            msg = "print " + std::to_string(i) + " has a name of " + std::to_string(r.print_name.size()) +
                  " bytes";
            return -1;
        }
    }
    for (int32_t i = table.count; i < table.capacity; ++i) {
        if (!print_record_is_clear(table.records[static_cast<std::size_t>(i)])) {
            msg = "slot " + std::to_string(i) + " is not clear";
            return -1;
        }
    }
    return 0;
}

bool NextFreePrintId(const PrintTable& table, int32_t& id) {
    if (table.count >= table.capacity) return false;
    for (int32_t candidate = 1; candidate <= table.capacity; ++candidate) {
        bool taken = false;
        for (int32_t i = 0; i < table.count && !taken; ++i)
            taken = table.records[static_cast<std::size_t>(i)].print_id == candidate;
        if (!taken) {
            id = candidate;
            return true;
        }
    }
    return false;
}

std::u16string MakeDefaultPrintName(const PrintTable& table) {
    for (int n = 1;; ++n) {
        const std::string utf8 = "プリントNo." + std::to_string(n);
        const std::u16string name = *utf8_to_ucs2(utf8);
        const std::string sjis = sjis_name(name);
        bool taken = false;
        for (int32_t i = 0; i < table.count && !taken; ++i)
            taken = table.records[static_cast<std::size_t>(i)].print_name == sjis;
        if (!taken) return name;
    }
}

void AddPrint(std::u16string_view name, PrintTable& table, bool set_question_dates, bool set_answer_dates,
              bool take_undo_snapshot, const print_table_env& env) {
    if (table.count >= table.capacity) return;
    const std::u16string default_name = name.empty() ? MakeDefaultPrintName(table) : std::u16string();
    if (name.empty()) name = default_name;
    int32_t id = 0;
    if (!NextFreePrintId(table, id)) return;
    if (take_undo_snapshot) RecordPrintTableForUndo(table, env);
    PrintRecord& r = slot(table, table.count);
    fill_new_print(r, id, name);
    const int64_t now = now_of(env);
    if (set_question_dates) r.question_create_date = r.question_update_date = now;
    if (set_answer_dates) r.answer_create_date = r.answer_update_date = now;
    if (table.count > 0)
        r.print_style = slot(table, table.count - 1).print_style;
    else
        InitPrintStyle(r.print_style, env.document_style);
    MakeAnswerPrintFolder(env, id);
    ++table.count;
}

bool InsertPrintAtCaret(std::u16string_view name, PrintTable& table, const print_table_env& env) {
    if (table.count >= table.capacity) return false;
    const std::u16string default_name = name.empty() ? MakeDefaultPrintName(table) : std::u16string();
    if (name.empty()) name = default_name;
    int32_t caret = 0;
    if (!env.find_print_at_caret || !env.find_print_at_caret(caret) || !valid_index(table, caret))
        return false;
    const int32_t b = caret + 1;
    if (b == table.count) {
        AddPrint(name, table, true, true, true, env);
        return true;
    }
    RecordPrintTableForUndo(table, env);
    int32_t id = 0;
    if (!NextFreePrintId(table, id)) return false;
    for (int32_t i = table.count; i > b; --i)
        slot(table, i) = std::move(slot(table, i - 1));
    PrintRecord& r = slot(table, b);
    r = PrintRecord();
    fill_new_print(r, id, name);
    const int64_t now = now_of(env);
    r.question_create_date = r.question_update_date = r.answer_create_date = r.answer_update_date = now;
    r.print_style = slot(table, b + 1).print_style;
    MakeAnswerPrintFolder(env, id);
    ++table.count;
    return true;
}

bool RenamePrint(int32_t index, PrintTable& table, std::u16string_view name, const print_table_env& env) {
    if (!valid_index(table, index)) return false;
    // The name it has already: the print stays as it was.
    if (slot(table, index).print_name == sjis_name(name)) return true;
    RecordPrintTableForUndo(table, env);
    PrintRecord& r = slot(table, index);
    r.print_name = sjis_name(name);
    r.question_update_date = now_of(env);
    return true;
}

void ResetPrintRecord(PrintTable& table, int32_t index, const print_table_env& env) {
    if (!valid_index(table, index)) return;
    PrintRecord& r = slot(table, index);
    r = PrintRecord();
    const std::u16string name = MakeDefaultPrintName(table);
    r.print_id = -1;
    int32_t id = 0;
    if (!NextFreePrintId(table, id)) return;
    r.print_id = id;
    r.print_name = sjis_name(name);
    r.answer_create_date = r.answer_update_date = now_of(env);
    r.answer_rebuild_flg = 1;
    if (table.count < 2)
        InitPrintStyle(r.print_style, env.document_style);
    else if (index < table.count - 1)
        r.print_style = slot(table, index + 1).print_style;
    else if (index > 0)
        r.print_style = slot(table, index - 1).print_style;
}

void ShiftPrintRecords(int32_t n, int32_t position, PrintTable& table) {
    const int32_t count = table.count;
    if (position < count && position >= 0 && n < 0) {
        const int32_t target = position + n;
        if (target < 0) return;
        for (int32_t i = target; i < position; ++i)
            slot(table, i) = PrintRecord();
        for (int32_t i = position; i < count; ++i)
            slot(table, i + n) = std::move(slot(table, i));
        for (int32_t i = count + n; i < count; ++i)
            slot(table, i) = PrintRecord();
    } else if (position < count && position >= 0 && n > 0) {
        if (count + n > table.capacity) return;
        for (int32_t i = count - 1; i >= position; --i)
            slot(table, i + n) = std::move(slot(table, i));
        for (int32_t i = position; i < position + n; ++i)
            slot(table, i) = PrintRecord();
    } else if (position == count && n < 0 && count > 0) {
        slot(table, count - 1) = PrintRecord();
    }
}

void ClearPrintTable(PrintTable& table) {
    for (int32_t i = 0; i < table.count; ++i)
        slot(table, i) = PrintRecord();
    table.count = 0;
}

void FreePrintTable(PrintTable& table, print_undo_state* undo) {
    if (undo) {
        undo->pending = PrintSnapshot();
        undo->rebuild = PrintSnapshot();
        ClearPrintUndo(undo->undo_list);
        ClearPrintUndo(undo->redo_list);
    }
    ClearPrintTable(table);
}

void SetPrintAnswerText(int32_t index, PrintTable& table, std::string_view text) {
    if (!valid_index(table, index)) return;
    try {
        slot(table, index).answer_text = std::string(text);
    } catch (const std::bad_alloc&) {
        // The previous text stays.
    }
}

void MakeAnswerPrintFolder(const print_table_env& env, int32_t print_id) {
    if (env.work_folder.empty()) return;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", print_id);
    std::error_code ec;
    const std::filesystem::path answers = env.work_folder / "AnswerPrint";
    if (!std::filesystem::is_directory(answers, ec)) std::filesystem::create_directory(answers, ec);
    const std::filesystem::path folder = answers / number;
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directory(folder, ec);
}

void InitPrintStyle(varno_page_style& page, const varno_style* s) {
    page = varno_page_style();
    if (!s) return;
    page.paper_size = s->paper_size;
    page.orientation = static_cast<int16_t>(s->orientation);
    page.margin_top = style_number_to_int(s->margin_top);
    page.margin_bottom = style_number_to_int(s->margin_bottom);
    page.margin_left = style_number_to_int(s->margin_left);
    page.margin_right = style_number_to_int(s->margin_right);
    page.show_nombre = s->show_nombre;
    page.dansu = s->dansu;
    page.dankan_kei = s->dankan_kei;
    page.dankan = s->dankan;
}

std::u16string SjisToWideString(std::string_view sjis) {
    auto wide = utf8_to_ucs2(sjis_to_utf8(sjis));
    return wide ? *wide : std::u16string();
}
