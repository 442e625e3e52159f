/*
 * Edits a frequency table: its series, its classes in a grid, the parts it shows, its font and its
 * line width. own_, whether the table owns its statistics data, decides where frequencies come
 * from. Without ownership they are counted from the chosen series; with it they are taken from the
 * grid, per_series_ keeps a class list for each series, and Apply rebuilds the series from these
 * lists. Adding or deleting a series changes the table at once, while classes and settings wait in
 * the page until Apply.
 */
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/plexa/ui/statistics_page_support.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "editors/figure/figure_database.h"
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"
#include "editors/figureui/ui/font_dialog.h"
#include "editors/plexa/data_exchange.h"
#include "editors/plexa/statistics_rules.h"
#include "editors/plexa/ui/class_interval_grid.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/statistics_data_page.h"
#include "editors/plexa/ui/statistics_dialogs.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/statistics_tools.h"

using namespace zv_statistics_page;

// ---- the frequency table page ----

namespace {

// Ties a check box to its flag in the table by a member pointer, so that loading and Apply can run
// over one list.
struct table_check {
    int id;
    const char* text;
    int32_t ZmFrequencyTable::*field;
};

// A new row is loaded and saved without further code, but the defaults in Apply name their fields
// one by one and need a line of their own.
const table_check kTableChecks[] = {
    {2951, "階級", &ZmFrequencyTable::showClasses},
    {2952, "単位", &ZmFrequencyTable::showUnit},
    {2953, "階級値", &ZmFrequencyTable::showClassValues},
    {2954, "相対度数", &ZmFrequencyTable::showRelativeFrequencies},
    {2955, "合算", &ZmFrequencyTable::combineSeries},
    {2958, "格子", &ZmFrequencyTable::showGrid},
};

const int kTableAlignments[4] = {4, 4, 4, 4};
const int kTableHeadingAlignments[4] = {7, 4, 7, 7};

}  // namespace

bool ZvDrawFrequencyTableDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* refs = new QGroupBox(qs("参照"), this);
    auto* rl = new QVBoxLayout(refs);
    list_ = AddSeriesList(rl, 60, 2942, 2943);
    top->addWidget(refs);
    auto* classes = new QGroupBox(qs("階級と度数"), this);
    auto* cl = new QVBoxLayout(classes);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(this);
    name->setMaxLength(40);
    Remember(name, 2944);
    QLineEdit* start = number_edit(this, 10);
    QLineEdit* width = number_edit(this, 10);
    Remember(start, 2945);
    Remember(width, 2946);
    form->addRow(qs("名称"), name);
    form->addRow(qs("開始値"), start);
    form->addRow(qs("階級の幅"), width);
    cl->addLayout(form);
    grid_ = AddClassGrid(cl);
    top->addWidget(classes);
    auto* shown = new QGroupBox(qs("表示"), this);
    auto* sl = new QGridLayout(shown);
    int i = 0;
    for (const table_check& c : kTableChecks) {
        // This box goes into the frame group below; it stays in the list so that it is loaded and
        // saved with the others.
        if (c.id == 2958) continue;
        auto* b = new QCheckBox(qs(c.text), this);
        Remember(b, c.id);
        sl->addWidget(b, i / 2, i % 2);
        ++i;
        // The unit's text takes the next cell after its check box: the box is cell 1 (row 0,
        // column 1), so the text is cell 2 (row 1, column 0) and the later boxes move on by one.
        if (c.id == 2952) {
            QLineEdit* unit = new QLineEdit(this);
            unit->setMaxLength(8);
            Remember(unit, 2563);
            sl->addWidget(unit, i / 2, i % 2);
            ++i;
        }
    }
    // i is 6 here, which puts the button in row 4, under the cells of rows 0 to 2.
    sl->addWidget(AddButton(nullptr, 2957, "フォント変更"), i / 2 + 1, 0, 1, 2);
    top->addWidget(shown);
    auto* frame = new QGroupBox(qs("外枠"), this);
    auto* fl = new QFormLayout(frame);
    auto* grid_lines = new QCheckBox(qs("格子"), this);
    Remember(grid_lines, 2958);
    fl->addRow(grid_lines);
    width_ = width_combo(this);
    Remember(width_, 1003);
    fl->addRow(qs("太さ"), width_);
    top->addWidget(frame);
    auto* commands = new QGridLayout;
    commands->addWidget(AddButton(nullptr, 2956, "最頻値"), 0, 0);
    commands->addWidget(AddButton(nullptr, 2960, "ﾋｽﾄｸﾞﾗﾑ作成"), 0, 1);
    commands->addWidget(AddButton(nullptr, 2959, "更新"), 1, 0, 1, 2);
    top->addLayout(commands);
    top->addStretch(1);
    font_ = caption_font();
    zv_setup_class_table(*grid_, kZvClassPageColumnWidths, kTableAlignments, kTableHeadingAlignments);
    grid_->SetGrow(true);
    grid_->edited = [this] { OnCellEdited(); };
    // The handlers are connected after the controls are built and remembered, since they look them
    // up by id and use list_ and grid_.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSeriesChosen(); });
    connect(Button(2942), &QPushButton::clicked, this, [this] { AddSeries(); });
    connect(Button(2943), &QPushButton::clicked, this, [this] { DeleteSeries(); });
    connect(Button(2947), &QPushButton::clicked, this, [this] { GenerateClasses(); });
    connect(Button(2949), &QPushButton::clicked, this, [this] { InsertClass(); });
    connect(Button(2950), &QPushButton::clicked, this, [this] { DeleteClass(); });
    connect(Button(3000), &QPushButton::clicked, this, [this] { SeparateWindow(); });
    connect(Button(2957), &QPushButton::clicked, this, [this] { ChangeFont(); });
    connect(Button(2956), &QPushButton::clicked, this, [this] { PlaceMode(); });
    connect(Button(2960), &QPushButton::clicked, this, [this] { PlaceHistogram(); });
    connect(Button(2959), &QPushButton::clicked, this, [this] { Apply(); });
    return true;
}

