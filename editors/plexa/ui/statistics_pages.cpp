/*
 * Builds the property pages for the statistics charts and carries values between their controls
 * and the selected figure. OnInitDialog makes the controls and files them under numeric ids, which
 * the other methods use to find them, so it has to run first. OnSelectionChanged keeps the
 * selected figures, fills the controls and returns 1 when the page fits the selection, 0 when not;
 * for charts with several pages the figure's propertyPage decides which one that is. Apply writes
 * the controls back and redraws, and buttons that make a new figure or change the page call Apply
 * first.
 */
#include "editors/plexa/ui/statistics_pages.h"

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

// The pages open their dialogs through these functions. Replacing one lets a caller fill in the
// dialog, for example its chosen or name member, and return the answer without a window.
std::function<int(ZvDrawStatisticsDataSelectDialog&)> zv_statistics_runners::select =
    [](ZvDrawStatisticsDataSelectDialog& d) { return d.exec(); };
std::function<int(ZvDrawStatisticsDataNameInputDialog&)> zv_statistics_runners::name =
    [](ZvDrawStatisticsDataNameInputDialog& d) { return d.exec(); };
std::function<int(ZvDrawStatisticsClassInfoDialog&)> zv_statistics_runners::class_info =
    [](ZvDrawStatisticsClassInfoDialog& d) { return d.exec(); };

namespace {

QString qs(const char* text) {
    return QString::fromUtf8(text);
}

// The position in this list is what zv_width_index returns and zv_width_of_index takes, so
// reordering or inserting an item changes the line width or point size a chart gets for a given
// choice.
const char* const kWidthItems[] = {"0.25 mm", "0.5 mm", "1.0 mm", "1.5 mm", "2.0 mm"};

QComboBox* width_combo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    for (const char* t : kWidthItems)
        c->addItem(qs(t));
    return c;
}

QLineEdit* number_edit(QWidget* parent, int max) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(max);
    // Keeps kana conversion out of the field. The text is otherwise free, so the number has to be
    // checked by whoever reads it.
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

std::string text_of(const QLineEdit* e) {
    return zv_to_model(e->text());
}

// The caption font the pages hand the charts: "ＭＳ ゴシック", height -10.
zm_logfont caption_font() {
    zm_logfont f;
    // Counted in points, as choose_font expects, and negative as in a Windows LOGFONT, where that
    // means character height.
    f.lfHeight = -10;
    f.lfCharSet = 128;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 0;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName(zv_to_model(qs("ＭＳ ゴシック")));
    return f;
}

constexpr gdi_color kCaptionColour = 9;

// The Exists test comes first, so a page can ask for the tools while there is no manager; callers
// take null to mean that there is no selection to look at.
ZcControllerManager* tools() {
    return ZpSingleton<ZcControllerManager>::Exists() ? ZcControllerManager::GetInstance() : nullptr;
}

// Runs the font dialog on a font whose height is in points; true on OK.
bool choose_font(QWidget* parent, zm_logfont& font, gdi_color& colour) {
    zm_logfont shown = font;
    const int dpi = 96;
    // The font dialog counts in pixels at 96 dpi. Adding 36, half of 72, rounds to the nearest: 12
    // points become (1152 + 36) / 72 = 16 pixels. The caller's font is left alone until OK, since
    // the dialog gets the copy.
    shown.lfHeight = -((-font.lfHeight) * dpi + 36) / 72;
    ZvFontDialog dialog(&shown, 0, dpi, parent);
    dialog.SetColor(colour);
    if (dialog.DoModal() != 1) return false;
    font = dialog.GetLogFont();
    // Back to points, whatever sign the dialog returned, and stored negative again: 16 pixels give
    // (1152 + 48) / 96 = 12. Without the rounding, 10 points shown as 13 pixels would come back as
    // 9.
    font.lfHeight = -(((font.lfHeight < 0 ? -font.lfHeight : font.lfHeight) * 72 + dpi / 2) / dpi);
    colour = dialog.GetColor();
    return true;
}

// Each item carries the address of its series, not a copy. The chooser therefore has to be filled
// again once the data figure's series change, or series_of would hand out an address that no
// longer counts.
void fill_series(QComboBox* combo, ZmStatisticsData* data) {
    combo->clear();
    if (!data) return;
    for (ZpStatisticsData* s : data->series)
        combo->addItem(zv_from_model(s->GetName()), QVariant::fromValue(static_cast<void*>(s)));
}

// An empty chooser, or one with no choice made, has index -1 and yields null. The value is read as
// a void pointer because that is the type fill_series stored.
ZpStatisticsData* series_of(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? nullptr : static_cast<ZpStatisticsData*>(combo->currentData().value<void*>());
}

// Gives -1 when the series is not in the chooser; the pages then fall back to the first item.
int index_of(QComboBox* combo, const ZpStatisticsData* s) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).value<void*>() == s) return i;
    return -1;
}

// Refuses an interval of 0 or less: the message with the focus in its field.
bool interval_ok(QLineEdit* field) {
    // An interval of 0 or below gives the ticks no step to advance by, so 0 and -5 are refused and
    // 0.5 passes. The focus moves first, so that the field is ready when the message is closed.
    if (ZpObservedValue(text_of(field)).GetValue() > 0) return true;
    field->setFocus();
    zv_show_message(kZvMsgTickInterval, ZV_MB_OK);
    return false;
}

}  // namespace

// ---- the base ----

QPushButton* ZvStatisticsPage::Button(int id) const {
    // Null when the id is unknown, and also when it belongs to another kind of control, as the
    // cast checks the type.
    return dynamic_cast<QPushButton*>(Control(id));
}

QWidget* ZvStatisticsPage::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Answers for the whole selection: a histogram together with a box plot gives null, two histograms
// give the last one. Because the type id has been compared, the pages can turn the result into
// their chart class with a static_cast.
ZmObject* ZvStatisticsPage::Target(int type) const {
    if (figures_.empty()) return nullptr;
    for (ZmObject* o : figures_)
        if (o->GetTypeId() != type) return nullptr;
    return figures_.back();
}

// Ids count within one page: 2968 is a check box on the axis page, the interval field on the
// histogram page and a button on the box plot page. Within a page, a second widget under the same
// id would replace the first in the map.
void ZvStatisticsPage::Remember(QWidget* w, int id) {
    SetControlId(w, id);
    controls_[id] = w;
}

// With a null layout the caller places the returned button itself, as the pages do for their
// button grids. Auto-default is off because Return in a field of a QDialog would otherwise press
// one of the buttons.
QPushButton* ZvStatisticsPage::AddButton(QLayout* layout, int id, const char* text) {
    auto* b = new QPushButton(qs(text), this);
    b->setAutoDefault(false);
    Remember(b, id);
    if (layout) layout->addWidget(b);
    return b;
}

