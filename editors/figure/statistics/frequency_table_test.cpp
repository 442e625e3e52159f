// The frequency table: counting into classes, the row geometry, the
// columns it shows and the texts it draws.
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/statistics_test_support.h"
#include "platform/text/encoding.h"

namespace {

// The fixture builds tables from plain strings and reads back what they draw. Table defaults are
// one static set, so a test that changes them would pass the change on to the next.
class FrequencyTable : public StatisticsTest {
  protected:
    void TearDown() override {
        // The table defaults are reset before the base teardown, so each test begins with a
        // freshly built set.
        ZmFrequencyTable::ResetTableDefaults();
        StatisticsTest::TearDown();
    }
    // Only the bounds are filled in. The frequencies, class marks and totals come later, when
    // SetClasses recounts the series.
    static std::vector<ZmClassInterval> classes(std::vector<std::pair<const char*, const char*>> bounds) {
        std::vector<ZmClassInterval> out(bounds.size());
        for (size_t i = 0; i < bounds.size(); ++i) {
            out[i].lower.SetText(bounds[i].first);
            out[i].upper.SetText(bounds[i].second);
        }
        return out;
    }
    // A table of the series over the classes, in the drawing.
    ZmFrequencyTable* table(std::vector<std::vector<std::string>> values,
                            std::vector<std::pair<const char*, const char*>> bounds) {
        std::vector<std::unique_ptr<ZpStatisticsData>> list;
        // Series are named A, B, C in the order given, and the heading test searches for these
        // names.
        char name = 'A';
        for (auto& v : values)
            list.push_back(series(std::string(1, name++), v));
        ZmStatisticsData* d = add_data(std::move(list));
        auto* t = static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
        t->InitializeAt(1000, 1000, d);
        t->SetDataSeries(d->series);
        // The series are already set here, so the recount inside SetClasses leaves counts that a
        // test can read at once.
        t->SetClasses(classes(bounds));
        db().AddObject(t, 0);
        return t;
    }
    // Everything the table writes, in drawing order (characters joined).
    static std::string drawn(ZmFrequencyTable& t) {
        // A text may be drawn in several pieces. Joining them lets a search match across pieces,
        // such as a heading followed by the series names.
        std::string all;
        for (const std::string& s : texts(trace(t, kZmRenderScreen)))
            all += s;
        return all;
    }
    // Names are handed to the table in Shift-JIS, while the literals here are UTF-8. Text that
    // cannot be converted becomes an empty string.
    static std::string sjis_of(std::string_view utf8) { return utf8_to_sjis(utf8).value_or(""); }
};

}  // namespace

TEST_F(FrequencyTable, CountsIntoClasses) {
    // A class takes its lower bound but not its upper. So 0 and 5 fall in the first class, 10 in
    // the second, and 20 in neither, which makes the total 3 and the shares 2/3 and 1/3.
    ZmFrequencyTable* t = table({{"0", "5", "10", "20"}}, {{"0", "10"}, {"10", "20"}});
    ASSERT_EQ(t->SeriesClasses().size(), 1u);
    const auto& c = t->SeriesClasses()[0];
    const struct {
        const char *frequency, *mark, *relative;
    } want[] = {{"2", "5", "0.667"}, {"1", "15", "0.333"}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(c[i].frequency.GetText(), want[i].frequency) << i;
        EXPECT_EQ(c[i].classMark.GetText(), want[i].mark) << i;
        EXPECT_EQ(c[i].relativeFrequency.GetText(), want[i].relative) << i;
    }
    EXPECT_EQ(t->SeriesTotals()[0].GetText(), "3");
    std::string s = drawn(*t);
    EXPECT_NE(s.find("0～10"), std::string::npos) << s;
    EXPECT_NE(s.find("10～20"), std::string::npos);
    EXPECT_NE(s.find("合計"), std::string::npos);
    EXPECT_NE(s.find("以上～未満"), std::string::npos);
    // No value in any class: every count and the total are 0.
    ZmFrequencyTable* none = table({{"30", "40"}}, {{"0", "10"}, {"10", "20"}});
    EXPECT_EQ(none->SeriesClasses()[0][0].frequency.GetText(), "0");
    // With a total of 0 the share is given as 0, not as the result of a division by zero.
    EXPECT_EQ(none->SeriesClasses()[0][1].relativeFrequency.GetText(), "0");
    EXPECT_EQ(none->SeriesTotals()[0].GetText(), "0");
    // With no value in a class there is no mode, so the label is created but holds no value. The
    // caller owns the label.
    std::unique_ptr<ZmStatisticsNumericString> empty(none->CreateModeString(none->Series()[0]));
    EXPECT_FALSE(empty->Value().HasValue());
    ZmStatisticsNumericString* mode = t->CreateModeString(t->Series()[0]);
    // The mode is given as a class mark: the first class has the most values, 2, and its mark is
    // 5.
    EXPECT_EQ(mode->Value().GetText(), "5");
    delete mode;
}

