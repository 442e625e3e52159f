// The statistics windows' work without the windows: the data entry
// dialog's values, results and apply protocol over a data figure's series,
// the building of the classes of a frequency distribution from a start
// value and a class width, the series rebuilt from typed frequencies, the
// selection kept by the data page's list, and the settings-page selector
// of the charts drawn on axes (0 the chart's own page, 1 the axis page,
// 2 the frequency polygon page).
//
// Messages go through zv_show_message; the answers steer the steps.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editors/figure/figure_statistics_data.h"

class ZmStatisticsData;
class ZmStatisticsAxisGraph;

inline constexpr const char* kZvMsgTooManyValues = "観測値の数が多すぎます。";
inline constexpr const char* kZvMsgValuesCut = "観測値の数が多すぎます。上限を超えた観測値は削除されます。";
inline constexpr const char* kZvMsgSeriesLimit = "データ数が上限に達したため追加できません。";
inline constexpr const char* kZvMsgDataChanged = "データが変更されています。反映しますか？";
inline constexpr const char* kZvNewSeriesItem = "<新規追加>";
inline constexpr const char* kZvMsgDeleteSeries = "削除してもよろしいですか？";
inline constexpr const char* kZvMsgClassWidth = "階級の幅に0以下の値は設定できません。";
inline constexpr const char* kZvMsgDiscardClasses = "現在設定されている階級は破棄されます。よろしいですか？";
inline constexpr const char* kZvMsgAddClasses = "%d 区間の階級を追加します。よろしいですか？";
inline constexpr const char* kZvMsgTooManyClasses =
    "階級の数が多すぎます。1000 区間以内になるように開始値と階級の幅を指定してください。";
inline constexpr const char* kZvMsgDeleteClass = "階級を削除してもよろしいですか？";
inline constexpr const char* kZvMsgTickInterval = "目盛り間隔に0以下の値は設定できません。";
inline constexpr const char* kZvMsgTextLength = "%1 文字以内で入力してください。";
inline constexpr const char* kZvCsvFilter = "データファイル (*.csv)|*.csv| すべてのファイル (*.*)|*.*||";

// The most series the data page lets a data figure hold.
inline constexpr int kZvMaxSeriesOnPage = 30;
// The most classes one build makes; a build asks first above 20.
inline constexpr size_t kZvMaxBuiltClasses = 1000;
inline constexpr size_t kZvAskAboveClasses = 20;
// The longest name of a series the dialog takes (Shift-JIS bytes, as the
// class library's length check counts them).
inline constexpr size_t kZvMaxSeriesNameBytes = 40;

// The length message of a text field of at most n characters.
std::string zv_length_message(size_t n);

// ---- the data entry dialog ----

// The value texts of the values field: one a non-empty line, the lines cut
// at CR LF, CR or LF; blanks inside a line stay.
std::vector<std::string> zv_split_values(const std::string& text);
// The values field of a series: each value's text followed by CR LF.
std::string zv_values_text(const ZpStatisticsData& s);

// The result fields in the dialog's order: count, minimum, maximum, mean,
// median, the three quartiles, interquartile range, quartile deviation,
// variance and standard deviation. The count is "%d"; the others are empty
// without data.
using zv_statistics_texts = std::array<std::string, 12>;
zv_statistics_texts zv_statistics_of(const ZpStatisticsData& s);

// One item of the series chooser: the series' name (Shift-JIS), or
// "<新規追加>" (the window's text) with no series.
struct zv_series_item {
    std::string text;
    ZpStatisticsData* series = nullptr;
};

// The dialog's state and steps; the texts are the model's Shift-JIS. The
// window mirrors the name and values
// fields into name and values (setting modified as the teacher types),
// shows results and choices after each step, and runs the steps on its
// buttons.
class zv_data_entry {
  public:
    zv_data_entry(ZmStatisticsData* data, int limit, ZpStatisticsData* edited);

