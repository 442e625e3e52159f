// The statistics windows' plain steps: the values field split into values,
// the twelve results of a known series, the data entry's apply, chooser,
// cancel question and file loading against the series limit; the classes
// built from a start and width (asked, declined, refused at once when too
// many or when the width no longer moves the bound); the series rebuilt
// from typed frequencies stopping at 5000; the list selection after a
// refill and the settings-page switches.
#include "editors/plexa/statistics_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/statistics_data_figure.h"
#include "editors/tools/core/editor_messages.h"
#include "platform/files/files_test_support.h"

namespace {

// GetValueTexts fills a list passed in, so this wrapper lets a test compare a whole series, order
// included, in one expectation.
std::vector<std::string> texts_of(const ZpStatisticsData& s) {
    std::vector<std::string> out;
    s.GetValueTexts(out);
    return out;
}

// The last line ends in "\r\n" too. That adds no value of its own, so lines(5001) is 5001 values
// and not 5002.
std::string lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += std::to_string(i) + "\r\n";
    return out;
}

// The entry gets only a raw pointer to `data`. As a fixture member it outlives the entry each test
// makes in its body. `messages` is never handed to the entry either, yet it records what is shown
// and supplies the answers.
class DataEntry : public ::testing::Test {
  protected:
    void AddSeries(int n) {
        for (int i = 0; i < n; ++i) {
            auto s = std::make_unique<ZpStatisticsData>("s" + std::to_string(i), 0);
            // Tests that must show a series was left alone, or was loaded into the fields, compare
            // against these two values.
            s->SetValues({"1", "2"});
            data.AddSeries(std::move(s));
        }
    }
    ZmStatisticsData data;
    zv_recording_answerer messages;
};

