// Two small dialogs and the width boxes of user-problem management:
// `EncodingOpenFileDlg`, the open-file dialog of the insert-text-file command
// that also asks for the text's encoding ("UTF-8" or "SJIS");
// `CLabelingDialog` ("ラベル"), in which a favourite problem gets its label of
// at most 20 characters; `WidthComboPair`, the line-width box (1772) and the
// guide box (1773) of the worksheet view in user-problem management.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <array>

#include "main/app/ui/common/edit_controls.h"

class EncodingOpenFileDlg : public QFileDialog {
    Q_OBJECT
  public:
    explicit EncodingOpenFileDlg(QWidget* parent = nullptr);
    // The encoding chosen: "UTF-8" (the first) or "SJIS".
    QString GetEncoding() const;
    QComboBox* encoding_box() const { return box_; }

  private:
    QComboBox* box_ = nullptr;
};

// The five texts of a favourite; the fourth is its label.
using FavoriteTexts = std::array<QString, 5>;

class CLabelingDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CLabelingDialog(QWidget* parent = nullptr);
    FavoriteTexts favourite;
    CVNEdit* edit() const { return edit_; }
    // Shows the label of the record in the edit.
    void load();

  public slots:
    // "登録": a label of more than 20 UTF-16 units is refused with M0191.
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    CVNEdit* edit_ = nullptr;
};

class WidthComboPair {
  public:
    // `WidthComboPair::Create`: both boxes, 150 × 20 pixels, in the view.
    void Create(QWidget* view, const QFont& font, int line_index, int guide_position);
    // Fills both boxes and selects the chosen line width (1 … 9) and guide
    // (0 … 9); both start hidden.
    void Fill(int line_index, int guide_position);
    // The index of a user problem's layout width, selected; then the guide
    // checked. Returns the index.
    int SelectLineWidth(int32_t width);
    // `CheckSubCombo`: a guide wider than the line width becomes "なし".
    int CheckSubCombo();
    QComboBox* line_width() const { return line_; }
    QComboBox* guide() const { return guide_; }
    int line_index() const;
    int guide_position() const;

  private:
    QComboBox* line_ = nullptr;
    QComboBox* guide_ = nullptr;
};

// `FitDroppedWidth`: the drop-down list as wide as its widest item.
void FitDroppedWidth(QComboBox* box);