// The new figure is moved by the offset, which the pages take from the centre of its chart. A null
// figure is ignored, so what the Create methods return can be passed straight in.
void ZvStatisticsPage::Place(ZmObject* figure, gdi_point offset) {
    if (!figure) return;
    figure->Move(offset.x, offset.y);
    ZmModelManager::GetObjectDatabase()->AddObject(figure, 1);
    figure->Update();
    zc_window().invalidate_view();
}

// The page's own drawing tool is enough for a 1, even with no chart selected yet. With another
// tool the current selection is put to OnSelectionChanged, and without a tool manager the answer
// is 0.
int ZvStatisticsPage::AnswerTool(bool own_tool) {
    if (own_tool) return 1;
    ZcControllerManager* m = tools();
    return m ? OnSelectionChanged(m->GetSelection()->GetContainer()) : 0;
}

// Used after a chart's propertyPage has changed: selecting it once more lets the pages look at the
// chart again, and the page with the new number takes over.
void ZvStatisticsPage::Reselect(ZmObject* chart) {
    if (ZcControllerManager* m = tools()) m->GetSelection()->SelectOnly(chart);
}

// ---- the axis page ----

namespace {

// Ties a check box to the setting it stands for through a pointer to member, so building, loading
// and storing can run over one table. A new switch needs a row there and a place in OnInitDialog.
struct axis_check {
    int id;
    const char* text;
    int32_t ZmAxisSettings::*field;
};

// OnInitDialog picks rows by position: 0 to 3 belong to both axes, 4 to 7 to the x axis, 8 to 11
// to the y axis. A row inserted in between shifts the boxes after it into other places and groups.
const axis_check kAxisChecks[] = {
    {2968, "表示", &ZmAxisSettings::axesVisible},       {2969, "矢印", &ZmAxisSettings::arrowsVisible},
    {2970, "xyO", &ZmAxisSettings::axisNamesVisible},   {2971, "格子", &ZmAxisSettings::gridVisible},
    {2974, "表示", &ZmAxisSettings::xAxisVisible},      {2975, "単位", &ZmAxisSettings::xUnitVisible},
    {2977, "目盛り", &ZmAxisSettings::xTicksVisible},   {2604, "目盛り(数値)", &ZmAxisSettings::xLabelsVisible},
    {2605, "表示", &ZmAxisSettings::yAxisVisible},      {2606, "単位", &ZmAxisSettings::yUnitVisible},
    {2607, "目盛り", &ZmAxisSettings::yTicksVisible},   {2608, "目盛り(数値)", &ZmAxisSettings::yLabelsVisible},
};

// The blank first item stands for -1 decimals, so the index is the number plus one: -1 is index 0,
// 2 is index 3 and 5 is index 6, the last.
QComboBox* decimals_combo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->addItem(QString());
    for (const char* t : {"0", "1", "2", "3", "4", "5"})
        c->addItem(qs(t));
    return c;
}

}  // namespace

bool ZvDrawStatisticsAxisDialog::OnInitDialog() {
    // Starting values for the time before a graph is loaded; OnSelectionChanged replaces both with
    // the graph's own.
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
    // Two boxes to a row: 0 and 1 go into row 0, 2 and 3 into row 1.
    for (int i = 0; i < 4; ++i)
        check(all, kAxisChecks[i], i / 2, i % 2);
    auto* colour = new ZvComboBox(this);
    Remember(colour, 2972);
    all->addWidget(new QLabel(qs("色"), this), 2, 0);
    all->addWidget(colour, 2, 1);
    all->addWidget(AddButton(nullptr, 2957, "フォント変更"), 3, 0, 1, 2);
    QGridLayout* x = group("x軸");
    check(x, kAxisChecks[4], 0, 0);
    check(x, kAxisChecks[5], 1, 0);
    QLineEdit* xu = number_edit(this, 8);
    Remember(xu, 2976);
    x->addWidget(xu, 1, 1);
    check(x, kAxisChecks[6], 2, 0);
    check(x, kAxisChecks[7], 2, 1);
    QComboBox* xd = decimals_combo(this);
    Remember(xd, 1004);
    x->addWidget(new QLabel(qs("小数点以下桁数"), this), 3, 0);
    x->addWidget(xd, 3, 1);
    auto* layout = new QComboBox(this);
    layout->addItem(qs("通常"));
    layout->addItem(qs("互い違い"));
    Remember(layout, 1005);
    x->addWidget(new QLabel(qs("目盛り表示"), this), 4, 0);
    x->addWidget(layout, 4, 1);
    QGridLayout* y = group("y軸");
    check(y, kAxisChecks[8], 0, 0);
    check(y, kAxisChecks[9], 1, 0);
    QLineEdit* yu = number_edit(this, 8);
    Remember(yu, 2978);
    y->addWidget(yu, 1, 1);
    check(y, kAxisChecks[10], 2, 0);
    check(y, kAxisChecks[11], 2, 1);
    QComboBox* yd = decimals_combo(this);
    Remember(yd, 1006);
    y->addWidget(new QLabel(qs("小数点以下桁数"), this), 3, 0);
    y->addWidget(yd, 3, 1);
    auto* row = new QHBoxLayout;
    AddButton(row, 2979, "戻る");
    AddButton(row, 2980, "更新");
    top->addLayout(row);
    top->addStretch(1);
    // Button finds these by id, so the connections come after the buttons have been made; an id
    // not yet filed would give connect a null sender.
    connect(Button(2957), &QPushButton::clicked, this, [this] { ChangeFont(); });
    connect(Button(2979), &QPushButton::clicked, this, [this] { Back(); });
    connect(Button(2980), &QPushButton::clicked, this, [this] { Apply(); });
    return true;
}

// The axis page serves charts of any class derived from ZmStatisticsAxisGraph, so it asks by class
// and not by one type id as Target does. Different kinds of chart may be selected together as long
// as each has axes; the last figure is the one edited.
ZmStatisticsAxisGraph* ZvDrawStatisticsAxisDialog::Graph() const {
    if (figures_.empty()) return nullptr;
    for (ZmObject* o : figures_)
        if (!dynamic_cast<ZmStatisticsAxisGraph*>(o)) return nullptr;
    return static_cast<ZmStatisticsAxisGraph*>(figures_.back());
}

