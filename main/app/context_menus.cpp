#include "main/app/context_menus.h"

#include "main/app/command_ids.h"
#include "main/compose/segments.h"
#include "main/document/records/work_modes.h"

namespace {

using menu_entries::item;
using menu_entries::separator;
using menu_entries::sub;

// The editing items the object menus share.
std::vector<menu_item> edit_items(bool paste, bool remove) {
    std::vector<menu_item> v = {item(57643, "元に戻す"), item(57644, "やり直す"), separator(), item(57635, "切り取り"),
                                item(57634, "コピー")};
    if (paste) v.push_back(item(57637, "貼り付け"));
    if (remove) v.push_back(item(32853, "削除"));
    return v;
}

std::map<int, menu_item> build_menus() {
    std::map<int, menu_item> m;
    m[CONTEXT_BLOCK] = sub("", {item(33099, "ブロックをコピー"), item(33100, "ブロックを貼り付け"), separator(),
                             item(32881, "出題順序を繰り上げる"), item(32882, "出題順序を繰り下げる"), separator(),
                             item(32904, "ブロックを削除する"), separator(), item(32907, "ヘッダを追加する"),
                             item(32908, "フッタを追加する"), separator(), item(32913, "問題にジャンプ"),
                             item(33153, "答にジャンプ"), item(32914, "解説にジャンプ"), separator(),
                             item(33341, "My D.B.に問題を登録する"), item(32915, "類題検索"),
                             item(33154, "大問を１つにまとめる"), separator(), item(32916, "問題プロパティ")});
    m[CONTEXT_PRINT_HEAD] = sub("", {item(33188, "テンプレートを使用する"), item(33339, "テンプレートを保存する"),
                                  item(33340, "問題用紙のヘッドを複製する"), separator(),
                                  item(33192, "プリント区切りを解除する"), separator(), item(33189, "プリントのプロパティ")});
    std::vector<menu_item> formula = edit_items(true, true);
    formula.insert(formula.end(), {separator(), item(33077, "数式を編集"), item(33238, "数式の書式設定")});
    m[CONTEXT_FORMULA_PART] = sub("", formula);
    std::vector<menu_item> figure = edit_items(false, true);
    figure.insert(figure.end(), {separator(), item(33104, "関数・図形エディタで開く"), item(33172, "図の書式設定")});
    m[CONTEXT_FIGURE_PART] = sub("", figure);
    m[CONTEXT_ANCHORED_IMAGE] = sub("", {item(33079, "削除")});
    std::vector<menu_item> cell = edit_items(true, false);
    cell.insert(cell.end(),
                {separator(),
                 sub("挿入", {item(32871, "テキスト"), item(32869, "画像"), item(32939, "数式編集モード"),
                              item(33080, "関数・図形エディタを起動")}),
                 item(33082, "枠囲みの設定"), separator(),
                 sub("行・列の挿入", {item(CMD_TABLE_ROW_ABOVE, "上に行を挿入"), item(CMD_TABLE_ROW_BELOW, "下に行を挿入"),
                                      item(CMD_TABLE_COLUMN_LEFT, "左に列を挿入"),
                                      item(CMD_TABLE_COLUMN_RIGHT, "右に列を挿入")}),
                 sub("行・列の削除", {item(CMD_TABLE_DELETE_ROW, "行を削除"), item(CMD_TABLE_DELETE_COLUMN, "列を削除")}),
                 item(33112, "セルの結合"), item(33240, "セルの結合解除"), item(33113, "セルの分割"), separator(),
                 item(33114, "表のプロパティ")});
    m[CONTEXT_TABLE_CELL] = sub("", cell);
    std::vector<menu_item> numbers;
    const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９", "10"};
    for (int i = 0; i <= 10; ++i) numbers.push_back({33301 + i, std::string("問題番号") + digits[i], {}});
    m[CONTEXT_NUMBER_RUN] = sub("", {item(33299, "テキストに変換"), separator(), sub("表記", numbers), separator(),
                                  item(33300, "アスタリスク表示"), item(33353, "アスタリスク一括表示切替")});
    m[CONTEXT_SOURCE_RUN] =
        sub("", {item(33326, "テキストに変換"),
                 sub("表示する項目", {item(33327, "書目名，年度"), item(33328, "大学名"), item(33329, "都道府県"),
                                     item(33330, "ページ番号"), item(33331, "問題の種類"), item(33332, "問題番号"),
                                     item(33333, "観点")})});
    std::vector<menu_item> text = edit_items(true, true);
    text.insert(text.end(),
                {item(57642, "全て選択"), separator(),
                 sub("挿入", {item(32871, "テキスト"), item(32869, "画像"), item(32870, "表"), separator(),
                              item(33239, "段区切り"), item(33085, "ページ区切り"), item(33086, "プリント区切り"),
                              separator(), item(32939, "数式編集モード"), item(33080, "関数・図形エディタを起動"),
                              separator(), item(32940, "大問ブロックを挿入"), item(32941, "小問ブロックを挿入"),
                              item(33088, "テキストブロックを挿入"), separator(), item(33090, "問題を検索して挿入")}),
                 item(33082, "枠囲みの設定"), item(33188, "プリントヘッドのテンプレート"), separator(),
                 item(33081, "段落プロパティ")});
    m[CONTEXT_TEXT] = sub("", text);
    m[CONTEXT_VIEW_SWITCH] = sub("", {item(33016, "問題ビューを表示"), item(33018, "プリントビューを表示"), separator(),
                                   item(33017, "編集")});
    m[CONTEXT_SEARCH_VIEW_SWITCH] = sub("", {item(33279, "問題ビューを表示"), item(33280, "編集ビューを表示"), separator(),
                                          item(33281, "編集画面に戻る")});
    return m;
}

bool editing_mode(const context_menu_input& in) {
    return in.work_mode == WORK_MODE_PRINT_EDIT || in.work_mode == WORK_MODE_ANSWER_SHEET ||
           (in.work_mode == WORK_MODE_MYDB && in.display_state == 2);
}

// Cut, copy and delete by the selection; paste by the clipboard.
void edit_states(const context_menu_input& in, context_menu_plan& p, bool formula) {
    p.enabled[57635] = in.selection && !formula;
    p.enabled[57634] = in.selection;
    p.enabled[32853] = in.selection;
    p.enabled[57637] = in.clipboard_text;
}

void view_switch(const context_menu_input& in, context_menu_plan& p) {
    const bool search = in.insert_search;
    p.menu = search ? CONTEXT_SEARCH_VIEW_SWITCH : CONTEXT_VIEW_SWITCH;
    const int first = search ? 33279 : 33016, second = search ? 33280 : 33018, third = search ? 33281 : 33017;
    if (in.display_state == 2) {
        p.enabled[first] = in.work_mode != WORK_MODE_PRINT_SETTINGS;
        p.enabled[second] = false;
        p.enabled[third] = true;
    } else {
        p.enabled[first] = false;
        p.enabled[second] = in.work_mode != WORK_MODE_MYDB;
        p.enabled[third] = search;
    }
}

void object_menu(const context_menu_input& in, context_menu_plan& p) {
    const int32_t k = in.hit_kind;
    if (in.anchored_image && k == FSEG_IMAGE) {
        p.menu = CONTEXT_ANCHORED_IMAGE;
        p.enabled[33079] = true;
    } else if (k == FSEG_FORMULA) {
        p.menu = CONTEXT_FORMULA_PART;
        edit_states(in, p, true);
        if (in.mixed) p.enabled[33077] = p.enabled[33238] = false;
    } else if (k == FSEG_FIGURE || (k == FSEG_IMAGE && !in.spans_cells)) {
        p.menu = CONTEXT_FIGURE_PART;
        edit_states(in, p, false);
        // Opened on the figure or picture itself: its cut, copy and delete
        // act on it (the commands take the object the click chose).
        if (!in.selection && in.on_object) p.enabled[57635] = p.enabled[57634] = p.enabled[32853] = true;
        if (in.mixed) p.enabled[33104] = p.enabled[33172] = false;
    } else if ((k == FSEG_IMAGE && in.spans_cells) || in.in_cell) {
        p.menu = CONTEXT_TABLE_CELL;
    } else if (in.run_flag == 1) {
        p.menu = CONTEXT_NUMBER_RUN;
    } else if (in.run_flag == 2) {
        p.menu = CONTEXT_SOURCE_RUN;
        p.enabled[33326] = false;
        for (int i = 0; i < 7; ++i) p.checked[33327 + i] = in.source_display[std::size_t(i)] == 1;
    } else if (k == FSEG_CHAR && in.object_link > 0) {
        p.menu = CONTEXT_TEXT;
        p.enabled[57643] = in.can_undo;
        p.enabled[57644] = in.can_redo;
        for (int id : {57635, 57634, 32853, 57637}) p.enabled[id] = false;
    } else if (k == FSEG_CHAR || k == FSEG_BOX || k == FSEG_TABLE || k == FSEG_JIDORI) {
        p.menu = CONTEXT_TEXT;
        p.enabled[57643] = in.can_undo;
        p.enabled[57644] = in.can_redo;
        edit_states(in, p, false);
        const int32_t s = in.source_kind;
        const bool flow = s == 3 || s == 4 || s == 5;
        const bool one_line_cell = in.in_cell && in.same_line;
        p.enabled[32870] = flow && !in.in_cell;
        p.enabled[32871] = (flow && !in.in_cell) || one_line_cell;
        p.enabled[32939] = ((flow || s == 8 || s == 11) && !in.in_cell) || one_line_cell;
        p.enabled[32869] = ((flow || s == 8) && !in.in_cell) || one_line_cell;
    }
}

}  // namespace

