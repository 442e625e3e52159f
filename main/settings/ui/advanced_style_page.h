// `CSetAdv`, the page "詳細設定" of the print-settings pane: the fonts and
// sizes of the large-question numbers, the small-question numbers and the
// source line, the page numbers' decoration, position, font, size and
// start, and the space around formulas. Every change is applied at once,
// without an undo snapshot. The rules are main/settings/advanced_style_page.h.
#pragma once

#include <QWidget>
#include <array>

#include "main/settings/advanced_style_page.h"
#include "main/settings/ui/style_pages_env.h"

class QComboBox;
class QLabel;
class QLineEdit;

class CSetAdv : public QWidget {
    Q_OBJECT
  public:
    CSetAdv(style_pages_env& env, style_edit_shared& shared, QWidget* parent = nullptr);

    // `CSetAdv::ShowStyle`.
    void ShowStyle(const varno_style& style);
    // `CSetAdv::ApplyToCurrentStyle`: true when the reading succeeded.
    bool ApplyToCurrentStyle();
    // `CSetAdv::ReadControls` into a style.
    bool ReadControls(varno_style& style);
    // The source combos' enabled state again (the tab change).
    void UpdateSourceControls();
    QWidget* item(int id) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void to_values();
    void from_values();

    style_pages_env& env_;
    style_edit_shared& shared_;
    advanced_page_lists lists_;
    advanced_page_values v_;
    bool initialised_ = false;
    std::array<QComboBox*, kFontCombos> fonts_{};
    std::array<QComboBox*, kSizeCombos> sizes_{};
    QComboBox* format_ = nullptr;
    QComboBox* position_ = nullptr;
    QLineEdit* start_ = nullptr;
    QWidget* start_spin_ = nullptr;
    QLineEdit* aki_ = nullptr;
    std::vector<QLabel*> number_labels_, source_labels_;
};
