/*
 * Holds series of observed values and computes their statistics, fills class tables, and reads
 * series from comma-separated files. An observed value pairs a number with its text, and results
 * that come straight from an entry are rebuilt from its text. A series keeps its values twice, in
 * entry order and sorted: order statistics read the sorted copy, while mean, variance and class
 * counts read the entries, so a change to the entries must be followed by a new sort. File input
 * is turned into Shift-JIS, split into lines and fields, and ends up in the same setter as other
 * texts.
 */
#include "editors/figure/figure_statistics_data.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_expression.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

const arc_class ZpObservedValue::klass{"ZpObservedValue", 100, nullptr,
                                       []() -> arc_object* { return new ZpObservedValue; }};
const arc_class ZpStatisticsData::klass{"ZpStatisticsData", 100, nullptr,
                                        []() -> arc_object* { return new ZpStatisticsData; }};

// Formats with three decimals, then drops what the fraction does not need: 2.500 becomes 2.5, and
// 3.000 loses its zeros and then its point to become 3.
std::string zp_number_text(double v) {
    std::string t = zex_format(v, 'f', 3);
    // Without a point there is no fraction to shorten; going on would strip the zeros of a whole
    // number such as 100.
    if (t.find('.') == std::string::npos) return t;
    while (!t.empty() && t.back() == '0')
        t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// ---- observed values ----

int32_t ZpObservedValue::GetIntValue() const {
    // Converting not-a-number or an out-of-range double to an integer is undefined in C++, so
    // these cases are answered before the cast. The cast itself cuts toward zero: -2.7 gives -2.
    if (std::isnan(value_)) return 0;
    if (value_ >= 2147483647.0) return INT32_MAX;
    if (value_ <= -2147483648.0) return INT32_MIN;
    return int32_t(value_);
}

std::string ZpObservedValue::GetTextWithPrecision(int precision) const {
    // A negative precision asks for the stored text, which for an entered value is what was typed;
    // otherwise the text is made anew from the number.
    return precision < 0 ? text_ : zex_format(value_, 'f', precision);
}

void ZpObservedValue::SetValue(double v) {
    // The number keeps its full precision and only the text is rounded: a third is held as such
    // but reads 0.333.
    value_ = v;
    text_ = zp_number_text(v);
}

void ZpObservedValue::SetIntValue(int v) {
    value_ = v;
    text_ = std::to_string(v);
}

void ZpObservedValue::SetText(const std::string& text) {
    // The reverse of SetValue: the text is kept as given, even where its number would be written
    // differently, and the number is read from it.
    value_ = zex_parse(text);
    text_ = text;
}

void ZpObservedValue::serialize(arc_archive& ar) {
    // Both halves are stored, so loading brings back the exact text and does not derive it from
    // the number.
    ar.f64(value_);
    ar.string(text_);
}

// ---- identities ----

zp_guid zp_guid::New() {
    uuid_t u;
    uuid_generate(u);
    zp_guid g;
    // The first eight bytes are joined with the highest byte first, whatever the machine's byte
    // order: 12 34 56 78 (hex) gives data1 = 0x12345678. The other eight are copied as they stand.
    g.data1 = uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
    g.data2 = uint16_t(u[4] << 8 | u[5]);
    g.data3 = uint16_t(u[6] << 8 | u[7]);
    std::copy(u + 8, u + 16, g.data4);
    return g;
}

void zp_guid::Serialize(arc_archive& ar) {
    ar.u32(data1);
    ar.u16(data2);
    ar.u16(data3);
    for (uint8_t& b : data4)
        ar.u8(b);
}

// ---- series ----

void ZpStatisticsData::Resort() {
    // Sorting works on a copy because the entry order must survive for GetValueAt, GetValueTexts
    // and storage.
    sorted_ = values_;
    // A text that reads as not-a-number sorts last, so the order stays strict.
    std::sort(sorted_.begin(), sorted_.end(), [](const ZpObservedValue& a, const ZpObservedValue& b) {
        double x = a.GetValue(), y = b.GetValue();
        return std::isnan(y) ? !std::isnan(x) : x < y;
    });
}

bool ZpStatisticsData::SetValues(const std::vector<std::string>& texts) {
    values_.clear();
    size_t n = std::min(texts.size(), kZpMaxObservedValues);
    for (size_t i = 0; i < n; ++i)
        values_.emplace_back(texts[i]);
    Resort();
    // False means that texts beyond the limit were dropped; the series has already been replaced
    // by those that fit.
    return texts.size() <= kZpMaxObservedValues;
}

void ZpStatisticsData::Clear() {
    values_.clear();
    sorted_.clear();
}

ZpObservedValue ZpStatisticsData::GetValueAt(int index) const {
    // An index outside the series gives an empty value, not an error.
    if (index < 0 || size_t(index) >= values_.size()) return ZpObservedValue();
    return values_[size_t(index)];
}

int ZpStatisticsData::GetValueTexts(std::vector<std::string>& out) const {
    out.clear();
    for (const ZpObservedValue& v : values_)
        out.push_back(v.GetText());
    return int(out.size());
}

ZpObservedValue ZpStatisticsData::GetMinimum() const {
    return sorted_.empty() ? ZpObservedValue() : ZpObservedValue(sorted_.front().GetText());
}

ZpObservedValue ZpStatisticsData::GetMaximum() const {
    return sorted_.empty() ? ZpObservedValue() : ZpObservedValue(sorted_.back().GetText());
}

ZpObservedValue ZpStatisticsData::MedianOf(const std::vector<ZpObservedValue>& v) {
    // The input must already be sorted. An odd count returns the middle entry with its own text;
    // an even count returns the mean of the middle two, so 1, 2, 3, 4 takes indices 1 and 2 and
    // gives 2.5.
    size_t k = v.size();
    if (k == 0) return ZpObservedValue();
    if (k % 2 == 1) return ZpObservedValue(v[k / 2].GetText());
    return ZpObservedValue((v[k / 2 - 1].GetValue() + v[k / 2].GetValue()) * 0.5);
}

ZpObservedValue ZpStatisticsData::GetFirstQuartile() const {
    // The lower half without the middle entry of an odd count. Of seven values this takes indices
    // 0 to 2 and the third quartile indices 4 to 6, leaving out the median at index 3.
    size_t half = sorted_.size() / 2;
    return MedianOf(std::vector<ZpObservedValue>(sorted_.begin(), sorted_.begin() + std::ptrdiff_t(half)));
}

ZpObservedValue ZpStatisticsData::GetThirdQuartile() const {
    // Rounding up steps over the middle entry of an odd count. A single value leaves both halves
    // empty, so it has no quartiles.
    size_t from = (sorted_.size() + 1) / 2;
    return MedianOf(std::vector<ZpObservedValue>(sorted_.begin() + std::ptrdiff_t(from), sorted_.end()));
}

ZpObservedValue ZpStatisticsData::GetInterquartileRange() const {
    ZpObservedValue q1 = GetFirstQuartile(), q3 = GetThirdQuartile();
    // Fewer than two values give no quartiles, and the missing result is passed on instead of
    // being computed with.
    if (!q1.HasValue() || !q3.HasValue()) return ZpObservedValue();
    return q3 - q1;
}

ZpObservedValue ZpStatisticsData::GetQuartileDeviation() const {
    ZpObservedValue r = GetInterquartileRange();
    return r.HasValue() ? r / 2 : r;
}

ZpObservedValue ZpStatisticsData::GetMean() const {
    if (values_.empty()) return ZpObservedValue();
    double sum = 0;
    for (const ZpObservedValue& v : values_)
        sum += v.GetValue();
    return ZpObservedValue(sum / double(values_.size()));
}

ZpObservedValue ZpStatisticsData::GetVariance() const {
    ZpObservedValue mean = GetMean();
    if (!mean.HasValue()) return mean;
    double m = mean.GetValue(), sum = 0;
    for (const ZpObservedValue& v : values_)
        sum += (v.GetValue() - m) * (v.GetValue() - m);
    // Divides by the number of values, not by one less (the population variance). For 1, 2, 3, 4
    // the mean is 2.5, the squares add up to 5 and the result is 1.25.
    return ZpObservedValue(sum / double(values_.size()));
}

ZpObservedValue ZpStatisticsData::GetStandardDeviation() const {
    ZpObservedValue variance = GetVariance();
    return variance.HasValue() ? ZpObservedValue(std::sqrt(variance.GetValue())) : variance;
}

namespace {

// Class marks and relative frequencies from the numbers, each stored as the
// number its standard text reads back as.
void complete_classes(std::vector<ZmClassInterval>& classes, const ZpObservedValue& total) {
    for (ZmClassInterval& c : classes) {
        double lower = c.lower.GetValue(), upper = c.upper.GetValue();
        // Going through the text makes the number equal to what is shown. The class from 10 to 20
        // gets the mark 15; a frequency of 1 in 3 becomes exactly 0.333, so three such classes add
        // up to 0.999, not 1.
        c.classMark.SetText(zp_number_text(lower + (upper - lower) / 2));
        double t = total.GetValue();
        // No value in any class: every relative frequency is 0.
        c.relativeFrequency.SetText(zp_number_text(t == 0 ? 0 : c.frequency.GetValue() / t));
    }
}

// Answers the mark of the fullest class, so the marks must be completed first. The strict
// comparison gives a tie to the earlier class, and starting from 0 means that a table with no
// counts has no mode.
ZpObservedValue first_mode(const std::vector<ZmClassInterval>& classes) {
    const ZmClassInterval* best = nullptr;
    double most = 0;
    for (const ZmClassInterval& c : classes)
        if (c.frequency.GetValue() > most) {
            most = c.frequency.GetValue();
            best = &c;
        }
    return best ? ZpObservedValue(best->classMark.GetText()) : ZpObservedValue();
}

}  // namespace

ZpObservedValue ZpStatisticsData::CountFrequencies(std::vector<ZmClassInterval>& classes) const {
    ZpObservedValue total(0);
    // Earlier counts are discarded, so counting again does not add to them.
    for (ZmClassInterval& c : classes)
        c.frequency.SetIntValue(0);
    // The lower limit belongs to a class and the upper one does not: with classes 10 to 20 and 20
    // to 30, the value 20 counts in the second. A value outside the classes, or one that is not a
    // number, is missing from the total too, so relative frequencies refer to the counted values
    // and not to the size of the series.
    for (const ZpObservedValue& v : values_)
        for (ZmClassInterval& c : classes)
            if (c.lower.GetValue() <= v.GetValue() && v.GetValue() < c.upper.GetValue()) {
                c.frequency.SetValue(c.frequency.GetValue() + 1);
                total.SetValue(total.GetValue() + 1);
            }
    complete_classes(classes, total);
    return total;
}

ZpObservedValue ZpStatisticsData::GetMode(const std::vector<ZmClassInterval>& classes) const {
    // Counting overwrites frequencies, marks and relative frequencies, so it runs on a copy and
    // the caller's table stays as it was.
    std::vector<ZmClassInterval> copy = classes;
    CountFrequencies(copy);
    return first_mode(copy);
}

ZpObservedValue ZpStatisticsData::CompleteClassTable(std::vector<ZmClassInterval>& classes) {
    // Here the frequencies are input: they are kept as entered, and only the total, the marks and
    // the relative frequencies follow from them.
    double sum = 0;
    for (const ZmClassInterval& c : classes)
        sum += c.frequency.GetValue();
    ZpObservedValue total(sum);
    complete_classes(classes, total);
    return total;
}

ZpObservedValue ZpStatisticsData::GetModeOfClassTable(const std::vector<ZmClassInterval>& classes) {
    std::vector<ZmClassInterval> copy = classes;
    CompleteClassTable(copy);
    return first_mode(copy);
}

ZpObservedValue ZpStatisticsData::SumClassTables(std::vector<ZmClassInterval>& first,
                                                 const std::vector<std::vector<ZmClassInterval>>& tables) {
    double total = 0;
    // The first table supplies the limits and receives the sums. Its previous frequencies are
    // cleared, so they count only if a copy of them is among the tables.
    for (ZmClassInterval& c : first)
        c.frequency.SetIntValue(0);
    for (const std::vector<ZmClassInterval>& t : tables)
        for (size_t i = 0; i < t.size() && i < first.size(); ++i) {
            first[i].frequency.SetValue(first[i].frequency.GetValue() + t[i].frequency.GetValue());
            total += t[i].frequency.GetValue();
        }
    ZpObservedValue sum(total);
    complete_classes(first, sum);
    return sum;
}

void ZpStatisticsData::serialize(arc_archive& ar) {
    // The order of these fields is the stored format, and the same order serves reading and
    // writing.
    ar.string(name_);
    ar.i32(tag_);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(values_.size()));
        for (ZpObservedValue& v : values_)
            v.serialize(ar);
    } else {
        // A value takes at least its 8-byte number and a length byte.
        uint32_t n = ar.get_count(9);
        // Loaded values are appended, so those already held count toward the limit, which is
        // tested before the first value is read.
        if (values_.size() + n > kZpMaxObservedValues) ar.fail(arc_fault::bad_data, "Too many observed values");
        for (uint32_t i = 0; i < n; ++i) {
            ZpObservedValue v;
            v.serialize(ar);
            values_.push_back(v);
        }
        // The sorted copy is not stored and has to be rebuilt after loading.
        Resort();
    }
    id_.Serialize(ar);
}

