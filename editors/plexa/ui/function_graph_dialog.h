// The function-graph dialog "関数ｸﾞﾗﾌ": a tab per function kind, each tab a
// page showing the kind's formula strings in one-line formula boxes, with
// the formula buttons and a keypad beside the tabs. While it is open the
// function formula tool is current and types into the box last clicked.
// The pages edit working copies of the group's strings: OK puts them in
// the group in place of the members they copy and gives the group the
// kind of the chosen tab; Cancel throws them away, leaving the group as it
// was. The graph itself is computed by whoever opened the dialog.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <array>
#include <vector>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/tools/core/controller.h"

class ZmFunctionGroup;
class ZmFunctionNumericString;
class ZmObject;
class ZvChildView;
class ZvFunctionGraphDialogBar;
class ZvViewWindow;

// The base of the dialog's pages: a page that is also a tool of the tool
// framework (its status text is the current tool's).
class ZvFuncTabPage : public ZvUncloseableDialog, public ZcController {
  public:
    explicit ZvFuncTabPage(QWidget* parent = nullptr) : ZvUncloseableDialog(parent) {}
    virtual int GetTemplateId() const = 0;
    // The box the function formula tool types into first, or none.
    virtual ZvChildView* FormulaView() const { return nullptr; }
    int kind = 0;
};

// The page of every kind but the vector and the point: the formula (two
// for a parametric curve) and the range, with the range list.
class ZvFuncFunctionDialog : public ZvFuncTabPage {
  public:
    explicit ZvFuncFunctionDialog(QWidget* parent = nullptr);
    ~ZvFuncFunctionDialog() override;
    int GetTemplateId() const override { return 466; }
    ZvChildView* FormulaView() const override { return formula_view_; }
    // The copies the page edits (the second none but for kind 3).
    void SetStrings(ZmFunctionNumericString* formula, ZmFunctionNumericString* second, ZmFunctionNumericString* range);
    // Makes the boxes and fills the range list.
    virtual void Build(float scale);
    // The range list's choice (also run once when the page is built).
    void OnRangeSelected();
    QListWidget* RangeList() const { return range_list_; }
    ZvChildView* RangeView() const { return range_view_; }
    ZvChildView* SecondView() const { return second_view_; }

  protected:
    QListWidget* range_list_ = nullptr;
    ZvChildView* formula_view_ = nullptr;
    ZvChildView* second_view_ = nullptr;
    ZvChildView* range_view_ = nullptr;
    ZmFunctionNumericString* formula_ = nullptr;
    ZmFunctionNumericString* second_ = nullptr;
    ZmFunctionNumericString* range_ = nullptr;
};

// The vector page: the two points typed as numbers.
class ZvFuncVectorDialog : public ZvFuncFunctionDialog {
  public:
    explicit ZvFuncVectorDialog(QWidget* parent = nullptr) : ZvFuncFunctionDialog(parent) {}
    int GetTemplateId() const override { return 553; }
    ZvChildView* FormulaView() const override { return nullptr; }
    void Build(float scale) override;
    // A coordinate edit changed: applied only when all four are complete
    // numbers.
    void OnCoordinateChanged();
    // 2556, 2563 (start X, Y), 2557, 2564 (end X, Y).
    std::array<QLineEdit*, 4> edits{};
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;

  private:
    void Show();
    bool showing_ = false;
};

// The point page: the point's name, its two values and the two texts shown
// in their place, each in a box; Tab and Enter go round the boxes.
class ZvFuncPointDialog : public ZvFuncFunctionDialog {
  public:
    explicit ZvFuncPointDialog(QWidget* parent = nullptr) : ZvFuncFunctionDialog(parent) {}
    ~ZvFuncPointDialog() override;
    int GetTemplateId() const override { return 616; }
    ZvChildView* FormulaView() const override { return boxes_[0]; }
    void SetPointStrings(const std::array<ZmFunctionNumericString*, 5>& strings, ZvFunctionGraphDialogBar* owner);
    void Build(float scale) override;
    const std::array<ZvChildView*, 5>& Boxes() const { return boxes_; }
    QCheckBox* LabelCheck() const { return check_; }

  private:
    std::array<ZmFunctionNumericString*, 5> strings_{};
    std::array<ZvChildView*, 5> boxes_{};
    QCheckBox* check_ = nullptr;
    ZvFunctionGraphDialogBar* owner_ = nullptr;
};

class ZvFunctionGraphDialogBar : public ZvUncloseableDialog {
  public:
    explicit ZvFunctionGraphDialogBar(QWidget* parent = nullptr);
    ~ZvFunctionGraphDialogBar() override;
    int SetGroup(ZmFunctionGroup* group, int offer_all);
    bool GetPointLabelFlag() const { return point_label_; }
    void SetPointLabelFlag(bool on) { point_label_ = on; }

    // Builds the pages and makes the function formula tool current (the
    // first part of a run; exec does it too).
    void Initialise();
    int exec() override;
    // OK and Cancel (1 and 2).
    void OnOK();
    void OnCancel();
    // A formula button or key (3500 to 5499).
    void OnButton(int id);
    // A key pressed in a formula box: true when the figure editor's
    // shortcut table gives it a formula command, which then runs as its
    // button does (nothing while that button is greyed or hidden).
    bool OnShortcutKey(int vk, bool shift, bool ctrl, bool alt);
    // The chosen tab.
    void OnTabChanged(int index);

    QTabWidget* Tabs() const { return tabs_; }
    const std::vector<ZvFuncTabPage*>& Pages() const { return pages_; }
    ZvPropertyButton* Button(int id) const;
    ZmObject* Copy(int position) const { return copies_[size_t(position)]; }

  private:
    void ApplyKind(int kind);
    void UpdateInverseCaption();

    QTabWidget* tabs_ = nullptr;
    std::vector<ZvPropertyButton*> buttons_;
    std::vector<ZvFuncTabPage*> pages_;
    ZmFunctionGroup* group_ = nullptr;
    int offer_all_ = 0;
    std::array<ZmObject*, 28> copies_{};
    ZvViewWindow* saved_view_ = nullptr;
    ZcController* saved_tool_ = nullptr;
    bool point_label_ = false;
    bool initialised_ = false;
    bool ended_ = false;
    float scale_ = 1.0f;
};

// Installs the dialog as the graph tools' dialog.
void InstallFunctionGraphDialog();
