/*
 * Holds what the statistics pages have in common: helpers that make and read controls, and the
 * base class whose map ties numeric ids to widgets. A page fills that map through Remember while
 * it builds its controls, and Control and Button look widgets up in it later. Target turns the
 * remembered selection into the one figure to edit, Place adds a newly made figure to the drawing,
 * and Reselect selects a chart again after its settings page has changed. RegisterStatisticsPages
 * puts the pages' factories into the shared list of figure pages.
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

// Dialogs are run through these replaceable functions, so a caller that must not open a window can
// set its own and return Accepted or Rejected itself.
std::function<int(ZvDrawStatisticsDataSelectDialog&)> zv_statistics_runners::select =
    [](ZvDrawStatisticsDataSelectDialog& d) { return d.exec(); };
std::function<int(ZvDrawStatisticsDataNameInputDialog&)> zv_statistics_runners::name =
    [](ZvDrawStatisticsDataNameInputDialog& d) { return d.exec(); };
std::function<int(ZvDrawStatisticsClassInfoDialog&)> zv_statistics_runners::class_info =
    [](ZvDrawStatisticsClassInfoDialog& d) { return d.exec(); };

namespace {

const char* const kWidthItems[] = {"0.25 mm", "0.5 mm", "1.0 mm", "1.5 mm", "2.0 mm"};

}  // namespace

namespace zv_statistics_page {

QComboBox* width_combo(QWidget* parent) {
    auto* c = new QComboBox(parent);
    for (const char* t : kWidthItems)
        c->addItem(qs(t));
    return c;
}

QLineEdit* number_edit(QWidget* parent, int max) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(max);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

std::string text_of(const QLineEdit* e) {
    return zv_to_model(e->text());
}

// The caption font the pages hand the charts: "ＭＳ ゴシック", height -10.
zm_logfont caption_font() {
    zm_logfont f;
    f.lfHeight = -10;
    f.lfCharSet = 128;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 0;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName(zv_to_model(qs("ＭＳ ゴシック")));
    return f;
}

ZcControllerManager* tools() {
    return ZpSingleton<ZcControllerManager>::Exists() ? ZcControllerManager::GetInstance() : nullptr;
}

// Runs the font dialog on a font whose height is in points; true on OK.
bool choose_font(QWidget* parent, zm_logfont& font, gdi_color& colour) {
    zm_logfont shown = font;
    const int dpi = 96;
    // Points to pixels at 96 dpi, with half the divisor added for rounding: height -10 gives -(960
    // + 36) / 72 = -13. The way back is (13 * 72 + 48) / 96 = 10, so an unchanged font keeps its
    // size.
    shown.lfHeight = -((-font.lfHeight) * dpi + 36) / 72;
    ZvFontDialog dialog(&shown, 0, dpi, parent);
    dialog.SetColor(colour);
    // Cancel returns before font and colour are touched, as the dialog worked on a copy.
    if (dialog.DoModal() != 1) return false;
    font = dialog.GetLogFont();
    font.lfHeight = -(((font.lfHeight < 0 ? -font.lfHeight : font.lfHeight) * 72 + dpi / 2) / dpi);
    colour = dialog.GetColor();
    return true;
}

void fill_series(QComboBox* combo, ZmStatisticsData* data) {
    combo->clear();
    if (!data) return;
    for (ZpStatisticsData* s : data->series)
        combo->addItem(zv_from_model(s->GetName()), QVariant::fromValue(static_cast<void*>(s)));
}

ZpStatisticsData* series_of(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? nullptr : static_cast<ZpStatisticsData*>(combo->currentData().value<void*>());
}

int index_of(QComboBox* combo, const ZpStatisticsData* s) {
    // Series are compared by address, so two series with the same name stay apart.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).value<void*>() == s) return i;
    return -1;
}

// Refuses an interval of 0 or less: the message with the focus in its field.
bool interval_ok(QLineEdit* field) {
    if (ZpObservedValue(text_of(field)).GetValue() > 0) return true;
    field->setFocus();
    zv_show_message(kZvMsgTickInterval, ZV_MB_OK);
    return false;
}

}  // namespace zv_statistics_page

using namespace zv_statistics_page;

// ---- the base ----

QPushButton* ZvStatisticsPage::Button(int id) const {
    return dynamic_cast<QPushButton*>(Control(id));
}

QWidget* ZvStatisticsPage::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

ZmObject* ZvStatisticsPage::Target(int type) const {
    if (figures_.empty()) return nullptr;
    // One figure of another type makes the whole selection unfit; with two of the right type the
    // last is the one edited.
    for (ZmObject* o : figures_)
        if (o->GetTypeId() != type) return nullptr;
    return figures_.back();
}

void ZvStatisticsPage::Remember(QWidget* w, int id) {
    SetControlId(w, id);
    controls_[id] = w;
}

QPushButton* ZvStatisticsPage::AddButton(QLayout* layout, int id, const char* text) {
    auto* b = new QPushButton(qs(text), this);
    // A QDialog's push buttons are auto-default otherwise, and Return in an edit field would press
    // one.
    b->setAutoDefault(false);
    Remember(b, id);
    if (layout) layout->addWidget(b);
    return b;
}

// The list has the fixed id 2941, while the two button ids come from the caller, because pages may
// number these buttons differently.
QListWidget* ZvStatisticsPage::AddSeriesList(QBoxLayout* layout, int height, int add_id, int remove_id) {
    auto* list = new QListWidget(this);
    Remember(list, 2941);
    list->setMinimumHeight(height);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    AddButton(row, add_id, "追加");
    AddButton(row, remove_id, "削除");
    layout->addLayout(row);
    return list;
}

// The ids here are fixed, so a page can hold one such block; a second would take over the first
// one's entries in controls_. Column widths, column kinds and the edited callback are left to the
// caller.
ZvClassIntervalGrid* ZvStatisticsPage::AddClassGrid(QBoxLayout* layout) {
    AddButton(layout, 2947, "下の表を更新");
    auto* grid = new ZvClassIntervalGrid(this);
    Remember(grid, 2948);
    grid->setMinimumHeight(140);
    layout->addWidget(grid);
    auto* rows = new QHBoxLayout;
    AddButton(rows, 2949, "追加");
    AddButton(rows, 2950, "削除");
    AddButton(rows, 3000, "別窓");
    layout->addLayout(rows);
    return grid;
}

void ZvStatisticsPage::Place(ZmObject* figure, gdi_point offset) {
    // A maker's null result ends here, so callers can pass it on unchecked.
    if (!figure) return;
    figure->Move(offset.x, offset.y);
    ZmModelManager::GetObjectDatabase()->AddObject(figure, 1);
    figure->Update();
    zc_window().invalidate_view();
}

int ZvStatisticsPage::AnswerTool(bool own_tool) {
    if (own_tool) return 1;
    // Without the page's own tool the present selection decides, so a chart that is still selected
    // can keep its page.
    ZcControllerManager* m = tools();
    return m ? OnSelectionChanged(m->GetSelection()->GetContainer()) : 0;
}

void ZvStatisticsPage::Reselect(ZmObject* chart) {
    if (ZcControllerManager* m = tools()) m->GetSelection()->SelectOnly(chart);
}

// ---- registration ----

void RegisterStatisticsPages() {
    static bool done = false;
    // Runs on each call, ahead of the guard; the pages below are added once, or they would appear
    // twice.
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
