// The control frame's format toolbar: the two-byte face, bold and italic,
// the character size, the text colour with its drop-down colour menu, the
// capital-italic and formula-font switches, the school type and the zoom.
// The toolbar changes nothing in the formula itself: each box hands its
// value to the current formula editing tool or to the commands, and the
// tools set the boxes back through the select operations.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <map>

#include "editors/control/format_boxes.h"
#include "editors/formula/input/edit_windows.h"

// A drop-down list of the toolbar. Enter in it posts kBoxEnterEvent with
// the box's id to the box's parent, then goes on as usual.
class CToolBarComboBox : public QComboBox {
  public:
    static constexpr int kBoxEnterEvent = 1000 + 100;
    CToolBarComboBox(int id, QWidget* parent);
    int Id() const { return id_; }
    // Closing the list hands the keyboard back (the toolbar's hook).
    std::function<void()> on_list_closed;
    void hidePopup() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int id_;
};

// The colour menu: sixteen colours, each with its swatch, and "その他"
// without one. A chosen entry's command goes to the frame.
class CColorMenu : public QMenu {
  public:
    explicit CColorMenu(QWidget* parent = nullptr);
    static gdi_color GetColor(uint32_t id) { return zf_colour_of(id); }
    QAction* Entry(uint32_t id) const;
};

class CFormatToolBar : public QToolBar, public zs_format_bar {
  public:
    static constexpr int kBarId = 543;
    static constexpr int kColourButton = 32972;

    explicit CFormatToolBar(QWidget* parent = nullptr);
    // Builds the places; false when a box could not be made.
    bool Create();

    // ---- the select operations the tools and the control call ----
    void SelectFontSize(int tenths) override;
    void SelectFontType(int type) override;
    void SelectSchoolType(int type) override;
    void SelectZoom(int percent) override;
    void SetColorButton(gdi_color colour) override;
    void SetStatusPrompt(int string_id) override;

    // A box's chosen entry as if the teacher had taken it.
    void OnBoxChosen(int id);
    // Every button's state from the frame.
    void OnUpdateCmdUI();

    CToolBarComboBox* Box(int id) const;
    QAction* Button(int id) const;
    QLabel* Label() const { return label_; }
    // The bar's last places (the buttons 32971 and 32970, the school type
    // and zoom boxes) as a toolbar of their own, which the frame puts on a
    // second row when the control is too narrow for both (none before
    // Create).
    QToolBar* Tail() const { return tail_; }
    CColorMenu* ColourMenu() const { return colours_; }
    // The swatch the colour button shows.
    QIcon ColourSwatch() const;

    int currentSize = 105;
    gdi_color currentColor = 0;
    int currentZoom = 0;
    // The frame's hooks: focus back to the active view, the status prompt.
    std::function<void()> focus_view;
    std::function<void(int)> status_prompt;

  private:
    CToolBarComboBox* AddBox(int id, const std::vector<std::string>& entries, int width_chars, QToolBar* into);
    void Refill(CToolBarComboBox* box, const zf_box& b);
    zf_box BoxModel(const CToolBarComboBox* box) const;

    QFont box_font_;
    QLabel* label_ = nullptr;
    CColorMenu* colours_ = nullptr;
    std::map<int, CToolBarComboBox*> boxes_;
    std::map<int, QAction*> buttons_;
    QToolButton* colour_button_ = nullptr;
    QToolBar* tail_ = nullptr;
    bool created_ = false;
};
