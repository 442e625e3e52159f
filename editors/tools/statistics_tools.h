// The click-to-place tools of the statistics palette and their kin: the
// statistics data tool (102) places the data figure that holds the series
// and hands over to the selection tool with it selected; the chart tools
// (frequency table 104, histogram 105, box plot 106, scatter diagram 107)
// build on ZcDrawStatisticsGraphController, which keeps the data figure
// selected first when the tool was chosen, place one chart bound to it and
// hand over with the chart selected. A histogram placed without data asks
// for the name of its own series. The number line (99) and the rotation
// symbol (101) are drawing tools whose pending figure stays selected for
// the pages; the formula tool (82) places an empty formula and goes on to
// the formula editing tool (85) on it.
//
// The name dialog is a window: the program installs the function that runs
// it (zc_set_data_name_runner); without one the dialog answers Cancel.
#pragma once

#include <functional>
#include <string>

#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/general_controller.h"
#include "editors/tools/draw_controller.h"

class ZcControllerTable;
class ZmBoxAndWhiskerPlot;
class ZmFrequencyTable;
class ZmHistogram;
class ZmNumberLine;
class ZmNumericString;
class ZmRotationAxis;
class ZmScatterDiagram;
class ZmStatisticsData;

// Runs the data name dialog with the name preset; true for OK with the
// name typed.
using zc_data_name_runner = std::function<bool(std::string& name)>;
void zc_set_data_name_runner(zc_data_name_runner runner);
bool zc_run_data_name_dialog(std::string& name);

// The grid control the frequency-table and histogram pages use is the
// program's own, so those tools are always available.
inline bool zc_grid_control_available() {
    return true;
}

// The base of the click tools on the statistics palette: the receivers
// while current, the tool's command and its one-step guidance.
class ZcStatisticsClickController : public ZcGeneralController,
                                    public ZvViewEventReceiver,
                                    public ZvMouseEventReceiver,
                                    public ZcDrawGuidanceAttribute,
                                    public ZvGuidanceStepDlgEventReceiver {
  public:
    ZcStatisticsClickController();
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    int CurrentGuidanceStep() override { return CurrentStep(); }
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;

  protected:
    // The command, guidance string and the one step; the text is split
    // again, as the chart tools change their guidance between uses.
    void Begin(uint32_t command, int guidance);
    uint32_t command_ = 0;
    bool registered_ = false;
};

class ZcDrawStatisticsDataController : public ZcStatisticsClickController {
  public:
    static constexpr int kCode = 102;
    static constexpr uint32_t kCommand = 33035;
    static constexpr int kGuidance = 61494;
    ~ZcDrawStatisticsDataController() override;
    int IsAvailable() override { return 1; }
    void Activate() override;
    void Deactivate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmStatisticsData* Prepared() const { return prepared_; }

  private:
    ZmStatisticsData* prepared_ = nullptr;
};

class ZcDrawStatisticsGraphController : public ZcStatisticsClickController {
  public:
    // Only while a statistics data figure is selected.
    int IsAvailable() override;
    void Activate() override;
    // The first selected figure, in selection order, that is a statistics
    // data figure; none without one.
    static ZmStatisticsData* FindSelectedData();
    ZmStatisticsData* Data() const { return data_; }

  protected:
    ZmStatisticsData* data_ = nullptr;
};

// The one-click chart of a figure type: the pending chart (not selected)
// placed at the click, bound to the recorded data figure.
template <class Chart>
class ZcDrawStatisticsChartController : public ZcDrawStatisticsGraphController {
  public:
    ~ZcDrawStatisticsChartController() override;
    void Deactivate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    Chart* Pending() const { return pending_; }

  protected:
    void Prepare();
    // What the chart does before it is added (the histogram's name).
    virtual void BeforeAdd(Chart* chart) { (void)chart; }
    Chart* pending_ = nullptr;
};

class ZcDrawFrequencyTableController : public ZcDrawStatisticsChartController<ZmFrequencyTable> {
  public:
    static constexpr int kCode = 104;
    static constexpr uint32_t kCommand = 33043;
    int IsAvailable() override { return zc_grid_control_available() ? 1 : 0; }
    void Activate() override;
};

class ZcDrawHistogramController : public ZcDrawStatisticsChartController<ZmHistogram> {
  public:
    static constexpr int kCode = 105;
    static constexpr uint32_t kCommand = 33044;
    int IsAvailable() override { return zc_grid_control_available() ? 1 : 0; }
    void Activate() override;

  protected:
    void BeforeAdd(ZmHistogram* chart) override;
};

class ZcDrawBoxAndWhiskerPlotController : public ZcDrawStatisticsChartController<ZmBoxAndWhiskerPlot> {
  public:
    static constexpr int kCode = 106;
    static constexpr uint32_t kCommand = 33045;
    void Activate() override;
};

class ZcDrawScatterDiagramController : public ZcDrawStatisticsChartController<ZmScatterDiagram> {
  public:
    static constexpr int kCode = 107;
    static constexpr uint32_t kCommand = 33046;
    void Activate() override;
};

// The general tool with nothing of its own (no command reaches it).
class ZcDrawAverageController : public ZcGeneralController {
  public:
    static constexpr int kCode = 103;
};

class ZcDrawNumberLineController : public ZcDrawController {
  public:
    static constexpr int kCode = 99;
    static constexpr uint32_t kCommand = 32999;
    static constexpr int kGuidance = 61468;
    ~ZcDrawNumberLineController() override;
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmNumberLine* Pending() const { return pending_; }
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }

  private:
    ZmNumberLine* pending_ = nullptr;
    gdi_point point_{};
};

class ZcDrawRotationAxisController : public ZcDrawController {
  public:
    static constexpr int kCode = 101;
    static constexpr uint32_t kCommand = 33032;
    static constexpr int kGuidance = 101;
    // The second point from the click: 1.5 mm right, 3.5 mm down.
    static constexpr int32_t kDx = 150, kDy = 350;
    ~ZcDrawRotationAxisController() override;
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmRotationAxis* Pending() const { return pending_; }
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }

  private:
    ZmRotationAxis* pending_ = nullptr;
};

class ZcDrawNumericStringController : public ZcStatisticsClickController {
  public:
    static constexpr int kCode = 82;
    static constexpr uint32_t kCommand = 32825;
    static constexpr uint32_t kEditCommand = 32826;
    static constexpr int kGuidance = 32927;
    ~ZcDrawNumericStringController() override;
    int IsAvailable() override { return 1; }
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmNumericString* Pending() const { return pending_; }

  private:
    ZmNumericString* pending_ = nullptr;
};

void zc_register_statistics_tools(ZcControllerTable& table);