// The height is shared among the classes, the total row, one heading row per level and a half row.
// With 3 classes and one column group that is 5.5 rows, and 5000 / 5.5 gives 909. A second group
// adds a heading row, and 5000 / 6.5 gives 769. Fractions are dropped, and a height of 0 gives
// zeros throughout.
TEST_F(FrequencyTable, RowGeometry) {
    const struct {
        int32_t H;
        size_t n, k;
        int32_t u, hh, hd;
    } cases[] = {
        {5000, 3, 1, 909, 454, 909},   // the first class row at T + 1363
        {5000, 3, 2, 769, 384, 1538},  // two series: a two-row heading
        {5000, 0, 0, 2000, 1000, 2000},
        {0, 5, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ZmFrequencyTable::rows r = ZmFrequencyTable::RowsOf(c.H, c.n, c.k);
        EXPECT_EQ(r.u, c.u) << c.H << " " << c.n << " " << c.k;
        EXPECT_EQ(r.hh, c.hh);
        EXPECT_EQ(r.hd, c.hd);
    }
    EXPECT_EQ(ZmFrequencyTable::RowsOf(5000, 3, 1).hd + ZmFrequencyTable::RowsOf(5000, 3, 1).hh, 1363);
}

TEST_F(FrequencyTable, ColumnsItShows) {
    // Series A has 2 values in the first class. Series B has 1 in the first and 2 in the second,
    // since 3 is the second class's lower bound.
    ZmFrequencyTable* t = table({{"1", "2"}, {"2", "3", "4"}}, {{"0", "3"}, {"3", "6"}});
    t->name = sjis_of("A");
    t->unit = "(cm)";
    std::string split = drawn(*t);
    // The unit follows the name after a space.
    EXPECT_NE(split.find("A (cm)"), std::string::npos) << split;
    EXPECT_NE(split.find("度数"), std::string::npos);
    // The series names head their columns; totals 2 and 3.
    EXPECT_NE(split.find("度数AB"), std::string::npos) << split;
    t->combineSeries = 1;
    std::string combined = drawn(*t);
    EXPECT_EQ(combined.find("度数AB"), std::string::npos) << combined;
    // The first class sums 2 from A and 1 from B, and the total sums 2 and 3.
    EXPECT_EQ(t->CombinedClasses()[0].frequency.GetText(), "3");  // 1, 2 and 2
    EXPECT_EQ(t->CombinedTotal().GetText(), "5");
    t->combineSeries = 0;
    t->showRelativeFrequencies = 1;
    std::string relative = drawn(*t);
    // Each series' shares add up to 1.00 in its own total row, so two series must write it twice.
    // The second search starts one character on, or it would find the first match again.
    size_t first = relative.find("1.00");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(relative.find("1.00", first + 1), std::string::npos);
    EXPECT_NE(relative.find("相対度数"), std::string::npos);
    // A heading of two lines.
    t->name = sjis_of("身長\n男子");
    t->showUnit = 0;
    // The line break splits the name into two drawn lines and is not itself drawn, so the joined
    // text reads straight on.
    EXPECT_NE(drawn(*t).find("身長男子"), std::string::npos);
}

TEST_F(FrequencyTable, NothingShownDrawsOnlyItsRules) {
    auto* t = static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
    // Without a data figure the table makes a private one, which is why Data() can be used below.
    // This table never enters the drawing, so the test deletes it.
    t->InitializeAt(0, 0, nullptr);
    t->showClasses = 0;
    std::vector<std::string> lines = trace(*t, kZmRenderScreen);
    EXPECT_TRUE(texts(lines).empty());
    t->showGrid = 1;
    EXPECT_GT(trace(*t, kZmRenderScreen).size(), lines.size());
    // Removing the last series empties the classes.
    t->Data()->AddSeries(series("A", {"1"}));
    t->SetDataSeries(t->Data()->series);
    t->SetClasses(classes({{"0", "1"}}));
    t->RemoveDataSeriesAt(0);
    EXPECT_TRUE(t->Classes().empty());
    delete t;
}

TEST_F(FrequencyTable, StoredFontHeightsOutsideTheirRangeAreRefused) {
    // The table draws its small texts at six tenths of the stored height: a
    // height a document may hold draws, one beyond the range refuses the load
    // before any figure scales it.
    ZmFrequencyTable* t = table({{"1", "2"}}, {{"0", "3"}});
    zm_logfont font;
    gdi_color colour = 0;
    // The font and colour are read first so that only the height differs between the cases.
    t->GetFont(font, colour);
    for (int32_t height : {-kZmLargestFontHeight, kZmLargestFontHeight, int32_t(-10)}) {
        font.lfHeight = height;
        t->SetFont(font, colour);
        // The data figure is stored before the table, which makes the table the second child after
        // loading.
        std::vector<uint8_t> bytes = store({t->Data(), t});
        loaded_group again;
        std::string msg;
        ASSERT_EQ(load(again, bytes, msg), 0) << height << " " << msg;
        auto* back = dynamic_cast<ZmFrequencyTable*>(again.Children()[1]);
        ASSERT_TRUE(back);
        EXPECT_NE(drawn(*back).find("以上～未満"), std::string::npos) << height;
    }
    // Besides the two extremes of the type, the first height past each end of the range is tried,
    // so that a limit off by one shows up.
    for (int32_t height : {INT32_MAX, INT32_MIN, -kZmLargestFontHeight - 1, kZmLargestFontHeight + 1}) {
        font.lfHeight = height;
        t->SetFont(font, colour);
        SCOPED_TRACE(height);
        expect_refused(store({t->Data(), t}));
    }
}
