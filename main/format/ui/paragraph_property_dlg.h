// `CParagraphPropertyDlg` ("段落のプロパティ"): the alignment, left indent,
// first-line indent, spacing before and after and line gap of the selected
// paragraphs, with the values the command loaded (empty where the
// paragraphs differ). "適用" checks the boxes and rewrites every selected
// paragraph, and the dialog stays open; "閉じる" and Escape close it; Enter
// in a box applies nothing.
#pragma once

#include <QDialog>

#include "main/format/paragraph_properties.h"

class CEditCommands;
class CNumEdit;
class CNumSpinCtrl;
class QComboBox;
class QPushButton;

class CParagraphPropertyDlg : public QDialog {
    Q_OBJECT
  public:
    CParagraphPropertyDlg(ParagraphDialogState& state, CEditCommands& commands, const settings_ui& ui,
                          QWidget* parent = nullptr);

    void OnInitDialog();
    // 1 when the worksheet changed.
    int OnApply();
    void OnAlignmentChange();
    void OnFirstLineChange();
    void EnableIndentControls();
    paragraph_apply_values values() const;

    QComboBox* alignment_box() const { return alignment_; }
    QComboBox* first_line_box() const { return first_line_; }
    CNumEdit* left_indent_box() const { return edits_[0]; }
    CNumEdit* space_before_box() const { return edits_[1]; }
    CNumEdit* space_after_box() const { return edits_[2]; }
    CNumEdit* line_gap_box() const { return edits_[3]; }
    CNumEdit* width_box() const { return edits_[4]; }
    CNumSpinCtrl* left_indent_spin() const { return spins_[0]; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* close_button() const { return close_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ParagraphDialogState& state_;
    CEditCommands& commands_;
    settings_ui ui_;
    QComboBox *alignment_ = nullptr, *first_line_ = nullptr;
    CNumEdit* edits_[5] = {};      // left indent, space before, space after, line gap, width
    CNumSpinCtrl* spins_[5] = {};
    QPushButton *apply_ = nullptr, *close_ = nullptr;
};
