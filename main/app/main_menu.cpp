#include "main/app/main_menu.h"

#include "main/app/command_ids.h"

namespace {

using menu_entries::item;
using menu_entries::separator;
using menu_entries::sub;

std::vector<menu_item> build_menu() {
    std::vector<menu_item> zoom;
    const char* const rates[] = {"50%", "75%", "100%", "125%", "150%", "200%", "250%", "300%", "全体"};
    for (int i = 0; i < 9; ++i) zoom.push_back(item(CMD_ZOOM_FIRST + i, rates[i]));
    return {
        sub("ファイル(&F)",
            {item(CMD_FILE_NEW, "新規(&N)\tCtrl+N"), item(CMD_FILE_OPEN, "開く(&O)\tCtrl+O"), separator(),
             item(CMD_FILE_SAVE, "上書き保存(&S)\tCtrl+S"), item(CMD_FILE_SAVE_AS, "名前を付けて保存(&A)\tShift+Ctrl+S"),
             item(CMD_FILE_EXPORT_PDF, "PDF書き出し"), item(CMD_FILE_EXPORT_DOCX, "docX書き出し"),
             item(CMD_FILE_PRINT_SETUP, "プリント設定(&E)\tShift+Ctrl+P"), item(CMD_FILE_PRINT, "印刷(&P)\tCtrl+P"),
             separator(), item(CMD_DATABASE_MANAGE_MENU, "データベース管理"), item(CMD_MYDB_MANAGE, "My D.B. 管理"),
             item(CMD_OPTIONS, "オプション"), separator(), item(CMD_FILE_CLOSE, "閉じる(&W)\tCtrl+W"),
             item(CMD_APP_EXIT, "VARNOの終了(&Q)\tCtrl+Q")}),
        sub("編集(&E)",
            {item(CMD_EDIT_UNDO, "元に戻す(&Z)\tCtrl+Z"), item(CMD_EDIT_REDO, "やり直す(&R)\tShift+Ctrl+Z"), separator(),
             item(CMD_EDIT_CUT, "切り取り(&X)\tCtrl+X"), item(CMD_EDIT_COPY, "コピー(&C)\tCtrl+C"),
             item(CMD_EDIT_PASTE, "貼り付け(&V)\tCtrl+V"), separator(), item(CMD_EDIT_DELETE, "削除(&D)"), separator(),
             item(CMD_EDIT_SELECT_ALL, "全て選択(&A)\tCtrl+A")}),
        // The resource holds the column-break text with a line break behind
        // it; a menu shows one line.
        sub("挿入(&I)",
            {item(CMD_INSERT_TEXT, "テキスト"), item(CMD_INSERT_IMAGE, "画像"), item(CMD_INSERT_TABLE, "表"), separator(),
             item(CMD_INSERT_COLUMN_BREAK, "段区切り"), item(CMD_INSERT_PAGE_BREAK, "ページ区切り"),
             item(CMD_INSERT_PRINT_BREAK, "プリント区切り"), separator(),
             item(CMD_FORMULA_EDIT_MODE, "数式編集モード(&M)\tCtrl+M"),
             item(CMD_START_FIGURE_EDITOR, "関数・図形エディタを起動"), separator(),
             item(CMD_INSERT_BIG_BLOCK, "大問ブロックを挿入"), item(CMD_INSERT_SMALL_BLOCK, "小問ブロックを挿入"),
             item(CMD_INSERT_TEXT_BLOCK, "テキストブロックを挿入"), separator(),
             item(CMD_PRINT_HEAD_TEMPLATE, "プリントヘッドのテンプレート"), separator(),
             item(CMD_SEARCH_AND_INSERT, "問題を検索して挿入")}),
        sub("書式(&S)",
            {item(CMD_FORMAT_BORDER, "枠囲みの設定"), item(CMD_FORMAT_ENCLOSED, "囲い文字の設定"),
             item(CMD_FORMAT_JUSTIFY, "文字の均等割付"), separator(), item(CMD_FORMAT_PARAGRAPH, "段落プロパティ"),
             separator(), item(CMD_FORMAT_BULK, "書式の一括変換")}),
        sub("表(&T)",
            {sub("挿入", {item(CMD_TABLE_ROW_ABOVE, "上に行を挿入"), item(CMD_TABLE_ROW_BELOW, "下に行を挿入"),
                          separator(), item(CMD_TABLE_COLUMN_LEFT, "左に列を挿入"),
                          item(CMD_TABLE_COLUMN_RIGHT, "右に列を挿入")}),
             sub("削除", {item(CMD_TABLE_DELETE_ROW, "行を削除"), item(CMD_TABLE_DELETE_COLUMN, "列を削除")}),
             separator(), item(CMD_TABLE_MERGE, "セルの結合"), item(CMD_TABLE_UNMERGE, "セルの結合解除"),
             item(CMD_TABLE_SPLIT, "セルの分割"), separator(), item(CMD_TABLE_PROPERTIES, "表のプロパティ")}),
        sub("数式(&M)", {item(CMD_FORMULA_EDIT_MODE_MENU, "数式編集モード(&M)\tCtrl+M")}),
        sub("解答欄(&A)",
            {item(CMD_ANSWER_ADD_BIG, "大問解答欄を追加"), separator(),
             item(CMD_ANSWER_ADD_ABOVE, "小問枠を上に追加（横タイプのみ）"),
             item(CMD_ANSWER_ADD_BELOW, "小問枠を下に追加（横タイプのみ）"), separator(),
             item(CMD_ANSWER_SPLIT_INSERT, "小問枠を分割して挿入（横タイプのみ）"), item(CMD_ANSWER_SPLIT, "小問枠を分割")}),
        sub("表示(&V)",
            {sub("表示倍率", zoom), item(CMD_VIEW_RULER, "ルーラー表示"),
             sub("ツールバー表示",
                 {item(CMD_VIEW_TOOLBAR_STANDARD, "標準"), item(CMD_VIEW_TOOLBAR_FONT, "フォント"),
                  item(CMD_VIEW_TOOLBAR_PARAGRAPH, "段落"), item(CMD_VIEW_TOOLBAR_EDIT, "編集"),
                  item(CMD_VIEW_TOOLBAR_TABLE, "表"), item(CMD_VIEW_TOOLBAR_ANSWER, "解答欄"),
                  item(CMD_VIEW_TOOLBAR_ANSWER_SETTINGS, "解答欄設定")}),
             separator(), item(CMD_VIEW_ANSWERS, "答表示"), item(CMD_VIEW_EXPLANATIONS, "解説表示"), separator(),
             item(CMD_VIEW_BLOCKS, "ブロック表示")}),
        sub("ブロック操作(&B)",
            {item(CMD_BLOCK_COPY, "ブロックをコピー"), item(CMD_BLOCK_PASTE, "ブロックを貼り付け"), separator(),
             item(CMD_BLOCK_UP, "出題順序を繰り上げる"), item(CMD_BLOCK_DOWN, "出題順序を繰り下げる"), separator(),
             item(CMD_BLOCK_DELETE, "ブロックを削除する"), separator(), item(CMD_BLOCK_ADD_HEADER, "ヘッダを追加する"),
             item(CMD_BLOCK_ADD_FOOTER, "フッタを追加する"), separator(), item(CMD_JUMP_PROBLEM, "問題にジャンプ"),
             item(CMD_JUMP_ANSWER, "答にジャンプ"), item(CMD_JUMP_EXPLANATION, "解説にジャンプ"), separator(),
             item(CMD_REGISTER_MYDB, "My D.B.に問題を登録する"), separator(), item(CMD_SIMILAR_SEARCH, "類題検索"),
             separator(), item(CMD_MERGE_BIG_PROBLEMS, "大問を１つにまとめる"), separator(),
             item(CMD_PROBLEM_PROPERTIES, "問題プロパティ")}),
        sub("ヘルプ(&H)",
            {item(CMD_HELP_INDEX, "ヘルプを表示"), item(CMD_FORMULA_SHORTCUTS, "数式エディタのショートカット一覧"),
             separator(), item(CMD_SUPPORT_PAGE, "サポート情報"), item(CMD_APP_ABOUT, "バージョン情報")}),
    };
}

constexpr int C = ACCEL_CONTROL, S = ACCEL_SHIFT, A = ACCEL_ALT;

}  // namespace

