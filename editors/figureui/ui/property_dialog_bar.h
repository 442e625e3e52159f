// The property bar: the docked pane that shows the pages fitting what the
// teacher is doing, stacked top to bottom in a container below a header
// with the bar's buttons and scrolled together in 5-pixel lines when they
// do not fit.
//
// The bar owns its pages. Each page is listed as a selection page (asked
// at every selection change), a controller page (asked at every tool
// change and offered every plain command), or both; its window is made
// once, in OnInitDialogBar, as a child of the container, and showing and
// hiding never make or destroy windows. A page needing the grid control is
// listed only when the application found that control usable.
//
// Two kinds: the figure editor's bar, and the formula control's, which
// lists only the three formula palettes as controller pages, stacks only
// on a tool change, shows no scroll bar, has no command offering, shows or
// hides its two buttons as its host asks (both hidden: the container moves
// to (2, 8)), and gives the floating frame it sits in no close box.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "editors/figureui/property_bar_layout.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/tools/core/controller.h"
#include "editors/tools/core/selection.h"

class ZcControllerManager;

// The base of every page the property bar shows.
class ZvPropertyDialog : public ZvUncloseableDialog {
  public:
    // With a template id, Create uses it; without one, the bar gives it.
    explicit ZvPropertyDialog(int template_id = 0, QWidget* parent = nullptr);

    // Nonzero: shown for this selection; the page takes its values from it.
    virtual int OnSelectionChanged(ZmGroup* selection);
    // Nonzero: shown while this tool (or none) is current.
    virtual int OnControllerChanged(ZcController* controller);
    // Nonzero: the page carried the command out.
    virtual int OnBarCommand(uint32_t id);
    // The page's controls are made here, once; false: the window could not
    // be made and the page never shows.
    virtual bool OnInitDialog() { return true; }

    // Makes the page's window as a child of the container (template 0: the
    // page's own). False when the window could not be made.
    bool Create(int template_id, QWidget* container);
    int TemplateId() const { return template_id_; }
    bool Created() const { return created_; }

    // Set while the bar stacks the pages.
    int placed = 0;

  private:
    int template_id_;
    bool created_ = false;
};

// The base of the pages that edit figure models.
class ZvModelPropertyDialog : public ZvPropertyDialog {
  public:
    using ZvPropertyDialog::ZvPropertyDialog;
};

// The base of the pages of a tool's options.
class ZvControllerPropertyDialog : public ZvPropertyDialog {
  public:
    using ZvPropertyDialog::ZvPropertyDialog;
};

enum class zv_property_bar_kind { figure_editor, control };

class ZvPropertyDialogBar : public QWidget, public ZcSelectionEventReceiver, public ZcControllerEventReceiver {
  public:
    // The bar's button and container ids.
    static constexpr int kHeaderId = 0;
    static constexpr int kPasteButton = 32998;
    static constexpr int kBackButton = 57665;
    static constexpr int kCancelButton = 33048;
    static constexpr int kContainerId = 1001;

    explicit ZvPropertyDialogBar(zv_property_bar_kind kind, QWidget* parent = nullptr);
    ~ZvPropertyDialogBar() override;
    ZvPropertyDialogBar(const ZvPropertyDialogBar&) = delete;
    ZvPropertyDialogBar& operator=(const ZvPropertyDialogBar&) = delete;

    zv_property_bar_kind Kind() const { return kind_; }

    // Page registration, before OnInitDialogBar: the bar takes the page,
    // then lists it in the order of the calls. A page listed in both lists
    // is owned once.
    ZvPropertyDialog* AddPage(std::unique_ptr<ZvPropertyDialog> page);
    void ListSelectionPage(ZvPropertyDialog* page, bool needs_grid_control = false);
    void ListControllerPage(ZvPropertyDialog* page, bool needs_grid_control = false);
    // Whether the application found the grid control usable (default yes).
    void SetGridControlAvailable(bool available) { grid_available_ = available; }
    // The main frame's closing flag: while it is set, selection changes
    // leave the pages as they are.
    void SetClosingFlag(const bool* closing) { closing_ = closing; }

    // Runs once: the buttons, the receivers of the manager's selection and
    // tool changes, and every listed page's window.
    void OnInitDialogBar(ZcControllerManager& manager);

    // The control's buttons as the host's command line asks for them.
    void SetButtonsShown(bool paste, bool back);

    void OnSelectionChanged(ZmGroup* selection) override;
    void OnControllerChanged(ZcController* controller) override;
    // Offers a plain command to every controller page (hidden ones too);
    // nonzero when any handled it. The control's bar offers nothing.
    int OnBarCommand(uint32_t id);
    // A request of the bar's vertical scroll bar.
    void OnVScroll(zv_scroll_code code, int track = 0);

    const std::vector<ZvPropertyDialog*>& SelectionPages() const { return selection_pages_; }
    const std::vector<ZvPropertyDialog*>& ControllerPages() const { return controller_pages_; }
    int ScrollPosition() const { return scroll_position_; }
    int ContentHeight() const { return content_height_; }
    QWidget* Container() const { return container_; }
    QScrollBar* ScrollBar() const { return scroll_bar_; }
    QPushButton* Button(int id) const;
    // The room the bar has for its header and pages.
    int AvailableHeight() const;
    QSize sizeHint() const override;
    // The control's bar floating: its frame takes the size of the shown
    // pages (within the screen).
    void FitFloatingFrame();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void SetContentHeight(int h);
    void ScrollTo(int position);
    void PlaceClient();
    // Where the header's buttons leave the pages' container.
    QPoint ClientOrigin() const;
    void RemoveCloseBoxOfFloatingFrame();
    void Unregister();

    zv_property_bar_kind kind_;
    QWidget* client_;  // the header and the container, scrolled together
    QWidget* container_;
    QPushButton* paste_;
    QPushButton* back_;
    QPushButton* cancel_;
    QScrollBar* scroll_bar_;
    int scroll_position_ = 0;
    int content_height_ = 0;
    std::vector<std::unique_ptr<ZvPropertyDialog>> owned_;
    std::vector<ZvPropertyDialog*> selection_pages_;
    std::vector<ZvPropertyDialog*> controller_pages_;
    std::vector<std::pair<ZvPropertyDialog*, bool>> pending_selection_, pending_controller_;
    bool grid_available_ = true;
    const bool* closing_ = nullptr;
    ZcControllerManager* manager_ = nullptr;
    bool initialized_ = false;
};
