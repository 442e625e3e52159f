#include "main/document/problem_lookups.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <unordered_set>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/document/print_doc.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "main/document/save_text_lines.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"
#include "main/text/text_helpers.h"

namespace {

// Field widths of a problem entry's search record.
constexpr std::size_t kBookTitleBytes = 127;
constexpr std::size_t kCategoryBytes = 7;
constexpr std::size_t kLookupTitleBytes = 511;

// How a lookup's opening went.
enum lookup_state { LOOKUP_OPEN, LOOKUP_NO_FOLDER, LOOKUP_NO_STATEMENT, LOOKUP_NO_DATABASE };

// A lookup's statement text with the database open for it. Without the
// program folder or the statement nothing is shown; a database that cannot
// be opened shows M0079 through the document.
struct lookup {
    std::string sql;
    sql_db db;
    lookup_state state = LOOKUP_NO_FOLDER;

    bool open(std::string_view section, std::string_view key, int flags, CPrintDoc& doc,
              std::initializer_list<std::string_view> fragments = {}) {
        std::filesystem::path folder;
        if (GetProgramFolder(folder) != 0) return (state = LOOKUP_NO_FOLDER), false;
        std::string msg;
        const std::string text = get_sql_statement(current_sql_settings(), folder, section, key);
        if (text.empty() || sql_fill(sql, text, fragments, msg) != 0) return (state = LOOKUP_NO_STATEMENT), false;
        if (open_data_folder_database(db, flags) != SQLITE_OK) {
            doc.show(std::string(message_text(79)));
            return (state = LOOKUP_NO_DATABASE), false;
        }
        state = LOOKUP_OPEN;
        return true;
    }
    int query(std::span<const sql_value> values, const sql_row_fn& each) {
        std::string msg;
        return sql_query(db.get(), sql, values, each, msg);
    }
    int query(std::initializer_list<sql_value> values, const sql_row_fn& each) {
        return query(std::span<const sql_value>(values.begin(), values.size()), each);
    }
};

std::string id_text(int32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(id));
    return buf;
}

void empty_problem_array(mondai_array& problems) {
    problems.entries.clear();
    problems.count = 0;
}

// Book-table entry k of a half, the table growing to hold it.
book_table_entry& book_at(print_state& half, std::size_t k) {
    if (half.books.size() <= k) half.books.resize(k + 1);
    return half.books[k];
}

}  // namespace

int LookupBookTitle(std::string& out, std::string_view book_folder, CPrintDoc& doc) {
    lookup l;
    if (!l.open("VN1010", "VN1010_003", SQL_OPEN_READWRITE, doc)) return 0;
    out.clear();
    l.query({sql_text(book_folder)}, [&](const sql_row& r) {
        out = cut_utf8(r.text(0), kLookupTitleBytes);
        return SQL_NEXT_ROW;
    });
    return 1;
}

int LookupProblemGroup(std::string_view book_number, std::string& value, CPrintDoc& doc) {
    lookup l;
    if (!l.open("ME1020", "ME1020_006", SQL_OPEN_READONLY, doc)) return 0;
    l.query({sql_text(book_number)}, [&](const sql_row& r) {
        value = cut_utf8(r.text(0), kLookupTitleBytes);
        return SQL_NEXT_ROW;
    });
    return 1;
}

int IsProblemMissing(std::string_view problem_id, CPrintDoc& doc) {
    lookup l;
    if (!l.open("ME1020", "ME1020_003", SQL_OPEN_READONLY, doc)) return 0;
    bool held = false;
    l.query({sql_text(problem_id)}, [&](const sql_row& r) {
        held = !r.is_null(0);
        return SQL_NEXT_ROW;
    });
    if (held) return 0;
    doc.m_problemsMissing = 1;
    return 1;
}

int IsBookCategoryMissing(int32_t category, CPrintDoc& doc) {
    lookup l;
    if (!l.open("ME1020", "ME1020_005", SQL_OPEN_READWRITE, doc)) return 0;
    const int rows = l.query({sql_int(category)}, [](const sql_row&) { return SQL_STOP; });
    return rows > 0 ? 0 : rows == 0 ? 1 : 0;
}

