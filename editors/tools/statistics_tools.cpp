/*
 * Places a statistics data figure, or a chart drawn from one, with a single click. Activation
 * prepares a figure that the tool owns; the click sets it at the point, hands it to the database,
 * selects it, and returns to the neutral tool. Chart tools look for a data figure in the selection
 * when they are activated, so it has to be selected beforehand, and they check at the click that
 * it still exists. A histogram without one asks for a series name through a dialog function that
 * can be replaced.
 */
#include "editors/tools/statistics_tools.h"

#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/graph_controller.h"
#include "editors/tools/place_tool_support.h"

using namespace zc_place_tool;

namespace {

zc_data_name_runner& name_runner() {
    // A local static is built on first use, so a runner can be set from another file's start-up
    // code whatever the order of initialisation.
    static zc_data_name_runner r;
    return r;
}

}  // namespace

void zc_set_data_name_runner(zc_data_name_runner r) {
    name_runner() = std::move(r);
}

bool zc_run_data_name_dialog(std::string& name) {
    // With no runner set the answer is false, the same as a cancelled dialog, and callers need no
    // separate case.
    return name_runner() ? name_runner()(name) : false;
}

// ---- the click tools' base ----

ZcStatisticsClickController::ZcStatisticsClickController() {
    owner = this;
}

void ZcStatisticsClickController::Begin(uint32_t command, int guidance) {
    // The command id kept here is what OnCommand and OnUpdateCommand compare against, so each tool
    // calls this from its Activate before it can recognise its own command.
    command_ = command;
    guidance_id = guidance;
    tool_name_id = int(command);
    declared_steps = 1;
    ForgetParsedText();
    SetStep(1);
}

void ZcStatisticsClickController::Activate() {
    ZcGeneralController::Activate();
    zc_hook_views(this, registered_, true);
}

void ZcStatisticsClickController::Deactivate() {
    zc_hook_views(this, registered_, false);
}

int ZcStatisticsClickController::OnCommand(uint32_t id) {
    // The tool's own command is tried first; the general handling runs only when that one did not
    // take it.
    return zc_own_command(id, command_) || ZcGeneralController::OnCommand(id);
}

int ZcStatisticsClickController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, command_, ui) || ZcGeneralController::OnUpdateCommand(id, ui);
}

void ZcStatisticsClickController::OnSetCursor(gdi_point*, gdi_dc*) {
    views().SetCursor(zv_cursor::cross);
}

// ---- 102: the data figure ----

ZcDrawStatisticsDataController::~ZcDrawStatisticsDataController() {
    release(prepared_);
}

void ZcDrawStatisticsDataController::Activate() {
    ZcStatisticsClickController::Activate();
    Begin(kCommand, kGuidance);
    // Drops a figure left from an earlier activation before the pointer is overwritten, which
    // would otherwise lose it.
    release(prepared_);
    prepared_ = create<ZmStatisticsData>(ZmStatisticsData::kTypeId);
}

void ZcDrawStatisticsDataController::Deactivate() {
    release(prepared_);
    ZcStatisticsClickController::Deactivate();
}

void ZcDrawStatisticsDataController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!prepared_) return;
    ZmStatisticsData* data = prepared_;
    // Ownership passes to the database, so the member is cleared first: a later Deactivate or the
    // destructor then releases only a figure that was not placed.
    prepared_ = nullptr;
    data->InitializeAt(x, y);
    database().AddObject(data, 1);
    data->Update();
    manager().GetSelection()->SelectOnly(data);
    prepared_ = create<ZmStatisticsData>(ZmStatisticsData::kTypeId);
    // The selection tool shows the data page of the new figure.
    manager().SetNeutral();
}

// ---- the chart tools' base ----

ZmStatisticsData* ZcDrawStatisticsGraphController::FindSelectedData() {
    ZcSelection* selection = manager().GetSelection();
    // The first data figure in selection order wins when several are selected. The type id is
    // compared before the cast down, so other figures and objects that are not figures are passed
    // over.
    for (ZmObject* o : selection->GetFigures())
        if (auto* f = dynamic_cast<ZmFigure*>(o); f && f->GetTypeId() == ZmStatisticsData::kTypeId)
            return static_cast<ZmStatisticsData*>(f);
    return nullptr;
}

int ZcDrawStatisticsGraphController::IsAvailable() {
    return FindSelectedData() ? 1 : 0;
}

void ZcDrawStatisticsGraphController::Activate() {
    ZcStatisticsClickController::Activate();
    // Looked up once: selecting something else afterwards does not change the chart's source. The
    // pointer is borrowed, and derived tools must call this before Begin, because their guidance
    // may depend on the result.
    data_ = FindSelectedData();
}

template <class Chart>
ZcDrawStatisticsChartController<Chart>::~ZcDrawStatisticsChartController() {
    release(pending_);
}

