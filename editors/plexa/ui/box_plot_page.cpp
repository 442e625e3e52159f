/*
 * Fills the settings page of a box plot from the selected figure and writes the edits back to it.
 * A selection goes through OnSelectionChanged, which copies the plot's fields into the controls
 * and rebuilds the series list. Nothing typed reaches the plot until Apply runs, either from its
 * own button or at the start of the commands that place a text or switch to the axis page. Plot is
 * looked up anew in each method, so each one handles having no plot. List rows and the plot's
 * series share one index, which the add, delete and place commands rely on.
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

// ---- the box plot page ----

namespace {

// Ties a check box to the plot field it edits through a member pointer, so loading and saving are
// one loop over the table.
struct box_check {
    int id;
    const char* text;
    int32_t ZmBoxAndWhiskerPlot::*field;
};

// The order matters: OnInitDialog hides entries 0 to 5 and shows entries 6 and 7. A new entry put
// before the last two shifts that split. "平均値" stands twice, as the hidden showMean at index 5 and
// the visible showMeanMark at index 7.
const box_check kBoxChecks[] = {
    {2988, "最小値", &ZmBoxAndWhiskerPlot::showMinimum},
    {2989, "第1四分位数", &ZmBoxAndWhiskerPlot::showFirstQuartile},
    {2991, "中央値", &ZmBoxAndWhiskerPlot::showMedian},
    {2990, "第3四分位数", &ZmBoxAndWhiskerPlot::showThirdQuartile},
    {2600, "最大値", &ZmBoxAndWhiskerPlot::showMaximum},
    {2601, "平均値", &ZmBoxAndWhiskerPlot::showMean},
    {2602, "箱ひげ図", &ZmBoxAndWhiskerPlot::showBoxes},
    {2603, "平均値", &ZmBoxAndWhiskerPlot::showMeanMark},
};

}  // namespace

// Builds the controls under numeric ids, by which the other methods find them again through Edit,
// Control and Button. The signals are connected last, because Button(id) has to find buttons that
// already exist.
bool ZvDrawBoxAndWhiskerPlotDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* refs = new QGroupBox(qs("参照"), this);
    auto* rl = new QVBoxLayout(refs);
    list_ = AddSeriesList(rl, 80, 2980, 2981);
    top->addWidget(refs);
    auto* scale = new QGroupBox(qs("目盛り"), this);
    auto* sl = new QFormLayout(scale);
    QLineEdit* minimum = number_edit(this, 10);
    QLineEdit* interval = number_edit(this, 10);
    Remember(minimum, 2986);
    Remember(interval, 2987);
    sl->addRow(qs("最小値"), minimum);
    sl->addRow(qs("間隔"), interval);
    top->addWidget(scale);
    // The six value switches are kept but not shown.
    for (int i = 0; i < 6; ++i) {
        // Hidden boxes still carry their values: OnSelectionChanged loads them and Apply writes
        // them back, so the plot's six switches survive an edit made on this page.
        auto* c = new QCheckBox(qs(kBoxChecks[i].text), this);
        c->hide();
        Remember(c, kBoxChecks[i].id);
    }
    auto* graph = new QGroupBox(qs("ｸﾞﾗﾌの表示"), this);
    auto* gl = new QFormLayout(graph);
    for (int i = 6; i < 8; ++i) {
        auto* c = new QCheckBox(qs(kBoxChecks[i].text), this);
        Remember(c, kBoxChecks[i].id);
        gl->addRow(c);
    }
    auto* orientation = new QComboBox(this);
    // The item's position is the value stored in orientation: 0 for 横, 1 for 縦.
    orientation->addItem(qs("横"));
    orientation->addItem(qs("縦"));
    Remember(orientation, 2992);
    gl->addRow(qs("向き"), orientation);
    top->addWidget(graph);
    auto* commands = new QGridLayout;
    const std::pair<int, const char*> buttons[] = {
        {2966, "最小値"}, {2967, "第1四分位数"}, {2968, "中央値"},       {2969, "第3四分位数"}, {2970, "最大値"},
        {2971, "平均値"}, {2565, "データ名表示"}, {2965, "軸の設定"}, {2959, "更新"}};
    int i = 0;
    // Two buttons to a row: 2968 at i = 2 goes to row 1, column 0, and the ninth, 2959 at i = 8,
    // stands alone in row 4.
    for (auto [id, text] : buttons) {
        commands->addWidget(AddButton(nullptr, id, text), i / 2, i % 2);
        ++i;
    }
    top->addLayout(commands);
    top->addStretch(1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Enable(); });
    connect(Button(2980), &QPushButton::clicked, this, [this] { AddSeries(); });
    connect(Button(2981), &QPushButton::clicked, this, [this] { DeleteSeries(); });
    // Relies on the six value buttons having consecutive ids; each passes its own id on, and
    // PlaceValue chooses the text by it.
    for (int id = 2966; id <= 2971; ++id)
        connect(Button(id), &QPushButton::clicked, this, [this, id] { PlaceValue(id); });
    connect(Button(2565), &QPushButton::clicked, this, [this] { PlaceCaption(); });
    connect(Button(2965), &QPushButton::clicked, this, [this] { SwitchToAxis(); });
    connect(Button(2959), &QPushButton::clicked, this, [this] { Apply(); });
    return true;
}

int ZvDrawBoxAndWhiskerPlotDialog::OnControllerChanged(ZcController* controller) {
    return AnswerTool(dynamic_cast<ZcDrawBoxAndWhiskerPlotController*>(controller) != nullptr);
}

// The cast is unchecked and rests on Target answering only a figure of the type asked for. Null
// means there is no plot to work on.
ZmBoxAndWhiskerPlot* ZvDrawBoxAndWhiskerPlotDialog::Plot() const {
    return static_cast<ZmBoxAndWhiskerPlot*>(Target(ZmBoxAndWhiskerPlot::kTypeId));
}

void ZvDrawBoxAndWhiskerPlotDialog::FillList() {
    list_->clear();
    // A series that is null still gets an empty row. Skipping it would shift the rows below, and
    // DeleteSeries would then remove the wrong series.
    if (ZmBoxAndWhiskerPlot* p = Plot())
        for (ZpStatisticsData* s : p->Series())
            list_->addItem(s ? zv_from_model(s->GetName()) : QString());
    // Selects the first row, or none when the list is empty. The row may not change by this, in
    // which case no signal comes, so Enable is called directly as well.
    list_->setCurrentRow(list_->count() ? 0 : -1);
    Enable();
}

void ZvDrawBoxAndWhiskerPlotDialog::Enable() {
    ZmBoxAndWhiskerPlot* p = Plot();
    const int r = list_->currentRow();
    // The test r >= 0 has to come before the cast, since -1 as size_t would be a huge index. A row
    // whose series is null does not count as chosen.
    const bool chosen = p && r >= 0 && size_t(r) < p->Series().size() && p->Series()[size_t(r)];
    for (int id : {2966, 2967, 2968, 2969, 2970, 2971, 2565})
        Button(id)->setEnabled(chosen);
    // Adding needs a plot whose data has at least one series, and stops once the plot holds 999.
    Button(2980)->setEnabled(p && p->Data() && !p->Data()->series.empty() && p->Series().size() < 999);
    Button(2981)->setEnabled(r >= 0);
}

int ZvDrawBoxAndWhiskerPlotDialog::OnSelectionChanged(ZmGroup* selection) {
    // The figures are stored before Plot is asked and stay stored even when the page answers 0.
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmBoxAndWhiskerPlot* p = Plot();
    // Answers 0 for a plot whose propertyPage is not 0, as SwitchToAxis leaves it, and also before
    // OnInitDialog has made the list.
    if (!p || p->propertyPage != 0 || !list_) return 0;
    Edit(2986)->setText(zv_from_model(p->axisMinimum.GetText()));
    Edit(2987)->setText(zv_from_model(p->scaleInterval.GetText()));
    for (const box_check& c : kBoxChecks)
        static_cast<QCheckBox*>(Control(c.id))->setChecked(p->*c.field != 0);
    // A stored value outside the two items is shown as the nearer one: 5 selects 縦, -1 selects 横.
    static_cast<QComboBox*>(Control(2992))->setCurrentIndex(std::clamp(p->orientation, 0, 1));
    FillList();
    return 1;
}

// Writes the controls into the plot and returns whether it did. The interval is checked before
// anything is written, so a refused one, such as 0, leaves the plot as it was.
bool ZvDrawBoxAndWhiskerPlotDialog::Apply() {
    if (!interval_ok(Edit(2987))) return false;
    ZmBoxAndWhiskerPlot* p = Plot();
    if (!p) return false;
    p->SetAxisMinimum(ZpObservedValue(text_of(Edit(2986))));
    p->SetScaleInterval(ZpObservedValue(text_of(Edit(2987))));
    for (const box_check& c : kBoxChecks)
        p->*c.field = static_cast<QCheckBox*>(Control(c.id))->isChecked() ? 1 : 0;
    // A combo box with nothing selected gives -1, which is stored as 0.
    p->orientation = std::max(0, static_cast<QComboBox*>(Control(2992))->currentIndex());
    // The same settings also become the shared defaults. They are copied from the plot's fields
    // after these are set, so the two agree.
    ZmBoxAndWhiskerPlotAttribute::defaults& d = ZmBoxAndWhiskerPlotAttribute::Defaults();
    d.axisMinimum = p->axisMinimum;
    d.scaleInterval = p->scaleInterval;
    d.showMinimum = p->showMinimum, d.showFirstQuartile = p->showFirstQuartile, d.showMedian = p->showMedian;
    d.showThirdQuartile = p->showThirdQuartile, d.showMaximum = p->showMaximum, d.showMean = p->showMean;
    d.showBoxes = p->showBoxes, d.showMeanMark = p->showMeanMark, d.orientation = p->orientation;
    p->BuildAxisLabels();
    p->BuildAxisValues();
    p->Update();
    zc_window().invalidate_view();
    return true;
}

// Adds the series picked in the dialog in the order of its chosen list; cancelling changes
// nothing. The rebuilt list has its first row selected, not the added one.
void ZvDrawBoxAndWhiskerPlotDialog::AddSeries() {
    ZmBoxAndWhiskerPlot* p = Plot();
    if (!p || !p->Data()) return;
    ZvDrawStatisticsDataSelectDialog dialog(p->Data()->series, window());
    if (zv_statistics_runners::select(dialog) != QDialog::Accepted) return;
    for (ZpStatisticsData* s : dialog.chosen)
        p->AddDataSeries(s);
    FillList();
    p->Update();
    zc_window().invalidate_view();
}

void ZvDrawBoxAndWhiskerPlotDialog::DeleteSeries() {
    ZmBoxAndWhiskerPlot* p = Plot();
    const int r = list_->currentRow();
    if (!p || r < 0) return;
    if (zv_show_message(kZvMsgDeleteSeries, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) != ZV_ID_OK) return;
    p->RemoveDataSeriesAt(r);
    FillList();
    p->Update();
    zc_window().invalidate_view();
}

// Makes the number text for the chosen series and places it at the plot's centre. The result of
// Apply is not looked at, so a refused interval does not stop the text from being placed.
void ZvDrawBoxAndWhiskerPlotDialog::PlaceValue(int button) {
    Apply();
    ZmBoxAndWhiskerPlot* p = Plot();
    const int r = list_->currentRow();
    if (!p || r < 0 || size_t(r) >= p->Series().size() || !p->Series()[size_t(r)]) return;
    ZpStatisticsData* s = p->Series()[size_t(r)];
    ZmStatisticsNumericString* made = nullptr;
    switch (button) {
        case 2966: made = p->CreateMinimumString(s); break;
        case 2967: made = p->CreateFirstQuartileString(s); break;
        case 2968: made = p->CreateMedianString(s); break;
        case 2969: made = p->CreateThirdQuartileString(s); break;
        case 2970: made = p->CreateMaximumString(s); break;
        // Stands for 2971, the one connected id without a case of its own.
        default: made = p->CreateMeanString(s); break;
    }
    Place(made, p->GetCenter());
}

void ZvDrawBoxAndWhiskerPlotDialog::PlaceCaption() {
    Apply();
    ZmBoxAndWhiskerPlot* p = Plot();
    const int r = list_->currentRow();
    if (!p || r < 0 || size_t(r) >= p->Series().size()) return;
    Place(ZmStatisticsAxisGraph::CreateCaption(p->Series()[size_t(r)], caption_font(), kCaptionColour),
          p->GetCenter());
}

void ZvDrawBoxAndWhiskerPlotDialog::SwitchToAxis() {
    Apply();
    if (ZmBoxAndWhiskerPlot* p = Plot()) {
        // The page number has to change before the plot is selected again, because
        // OnSelectionChanged reads it to decide whether this page still answers.
        zv_switch_settings_page(*p, 1);
        Reselect(p);
    }
}