const menu_item& context_menu(int menu) {
    static const std::map<int, menu_item> menus = build_menus();
    static const menu_item none;
    const auto it = menus.find(menu);
    return it == menus.end() ? none : it->second;
}

bool ContextMenuEdits(const context_menu_input& in) {
    return editing_mode(in) && !in.insert_search;
}

context_menu_plan PlanContextMenu(const context_menu_input& in) {
    context_menu_plan p;
    if (!ContextMenuEdits(in)) {
        view_switch(in, p);
        return p;
    }
    const int32_t b = in.block_at_point;
    if (b > 0 || b == BLOCK_OUTSIDE) {
        if (b == 20 || b == 4) {
            p.menu = CONTEXT_PRINT_HEAD;
            const bool sheet = in.work_mode == WORK_MODE_ANSWER_SHEET;
            p.enabled[33188] = p.enabled[33340] = true;
            p.enabled[33192] = p.enabled[33189] = !sheet;
            // テンプレートを保存する: over a head that is not empty.
            const auto it = in.block_enablers.find(33339);
            p.enabled[33339] = it != in.block_enablers.end() && it->second;
            return p;
        }
        if (in.work_mode != WORK_MODE_ANSWER_SHEET) {
            p.menu = CONTEXT_BLOCK;
            for (int id : {32881, 32882, 32904, 32907, 32908, 32913, 32914, 32915, 33154, 32916}) {
                const auto it = in.block_enablers.find(id);
                p.enabled[id] = it != in.block_enablers.end() && it->second;
            }
            return p;
        }
    }
    object_menu(in, p);
    return p;
}
