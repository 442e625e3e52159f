// What the graphs ask of the figure editor's window: their messages as the
// editor's message boxes, and the sweep of an implicit curve or a line
// equation behind the progress dialog, which the teacher can cancel.
#pragma once

#include "editors/figure/graphs/function_graph_host.h"

class CKorrinGraphHost : public zm_graph_host {
  public:
    void ShowMessage(const std::string& text) override;
    int RunProgress(const std::string& text, int steps, zm_sweep_link& link) override;
};

// The host of the running program (installed while the window runs).
void InstallGraphHost();
void RemoveGraphHost();
