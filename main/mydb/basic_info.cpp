/*
 * Turns the values of a basic-information page into a problem record and hands out free ids for
 * problems and key rows. StoreBasicInfo loads the problem list into the work buffers, lets
 * NextQuestId search it when a new id is wanted, then fills the level, search forms, date and
 * counts; the search forms arrive ready-made from the caller. ChooseKeyRowIds starts at
 * NextKeyRowId and steps upwards with NextFreeIdFrom. The id functions only read the list they are
 * given and reserve nothing, so a second call over the same list gives the same ids.
 */
#include "main/mydb/basic_info.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "main/app/message_box.h"
#include "main/database/mydb_quest_access.h"
#include "main/search/title_search.h"
#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"

namespace {

// The decimal value of a whole text of digits; -1 otherwise.
long long digits_value(std::string_view s) {
    // Twelve characters at most keep the value far inside long long, so the conversion cannot
    // overflow.
    if (s.empty() || s.size() > 12) return -1;
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops without an error at the first character that is no digit, so end has to
    // reach the end of the text: "8010000x" converts to 8010000 but gives -1 here.
    return ec == std::errc() && end == s.data() + s.size() && v >= 0 ? v : -1;
}

// The positive key-row ids of the first n entries, ascending, each once.
std::vector<long long> positive_ids(const std::vector<std::string>& rows, int n) {
    std::vector<long long> ids;
    // A negative n counts as 0 and one that is too large is cut to the list, so the loop cannot
    // run past the rows.
    const std::size_t m = std::min<std::size_t>(rows.size(), std::size_t(std::max(n, 0)));
    for (std::size_t i = 0; i < m; ++i)
        if (const long long v = digits_value(rows[i]); v > 0) ids.push_back(v);
    // The order matters to the callers: NextFreeIdFrom searches the result by bisection and
    // NextKeyRowId looks for the first gap.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

int PrepareIdBuffer(mydb_basic_buffers& b, std::string_view key) {
    const char* statement = key == "ConvertTitle"    ? "M_CONVERTTITLE_S003"
                            : key == "MydbQuestTemp" ? "T_MYDBQUEST_S004"
                            : key == "MydbKeyBsInfo" ? "T_MYDBQUESTKEYBSINFO_S003"
                                                     : nullptr;
    if (!statement) return 0;
    CMydbQuestDBAccess access;
    // A negative count has to become 0 before the cast, or reserve would be asked for a huge size.
    const std::size_t count = std::size_t(std::max(0, access.CountRows(statement)));
    if (key == "ConvertTitle") {
        b.conversion.clear();
        b.conversion.reserve(count);
        // Only a forecast, as the vector is still empty; ConvertForSearch replaces it with the
        // number of rows really read.
        b.conversion_rows = int(count);
    } else if (key == "MydbQuestTemp") {
        b.problems.clear();
        b.problems.reserve(count);
    } else {
        b.key_rows.clear();
        b.key_rows.reserve(count);
    }
    return 0;
}

int ConvertForSearch(mydb_basic_buffers& b, std::u16string& target, std::string_view text) {
    if (PrepareIdBuffer(b, "ConvertTitle") != 0) return -1;
    CMydbQuestDBAccess access;
    std::string msg;
    if (access.SelectConvertTitles(b.conversion, msg) != 0) {
        ShowMessageText(msg, MSG_OK, 79);
        return 0;
    }
    // ConvertText gets a bare pointer and this count, so the count must be that of the filled
    // vector.
    b.conversion_rows = int(b.conversion.size());
    target = CTitleSearch::ConvertText(b.conversion.data(), text, b.conversion_rows);
    return 0;
}

int NextQuestId(std::string& target, const std::vector<tagMydbQuest>& rows, int n) {
    std::vector<long long> ids;
    const std::size_t m = std::min<std::size_t>(rows.size(), std::size_t(std::max(n, 0)));
    for (std::size_t i = 0; i < m; ++i) {
        const std::string& id = rows[i].QuestID;
        // The length is tested separately because leading zeros do not change the value:
        // "080100001" would otherwise pass as 80100001.
        if (id.size() != 8) continue;
        if (const long long v = digits_value(id); v >= kFirstOwnProblemId) ids.push_back(v);
    }
    std::sort(ids.begin(), ids.end());
    long long candidate = kFirstOwnProblemId;
    // The ids ascend, so the first one above the candidate proves a gap. With 80100001, 80100002
    // and 80100004 the candidate rises to 80100003 and the loop stops at 80100004. A repeated id
    // is below the candidate by then and changes nothing.
    for (long long v : ids) {
        if (v > candidate) break;
        if (v == candidate) ++candidate;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lld", candidate);
    target = buf;
    return 0;
}

int NextKeyRowId(std::string& target, const std::vector<std::string>& key_rows, int n) {
    const std::vector<long long> ids = positive_ids(key_rows, n);
    if (ids.empty() || ids.front() > 1) {
        target = "00000001";
        return 0;
    }
    long long next = ids.front();
    // next is the end of the unbroken run: for 1, 2, 5 it stands at 2 when 5 exceeds 3, which
    // gives "3".
    for (long long v : ids) {
        if (v > next + 1) break;
        next = v;
    }
    target = std::to_string(next + 1);
    return 0;
}

int NextFreeIdFrom(const std::vector<std::string>& key_rows, int n, int candidate, int& result) {
    if (n <= 0) return -1;
    const std::vector<long long> ids = positive_ids(key_rows, n);
    // result is left untouched on -1, so a caller has to test the return value before reading it.
    if (!std::binary_search(ids.begin(), ids.end(), (long long)candidate)) return -1;
    long long free_id = candidate;
    auto it = std::lower_bound(ids.begin(), ids.end(), (long long)candidate);
    while (it != ids.end() && *it == free_id) {
        ++free_id;
        ++it;
    }
    result = int(free_id);
    return 0;
}

std::array<int, 5> ChooseKeyRowIds(const std::vector<std::string>& key_rows) {
    std::string first;
    const int n = int(key_rows.size());
    NextKeyRowId(first, key_rows, n);
    // NextKeyRowId answers either padded or plain, and digits_value reads "00000001" and "4"
    // alike.
    int candidate = int(digits_value(first));
    std::array<int, 5> out{};
    for (int& slot : out) {
        int taken_next = 0;
        // -1 means that the candidate itself can be used. Over 1, 2, 3, 5, 6, 9 the start 4 is
        // free, 5 is taken and leads to 7, 8 is free, 9 leads to 10, and 11 is free.
        slot = NextFreeIdFrom(key_rows, n, candidate, taken_next) == 0 ? taken_next : candidate;
        // key_rows never learns of the ids handed out, so stepping past the slot is what keeps the
        // five distinct.
        candidate = slot + 1;
    }
    return out;
}

std::string format_registration_date(int year, int month, int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", year, month, day);
    return buf;
}

void parse_registration_date(std::string_view date, int& year, int& month, int& day) {
    auto part = [&](std::size_t from, std::size_t n) {
        // The size is tested first because substr throws when the start lies beyond the end.
        const long long v = date.size() >= from + n ? digits_value(date.substr(from, n)) : -1;
        return v < 0 ? 0 : int(v);
    };
    year = part(0, 4);
    month = part(4, 2);
    day = part(6, 2);
}

int level_position(std::string_view level_code) {
    if (level_code.empty()) return 1;
    const long long v = digits_value(level_code);
    return v < 0 ? 0 : int(v);
}

int StoreBasicInfo(mydb_basic_buffers& b, tagFcminiMydbQuestInfo& r, const basic_info_input& page,
                   const std::u16string& title_search, const std::u16string& explanation_search,
                   const std::u16string& name_search, int sub_count, int mode) {
    using namespace mydb_quest_width;
    if (PrepareIdBuffer(b, "MydbQuestTemp") != 0) return -1;
    CMydbQuestDBAccess access;
    int count = 0;
    std::string msg;
    if (access.SelectAllQuests(b.problems, count, msg) != 0) {
        ShowMessageText(msg, MSG_OK, 79);
        return -1;
    }
    if (mode == 2) NextQuestId(r.QuestID, b.problems, count);
    // The level: the first entry whose text is the list's.
    int level = 0;
    // A text that does not convert is compared as an empty one, and a text found in no entry
    // leaves the level at 0.
    const std::u16string shown = utf8_to_ucs2(page.level_text).value_or(u"");
    for (int i = 0; i < int(page.level_entries.size()) && i < kMaxLevelEntries; ++i)
        if (page.level_entries[std::size_t(i)] == shown) {
            level = i;
            break;
        }
    r.LevelCode = std::to_string(level);
    r.QuestTitleSearch = cut_utf8(ucs2_to_utf8(title_search), kTitle);
    r.QuestExplanationSearch = cut_utf8(ucs2_to_utf8(explanation_search), kExplanation);
    r.RegistrationNameSearch = cut_utf8(ucs2_to_utf8(name_search), kName);
    r.RegistrationDate = cut_utf8(format_registration_date(page.year, page.month, page.day), kDate);
    r.RegistrationVer = kMydbRegistrationVer;
    r.KindCode = 100;
    r.SubjectCode = 100;
    // Mode 1 keeps the count already in the record, whatever sub_count says.
    if (mode != 1) r.MinorQuestNum = std::max(0, sub_count);
    return 0;
}
