/*
 * Holds what the teacher types apart from the data figure's series until it is applied, and turns
 * numbers into class intervals and frequencies into values. In the dialog, FillChoices settles
 * which series is edited and must run before an item is selected; the other steps refill the
 * chooser and the fields after a change to the series. The modified flag, set from outside,
 * decides whether Apply writes and whether leaving a series asks first. The class functions count
 * before they build, so a refused build leaves the caller's table alone.
 */
#include "editors/plexa/statistics_rules.h"

#include <cmath>
#include <cstdio>

#include "editors/figure/statistics/statistics_axis_graph.h"
#include "editors/figure/statistics/statistics_data_figure.h"
#include "editors/tools/core/editor_messages.h"

namespace {

// Nested series changes (a refill choosing an item again) return at once,
// across every dialog.
bool selecting_series = false;

std::string replace_first(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

std::string zv_length_message(size_t n) {
    return replace_first(kZvMsgTextLength, "%1", std::to_string(n));
}

// ---- the data entry dialog ----

std::vector<std::string> zv_split_values(const std::string& text) {
    std::vector<std::string> out;
    size_t begin = 0;
    const size_t n = text.size();
    while (begin <= n) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos) end = n;
        // Equal positions mean an empty line, which gives no value: "a", CR LF, CR LF, "b" yields
        // just "a" and "b".
        if (end > begin) out.emplace_back(text, begin, end - begin);
        if (end >= n) break;
        begin = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
    }
    return out;
}

std::string zv_values_text(const ZpStatisticsData& s) {
    std::string out;
    for (const ZpObservedValue& v : s.Values()) {
        out += v.GetText();
        out += "\r\n";
    }
    return out;
}

zv_statistics_texts zv_statistics_of(const ZpStatisticsData& s) {
    zv_statistics_texts t;
    t[0] = std::to_string(s.GetCount());
    // Without values only the count "0" is filled in; the other texts stay empty.
    if (s.GetCount() == 0) return t;
    t[1] = s.GetMinimum().GetText();
    t[2] = s.GetMaximum().GetText();
    t[3] = s.GetMean().GetText();
    t[4] = s.GetMedian().GetText();
    t[5] = s.GetFirstQuartile().GetText();
    t[6] = s.GetSecondQuartile().GetText();
    t[7] = s.GetThirdQuartile().GetText();
    t[8] = s.GetInterquartileRange().GetText();
    t[9] = s.GetQuartileDeviation().GetText();
    t[10] = s.GetVariance().GetText();
    t[11] = s.GetStandardDeviation().GetText();
    return t;
}

zv_data_entry::zv_data_entry(ZmStatisticsData* d, int l, ZpStatisticsData* e) : data(d), limit(l), edited(e) {}

int zv_data_entry::ItemOf(const ZpStatisticsData* s) const {
    // Compares pointers, so a null series finds the new-series item, and gives -1 when that item
    // is not offered.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].series == s) return int(i);
    return -1;
}

void zv_data_entry::FillChoices() {
    choices.clear();
    if (data) {
        for (ZpStatisticsData* s : data->series)
            choices.push_back({s->GetName(), s});
        // At the limit the new-series item is left out, and a null edited series then falls back
        // to the first item below.
        if (int(data->series.size()) < limit) choices.push_back({kZvNewSeriesItem, nullptr});
    }
    chosen = ItemOf(edited);
    if (chosen < 0 && !choices.empty()) {
        chosen = 0;
        edited = choices[0].series;
    }
}

void zv_data_entry::LoadEdited() {
    if (edited) {
        name = edited->GetName();
        values = zv_values_text(*edited);
    } else {
        name.clear();
        values.clear();
    }
}

bool zv_data_entry::ShowStatistics() {
    const std::vector<std::string> texts = zv_split_values(values);
    if (texts.size() > kZpMaxObservedValues) {
        zv_show_message(kZvMsgTooManyValues, ZV_MB_OK);
        return false;
    }
    // The statistics come from a temporary series, so typed values can be tried without touching
    // the figure.
    ZpStatisticsData temp(name, 0);
    temp.SetValues(texts);
    results = zv_statistics_of(temp);
    return true;
}

bool zv_data_entry::Apply() {
    // Checked before modified, so an overlong name is refused even when nothing is marked as
    // changed.
    if (name.size() > kZvMaxSeriesNameBytes) {
        zv_show_message(zv_length_message(kZvMaxSeriesNameBytes), ZV_MB_OK);
        return false;
    }
    if (!modified) return true;
    if (!data) return false;
    // Choosing the new-series item creates nothing; the series is added to the figure here, on the
    // first apply.
    if (!edited) edited = data->AddSeries(std::make_unique<ZpStatisticsData>());
    edited->SetName(name);
    // Too many values bring a notice, not a refusal: the step goes on and still returns true.
    if (!edited->SetValues(zv_split_values(values))) zv_show_message(kZvMsgValuesCut, ZV_MB_OK);
    modified = false;
    data->RefreshGraphs();
    // The name may have changed, a series may have been added, and the new-series item may have
    // gone with the last free place, so the chooser is rebuilt.
    FillChoices();
    LoadEdited();
    return true;
}

