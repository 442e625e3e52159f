// The base of the tools that build a figure from the mouse: the receivers
// it registers with the view manager while it is current, the fix-start and
// fix-length options, the step guidance (the tool's instructions split into
// numbered steps and a hint), the step bar's buttons, undo while drawing,
// the XOR feedback convention and the captions of lengths while dragging.
//
// Feedback is drawn on the view's client device with a dotted grey pen,
// no brush, the XOR-pen mix and a transparent background: drawing the same
// feedback twice erases it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/general_controller.h"

class ZcDrawGuidanceAttribute {
  public:
    virtual ~ZcDrawGuidanceAttribute() = default;
    int cancel_allowed = 1;
    int second_flag = 1;
    int guidance_shown = 1;
    int guidance_id = 32889;
    int tool_name_id = 0;
    int declared_steps = 0;
    ZcController* owner = nullptr;

    int CurrentStep() const { return step_; }
    // The current step; the guidance bar hears of every change.
    void SetStep(int step);
    int InProgress() const { return in_progress_; }
    void SetInProgress(int on);
    // The text of a step (-1: the current one) with the hint after it;
    // empty outside the steps. When the tool's declared step count differs
    // from its instructions' the text says so first.
    std::string GetStepText(int index);
    // The text after the first line break of the tool's tool tip.
    std::string GetToolName() const;
    // The instructions are split again at the next step text (a tool whose
    // guidance string changed between uses).
    void ForgetParsedText() { parsed_ = false; }

  private:
    void Parse();
    int step_ = 0;
    int in_progress_ = 0;
    bool parsed_ = false;
    std::vector<std::string> steps_;
    std::string hint_;
};

// A program's guidance texts, looked up before the string table: ids that
// the program's string table gives to other texts (none: the tables only).
struct zv_string_entry;
void zc_set_guidance_strings(const zv_string_entry* table, int size);
// The guidance text of an id.
std::string_view zc_guidance_string(int id);

// The process-wide defaults the next drawing tool starts with.
struct zc_draw_defaults {
    static inline int fix_start = 0;
    static inline int fix_length = 0;
};

class ZcDrawController : public ZcGeneralController,
                         public ZvViewEventReceiver,
                         public ZvMouseEventReceiver,
                         public ZcDrawGuidanceAttribute,
                         public ZvGuidanceStepDlgEventReceiver {
  public:
    ZcDrawController();
    void Activate() override;
    void Deactivate() override;
    int CurrentGuidanceStep() override { return CurrentStep(); }

    // ---- the tool options ----
    virtual int CanFixStart() { return 1; }
    virtual int SetFixStart(int on) {
        fix_start_ = on;
        return 1;
    }
    int GetFixStart() const { return fix_start_; }
    virtual int CanFixLength() { return 1; }
    virtual int SetFixLength(int on) {
        fix_length_ = on;
        return 1;
    }
    int GetFixLength() const { return fix_length_; }

    // Undo while drawing: only before the first step is past.
    int CanUndo() override;
    int Undo() override;

    // The tool's points cleared, step 1.
    virtual void Reset() {}

    // ---- the view ----
    void OnDrawForeground(gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;
    // ---- the step bar ----
    void OnStepBack() override {}
    void OnCancelDrawing() override;
    void OnStepExtra() override { Reset(); }

    // Draws the tool's feedback once (XOR: again to erase it) on the
    // device, or on a client device of the active view when none is given.
    void DrawFeedbackXor(gdi_dc* dc);

    // The small dotted grey cross that marks a clicked point, of the same
    // size on the screen whatever the zoom (XOR: again to erase it).
    static void DrawPointMark(gdi_dc* dc, int32_t x, int32_t y);

  protected:
    int fix_start_ = 0;
    int fix_length_ = 0;
    bool registered_ = false;
};

// The XOR pen and brush of the feedback on a device; restores what was
// selected before when it goes.
class zc_xor_feedback {
  public:
    explicit zc_xor_feedback(gdi_dc& dc);
    ~zc_xor_feedback();
    zc_xor_feedback(const zc_xor_feedback&) = delete;
    zc_xor_feedback& operator=(const zc_xor_feedback&) = delete;

  private:
    gdi_dc& dc_;
    gdi_pen pen_;
    gdi_brush brush_;
    int rop_;
    int bk_;
};

// The length of a segment in centimetres, "%.1fcm", at its midpoint.
std::string zc_length_caption(gdi_point a, gdi_point b);
void DrawLengthCaption(gdi_dc* dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Text inverted onto the device at a model point (drawn twice it is gone).
void DrawXorText(gdi_dc* dc, const std::string& text, int32_t x, int32_t y);
