// The editor's frame as its bars and pages reach it: every command a page
// or button produces goes first to the frame, which offers it to the
// current tool (the controller manager) before anything else; the bars ask
// the frame for their commands' states; a control under the pointer shows
// its prompt in the frame's status bar.
#pragma once

#include "editors/tools/core/controller.h"

class ZvFrameSink {
  public:
    virtual ~ZvFrameSink() = default;
    // True when someone handled the command.
    virtual bool SendCommand(int id);
    // True when a handler answered the state query; an unhandled command is
    // disabled (paste too, unless a tool enables it).
    virtual bool UpdateCommand(int id, ZcCmdUI& ui);
    // The status bar shows the prompt of a string id (its text before the
    // first line break).
    virtual void SetStatusPrompt(int string_id) { (void)string_id; }
};

// The frame in use: the program's once set, else one that routes to the
// controller manager and has no status bar.
ZvFrameSink& zv_frame();
void zv_set_frame(ZvFrameSink* frame);