bool zv_data_entry::SelectSeries(int item) {
    if (selecting_series) return false;
    selecting_series = true;
    // Clears the flag on each way out, including the early return after Cancel; a flag left set
    // would block later selections in all dialogs.
    struct release {
        ~release() { selecting_series = false; }
    } guard;
    // Kept as a pointer because an item number can shift. With two series the new-series item is
    // 2; applying a new series puts that series at 2 and moves the item to 3.
    ZpStatisticsData* wanted = item >= 0 && item < int(choices.size()) ? choices[size_t(item)].series : nullptr;
    // A null wanted also comes from an item out of range, so the new-series choice needs its own
    // flag.
    const bool wants_new = item >= 0 && item < int(choices.size()) && !wanted;
    if (modified) {
        const int answer = zv_show_message(kZvMsgDataChanged, ZV_MB_YESNOCANCEL, ZV_MB_ICONQUESTION);
        if (answer == ZV_ID_CANCEL || (answer == ZV_ID_YES && !Apply())) {
            chosen = ItemOf(edited);
            return false;
        }
        if (answer == ZV_ID_NO) modified = false;
    }
    // Applying may have refilled the chooser: find the wanted item again.
    chosen = wants_new ? ItemOf(nullptr) : ItemOf(wanted);
    // If applying took the last free place, the new-series item is gone: chosen is -1, edited is
    // null and the fields are emptied.
    edited = chosen >= 0 ? choices[size_t(chosen)].series : nullptr;
    LoadEdited();
    modified = false;
    ShowStatistics();
    return true;
}

bool zv_data_entry::Cancel() {
    if (!modified) return true;
    switch (zv_show_message(kZvMsgDataChanged, ZV_MB_YESNOCANCEL, ZV_MB_ICONQUESTION)) {
        case ZV_ID_YES: return Apply();
        // The typed text is simply left behind as the dialog closes; BeforeLoad, after which the
        // dialog stays open, puts the stored texts back instead.
        case ZV_ID_NO: return true;
        default: return false;
    }
}

bool zv_data_entry::BeforeLoad() {
    if (!modified) return true;
    switch (zv_show_message(kZvMsgDataChanged, ZV_MB_YESNOCANCEL, ZV_MB_ICONQUESTION)) {
        case ZV_ID_YES: return Apply();
        case ZV_ID_NO:
            modified = false;
            LoadEdited();
            return true;
        default: return false;
    }
}

void zv_data_entry::AddReadSeries(std::vector<std::unique_ptr<ZpStatisticsData>> read) {
    if (!data) return;
    bool dropped = false;
    ZpStatisticsData* first = nullptr;
    for (std::unique_ptr<ZpStatisticsData>& s : read) {
        // Tested for each series, as the figure grows inside the loop: with 28 held and a limit of
        // 30, a file of five adds two and drops three, with one message at the end.
        if (int(data->series.size()) >= limit) {
            dropped = true;
            continue;
        }
        ZpStatisticsData* added = data->AddSeries(std::move(s));
        if (!first) first = added;
    }
    if (first) {
        // Set before FillChoices, which selects the item of the edited series.
        edited = first;
        data->RefreshGraphs();
    }
    if (dropped) zv_show_message(kZvMsgSeriesLimit, ZV_MB_OK);
    FillChoices();
    // Overwrites the fields even when nothing was added, so unapplied changes must be settled
    // through BeforeLoad first.
    LoadEdited();
    modified = false;
    ShowStatistics();
}

void zv_data_entry::LoadFile(const std::filesystem::path& path) {
    std::string error;
    std::vector<std::unique_ptr<ZpStatisticsData>> read = ZpStatisticsData::ReadCsvFile(path, error);
    // Returns before anything is touched, so typed text survives a failed read.
    if (!error.empty()) {
        zv_show_message(error, ZV_MB_OK, ZV_MB_ICONERROR);
        return;
    }
    AddReadSeries(std::move(read));
}

// ---- the classes ----

size_t zv_count_classes(double start, double width, double maximum, size_t limit) {
    size_t n = 1;
    double upper = start + width;
    // A maximum equal to an upper bound needs one more class, since the bound is outside its
    // class: start 0, width 10, maximum 30 gives 4 classes, the last from 30 to 40.
    while (upper <= maximum) {
        if (n > limit) return limit + 1;
        const double next = upper + width;
        // Written as a negation so that NaN stops the count too. At 1e17 a width of 1 is lost in
        // rounding and the bound stays put.
        if (!(next > upper)) return limit + 1;
        upper = next;
        ++n;
    }
    return n;
}