int ZvDrawFrequencyTableDialog::OnControllerChanged(ZcController* controller) {
    // Null while any other kind of tool is current.
    tool_ = dynamic_cast<ZcDrawFrequencyTableController*>(controller);
    return AnswerTool(tool_ != nullptr);
}

ZmFrequencyTable* ZvDrawFrequencyTableDialog::Table() const {
    return static_cast<ZmFrequencyTable*>(Target(ZmFrequencyTable::kTypeId));
}

// Null without a table, without a chosen row, for a row past the series and for an empty entry in
// the series, so callers need just one test.
ZpStatisticsData* ZvDrawFrequencyTableDialog::ChosenSeries() const {
    ZmFrequencyTable* t = Table();
    const int r = list_ ? list_->currentRow() : -1;
    return t && r >= 0 && size_t(r) < t->Series().size() ? t->Series()[size_t(r)] : nullptr;
}

void ZvDrawFrequencyTableDialog::FillList(int select) {
    // Signals are blocked so that OnSeriesChosen does not run on a half-filled list; each caller
    // runs it afterwards. A null series still gets an empty item, which keeps list rows equal to
    // the indexes of Series().
    const QSignalBlocker block(list_);
    list_->clear();
    if (ZmFrequencyTable* t = Table())
        for (ZpStatisticsData* s : t->Series())
            list_->addItem(s ? zv_from_model(s->GetName()) : QString());
    list_->setCurrentRow(zv_list_selection_after(select, list_->count()));
}

int ZvDrawFrequencyTableDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmFrequencyTable* t = Table();
    if (!t || !list_) return 0;
    // Read before the grid and per_series_ are set up, as both depend on it.
    own_ = t->OwnsStatisticsData();
    Edit(2944)->setText(zv_from_model(t->name));
    Edit(2945)->setText(zv_from_model(t->startValue.GetText()));
    Edit(2946)->setText(zv_from_model(t->classWidth.GetText()));
    for (const table_check& c : kTableChecks)
        static_cast<QCheckBox*>(Control(c.id))->setChecked(t->*c.field != 0);
    Edit(2563)->setText(zv_from_model(t->unit));
    t->GetFont(font_, font_colour_);
    // A width off the list leaves the combo on its earlier row, and Apply then writes that row's
    // width to the table.
    if (const int i = zv_width_index(t->LineWidth()); i >= 0) width_->setCurrentIndex(i);
    grid_->SetColumnKinds({1, 0, 1, own_ ? 1 : 0});
    per_series_.clear();
    if (own_)
        for (ZpStatisticsData* s : t->Series()) {
            // Each series counts into its own copy of the table's classes. A null series gets an
            // entry as well, so that the index in per_series_ stays the list row.
            std::vector<ZmClassInterval> c = t->Classes();
            if (s) s->CountFrequencies(c);
            per_series_.push_back(std::move(c));
        }
    FillList(0);
    // The grid needs the table's classes before the next call, which reads them back from it to
    // count when the data is not owned.
    zv_show_class_table(*grid_, t->Classes());
    OnSeriesChosen();
    return 1;
}

void ZvDrawFrequencyTableDialog::Enable() {
    ZmFrequencyTable* t = Table();
    const bool chosen = ChosenSeries() != nullptr;
    for (int id : {2944, 2948, 2949, 2950, 3000, 2956})
        Control(id)->setEnabled(chosen);
    for (int id : {2945, 2946, 2947})
        Control(id)->setEnabled(chosen && !own_);
    // An owning table creates its new series and may start from empty data; any other table picks
    // from the data's series and needs at least one.
    Button(2942)->setEnabled(t && t->Data() && t->Series().size() < 999 && (own_ || !t->Data()->series.empty()));
    Button(2943)->setEnabled(chosen);
}

