// The base of every page on a tab of the editors' bars (the formula input
// palettes, the figure editor's edit pages, the edit bar's page). A page
// is an uncloseable child dialog and a tool with the tools' defaults; every
// command it produces goes first to the frame, then to the page's own
// handling. While the pointer is over the page the status bar shows the
// idle prompt.
#pragma once

#include <vector>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/tools/core/controller.h"

class ZvEditTabPage : public ZvUncloseableDialog, public ZcController {
  public:
    explicit ZvEditTabPage(int template_id, QWidget* parent = nullptr);
    int TemplateId() const { return template_id_; }
    // The page's window (its controls) is made; the base has none.
    virtual void OnInitDialog() {}
    // A command of one of the page's controls: to the frame first.
    void SendCommand(int id);
    // The page's buttons follow their commands' states as the frame
    // answers them (a command nobody handles greys its button).
    void UpdateCommandStates();
    const std::vector<ZvImageButton*>& CommandButtons() const { return buttons_; }

  protected:
    // The page's own handling, after the frame's.
    virtual void OnPageCommand(int id) { (void)id; }
    // Adds a command button of the page.
    ZvImageButton* AddButton(ZvImageButton* button);
    void enterEvent(QEnterEvent* event) override;

  private:
    int template_id_;
    std::vector<ZvImageButton*> buttons_;
};

// The edit page: paste, cut and copy. The control's edit bar holds it with
// plain icon buttons; the figure editor's select bar with palette buttons
// (kind 0, whose context menu adds them to the favourites) laid out as the
// tool pages' buttons, cut, copy, paste.
class ZvEditDialog : public ZvEditTabPage {
  public:
    explicit ZvEditDialog(QWidget* parent = nullptr);
    // The figure editor's page: its buttons of that palette kind.
    ZvEditDialog(int palette_kind, QWidget* parent);
    void OnInitDialog() override;
    ZvImageButton* Button(int command) const;

  private:
    int palette_kind_ = -1;  // -1: the control's plain buttons
};
