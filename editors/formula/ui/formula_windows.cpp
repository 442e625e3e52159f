/*
 * Gives the formula tool its menus, dialogs and shortcut keys on the Qt side. Menu entries carry
 * their command id as action data; the frame is asked for each command's state before the context
 * menu is shown, and is sent the chosen id afterwards. The dialog methods write to their reference
 * arguments only when the user accepts. zs_install_formula_windows has to run with a view before
 * the library, collection and setting hooks and the shortcut keys work, as it ties them to that
 * view.
 */
#include "editors/formula/ui/formula_windows.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/view.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/formula_original.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/formula/input/user_add_functions.h"
#include "editors/formula/ui/palette_bars.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/formula/ui/blank_frame_dialog.h"
#include "editors/formula/ui/library_dialog.h"
#include "editors/formula/ui/shortcut_setting_dialog.h"
#include "editors/formula/ui/various_setting_dialog.h"
#include "editors/tools/core/controller.h"

namespace {

QColor formula_windows_qt_colour(gdi_color c) {
    return QColor(gdi_red(c), gdi_green(c), gdi_blue(c));
}

// This is null while no window of the application is active, and the dialogs then open without a
// parent.
QWidget* owner() {
    return QApplication::activeWindow();
}

// The id kept as data is what zs_update_menu_states and FormulaContextMenu read back, so an entry
// added without it would be neither updated nor sent.
void add(QMenu& menu, int id, const char* text) {
    menu.addAction(QString::fromUtf8(text))->setData(id);
}

struct item {
    int id;
    const char* text;
};

// The formula sets of each school type's "公式集" (menus 567, 568, 569).
const std::vector<item>& formula_sets(int school_type) {
    // The tables are static because the function returns a reference to one of them.
    static const std::vector<item> high = {
        {33008, "数と式・方程式・不等式・式と証明"}, {33009, "2次関数"}, {33010, "三角関数と計量"},
        {33011, "集合・確率"}, {33012, "平面図形"}, {33013, "図形と方程式"}, {33014, "指数関数・対数関数"},
        {33015, "数列"}, {33016, "ベクトル"}, {33017, "極限"}, {33018, "微分"}, {33019, "積分"}, {33020, "行列"},
        {33021, "式と曲線"}, {33022, "確率分布"}, {33046, "オリジナル"}};
    static const std::vector<item> junior = {
        {33042, "数と式，方程式"}, {33043, "関数，確率"}, {33044, "図形"}, {33046, "オリジナル"}};
    static const std::vector<item> science = {
        {33061, "電気と磁気"}, {33062, "物体の運動"}, {33063, "運動の法則・仕事"},
        {33064, "熱や電気のエネルギー"}, {33065, "円運動・単振動・万有引力"}, {33066, "波動"},
        {33046, "オリジナル"}};
    // Types other than 3 and 2 get the science sets, so type 4 needs no case of its own and an
    // unexpected type still yields a usable menu.
    return school_type == 3 ? high : school_type == 2 ? junior : science;
}

}  // namespace

// Clears the menu first, so the same menu can be filled again after the school type changes. It
// serves both a menu of its own and the submenu of the formula menu.
void zs_build_formula_collection_menu(QMenu& menu, int school_type) {
    menu.clear();
    for (const item& i : formula_sets(school_type))
        add(menu, i.id, i.text);
}

void zs_build_formula_menu(QMenu& menu, int school_type) {
    menu.clear();
    add(menu, 57601, "数式ファイルのインポート");
    menu.addSeparator();
    add(menu, 57635, "数式を切り取り");
    add(menu, 57634, "数式をコピー");
    add(menu, 57637, "数式を貼り付け");
    add(menu, 32772, "削除");
    menu.addSeparator();
    QMenu* frames = menu.addMenu(QString::fromUtf8("穴埋め問題枠"));
    for (item i : {item{32976, "挿入"}, {32977, "設定"}, {32978, "解除"}, {32979, "表示"}, {32982, "書式..."},
                   {32980, "全表示"}, {32981, "全非表示"}})
        add(*frames, i.id, i.text);
    zs_build_formula_collection_menu(*menu.addMenu(QString::fromUtf8("公式集")), school_type);
    menu.addSeparator();
    add(menu, 32975, "各種設定");
    add(menu, 33049, "オリジナル公式に登録");
    menu.addSeparator();
    add(menu, 33100, "適用して終了");
    add(menu, 33101, "キャンセル");
}

