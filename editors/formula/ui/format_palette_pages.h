// The figure editor's own pages of its formula palettes: the keypad (ﾃﾝｷｰ),
// whose buttons send their input codes to the formula tool (tool 85), and
// the format page (書式), which shows and sets what the formula tool writes
// with: bold, italic, size, colour, input conversion, italic capitals, the
// Japanese face and the school. The format page reads the tool back at
// idle time, except while the teacher is choosing a school or typing a
// size. Like every palette page they reach the tool only through the view
// manager's fan-outs; only the colour goes to the formula directly. And the
// figure editor's two palettes that carry them.
#pragma once

#include <functional>
#include <memory>

#include "editors/figure/figure_events.h"
#include "editors/figureui/ui/edit_tab_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ZvImageButton;
class ZvPropertyDialog;

class ZvNumNumpad : public ZvEditTabPage {
  public:
    static constexpr int kTemplateId = 193;
    explicit ZvNumNumpad(QWidget* parent = nullptr);
    void OnInitDialog() override;
    ZvImageButton* Button(int id) const;

  protected:
    void OnPageCommand(int id) override;
};

class ZvNumCheck : public ZvEditTabPage, public ZpWindowEventReceiver {
  public:
    static constexpr int kTemplateId = 197;
    explicit ZvNumCheck(QWidget* parent = nullptr);
    ~ZvNumCheck() override;
    void OnInitDialog() override;
    void OnIdle() override;

    // The notifications of the controls.
    void OnCheck(int id);
    void OnJapaneseFace(int id);
    void OnSizeEdited();
    void OnSizeLeft();
    void OnSizeButton();
    void OnColourButton();
    void OnSchoolChosen();
    void OnSchoolFocus(bool in);

    QCheckBox* Check(int id) const;
    QRadioButton* Gothic() const { return gothic_; }
    QRadioButton* Mincho() const { return mincho_; }
    QLineEdit* SizeEdit() const { return size_edit_; }
    QComboBox* School() const { return school_; }
    int FontSize() const { return size_; }
    uint32_t Colour() const { return colour_; }

    // The size and colour choosers (tests answer them): true with a choice.
    std::function<bool(int current, int& chosen)> choose_size;
    std::function<bool(uint32_t current, uint32_t& chosen)> choose_colour;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ReadControls();
    void WriteControls();
    void PaintSwatch();
    void ActivateViewTools(bool refresh_only);

    int bold_ = 0, italic_ = 0, convert_ = 0, capitals_ = 0;
    int japanese_ = -1;
    int school_index_ = 0;
    int size_ = 105;
    uint32_t colour_ = 0;
    bool combo_focus_ = false;
    bool registered_ = false;
    bool writing_ = false;

    QCheckBox* bold_box_ = nullptr;
    QCheckBox* italic_box_ = nullptr;
    QCheckBox* convert_box_ = nullptr;
    QCheckBox* capitals_box_ = nullptr;
    QRadioButton* gothic_ = nullptr;
    QRadioButton* mincho_ = nullptr;
    QLineEdit* size_edit_ = nullptr;
    ZvImageButton* size_button_ = nullptr;
    ZvImageButton* colour_button_ = nullptr;
    QLabel* swatch_ = nullptr;
    QComboBox* school_ = nullptr;
};

// The figure editor's high-school (school 3) or junior-high (2) palette
// for its formula tool, opening on its 書式 page; the figure editor lists
// both as controller pages of its property bar.
std::unique_ptr<ZvPropertyDialog> zv_make_figure_editor_palette(int school);