// ---- comma-separated files ----

std::string zp_cut_sjis(const std::string& text, size_t max_bytes) {
    // Walks from the start because a Shift-JIS trail byte cannot be told from a single-byte
    // character on its own. A two-byte character that would cross the limit is left out whole:
    // three of them cut at 5 bytes leave 4.
    size_t i = 0;
    while (i < text.size()) {
        size_t n = formula_is_lead_byte(uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + n > max_bytes) break;
        i += n;
    }
    return text.substr(0, i);
}

namespace {

// Whether the bytes are well-formed UTF-8 with at least one sequence beyond
// ASCII (a Shift-JIS file almost never is).
bool is_utf8_text(const std::string& s) {
    bool wide = false;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        // The lead byte gives the sequence length, and 0 marks a byte that cannot start one. Leads
        // below 0xC2 would only encode ASCII in two bytes and are refused.
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
        for (size_t k = 1; k < n; ++k)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        wide = wide || n > 1;
        i += n;
    }
    // Plain ASCII answers false, and ReadCsvText then leaves the bytes unconverted.
    return wide;
}

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n' || s[a] == '\v' || s[a] == '\f'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n' ||
                     s[b - 1] == '\v' || s[b - 1] == '\f'))
        --b;
    return s.substr(a, b - a);
}

