// The figure editor's menu of a formula under edit (right button on the
// formula): 切り取り, コピー, 貼り付け, 削除 and the fill-in boxes' submenu
// 穴埋め問題用枠 (設定, 解除, 表示, 書式...), each enabled and checked as the
// formula tool answers, the chosen command carried out by the current tool.
// 書式... opens the blank-frame format dialog the program registers.
#pragma once

#include <QMenu>
#include <functional>

#include "editors/formula/input/edit_windows.h"

class CKorrinFormulaWindows : public zs_edit_windows {
  public:
    void FormulaContextMenu(gdi_point screen) override;
    // The blank-frame format dialog; false unless closed with OK (or when
    // the program registered none).
    bool BlankFrameFormat(zs_blank_frame_format& format) override;
    // The program's blank-frame format dialog (the dialog lives in a
    // library above this one).
    static std::function<bool(zs_blank_frame_format&)>& BlankFrameDialog();
    // Fills a menu with the commands and their states (for the tests).
    static void BuildMenu(QMenu& menu);
    // The menu's choice for the tests (none: the menu runs).
    std::function<QAction*(QMenu&)> choose;
};

// Installs the figure editor's windows of the formula tools.
void InstallFormulaWindows();