const std::vector<menu_item>& main_menu() {
    static const std::vector<menu_item> menu = build_menu();
    return menu;
}

const std::vector<accelerator>& main_accelerators() {
    static const std::vector<accelerator> table = {
        {C, 'Q', CMD_APP_EXIT},
        {C, 'C', CMD_EDIT_COPY},
        {C, VK_INSERT, CMD_EDIT_COPY},
        {S, VK_DELETE, CMD_EDIT_CUT},
        {C, 'X', CMD_EDIT_CUT},
        {C, 'V', CMD_EDIT_PASTE},
        {S, VK_INSERT, CMD_EDIT_PASTE},
        {C | S, 'Z', CMD_EDIT_REDO},
        {A, VK_BACK, CMD_EDIT_UNDO},
        {C, 'Z', CMD_EDIT_UNDO},
        {C, 'A', CMD_EDIT_SELECT_ALL},
        {C, 'W', CMD_FILE_CLOSE},
        {C, 'N', CMD_FILE_NEW},
        {C, 'O', CMD_FILE_OPEN},
        {C, 'P', CMD_FILE_PRINT},
        {C, 'S', CMD_FILE_SAVE},
        {C | S, 'S', CMD_FILE_SAVE_AS},
        {C | S, 'P', CMD_FILE_PRINT_SETUP},
        {C, 'M', CMD_FORMULA_EDIT_MODE},
        {C, VK_DOWN, CMD_NEXT_BLOCK},
        {C, VK_UP, CMD_PREV_BLOCK},
        {A | S, VK_DOWN, CMD_NEXT_PROBLEM},
        {A | S, VK_UP, CMD_PREV_PROBLEM},
        {0, VK_F6, CMD_NEXT_PANE},
        {S, VK_F6, CMD_PREV_PANE},
        {C | A | S, VK_DELETE, CMD_DELETE_DATA_AREA},
    };
    return table;
}

