/*
 * Builds and serves the settings page of a scatter diagram, moving values between its widgets and
 * the selected ZmScatterDiagram. OnInitDialog must come first, since the other methods find the
 * widgets by the ids remembered there. A selection loads the diagram into the page; choosing a
 * series writes the pair back at once, while the other settings wait for Apply. Captions and the
 * change to the axis settings go through Apply first, so that they start from what the page shows.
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

// ---- the scatter diagram page ----

bool ZvDrawScatterDiagramDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* form = new QFormLayout;
    x_ = new QComboBox(this);
    y_ = new QComboBox(this);
    Remember(x_, 2993);
    Remember(y_, 2994);
    form->addRow(qs("ﾃﾞｰﾀ(x)"), x_);
    form->addRow(qs("ﾃﾞｰﾀ(y)"), y_);
    top->addLayout(form);
    auto* points = new QGroupBox(qs("表示"), this);
    auto* pl = new QFormLayout(points);
    auto* shown = new QCheckBox(qs("点"), this);
    Remember(shown, 2597);
    pl->addRow(shown);
    size_ = width_combo(this);
    Remember(size_, 2999);
    pl->addRow(qs("点の大きさ"), size_);
    top->addWidget(points);
    // Makes one axis box; the four ids are all that tells the x box from the y box later. The
    // lambda captures by reference, which holds because it is called only within this method.
    auto axis = [&](const char* title, int brk, int minimum, int interval, int count) {
        auto* box = new QGroupBox(qs(title), this);
        auto* l = new QFormLayout(box);
        auto* b = new QCheckBox(qs("省略記号"), this);
        Remember(b, brk);
        l->addRow(b);
        QLineEdit* m = number_edit(this, 10);
        QLineEdit* i = number_edit(this, 10);
        QLineEdit* c = number_edit(this, 10);
        // Digits only, as the tick counts are typed.
        c->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), c));
        // The ids given here are the ones OnSelectionChanged and Apply use, so a changed number
        // has to change in all three places.
        Remember(m, minimum);
        Remember(i, interval);
        Remember(c, count);
        l->addRow(qs("最小値"), m);
        l->addRow(qs("目盛り間隔"), i);
        l->addRow(qs("目盛り数"), c);
        top->addWidget(box);
    };
    axis("x軸", 2598, 2997, 2998, 2559);
    axis("y軸", 2599, 2560, 2561, 2562);
    auto* commands = new QGridLayout;
    commands->addWidget(AddButton(nullptr, 2966, "ﾃﾞｰﾀ(x)の名前表示"), 0, 0);
    commands->addWidget(AddButton(nullptr, 2967, "ﾃﾞｰﾀ(y)の名前表示"), 0, 1);
    commands->addWidget(AddButton(nullptr, 2965, "軸の設定"), 1, 0);
    commands->addWidget(AddButton(nullptr, 2959, "更新"), 1, 1);
    top->addLayout(commands);
    top->addStretch(1);
    // activated fires for a choice by the user and not for setCurrentIndex, so filling the boxes
    // in OnSelectionChanged doesn't run OnSeriesChosen for each step.
    connect(x_, &QComboBox::activated, this, [this] { OnSeriesChosen(); });
    connect(y_, &QComboBox::activated, this, [this] { OnSeriesChosen(); });
    connect(Button(2966), &QPushButton::clicked, this, [this] { PlaceCaption(true); });
    connect(Button(2967), &QPushButton::clicked, this, [this] { PlaceCaption(false); });
    connect(Button(2965), &QPushButton::clicked, this, [this] { SwitchToAxis(); });
    connect(Button(2959), &QPushButton::clicked, this, [this] { Apply(); });
    return true;
}

int ZvDrawScatterDiagramDialog::OnControllerChanged(ZcController* controller) {
    return AnswerTool(dynamic_cast<ZcDrawScatterDiagramController*>(controller) != nullptr);
}

// The static_cast relies on Target filtering by the type id; a null result stays null, and the
// callers test for it.
ZmScatterDiagram* ZvDrawScatterDiagramDialog::Diagram() const {
    return static_cast<ZmScatterDiagram*>(Target(ZmScatterDiagram::kTypeId));
}

void ZvDrawScatterDiagramDialog::Enable() {
    // A caption needs a series to name, so each button follows its own box.
    Button(2966)->setEnabled(series_of(x_) != nullptr);
    Button(2967)->setEnabled(series_of(y_) != nullptr);
}

// Loads the page from the selected diagram and answers 1, or answers 0 when the page doesn't
// apply: no scatter diagram, another settings page chosen (propertyPage not 0), or widgets not
// made yet. figures_ is replaced even when the answer is 0, so it doesn't keep figures of the
// previous selection.
int ZvDrawScatterDiagramDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmScatterDiagram* d = Diagram();
    if (!d || d->propertyPage != 0 || !x_) return 0;
    loading_ = true;
    static_cast<QCheckBox*>(Control(2597))->setChecked(d->showPoints != 0);
    static_cast<QCheckBox*>(Control(2598))->setChecked(d->xBreak != 0);
    static_cast<QCheckBox*>(Control(2599))->setChecked(d->yBreak != 0);
    Edit(2997)->setText(zv_from_model(d->xMinimum.GetText()));
    Edit(2998)->setText(zv_from_model(d->xInterval.GetText()));
    Edit(2559)->setText(QString::number(d->xTickCount));
    Edit(2560)->setText(zv_from_model(d->yMinimum.GetText()));
    Edit(2561)->setText(zv_from_model(d->yInterval.GetText()));
    Edit(2562)->setText(QString::number(d->yTickCount));
    // A point size without an entry in the list gives a negative index, and the box then keeps its
    // earlier choice.
    if (const int i = zv_width_index(d->pointSize); i >= 0) size_->setCurrentIndex(i);
    fill_series(x_, d->Data());
    fill_series(y_, d->Data());
    const std::vector<ZpStatisticsData*> s = d->GetDataSeries();
    // The first entry of the pair is x and the second y. A diagram holding one series gives xi
    // from s[0] and yi = -1, so y falls back to the first entry of its box, or to no choice when
    // the box is empty.
    const int xi = s.empty() ? -1 : index_of(x_, s[0]);
    const int yi = s.size() >= 2 ? index_of(y_, s[1]) : -1;
    x_->setCurrentIndex(xi >= 0 ? xi : (x_->count() ? 0 : -1));
    y_->setCurrentIndex(yi >= 0 ? yi : (y_->count() ? 0 : -1));
    loading_ = false;
    // The fallback choices may differ from what the diagram holds, so the pair is stored here as
    // if the user had chosen it. Selecting a diagram can therefore change its series.
    OnSeriesChosen();
    return 1;
}

void ZvDrawScatterDiagramDialog::OnSeriesChosen() {
    if (ZmScatterDiagram* d = Diagram()) {
        // Both places are always passed, with null for a box without a choice, so a missing x
        // doesn't move y into the first place. The axis labels are rebuilt after the pair is set
        // and before the redraw.
        d->SetDataSeries({series_of(x_), series_of(y_)});
        d->BuildAxisLabels();
        d->Update();
        zc_window().invalidate_view();
    }
    Enable();
}

// Checks everything before writing anything: when it returns false, the diagram is as it was. The
// checks come before the diagram is looked up, so a bad count is reported even without one.
bool ZvDrawScatterDiagramDialog::Apply() {
    // The tick counts are whole numbers within 1 to 50, as the class
    // library's checks read them.
    zv_data_exchange dx;
    int xc = 0, yc = 0;
    dx.Int(2559, Edit(2559)->text().toStdString(), xc);
    // The validator alone isn't enough: it accepts an empty text and any run of digits, and
    // setText goes past it. A typed 51 is therefore stopped here.
    dx.IntRange(2559, xc, ZmScatterDiagram::kMinTicks, ZmScatterDiagram::kMaxTicks);
    dx.Int(2562, Edit(2562)->text().toStdString(), yc);
    dx.IntRange(2562, yc, ZmScatterDiagram::kMinTicks, ZmScatterDiagram::kMaxTicks);
    if (dx.Failed()) {
        // The failed field's id leads back to its widget, which gets the focus before the message
        // appears.
        if (QWidget* w = Control(dx.field)) w->setFocus();
        zv_show_message(dx.message, ZV_MB_OK, ZV_MB_ICONWARNING);
        return false;
    }
    if (!interval_ok(Edit(2998)) || !interval_ok(Edit(2561))) return false;
    ZmScatterDiagram* d = Diagram();
    if (!d) return false;
    d->showPoints = static_cast<QCheckBox*>(Control(2597))->isChecked() ? 1 : 0;
    d->xBreak = static_cast<QCheckBox*>(Control(2598))->isChecked() ? 1 : 0;
    d->yBreak = static_cast<QCheckBox*>(Control(2599))->isChecked() ? 1 : 0;
    d->SetXMinimum(ZpObservedValue(text_of(Edit(2997))));
    d->SetXInterval(ZpObservedValue(text_of(Edit(2998))));
    d->SetYMinimum(ZpObservedValue(text_of(Edit(2560))));
    d->SetYInterval(ZpObservedValue(text_of(Edit(2561))));
    // The counts come from the variables checked above and not from a second reading of the text.
    d->xTickCount = xc;
    d->yTickCount = yc;
    d->pointSize = zv_width_of_index(size_->currentIndex());
    // Rebuilt only after the minimums, intervals and counts are all stored, so the labels aren't
    // made from a mixture of old and new settings.
    d->BuildAxisLabels();
    d->Update();
    zc_window().invalidate_view();
    return true;
}

void ZvDrawScatterDiagramDialog::PlaceCaption(bool x) {
    // The result isn't asked for: a refused setting shows its message, and the caption still
    // depends only on there being a diagram and a series.
    Apply();
    ZmScatterDiagram* d = Diagram();
    ZpStatisticsData* s = series_of(x ? x_ : y_);
    if (!d || !s) return;
    Place(ZmStatisticsAxisGraph::CreateCaption(s, caption_font(), kCaptionColour), d->GetCenter());
}

void ZvDrawScatterDiagramDialog::SwitchToAxis() {
    // Unlike for a caption, a refused setting stops here, so the user stays on this page with the
    // field to correct.
    if (!Apply()) return;
    if (ZmScatterDiagram* d = Diagram()) {
        // The settings page is switched before the diagram is selected again; OnSelectionChanged
        // here declines a diagram whose propertyPage isn't 0.
        zv_switch_settings_page(*d, 1);
        Reselect(d);
    }
}
