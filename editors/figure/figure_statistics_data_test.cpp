// Observed values, data series with their statistics and classes, series
// read from comma-separated files, caption pieces and the program-wide
// defaults of the statistics figures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editors/figure/figure_defaults.h"
#include "editors/figure/figure_statistics_data.h"
#include "editors/formula/formula_attribute.h"
#include "tests/support/run_tool.h"

namespace {

// The directory is named after the running test, so files of different tests stay apart.
// current_test_info() is null outside a test, so call this only from inside one.
std::filesystem::path statistics_scratch() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "figure_statistics" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

ZpStatisticsData series_of(std::vector<std::string> texts) {
    ZpStatisticsData s;
    s.SetValues(texts);
    return s;
}

ZmClassInterval interval(const char* lower, const char* upper) {
    ZmClassInterval c;
    c.lower.SetText(lower);
    c.upper.SetText(upper);
    return c;
}

}  // namespace

TEST(FigureStatistics, ValueTexts) {
    const struct {
        ZpObservedValue v;
        const char* text;
        double number;
    } table[] = {
        {ZpObservedValue(2.0), "2", 2},          {ZpObservedValue(2.25), "2.25", 2.25},
        {ZpObservedValue(1.0 / 3), "0.333", 1.0 / 3}, {ZpObservedValue(1000.0), "1000", 1000},
        {ZpObservedValue(-0.0004), "-0", -0.0004}, {ZpObservedValue("1.50"), "1.50", 1.5},
        {ZpObservedValue("abc"), "abc", 0},      {ZpObservedValue(7), "7", 7},
    };
    for (const auto& c : table) {
        EXPECT_EQ(c.v.GetText(), c.text);
        EXPECT_EQ(c.v.GetValue(), c.number) << c.text;
        EXPECT_TRUE(c.v.HasValue());
    }
    EXPECT_FALSE(ZpObservedValue().HasValue());
    EXPECT_EQ(ZpObservedValue(2.5).GetTextWithPrecision(2), "2.50");
    EXPECT_EQ(ZpObservedValue("2.5x").GetTextWithPrecision(-1), "2.5x");
    // Truncation goes toward zero, where rounding down would give -3. A number past the int32
    // range is held at its end, since a direct conversion would be undefined.
    EXPECT_EQ(ZpObservedValue(-2.9).GetIntValue(), -2);
    EXPECT_EQ(ZpObservedValue(1e300).GetIntValue(), INT32_MAX);
    EXPECT_EQ((ZpObservedValue("1.5") + ZpObservedValue("2.25")).GetText(), "3.75");
    EXPECT_EQ((ZpObservedValue(7) / 2).GetText(), "3.5");
}

