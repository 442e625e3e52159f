// The formula input palettes' pages: each page builds its controls from its
// row of the page table (editors/formula/input/palette_pages.h) and talks
// to the editor only through the view manager. A button sends its control
// id as an input code; on the pages with numeric size boxes every box is
// checked and sent first and the view is activated, so that a construct is
// built with the sizes the boxes show; those pages give the focus back to
// the view when they are hidden. Check boxes send their state as settings.
#pragma once

#include <QFont>
#include <map>
#include <vector>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/edit_tab_page.h"
#include "editors/formula/input/palette_pages.h"

class QCheckBox;
class QLineEdit;
class QScrollBar;
class QString;

// A caption's face fitted to its control: a pixel smaller at a time (down
// to 6 pixels) until the text fits the width on one line, or, with
// `wrapped`, in lines broken to the width within the height. The palettes'
// controls keep the sizes of their layout; our faces are wider than the
// dialog's proportional 9-point face, so long captions would be cut.
QFont zv_fit_caption_font(QFont font, const QString& text, int width, int height, bool wrapped);

class ZvNumPalettePage : public ZvEditTabPage {
  public:
    // The page of a class in the page table (program 1: the figure
    // editor's copy); no window until OnInitDialog.
    explicit ZvNumPalettePage(const char* class_name, int program = 0, QWidget* parent = nullptr);
    const zv_palette_page& Page() const { return *page_; }
    void OnInitDialog() override;

    ZvPropertyButton* Button(int id) const;
    QLineEdit* SizeBox(int id) const;
    QScrollBar* UpDown(int id) const;
    QCheckBox* CheckBox(int id) const;
    const std::vector<ZvPropertyButton*>& Buttons() const { return property_buttons_; }
    bool HasSizeBoxes() const { return !boxes_.empty(); }
    // Checks one size box and sends its text (the box rules).
    void CheckSizeBox(int id);

    // The button's name, and the shortcut key that runs it where one is
    // set (the control's pages).
    bool GetToolTipText(QWidget* control, std::string& tip) const override;

  protected:
    void OnPageCommand(int id) override;
    void hideEvent(QHideEvent* event) override;
    // The check box's state was changed by the teacher: sent as a setting.
    virtual void OnCheckBox(int id);
    // Focus to the active view and the view activated for its editor.
    void ActivateView();
    QFont caption_font_;

  private:
    const zv_palette_page* page_;
    int program_ = 0;
    std::vector<ZvPropertyButton*> property_buttons_;
    std::map<int, QLineEdit*> boxes_;  // by id
    std::vector<int> box_order_;       // as the page lists them
    std::map<int, QScrollBar*> up_downs_;
    std::map<int, QCheckBox*> checks_;
    std::map<int, int> reentry_;  // the boxes' re-entry marks
};

// The symbol pages.
#define ZV_NUM_PALETTE_PAGE(name)                                                              \
    class name : public ZvNumPalettePage {                                                      \
      public:                                                                                   \
        explicit name(int program = 0, QWidget* parent = nullptr)                               \
            : ZvNumPalettePage(#name, program, parent) {}                                       \
    };
ZV_NUM_PALETTE_PAGE(ZvNumSymbolMath)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolFigure)
ZV_NUM_PALETTE_PAGE(ZvNumNumericString)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolMathEx)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolMathJunior)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolFigureJunior)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolSience)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolMathSience)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolFigureSience)
ZV_NUM_PALETTE_PAGE(ZvNumSymbolUnitSience)
// The structure pages and the Greek and mark-sheet letters.
ZV_NUM_PALETTE_PAGE(ZvNumString)
ZV_NUM_PALETTE_PAGE(ZvNumProcession)
ZV_NUM_PALETTE_PAGE(ZvNumLongOperation)
ZV_NUM_PALETTE_PAGE(ZvNumMarkSheet)
#undef ZV_NUM_PALETTE_PAGE

// The Latin letters: captioned by the page in the formula faces at height
// 15, the capitals upright unless the editor's CapitalAlphabetItalic
// setting is on (read each time the page is shown), the small letters
// always italic.
class ZvNumAlpabet : public ZvNumPalettePage {
  public:
    explicit ZvNumAlpabet(int program = 0, QWidget* parent = nullptr);
    void OnInitDialog() override;
    int CapitalItalic() const { return capital_italic_; }
    // Captions and fonts of the 52 buttons, then the lower-case state sent.
    void RefreshCaptions();

  protected:
    void showEvent(QShowEvent* event) override;
    void OnCheckBox(int id) override;

  private:
    QFont capital_italic_font_, small_font_, roman_font_;
    int capital_italic_ = 0;
};
