// "ショートカットキー登録": gives the command of one palette button a
// shortcut chosen from two lists (the modifier combinations, the keys of a
// Japanese keyboard), restores that command's default or every default. A
// combination the system reserves is refused; one another command holds is
// taken from it after a question. The changes go into the shortcut
// manager, which writes them when it goes.
//
// The figure editor's copy (its template 615) offers five modifier
// combinations, asks under its own string ids and closes at once for a
// command without a shortcut entry.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

class CZsShortcutManager;

struct zs_shortcut_dialog_kind {
    int template_id = 555;
    int modifier_count = 6;
    int msg_reserved = 63002, msg_overwrite = 63500, msg_reset_all = 63501;
    bool close_for_unknown = false;
    static zs_shortcut_dialog_kind formula() { return {}; }
    static zs_shortcut_dialog_kind figure() { return {615, 5, 61497, 61498, 61499, true}; }
};

class CZvShortcutSettingDialog : public QDialog {
  public:
    CZvShortcutSettingDialog(CZsShortcutManager& manager, QWidget* parent = nullptr,
                             zs_shortcut_dialog_kind kind = zs_shortcut_dialog_kind::formula());

    // Set by the caller before the dialog runs.
    int commandId = 0;
    QIcon icon;
    QString buttonText;
    QFont buttonFont;

    // Fills the lists and selects the command's combination (the dialog's
    // opening); false when the figure editor's copy closes at once.
    bool OnInitDialog();
    int exec() override;
    void accept() override;
    // Button 3 and button 4.
    void RestoreThisDefault();
    void RestoreAllDefaults();

    QLabel* name;
    QLabel* picture;
    QLabel* text;
    QComboBox* modifiers;
    QComboBox* keys;
    QPushButton* ok;
    QPushButton* restore_one;
    QPushButton* restore_all;

    struct key_entry {
        const char* name;
        int code;
    };
    // The 48 keys of the list, in order.
    static const std::vector<key_entry>& KeyList();

  private:
    void Exchange();
    CZsShortcutManager& manager_;
    zs_shortcut_dialog_kind kind_;
};