TEST(FigureStatistics, OrderStatisticsAndMoments) {
    // Sorted, this is 1 to 7. The median 4 belongs to neither half, so the quartiles are the
    // middles of 1 2 3 and 5 6 7. The squared deviations from the mean 4 sum to 28, and 28 / 7
    // gives the population variance 4.
    ZpStatisticsData seven = series_of({"4", "1", "7", "3", "2", "6", "5"});
    const struct {
        ZpObservedValue got;
        const char* want;
    } table[] = {
        {seven.GetMinimum(), "1"},          {seven.GetMaximum(), "7"},
        {seven.GetMedian(), "4"},           {seven.GetFirstQuartile(), "2"},
        {seven.GetThirdQuartile(), "6"},    {seven.GetInterquartileRange(), "4"},
        {seven.GetQuartileDeviation(), "2"}, {seven.GetMean(), "4"},
        {seven.GetVariance(), "4"},         {seven.GetStandardDeviation(), "2"},
    };
    for (const auto& c : table)
        EXPECT_EQ(c.got.GetText(), c.want);
    // With an even count the halves are 1 2 and 3 4, and a median is the mean of the middle pair:
    // (2 + 3) / 2 = 2.5.
    ZpStatisticsData four = series_of({"1", "2", "3", "4"});
    EXPECT_EQ(four.GetMedian().GetText(), "2.5");
    EXPECT_EQ(four.GetFirstQuartile().GetText(), "1.5");
    EXPECT_EQ(four.GetThirdQuartile().GetText(), "3.5");
    // One value leaves both halves empty, hence no quartiles. The median hands back the value with
    // its text 3.50, where a computed one would show 3.5.
    ZpStatisticsData one = series_of({"3.50"});
    EXPECT_EQ(one.GetMedian().GetText(), "3.50");
    EXPECT_FALSE(one.GetFirstQuartile().HasValue());
    EXPECT_FALSE(one.GetThirdQuartile().HasValue());
    EXPECT_FALSE(one.GetInterquartileRange().HasValue());
    ZpStatisticsData none;
    EXPECT_FALSE(none.GetMean().HasValue());
    EXPECT_FALSE(none.GetVariance().HasValue());
    EXPECT_FALSE(none.GetMinimum().HasValue());
    EXPECT_FALSE(seven.GetValueAt(7).HasValue());
    EXPECT_FALSE(seven.GetValueAt(-1).HasValue());
    // Index 2 is the third text as entered; in sorted order it would be 3, so sorting must leave
    // the entered order alone.
    EXPECT_EQ(seven.GetValueAt(2).GetText(), "7");

    // The moments of an uneven series against Python's statistics module.
    ZpStatisticsData marks = series_of({"52", "61.5", "70", "48", "90", "77.25", "66"});
    auto dir = statistics_scratch();
    // repr prints enough digits for the doubles to be read back exactly, and pvariance and pstdev
    // divide by the count, as the series does.
    tool_run py = run_tool("/usr/bin/python3",
                           {"-c",
                            "import statistics as s; v=[52,61.5,70,48,90,77.25,66]; "
                            "print(repr(s.mean(v))); print(repr(s.pvariance(v))); print(repr(s.pstdev(v)))"},
                           dir);
    ASSERT_EQ(py.status, 0) << py.err;
    std::istringstream lines(py.out);
    double mean = 0, variance = 0, deviation = 0;
    lines >> mean >> variance >> deviation;
    EXPECT_EQ(marks.GetMean().GetText(), zp_number_text(mean));
    // The mean is compared as its three-decimal text; these two allow 1e-9, as summing in another
    // order can change the last bits.
    EXPECT_NEAR(marks.GetVariance().GetValue(), variance, 1e-9);
    EXPECT_NEAR(marks.GetStandardDeviation().GetValue(), deviation, 1e-9);

    // 5001 texts keep 5000 values.
    std::vector<std::string> many(5001, "1");
    ZpStatisticsData big;
    EXPECT_FALSE(big.SetValues(many));
    EXPECT_EQ(big.GetCount(), 5000);
    // A text that reads as not-a-number sorts last.
    ZpStatisticsData odd = series_of({"nan", "2", "1"});
    // Comparisons such as < and > with a NaN are false, so a plain less-than is no valid sort
    // order and the NaN needs a place of its own.
    EXPECT_EQ(odd.GetMinimum().GetText(), "1");
    EXPECT_EQ(odd.GetMaximum().GetText(), "nan");
}

