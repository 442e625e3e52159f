// "各種設定", the formula editor's various settings: the face of Japanese
// characters (Gothic or Mincho), the school type (its palettes and shortcut
// categories) and the line spacing in percent (0 to 100, digits only). The
// dialog stores nothing; the command that opens it applies what changed.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

class ZvVariousSettingDialog : public QDialog {
  public:
    ZvVariousSettingDialog(int font_type, int school_type, int line_spacing, int side_space,
                           QWidget* parent = nullptr);
    void accept() override;

    // The values after OK.
    int fontType;
    int schoolType;
    int lineSpacing;

    QRadioButton* gothic;
    QRadioButton* mincho;
    QComboBox* school;
    QLineEdit* spacing;
    QSpinBox* spin;
};
