// The function-graph tools: the coordinate-axis tool (91) places an axis
// with the settings of the axis page and goes on to the graph list; the
// add-graph tool (94) opens the graph dialog for a new group at once; the
// delete-graph tool (95) removes the graph clicked after asking; the
// graph-list tool (96) lists the axis's graphs on its page and opens a
// clicked one for editing; the graph-point tool (97) puts a point graph
// where the teacher clicks. Adding, changing and deleting a graph each
// take one undo snapshot of the drawing first.
#pragma once

#include "editors/tools/graph_controller.h"

class ZmFunctionGroup;

// The question before a graph is deleted.
inline constexpr const char* kZcMsgDeleteGraph = "削除してもよろしいですか？";

class ZcGraphAxisController : public ZcEditGraphController {
  public:
    static constexpr int kCode = kZcGraphAxisTool;
    static constexpr uint32_t kCommand = 32863;
    ~ZcGraphAxisController() override;
    int IsAvailable() override { return 1; }
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;
    ZmAxis* Pending() const { return pending_; }

  private:
    ZmAxis* pending_ = nullptr;
};

class ZcGraphAddGraphController : public ZcGraphController {
  public:
    static constexpr int kCode = kZcGraphAddTool;
    static constexpr uint32_t kCommand = 32864;
    static constexpr int kGuidance = 32964;
    void Activate() override;
    // Opens the dialog for a group (a new one when none) and attaches the
    // graph on OK; the dialog reopens with the retry flag while the graph
    // cannot be drawn, and Cancel releases the group.
    void AddGraph(ZmFunctionGroup* group, int retry);
};

class ZcGraphDeleteGraphController : public ZcGraphController {
  public:
    static constexpr int kCode = kZcGraphDeleteTool;
    static constexpr uint32_t kCommand = 32865;
    static constexpr int kGuidance = 32965;
    void Activate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
};

class ZcGraphListGraphController : public ZcGraphController {
  public:
    static constexpr int kCode = kZcGraphListTool;
    static constexpr uint32_t kCommand = 32866;
    static constexpr int kGuidance = 32960;
    void Activate() override;
    void Deactivate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // The graph dialog for a group, with the group's formula string of its
    // kind as the string the palettes type into while it runs; 1 for OK.
    int ShowListDialog(ZmFunctionGroup* group, int retry);
};

class ZcGraphPointController : public ZcGraphController {
  public:
    static constexpr int kCode = kZcGraphPointTool;
    static constexpr uint32_t kCommand = 33060;
    static constexpr int kGuidance = 32974;
    void Activate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
};

// The first group of the axis whose graph of its own kind lies under the
// point, or none.
ZmFunctionGroup* zc_graph_at(ZmAxis* axis, int32_t x, int32_t y);
// Attaches a group to an axis after one undo snapshot of the drawing.
void zc_attach_graph(ZmAxis* axis, ZmFunctionGroup* group);
// Detaches and releases a group after one undo snapshot of the drawing.
void zc_detach_graph(ZmAxis* axis, ZmFunctionGroup* group);
// Makes the graph-line editing tool current on a group.
void zc_edit_graph(ZmFunctionGroup* group);