TEST(FigureStatistics, ClassesAndModes) {
    ZpStatisticsData s = series_of({"0", "5", "10", "20"});
    std::vector<ZmClassInterval> classes{interval("0", "10"), interval("10", "20")};
    // 0 and 5 fall in the first class. 10 is the first's upper bound and the second's lower, so it
    // counts only in the second; 20 lies in neither, which makes the total 3.
    ZpObservedValue total = s.CountFrequencies(classes);
    EXPECT_EQ(total.GetText(), "3");
    EXPECT_EQ(classes[0].frequency.GetText(), "2");
    EXPECT_EQ(classes[1].frequency.GetText(), "1");
    EXPECT_EQ(classes[0].classMark.GetText(), "5");
    EXPECT_EQ(classes[1].classMark.GetText(), "15");
    EXPECT_EQ(classes[0].relativeFrequency.GetText(), "0.667");
    // The stored number is the rounded 0.667 too, not 2 / 3, unlike a value made directly from a
    // double.
    EXPECT_EQ(classes[0].relativeFrequency.GetValue(), 0.667);
    EXPECT_EQ(classes[1].relativeFrequency.GetText(), "0.333");
    EXPECT_EQ(s.GetMode(classes).GetText(), "5");

    // No value in any class: the relative frequencies are 0, no mode.
    ZpStatisticsData outside = series_of({"30", "40"});
    // The classes still hold the counts 2 and 1, which must be replaced, not added to. The total
    // of 0 must also not lead to 0 / 0, which would give NaN.
    total = outside.CountFrequencies(classes);
    EXPECT_EQ(total.GetText(), "0");
    EXPECT_EQ(classes[0].relativeFrequency.GetText(), "0");
    EXPECT_EQ(classes[1].relativeFrequency.GetValue(), 0);
    EXPECT_FALSE(outside.GetMode(classes).HasValue());

    // Entered frequencies, and two tables summed into a shorter first one.
    std::vector<ZmClassInterval> entered{interval("0", "10"), interval("10", "20")};
    entered[0].frequency.SetText("1");
    entered[1].frequency.SetText("3");
    EXPECT_EQ(ZpStatisticsData::CompleteClassTable(entered).GetText(), "4");
    EXPECT_EQ(entered[1].relativeFrequency.GetText(), "0.75");
    EXPECT_EQ(ZpStatisticsData::GetModeOfClassTable(entered).GetText(), "15");
    std::vector<ZmClassInterval> longer = entered;
    longer.push_back(interval("20", "30"));
    longer[2].frequency.SetText("9");
    std::vector<ZmClassInterval> sum{interval("0", "10"), interval("10", "20")};
    // Class by class this adds 1 + 1 and 3 + 3, so 8; the 9 of the third class has no partner in
    // sum.
    EXPECT_EQ(ZpStatisticsData::SumClassTables(sum, {entered, longer}).GetText(), "8");
    EXPECT_EQ(sum[1].frequency.GetText(), "6");
}