// The fields of one line: pieces up to and including a comma, a piece
// followed by an unclosed double quote joined with the next; one trailing
// comma removed, the field trimmed and kept when not empty.
std::vector<std::string> csv_fields(std::string rest) {
    std::vector<std::string> fields;
    std::string field;
    while (!rest.empty()) {
        // A search by bytes is enough here: a Shift-JIS trail byte is 0x40 or higher, so it is
        // never a comma, a quote or one of the blanks that get trimmed.
        size_t comma = rest.find(',');
        size_t cut = comma == std::string::npos ? rest.size() : comma + 1;
        field += rest.substr(0, cut);
        rest.erase(0, cut);
        if (!rest.empty() && rest[0] == '"' && rest.find('"', 1) == std::string::npos) continue;
        if (!field.empty() && field.back() == ',') field.pop_back();
        std::string t = trimmed(field);
        // An empty field leaves no gap: the line A,1,,2 gives A, 1 and 2.
        if (!t.empty()) fields.push_back(t);
        field.clear();
    }
    return fields;
}

}  // namespace

std::vector<std::unique_ptr<ZpStatisticsData>> ZpStatisticsData::ReadCsvText(const std::string& bytes) {
    std::string text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Converted before splitting, because the name is later cut by Shift-JIS characters. If the
    // conversion fails, the bytes are used as they came.
    if (is_utf8_text(text))
        if (std::optional<std::string> sjis = utf8_to_sjis(text)) text = *sjis;
    std::vector<std::unique_ptr<ZpStatisticsData>> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = csv_fields(line);
        // Blank lines make no series, whereas a line with a name alone makes one without values.
        if (fields.empty()) continue;
        auto series = std::make_unique<ZpStatisticsData>();
        series->SetName(zp_cut_sjis(fields[0], kZpMaxSeriesName));
        // The result is not looked at: values beyond the limit are dropped without a message.
        series->SetValues(std::vector<std::string>(fields.begin() + 1, fields.end()));
        out.push_back(std::move(series));
    }
    return out;
}