// Brings the grid to the chosen series. Nothing is saved from the grid here, because the row has
// already changed and the old series' frequencies would land in the new one; OnCellEdited has
// saved them after each edit.
void ZvDrawFrequencyTableDialog::OnSeriesChosen() {
    Enable();
    const int r = list_->currentRow();
    if (own_) {
        if (r >= 0 && size_t(r) < per_series_.size()) zv_show_class_table(*grid_, per_series_[size_t(r)]);
        return;
    }
    // The classes stay as the grid has them, with edits not yet applied, and are counted again for
    // the new series.
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
}

// The classes are common to all series but the frequencies are not. The chosen row takes the grid
// whole; the others take its classes and keep their own frequencies by position. With three
// classes in the grid, a list with frequencies 4 and 6 becomes 4, 6 and 0.
void ZvDrawFrequencyTableDialog::StoreGridForChosen() {
    const std::vector<ZmClassInterval> grid = zv_read_class_table(*grid_, true);
    const int r = list_->currentRow();
    for (size_t k = 0; k < per_series_.size(); ++k) {
        if (int(k) == r) {
            per_series_[k] = grid;
            continue;
        }
        std::vector<ZmClassInterval> next = grid;
        for (size_t i = 0; i < next.size(); ++i)
            next[i].frequency = i < per_series_[k].size() ? per_series_[k][i].frequency : ZpObservedValue("0");
        per_series_[k] = std::move(next);
    }
}

void ZvDrawFrequencyTableDialog::OnCellEdited() {
    if (own_) {
        StoreGridForChosen();
        zv_show_class_table(*grid_, zv_read_class_table(*grid_, true));
        return;
    }
    // An edited class can hold other values than before, so the frequencies are counted again.
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
}

void ZvDrawFrequencyTableDialog::GenerateClasses() {
    ZmFrequencyTable* t = Table();
    if (!t || !t->Data()) return;
    std::vector<ZmClassInterval> built;
    // True when there are at least two rows below the fixed ones: with one fixed row, 2 rows in
    // all give false and 3 give true.
    const bool has = grid_->GetFixedRows() + 1 < grid_->GetRows();
    // Any other result leaves the grid as it was.
    if (zv_build_classes(text_of(Edit(2945)), text_of(Edit(2946)), t->GetMaximum(), has, built) !=
        zv_class_build::built)
        return;
    if (!own_)
        if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(built);
    zv_show_class_table(*grid_, built);
}

// Puts an empty class before the current one: with row 1 current, A, B, C becomes A, empty, B, C.
// A row past the last class inserts nothing.
void ZvDrawFrequencyTableDialog::InsertClass() {
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    int index = 0;
    if (!zv_current_class_row(*grid_, index) || index >= int(classes.size())) return;
    classes.insert(classes.begin() + index, zv_empty_class());
    // The lists of all series get the empty class at the same index, or their frequencies would
    // slip against the classes.
    if (own_)
        for (std::vector<ZmClassInterval>& list : per_series_)
            if (index <= int(list.size())) list.insert(list.begin() + index, zv_empty_class());
    zv_show_class_table(*grid_, classes);
}

void ZvDrawFrequencyTableDialog::DeleteClass() {
    int index = 0;
    // The index is taken before the row goes, and the lists are cut only once the grid has deleted
    // it, so a failed deletion leaves both in step.
    if (!zv_current_class_row(*grid_, index)) return;
    if (!zv_delete_class_row(*grid_)) return;
    if (own_)
        for (std::vector<ZmClassInterval>& list : per_series_)
            if (index < int(list.size())) list.erase(list.begin() + index);
}

