// The teacher's own problems wired into the main window: "My D.B.に問題を
// 登録する" opens the registration sheet for the problem at the caret and,
// after a registration, puts the own problem into the worksheet in the old
// problem's place (document, problem array, the search window's tree, a
// fresh undo history); "My D.B. 管理" switches to the management mode, where
// the management screen's 編集 opens the chosen own problem in the view and
// the view's 登録 registers it again. The
// last registration's values come from the settings when the window is
// made and go back into them after every registration.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "main/app/command_table.h"

class CMainFrame;
class CMydbQuestManage;
class CMydbQuestProperty;
struct mydb_sheet_env;
struct fcmini_ctx;
struct quest_register;

// 1 when the two ends of the selection lie in frames of different problems.
int IsSelectionAcrossProblems(const fcmini_ctx& ctx);

class mydb_wiring : public QObject {
    Q_OBJECT
  public:
    explicit mydb_wiring(CMainFrame& frame);
    void attach(command_table& table);

    // `CMainFrame::OnRegisterToMydb`: the sheet in mode 2, run modally.
    void OnRegisterToMydb();
    // `CMainFrame::OnMydbManage`: the management mode, the sheet's start
    // mode 1.
    void OnMydbManage();
    // The sheet while it runs (tests answer it), else null.
    CMydbQuestProperty* sheet() const { return sheet_; }
    // The management screen for the search window's user-problem holder,
    // made on its first showing; and its reset when it shows again.
    QWidget* make_pane(QWidget* parent);
    static void pane_returned(QWidget* pane);
    // Shows the management screen in work mode 7, the selection area in
    // every other mode.
    void follow_work_mode();
    // The management screen once made, else null.
    CMydbQuestManage* manage() const { return manage_; }
    // The teacher's file choices of export and import (tests replace them).
    std::function<QString()> choose_export_path, choose_import_path;
    // Alt and Ctrl held as the export starts (tests replace the keyboard).
    std::function<bool()> alt_ctrl_held;

    // The edited own problem registered again (the view's 登録): 0, or -1.
    int register_edit();

  private:
    bool register_enabled() const;
    // The view's reach into the own problems while one is edited.
    void attach_edit_hooks();
    bool manage_enabled() const;
    // After a new registration: the own problem takes the old one's place.
    void put_into_worksheet(quest_register& reg);

    // The own problem of the row alone in the problem view.
    void preview(int32_t index);
    mydb_sheet_env sheet_env(int32_t mode);

    CMainFrame& frame_;
    CMydbQuestProperty* sheet_ = nullptr;
    CMydbQuestManage* manage_ = nullptr;
    int32_t registered_block_ = 0;  // the caret's block when the registration began
    bool block_placement_due_ = false;  // the registration put the own problem in its place
    bool worksheet_took_problem_ = false;  // the worksheet holds the registered problem now
};
