// The edit palette pages' values handed to the transform tools: the rotate
// page's angle into the rotate-left and rotate-right tools, the scaling
// page's percentages and keep check into the scaling tool, and the keep
// checks of the rotate and flip pages into the transforms' settings. The
// tools are looked up in the tool table at each hand-over, so the links
// hold nothing of their own.
#pragma once

// Fills the pages' hooks (the domain page's link is left as it is).
void zv_connect_edit_tools();
