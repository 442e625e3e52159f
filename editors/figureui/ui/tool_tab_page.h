// A tab page of the figure editor's palettes: a grid of palette buttons in
// two columns, one per entry {command id, icon id}, each captioned with the
// tool tip part of its command's string. A click sends the command to the
// frame; a double click sends it once. The select bar and the favourites bar build their pages from it.
#pragma once

#include <vector>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/uncloseable_dialog.h"

struct zv_tool_entry {
    int command;
    int icon;
};

class ZvDrawToolTabPage : public ZvUncloseableDialog {
  public:
    // Button sizes for 96 dots per inch, scaled for the screen; kind 0 or 1
    // (any other kind makes no buttons).
    ZvDrawToolTabPage(std::vector<zv_tool_entry> entries, int page_id, int button_width, int button_height,
                      int kind, QWidget* parent = nullptr);
    int PageId() const { return page_id_; }
    const std::vector<ZvReplicableCommandButton*>& Buttons() const { return buttons_; }
    // Makes the buttons (the dialog's initialisation).
    void OnInitDialog();

  private:
    std::vector<zv_tool_entry> entries_;
    int page_id_;
    int width_, height_, kind_;
    std::vector<ZvReplicableCommandButton*> buttons_;
};

// The screen's scale: logical dots per inch of the primary screen / 96.
double zv_screen_scale();
