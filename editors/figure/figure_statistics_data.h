// The data of the statistics figures. ZpObservedValue is a number that
// keeps its display text, so that a value shows exactly as the teacher typed
// it or as the program formatted it; an empty text means no value.
// ZpStatisticsData is one named data series of at most 5000 values with its
// order statistics, mean, population variance and the counting of its values
// into the classes of a frequency distribution; a series carries a GUID, by
// which charts find their series again after copy and paste. The series of
// a comma-separated file are read here too, and CZpSeparateString splits a
// caption into its lines.
//
// Stored forms: a value is its number (8 bytes) and its text; a series its
// name, tag, value count, the values, then the GUID (32, 16, 16 bits and 8
// bytes). Texts are Shift-JIS bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

// The most values one series holds.
constexpr size_t kZpMaxObservedValues = 5000;
// The longest series name (bytes) a file gives.
constexpr size_t kZpMaxSeriesName = 40;

// The number as the statistics figures write it: "%.3f" with the trailing
// zeros and then a trailing point removed (2.5, 3, 1000, -0).
std::string zp_number_text(double v);

class ZpObservedValue : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override;

    ZpObservedValue() = default;
    ZpObservedValue(const ZpObservedValue&) = default;
    ZpObservedValue& operator=(const ZpObservedValue&) = default;
    // The number read from the text, the text kept.
    explicit ZpObservedValue(const std::string& text) { SetText(text); }
    explicit ZpObservedValue(const char* text) { SetText(text); }
    explicit ZpObservedValue(int v) { SetIntValue(v); }
    explicit ZpObservedValue(double v) { SetValue(v); }

    double GetValue() const { return value_; }
    // Truncated toward zero (held to the int32 range).
    int32_t GetIntValue() const;
    std::string GetText() const { return text_; }
    std::string Format() const { return text_; }
    // "%.*f" of the number for a precision of 0 or more; the text otherwise.
    std::string GetTextWithPrecision(int precision) const;
    bool HasValue() const { return !text_.empty(); }

    void SetValue(double v);
    void SetIntValue(int v);
    void SetText(const std::string& text);

    // New values from the numbers (standard texts); a division by zero
    // gives the floating-point result.
    ZpObservedValue operator+(const ZpObservedValue& o) const { return ZpObservedValue(value_ + o.value_); }
    ZpObservedValue operator-(const ZpObservedValue& o) const { return ZpObservedValue(value_ - o.value_); }
    ZpObservedValue operator-(double d) const { return ZpObservedValue(value_ - d); }
    ZpObservedValue operator*(int k) const { return ZpObservedValue(value_ * k); }
    ZpObservedValue operator/(const ZpObservedValue& o) const { return ZpObservedValue(value_ / o.value_); }
    ZpObservedValue operator/(int k) const { return ZpObservedValue(value_ / k); }
    ZpObservedValue operator/(double d) const { return ZpObservedValue(value_ / d); }

  private:
    double value_ = 0;
    std::string text_;
};

// One class of a frequency distribution.
struct ZmClassInterval {
    ZpObservedValue lower;
    ZpObservedValue upper;
    ZpObservedValue frequency;
    ZpObservedValue classMark;
    ZpObservedValue relativeFrequency;
};

// The identity of a series or a statistics data figure.
struct zp_guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    bool operator==(const zp_guid&) const = default;
    // A new random identity (libuuid).
    static zp_guid New();
    // Stored or read: 32, 16, 16 bits, then the 8 bytes one by one.
    void Serialize(arc_archive& ar);
};

class ZpStatisticsData : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override;
    // A series read with its data figure stays while that figure is adopted.
    bool adopted() const override { return holder_ && holder_->adopted(); }
    void SetHolder(const arc_object* holder) { holder_ = holder; }

    // Each series is made with a new identity.
    ZpStatisticsData() : id_(zp_guid::New()) {}
    ZpStatisticsData(const std::string& name, int32_t tag) : id_(zp_guid::New()), name_(name), tag_(tag) {}

    const zp_guid& GetId() const { return id_; }
    void SetId(const zp_guid& id) { id_ = id; }
    int32_t GetTag() const { return tag_; }
    void SetName(const std::string& name) { name_ = name; }
    std::string GetName() const { return name_; }

    // Replaces the values; false when the texts were cut to the limit.
    bool SetValues(const std::vector<std::string>& texts);
    void Clear();
    int GetCount() const { return int(values_.size()); }
    // An empty value for an index outside the series.
    ZpObservedValue GetValueAt(int index) const;
    int GetValueTexts(std::vector<std::string>& out) const;
    const std::vector<ZpObservedValue>& Values() const { return values_; }
    const std::vector<ZpObservedValue>& Sorted() const { return sorted_; }

    // Each empty when it cannot be computed.
    ZpObservedValue GetMinimum() const;
    ZpObservedValue GetMaximum() const;
    ZpObservedValue GetMean() const;
    ZpObservedValue GetMedian() const { return MedianOf(sorted_); }
    ZpObservedValue GetFirstQuartile() const;
    ZpObservedValue GetSecondQuartile() const { return GetMedian(); }
    ZpObservedValue GetThirdQuartile() const;
    ZpObservedValue GetInterquartileRange() const;
    ZpObservedValue GetQuartileDeviation() const;
    ZpObservedValue GetVariance() const;
    ZpObservedValue GetStandardDeviation() const;

    // Counts the values into the classes (lower <= v < upper, a value in
    // every class it lies in); the total.
    ZpObservedValue CountFrequencies(std::vector<ZmClassInterval>& classes) const;
    // The class mark of the first most frequent class; empty when no class
    // holds a value.
    ZpObservedValue GetMode(const std::vector<ZmClassInterval>& classes) const;

    static ZpObservedValue MedianOf(const std::vector<ZpObservedValue>& sorted);
    // Class marks and relative frequencies of a table whose frequencies were
    // entered; the total. A total of 0 gives relative frequencies of 0.
    static ZpObservedValue CompleteClassTable(std::vector<ZmClassInterval>& classes);
    static ZpObservedValue GetModeOfClassTable(const std::vector<ZmClassInterval>& classes);
    // The frequencies of the tables added class by class into the first
    // (classes beyond the first table's are left out); the total.
    static ZpObservedValue SumClassTables(std::vector<ZmClassInterval>& first,
                                          const std::vector<std::vector<ZmClassInterval>>& tables);
    // The series of a comma-separated file, one a line: the name, then the
    // values. A file of valid UTF-8 is read as such. When the file cannot be
    // read, none and the system's text of the error in error.
    static std::vector<std::unique_ptr<ZpStatisticsData>> ReadCsvFile(const std::filesystem::path& path,
                                                                      std::string& error);
    // The series of the text of such a file (Shift-JIS or valid UTF-8).
    static std::vector<std::unique_ptr<ZpStatisticsData>> ReadCsvText(const std::string& text);

  private:
    void Resort();
    zp_guid id_;
    std::string name_;
    int32_t tag_ = 0;
    std::vector<ZpObservedValue> values_;
    std::vector<ZpObservedValue> sorted_;
    const arc_object* holder_ = nullptr;
};

// A text split at every occurrence of a separator, empty pieces included.
class CZpSeparateString {
  public:
    CZpSeparateString(const std::string& text, const std::string& separator);
    const std::vector<std::string>& Pieces() const { return pieces_; }

  private:
    std::vector<std::string> pieces_;
};

// The first bytes of a Shift-JIS text, at most max_bytes, never ending
// inside a double-byte character.
std::string zp_cut_sjis(const std::string& text, size_t max_bytes);
