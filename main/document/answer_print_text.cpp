// The answer-print save text of a print and the own-problem record text of
// a worksheet package.
#include <algorithm>
#include <new>

#include "main/document/save_text.h"
#include "main/document/save_text_lines.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// The value after the key anywhere in the line; false when the line does
// not hold the key.
bool value_of(std::string_view line, std::string_view key, std::string_view& value) {
    // The first occurrence counts and text before it is ignored; the value runs to the end of the
    // line. When the key is absent, value keeps what it held.
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) return false;
    value = line.substr(at + key.size());
    return true;
}

constexpr std::size_t kLabelBytes = 8;

}  // namespace

// The lines are gathered in memory and written in one call at the end, so running out of memory
// while building them leaves the target alone. Their order is fixed: read_answer_print_text
// expects one line for each key in this same sequence. Names and labels are Shift-JIS in the
// record and UTF-8 in the file.
int write_answer_print_text(const std::filesystem::path& target, std::string_view page_style_string,
                            const PrintRecord& r, std::string& msg) {
    try {
        save_text_writer w;
        w.line(save_text_version_line());
        w.line(page_style_string);
        w.line("print_id=" + std::to_string(r.print_id));
        w.line("print_name=" + sjis_to_utf8(r.print_name));
        w.line("answer_create_date=" + save_text_date(r.answer_create_date));
        w.line("answer_update_date=" + save_text_date(r.answer_update_date));
        w.line(r.chk_hidden_issue == 1 ? "chk_hidden_issue=true" : "chk_hidden_issue=false");
        std::string labels = "major_issue=", minors = "minor_number=", rows = "row_number=";
        // A negative count writes no rows and one that is too large stops at the capacity, which
        // keeps the index below inside answer_rows.
        const int32_t count = std::clamp<int32_t>(r.answer_row_count, 0, kAnswerRowCapacity);
        // The three lists run in parallel, with a comma after each entry. Two rows labelled "A"
        // and empty, with minor numbers 1 and 2, give "major_issue=A, ," and "minor_number=1,2,".
        for (int32_t i = 0; i < count; ++i) {
            const answer_row& row = r.answer_rows[static_cast<std::size_t>(i)];
            // An empty label is written as one blank, so that its comma keeps
            // the row.
            labels += row.major_issue.empty() ? std::string(" ") : sjis_to_utf8(row.major_issue);
            labels += ',';
            minors += std::to_string(row.minor_number) + ",";
            rows += std::to_string(row.row_number) + ",";
        }
        w.line(labels);
        w.line(minors);
        w.line(rows);
        return w.write(target, msg);
    } catch (const std::bad_alloc&) {
        msg = kSaveTextNoMemory;
        return 0;
    }
}

