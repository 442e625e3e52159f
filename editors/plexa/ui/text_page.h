// The text page of the property bar: a text, a font and a text colour. It
// shows the font of the current text tool and the text and font of the
// selected text figures; 更新 writes the page's text and font into them,
// フォント変更 lets the teacher choose another font and colour first. While
// the vertex-name tool is current 更新 is hidden and every keystroke goes
// to that tool as its names.
#pragma once

#include <functional>
#include <vector>

#include "editors/figure/figure_font_attribute.h"
#include "editors/figureui/ui/property_dialog_bar.h"

class QLineEdit;
class QPushButton;
class ZmString;
class ZcDrawAngleStringController;

class ZvDrawStringDialog : public ZvControllerPropertyDialog {
  public:
    static constexpr int kTemplateId = 204;
    static constexpr int kEdit = 2505;
    static constexpr int kApply = 2506;
    static constexpr int kFont = 2507;

    explicit ZvDrawStringDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;

    // 更新: the page's font, colour and text into every selected text.
    void ApplyToStrings();
    // フォント変更: the font dialog on the page's font at the view's
    // resolution; OK stores and applies the choice.
    void OnFontButton();
    void OnTextChanged();

    const zm_logfont& Font() const { return font_; }
    gdi_color Colour() const { return colour_; }
    QLineEdit* Edit() const { return edit_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* FontButton() const { return font_button_; }
    const std::vector<ZmString*>& Strings() const { return strings_; }
    // The font dialog run on a copy of the font converted to the device's
    // units and the colour: 1 OK (both written back), else cancelled. Tests
    // answer it.
    std::function<int(zm_logfont& font, gdi_color& colour, uint32_t flags)> run_font_dialog;

  private:
    void CollectStrings(ZmGroup* selection);
    zm_logfont font_;
    gdi_color colour_ = 9;
    bool vertex_names_ = false;
    ZcDrawAngleStringController* name_tool_ = nullptr;
    std::vector<ZmString*> strings_;
    QLineEdit* edit_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* font_button_ = nullptr;
};
