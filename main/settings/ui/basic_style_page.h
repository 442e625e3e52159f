// `CSetting2`, the page "基本設定" of the print-settings pane: paper,
// orientation, margins, page numbers, numbering styles and start number,
// source items, columns, the three gaps and the output targets of the style
// under edit. Every change is applied at once (the style read back, an undo
// snapshot, the view recomposes); Enter and Escape never close the page. The
// rules are main/settings/basic_style_page.h.
#pragma once

#include <QWidget>
#include <array>

#include "main/settings/basic_style_page.h"
#include "main/settings/ui/style_pages_env.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class CSetting2 : public QWidget {
    Q_OBJECT
  public:
    CSetting2(style_pages_env& env, style_edit_shared& shared, QWidget* parent = nullptr);

    // `CSetting2::ShowStyle`: every control from the style.
    void ShowStyle(const varno_style& style);
    // `CSetting2::ApplyCurrentStyle`: the controls into the edited style;
    // then an undo snapshot and the view's recomposition. False when the
    // reading stopped.
    bool ApplyCurrentStyle();
    // `CSetting2::ValidateMargins`.
    int ValidateMargins();

    basic_page_state& state() { return state_; }
    const basic_page_lists& lists() const { return lists_; }
    bool answer_box_checked() const;
    bool explanation_box_checked() const;
    // The control of an id (for the tests): the ids of the page's template.
    QWidget* item(int id) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void fill_lists();
    void to_values();
    void from_values();
    void plain_handler();
    void margin_changed(int margin);
    void gap_typed(int gap);
    void gap_chosen(int gap);
    void gap_left(int gap);
    void target_clicked(int target);
    void start_changed();
    void start_left();
    void step_start(int delta);

    style_pages_env& env_;
    style_edit_shared& shared_;
    basic_page_lists lists_;
    basic_page_state state_;
    basic_page_values v_;
    bool initialised_ = false;
    bool applying_ = false;

    QComboBox* paper_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    std::array<QLineEdit*, 4> margins_{};
    QCheckBox* nombre_ = nullptr;
    QComboBox* major_ = nullptr;
    QComboBox* minor_ = nullptr;
    QLabel* major_label_ = nullptr;
    QLabel* minor_label_ = nullptr;
    QLabel* start_label_ = nullptr;
    QLineEdit* start_ = nullptr;
    QWidget* start_spin_ = nullptr;
    std::array<QCheckBox*, 7> sources_{};
    QCheckBox* src_number_ = nullptr;
    QCheckBox* pagebreak_ = nullptr;
    QComboBox* dansu_ = nullptr;
    QCheckBox* rule_ = nullptr;
    QComboBox* dankan_ = nullptr;
    std::array<QComboBox*, 3> gaps_{};
    std::array<QCheckBox*, 3> targets_{};
    QRadioButton* separate_ = nullptr;
    QRadioButton* each_ = nullptr;
    QCheckBox* alternate_ = nullptr;
    QCheckBox* kaigyo_ = nullptr;
};
