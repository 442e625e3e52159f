/*
 * Builds the property page for a statistics chart's axes and carries the settings between its
 * controls and the chart. Controls are remembered under numeric ids when the page is built, and
 * filling and applying find them again by those ids. A selection change copies the chart's
 * settings into the controls; nothing goes back until the update or back button applies them all
 * at once. The font and its colour have no control that holds them, so the page keeps them in
 * members between the font dialog and the next apply.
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

// ---- the axis page ----

namespace {

// Ties a check box's id and label to the setting it switches, so that building, filling and
// applying can share one table.
struct axis_check {
    int id;
    const char* text;
    int32_t ZmAxisSettings::*field;
};

// The order matters as well as the contents: entries 0 to 3 are the whole chart's, 4 to 7 the x
// axis's and 8 to 11 the y axis's, and OnInitDialog picks them by position.
const axis_check kAxisChecks[] = {
    {2968, "表示", &ZmAxisSettings::axesVisible},       {2969, "矢印", &ZmAxisSettings::arrowsVisible},
    {2970, "xyO", &ZmAxisSettings::axisNamesVisible},   {2971, "格子", &ZmAxisSettings::gridVisible},
    {2974, "表示", &ZmAxisSettings::xAxisVisible},      {2975, "単位", &ZmAxisSettings::xUnitVisible},
    {2977, "目盛り", &ZmAxisSettings::xTicksVisible},   {2604, "目盛り(数値)", &ZmAxisSettings::xLabelsVisible},
    {2605, "表示", &ZmAxisSettings::yAxisVisible},      {2606, "単位", &ZmAxisSettings::yUnitVisible},
    {2607, "目盛り", &ZmAxisSettings::yTicksVisible},   {2608, "目盛り(数値)", &ZmAxisSettings::yLabelsVisible},
};

// The blank first item stands for a stored value of -1, so an item's index is the number of
// decimals plus one: 2 decimals are index 3.
QComboBox* decimals_combo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->addItem(QString());
    for (const char* t : {"0", "1", "2", "3", "4", "5"})
        c->addItem(qs(t));
    return c;
}

}  // namespace

bool ZvDrawStatisticsAxisDialog::OnInitDialog() {
    font_ = caption_font();
    font_colour_ = kCaptionColour;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto group = [&](const char* title) {
        auto* box = new QGroupBox(qs(title), this);
        auto* g = new QGridLayout(box);
        top->addWidget(box);
        return g;
    };
    auto check = [&](QGridLayout* g, const axis_check& c, int r, int col) {
        auto* b = new QCheckBox(qs(c.text), this);
        Remember(b, c.id);
        g->addWidget(b, r, col);
    };
    QGridLayout* all = group("軸全体");
    // Two to a row: entry 3 goes to row 1, column 1.
    for (int i = 0; i < 4; ++i)
        check(all, kAxisChecks[i], i / 2, i % 2);
    auto* colour = new ZvComboBox(this);
    Remember(colour, 2972);
    all->addWidget(new QLabel(qs("色"), this), 2, 0);
    all->addWidget(colour, 2, 1);
    // Given no layout, since the button is placed by hand across both columns of the grid.
    all->addWidget(AddButton(nullptr, 2957, "フォント変更"), 3, 0, 1, 2);
    // An axis's four switches from the first, its tick interval and its
    // decimals.
    auto axis = [&](const char* title, int first, int interval_id, int decimals_id) {
        QGridLayout* g = group(title);
        check(g, kAxisChecks[first], 0, 0);
        check(g, kAxisChecks[first + 1], 1, 0);
        QLineEdit* interval = number_edit(this, 8);
        Remember(interval, interval_id);
        g->addWidget(interval, 1, 1);
        check(g, kAxisChecks[first + 2], 2, 0);
        check(g, kAxisChecks[first + 3], 2, 1);
        QComboBox* decimals = decimals_combo(this);
        Remember(decimals, decimals_id);
        g->addWidget(new QLabel(qs("小数点以下桁数"), this), 3, 0);
        g->addWidget(decimals, 3, 1);
        return g;
    };
    QGridLayout* x = axis("x軸", 4, 2976, 1004);
    auto* layout = new QComboBox(this);
    layout->addItem(qs("通常"));
    layout->addItem(qs("互い違い"));
    Remember(layout, 1005);
    x->addWidget(new QLabel(qs("目盛り表示"), this), 4, 0);
    x->addWidget(layout, 4, 1);
    axis("y軸", 8, 2978, 1006);
    auto* row = new QHBoxLayout;
    AddButton(row, 2979, "戻る");
    AddButton(row, 2980, "更新");
    top->addLayout(row);
    top->addStretch(1);
    connect(Button(2957), &QPushButton::clicked, this, [this] { ChangeFont(); });
    connect(Button(2979), &QPushButton::clicked, this, [this] { Back(); });
    connect(Button(2980), &QPushButton::clicked, this, [this] { Apply(); });
    return true;
}

// The chart the page works on: the last selected, and only when all the selected figures have
// axes. A single other figure, or an empty selection, gives null. The loop has checked the type,
// so the final cast needs no test.
ZmStatisticsAxisGraph* ZvDrawStatisticsAxisDialog::Graph() const {
    if (figures_.empty()) return nullptr;
    for (ZmObject* o : figures_)
        if (!dynamic_cast<ZmStatisticsAxisGraph*>(o)) return nullptr;
    return static_cast<ZmStatisticsAxisGraph*>(figures_.back());
}

int ZvDrawStatisticsAxisDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmStatisticsAxisGraph* g = Graph();
    // The page answers 0 unless the chart itself asks for page 1, this one. The control test
    // covers a call before OnInitDialog, when there is nothing to fill yet.
    if (!g || g->propertyPage != 1 || !Control(2968)) return 0;
    previous_ = g->previousPropertyPage;
    const ZmAxisSettings s = g->CurrentAxisSettings();
    for (const axis_check& c : kAxisChecks)
        Check(c.id)->setChecked(s.*c.field != 0);
    Edit(2976)->setText(zv_from_model(s.xUnit));
    Edit(2978)->setText(zv_from_model(s.yUnit));
    // Clamped to the seven items of the list, so a stored value outside -1 to 5 shows the nearest
    // choice.
    Combo(1004)->setCurrentIndex(std::clamp(s.xDecimals + 1, 0, 6));
    Combo(1006)->setCurrentIndex(std::clamp(s.yDecimals + 1, 0, 6));
    Combo(1005)->setCurrentIndex(std::clamp(s.xLabelLayout, 0, 1));
    static_cast<ZvComboBox*>(Control(2972))->SelectColor(s.lineColour);
    font_ = s.font;
    font_colour_ = s.fontColour;
    return 1;
}

void ZvDrawStatisticsAxisDialog::ChangeFont() {
    choose_font(this, font_, font_colour_);
}

bool ZvDrawStatisticsAxisDialog::Apply() {
    ZmStatisticsAxisGraph* g = Graph();
    if (!g) return false;
    // Starts from the chart's present settings, so a setting without a control on this page keeps
    // its value.
    ZmAxisSettings s = g->CurrentAxisSettings();
    for (const axis_check& c : kAxisChecks)
        s.*c.field = Check(c.id)->isChecked() ? 1 : 0;
    s.xUnit = text_of(Edit(2976));
    s.yUnit = text_of(Edit(2978));
    s.xDecimals = Combo(1004)->currentIndex() - 1;
    s.yDecimals = Combo(1006)->currentIndex() - 1;
    s.xLabelLayout = std::max(0, Combo(1005)->currentIndex());
    s.lineColour = static_cast<ZvComboBox*>(Control(2972))->GetSelectedColor();
    s.font = font_;
    s.fontColour = font_colour_;
    // The settings go in before the labels and values are rebuilt, so that these are made from the
    // new ones.
    g->ApplyAxisSettings(s);
    g->BuildAxisLabels();
    g->BuildAxisValues();
    g->Update();
    zc_window().invalidate_view();
    return true;
}

void ZvDrawStatisticsAxisDialog::Back() {
    // Leaving the page applies what was typed, so going back does not discard it.
    Apply();
    if (ZmStatisticsAxisGraph* g = Graph()) {
        // Page 1 is this page, so a chart that remembers 1 as its previous page goes to 0 instead;
        // otherwise the button would lead straight back here.
        zv_return_from_axis_page(*g, previous_ == 1 ? 0 : previous_);
        Reselect(g);
    }
}