int ZvDrawStatisticsAxisDialog::OnSelectionChanged(ZmGroup* selection) {
    // Cleared first, so that an empty selection leaves no figure behind for a later Apply to write
    // to.
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmStatisticsAxisGraph* g = Graph();
    // Answers when the graph stands on page 1, the axis page. The test for control 2968 covers a
    // call made before OnInitDialog, when there are no fields to fill yet.
    if (!g || g->propertyPage != 1 || !Control(2968)) return 0;
    previous_ = g->previousPropertyPage;
    const ZmAxisSettings s = g->CurrentAxisSettings();
    for (const axis_check& c : kAxisChecks)
        Check(c.id)->setChecked(s.*c.field != 0);
    Edit(2976)->setText(zv_from_model(s.xUnit));
    Edit(2978)->setText(zv_from_model(s.yUnit));
    // Clamped so that a stored number outside the list still shows an item: 9 decimals would ask
    // for index 10 and get 6, the item "5".
    Combo(1004)->setCurrentIndex(std::clamp(s.xDecimals + 1, 0, 6));
    Combo(1006)->setCurrentIndex(std::clamp(s.yDecimals + 1, 0, 6));
    Combo(1005)->setCurrentIndex(std::clamp(s.xLabelLayout, 0, 1));
    static_cast<ZvComboBox*>(Control(2972))->SelectColor(s.lineColour);
    font_ = s.font;
    font_colour_ = s.fontColour;
    return 1;
}

void ZvDrawStatisticsAxisDialog::ChangeFont() {
    // Changes the page's own copy; the graph gets font and colour from the next Apply.
    choose_font(this, font_, font_colour_);
}

bool ZvDrawStatisticsAxisDialog::Apply() {
    ZmStatisticsAxisGraph* g = Graph();
    if (!g) return false;
    // Starts from the graph's present settings and overwrites what the page shows, so members
    // without a control keep their values.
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
    // The settings go in before labels and tick values are built, and the graph is updated last,
    // when its parts are there.
    g->ApplyAxisSettings(s);
    g->BuildAxisLabels();
    g->BuildAxisValues();
    g->Update();
    zc_window().invalidate_view();
    return true;
}

// Stores the page, then returns to the page the graph came from. A previous page of 1 would be
// this page again, so it becomes 0, the chart's main page; 2 leads back to the frequency polygon
// page.
void ZvDrawStatisticsAxisDialog::Back() {
    Apply();
    if (ZmStatisticsAxisGraph* g = Graph()) {
        zv_return_from_axis_page(*g, previous_ == 1 ? 0 : previous_);
        Reselect(g);
    }
}

// ---- the histogram page ----

bool ZvDrawHistgramDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(qs("ﾃﾞｰﾀ"), this));
    data_ = new QComboBox(this);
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
    AddButton(cl, 2947, "下の表を更新");
    grid_ = new ZvClassIntervalGrid(this);
    Remember(grid_, 2948);
    grid_->setMinimumHeight(140);
    cl->addWidget(grid_);
    auto* rows = new QHBoxLayout;
    AddButton(rows, 2949, "追加");
    AddButton(rows, 2950, "削除");
    AddButton(rows, 3000, "別窓");
    cl->addLayout(rows);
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
        commands->addWidget(AddButton(nullptr, id, text), i / 2, i % 2);
        ++i;
    }
    top->addLayout(commands);
    top->addStretch(1);
    // Placeholders until a histogram is loaded. An interval of 0 does not pass interval_ok, so
    // Apply with nothing loaded stops at its first check.
    start->setText("0");
    width->setText("0");
    interval->setText("0");
    shown_->setChecked(true);
    zv_setup_class_table(*grid_, kZvClassPageColumnWidths, kZvClassAlignments, kZvClassHeadingAlignments);
    // 1 lets a column be typed in, 0 does not. The fourth column holds the frequencies: they are
    // counted from the series here, and become editable when the histogram owns its data.
    grid_->SetColumnKinds({1, 0, 1, 0});
    grid_->SetGrow(true);
    // The grid calls this after an edit, and OnCellEdited then recounts against the changed class
    // limits.
    grid_->edited = [this] { OnCellEdited(); };
    // activated comes from a choice by the user, so setting the index while a histogram is loaded
    // does not run OnDataChanged a second time.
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

int ZvDrawHistgramDialog::OnControllerChanged(ZcController* controller) {
    // Becomes null as soon as another tool is active, so the pointer doubles as the flag for the
    // page's own tool.
    tool_ = dynamic_cast<ZcDrawHistogramController*>(controller);
    return AnswerTool(tool_ != nullptr);
}

ZmHistogram* ZvDrawHistgramDialog::Histogram() const {
    return static_cast<ZmHistogram*>(Target(ZmHistogram::kTypeId));
}

ZpStatisticsData* ZvDrawHistgramDialog::ChosenSeries() const {
    return data_ ? series_of(data_) : nullptr;
}

int ZvDrawHistgramDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmHistogram* h = Histogram();
    if (!h || !grid_) return 0;
    // A histogram that owns its data has typed frequencies instead of observed values. This flag
    // decides what the page may do: frequencies are then not recounted, and choosing a series or
    // building classes is switched off.
    frequency_entry_ = h->OwnsStatisticsData();
    if (h->propertyPage != 0) return 0;
    loading_ = true;
    Edit(2962)->setText(zv_from_model(h->startValue.GetText()));
    Edit(2946)->setText(zv_from_model(h->classWidth.GetText()));
    Edit(2968)->setText(zv_from_model(h->scaleInterval.GetText()));
    shown_->setChecked(h->showBars != 0);
    // One colour box serves two graphs: the first polygon's line colour wins over the bars' fill,
    // and white stands in when there is neither. Apply writes back in the same order of
    // preference.
    gdi_color colour = h->BarGraph() ? h->BarGraph()->FillColour() : gdi_rgb(255, 255, 255);
    if (!h->PolygonGraphs().empty()) colour = h->PolygonGraphs()[0]->LineColour();
    colour_->SelectColor(colour);
    fill_series(data_, h->Data());
    const std::vector<ZpStatisticsData*> shown = h->GetDataSeries();
    // Shows the histogram's first series, or the chooser's first item when that series is missing
    // from the data figure; an empty chooser gets -1.
    const int at = shown.empty() ? -1 : index_of(data_, shown[0]);
    data_->setCurrentIndex(at >= 0 ? at : (data_->count() ? 0 : -1));
    grid_->SetColumnKinds({1, 0, 1, frequency_entry_ ? 1 : 0});
    zv_show_class_table(*grid_, h->Classes());
    loading_ = false;
    // Called by hand because the index was set without activated. It enables the controls, gives
    // the histogram the series now shown and counts the table's frequencies.
    OnDataChanged();
    return 1;
}

// With typed frequencies the series chooser, the polygon page, the class building and the caption
// are off, while the table stays usable even without a series. Otherwise the controls in both id
// lists wait for a chosen series.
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