void zs_update_menu_states(QMenu& menu) {
    for (QAction* a : menu.actions()) {
        // The entry that opens a submenu has no command of its own, so the walk goes into the
        // submenu and leaves the entry as it is.
        if (a->menu()) {
            zs_update_menu_states(*a->menu());
            continue;
        }
        if (a->isSeparator() || !a->data().isValid()) continue;
        // A new state for each entry keeps one command's answer from carrying over to the next.
        ZcCmdUI ui;
        const bool handled = zv_frame().UpdateCommand(a->data().toInt(), ui);
        // A command that nobody handles is greyed, whatever the state object holds.
        a->setEnabled(handled && ui.enabled != 0);
        // A check mark shows only where one is set (clearing one on an
        // item without a mark changes nothing).
        a->setCheckable(ui.check == 1);
        a->setChecked(ui.check == 1);
    }
}

bool ZvFormulaWindows::ChooseColour(gdi_color initial, gdi_color& chosen) {
    const QColor c = QColorDialog::getColor(formula_windows_qt_colour(initial), owner());
    // An invalid colour means the chooser was cancelled, and chosen keeps its old value.
    if (!c.isValid()) return false;
    chosen = gdi_rgb(c.red(), c.green(), c.blue());
    return true;
}

// An empty path means that the user cancelled.
std::filesystem::path ZvFormulaWindows::ChooseFile(zs_file_dialog kind) {
    QString path;
    switch (kind) {
        case zs_file_dialog::save_part_list:
            path = QFileDialog::getSaveFileName(owner(), QString(), QString::fromUtf8("無題.zqf"),
                                                QString::fromUtf8("数式ﾌｧｲﾙ(*.zqf);;全て(*)"));
            break;
        case zs_file_dialog::open_part_list:
            path = QFileDialog::getOpenFileName(owner(), QString(), QString(),
                                                QString::fromUtf8("数式ﾌｧｲﾙ(*.zqf);;全て(*)"));
            break;
        case zs_file_dialog::save_template:
            path = QFileDialog::getSaveFileName(owner(), QString(), QString::fromUtf8("無題.zqt"),
                                                QString::fromUtf8("公式集ﾌｧｲﾙ(*.zqt);;全て(*)"));
            // A name typed without the extension gets it here: "sum" becomes "sum.zqt". The empty
            // check keeps a cancelled dialog from turning into a file called ".zqt".
            if (!path.isEmpty() && !path.endsWith(".zqt")) path += ".zqt";
            break;
    }
    return path.isEmpty() ? std::filesystem::path() : std::filesystem::path(path.toStdString());
}