// "\r\n", a lone "\r" and a lone "\n" each end a line, and lines without a character are dropped:
// "3\n\n\r\n1" gives two values, not four. Only truly empty lines go, since a line of one space
// stays as the value " " and spaces around a value are kept.
TEST(StatisticsRules, TheValuesFieldSplitsAtEveryKindOfLineEnd) {
    struct row {
        const char* text;
        std::vector<std::string> values;
    };
    const row rows[] = {
        {"3\r\n1\r\n4", {"3", "1", "4"}},
        {"3\r1\n4\r\n", {"3", "1", "4"}},
        {"3\n\n\r\n1", {"3", "1"}},
        {" \r\n 2 x\r\n", {" ", " 2 x"}},
        {"", {}},
        {"\r\n", {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(zv_split_values(r.text), r.values);
    }
}

// The values sort to 1, 1, 3, 4, 5. Their sum 14 over 5 is the mean 2.8, and the middle one is 3.
// The halves on either side of the middle, 1, 1 and 4, 5, have the medians 1 and 4.5, which lie
// 3.5 apart, and half of that is 1.75. The squared distances from the mean add up to 12.8. Divided
// by the count 5, not by 4, this gives 2.56, whose root is 1.6.
TEST(StatisticsRules, TheTwelveResultsOfAKnownSeries) {
    ZpStatisticsData s("a", 0);
    s.SetValues(zv_split_values("3\r\n1\r\n4\r\n1\r\n5\r\n"));
    const zv_statistics_texts expected{"5", "1", "5", "2.8", "3", "1", "3", "4.5", "3.5", "1.75", "2.56", "1.6"};
    EXPECT_EQ(zv_statistics_of(s), expected);
    // Without data only the count shows; a blank line is a value 0 that
    // shows as typed.
    ZpStatisticsData empty("e", 0);
    EXPECT_EQ(zv_statistics_of(empty), (zv_statistics_texts{"0"}));
    ZpStatisticsData blank("b", 0);
    blank.SetValues(zv_split_values("  \r\n2"));
    const zv_statistics_texts r = zv_statistics_of(blank);
    // The blank line counts as a value, so there are two. As 0 it is the smaller one, shown with
    // its two spaces, and the mean is (0 + 2) / 2 = 1.
    EXPECT_EQ(r[0], "2");
    EXPECT_EQ(r[1], "  ");
    EXPECT_EQ(r[3], "1");
}

TEST_F(DataEntry, ANewSeriesIsAppendedWithANewIdentityOnApply) {
    AddSeries(1);
    // The 30 is the most series the figure may hold. With a null series to start from, the entry
    // opens on the new-series item.
    zv_data_entry e(&data, 30, nullptr);
    e.FillChoices();
    ASSERT_EQ(e.choices.size(), 2u);
    EXPECT_EQ(e.choices[size_t(e.chosen)].text, kZvNewSeriesItem);
    EXPECT_TRUE(e.SelectSeries(e.chosen));
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.values, "");
    EXPECT_EQ(e.results, (zv_statistics_texts{"0"}));
    e.name = "\x8d\x91\x8c\xea";
    e.values = "3\r\n1\r\n4\r\n1\r\n5";
    // Writing the public fields directly does not raise this flag, so each test sets it by hand
    // after typing.
    e.modified = true;
    ASSERT_TRUE(e.Apply());
    ASSERT_EQ(data.series.size(), 2u);
    EXPECT_EQ(e.edited, data.series[1]);
    // Two series sharing an identity could not be told apart, so the appended one must get its
    // own.
    EXPECT_FALSE(data.series[1]->GetId() == data.series[0]->GetId());
    EXPECT_EQ(texts_of(*data.series[1]), (std::vector<std::string>{"3", "1", "4", "1", "5"}));
    // After Apply the field is filled again from the stored series, which puts a line end after
    // the last value although none was typed.
    EXPECT_EQ(e.values, "3\r\n1\r\n4\r\n1\r\n5\r\n");
    EXPECT_FALSE(e.modified);
    EXPECT_TRUE(messages.texts().empty());
}

// The same 5001 values meet two different outcomes. The calculation refuses them and leaves the
// old results standing, while Apply succeeds and stores the first 5000. Each outcome has its own
// message, in this order.
TEST_F(DataEntry, MoreThanFiveThousandValuesAreShownOnceAndCutOnApply) {
    zv_data_entry e(&data, 30, nullptr);
    e.FillChoices();
    e.values = lines(5001);
    e.modified = true;
    e.results[0] = "kept";
    EXPECT_FALSE(e.ShowStatistics());
    EXPECT_EQ(e.results[0], "kept");
    ASSERT_TRUE(e.Apply());
    ASSERT_EQ(data.series.size(), 1u);
    EXPECT_EQ(data.series[0]->GetCount(), 5000);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgTooManyValues, kZvMsgValuesCut}));
}

TEST_F(DataEntry, ANameOverFortyBytesIsRefused) {
    zv_data_entry e(&data, 30, nullptr);
    e.FillChoices();
    e.name = std::string(40, 'a');
    e.modified = true;
    EXPECT_TRUE(e.Apply());
    // This name is 40 characters but 2 + 39 = 41 bytes, because the first character takes two. It
    // is refused, so the limit counts bytes, not characters.
    e.name = "\x82\xa0" + std::string(39, 'a');
    e.modified = true;
    EXPECT_FALSE(e.Apply());
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{zv_length_message(40)}));
    // The one series comes from the first Apply with exactly 40 bytes. The refused one added
    // nothing.
    EXPECT_EQ(data.series.size(), 1u);
}

TEST_F(DataEntry, SwitchingWithChangesFollowsTheAnswer) {
    AddSeries(2);
    zv_data_entry e(&data, 30, data.series[0]);
    e.FillChoices();
    // Selecting loads the series into the fields, so it has to come before the typing below, which
    // it would otherwise overwrite.
    e.SelectSeries(0);
    e.values = "9";
    e.modified = true;
    // Cancel: the first stays chosen, the typed text as it is.
    messages.answers = {ZV_ID_CANCEL};
    EXPECT_FALSE(e.SelectSeries(1));
    EXPECT_EQ(e.chosen, 0);
    EXPECT_EQ(e.values, "9");
    EXPECT_TRUE(e.modified);
    // No: the typing is dropped and the second shows.
    messages.answers = {ZV_ID_NO};
    EXPECT_TRUE(e.SelectSeries(1));
    EXPECT_EQ(e.edited, data.series[1]);
    EXPECT_EQ(texts_of(*data.series[0]), (std::vector<std::string>{"1", "2"}));
    // Yes: applied, then the other shows.
    e.values = "7";
    e.modified = true;
    messages.answers = {ZV_ID_YES};
    EXPECT_TRUE(e.SelectSeries(0));
    // Yes writes the typed "7" to the series being left, not to the one being selected, and only
    // then are the fields filled from the other.
    EXPECT_EQ(texts_of(*data.series[1]), (std::vector<std::string>{"7"}));
    EXPECT_EQ(e.edited, data.series[0]);
    EXPECT_EQ(e.values, "1\r\n2\r\n");
}