    // The chooser refilled, the edited series' item chosen (the first item,
    // whose series becomes the edited one, when it is not listed).
    void FillChoices();
    // 更新: false when there were more than 5000 values (the message shown,
    // the results left as they were).
    bool ShowStatistics();
    // 適用: false when the name is too long (its message shown).
    bool Apply();
    // The chooser's item chosen: asks about unapplied changes first; false
    // when the old item stays chosen (Cancel, or applying failed).
    bool SelectSeries(int item);
    // Escape or キャンセル: true when the dialog closes.
    bool Cancel();
    // ファイル読込's question about unapplied changes: false to stop.
    bool BeforeLoad();
    // The series read from a file appended while the figure holds fewer
    // than the limit, the first appended edited; the rest dropped with the
    // limit's message after all.
    void AddReadSeries(std::vector<std::unique_ptr<ZpStatisticsData>> read);
    // Reads a file and adds its series (an unreadable file shows the
    // reader's error and adds nothing).
    void LoadFile(const std::filesystem::path& path);

    ZmStatisticsData* data = nullptr;
    int limit = kZvMaxSeriesOnPage;
    ZpStatisticsData* edited = nullptr;
    bool modified = false;
    std::string name;
    std::string values;
    zv_statistics_texts results{};
    std::vector<zv_series_item> choices;
    int chosen = -1;

  private:
    // The edited series' texts into the fields (empty for none).
    void LoadEdited();
    int ItemOf(const ZpStatisticsData* s) const;
};

// ---- the classes ----

// What a build of classes came to.
enum class zv_class_build { built, bad_width, too_many, declined };

// The number of classes a build from start by width up to maximum makes,
// counted by the same repeated addition the build uses, without making
// them: the first class [s, s + w), then one more while the upper bound is
// not past the maximum. Counting stops past limit (the answer limit + 1)
// and when adding the width no longer moves the bound (the answer limit +
// 1 as well: the build would never end).
size_t zv_count_classes(double start, double width, double maximum, size_t limit = kZvMaxBuiltClasses);
// The classes themselves (frequencies "0"); call only with a count within
// the limit.
std::vector<ZmClassInterval> zv_make_classes(double start, double width, double maximum);
// The whole step of 下の表を更新: the width must be above 0 (message), at
// most 1000 classes (message), the discard question when the table holds
// classes, the count question above 20; on built, out holds the classes.
zv_class_build zv_build_classes(const std::string& start, const std::string& width, const ZpObservedValue& maximum,
                                bool table_has_classes, std::vector<ZmClassInterval>& out);
// The values of a series rebuilt from typed frequencies: each class's
// lower bound text as many times as its frequency read as an integer
// (truncated, nothing for 0 or less), at most 5000; cut is set when more
// were asked for.
std::vector<std::string> zv_values_from_frequencies(const std::vector<ZmClassInterval>& classes, bool& cut);
// Rebuilds the series so; shows the cut message when values were dropped.
void zv_rebuild_series_from_frequencies(ZpStatisticsData& s, const std::vector<ZmClassInterval>& classes);
// A class with every value empty.
ZmClassInterval zv_empty_class();

// ---- the lists and the selectors ----

// The item a list selects after it was refilled: the remembered one, 0
// when there was none, the last when the list is shorter; -1 when empty.
int zv_list_selection_after(int remembered, int count);
// A page's switch to another settings page of a chart: the current
// selector becomes the previous one.
void zv_switch_settings_page(ZmStatisticsAxisGraph& g, int selector);
// The axis page's 戻る: the previous selector becomes 1 and the chart
// goes back to the selector the page remembered.
void zv_return_from_axis_page(ZmStatisticsAxisGraph& g, int remembered);

// The line widths of the combos (0.25 to 2 mm) by index and back: a width
// not listed answers -1; an index outside gives 25.
int zv_width_index(int32_t width);
int32_t zv_width_of_index(int index);