template <class Chart>
void ZcDrawStatisticsChartController<Chart>::Prepare() {
    release(pending_);
    // Each chart tool has to call Prepare when activated; without a pending chart OnClick returns
    // at once.
    pending_ = create<Chart>(Chart::kTypeId);
}

template <class Chart>
void ZcDrawStatisticsChartController<Chart>::Deactivate() {
    release(pending_);
    ZcStatisticsClickController::Deactivate();
}

template <class Chart>
void ZcDrawStatisticsChartController<Chart>::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!pending_) return;
    Chart* chart = pending_;
    pending_ = nullptr;
    // The data figure may have gone while the tool was current.
    if (data_ && !database().Contains(data_)) data_ = nullptr;
    // If the data figure was deleted after activation, the pointer has just been cleared, and the
    // chart is set up as if none had been selected.
    chart->InitializeAt(x, y, data_);
    // Runs between setting up the chart and adding it, so whatever the hook changes is in place
    // before the database receives the chart.
    BeforeAdd(chart);
    database().AddObject(chart, 1);
    chart->Update();
    manager().GetSelection()->SelectOnly(chart);
    pending_ = create<Chart>(Chart::kTypeId);
    manager().SetNeutral();
}

// The template's members are defined in this source file, so other files can link only against the
// charts instantiated here. A new chart type needs its own line.
template class ZcDrawStatisticsChartController<ZmFrequencyTable>;
template class ZcDrawStatisticsChartController<ZmHistogram>;
template class ZcDrawStatisticsChartController<ZmBoxAndWhiskerPlot>;
template class ZcDrawStatisticsChartController<ZmScatterDiagram>;

void ZcDrawFrequencyTableController::Activate() {
    ZcDrawStatisticsGraphController::Activate();
    // The guidance differs with and without a data figure, which is why the lookup above has to
    // come first.
    Begin(kCommand, data_ ? 61495 : 61496);
    Prepare();
}

void ZcDrawHistogramController::Activate() {
    ZcDrawStatisticsGraphController::Activate();
    Begin(kCommand, data_ ? 61495 : 61496);
    Prepare();
}

void ZcDrawHistogramController::BeforeAdd(ZmHistogram* chart) {
    // Asks only when there is no data figure, which includes one deleted since activation, and
    // when the chart has a data object to hold the new series.
    if (data_ || !chart->Data()) return;
    // Without data the histogram keeps a series of its own, named by the
    // teacher; cancelled, it is placed without one.
    std::string name;
    if (!zc_run_data_name_dialog(name)) return;
    // The unique_ptr gives the series to the chart's data; s is only a borrowed pointer, used to
    // choose it for display.
    ZpStatisticsData* s = chart->Data()->AddSeries(std::make_unique<ZpStatisticsData>(name, 0));
    chart->SetDataSeries({s});
}

void ZcDrawBoxAndWhiskerPlotController::Activate() {
    ZcDrawStatisticsGraphController::Activate();
    // One guidance id is used here whether or not a data figure was found.
    Begin(kCommand, 61495);
    Prepare();
}

void ZcDrawScatterDiagramController::Activate() {
    ZcDrawStatisticsGraphController::Activate();
    Begin(kCommand, 61495);
    Prepare();
}

void zc_register_statistics_tools(ZcControllerTable& table) {
    // Each entry pairs a tool's code with a function that makes a new controller per call; the int
    // it receives is not used.
    table.RegisterTool(ZcDrawStatisticsDataController::kCode,
                       [](int) -> ZcController* { return new ZcDrawStatisticsDataController; });
    table.RegisterTool(ZcDrawAverageController::kCode, [](int) -> ZcController* { return new ZcDrawAverageController; });
    table.RegisterTool(ZcDrawFrequencyTableController::kCode,
                       [](int) -> ZcController* { return new ZcDrawFrequencyTableController; });
    table.RegisterTool(ZcDrawHistogramController::kCode,
                       [](int) -> ZcController* { return new ZcDrawHistogramController; });
    table.RegisterTool(ZcDrawBoxAndWhiskerPlotController::kCode,
                       [](int) -> ZcController* { return new ZcDrawBoxAndWhiskerPlotController; });
    table.RegisterTool(ZcDrawScatterDiagramController::kCode,
                       [](int) -> ZcController* { return new ZcDrawScatterDiagramController; });
    table.RegisterTool(ZcDrawNumberLineController::kCode,
                       [](int) -> ZcController* { return new ZcDrawNumberLineController; });
    table.RegisterTool(ZcDrawRotationAxisController::kCode,
                       [](int) -> ZcController* { return new ZcDrawRotationAxisController; });
    table.RegisterTool(ZcDrawNumericStringController::kCode,
                       [](int) -> ZcController* { return new ZcDrawNumericStringController; });
}
