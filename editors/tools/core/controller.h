// The root of every tool of the editors. A tool is one object of a class
// derived from ZcController; exactly one is current at a time (the
// controller manager's). Each tool keeps a command map, filled when it is
// activated, that binds command ids to the tools they switch to: a command
// the tool does not handle itself switches to its bound tool, and the
// bound tool's availability enables the command.
#pragma once

#include <cstdint>
#include <map>

#include "editors/figure/figure_events.h"

// What a command-state query sets: enabled or not, and the check mark;
// untouched fields stay -1 and leave the item as it was.
struct ZcCmdUI {
    uint32_t id = 0;
    int enabled = -1;
    int check = -1;
    void Enable(bool on = true) { enabled = on ? 1 : 0; }
    void SetCheck(int state) { check = state; }
};

class ZcController {
  public:
    ZcController() = default;
    virtual ~ZcController() = default;
    ZcController(const ZcController&) = delete;
    ZcController& operator=(const ZcController&) = delete;

    virtual int IsAvailable() { return 1; }
    // Once, after the tool table made the tool, and once before it deletes it.
    virtual void Initialise(int) {}
    virtual void Finalise(int) {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Each answers nonzero when it handled the query or the command.
    virtual int OnUpdateCommand(uint32_t id, ZcCmdUI* ui);
    virtual int OnCommand(uint32_t id);
    // 1 when the tool takes right clicks as mouse events (the drawing view
    // then opens no context menu).
    virtual int HandlesRightButton() { return 0; }
    // The step of a step-guided tool (0 before the first step and for tools
    // without steps): past its first step the drawing view opens no context
    // menu.
    virtual int CurrentGuidanceStep() { return 0; }
    // 1 for the tools that edit a text in place: while one is current the
    // selection handles are not drawn.
    virtual int EditsText() { return 0; }

    // Binds the command to a tool unless it is bound already (the first
    // binding stays); a tool that does not exist binds nothing.
    void BindCommand(uint32_t id, ZcController* tool);
    ZcController* BoundTool(uint32_t id) const;

  private:
    std::map<uint32_t, ZcController*> commands_;
};

// The receivers of tool changes (the property bar, the guidance bar, the
// palettes).
class ZcControllerEventReceiver : public ZpEventReceiver {
  public:
    // The current tool (or none) is about to be replaced.
    virtual void OnControllerLeaving(ZcController*) {}
    // A tool (or none) has become current.
    virtual void OnControllerChanged(ZcController*) {}
    // The tool's step guidance changed.
    virtual void OnGuidanceChanged(ZcController*) {}
};
