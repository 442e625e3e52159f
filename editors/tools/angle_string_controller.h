// The vertex-name tool (code 98): the teacher writes the names on the text
// page ("ABCD"), picks font and colour there, and clicks a polygon; each
// vertex in turn gets a text figure of the next character (a double-byte
// character whole) just outside it, away from the vertices' centroid. The
// tool keeps a template text figure selected while it is current, so the
// text page's font and colour go into it and every label is its copy. One
// click is one undo step, whatever the number of labels.
#pragma once

#include <string>

#include "editors/tools/edit_string_controller.h"
#include "editors/tools/tool_steps.h"

class ZmPolygon;

inline constexpr const char* kZcMsgSelectPolygon = "多角形を選択してください。";

class ZcDrawAngleStringController : public ZcEditStringController {
  public:
    static constexpr int kCode = 98;
    static constexpr uint32_t kCommand = 33000;
    static constexpr int kGuidance = 61463;

    ~ZcDrawAngleStringController() override;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    // Undo in any step, as the drawing tools.
    int CanUndo() override { return zc_can_undo_in_tool(); }
    int Undo() override { return zc_undo_in_tool(); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // Only a polygon under the resting pointer lights up.
    void Highlight(ZmObject* figure, gdi_point point, gdi_dc* dc) override;
    void OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override {
        ZcGeneralController::OnHover({x, y}, flags, dc);
    }
    bool GetTextRecord(zc_text_record& out) override;

    // The names, Shift-JIS bytes.
    void SetText(const std::string& text) { text_ = text; }
    const std::string& Text() const { return text_; }
    ZmString* Template() const { return template_; }
    ZmPolygon* LastPolygon() const { return polygon_; }
    // How far label i moves to sit outside vertex i of the last polygon:
    // its box centred half its height out from the vertex, away from the
    // vertices' centroid.
    gdi_point LabelPosition(int i, ZmString* label);

  private:
    void Release();
    ZmString* template_ = nullptr;
    std::string text_;
    ZmPolygon* polygon_ = nullptr;
};