// The result of Cancel tells whether the window may close: true at once without changes, otherwise
// by the answer.
TEST_F(DataEntry, CancelAsksOnlyWithChanges) {
    zv_data_entry e(&data, 30, nullptr);
    e.FillChoices();
    EXPECT_TRUE(e.Cancel());
    EXPECT_TRUE(messages.texts().empty());
    e.values = "1";
    e.modified = true;
    // Answers are used up from the front, one for each question: the first Cancel keeps the window
    // open, the second drops the typing and lets it close.
    messages.answers = {ZV_ID_CANCEL, ZV_ID_NO};
    EXPECT_FALSE(e.Cancel());
    EXPECT_TRUE(e.Cancel());
    EXPECT_TRUE(data.series.empty());
    // Answering No did not clear the modified flag, so this third Cancel asks again, and Yes
    // applies the typed value as a new series.
    messages.answers = {ZV_ID_YES};
    EXPECT_TRUE(e.Cancel());
    EXPECT_EQ(data.series.size(), 1u);
}

TEST_F(DataEntry, ReadSeriesFillTheFigureUpToTheLimit) {
    // With 29 series of 30 there is room for one of the three in the file. The first row goes in,
    // the other two are left out, and the message comes once, not once for each row.
    AddSeries(29);
    scratch_folder dir{"statistics_rules_csv"};
    const auto path = dir.root / "three.csv";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before LoadFile reads it. Binary mode keeps the "\r\n" exactly as written on every platform.
    std::ofstream(path, std::ios::binary) << "a,1,2\r\nb,3\r\nc,4\r\n";
    zv_data_entry e(&data, 30, data.series[0]);
    e.FillChoices();
    ASSERT_TRUE(e.BeforeLoad());
    e.LoadFile(path);
    ASSERT_EQ(data.series.size(), 30u);
    EXPECT_EQ(data.series[29]->GetName(), "a");
    EXPECT_EQ(e.edited, data.series[29]);
    EXPECT_EQ(e.name, "a");
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgSeriesLimit}));
    // At the limit the chooser has no new item.
    EXPECT_EQ(e.choices.size(), 30u);
}

