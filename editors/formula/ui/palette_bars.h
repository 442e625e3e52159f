// The formula input palettes of the control's property bar, one per school
// type: junior high school mathematics (2, five tabs), high school
// mathematics (3, ten tabs) and high school science (4, eight tabs). A
// palette shows while the formula edit tool of its school type is current;
// its tabs are rows of fixed-size tab buttons, and switching hides the old
// page before the new one shows. Every palette opens on its first tab. The
// figure editor's two palettes are ZvNumPaletteBar made with its own tab
// lists (its keypad and format pages among them), tool code 85, its
// opening tab and no scaled minimum width.
#pragma once

#include <QAbstractButton>
#include <functional>
#include <memory>
#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/formula/ui/palette_pages.h"

class QButtonGroup;
class ZvUserAddFuncButton;

// The page of the teacher's frequently used functions: one button per entry
// of the store, 3400 + i in five columns, rebuilt each time it is shown.
class ZvNumUserAddFunction : public ZvEditTabPage {
  public:
    explicit ZvNumUserAddFunction(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void BuildButtons();
    const std::vector<ZvUserAddFuncButton*>& Buttons() const { return buttons_; }
    bool GetToolTipText(QWidget* control, std::string& tip) const override;

  protected:
    void OnPageCommand(int id) override;
    void showEvent(QShowEvent* event) override;

  private:
    std::vector<ZvUserAddFuncButton*> buttons_;
};

// A button of that page: the status line shows the prompt of the entry's
// source button.
class ZvUserAddFuncButton : public ZvPropertyButton {
  public:
    ZvUserAddFuncButton(int control_id, int source_id, QWidget* parent = nullptr);
    int SourceId() const { return source_id_; }

  protected:
    void enterEvent(QEnterEvent* event) override;

  private:
    int source_id_;
};

struct zv_palette_tab {
    int caption;  // string id
    std::function<std::unique_ptr<ZvEditTabPage>()> make;
};

class ZvNumPaletteBar : public ZvControllerPropertyDialog {
  public:
    ZvNumPaletteBar(int template_id, int school_type, std::vector<zv_palette_tab> tabs, int tool_code = 71,
                    int opening_tab = 0, bool scale_minimum_width = true, QWidget* parent = nullptr);
    ~ZvNumPaletteBar() override;
    bool OnInitDialog() override;
    // Nonzero while the formula edit tool (the table's tool of the
    // palette's code) is current with the palette's school type.
    int OnControllerChanged(ZcController* controller) override;

    int SchoolType() const { return school_type_; }
    int TabCount() const { return int(tabs_.size()); }
    QString TabCaption(int i) const;
    QAbstractButton* Tab(int i) const;
    int CurrentTab() const { return current_; }
    // The tab control's selection change: the old page hides, then the new
    // one shows; an index outside the pages is ignored.
    void SelectTab(int i);
    ZvEditTabPage* Page(int i) const;
    // Each hide and show of a page, in order ("hide 0", "show 1").
    std::vector<std::string> page_log;

  private:
    int school_type_;
    int tool_code_;
    int opening_tab_;
    bool scale_minimum_width_;
    std::vector<zv_palette_tab> tabs_;
    std::vector<std::unique_ptr<ZvEditTabPage>> pages_;
    std::vector<QAbstractButton*> tab_buttons_;
    QButtonGroup* group_ = nullptr;
    int current_ = -1;
};

// High school mathematics (template 186).
class ZvNumDialogBar : public ZvNumPaletteBar {
  public:
    explicit ZvNumDialogBar(QWidget* parent = nullptr);
};
// Junior high school mathematics (template 537).
class ZvNumJuniorDialogBar : public ZvNumPaletteBar {
  public:
    explicit ZvNumJuniorDialogBar(QWidget* parent = nullptr);
};
// High school science (template 33067).
class ZvNumSienceDialogBar : public ZvNumPaletteBar {
  public:
    explicit ZvNumSienceDialogBar(QWidget* parent = nullptr);
};

// The three palettes listed as the control's property bar's pages.
void zv_add_formula_palettes(ZvPropertyDialogBar& bar);
