// `CBulkTransDlg` ("書式の一括変換"): the bulk format conversion dialog. For
// the problem and text blocks and for the answer and explanation blocks it
// offers the Japanese font, the Latin font and the size (each list's first
// entry empty: no change) and the line spacing in points (empty: no change);
// "変換" checks both line-spacing boxes, converts the worksheet and closes,
// or stays open after a refusal or a failure; "キャンセル" closes without a
// change.
#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "main/format/bulk_format.h"

struct installed_font;
class QComboBox;
class QLineEdit;
class QPushButton;

class CBulkTransDlg : public QDialog {
    Q_OBJECT
  public:
    // The font lists are the installed fonts the main window built; the
    // sizes come from the options file's "moji_size" list.
    CBulkTransDlg(const bulk_format_env& env, const std::vector<installed_font>& jfonts,
                  const std::vector<installed_font>& lfonts, const std::filesystem::path& options_file,
                  QWidget* parent = nullptr);

    void OnInitDialog();
    // 1 converted and closed; 0 nothing asked for; -1 refused or failed
    // (the dialog stays).
    int OnConvert();
    // The values the controls hold (the size entries parsed).
    bulk_format_values values() const;

    QComboBox* jfont_box(int side) const { return jfont_[side]; }
    QComboBox* lfont_box(int side) const { return lfont_[side]; }
    QComboBox* size_box(int side) const { return size_[side]; }
    QLineEdit* spacing_box(int side) const { return spacing_[side]; }
    QPushButton* convert_button() const { return convert_; }
    QPushButton* cancel_button() const { return cancel_; }

  private:
    bulk_format_env env_;
    std::filesystem::path options_file_;
    QComboBox* jfont_[2] = {};
    QComboBox* lfont_[2] = {};
    QComboBox* size_[2] = {};
    QLineEdit* spacing_[2] = {};
    std::u16string accepted_[2];  // the last text each line-spacing box passed with
    QPushButton *convert_ = nullptr, *cancel_ = nullptr;
};