std::u16string QueryBookList(std::u16string_view titles, CPrintDoc& doc) {
    lookup l;
    if (!l.open("ME1020", "ME1020_007", SQL_OPEN_READWRITE, doc)) return {};
    const std::string line = ucs2_to_utf8(titles);
    std::string folders;
    l.query({sql_text(line)}, [&](const sql_row& r) {
        if (!r.is_null(0)) folders = std::string(r.text(0));
        return SQL_NEXT_ROW;
    });
    return utf8_to_ucs2(folders).value_or(u"");
}

int QueryProblemInt(int32_t problem_id, CPrintDoc& doc) {
    lookup l;
    // A statement that cannot be had yields no row.
    if (!l.open("ME1090", "ME1090_003", SQL_OPEN_CREATE, doc)) return l.state == LOOKUP_NO_STATEMENT ? 0 : -1;
    const std::string id = id_text(problem_id);
    int32_t value = 0;
    l.query({sql_text(id)}, [&](const sql_row& r) {
        value = r.integer(0);
        return SQL_NEXT_ROW;
    });
    return value;
}

void LoadStoredTreeProblems(CPrintDoc& doc) {
    if (!doc.env.problems) return;
    mondai_array& problems = *doc.env.problems;
    // The ids of the stored tree, bound one value each.
    std::vector<std::string> ids;
    try {
        ids.reserve(doc.m_storedState.tree.items.size());
        for (const TreeRecItem& r : doc.m_storedState.tree.items)
            ids.push_back(id_text(c_atoi(r.problem_id)));
    } catch (const std::bad_alloc&) {
        doc.show(std::string(message_text(8)));
        return;
    }
    lookup l;
    if (!l.open("ME1020", "ME1020_002", SQL_OPEN_CREATE, doc, {sql_placeholders(ids.size())})) return;
    std::vector<sql_value> values;
    values.reserve(ids.size());
    for (const std::string& id : ids)
        values.push_back(sql_text(id));

    doc.m_storedState.books.clear();
    empty_problem_array(problems);
    std::unordered_set<int32_t> seen;
    std::string last_folder;
    std::size_t k = 0;
    l.query(values, [&](const sql_row& r) {
        if (r.is_null(1) || !seen.insert(r.integer(1)).second) return SQL_NEXT_ROW;
        int32_t index = 0;
        std::string msg;
        Mondai* m = GetNewMondai(problems, index, msg);
        if (!m) {
            doc.show(msg);
            return SQL_STOP;
        }
        m->id = cut_utf8(r.text(1), 8);
        m->search.problem_id = m->id;
        if (!r.is_null(0)) {
            const std::string folder(r.text(0));
            m->folder_name = m->book_folder = m->search.book_id = folder;
            if (folder != last_folder) {
                // Consecutive rows of one book share an entry.
                book_at(doc.m_storedState, k).number = c_atoi(folder);
                book_at(doc.m_workingState, k).number = c_atoi(folder);
                ++k;
                last_folder = folder;
            }
            m->search.category_code = folder.substr(0, 2);
            if (doc.env.settings) {
                doc.env.settings->BookSelect = folder;
                doc.env.settings->BookCategory = c_atoi(m->search.category_code);
                if (doc.env.settings->write) doc.env.settings->write();
            }
        }
        if (!r.is_null(2)) {
            m->search.book_name = cut_utf8(r.text(2), kBookTitleBytes);
            if (k > 0) doc.m_storedState.books[k - 1].title = utf8_to_ucs2(r.text(2)).value_or(u"");
        }
        if (r.is_null(3)) m->sub_count = 0;
        return SQL_NEXT_ROW;
    });
}

