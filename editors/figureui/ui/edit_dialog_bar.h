// The control frame's edit bar: a tab control (id 1005) with one tab,
// "編集", whose page offers Cut, Copy and Paste for the formula. Only the
// page of the selected tab is shown; a tab change the teacher makes ends
// with the neutral tool current. The page's buttons follow their commands'
// states at every idle update of the frame.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "editors/figureui/ui/edit_tab_page.h"
#include "editors/figureui/ui/tab_ctrl.h"

class ZvEditDialogBar : public QWidget {
  public:
    explicit ZvEditDialogBar(ZvViewManager& manager, QWidget* parent = nullptr);
    ~ZvEditDialogBar() override;

    // The one-time initialisation after the bar's window exists.
    void OnInitDialogBar();
    ZvTabCtrl* Tabs() const { return tabs_; }
    const std::vector<ZvEditTabPage*>& Pages() const { return pages_; }
    // The frame's idle update of the bar's controls.
    void OnUpdateCmdUI();
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlacePages();
    void OnTabChanged(int index);

    ZvTabCtrl* tabs_;
    std::vector<ZvEditTabPage*> pages_;
    int shown_ = -1;
    QTimer idle_;
};
