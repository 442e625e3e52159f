// The picture format dialog ("図の書式設定"): the tab host
// `CImagePropertyDlg` with the size page `ImgSizeDlg` ("サイズ": millimetres
// and percentages kept in step, optionally in proportion, within the
// limits where the picture stands) and the layout page `CImageLayout`
// ("レイアウト": wrap, vertical alignment, margins). "適用" checks both pages
// and commits; the dialog stays open until "閉じる".
#pragma once

#include <QDialog>
#include <QWidget>

#include "main/format/image_format.h"

class CNumEdit;
class CNumSpinCtrl;
class Cbs_imgstyle;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class ImgSizeDlg : public QWidget {
    Q_OBJECT
  public:
    explicit ImgSizeDlg(const image_size_page& page, QWidget* parent = nullptr);

    void OnKeepAspect();
    void OnWidthPercentChange();
    void OnHeightPercentChange();
    void OnWidthMmChange();
    void OnHeightMmChange();
    // The exchanged values for Apply.
    image_apply_values values() const;
    const image_size_page& page() const { return page_; }

    CNumEdit* width_percent_box() const { return edits_[0]; }
    CNumEdit* height_percent_box() const { return edits_[1]; }
    CNumEdit* width_mm_box() const { return edits_[2]; }
    CNumEdit* height_mm_box() const { return edits_[3]; }
    QCheckBox* keep_box() const { return keep_; }

  private:
    image_size_page page_;
    CNumEdit* edits_[4] = {};  // width %, height %, width mm, height mm
    CNumSpinCtrl* spins_[4] = {};
    QCheckBox* keep_ = nullptr;
    int32_t mm_edited_ = 0, percent_edited_ = 0;
    bool writing_ = false;  // the page writes a value itself: no conversion
};

class CImageLayout : public QWidget {
    Q_OBJECT
  public:
    explicit CImageLayout(const formula_layout_request& layout, QWidget* parent = nullptr);
    formula_layout_values ReadChoices() const;
    Cbs_imgstyle* wrap_none() const { return wrap_[0]; }
    QRadioButton* align_center() const { return align_[1]; }
    CNumEdit* left_box() const { return margin_[2]; }
    CNumEdit* right_box() const { return margin_[3]; }

  private:
    Cbs_imgstyle* wrap_[3] = {};
    QRadioButton* align_[3] = {};
    CNumEdit* margin_[4] = {};  // top, bottom, left, right
};

class CImagePropertyDlg : public QDialog {
    Q_OBJECT
  public:
    CImagePropertyDlg(CImageFormatCmd& command, const image_format_request& request, QWidget* parent = nullptr);
    // 1 when the worksheet changed.
    int OnApply();
    ImgSizeDlg* size_page() const { return size_; }
    CImageLayout* layout_page() const { return layout_; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* close_button() const { return close_; }

  private:
    CImageFormatCmd& command_;
    QTabWidget* tabs_ = nullptr;
    ImgSizeDlg* size_ = nullptr;
    CImageLayout* layout_ = nullptr;
    QPushButton *apply_ = nullptr, *close_ = nullptr;
};
