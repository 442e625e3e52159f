/*
 * Lets the user edit a histogram's start value, class width, class table and colour. Selecting a
 * histogram copies its values into the controls; from then on the grid is a working copy that the
 * class buttons and cell edits change, and Apply writes it back. The chosen series is the
 * exception, as OnDataChanged hands it to the histogram at once. The flag frequency_entry_ splits
 * the behaviour: a histogram that owns its data takes typed frequencies, while any other has them
 * counted from the chosen series. The placing and page-switching commands run Apply first.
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

// ---- the histogram page ----

bool ZvDrawHistgramDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(qs("ﾃﾞｰﾀ"), this));
    data_ = new QComboBox(this);
    // The number given here is the key by which the other methods find the control again through
    // Edit, Button or Control, so it must match the numbers used there.
    Remember(data_, 2961);
    head->addWidget(data_, 1);
    top->addLayout(head);
    auto* classes = new QGroupBox(qs("階級と度数"), this);
    auto* cl = new QVBoxLayout(classes);
    auto* form = new QFormLayout;
    QLineEdit* start = number_edit(this, 10);
    QLineEdit* width = number_edit(this, 10);
    Remember(start, 2962);
    Remember(width, 2946);
    form->addRow(qs("開始値"), start);
    form->addRow(qs("階級の幅"), width);
    cl->addLayout(form);
    grid_ = AddClassGrid(cl);
    top->addWidget(classes);
    auto* bars = new QGroupBox(qs("ｸﾞﾗﾌ"), this);
    auto* bl = new QFormLayout(bars);
    shown_ = new QCheckBox(qs("表示"), this);
    Remember(shown_, 2963);
    bl->addRow(shown_);
    colour_ = new ZvComboBox(this);
    Remember(colour_, 2964);
    bl->addRow(qs("色"), colour_);
    QLineEdit* interval = number_edit(this, 10);
    Remember(interval, 2968);
    bl->addRow(qs("目盛り間隔"), interval);
    top->addWidget(bars);
    auto* commands = new QGridLayout;
    const std::pair<int, const char*> buttons[] = {{2565, "データ名表示"},     {2956, "最頻値"},
                                                   {2967, "度数分布表作成"},   {2966, "度数折れ線の設定"},
                                                   {2965, "軸の設定"},         {2959, "更新"}};
    int i = 0;
    for (auto [id, text] : buttons) {
        // Two buttons to a row: the fourth, with i = 3, lands in row 1, column 1.
        commands->addWidget(AddButton(nullptr, id, text), i / 2, i % 2);
        ++i;
    }
    top->addLayout(commands);
    top->addStretch(1);
    start->setText("0");
    width->setText("0");
    interval->setText("0");
    shown_->setChecked(true);
    zv_setup_class_table(*grid_, kZvClassPageColumnWidths, kZvClassAlignments, kZvClassHeadingAlignments);
    // Column 3, the frequency, starts as kind 0; OnSelectionChanged turns it to 1 for a histogram
    // whose frequencies are typed.
    grid_->SetColumnKinds({1, 0, 1, 0});
    grid_->SetGrow(true);
    grid_->edited = [this] { OnCellEdited(); };
    // The activated signal comes only from a choice by the user, so filling the list in code does
    // not set it off and OnSelectionChanged calls OnDataChanged itself.
    connect(data_, &QComboBox::activated, this, [this] { OnDataChanged(); });
    connect(Button(2947), &QPushButton::clicked, this, [this] { BuildClasses(); });
    connect(Button(2949), &QPushButton::clicked, this, [this] { InsertClass(); });
    connect(Button(2950), &QPushButton::clicked, this, [this] { DeleteClass(); });
    connect(Button(3000), &QPushButton::clicked, this, [this] { SeparateWindow(); });
    connect(Button(2959), &QPushButton::clicked, this, [this] { Apply(); });
    connect(Button(2565), &QPushButton::clicked, this, [this] { PlaceCaption(); });
    connect(Button(2956), &QPushButton::clicked, this, [this] { PlaceMode(); });
    connect(Button(2967), &QPushButton::clicked, this, [this] { PlaceTable(); });
    connect(Button(2966), &QPushButton::clicked, this, [this] { SwitchTo(2); });
    connect(Button(2965), &QPushButton::clicked, this, [this] { SwitchTo(1); });
    return true;
}

// The cast gives null for any other tool, so tool_ never keeps a tool that has been left.
int ZvDrawHistgramDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcDrawHistogramController*>(controller);
    return AnswerTool(tool_ != nullptr);
}

ZmHistogram* ZvDrawHistgramDialog::Histogram() const {
    return static_cast<ZmHistogram*>(Target(ZmHistogram::kTypeId));
}

ZpStatisticsData* ZvDrawHistgramDialog::ChosenSeries() const {
    return data_ ? series_of(data_) : nullptr;
}

// Answers 1 when the page takes the selection and 0 when there is no histogram or another settings
// page has it. The figures and the entry mode are stored before the property page is checked, so
// they are up to date even after that 0.
int ZvDrawHistgramDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmHistogram* h = Histogram();
    if (!h || !grid_) return 0;
    frequency_entry_ = h->OwnsStatisticsData();
    // A histogram handed over by SwitchTo has a nonzero page number and is refused here until that
    // number is 0 again.
    if (h->propertyPage != 0) return 0;
    loading_ = true;
    Edit(2962)->setText(zv_from_model(h->startValue.GetText()));
    Edit(2946)->setText(zv_from_model(h->classWidth.GetText()));
    Edit(2968)->setText(zv_from_model(h->scaleInterval.GetText()));
    shown_->setChecked(h->showBars != 0);
    gdi_color colour = h->BarGraph() ? h->BarGraph()->FillColour() : gdi_rgb(255, 255, 255);
    // The first polygon's line colour wins over the bars' fill, and white stands in when there is
    // neither. Apply picks its target in the same order, so the colour goes back to where it came
    // from.
    if (!h->PolygonGraphs().empty()) colour = h->PolygonGraphs()[0]->LineColour();
    colour_->SelectColor(colour);
    fill_series(data_, h->Data());
    const std::vector<ZpStatisticsData*> shown = h->GetDataSeries();
    const int at = shown.empty() ? -1 : index_of(data_, shown[0]);
    // A shown series that is not in the list falls back to the first entry; an empty list gets -1,
    // no choice.
    data_->setCurrentIndex(at >= 0 ? at : (data_->count() ? 0 : -1));
    grid_->SetColumnKinds({1, 0, 1, frequency_entry_ ? 1 : 0});
    zv_show_class_table(*grid_, h->Classes());
    loading_ = false;
    // Comes after the table is filled, because it reads the classes back from the grid to count
    // them.
    OnDataChanged();
    return 1;
}

// With typed frequencies the series list, the start value, the width and the building of classes
// are off, since no series is there to be counted, but the table stays editable. Otherwise almost
// everything waits for a chosen series; only the list itself and the polygon settings (2966) are
// open without one.
void ZvDrawHistgramDialog::Enable() {
    const bool chosen = ChosenSeries() != nullptr;
    const bool e = frequency_entry_;
    data_->setEnabled(!e);
    Button(2966)->setEnabled(!e);
    for (int id : {2962, 2946, 2947, 2565})
        Control(id)->setEnabled(!e && chosen);
    for (int id : {2948, 2949, 2950, 3000, 2963, 2964, 2968, 2956, 2967})
        Control(id)->setEnabled(e || chosen);
}

// Makes the chosen series the histogram's only one straight away, without waiting for Apply. The
// new counts go only into the grid; the histogram gets the classes at the next Apply.
void ZvDrawHistgramDialog::OnDataChanged() {
    Enable();
    ZmHistogram* h = Histogram();
    ZpStatisticsData* s = ChosenSeries();
    if (!h || !s) return;
    h->SetDataSeries({s});
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    // Typed frequencies are the user's own data here, and a count would overwrite them.
    if (!frequency_entry_) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
    h->Update();
    zc_window().invalidate_view();
}

// A changed class limit changes which values fall into the class, so the counts are renewed after
// each edit unless the frequencies are typed.
void ZvDrawHistgramDialog::OnCellEdited() {
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    if (!frequency_entry_)
        if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
}

void ZvDrawHistgramDialog::BuildClasses() {
    ZmHistogram* h = Histogram();
    if (!h || !h->Data()) return;
    std::vector<ZmClassInterval> built;
    // True only with more than one row below the heading: with one fixed row, two rows give 1 + 1
    // < 2, false, and three give 1 + 1 < 3, true.
    const bool has = grid_->GetFixedRows() + 1 < grid_->GetRows();
    // Any outcome other than built leaves the table as it was.
    if (zv_build_classes(text_of(Edit(2962)), text_of(Edit(2946)), h->Data()->GetMaximum(), has, built) !=
        zv_class_build::built)
        return;
    if (!frequency_entry_)
        if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(built);
    zv_show_class_table(*grid_, built);
}

void ZvDrawHistgramDialog::InsertClass() {
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    int index = 0;
    // The blank class goes in front of the current one: with three classes and index 1 it becomes
    // the second, and the old second and third move down. A current row past the last class
    // inserts nothing.
    if (zv_current_class_row(*grid_, index) && index < int(classes.size()))
        classes.insert(classes.begin() + index, zv_empty_class());
    zv_show_class_table(*grid_, classes);
}

void ZvDrawHistgramDialog::DeleteClass() {
    zv_delete_class_row(*grid_);
}

// The dialog starts from the texts and classes on the page, applied or not. Cancelling leaves the
// grid alone; accepting replaces only the grid, and the histogram still waits for Apply.
void ZvDrawHistgramDialog::SeparateWindow() {
    ZmHistogram* h = Histogram();
    const ZpObservedValue maximum = h && h->Data() ? h->Data()->GetMaximum() : ZpObservedValue();
    ZvDrawStatisticsClassInfoDialog dialog(frequency_entry_, text_of(Edit(2962)), text_of(Edit(2946)), maximum,
                                           zv_read_class_table(*grid_, true), ChosenSeries(), window());
    if (zv_statistics_runners::class_info(dialog) != QDialog::Accepted) return;
    zv_show_class_table(*grid_, dialog.GetClasses());
}

// Writes the page into the histogram. The interval is checked before the first write, so a refused
// one returns false with the histogram unchanged.
bool ZvDrawHistgramDialog::Apply() {
    if (!interval_ok(Edit(2968))) return false;
    ZmHistogram* h = Histogram();
    if (!h) return false;
    h->SetStartValue(ZpObservedValue(text_of(Edit(2962))));
    h->SetClassWidth(ZpObservedValue(text_of(Edit(2946))));
    h->showBars = shown_->isChecked() ? 1 : 0;
    h->SetScaleInterval(ZpObservedValue(text_of(Edit(2968))));
    const std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    ZpStatisticsData* s = ChosenSeries();
    // Turns the typed table back into values, each class giving its lower limit as often as its
    // frequency says: 10 to 20 with 2 and 20 to 30 with 3 become 10, 10, 20, 20, 20. It precedes
    // RebuildGraphs so that the graphs are built from the new values.
    if (frequency_entry_ && s) zv_rebuild_series_from_frequencies(*s, classes);
    h->SetClassList(classes);
    h->RebuildGraphs();
    // The colour is set on the graph objects and not on the histogram, so it has to follow
    // RebuildGraphs.
    const gdi_color colour = colour_->GetSelectedColor();
    if (!h->PolygonGraphs().empty()) h->PolygonGraphs()[0]->SetLineColor(colour);
    else if (h->BarGraph()) h->BarGraph()->SetFillColor(colour);
    h->BuildAxisLabels();
    h->Update();
    if (h->Data()) h->Data()->RefreshGraphs();
    zc_window().invalidate_view();
    return true;
}

void ZvDrawHistgramDialog::PlaceCaption() {
    Apply();
    ZmHistogram* h = Histogram();
    ZpStatisticsData* s = ChosenSeries();
    if (!h || !s) return;
    Place(ZmStatisticsAxisGraph::CreateCaption(s, caption_font(), kCaptionColour), h->GetCenter());
}

void ZvDrawHistgramDialog::PlaceMode() {
    // The mode text is made by the histogram, which knows nothing of the grid, so pending edits
    // must be applied first. The frequency table below needs the same order.
    Apply();
    if (ZmHistogram* h = Histogram()) Place(h->CreateModeString(ChosenSeries()), h->GetCenter());
}

void ZvDrawHistgramDialog::PlaceTable() {
    Apply();
    if (ZmHistogram* h = Histogram()) Place(h->CreateFrequencyTable(ChosenSeries()), h->GetCenter());
}

// Hands the histogram to another settings page, 1 for the axes and 2 for the polygon. Apply comes
// first because this page refills its controls from the histogram on return, and unapplied edits
// would be lost. Reselecting makes the pages answer the selection again under the new page number.
void ZvDrawHistgramDialog::SwitchTo(int selector) {
    Apply();
    if (ZmHistogram* h = Histogram()) {
        zv_switch_settings_page(*h, selector);
        Reselect(h);
    }
}
