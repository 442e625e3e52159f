/*
 * Edits the look of the frequency polygons of a histogram: each polygon is loaded into a record,
 * the controls change the records, and Apply writes them to the graphs. The list rows, records_,
 * and the histogram's PolygonSeries and PolygonGraphs match by index, so adding or deleting has to
 * change them together. shown_ is the row whose values the controls hold, and Show saves them
 * there before loading another row. loading_ keeps the code's own changes to the list from setting
 * off that save.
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

// ---- the frequency polygon page ----

namespace {

// A width not among the five leaves the combo's choice as it was.
int width_item(const QComboBox* combo, int32_t width) {
    // The max covers a combo with no choice, whose index is -1, so that a record gets row 0
    // instead.
    const int i = zv_width_index(width);
    return i >= 0 ? i : std::max(0, combo->currentIndex());
}

QComboBox* style_combo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    // The order is part of the stored value: a style is saved as its row plus one, so 破線 in row 1
    // is style 2.
    for (const char* t : {"実線", "破線", "点線", "一点破線", "二点破線"})
        c->addItem(qs(t));
    return c;
}

}  // namespace

bool ZvDrawFrequencyLineDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* box = new QGroupBox(qs("度数折れ線"), this);
    auto* bl = new QVBoxLayout(box);
    list_ = AddSeriesList(bl, 100, 2980, 2981);
    auto* form = new QFormLayout;
    colour_ = new ZvComboBox(this);
    width_ = width_combo(this);
    style_ = style_combo(this);
    marker_ = new QCheckBox(qs("ﾏｰｶｰ"), this);
    Remember(colour_, 2982);
    Remember(width_, 1003);
    Remember(style_, 2983);
    Remember(marker_, 2984);
    form->addRow(qs("色"), colour_);
    form->addRow(qs("太さ"), width_);
    form->addRow(qs("線種"), style_);
    form->addRow(marker_);
    bl->addLayout(form);
    top->addWidget(box);
    auto* commands = new QGridLayout;
    const std::pair<int, const char*> buttons[] = {{2565, "データ名表示"},   {2967, "度数分布表作成"},
                                                   {2985, "ﾋｽﾄｸﾞﾗﾑの設定"}, {2965, "軸の設定"},
                                                   {2959, "更新"}};
    int i = 0;
    for (auto [id, text] : buttons) {
        // Two buttons to a row: i from 0 to 4 gives cells (0,0), (0,1), (1,0), (1,1) and (2,0).
        commands->addWidget(AddButton(nullptr, id, text), i / 2, i % 2);
        ++i;
    }
    top->addLayout(commands);
    top->addStretch(1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        // By the time this runs the list is already on the new row; shown_ still names the old
        // one, which is where Show saves the controls.
        if (!loading_) Show(true);
    });
    connect(Button(2980), &QPushButton::clicked, this, [this] { AddPolygons(); });
    connect(Button(2981), &QPushButton::clicked, this, [this] { DeletePolygon(); });
    connect(Button(2959), &QPushButton::clicked, this, [this] { Apply(); });
    connect(Button(2985), &QPushButton::clicked, this, [this] { SwitchTo(0); });
    connect(Button(2965), &QPushButton::clicked, this, [this] { SwitchTo(1); });
    connect(Button(2565), &QPushButton::clicked, this, [this] {
        // Edits still in the controls are written first. A row without a series places nothing.
        Apply();
        ZmHistogram* h = Histogram();
        const int r = list_->currentRow();
        if (h && r >= 0 && records_[size_t(r)].series)
            Place(ZmStatisticsAxisGraph::CreateCaption(records_[size_t(r)].series, caption_font(), kCaptionColour),
                  h->GetCenter());
    });
    connect(Button(2967), &QPushButton::clicked, this, [this] {
        Apply();
        ZmHistogram* h = Histogram();
        const int r = list_->currentRow();
        if (h && r >= 0 && records_[size_t(r)].series)
            Place(h->CreateFrequencyTable(records_[size_t(r)].series), h->GetCenter());
    });
    return true;
}

int ZvDrawFrequencyLineDialog::OnControllerChanged(ZcController* controller) {
    return dynamic_cast<ZcDrawHistogramController*>(controller) ? 1 : 0;
}

ZmHistogram* ZvDrawFrequencyLineDialog::Histogram() const {
    // The cast is unchecked and rests on Target giving a figure of the type asked for, or null.
    return static_cast<ZmHistogram*>(Target(ZmHistogram::kTypeId));
}

// Loads the page only for a histogram whose propertyPage is 2. Otherwise it answers 0 and leaves
// the list and the records as they were, though figures_ is already renewed.
int ZvDrawFrequencyLineDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmHistogram* h = Histogram();
    if (!h || h->propertyPage != 2 || !list_) return 0;
    loading_ = true;
    list_->clear();
    records_.clear();
    for (size_t i = 0; i < h->PolygonSeries().size() && i < h->PolygonGraphs().size(); ++i) {
        ZmHistgramLineGraph* g = h->PolygonGraphs()[i];
        record r;
        r.series = h->PolygonSeries()[i];
        r.colour = g->LineColour();
        // Model styles count from 1 and combo rows from 0: style 3 becomes row 2, and a style of 0
        // is held at row 0.
        r.style = std::max(0, g->LineStyle() - 1);
        r.marker = g->showMarkers;
        // A width off the list is recorded as the row the combo shows now, and Apply writes that
        // row's width. With the combo on row 3, a width of 75 is recorded as 3 and written back as
        // 150.
        r.width = width_item(width_, g->LineWidth());
        records_.push_back(r);
        list_->addItem(r.series ? zv_from_model(r.series->GetName()) : QString());
    }
    // The controls hold none of the new records until Show loads the chosen row.
    shown_ = -1;
    list_->setCurrentRow(list_->count() ? 0 : -1);
    loading_ = false;
    Show(false);
    return 1;
}

void ZvDrawFrequencyLineDialog::Enable() {
    const int r = list_->currentRow();
    const bool chosen = r >= 0 && size_t(r) < records_.size() && records_[size_t(r)].series;
    for (int id : {2982, 1003, 2983, 2984, 2565, 2967})
        Control(id)->setEnabled(chosen);
    ZmHistogram* h = Histogram();
    Button(2980)->setEnabled(h && h->Data() && !h->Data()->series.empty() && h->PolygonSeries().size() < 999);
    // A row whose series is null cannot be formatted or captioned, but it can still be deleted, so
    // the row alone counts here.
    Button(2981)->setEnabled(r >= 0);
}

// Moves the controls from row shown_ to the list's current row. Going from row 0 to row 2 with
// store set saves the controls in records_[0], then loads records_[2]. store must be false once
// the records have been rebuilt or shifted, as shown_ then names another record.
void ZvDrawFrequencyLineDialog::Show(bool store) {
    Enable();
    if (store && shown_ >= 0 && size_t(shown_) < records_.size()) {
        record& r = records_[size_t(shown_)];
        r.colour = colour_->GetSelectedColor();
        r.width = width_->currentIndex();
        r.style = style_->currentIndex();
        r.marker = marker_->isChecked() ? 1 : 0;
    }
    shown_ = list_->currentRow();
    // With no row to show, the other controls go back to their first state while the colour keeps
    // its last choice.
    if (shown_ < 0 || size_t(shown_) >= records_.size()) {
        width_->setCurrentIndex(0);
        style_->setCurrentIndex(0);
        marker_->setChecked(false);
        return;
    }
    const record& r = records_[size_t(shown_)];
    colour_->SelectColor(r.colour);
    width_->setCurrentIndex(r.width);
    style_->setCurrentIndex(r.style);
    marker_->setChecked(r.marker != 0);
}

void ZvDrawFrequencyLineDialog::AddPolygons() {
    ZmHistogram* h = Histogram();
    if (!h || !h->Data()) return;
    ZvDrawStatisticsDataSelectDialog dialog(h->Data()->series, window());
    if (zv_statistics_runners::select(dialog) != QDialog::Accepted) return;
    loading_ = true;
    for (ZpStatisticsData* s : dialog.chosen) {
        h->AddFrequencyPolygon(s);
        // The polygon just added is the last one, so its graph gives the starting look of the
        // record.
        ZmHistgramLineGraph* g = h->PolygonGraphs().back();
        record r;
        r.series = s;
        r.colour = g->LineColour();
        r.width = width_item(width_, g->LineWidth());
        r.style = std::max(0, g->LineStyle() - 1);
        r.marker = g->showMarkers;
        records_.push_back(r);
        list_->addItem(zv_from_model(s->GetName()));
    }
    list_->setCurrentRow(list_->count() - 1);
    loading_ = false;
    // Earlier records keep their rows when polygons are added, so edits in the controls still
    // belong to shown_ and are saved before the last new row is loaded.
    Show(true);
    h->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyLineDialog::DeletePolygon() {
    ZmHistogram* h = Histogram();
    const int r = list_->currentRow();
    if (!h || r < 0) return;
    if (zv_show_message(kZvMsgDeleteSeries, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) != ZV_ID_OK) return;
    // r is the index in the histogram, the list and records_ alike; all three drop it before a new
    // row is loaded.
    h->RemoveFrequencyPolygonAt(r);
    loading_ = true;
    delete list_->takeItem(r);
    records_.erase(records_.begin() + r);
    list_->setCurrentRow(zv_list_selection_after(r, list_->count()));
    loading_ = false;
    // The rows below have moved up by one, so saving the controls now would put the deleted
    // polygon's look on its neighbour.
    shown_ = -1;
    Show(false);
    h->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyLineDialog::Apply() {
    Show(true);
    ZmHistogram* h = Histogram();
    if (!h) return;
    for (size_t i = 0; i < records_.size() && i < h->PolygonGraphs().size(); ++i) {
        const record& r = records_[i];
        ZmHistgramLineGraph* g = h->PolygonGraphs()[i];
        g->SetLineColor(r.colour);
        g->SetFillColor(r.colour);
        g->SetLineWidth(zv_width_of_index(r.width));
        g->SetLineStyle(r.style + 1);
        g->showMarkers = r.marker;
        // Set anew in each round, so the defaults end up with the look of the last polygon,
        // whichever row is shown.
        ZmHistogramAttribute::defaults& d = ZmHistogramAttribute::Defaults();
        d.polygonColour = r.colour;
        d.polygonWidth = zv_width_of_index(r.width);
        d.polygonStyle = r.style + 1;
        d.polygonMarker = r.marker;
    }
    h->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyLineDialog::SwitchTo(int selector) {
    // OnSelectionChanged rebuilds the records from the graphs, so edits not written by then would
    // be lost.
    Apply();
    if (ZmHistogram* h = Histogram()) {
        zv_switch_settings_page(*h, selector);
        Reselect(h);
    }
}