// The chosen series goes into the histogram at once, while the recounted classes stay in the grid
// until Apply. CountFrequencies fills in the frequencies of the list it is given, so the list is
// read, counted and shown again.
void ZvDrawHistgramDialog::OnDataChanged() {
    Enable();
    ZmHistogram* h = Histogram();
    ZpStatisticsData* s = ChosenSeries();
    if (!h || !s) return;
    h->SetDataSeries({s});
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    if (!frequency_entry_) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
    h->Update();
    zc_window().invalidate_view();
}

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
    // An empty table has its heading and one blank row: 1 + 1 < 2 is false. One class makes three
    // rows and the test true, which tells zv_build_classes that there are classes to lose, so that
    // it can ask first.
    const bool has = grid_->GetFixedRows() + 1 < grid_->GetRows();
    // The maximum is that of the whole data figure, so the classes reach far enough for each of
    // its series. With start 0, width 10 and maximum 47 five classes come back. Any result but
    // built, such as after a No to a question, leaves the table as it is.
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
    // The blank class goes in before the current one. On a row past the last class nothing is
    // inserted, and the table is just shown again.
    if (zv_current_class_row(*grid_, index) && index < int(classes.size()))
        classes.insert(classes.begin() + index, zv_empty_class());
    zv_show_class_table(*grid_, classes);
}

void ZvDrawHistgramDialog::DeleteClass() {
    zv_delete_class_row(*grid_);
}

void ZvDrawHistgramDialog::SeparateWindow() {
    ZmHistogram* h = Histogram();
    const ZpObservedValue maximum = h && h->Data() ? h->Data()->GetMaximum() : ZpObservedValue();
    // The window works on a copy of the table, which comes back on OK alone. Without a data figure
    // the maximum is an empty value.
    ZvDrawStatisticsClassInfoDialog dialog(frequency_entry_, text_of(Edit(2962)), text_of(Edit(2946)), maximum,
                                           zv_read_class_table(*grid_, true), ChosenSeries(), window());
    if (zv_statistics_runners::class_info(dialog) != QDialog::Accepted) return;
    zv_show_class_table(*grid_, dialog.GetClasses());
}

bool ZvDrawHistgramDialog::Apply() {
    // Checked before anything is written, so a refused interval leaves the histogram as it was.
    if (!interval_ok(Edit(2968))) return false;
    ZmHistogram* h = Histogram();
    if (!h) return false;
    h->SetStartValue(ZpObservedValue(text_of(Edit(2962))));
    h->SetClassWidth(ZpObservedValue(text_of(Edit(2946))));
    h->showBars = shown_->isChecked() ? 1 : 0;
    h->SetScaleInterval(ZpObservedValue(text_of(Edit(2968))));
    const std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    ZpStatisticsData* s = ChosenSeries();
    // Typed frequencies are turned into the series' values first, so that the graphs rebuilt below
    // find values that agree with the class list.
    if (frequency_entry_ && s) zv_rebuild_series_from_frequencies(*s, classes);
    h->SetClassList(classes);
    h->RebuildGraphs();
    const gdi_color colour = colour_->GetSelectedColor();
    // The colour is set after RebuildGraphs, on the graphs that exist then; set earlier, it could
    // be lost with graphs that are replaced.
    if (!h->PolygonGraphs().empty()) h->PolygonGraphs()[0]->SetLineColor(colour);
    else if (h->BarGraph()) h->BarGraph()->SetFillColor(colour);
    h->BuildAxisLabels();
    h->Update();
    // In frequency-entry mode the series' values may have changed above, and other graphs of the
    // same data figure can depend on them.
    if (h->Data()) h->Data()->RefreshGraphs();
    zc_window().invalidate_view();
    return true;
}

void ZvDrawHistgramDialog::PlaceCaption() {
    // Stores the page's edits first, so that the caption is made and placed from the histogram's
    // current state.
    Apply();
    ZmHistogram* h = Histogram();
    ZpStatisticsData* s = ChosenSeries();
    if (!h || !s) return;
    Place(ZmStatisticsAxisGraph::CreateCaption(s, caption_font(), kCaptionColour), h->GetCenter());
}

void ZvDrawHistgramDialog::PlaceMode() {
    Apply();
    if (ZmHistogram* h = Histogram()) Place(h->CreateModeString(ChosenSeries()), h->GetCenter());
}

void ZvDrawHistgramDialog::PlaceTable() {
    Apply();
    if (ZmHistogram* h = Histogram()) Place(h->CreateFrequencyTable(ChosenSeries()), h->GetCenter());
}

// The selector is the number the pages compare with propertyPage: 1 is the axis page, 2 the
// frequency polygon page. Edits are stored before the switch, as the next selection reloads the
// fields.
void ZvDrawHistgramDialog::SwitchTo(int selector) {
    Apply();
    if (ZmHistogram* h = Histogram()) {
        zv_switch_settings_page(*h, selector);
        Reselect(h);
    }
}

// ---- the frequency polygon page ----

namespace {

// The position plus one is the line style the polygon gets: the first item, the solid line, is
// style 1 and the fifth is style 5.
QComboBox* style_combo(QWidget* parent) {
    auto* c = new QComboBox(parent);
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
    list_ = new QListWidget(this);
    Remember(list_, 2941);
    list_->setMinimumHeight(100);
    bl->addWidget(list_);
    auto* row = new QHBoxLayout;
    AddButton(row, 2980, "追加");
    AddButton(row, 2981, "削除");
    bl->addLayout(row);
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
        commands->addWidget(AddButton(nullptr, id, text), i / 2, i % 2);
        ++i;
    }
    top->addLayout(commands);
    top->addStretch(1);
    // The list is also cleared and filled by code; loading_ keeps those row changes from storing
    // the controls into a record they do not belong to.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_) Show(true);
    });
    connect(Button(2980), &QPushButton::clicked, this, [this] { AddPolygons(); });
    connect(Button(2981), &QPushButton::clicked, this, [this] { DeletePolygon(); });
    connect(Button(2959), &QPushButton::clicked, this, [this] { Apply(); });
    connect(Button(2985), &QPushButton::clicked, this, [this] { SwitchTo(0); });
    connect(Button(2965), &QPushButton::clicked, this, [this] { SwitchTo(1); });
    // The list row doubles as the index into records_, which is kept in step with the list. A
    // record without a series has a blank row and nothing to make a caption from.
    connect(Button(2565), &QPushButton::clicked, this, [this] {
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
    // The histogram tool alone is enough here. With another tool the answer is 0 at once, without
    // the look at the current selection that AnswerTool would take.
    return dynamic_cast<ZcDrawHistogramController*>(controller) ? 1 : 0;
}

ZmHistogram* ZvDrawFrequencyLineDialog::Histogram() const {
    return static_cast<ZmHistogram*>(Target(ZmHistogram::kTypeId));
}

int ZvDrawFrequencyLineDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmHistogram* h = Histogram();
    if (!h || h->propertyPage != 2 || !list_) return 0;
    loading_ = true;
    list_->clear();
    records_.clear();
    // Series and graph with the same index form one polygon, so the loop ends with the shorter
    // list. The records and list rows follow the same order, and from here on the page finds a
    // polygon by its row.
    for (size_t i = 0; i < h->PolygonSeries().size() && i < h->PolygonGraphs().size(); ++i) {
        ZmHistgramLineGraph* g = h->PolygonGraphs()[i];
        record r;
        r.series = h->PolygonSeries()[i];
        r.colour = g->LineColour();
        // Style 1 is index 0, and a style of 0 is lifted to the first item too. The width below
        // works alike: zv_width_index is negative for a width that is not on the list.
        r.style = std::max(0, g->LineStyle() - 1);
        r.marker = g->showMarkers;
        r.width = std::max(0, zv_width_index(g->LineWidth()));
        records_.push_back(r);
        list_->addItem(r.series ? zv_from_model(r.series->GetName()) : QString());
    }
    // The controls belong to no record yet, so nothing left over from the previous histogram can
    // be stored into the new records.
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
    // Needs a data figure with at least one series to choose from, and stops at 999 polygons.
    Button(2980)->setEnabled(h && h->Data() && !h->Data()->series.empty() && h->PolygonSeries().size() < 999);
    Button(2981)->setEnabled(r >= 0);
}

