// `SettingTab`, the print-settings pane that the search window shows in the
// print-settings work mode: the named styles (the built-in ones of the
// school levels, then the teacher's saved styles) with 設定を保存 and
// 設定を削除, the basic and advanced pages under two tabs, and 適用 and
// キャンセル. Loading a style replaces the style under edit; applying makes it
// the worksheet's; cancelling brings the worksheet's back.
#pragma once

#include <QWidget>

#include "main/settings/style_list.h"
#include "main/settings/ui/advanced_style_page.h"
#include "main/settings/ui/basic_style_page.h"

class QComboBox;
class QPushButton;
class QTabWidget;

class SettingTab : public QWidget {
    Q_OBJECT
  public:
    explicit SettingTab(style_pages_env& env, QWidget* parent = nullptr);

    CSetting2* basic() const { return basic_; }
    CSetAdv* advanced() const { return advanced_; }
    QComboBox* style_combo() const { return combo_; }
    QTabWidget* tabs() const { return tabs_; }
    const style_list& styles() const { return list_; }
    style_edit_shared& shared() { return shared_; }

    // `SettingTab::FillStyleList`: the styles of both folders, the one of
    // that name current and selected.
    void FillStyleList(const std::u16string& select);
    // Both pages from the style under edit.
    void ShowStyles();

    // The commands.
    void OnLoadStyle(int index);
    void OnSave();
    void OnDelete();
    void OnApply();
    void OnCancel();
    void OnTabChanged(int tab);

  private:
    void settle();

    style_pages_env& env_;
    style_edit_shared shared_;
    style_list list_;
    QComboBox* combo_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CSetting2* basic_ = nullptr;
    CSetAdv* advanced_ = nullptr;
};