TEST_F(DataEntry, HostileFilesGiveTheirResultOrMessage) {
    scratch_folder dir{"statistics_rules_hostile"};
    // Some columns can switch their check off: SIZE_MAX for the series count skips the whole row's
    // checks, an empty first_name skips the name, and a negative first_count skips the number of
    // values.
    struct row {
        std::string name, bytes;
        size_t series;
        std::string first_name;
        int first_count;
    };
    std::string wide = "w";
    for (int i = 0; i < 5100; ++i)
        wide += ",1";
    // Quotes have no special meaning: "a,b" splits at its comma, leaving a name that starts with
    // the quote and three values. Empty cells are skipped, and a row of nothing but a comma makes
    // no series. A name of 60 bytes is cut to 40, and 5100 values to 5000. UTF-8 names arrive in
    // the double-byte encoding, without the byte-order mark.
    const row rows[] = {
        {"quoted.csv", "\"a,b\",1,2\r\n", 1, "\"a", 3},
        {"empty.csv", "a,,2,\r\n,\r\n", 1, "a", 1},
        {"long.csv", std::string(60, 'n') + ",1\n", 1, std::string(40, 'n'), 1},
        // Linux programs write UTF-8, with or without a byte-order mark.
        {"utf8.csv", "\xEF\xBB\xBF\xE5\x9B\xBD\xE8\xAA\x9E,1,2\n", 1, "\x8d\x91\x8c\xea", 2},
        {"wide.csv", wide + "\n", 1, "w", 5000},
        // Bytes of no text: read without a crash, whatever they give.
        {"binary.csv", std::string("\xff\x00\x81,\x01\x02\n", 8), SIZE_MAX, "", -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from an empty figure, so series[0] is what this file gave and the count
        // is not raised by earlier rows.
        ZmStatisticsData d;
        zv_data_entry e(&d, 30, nullptr);
        e.FillChoices();
        std::ofstream(dir.root / r.name, std::ios::binary) << r.bytes;
        e.LoadFile(dir.root / r.name);
        if (r.series == SIZE_MAX) continue;
        // ASSERT and not EXPECT: with no series, reading series[0] below would run past the end.
        ASSERT_EQ(d.series.size(), r.series);
        if (!r.first_name.empty()) {
            EXPECT_EQ(d.series[0]->GetName(), r.first_name);
        }
        if (r.first_count >= 0) {
            EXPECT_EQ(d.series[0]->GetCount(), r.first_count);
        }
    }
    // An unreadable file: the reader's error, nothing added.
    ZmStatisticsData d;
    zv_data_entry e(&d, 30, nullptr);
    e.FillChoices();
    // The rows above may have left messages, such as the one for cut values. Clearing them lets
    // the size below count just the two failed loads.
    messages.messages.clear();
    e.LoadFile(dir.root / "missing.csv");
    // A folder opens but cannot be read.
    e.LoadFile(dir.root);
    EXPECT_TRUE(d.series.empty());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[0].text.find("missing.csv"), std::string::npos);
    EXPECT_FALSE(messages.messages[1].text.empty());
}

TEST(StatisticsRules, ClassesFromAStartAndAWidth) {
    struct row {
        const char *start, *width;
        double maximum;
        bool has_classes;
        std::deque<int> answers;
        zv_class_build result;
        size_t count;
        std::vector<std::string> messages;
    };
    char ask31[80];
    // The question contains the number of classes, so the expected text is formatted from the same
    // pattern with that number.
    std::snprintf(ask31, sizeof ask31, kZvMsgAddClasses, 31);
    char ask21[80];
    std::snprintf(ask21, sizeof ask21, kZvMsgAddClasses, 21);
    // A class holds its lower bound but not its upper one. From 0 by 10, a maximum of 35 needs 4
    // classes, but 40 falls outside 30 to 40 and opens a fifth. A start above the maximum still
    // gives one class. Five classes are built without asking, while 21 and 31 need a Yes. Existing
    // classes bring the discard question first, and No to it ends the build before the count is
    // asked about. A bad width or too many classes is refused with a message and no question.
    const row rows[] = {
        {"0", "10", 47, false, {}, zv_class_build::built, 5, {}},
        {"0", "10", 35, false, {}, zv_class_build::built, 4, {}},
        {"0", "10", 40, false, {}, zv_class_build::built, 5, {}},
        {"60", "10", 47, false, {}, zv_class_build::built, 1, {}},
        {"0", "1", 30, false, {ZV_ID_YES}, zv_class_build::built, 31, {ask31}},
        {"0", "5", 100, false, {ZV_ID_YES}, zv_class_build::built, 21, {ask21}},
        {"0", "1", 30, false, {ZV_ID_NO}, zv_class_build::declined, 0, {ask31}},
        {"0", "1", 30, true, {ZV_ID_NO}, zv_class_build::declined, 0, {kZvMsgDiscardClasses}},
        {"0", "0", 30, false, {}, zv_class_build::bad_width, 0, {kZvMsgClassWidth}},
        {"0", "-2", 30, false, {}, zv_class_build::bad_width, 0, {kZvMsgClassWidth}},
        {"0", "abc", 30, false, {}, zv_class_build::bad_width, 0, {kZvMsgClassWidth}},
        {"0", "0.00000001", 1e300, false, {}, zv_class_build::too_many, 0, {kZvMsgTooManyClasses}},
        {"0", "1", 1000, false, {}, zv_class_build::too_many, 0, {kZvMsgTooManyClasses}},
        // The bound no longer moves: 1e17 + 1 is 1e17 again.
        {"100000000000000000", "1", 1e17 + 500, false, {}, zv_class_build::too_many, 0, {kZvMsgTooManyClasses}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.start) + " " + r.width + " " + std::to_string(r.maximum));
        // A new answerer for each row keeps the recorded messages and unused answers of one row
        // out of the next.
        zv_recording_answerer messages;
        messages.answers = r.answers;
        std::vector<ZmClassInterval> out;
        EXPECT_EQ(zv_build_classes(r.start, r.width, ZpObservedValue(r.maximum), r.has_classes, out), r.result);
        EXPECT_EQ(out.size(), r.count);
        EXPECT_EQ(messages.texts(), r.messages);
    }
    std::vector<ZmClassInterval> out;
    zv_recording_answerer messages;
    ASSERT_EQ(zv_build_classes("0", "10", ZpObservedValue(47.0), false, out), zv_class_build::built);
    // The fifth class starts at 0 + 4 x 10. Frequencies begin at "0", since building takes only
    // the maximum and counts no series.
    EXPECT_EQ(out[4].lower.GetText(), "40");
    EXPECT_EQ(out[4].upper.GetText(), "50");
    EXPECT_EQ(out[4].frequency.GetText(), "0");
}