// Values go into r and page as they are read, so after a return of 0 they may already hold part of
// the file. A caller that must keep its old record should read into a copy.
int read_answer_print_text(const std::filesystem::path& path, PrintRecord& r, varno_page_style& page,
                           std::string& msg) {
    try {
        save_text_lines lines;
        if (!lines.load(path, msg)) return 0;
        std::string_view line;
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        // A negative version means some other kind of file, which gets a different message from
        // one that breaks off early.
        if (save_text_version(line) < 0) return (msg = kSaveTextNotVarno, 0);
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        parse_varno_page_style(page, line);

        std::string_view v;
        // Gives -1 when the file has ended, 0 when the line lacks the key and 1 when v holds the
        // value. A line without its key is still used up and its field keeps the old value, so the
        // keys after it stay in step.
        auto next = [&](std::string_view key) -> int {
            if (!lines.next(line)) return -1;
            return value_of(line, key, v) ? 1 : 0;
        };
        // Empty pieces are dropped because the comma after the last entry leaves one. "A, ," gives
        // "A" and " ", which is two rows; a label written as nothing would vanish and shift the
        // later rows.
        auto tokens = [&]() {
            std::vector<std::string_view> out;
            for (std::string_view t : split_text(v, ','))
                if (!t.empty()) out.push_back(t);
            return out;
        };
        int got;
        if ((got = next("print_id=")) < 0) return (msg = save_text_damaged(path), 0);
        if (got) r.print_id = c_atoi(v);
        if ((got = next("print_name=")) < 0) return (msg = save_text_damaged(path), 0);
        // A name that cannot be converted becomes empty and does not fail the read.
        if (got) r.print_name = utf8_to_sjis(v, kPrintNameBytes + 1).value_or("");
        if ((got = next("answer_create_date=")) < 0) return (msg = save_text_damaged(path), 0);
        if (got) r.answer_create_date = save_text_parse_date(v);
        if ((got = next("answer_update_date=")) < 0) return (msg = save_text_damaged(path), 0);
        if (got) r.answer_update_date = save_text_parse_date(v);
        if ((got = next("chk_hidden_issue=")) < 0) return (msg = save_text_damaged(path), 0);
        // Upper and lower case are alike here; a value other than "true" clears the flag.
        if (got) r.chk_hidden_issue = to_lower_copy(v) == "true" ? 1 : 0;
        if ((got = next("major_issue=")) < 0) return (msg = save_text_damaged(path), 0);
        if (got) {
            const std::vector<std::string_view> labels = tokens();
            const std::size_t count = std::min<std::size_t>(labels.size(), kAnswerRowCapacity);
            for (std::size_t i = 0; i < count; ++i) {
                // The label field holds 8 bytes; a character that does not
                // fit whole is left out.
                r.answer_rows[i].major_issue =
                    labels[i] == " " ? std::string() : utf8_to_sjis(labels[i], kLabelBytes + 1).value_or("");
            }
            // The label list alone decides the number of rows. The two number lists below fill in
            // values without changing it, so where they are shorter, the remaining rows keep the
            // numbers r had before.
            r.answer_row_count = static_cast<int32_t>(count);
        }
        // The first pass takes the minor numbers and the second the row numbers, in the order the
        // writer puts them.
        for (int which = 0; which < 2; ++which) {
            if ((got = next(which == 0 ? "minor_number=" : "row_number=")) < 0) return (msg = save_text_damaged(path), 0);
            if (!got) continue;
            const std::vector<std::string_view> values = tokens();
            for (std::size_t i = 0; i < values.size() && i < kAnswerRowCapacity; ++i)
                (which == 0 ? r.answer_rows[i].minor_number : r.answer_rows[i].row_number) = c_atoi(values[i]);
        }
        return 1;
    } catch (const std::bad_alloc&) {
        msg = kSaveTextNoMemory;
        return 0;
    }
}

namespace {

using quest = tagFcminiMydbQuestInfo;

// Ties a key of the record text to its field, so that writing and reading share one table. The
// width limits the value when it is read; the writer does not cut.
struct text_key {
    std::string_view key;
    std::string quest::*field;
    std::size_t width;
};

// The table's order is the order in the written record. A text field added here is both written
// and read with no other change; the numbers and the MydbKeyID entries are handled separately.
const text_key kTextKeys[] = {
    {"QuestID", &quest::QuestID, mydb_quest_width::kId},
    {"QuestTitle", &quest::QuestTitle, mydb_quest_width::kTitle},
    {"QuestTitleSearch", &quest::QuestTitleSearch, mydb_quest_width::kTitle},
    {"LevelCode", &quest::LevelCode, mydb_quest_width::kLevel},
    {"QuestExplanation", &quest::QuestExplanation, mydb_quest_width::kExplanation},
    {"QuestExplanationSearch", &quest::QuestExplanationSearch, mydb_quest_width::kExplanation},
    {"RegistrationName", &quest::RegistrationName, mydb_quest_width::kName},
    {"RegistrationNameSearch", &quest::RegistrationNameSearch, mydb_quest_width::kName},
    {"RegistrationDate", &quest::RegistrationDate, mydb_quest_width::kDate},
    {"RegistrationVer", &quest::RegistrationVer, mydb_quest_width::kVersion},
};

}  // namespace