const tool_bar& workflow_bar() {
    static const tool_bar bar{515,
                              "ワークフロー",
                              {{CMD_MODE_PROBLEM_SELECTION, "問題選択"},
                               {CMD_MODE_PRINT_EDIT, "プリント編集"},
                               {CMD_MODE_PRINT_SETTINGS, "プリント設定"},
                               {CMD_MODE_ANSWER_SHEET, "解答用紙編集"},
                               {CMD_MODE_PRINT, "印刷"}}};
    return bar;
}

const tool_bar& management_bar() {
    static const tool_bar bar{
        523, "管理", {{CMD_MODE_MYDB, "ユーサー問題管理"}, {CMD_MODE_DATABASE, "データベース管理"}, {CMD_MODE_HELP, "ヘルプ"}}};
    return bar;
}

const std::vector<tool_bar>& editing_bars() {
    static const std::vector<tool_bar> bars = {
        {703, "標準", {{CMD_BAR_UNDO, ""}, {CMD_BAR_REDO, ""}, {0, ""}, {CMD_BAR_OPEN, ""}, {CMD_BAR_SAVE, ""}}},
        {705, "編集", {{CMD_BAR_FORMULA, ""}, {CMD_BAR_FIGURE, ""}, {0, ""}, {CMD_BAR_PRINT_HEAD, ""}}},
        {649, "表", {{CMD_BAR_TABLE_PROPERTIES, ""}, {0, ""}, {CMD_BAR_CELL_BORDER, ""}, {0, ""}, {CMD_BAR_MERGE, ""},
                     {CMD_BAR_UNMERGE, ""}}},
        {631, "解答欄", {{CMD_ANSWER_ADD_BIG, ""}, {0, ""}, {CMD_ANSWER_ADD_ABOVE, ""}, {CMD_ANSWER_ADD_BELOW, ""},
                        {0, ""}, {CMD_ANSWER_SPLIT_INSERT, ""}, {CMD_ANSWER_SPLIT, ""}}},
    };
    return bars;
}

std::string tool_tip_text(int command) {
    static const struct {
        int id;
        const char* text;
    } tips[] = {
        {32969, "左揃え"}, {32970, "中央揃え"}, {32971, "右揃え"}, {32972, "両端揃え"}, {33229, "上揃え"},
        {33230, "上下中央揃え"}, {33231, "下揃え"}, {33232, "左インデントを減らす"}, {33233, "左インデントを増やす"},
        {33234, "段落前のアキを増やす"}, {33235, "段落前のアキを減らす"}, {33236, "段落後のアキを増やす"},
        {33237, "段落後のアキを減らす"}, {CMD_ANSWER_ADD_BIG, "大問解答欄を追加"},
        {CMD_ANSWER_ADD_ABOVE, "小問枠（行）を上に追加（横タイプのみ）"},
        {CMD_ANSWER_ADD_BELOW, "小問枠（行）を下に追加（横タイプのみ）"},
        {CMD_ANSWER_SPLIT_INSERT, "小問枠を分割して挿入（横タイプのみ）"},
        {CMD_ANSWER_SPLIT, "小問枠を分割（小問番号セルなし）"}, {CMD_BAR_TABLE_PROPERTIES, "表のプロパティ"},
        {CMD_BAR_CELL_BORDER, "セルの罫線"}, {CMD_BAR_MERGE, "結合"}, {CMD_BAR_UNMERGE, "解除"},
        {CMD_BAR_UNDO, "元に戻す"}, {CMD_BAR_REDO, "やり直す"}, {CMD_BAR_OPEN, "開く"}, {CMD_BAR_SAVE, "保存"},
        {CMD_BAR_FORMULA, "数式編集モード"}, {CMD_BAR_FIGURE, "関数・図形エディタを起動"},
        {CMD_BAR_PRINT_HEAD, "プリントヘッドのテンプレート"},
    };
    for (const auto& t : tips)
        if (t.id == command) return t.text;
    return {};
}