// shown_ is the record whose values the controls hold, which is the old row when the list has
// already moved on. Going from row 0 to row 2 stores the controls into record 0, then makes shown_
// 2 and loads record 2. With store false the first part is skipped, for controls that belong to no
// record.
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
    // Without a row, width, style and marker go to plain values while the colour box keeps its
    // colour; Enable has already switched all of them off.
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
    // Each new polygon is the last in the histogram, so back() is its graph. The record reads its
    // looks from there and is added at the end too, which keeps the indexes equal.
    for (ZpStatisticsData* s : dialog.chosen) {
        h->AddFrequencyPolygon(s);
        ZmHistgramLineGraph* g = h->PolygonGraphs().back();
        record r;
        r.series = s;
        r.colour = g->LineColour();
        r.width = std::max(0, zv_width_index(g->LineWidth()));
        r.style = std::max(0, g->LineStyle() - 1);
        r.marker = g->showMarkers;
        records_.push_back(r);
        list_->addItem(zv_from_model(s->GetName()));
    }
    list_->setCurrentRow(list_->count() - 1);
    loading_ = false;
    // shown_ still names the row from before, so its unsaved edits go into its record before the
    // last added polygon is loaded.
    Show(true);
    h->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyLineDialog::DeletePolygon() {
    ZmHistogram* h = Histogram();
    const int r = list_->currentRow();
    if (!h || r < 0) return;
    if (zv_show_message(kZvMsgDeleteSeries, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) != ZV_ID_OK) return;
    h->RemoveFrequencyPolygonAt(r);
    loading_ = true;
    // Polygon, list row and record leave together, or later rows would point at the wrong one.
    // takeItem hands the item to the caller, who has to delete it.
    delete list_->takeItem(r);
    records_.erase(records_.begin() + r);
    list_->setCurrentRow(zv_list_selection_after(r, list_->count()));
    loading_ = false;
    // After deleting row 1 of three, the former record 2 is record 1. Storing the controls under
    // the old shown_ would overwrite it with the deleted polygon's looks, so nothing is stored
    // this time.
    shown_ = -1;
    Show(false);
    h->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyLineDialog::Apply() {
    // Puts the controls' present values into the current record, which no row change has stored
    // yet.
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
        // Set in each pass, so the last polygon's looks are what remains in the shared defaults.
        ZmHistogramAttribute::defaults& d = ZmHistogramAttribute::Defaults();
        d.polygonColour = r.colour;
        d.polygonWidth = zv_width_of_index(r.width);
        d.polygonStyle = r.style + 1;
        d.polygonMarker = r.marker;
    }
    h->Update();
    zc_window().invalidate_view();
}

// Selector 0 leads back to the histogram page, 1 to the axis page.
void ZvDrawFrequencyLineDialog::SwitchTo(int selector) {
    Apply();
    if (ZmHistogram* h = Histogram()) {
        zv_switch_settings_page(*h, selector);
        Reselect(h);
    }
}

// ---- the box plot page ----

namespace {

// The same pattern as on the axis page, with the pointers aimed at flags of the plot itself, so
// loading and storing touch the plot directly and not a copy of its settings.
struct box_check {
    int id;
    const char* text;
    int32_t ZmBoxAndWhiskerPlot::*field;
};

// OnInitDialog hides the first six rows and lays out the last two. Two rows carry the same text,
// 平均値: 2601 switches showMean, 2603 showMeanMark.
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

bool ZvDrawBoxAndWhiskerPlotDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    auto* refs = new QGroupBox(qs("参照"), this);
    auto* rl = new QVBoxLayout(refs);
    list_ = new QListWidget(this);
    Remember(list_, 2941);
    list_->setMinimumHeight(80);
    rl->addWidget(list_);
    auto* row = new QHBoxLayout;
    AddButton(row, 2980, "追加");
    AddButton(row, 2981, "削除");
    rl->addLayout(row);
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
        auto* c = new QCheckBox(qs(kBoxChecks[i].text), this);
        // A hidden box still takes part in loading and Apply, so the plot's flag passes through it
        // unchanged.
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
    for (auto [id, text] : buttons) {
        commands->addWidget(AddButton(nullptr, id, text), i / 2, i % 2);
        ++i;
    }
    top->addLayout(commands);
    top->addStretch(1);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Enable(); });
    connect(Button(2980), &QPushButton::clicked, this, [this] { AddSeries(); });
    connect(Button(2981), &QPushButton::clicked, this, [this] { DeleteSeries(); });
    // Relies on the six ids being consecutive. id is captured by value, so each button keeps its
    // own after the loop has moved on.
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

ZmBoxAndWhiskerPlot* ZvDrawBoxAndWhiskerPlotDialog::Plot() const {
    return static_cast<ZmBoxAndWhiskerPlot*>(Target(ZmBoxAndWhiskerPlot::kTypeId));
}

// A missing series still gets a blank row, so the row number equals the index in Series(). The
// first row becomes current; Enable is called here as well for the case that the row did not
// change, as with a list that stays empty.
void ZvDrawBoxAndWhiskerPlotDialog::FillList() {
    list_->clear();
    if (ZmBoxAndWhiskerPlot* p = Plot())
        for (ZpStatisticsData* s : p->Series())
            list_->addItem(s ? zv_from_model(s->GetName()) : QString());
    list_->setCurrentRow(list_->count() ? 0 : -1);
    Enable();
}

