// The two pages of the answer-print bar: `CSolutionPrintSet` ("解答欄設定"),
// the answer-column layout of the print selected in the view with 読込, the
// row buttons and 作成・更新; and `CSolutionPrintStyle` ("用紙設定"), the paper
// of that print's answer sheet with 適用 and キャンセル. `CSolutionBar` is the
// dock that holds them at the right (or left) edge of the main window in
// answer-sheet editing; it cannot be closed.
#pragma once

#include <QDockWidget>
#include <QWidget>

#include "main/settings/answer_paper_page.h"
#include "main/settings/ui/answer_column_grid.h"
#include "main/settings/ui/answer_print_env.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

class CSolutionPrintSet : public QWidget {
    Q_OBJECT
  public:
    explicit CSolutionPrintSet(answer_print_env& env, QWidget* parent = nullptr);

    CSolutionColGrid* grid() const { return grid_; }
    PrintRecord* source() const { return source_; }
    const PrintRecord& working() const { return working_; }
    QCheckBox* include_hidden() const { return hidden_; }
    QWidget* item(int id) const;

    // `CSolutionPrintSet::SetPrintSetting`: the print's layout shown.
    void SetPrintSetting(PrintRecord* record);
    // `CSolutionPrintSet::ReadFromPrint`: 読込 for the print at the index.
    void ReadFromPrint(int32_t print_index);
    void UpdateButtons();
    // The commands.
    void OnRead();
    void OnDeleteRow();
    void OnClearList();
    void OnCreateUpdate();

  private:
    answer_print_env& env_;
    PrintRecord* source_ = nullptr;
    PrintRecord working_;
    CSolutionColGrid* grid_ = nullptr;
    QCheckBox* hidden_ = nullptr;
    QToolButton* insert_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QToolButton* remove_ = nullptr;
    QToolButton* clear_ = nullptr;
    QPushButton* create_ = nullptr;
};

class CSolutionPrintStyle : public QWidget {
    Q_OBJECT
  public:
    explicit CSolutionPrintStyle(answer_print_env& env, QWidget* parent = nullptr);

    // `CSolutionPrintStyle::ShowStyle`.
    void ShowStyle(varno_page_style& record);
    // The commands.
    void OnApply();
    void OnCancel();
    QWidget* item(int id) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void to_values();
    void from_values();

    answer_print_env& env_;
    paper_page_lists lists_;
    paper_page_values v_;
    paper_page_state state_;
    QComboBox* paper_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    std::array<QLineEdit*, 4> margins_{};
    QCheckBox* nombre_ = nullptr;
    QComboBox* dansu_ = nullptr;
    QCheckBox* rule_ = nullptr;
    QComboBox* dankan_ = nullptr;
};

class CSolutionBar : public QDockWidget {
    Q_OBJECT
  public:
    explicit CSolutionBar(answer_print_env& env, QWidget* parent = nullptr);
    CSolutionPrintSet* print_set() const { return set_; }
    CSolutionPrintStyle* print_style() const { return style_; }
    QTabWidget* tabs() const { return tabs_; }

  private:
    QTabWidget* tabs_ = nullptr;
    CSolutionPrintSet* set_ = nullptr;
    CSolutionPrintStyle* style_ = nullptr;
};