// The side space is passed by value: the dialog receives it, but no change to it comes back.
bool ZvFormulaWindows::VariousSettings(int& font_type, int& school_type, int& lines_margin, int side_space) {
    ZvVariousSettingDialog dialog(font_type, school_type, lines_margin, side_space, owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    font_type = dialog.fontType;
    school_type = dialog.schoolType;
    lines_margin = dialog.lineSpacing;
    return true;
}

bool ZvFormulaWindows::BlankFrameFormat(zs_blank_frame_format& format) {
    ZvBlankFramePropertyDialog dialog(format, owner());
    if (dialog.exec() != QDialog::Accepted) return false;
    format = dialog.Format();
    return true;
}

void ZvFormulaWindows::FormulaContextMenu(gdi_point screen) {
    QMenu menu(owner());
    zs_build_formula_menu(menu, GetCurrentSchoolType());
    zs_update_menu_states(menu);
    // exec returns null when the menu is dismissed without a choice, and then no command is sent.
    if (QAction* chosen = menu.exec(QPoint(screen.x, screen.y)))
        if (chosen->data().isValid()) zv_frame().SendCommand(chosen->data().toInt());
}

void ZvFormulaWindows::PaletteButtonMenu(void* button) {
    // A cast from void* adjusts nothing, so the caller must have passed a ZvImageButton pointer
    // and not one to another of the button's base classes.
    auto* b = static_cast<ZvImageButton*>(button);
    if (!b) return;
    const int id = b->ControlId();
    CZsShortcutManager& shortcuts = CZsShortcutManager::GetInstance();
    QMenu menu(b);
    // Ids 3400 to 3499 belong to the page of frequently used functions, and the offset is the
    // position in the store: 3405 is entry 5.
    const bool user_added = id >= 3400 && id < 3400 + 100;
    if (!user_added && shortcuts.FindById(id)) add(menu, 33025, "ショートカットキー登録");
    // The page of frequently used functions: a palette button is added
    // with the letter case its page has now; a button of that page is
    // removed (the page shows the rest when it is built again).
    CZsUserAddFuncManager& store = CZsUserAddFuncManager::GetInstance();
    auto* tool = dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController());
    const int type = CZsUserAddFuncManager::FunctionTypeOf(id);
    // The letter case counts only for Latin (type 1) and Greek (type 2) buttons. It is 0 for other
    // types, and also when the current tool is not the formula tool.
    const int small = !tool ? 0 : type == 1 ? tool->LatinSmall() : type == 2 ? tool->GreekSmall() : 0;
    QAction* favourite = menu.addAction(QString::fromUtf8(user_added ? "よく使う機能から削除" : "よく使う機能に追加"));
    favourite->setData(user_added ? 33033 : 33031);
    // Removing needs an entry at that position, which the At call below relies on. Adding needs
    // free room, a palette button's id, and no entry yet with the same id and letter case, so a
    // small and a capital letter can both be stored.
    favourite->setEnabled(user_added ? id - 3400 < store.Count()
                                     : store.Count() < store.Capacity() && !store.Find(id, small) &&
                                           zs_is_palette_button_id(id));
    // When menu_choice is set it answers in place of the popup, so the menu can be driven without
    // being shown.
    QAction* chosen = menu_choice ? menu_choice(menu) : menu.exec(QCursor::pos());
    if (!chosen) return;
    if (chosen->data().toInt() == 33031) {
        auto* property = dynamic_cast<ZvPropertyButton*>(b);
        store.Add(id, b->text().toStdString(), b->font().family().toStdString(), property ? property->IconId() : 0,
                  type, small);
        return;
    }
    if (chosen->data().toInt() == 33033) {
        const CZsUserAddFuncItem& e = store.At(id - 3400);
        store.Remove(e.ID(), e.Small());
        // The button may sit several widgets deep, so the search climbs the parents until it meets
        // the page. With the page as context object, Qt drops the queued rebuild if the page is
        // destroyed first.
        for (QWidget* w = b->parentWidget(); w; w = w->parentWidget())
            if (auto* page = dynamic_cast<ZvNumUserAddFunction*>(w)) {
                // After the menu's own event: the pressed button goes with the old ones.
                QMetaObject::invokeMethod(page, [page] { page->BuildButtons(); }, Qt::QueuedConnection);
                break;
            }
        return;
    }
    if (chosen->data().toInt() != 33025) return;
    CZvShortcutSettingDialog dialog(shortcuts, b);
    // The id, icon, text and font are filled in before exec so that the dialog can show the button
    // being registered.
    dialog.commandId = id;
    dialog.icon = b->icon();
    dialog.buttonText = b->text();
    dialog.buttonFont = b->font();
    dialog.exec();
}

bool ZvFormulaWindows::OpenDocument(const std::filesystem::path& path) {
    // The result tells only whether the desktop took the request, not whether a program managed to
    // open the document.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

void zs_install_formula_windows(ZvView& view) {
    // Static because zs_set_windows receives its address and it has to outlast this call. A second
    // call reuses the object and points its hooks at the new view.
    static ZvFormulaWindows windows;
    zs_set_windows(&windows);
    // The hooks hold the view by reference, so they must not be called after it is destroyed.
    windows.formula_library = [&view](const std::filesystem::path& folder, const std::string& index) {
        ZvIntFileDialog dialog(&view);
        dialog.SetSource(folder, index, 0);
        return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedPath() : std::filesystem::path();
    };
    windows.formula_collection = [&view] {
        ZvFormulaOriginalDialog dialog(CZsFormulaOriginalManager::GetInstance(), &view);
        return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedPath() : std::filesystem::path();
    };
    windows.formula_setting = [&view](std::string& title) {
        CZvFormulaSettingDialog dialog(&view);
        dialog.title = title;
        if (dialog.exec() != QDialog::Accepted) return false;
        title = dialog.title;
        return true;
    };
    ZvViewManager* manager = &view.Manager();
    view.pre_translate_key = [manager](int vk, bool shift, bool ctrl, bool alt) {
        // FindCommand takes alt before ctrl, while this hook receives ctrl before alt; keep the
        // order when editing. The school type is read at each key press, so a change applies from
        // the next key on.
        const int command =
            CZsShortcutManager::GetInstance().FindCommand(vk, shift ? 1 : 0, alt ? 1 : 0, ctrl ? 1 : 0,
                                                          GetCurrentSchoolType());
        // -1 means that no command has this combination; the key is reported as not handled, and
        // nothing is fired.
        if (command == -1) return false;
        // A shortcut travels the same way as a palette button, as an input code sent through the
        // view manager.
        manager->FireInputCode(command);
        return true;
    };
}