void ZvDrawBoxAndWhiskerPlotDialog::Enable() {
    ZmBoxAndWhiskerPlot* p = Plot();
    const int r = list_->currentRow();
    const bool chosen = p && r >= 0 && size_t(r) < p->Series().size() && p->Series()[size_t(r)];
    for (int id : {2966, 2967, 2968, 2969, 2970, 2971, 2565})
        Button(id)->setEnabled(chosen);
    Button(2980)->setEnabled(p && p->Data() && !p->Data()->series.empty() && p->Series().size() < 999);
    Button(2981)->setEnabled(r >= 0);
}

int ZvDrawBoxAndWhiskerPlotDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    if (selection) figures_ = selection->Children();
    ZmBoxAndWhiskerPlot* p = Plot();
    if (!p || p->propertyPage != 0 || !list_) return 0;
    Edit(2986)->setText(zv_from_model(p->axisMinimum.GetText()));
    Edit(2987)->setText(zv_from_model(p->scaleInterval.GetText()));
    for (const box_check& c : kBoxChecks)
        static_cast<QCheckBox*>(Control(c.id))->setChecked(p->*c.field != 0);
    static_cast<QComboBox*>(Control(2992))->setCurrentIndex(std::clamp(p->orientation, 0, 1));
    FillList();
    return 1;
}

bool ZvDrawBoxAndWhiskerPlotDialog::Apply() {
    // Comes before the first write, so a refused interval changes neither the plot nor the
    // defaults.
    if (!interval_ok(Edit(2987))) return false;
    ZmBoxAndWhiskerPlot* p = Plot();
    if (!p) return false;
    p->SetAxisMinimum(ZpObservedValue(text_of(Edit(2986))));
    p->SetScaleInterval(ZpObservedValue(text_of(Edit(2987))));
    for (const box_check& c : kBoxChecks)
        p->*c.field = static_cast<QCheckBox*>(Control(c.id))->isChecked() ? 1 : 0;
    p->orientation = std::max(0, static_cast<QComboBox*>(Control(2992))->currentIndex());
    // The defaults are copied from the plot and not from the fields, so they hold what the setters
    // made of the typed text. They are shared, so the plot applied last decides them.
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

// Takes the series out of this plot by its row; the data figure's own list is not touched here.
// The page's list is then refilled from the plot, which sets the row numbers right again.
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

void ZvDrawBoxAndWhiskerPlotDialog::PlaceValue(int button) {
    Apply();
    ZmBoxAndWhiskerPlot* p = Plot();
    const int r = list_->currentRow();
    if (!p || r < 0 || size_t(r) >= p->Series().size() || !p->Series()[size_t(r)]) return;
    ZpStatisticsData* s = p->Series()[size_t(r)];
    ZmStatisticsNumericString* made = nullptr;
    // The ids are those connected in OnInitDialog: 2966 to 2970 have their cases, and 2971, the
    // mean, is what is left for default. A further button needs a case of its own, or it would
    // place the mean.
    switch (button) {
        case 2966: made = p->CreateMinimumString(s); break;
        case 2967: made = p->CreateFirstQuartileString(s); break;
        case 2968: made = p->CreateMedianString(s); break;
        case 2969: made = p->CreateThirdQuartileString(s); break;
        case 2970: made = p->CreateMaximumString(s); break;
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
        zv_switch_settings_page(*p, 1);
        Reselect(p);
    }
}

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
    // Makes one axis group. The four ids file its controls, so both axes share the layout while
    // Apply can tell their fields apart.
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

ZmScatterDiagram* ZvDrawScatterDiagramDialog::Diagram() const {
    return static_cast<ZmScatterDiagram*>(Target(ZmScatterDiagram::kTypeId));
}

void ZvDrawScatterDiagramDialog::Enable() {
    Button(2966)->setEnabled(series_of(x_) != nullptr);
    Button(2967)->setEnabled(series_of(y_) != nullptr);
}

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
    // A point size that is not among the listed widths leaves the box at its former item.
    if (const int i = zv_width_index(d->pointSize); i >= 0) size_->setCurrentIndex(i);
    fill_series(x_, d->Data());
    fill_series(y_, d->Data());
    const std::vector<ZpStatisticsData*> s = d->GetDataSeries();
    // The first series is x, the second y. With one series in the diagram, y has none to look up
    // and shows the chooser's first item instead.
    const int xi = s.empty() ? -1 : index_of(x_, s[0]);
    const int yi = s.size() >= 2 ? index_of(y_, s[1]) : -1;
    x_->setCurrentIndex(xi >= 0 ? xi : (x_->count() ? 0 : -1));
    y_->setCurrentIndex(yi >= 0 ? yi : (y_->count() ? 0 : -1));
    loading_ = false;
    OnSeriesChosen();
    return 1;
}

// Hands over both series whichever chooser was used, since their order says which is x; an empty
// chooser passes null. The diagram changes at once, while minimum, interval and tick counts wait
// for Apply.
void ZvDrawScatterDiagramDialog::OnSeriesChosen() {
    if (ZmScatterDiagram* d = Diagram()) {
        d->SetDataSeries({series_of(x_), series_of(y_)});
        d->BuildAxisLabels();
        d->Update();
        zc_window().invalidate_view();
    }
    Enable();
}

bool ZvDrawScatterDiagramDialog::Apply() {
    // The tick counts are whole numbers within 1 to 50, as the class
    // library's checks read them.
    zv_data_exchange dx;
    int xc = 0, yc = 0;
    // Both counts are read and checked before the diagram is touched. 0 or 51 is out of range; the
    // exchange then holds the field to focus and the message to show.
    dx.Int(2559, Edit(2559)->text().toStdString(), xc);
    dx.IntRange(2559, xc, ZmScatterDiagram::kMinTicks, ZmScatterDiagram::kMaxTicks);
    dx.Int(2562, Edit(2562)->text().toStdString(), yc);
    dx.IntRange(2562, yc, ZmScatterDiagram::kMinTicks, ZmScatterDiagram::kMaxTicks);
    if (dx.Failed()) {
        if (QWidget* w = Control(dx.field)) w->setFocus();
        zv_show_message(dx.message, ZV_MB_OK, ZV_MB_ICONWARNING);
        return false;
    }
    // The test stops at the first bad interval, so a single message appears even if both are
    // wrong.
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
    d->xTickCount = xc;
    d->yTickCount = yc;
    d->pointSize = zv_width_of_index(size_->currentIndex());
    d->BuildAxisLabels();
    d->Update();
    zc_window().invalidate_view();
    return true;
}

