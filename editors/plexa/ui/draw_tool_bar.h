// The tool category bar docked at the frame's left edge: the 24 coloured
// category tabs (the spacer between the drawing and the graph categories
// cannot be chosen). Choosing a tab announces its category to the frame's
// receivers and makes the selection tool current; each start selects 線.
#pragma once

#include <QDockWidget>
#include <vector>

#include "editors/plexa/ui/color_tab_ctrl.h"

class ZvDrawToolDialogBar : public QDockWidget {
  public:
    static constexpr int kBarId = 135;
    ZvDrawToolDialogBar(float scale, QWidget* parent = nullptr);
    // The command id of the selected category, 0 for none.
    int GetCurrentCategory() const;
    ZvColorTabCtrl* Tabs() const { return tabs_; }

  private:
    ZvColorTabCtrl* tabs_;
    std::vector<int> categories_;
};