// Builds the record as "key:value," items in one string. An empty value leaves out the colon as
// well, as in "QuestTitle,", and the reader skips such an item. A comma that was replaced stays
// full-width when the record is read back.
std::string FormatMydbProblemRecord(const tagFcminiMydbQuestInfo& q) {
    std::string out;
    // A "," inside a value would end its item: it is written as the
    // full-width comma.
    auto text = [&](std::string_view key, const std::string& value) {
        out += key;
        if (!value.empty()) {
            out += ':';
            for (char c : value)
                if (c == ',')
                    out += "\xEF\xBC\x8C";  // U+FF0C
                else
                    out += c;
        }
        out += ',';
    };
    // A negative number counts as not set and only its key is written; zero is a real value and
    // gives "KindCode:0,".
    auto number = [&](std::string_view key, int32_t value) {
        out += key;
        if (value >= 0) out += ":" + std::to_string(value);
        out += ',';
    };
    for (const text_key& k : kTextKeys)
        text(k.key, q.*k.field);
    number("KindCode", q.KindCode);
    number("SubjectCode", q.SubjectCode);
    number("MinorQuestNum", q.MinorQuestNum);
    // The keys count from 1 while the array counts from 0, so MydbKeyID1 holds element 0.
    for (std::size_t i = 0; i < q.MydbKeyID.size(); ++i)
        text("MydbKeyID" + std::to_string(i + 1), q.MydbKeyID[i]);
    return out;
}

int read_own_problem_record(const std::filesystem::path& path, tagFcminiMydbQuestInfo& q,
                            std::string_view problem_id, std::string& msg) {
    // Cleared before the file is opened, so a failed read leaves no values of an earlier problem.
    // When the id is not found the function still returns 1, with q in this cleared state.
    q = tagFcminiMydbQuestInfo();
    try {
        save_text_lines lines;
        if (!lines.load(path, msg)) return 0;
        std::string_view first;
        if (!lines.next(first)) return (msg = save_text_damaged(path), 0);
        bool taking = false;
        for (std::string_view part : split_text(lines.text(), ',')) {
            // Only the first colon divides the item, so "QuestTitle:a:b" has the value "a:b". An
            // item without a colon was written for an empty value and its field stays cleared.
            const std::size_t colon = part.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string_view key = part.substr(0, colon), value = part.substr(colon + 1);
            if (!taking) {
                if (value != problem_id) continue;
                // There is no jump from here: the item that matched goes on to be stored like
                // those after it.
                taking = true;
            } else if (key == "QuestID" && value != problem_id) {
                break;  // the next problem's record
            }
            bool known = false;
            for (const text_key& k : kTextKeys)
                if (key == k.key) {
                    // The cut goes through cut_utf8 because a plain byte cut could split a
                    // multi-byte character.
                    q.*k.field = cut_utf8(value, k.width);
                    known = true;
                }
            if (known) continue;
            // A MydbKeyID key must be exactly ten characters long, ending in a digit from 1 to 5,
            // which keeps the index within 0 to 4: "MydbKeyID3" goes to element 2.
            if (key == "KindCode") q.KindCode = c_atoi(value);
            else if (key == "SubjectCode") q.SubjectCode = c_atoi(value);
            else if (key.starts_with("MydbKeyID") && key.size() == 10 && key[9] >= '1' && key[9] <= '5')
                q.MydbKeyID[static_cast<std::size_t>(key[9] - '1')] = cut_utf8(value, mydb_quest_width::kKey);
        }
        return 1;
    } catch (const std::bad_alloc&) {
        msg = kSaveTextNoMemory;
        return 0;
    }
}