void ZvDrawScatterDiagramDialog::PlaceCaption(bool x) {
    Apply();
    ZmScatterDiagram* d = Diagram();
    ZpStatisticsData* s = series_of(x ? x_ : y_);
    if (!d || !s) return;
    Place(ZmStatisticsAxisGraph::CreateCaption(s, caption_font(), kCaptionColour), d->GetCenter());
}

void ZvDrawScatterDiagramDialog::SwitchToAxis() {
    // A refused field keeps the user on this page, with the focus in that field and the diagram's
    // page unchanged.
    if (!Apply()) return;
    if (ZmScatterDiagram* d = Diagram()) {
        zv_switch_settings_page(*d, 1);
        Reselect(d);
    }
}

// ---- the frequency table page ----

namespace {

struct table_check {
    int id;
    const char* text;
    int32_t ZmFrequencyTable::*field;
};

// 2958 is loaded and stored with the others but laid out apart, in the frame group, so the loop
// that places the check boxes skips it.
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
    list_ = new QListWidget(this);
    Remember(list_, 2941);
    list_->setMinimumHeight(60);
    rl->addWidget(list_);
    auto* row = new QHBoxLayout;
    AddButton(row, 2942, "追加");
    AddButton(row, 2943, "削除");
    rl->addLayout(row);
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
    AddButton(cl, 2947, "下の表を更新");
    grid_ = new ZvClassIntervalGrid(this);
    Remember(grid_, 2948);
    grid_->setMinimumHeight(140);
    cl->addWidget(grid_);
    auto* rows = new QHBoxLayout;
    AddButton(rows, 2949, "追加");
    AddButton(rows, 2950, "削除");
    AddButton(rows, 3000, "別窓");
    cl->addLayout(rows);
    top->addWidget(classes);
    auto* shown = new QGroupBox(qs("表示"), this);
    auto* sl = new QGridLayout(shown);
    int i = 0;
    for (const table_check& c : kTableChecks) {
        if (c.id == 2958) continue;
        auto* b = new QCheckBox(qs(c.text), this);
        Remember(b, c.id);
        sl->addWidget(b, i / 2, i % 2);
        ++i;
        // The unit's text field takes the cell after its check box and counts as a cell too: 階級 is
        // at 0,0, 単位 at 0,1, its field at 1,0 and 階級値 at 1,1. Six cells leave i at 6, which puts
        // the font button in row 4.
        if (c.id == 2952) {
            QLineEdit* unit = new QLineEdit(this);
            unit->setMaxLength(8);
            Remember(unit, 2563);
            sl->addWidget(unit, i / 2, i % 2);
            ++i;
        }
    }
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
    // The column kinds are set later, in OnSelectionChanged, where it is known whether the table
    // owns its data.
    zv_setup_class_table(*grid_, kZvClassPageColumnWidths, kTableAlignments, kTableHeadingAlignments);
    grid_->SetGrow(true);
    grid_->edited = [this] { OnCellEdited(); };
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
    tool_ = dynamic_cast<ZcDrawFrequencyTableController*>(controller);
    return AnswerTool(tool_ != nullptr);
}

ZmFrequencyTable* ZvDrawFrequencyTableDialog::Table() const {
    return static_cast<ZmFrequencyTable*>(Target(ZmFrequencyTable::kTypeId));
}

// The list row is the index into the table's Series(). Null comes back before the list exists,
// with no table or no row chosen, and for a row past the end.
ZpStatisticsData* ZvDrawFrequencyTableDialog::ChosenSeries() const {
    ZmFrequencyTable* t = Table();
    const int r = list_ ? list_->currentRow() : -1;
    return t && r >= 0 && size_t(r) < t->Series().size() ? t->Series()[size_t(r)] : nullptr;
}

void ZvDrawFrequencyTableDialog::FillList(int select) {
    // Clearing and filling would otherwise fire currentRowChanged and run OnSeriesChosen on a
    // half-filled list. Since the signal stays away, whoever calls FillList calls OnSeriesChosen
    // afterwards.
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
    own_ = t->OwnsStatisticsData();
    Edit(2944)->setText(zv_from_model(t->name));
    Edit(2945)->setText(zv_from_model(t->startValue.GetText()));
    Edit(2946)->setText(zv_from_model(t->classWidth.GetText()));
    for (const table_check& c : kTableChecks)
        static_cast<QCheckBox*>(Control(c.id))->setChecked(t->*c.field != 0);
    Edit(2563)->setText(zv_from_model(t->unit));
    t->GetFont(font_, font_colour_);
    if (const int i = zv_width_index(t->LineWidth()); i >= 0) width_->setCurrentIndex(i);
    grid_->SetColumnKinds({1, 0, 1, own_ ? 1 : 0});
    // In frequency-entry mode per_series_ keeps one class list per series, in the order of
    // Series(): the same classes, with that series' frequencies counted from its values. Otherwise
    // it stays empty and the grid is recounted on demand. A missing series gets its entry as well,
    // or the later ones would be off by one.
    per_series_.clear();
    if (own_)
        for (ZpStatisticsData* s : t->Series()) {
            std::vector<ZmClassInterval> c = t->Classes();
            if (s) s->CountFrequencies(c);
            per_series_.push_back(std::move(c));
        }
    FillList(0);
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
    // Adding means two things. With own data a new series is named and created, so the data figure
    // may have none yet; otherwise one is picked from its list, which must not be empty.
    Button(2942)->setEnabled(t && t->Data() && t->Series().size() < 999 && (own_ || !t->Data()->series.empty()));
    Button(2943)->setEnabled(chosen);
}

// With own data the grid switches to the stored list of the chosen row. Otherwise the classes stay
// and the frequencies are counted anew for the chosen series.
void ZvDrawFrequencyTableDialog::OnSeriesChosen() {
    Enable();
    const int r = list_->currentRow();
    if (own_) {
        if (r >= 0 && size_t(r) < per_series_.size()) zv_show_class_table(*grid_, per_series_[size_t(r)]);
        return;
    }
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
}

// The classes are common to the series, the frequencies are not. The chosen series takes the grid
// as it is; the others take its classes but keep their own frequencies by position, 0 where they
// have none. If the grid has three classes and another series the frequencies 4 and 6, that series
// gets 4, 6 and 0; a shorter grid drops the surplus.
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
        // Stored before the grid is shown again, so the edit is already in per_series_ when
        // another row is chosen.
        StoreGridForChosen();
        zv_show_class_table(*grid_, zv_read_class_table(*grid_, true));
        return;
    }
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(classes);
    zv_show_class_table(*grid_, classes);
}

