// The teacher's own problems wired into the main window: "My D.B.に問題を
// 登録する" opens the registration sheet for the problem at the caret and,
// after a registration, puts the own problem into the worksheet in the old
// problem's place (document, problem array, the search window's tree, a
// fresh undo history); "My D.B. 管理" switches to the management mode. The
// last registration's values come from the settings when the window is
// made and go back into them after every registration.
#pragma once

#include <QObject>

#include "main/app/command_table.h"

class CMainFrame;
class CMydbQuestProperty;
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

  private:
    bool register_enabled() const;
    bool manage_enabled() const;
    // After a new registration: the own problem takes the old one's place.
    void put_into_worksheet(quest_register& reg);

    CMainFrame& frame_;
    CMydbQuestProperty* sheet_ = nullptr;
};