TEST(StatisticsRules, TypedFrequenciesRebuildTheSeries) {
    // Only the lower bounds and the frequencies are set, because the rebuilt series repeats each
    // class's lower bound.
    std::vector<ZmClassInterval> classes(2);
    classes[0].lower = ZpObservedValue("10");
    classes[0].frequency = ZpObservedValue("2");
    classes[1].lower = ZpObservedValue("20");
    // The fraction is dropped, not rounded: 3.9 gives three values of 20.
    classes[1].frequency = ZpObservedValue("3.9");
    zv_recording_answerer messages;
    ZpStatisticsData s("f", 0);
    zv_rebuild_series_from_frequencies(s, classes);
    EXPECT_EQ(texts_of(s), (std::vector<std::string>{"10", "10", "20", "20", "20"}));
    EXPECT_TRUE(messages.texts().empty());
    // Two thousand million stops at the limit with the message.
    classes[1].frequency = ZpObservedValue("2000000000");
    classes[0].frequency = ZpObservedValue("-4");
    zv_rebuild_series_from_frequencies(s, classes);
    // The negative frequency takes nothing away from the total, and the message appears once,
    // however many values did not fit.
    EXPECT_EQ(s.GetCount(), 5000);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgValuesCut}));
}

TEST(StatisticsRules, ListSelectionAndPageSwitches) {
    // After a refill the old index is kept if it still exists, and otherwise moves to the nearest
    // valid row: -1 becomes 0, and 2 in a list of two becomes 1. An empty list has no selection,
    // -1.
    EXPECT_EQ(zv_list_selection_after(-1, 3), 0);
    EXPECT_EQ(zv_list_selection_after(2, 2), 1);
    EXPECT_EQ(zv_list_selection_after(1, 3), 1);
    EXPECT_EQ(zv_list_selection_after(0, 0), -1);
    ZmHistogram h;
    h.propertyPage = 2;
    zv_switch_settings_page(h, 1);
    // Both ways of changing page store the page being left as the previous one, so going from 2 to
    // 1 and back to 2 ends with 1 remembered.
    EXPECT_EQ(h.previousPropertyPage, 2);
    EXPECT_EQ(h.propertyPage, 1);
    zv_return_from_axis_page(h, 2);
    EXPECT_EQ(h.previousPropertyPage, 1);
    EXPECT_EQ(h.propertyPage, 2);
    // 75 is not among the offered widths, so it has no index.
    EXPECT_EQ(zv_width_index(75), -1);
    EXPECT_EQ(zv_width_index(150), 3);
    EXPECT_EQ(zv_width_of_index(7), 25);
}

}  // namespace