TEST(FigureStatistics, SeriesFromCommaSeparatedFiles) {
    auto dir = statistics_scratch();
    // A Shift-JIS file: a trimmed name, empty fields skipped, a trailing comma.
    std::string sjis_name = "\x8E\x8E\x8C\xB1";  // 試験
    const struct {
        const char* file;
        std::string bytes;
        std::vector<std::pair<std::string, std::vector<std::string>>> want;
    } table[] = {
        {"plain.csv", " name ,1,,2,\r\n\r\n,,\nother,3\n", {{"name", {"1", "2"}}, {"other", {"3"}}}},
        {"sjis.csv", sjis_name + ",10,20\n", {{sjis_name, {"10", "20"}}}},
        {"utf8.csv", "\xEF\xBB\xBF試験,10,20", {{sjis_name, {"10", "20"}}}},
        // A piece before an unclosed quote joins the one after it.
        {"quote.csv", "a,\"b,c\n", {{"a,\"b", {"c"}}}},
        // 39 bytes and a double-byte character: the name stops before it.
        {"long.csv", std::string(39, 'n') + sjis_name + ",1\n", {{std::string(39, 'n'), {"1"}}}},
    };
    // In plain.csv the blank line and the line of commas give no series, so two remain of four
    // lines. The utf8.csv text loses its byte order mark and must give the same Shift-JIS name as
    // sjis.csv.
    for (const auto& c : table) {
        std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
        std::string error;
        auto got = ZpStatisticsData::ReadCsvFile(dir / c.file, error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(got.size(), c.want.size()) << c.file;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->GetName(), c.want[i].first) << c.file;
            std::vector<std::string> texts;
            got[i]->GetValueTexts(texts);
            EXPECT_EQ(texts, c.want[i].second) << c.file;
            EXPECT_EQ(got[i]->GetTag(), 0);
        }
    }
    EXPECT_FALSE(ZpStatisticsData().GetId() == ZpStatisticsData().GetId());
    std::string error;
    EXPECT_TRUE(ZpStatisticsData::ReadCsvFile(dir / "missing.csv", error).empty());
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(FigureStatistics, StoredSeriesReadBack) {
    // The registry stays empty: serialize is called on the series itself, so no class has to be
    // looked up by name.
    arc_registry registry;
    ZpStatisticsData s("名前", 3);
    s.SetValues({"1.50", "2", "-3"});
    std::vector<uint8_t> bytes;
    {
        arc_archive ar(&bytes, registry);
        s.serialize(ar);
    }
    ZpStatisticsData back;
    {
        arc_archive ar(bytes, registry);
        back.serialize(ar);
    }
    EXPECT_EQ(back.GetName(), "名前");
    EXPECT_EQ(back.GetTag(), 3);
    EXPECT_TRUE(back.GetId() == s.GetId());
    // The sorted copy is not part of the stored form, so the right minimum shows that reading
    // rebuilt it.
    EXPECT_EQ(back.GetMinimum().GetText(), "-3");
    EXPECT_EQ(back.GetValueAt(0).GetText(), "1.50");
    // A short record is the archive's end-of-file fault.
    bytes.resize(bytes.size() - 3);
    // The GUID is stored last, so the three missing bytes belong to its final eight and the fault
    // comes after the values are read.
    ZpStatisticsData cut;
    arc_archive ar(bytes, registry);
    EXPECT_THROW(cut.serialize(ar), arc_error);
}

TEST(FigureStatistics, CaptionPiecesAndProgramDefaults) {
    using pieces = std::vector<std::string>;
    // n separators give n + 1 pieces, so an empty text is one empty piece, not none.
    EXPECT_EQ(CZpSeparateString("a\nb", "\n").Pieces(), (pieces{"a", "b"}));
    EXPECT_EQ(CZpSeparateString("a\n", "\n").Pieces(), (pieces{"a", ""}));
    EXPECT_EQ(CZpSeparateString("", "\n").Pieces(), (pieces{""}));
    EXPECT_EQ(CZpSeparateString("\n\n", "\n").Pieces(), (pieces{"", "", ""}));

    ASSERT_EQ(zm_colour_table().size(), 16u);
    // Blue sits in the highest of the three colour bytes, so 0xFF0000 is 青; the transparent colour
    // below sets bits above those three.
    EXPECT_EQ(zm_colour_table()[3].colour, 0xFF0000u);
    EXPECT_EQ(zm_colour_table()[3].name, "青");
    EXPECT_EQ(zm_colour_table()[15].colour, 0xC0C0C0u);
    EXPECT_EQ(zm_transparent_colour().colour, 0xFF000000u);
    const zm_statistics_attribute_defaults& d = zm_statistics_defaults();
    ASSERT_EQ(d.box_and_whisker.size(), 2u);
    EXPECT_EQ(d.box_and_whisker[0].GetValue(), 1);
    EXPECT_EQ(d.box_and_whisker[1].GetText(), "0");
    EXPECT_EQ(d.scatter_diagram.size(), 4u);
    const zm_statistics_captions& c = zm_statistics_caption_defaults();
    EXPECT_EQ(c.x_caption.text, "(x)");
    EXPECT_EQ(c.y_caption.settings[2], -1);
    EXPECT_EQ(c.font.lfHeight, -10);
    EXPECT_EQ(c.font.lfCharSet, 128);
    EXPECT_EQ(c.font.FaceName(), std::string(kFaceMincho));
}