void ZvDrawFrequencyTableDialog::AddSeries() {
    ZmFrequencyTable* t = Table();
    if (!t || !t->Data()) return;
    // The count before adding is the row of the first new series: with two present, row 2 is
    // selected afterwards.
    const int first_new = int(t->Series().size());
    if (own_) {
        ZvDrawStatisticsDataNameInputDialog dialog(window());
        if (zv_statistics_runners::name(dialog) != QDialog::Accepted) return;
        // The data takes over the new series through the unique_ptr; the table gets the plain
        // pointer that comes back.
        ZpStatisticsData* s = t->Data()->AddSeries(std::make_unique<ZpStatisticsData>(dialog.name, 0));
        t->AddDataSeries(s);
        std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, false);
        // Pushed before the list is refilled, so that OnSeriesChosen finds an entry for the new
        // row.
        per_series_.push_back(std::move(classes));
    } else {
        ZvDrawStatisticsDataSelectDialog dialog(t->Data()->series, window());
        if (zv_statistics_runners::select(dialog) != QDialog::Accepted) return;
        for (ZpStatisticsData* s : dialog.chosen)
            t->AddDataSeries(s);
    }
    FillList(first_new);
    OnSeriesChosen();
    t->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyTableDialog::DeleteSeries() {
    ZmFrequencyTable* t = Table();
    const int r = list_->currentRow();
    if (!t || r < 0 || size_t(r) >= t->Series().size()) return;
    if (zv_show_message(kZvMsgDeleteSeries, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) != ZV_ID_OK) return;
    ZpStatisticsData* s = t->Series()[size_t(r)];
    // The table drops the series before the data deletes it, so it is not left with a pointer to a
    // deleted object.
    t->RemoveDataSeriesAt(r);
    if (own_ && t->Data()) {
        // r is a row of the table, not of the data, so the series is found there by its pointer.
        for (size_t i = 0; i < t->Data()->series.size(); ++i)
            if (t->Data()->series[i] == s) {
                t->Data()->DeleteSeriesAt(int(i));
                break;
            }
        if (size_t(r) < per_series_.size()) per_series_.erase(per_series_.begin() + r);
    }
    FillList(r);
    // Without a row OnSeriesChosen does not clear the grid: it returns early or shows again what
    // it read there.
    if (list_->count() == 0) zv_show_class_table(*grid_, {});
    OnSeriesChosen();
    t->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyTableDialog::SeparateWindow() {
    ZmFrequencyTable* t = Table();
    if (!t) return;
    ZvDrawStatisticsClassInfoDialog dialog(own_, text_of(Edit(2945)), text_of(Edit(2946)),
                                           own_ ? ZpObservedValue() : t->GetMaximum(),
                                           zv_read_class_table(*grid_, true), ChosenSeries(), window());
    if (zv_statistics_runners::class_info(dialog) != QDialog::Accepted) return;
    zv_show_class_table(*grid_, dialog.GetClasses());
    // Without this the next change of row would bring back the classes from before the dialog.
    if (own_) StoreGridForChosen();
}

void ZvDrawFrequencyTableDialog::ChangeFont() {
    // The choice stays in the page's fields until Apply gives it to the table.
    choose_font(this, font_, font_colour_);
}

bool ZvDrawFrequencyTableDialog::Apply() {
    ZmFrequencyTable* t = Table();
    if (!t) return false;
    t->name = zv_to_model(Edit(2944)->text());
    t->SetStartValue(ZpObservedValue(text_of(Edit(2945))));
    t->SetClassWidth(ZpObservedValue(text_of(Edit(2946))));
    for (const table_check& c : kTableChecks)
        t->*c.field = static_cast<QCheckBox*>(Control(c.id))->isChecked() ? 1 : 0;
    t->unit = zv_to_model(Edit(2563)->text());
    t->SetFont(font_, font_colour_);
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    // The grid goes into the chosen row's list first, so that its latest state is among the lists
    // the series are rebuilt from.
    if (own_) {
        StoreGridForChosen();
        for (size_t k = 0; k < per_series_.size() && k < t->Series().size(); ++k)
            if (ZpStatisticsData* s = t->Series()[k]) zv_rebuild_series_from_frequencies(*s, per_series_[k]);
    }
    t->SetClasses(classes);
    t->SetLineWidth(zv_width_of_index(width_->currentIndex()));
    // The settings just applied become the defaults as well, start value and class width among
    // them, but not the class list.
    ZmFrequencyTableAttribute::defaults& d = ZmFrequencyTableAttribute::Defaults();
    d.name = t->name;
    d.startValue = t->startValue;
    d.classWidth = t->classWidth;
    d.showClasses = t->showClasses, d.showUnit = t->showUnit, d.unit = t->unit;
    d.showClassValues = t->showClassValues, d.showRelativeFrequencies = t->showRelativeFrequencies;
    d.combineSeries = t->combineSeries, d.showGrid = t->showGrid;
    d.font = font_;
    d.fontColour = font_colour_;
    d.lineWidth = t->LineWidth();
    t->Update();
    zc_window().invalidate_view();
    return true;
}

void ZvDrawFrequencyTableDialog::PlaceHistogram() {
    // Applied first, so that the histogram is made from the classes and series as the page shows
    // them; without a table nothing is placed.
    Apply();
    if (ZmFrequencyTable* t = Table()) Place(t->CreateHistogram(ChosenSeries()), t->GetCenter());
}

// Enable shuts off button 2956 while no series is chosen, since the mode is made for one series.
void ZvDrawFrequencyTableDialog::PlaceMode() {
    Apply();
    if (ZmFrequencyTable* t = Table()) Place(t->CreateModeString(ChosenSeries()), t->GetCenter());
}
