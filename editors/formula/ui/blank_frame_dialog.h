// "穴埋め問題枠書式", the format of a blank frame: its name, where the name
// shows (none, top left, centre), four margins in percent (0 to 200, digits
// only, each with its spin control) with top/bottom and left/right kept
// equal on request, and "一括設定", which gives the margins to every blank
// frame of the formula at once and leaves the dialog open.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>

#include "editors/formula/input/editor_settings.h"

class ZvBlankFramePropertyDialog : public QDialog {
  public:
    // The format shown (its display type 10 to 12 as the position 0 to 2).
    explicit ZvBlankFramePropertyDialog(const zs_blank_frame_format& format, QWidget* parent = nullptr);
    // The values after OK.
    zs_blank_frame_format Format() const;

    QLineEdit* name_edit;
    QComboBox* position;
    QLineEdit* margins[4];  // top, bottom, left, right
    QSpinBox* spins[4];
    QCheckBox* equal_top_bottom;
    QCheckBox* equal_left_right;
    QPushButton* all_frames;

    void accept() override;
    // "一括設定": the margins to every frame; true when they were valid.
    bool ApplyToAllFrames();

  private:
    void MarginEdited(int which);
    bool Validate();
    bool mirroring_ = false;
};