void ZvDrawFrequencyTableDialog::GenerateClasses() {
    ZmFrequencyTable* t = Table();
    if (!t || !t->Data()) return;
    std::vector<ZmClassInterval> built;
    const bool has = grid_->GetFixedRows() + 1 < grid_->GetRows();
    // The upper end is the table's own maximum here, not the data figure's as on the histogram
    // page.
    if (zv_build_classes(text_of(Edit(2945)), text_of(Edit(2946)), t->GetMaximum(), has, built) !=
        zv_class_build::built)
        return;
    if (!own_)
        if (ZpStatisticsData* s = ChosenSeries()) s->CountFrequencies(built);
    zv_show_class_table(*grid_, built);
}

void ZvDrawFrequencyTableDialog::InsertClass() {
    std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, true);
    int index = 0;
    if (!zv_current_class_row(*grid_, index) || index >= int(classes.size())) return;
    classes.insert(classes.begin() + index, zv_empty_class());
    // StoreGridForChosen matches frequencies by position, so the blank class has to enter each
    // list at the same index. With frequencies 4 and 6, an insertion at 1 gives 4, blank, 6;
    // without it the 6 would land on the new class.
    if (own_)
        for (std::vector<ZmClassInterval>& list : per_series_)
            if (index <= int(list.size())) list.insert(list.begin() + index, zv_empty_class());
    zv_show_class_table(*grid_, classes);
}

void ZvDrawFrequencyTableDialog::DeleteClass() {
    int index = 0;
    // The index is read before the deletion, which may move the current row. If the grid deletes
    // nothing, the stored lists are left alone too and still match it.
    if (!zv_current_class_row(*grid_, index)) return;
    if (!zv_delete_class_row(*grid_)) return;
    if (own_)
        for (std::vector<ZmClassInterval>& list : per_series_)
            if (index < int(list.size())) list.erase(list.begin() + index);
}

void ZvDrawFrequencyTableDialog::AddSeries() {
    ZmFrequencyTable* t = Table();
    if (!t || !t->Data()) return;
    // The count before adding is the row of the first series added, which FillList is asked to
    // select.
    const int first_new = int(t->Series().size());
    if (own_) {
        ZvDrawStatisticsDataNameInputDialog dialog(window());
        if (zv_statistics_runners::name(dialog) != QDialog::Accepted) return;
        // The data figure takes over the new series, and the table refers to it by the pointer
        // returned. The entry pushed to per_series_ below lines up with the series' place at the
        // end of the table.
        ZpStatisticsData* s = t->Data()->AddSeries(std::make_unique<ZpStatisticsData>(dialog.name, 0));
        t->AddDataSeries(s);
        std::vector<ZmClassInterval> classes = zv_read_class_table(*grid_, false);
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
    // Kept before the removal, after which index r no longer names this series. The table lets go
    // of the pointer before the data figure deletes the series, and the search goes by address
    // because the two lists need not have the same order.
    ZpStatisticsData* s = t->Series()[size_t(r)];
    t->RemoveDataSeriesAt(r);
    // A series picked from a data figure that the table does not own is merely taken out of the
    // table; with own data it is deleted from the data figure as well.
    if (own_ && t->Data()) {
        for (size_t i = 0; i < t->Data()->series.size(); ++i)
            if (t->Data()->series[i] == s) {
                t->Data()->DeleteSeriesAt(int(i));
                break;
            }
        if (size_t(r) < per_series_.size()) per_series_.erase(per_series_.begin() + r);
    }
    FillList(r);
    // OnSeriesChosen does not empty the grid by itself: with no series left it would keep the old
    // rows.
    if (list_->count() == 0) zv_show_class_table(*grid_, {});
    OnSeriesChosen();
    t->Update();
    zc_window().invalidate_view();
}

void ZvDrawFrequencyTableDialog::SeparateWindow() {
    ZmFrequencyTable* t = Table();
    if (!t) return;
    // With typed frequencies the window's build controls are off, so it gets an empty maximum;
    // otherwise it gets the table's own, to build classes up to.
    ZvDrawStatisticsClassInfoDialog dialog(own_, text_of(Edit(2945)), text_of(Edit(2946)),
                                           own_ ? ZpObservedValue() : t->GetMaximum(),
                                           zv_read_class_table(*grid_, true), ChosenSeries(), window());
    if (zv_statistics_runners::class_info(dialog) != QDialog::Accepted) return;
    zv_show_class_table(*grid_, dialog.GetClasses());
    // The window's result went into the grid alone, so per_series_ has to catch up with it.
    if (own_) StoreGridForChosen();
}

void ZvDrawFrequencyTableDialog::ChangeFont() {
    choose_font(this, font_, font_colour_);
}

bool ZvDrawFrequencyTableDialog::Apply() {
    // No field is refused on this page; false means that no table is selected.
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
    if (own_) {
        // Takes in the cells shown now, then gives each series values made from its own
        // frequencies. k runs over both lists in step and stops with the shorter; a missing series
        // is passed over.
        StoreGridForChosen();
        for (size_t k = 0; k < per_series_.size() && k < t->Series().size(); ++k)
            if (ZpStatisticsData* s = t->Series()[k]) zv_rebuild_series_from_frequencies(*s, per_series_[k]);
    }
    t->SetClasses(classes);
    t->SetLineWidth(zv_width_of_index(width_->currentIndex()));
    // The applied table's looks, its name, start value and class width included, become the shared
    // defaults, read back from the table where it has the value.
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
    Apply();
    // The series may be null when no row is chosen; Place in turn does nothing with a null figure.
    if (ZmFrequencyTable* t = Table()) Place(t->CreateHistogram(ChosenSeries()), t->GetCenter());
}

void ZvDrawFrequencyTableDialog::PlaceMode() {
    Apply();
    if (ZmFrequencyTable* t = Table()) Place(t->CreateModeString(ChosenSeries()), t->GetCenter());
}

// ---- registration ----

void RegisterStatisticsPages() {
    // Guards the page list, which is shared and would otherwise get each page twice. The entries
    // hold factories, so a page is made when its factory is called and not here.
    static bool done = false;
    InstallStatisticsDialogs();
    if (done) return;
    done = true;
    std::vector<zv_figure_page_entry>& pages = FigurePropertyPages();
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawStatisticsDataDialog>(); }, true,
         true});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawFrequencyTableDialog>(); }, true,
         true, true});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawHistgramDialog>(); }, true, true,
         true});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawFrequencyLineDialog>(); }, true,
         false});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawBoxAndWhiskerPlotDialog>(); },
         true, true});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawScatterDiagramDialog>(); }, true,
         true});
    pages.push_back(
        {[]() -> std::unique_ptr<ZvPropertyDialog> { return std::make_unique<ZvDrawStatisticsAxisDialog>(); }, true,
         false});
}
