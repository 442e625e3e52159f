/*
 * Builds the context menu of a formula from command ids, asks the controller manager for the state
 * of each item and hands the chosen id back to it as a command. The format dialog is reached
 * through a function kept in a static, so all instances share it.
 */
#include "editors/plexa/ui/formula_menu.h"

#include "editors/tools/core/controller_manager.h"

namespace {

QAction* add(QMenu& menu, uint32_t id, const char* text) {
    QAction* a = menu.addAction(QString::fromUtf8(text));
    // FormulaContextMenu reads the id back from here; an action without data sends no command.
    a->setData(int(id));
    ZcCmdUI ui;
    const int handled = ZcControllerManager::GetInstance()->OnUpdateCmdUI(id, &ui);
    a->setEnabled(handled && ui.enabled != 0);
    if (ui.check > 0) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    return a;
}

}  // namespace

void CKorrinFormulaWindows::BuildMenu(QMenu& menu) {
    add(menu, 57635, "切り取り(&T)");
    add(menu, 57634, "コピー(&C)");
    add(menu, 57637, "貼り付け(&P)");
    add(menu, 32772, "削除(&D)");
    menu.addSeparator();
    QMenu* frames = menu.addMenu(QString::fromUtf8("穴埋め問題用枠"));
    add(*frames, 32977, "設定");
    add(*frames, 32978, "解除");
    add(*frames, 32979, "表示");
    add(*frames, 32982, "書式...");
}

void CKorrinFormulaWindows::FormulaContextMenu(gdi_point screen) {
    QMenu menu;
    BuildMenu(menu);
    // The chosen action belongs to the menu, so its id is read before the menu goes out of scope.
    QAction* chosen = choose ? choose(menu) : menu.exec(QPoint(screen.x, screen.y));
    if (chosen && chosen->data().isValid())
        ZcControllerManager::GetInstance()->OnCommand(uint32_t(chosen->data().toInt()));
}

bool CKorrinFormulaWindows::BlankFrameFormat(zs_blank_frame_format& format) {
    const std::function<bool(zs_blank_frame_format&)>& dialog = BlankFrameDialog();
    return dialog && dialog(format);
}

std::function<bool(zs_blank_frame_format&)>& CKorrinFormulaWindows::BlankFrameDialog() {
    static std::function<bool(zs_blank_frame_format&)> dialog;
    return dialog;
}

void InstallFormulaWindows() {
    // Static, because its address is handed on and must stay valid after this call.
    static CKorrinFormulaWindows windows;
    zs_set_windows(&windows);
}
