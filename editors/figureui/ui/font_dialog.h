// The editors' font dialog, with the text colour that the toolkit's own
// dialog lacks: the faces that documents name (for which an installed font
// stands in), the style, the size, the effects (strike-out and underline)
// and one of sixteen colours, with a sample. It works on the caller's
// LOGFONT: OK writes the choice into it and into the dialog's own copy and
// answers 1; Cancel answers 2 and leaves both as they were.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/figure/figure_font_attribute.h"
#include "platform/gdi/gdi_types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QLineEdit;

class ZvFontDialog : public QDialog {
  public:
    // `dpi`: the pixels per inch of the device the LOGFONT's height is for
    // (a printer's, or 0 for the screen's 96).
    ZvFontDialog(zm_logfont* font, uint32_t flags, int dpi = 0, QWidget* parent = nullptr);
    // 1 OK, 2 Cancel.
    int DoModal();

    const zm_logfont& GetLogFont() const { return font_; }
    gdi_color GetColor() const { return colour_; }
    void SetColor(gdi_color colour) { colour_ = colour; }
    // The chosen size in tenths of a point.
    int GetSize() const { return size_; }

    // The faces offered, by the names documents use, in list order.
    static std::vector<std::string> OfferedFaces();

    QComboBox* FaceBox() const { return face_; }
    QListWidget* StyleList() const { return style_; }
    QComboBox* SizeBox() const { return size_box_; }
    QCheckBox* StrikeOut() const { return strike_; }
    QCheckBox* Underline() const { return underline_; }
    QComboBox* ColourBox() const { return colours_; }
    QLabel* Sample() const { return sample_; }

    // The controls from the LOGFONT and colour (the dialog's
    // initialisation), and the choice read back into them (OK).
    void OnInitDialog();
    void OnOK();

  private:
    void UpdateSample();

    zm_logfont* caller_;
    zm_logfont font_;
    uint32_t flags_;
    int dpi_;
    gdi_color colour_ = 0;
    int size_ = 0;
    QComboBox* face_;
    QListWidget* style_;
    QComboBox* size_box_;
    QCheckBox* strike_;
    QCheckBox* underline_;
    QComboBox* colours_;
    QLabel* sample_;
};
