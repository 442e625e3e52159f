// `CEncPropertyDlg` ("囲い文字の設定"): the enclosed-character dialog the
// formatting block opens over what the command prepared: the text to
// enclose (at most three half-width units), the shape of "○□●■", the width
// in percent (33 to 200) and the style (なし, the text's size, the frame's
// size). Every "適用" hands the target to the block, which writes and
// commits the character; the dialog stays open and the next Apply edits
// it. "閉じる" and Escape close it; Enter does nothing; the right button
// opens no menu.
#pragma once

#include <QDialog>

class CNumSpinCtrl;
class Cbs_imgstyle;
class QComboBox;
class QLineEdit;
class QPushButton;
class TextBorderState;

class CEncPropertyDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CEncPropertyDlg(TextBorderState& state, QWidget* parent = nullptr);

    void OnInitDialog();
    // 1 when the worksheet changed.
    int OnApply();
    void OnClose();
    void OnClickedStyleNone();
    void OnClickedStyleCharSize();
    void OnClickedStyleFrameSize();
    void OnSelchangeShape();
    void OnKillfocusWidth();
    void OnKillfocusTarget();

    QLineEdit* target_box() const { return target_; }
    QComboBox* shape_list() const { return shapes_; }
    QLineEdit* width_box() const { return width_; }
    CNumSpinCtrl* width_spin() const { return spin_; }
    Cbs_imgstyle* none_button() const { return none_; }
    Cbs_imgstyle* char_size_button() const { return char_size_; }
    Cbs_imgstyle* frame_size_button() const { return frame_size_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* close_button() const { return close_; }

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void set_style(int style);

    TextBorderState& state_;
    QLineEdit* target_ = nullptr;
    QComboBox* shapes_ = nullptr;
    QLineEdit* width_ = nullptr;
    CNumSpinCtrl* spin_ = nullptr;
    Cbs_imgstyle *none_ = nullptr, *char_size_ = nullptr, *frame_size_ = nullptr;
    QPushButton *apply_ = nullptr, *close_ = nullptr;
};