std::vector<std::unique_ptr<ZpStatisticsData>> ZpStatisticsData::ReadCsvFile(const std::filesystem::path& path,
                                                                              std::string& error) {
    error.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = errno_text("Cannot open", path, errno);
    } else {
        std::string bytes;
        char buf[65536];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, n);
        // A read count of 0 means either the end or a failure, and only ferror tells them apart.
        // The message is built before fclose, which may change errno.
        if (std::ferror(f)) error = errno_text("Cannot read", path, errno);
        std::fclose(f);
        if (error.empty()) return ReadCsvText(bytes);
    }
    // The message box shows at most 255 bytes, cut between characters.
    if (error.size() > 255) {
        size_t cut = 255;
        // Looks at the first byte to be dropped. If it continues a UTF-8 character, the cut moves
        // back to that character's lead byte: one occupying bytes 254 to 256 is dropped whole and
        // 254 bytes remain.
        while (cut > 0 && (uint8_t(error[cut]) & 0xC0) == 0x80)
            --cut;
        error.resize(cut);
    }
    return {};
}

// ---- captions ----

CZpSeparateString::CZpSeparateString(const std::string& text, const std::string& separator) {
    // An empty separator is found at every position without moving on, so the loop below would
    // never end; the text stays one piece.
    if (separator.empty()) {
        pieces_.push_back(text);
        return;
    }
    // Empty pieces are kept, so there is one piece more than there are separators: a,,b split at
    // the comma gives a, an empty piece and b, and an empty text gives one empty piece.
    size_t at = 0;
    for (;;) {
        size_t next = text.find(separator, at);
        if (next == std::string::npos) {
            pieces_.push_back(text.substr(at));
            return;
        }
        pieces_.push_back(text.substr(at, next - at));
        at = next + separator.size();
    }
}
