/*
 * Writes and reads the two texts of a package: the fixed-width header and the info line that
 * describes one problem. The writing and the reading half share the key order, so a line made by
 * MakeMydbInfoLine comes apart again in ParseMydbInfoLine. Nothing is escaped in the line; a field
 * ends where a comma followed by the next key begins. Both parsers treat their input as untrusted
 * and report a refusal through the return value.
 */
#include "main/mydb/package_format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"

namespace {

// The fourteen keys of the info line in their order.
constexpr std::array<const char*, 14> kInfoKeys{
    "QuestID",          "QuestTitle",       "QuestTitleSearch",       "LevelCode",        "QuestExplanation",
    "QuestExplanationSearch", "RegistrationName", "RegistrationNameSearch", "RegistrationDate", "RegistrationVer",
    "KindCode",         "SubjectCode",      "MinorQuestNum",          "MydbKeyID"};

// The texts of the line's first ten fields in the record.
std::array<std::string*, 10> texts_of(tagFcminiMydbQuestInfo& r) {
    // The order must match the first ten of kInfoKeys and kTextWidths, since one index runs
    // through all three. The pointers are good only while the record lives.
    return {&r.QuestID,          &r.QuestTitle,       &r.QuestTitleSearch,       &r.LevelCode,
            &r.QuestExplanation, &r.QuestExplanationSearch, &r.RegistrationName, &r.RegistrationNameSearch,
            &r.RegistrationDate, &r.RegistrationVer};
}
// Widths in bytes, not characters; a search text shares the width of the text it belongs to.
constexpr std::array<std::size_t, 10> kTextWidths{
    mydb_quest_width::kId,   mydb_quest_width::kTitle,       mydb_quest_width::kTitle, mydb_quest_width::kLevel,
    mydb_quest_width::kExplanation, mydb_quest_width::kExplanation, mydb_quest_width::kName, mydb_quest_width::kName,
    mydb_quest_width::kDate, mydb_quest_width::kVersion};

// Digits must fill the whole text: "00x1" stops at the x and fails, as do a sign, a blank or an
// empty field.
bool read_decimal(std::string_view s, uint64_t& v) {
    v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Takes bare hex digits; a "0x" prefix stops the reading after the 0 and fails.
bool read_hex(std::string_view s, uint64_t& v) {
    v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// The decimal value of a field text, 0 when it is not a number.
int64_t number_value(std::u16string_view s) {
    // Trailing text is tolerated here, unlike in read_decimal: "12x" gives 12, while a number too
    // large for 64 bits gives 0.
    const std::string t = ucs2_to_utf8(s);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? v : 0;
}

}  // namespace

// The count must lie in 0 to 9999: a fifth digit would shift the fields behind it and the cut to
// 46 characters would drop the last digit of the length.
std::string MakePackageHeader(int count, uint64_t tree_size, uint64_t archive_length) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s" "0100" "0001" "020000" "%04d" "0%03d" "%08x" "%08x", kPackageMagic, count, 100,
                  unsigned(tree_size & 0xffffffffu), unsigned(archive_length & 0xffffffffu));
    return std::string(buf, kPackageHeaderSize);
}

int ParsePackageHeader(std::string_view b, uint64_t file_size, mydb_package_header& h) {
    if (b.size() < 8 || b.substr(0, 8) != kPackageMagic) return 416;
    // Must precede the substr calls, and keeps the subtraction below from wrapping under zero.
    if (b.size() < kPackageHeaderSize || file_size < kPackageHeaderSize + 8) return 416;
    uint64_t scheme = 0, count = 0, length = 0;
    if (!read_decimal(b.substr(12, 4), scheme) || !read_decimal(b.substr(22, 4), count) ||
        !read_hex(b.substr(38, 8), length))
        return 416;
    // The archive and the trailer must lie inside the file.
    if (length == 0 || length > file_size - kPackageHeaderSize - 8) return 416;
    // The record is filled only once all checks have passed, so a refused header leaves it as it
    // was.
    h.scheme = int32_t(scheme);
    h.count = int32_t(count);
    h.length = length;
    return 0;
}