int LoadPackageProblemList(print_id_list& print_ids, const std::filesystem::path& save_text, CPrintDoc& doc,
                           std::string& msg, std::map<std::string, std::string>* own_ids) {
    std::map<std::string, std::string> own_map;
    std::map<std::string, std::string>& own_of = own_ids ? *own_ids : own_map;
    own_of.clear();
    // The save text's lines from line 3 on; an unreadable text has none.
    std::vector<std::u16string> lines;
    {
        save_text_lines text;
        std::string ignored;
        if (text.load(save_text, ignored)) {
            std::string_view line;
            for (int n = 1; text.next(line); ++n)
                if (n >= 3) lines.push_back(utf8_to_ucs2(line).value_or(u""));
        }
    }
    auto line_at = [&](std::size_t n) { return n - 3 < lines.size() ? trim_white(lines[n - 3]) : std::u16string(); };

    const std::string category = ucs2_to_utf8(line_at(3));
    doc.m_fileBookCategory = c_atoi(category);
    if (doc.env.settings) doc.m_currentBookCategory = doc.env.settings->BookCategory;

    const std::u16string titles = line_at(4);
    doc.m_bookList = u"," + QueryBookList(titles, doc);
    if (doc.m_bookList == u",")
        doc.m_bookList.clear();
    else
        ++doc.m_bookCount;
    FillBookTitles(doc, titles);

    mondai_array no_problems;
    mondai_array& problems = doc.env.problems ? *doc.env.problems : no_problems;
    empty_problem_array(problems);
    std::size_t k = 0;
    int32_t own = 1;
    std::u16string print_text;
    std::map<std::string, std::string> titles_of;  // one lookup per book
    for (std::size_t n = 7; n - 3 < lines.size(); ++n) {
        const std::u16string line = trim_white(lines[n - 3]);
        if (line.empty()) continue;  // blank lines go with the white space before a line
        const std::u16string w16 = FirstItemOfLine(line);
        if (w16.empty()) break;
        std::u16string r16 = ItemsAfterFirstOfLine(line);
        if (const std::size_t comma = r16.find(u','); comma != std::u16string::npos) {
            print_text = trim_white(r16.substr(comma + 1));
            r16 = trim_white(r16.substr(0, comma));
        }
        const std::string w = ucs2_to_utf8(w16), r = ucs2_to_utf8(r16);
        const int32_t print_id = c_atoi(ucs2_to_utf8(print_text));
        const bool new_print = !print_text.empty() &&
                               std::find(print_ids.begin(), print_ids.end(), print_id) == print_ids.end();
        if (w == "99999999") {
            if (new_print) print_ids.push_back(print_id);
            continue;
        }
        // The book folder names a folder of the work folder and the id a
        // problem's part folder: both are eight digits, or the text is
        // damaged.
        if (!eight_digits(w) || !eight_digits(r)) {
            msg = save_text_damaged(save_text);
            return 0;
        }
        int32_t index = 0;
        Mondai* m = GetNewMondai(problems, index, msg);
        if (!m) return 0;
        m->folder_name = m->book_folder = m->search.book_id = w;
        book_at(doc.m_storedState, k).number = c_atoi(w);
        book_at(doc.m_workingState, k).number = c_atoi(w);
        auto title = titles_of.find(w);
        if (title == titles_of.end()) {
            std::string t;
            LookupBookTitle(t, w, doc);
            title = titles_of.emplace(w, t).first;
        }
        m->search.book_name = cut_utf8(title->second, kBookTitleBytes);
        if (r[0] == '8') {
            auto given = own_of.find(r);
            if (given == own_of.end()) {
                char own_id[16];
                std::snprintf(own_id, sizeof own_id, "800%05d", static_cast<int>(own++));
                given = own_of.emplace(r, own_id).first;
            }
            m->id = given->second;
        } else {
            m->id = r;
        }
        m->search.problem_id = m->id;
        m->search.category_code = cut_utf8(category, kCategoryBytes);
        if (doc.env.settings) doc.env.settings->BookCategory = c_atoi(category);
        ++k;
        if (!m->frames_loaded) {
            const std::string id = m->id;
            if (doc.env.load_problem_frames) doc.env.load_problem_frames(id);
            m = &problems.entries[static_cast<std::size_t>(index)];
            m->frames_loaded = 1;
        }
        if (new_print) {
            print_ids.push_back(print_id);
            m->print_header_index = static_cast<int32_t>(print_ids.size()) - 1;
        }
        m->print_position = m->tree_order = index;
        // The opened worksheet holds the problem: a search keeps its order.
        m->doc_flag = m->id.starts_with("90") || m->id.starts_with("91") ? 0 : 1;
        m->own_question = m->own_process = m->own_conclusion = 1;
    }
    return 1;
}