std::vector<ZmClassInterval> zv_make_classes(double start, double width, double maximum) {
    std::vector<ZmClassInterval> out;
    auto add = [&out](double lo, double hi) {
        ZmClassInterval c;
        c.lower = ZpObservedValue(lo);
        c.upper = ZpObservedValue(hi);
        c.frequency = ZpObservedValue("0");
        out.push_back(c);
    };
    double lower = start, upper = start + width;
    add(lower, upper);
    while (upper <= maximum && out.size() <= kZvMaxBuiltClasses) {
        lower = upper;
        // Adds step by step as the count does; start + i * width could round differently and give
        // another number of classes.
        upper += width;
        if (!(upper > lower)) break;
        add(lower, upper);
    }
    return out;
}

zv_class_build zv_build_classes(const std::string& start, const std::string& width, const ZpObservedValue& maximum,
                                bool table_has_classes, std::vector<ZmClassInterval>& out) {
    const double w = ZpObservedValue(width).GetValue();
    // Also refuses NaN, which a test for w <= 0 would let through.
    if (!(w > 0)) {
        zv_show_message(kZvMsgClassWidth, ZV_MB_OK);
        return zv_class_build::bad_width;
    }
    const double s = ZpObservedValue(start).GetValue();
    // A maximum without a value counts as 0, so start 0 and width 10 make a single class.
    const double m = maximum.HasValue() ? maximum.GetValue() : 0;
    // Counted before anything is made, so a tiny width on a large range
    // is refused at once.
    const size_t n = zv_count_classes(s, w, m);
    if (n > kZvMaxBuiltClasses) {
        zv_show_message(kZvMsgTooManyClasses, ZV_MB_OK, ZV_MB_ICONWARNING);
        return zv_class_build::too_many;
    }
    if (table_has_classes && zv_show_message(kZvMsgDiscardClasses, ZV_MB_YESNO) != ZV_ID_YES)
        return zv_class_build::declined;
    // 20 classes are built without this question; 21 ask first.
    if (n > kZvAskAboveClasses) {
        char text[160];
        std::snprintf(text, sizeof text, kZvMsgAddClasses, int(n));
        if (zv_show_message(text, ZV_MB_YESNO) != ZV_ID_YES) return zv_class_build::declined;
    }
    // The only write to out, so a refusal or a declined question keeps the old classes.
    out = zv_make_classes(s, w, m);
    return zv_class_build::built;
}

std::vector<std::string> zv_values_from_frequencies(const std::vector<ZmClassInterval>& classes, bool& cut) {
    cut = false;
    std::vector<std::string> out;
    for (const ZmClassInterval& c : classes) {
        // The count is only compared, never used to allocate: a typed
        // frequency of thousands of millions stops at the limit.
        const int32_t k = c.frequency.GetIntValue();
        for (int32_t i = 0; i < k; ++i) {
            // Tested before each value is added, so exactly 5000 values are not cut; asking for
            // one more sets cut.
            if (out.size() >= kZpMaxObservedValues) {
                cut = true;
                return out;
            }
            out.push_back(c.lower.GetText());
        }
    }
    return out;
}

void zv_rebuild_series_from_frequencies(ZpStatisticsData& s, const std::vector<ZmClassInterval>& classes) {
    bool cut = false;
    s.SetValues(zv_values_from_frequencies(classes, cut));
    if (cut) zv_show_message(kZvMsgValuesCut, ZV_MB_OK);
}

ZmClassInterval zv_empty_class() {
    return ZmClassInterval{};
}

// ---- the lists and the selectors ----

int zv_list_selection_after(int remembered, int count) {
    if (count <= 0) return -1;
    if (remembered < 0) return 0;
    // With 3 items left, a remembered 5 becomes 2, the last one.
    return remembered < count ? remembered : count - 1;
}

void zv_switch_settings_page(ZmStatisticsAxisGraph& g, int selector) {
    // Saved before the selector is overwritten: going from page 0 to 1 leaves previous 0 and
    // current 1.
    g.previousPropertyPage = g.propertyPage;
    g.propertyPage = selector;
}

void zv_return_from_axis_page(ZmStatisticsAxisGraph& g, int remembered) {
    g.previousPropertyPage = 1;
    g.propertyPage = remembered;
}

int zv_width_index(int32_t width) {
    static const int32_t widths[] = {25, 50, 100, 150, 200};
    for (int i = 0; i < 5; ++i)
        if (widths[i] == width) return i;
    return -1;
}

int32_t zv_width_of_index(int index) {
    // Must hold the same widths in the same order as zv_width_index. The two do not undo each
    // other for an unlisted width: 75 gives -1 there, and -1 gives 25 here.
    static const int32_t widths[] = {25, 50, 100, 150, 200};
    return index >= 0 && index < 5 ? widths[index] : 25;
}