std::string MakeMydbInfoLine(const tagFcminiMydbQuestInfo& row, int32_t kind) {
    // A copy, because texts_of hands out pointers to non-const strings.
    tagFcminiMydbQuestInfo r = row;
    std::string line;
    const auto texts = texts_of(r);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        line += kInfoKeys[i];
        if (!texts[i]->empty()) line += ":" + *texts[i];
        line += ",";
    }
    // The kind comes from the argument, not from row.KindCode. A negative number is written as its
    // bare key, which reads back as 0.
    const int32_t numbers[] = {kind, row.SubjectCode, row.MinorQuestNum};
    for (std::size_t i = 0; i < 3; ++i) {
        line += kInfoKeys[10 + i];
        if (numbers[i] >= 0) line += ":" + std::to_string(numbers[i]);
        line += ",";
    }
    // Empty slots are skipped, so keys in slots 0 and 2 come back in slots 0 and 1.
    std::string keys;
    for (const std::string& k : row.MydbKeyID)
        if (!k.empty()) keys += (keys.empty() ? "" : ",") + k;
    line += "MydbKeyID";
    if (!keys.empty()) line += ":" + keys;
    return line;
}

bool ParseMydbInfoLine(std::string_view text, tagFcminiMydbQuestInfo& row) {
    const std::optional<std::u16string> wide = utf8_to_ucs2(text);
    if (!wide) return false;
    std::u16string_view rest = *wide;
    std::array<std::u16string, 14> values;
    for (std::size_t i = 0; i < kInfoKeys.size(); ++i) {
        const std::u16string key = utf8_to_ucs2(kInfoKeys[i]).value_or(u"");
        std::u16string_view piece = rest;
        if (i + 1 < kInfoKeys.size()) {
            // Searching for the comma together with the next key lets a value hold commas of its
            // own. If that key is missing, this field takes the whole rest and the later ones stay
            // empty.
            const std::u16string next = u"," + utf8_to_ucs2(kInfoKeys[i + 1]).value_or(u"");
            const std::size_t end = rest.find(next);
            piece = rest.substr(0, end);
            rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end);
        }
        if (piece.find(key) == std::u16string_view::npos) continue;
        // The first colon ends the key; later ones belong to the value, as in "QuestTitle:比，例:題".
        const std::size_t colon = piece.find(u':');
        if (colon != std::u16string_view::npos) values[i] = std::u16string(piece.substr(colon + 1));
    }
    row = tagFcminiMydbQuestInfo();
    const auto texts = texts_of(row);
    for (std::size_t i = 0; i < texts.size(); ++i) *texts[i] = cut_utf8(ucs2_to_utf8(values[i]), kTextWidths[i]);
    row.KindCode = int32_t(number_value(values[10]));
    row.SubjectCode = int32_t(number_value(values[11]));
    // Checked at 64 bits before narrowing, so 4294967298 is refused rather than wrapped to 2.
    const int64_t minor = number_value(values[12]);
    if (minor < 0 || minor > 99) return false;
    row.MinorQuestNum = int32_t(minor);
    std::u16string_view keys = values[13];
    // Keys beyond the number of slots are ignored.
    for (std::string& slot : row.MydbKeyID) {
        if (keys.empty()) break;
        const std::size_t comma = keys.find(u',');
        slot = ucs2_to_utf8(keys.substr(0, comma));
        // A key id the key columns cannot hold names no key of this
        // installation: cutting it would bind the problem to another.
        if (slot.size() > mydb_quest_width::kKey) return false;
        keys = comma == std::u16string_view::npos ? std::u16string_view() : keys.substr(comma + 1);
    }
    // A line that yields no id or no title is no problem's line.
    return !row.QuestID.empty() && !row.QuestTitle.empty();
}
