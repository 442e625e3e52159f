// The formula editor's dialogs offscreen: the various settings, the
// shortcut registration (the formula editor's and the figure editor's
// copies), the blank-frame format, and the formula's context menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "editors/figureui/view_manager.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/formula/ui/blank_frame_dialog.h"
#include "editors/formula/ui/formula_windows.h"
#include "editors/formula/ui/shortcut_setting_dialog.h"
#include "editors/formula/ui/various_setting_dialog.h"
#include "editors/tools/core/editor_messages.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"

namespace {

// Each call replaces the whole vector, so a test sees the six values of the latest broadcast only,
// and an empty vector means that none arrived.
struct frame_receiver : ZvNumStringDlgEventReceiver {
    std::vector<int> got;
    void OnBlankFrameSettings(int a, int b, int c, int d, int e, int f) override { got = {a, b, c, d, e, f}; }
};

}  // namespace

TEST(VariousSettingDialog, LineSpacingDigitsRangeAndTheValuesBack) {
    widgets_test_app();
    zv_recording_answerer answers;
    // The arguments are the font type, the school type, the line spacing and the side space, in
    // the order ZvFormulaWindows::VariousSettings passes them.
    ZvVariousSettingDialog d(0, 3, 10, 0);
    EXPECT_TRUE(d.mincho->isChecked());  // a type other than 1 shows Mincho
    EXPECT_EQ(d.school->currentText(), QString::fromUtf8("高校数学"));
    EXPECT_EQ(d.school->count(), 3);
    d.spacing->clear();
    // Typed key by key, the letter is dropped and the digits around it join up: "1a5" leaves "15".
    QTest::keyClicks(d.spacing, "1a5");
    EXPECT_EQ(d.spacing->text(), "15");
    // An empty field and 101, one past the upper end, are both refused. The result stays 0, so the
    // same dialog can be corrected and accepted further down.
    for (const char* bad : {"", "101"}) {
        d.spacing->setText(bad);
        d.accept();
        EXPECT_EQ(d.result(), 0) << bad;
    }
    ASSERT_EQ(answers.texts().size(), 2u);
    EXPECT_EQ(answers.texts()[0], "0～100の値を設定してください。");
    d.spacing->setText("15");
    // The list index is not the school type: index 0 comes back as type 2.
    d.school->setCurrentIndex(0);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The font type was passed in as 0 but is returned as 2, the value for Mincho, because the
    // result is taken from the choice shown.
    EXPECT_EQ(d.fontType, 2);
    EXPECT_EQ(d.schoolType, 2);
    EXPECT_EQ(d.lineSpacing, 15);
    // A school type the list does not hold stays as it was passed in.
    ZvVariousSettingDialog odd(1, 7, 0, 0);
    EXPECT_EQ(odd.school->currentIndex(), -1);
    odd.accept();
    EXPECT_EQ(odd.schoolType, 7);
    EXPECT_EQ(odd.fontType, 1);
}

TEST(ShortcutSettingDialog, TheCombinationIsCheckedBeforeItIsGiven) {
    widgets_test_app();
    scratch_folder dir("zs_shortcut_dialog");
    // The blocks below share this one manager and depend on their order: 2705 takes Ctrl+G from
    // 2700, and the later blocks start from that state.
    CZsShortcutManager m(zs_shortcut_table::formula, dir.root / "ShortcutKeys.ini");
    zv_recording_answerer answers;
    // Builds a new dialog on the shared manager for each case, so each one reads what the last one
    // stored. The command id has to be set before OnInitDialog, which looks up the combination to
    // show.
    auto open = [&](int command) {
        auto d = std::make_unique<CZvShortcutSettingDialog>(m);
        d->commandId = command;
        d->buttonText = "x";
        EXPECT_TRUE(d->OnInitDialog());
        return d;
    };
    auto choose = [](CZvShortcutSettingDialog& d, const char* mods, const char* key) {
        d.modifiers->setCurrentText(mods);
        d.keys->setCurrentText(key);
    };
    {
        auto d = open(2704);
        EXPECT_EQ(d->modifiers->currentText(), "Ctrl");
        EXPECT_EQ(d->keys->currentText(), "/");
        EXPECT_TRUE(d->ok->isEnabled());
        EXPECT_EQ(d->name->text(), QString::fromUtf8("分数"));
        EXPECT_EQ(d->keys->count(), 48);
        EXPECT_EQ(d->modifiers->count(), 6);
    }
    {
        // A command without a key of its own starts with Ctrl preselected and no key, and OK stays
        // disabled until a key is picked.
        auto d = open(2400);
        EXPECT_EQ(d->modifiers->currentText(), "Ctrl");
        EXPECT_EQ(d->keys->currentIndex(), -1);
        EXPECT_FALSE(d->ok->isEnabled());
        d->keys->setCurrentText("Q");
        EXPECT_TRUE(d->ok->isEnabled());
    }
    {
        auto d = open(2705);
        choose(*d, "Ctrl", "S");  // reserved
        d->accept();
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(answers.texts().back(), "その組み合わせは、システムで予約されているために利用できません。");
        choose(*d, "Ctrl", "G");  // 2700's
        // Answering No leaves both commands as they were and the dialog open, so the same choice
        // can be accepted again below. 0x47 is the key code of G.
        answers.answers = {ZV_ID_NO};
        d->accept();
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(m.FindById(2700)->key, 0x47);
        EXPECT_NE(answers.messages.back().text.find("別のボタンで使用しています"), std::string::npos);
        EXPECT_EQ(answers.messages.back().buttons, ZV_MB_YESNO);
        // Answering Yes moves the combination: 2700 is left with key 0, which means no shortcut,
        // so that two commands never share Ctrl+G here.
        answers.answers = {ZV_ID_YES};
        d->accept();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(m.FindById(2700)->key, 0);
        EXPECT_EQ(m.FindById(2705)->key, 0x47);
        EXPECT_EQ(m.FindById(2705)->ctrl, 1);
    }
    {
        // The command's own combination: no question.
        const size_t asked = answers.messages.size();
        auto d = open(2704);
        d->accept();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(answers.messages.size(), asked);
    }
    {
        // Button 3: 2700's default (Ctrl+G) is 2705's now; No changes
        // nothing and the dialog still closes.
        auto d = open(2700);
        // The button closes the dialog even after No, unlike accept, which stays open after the
        // same answer.
        answers.answers = {ZV_ID_NO};
        d->RestoreThisDefault();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(m.FindById(2700)->key, 0);
        EXPECT_EQ(m.FindById(2705)->key, 0x47);
    }
    {
        auto d = open(2700);
        // No keeps the dialog open here, so a single dialog serves both answers.
        answers.answers = {ZV_ID_NO};
        d->RestoreAllDefaults();
        EXPECT_EQ(d->result(), 0);
        answers.answers = {ZV_ID_YES};
        d->RestoreAllDefaults();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        // Restoring everything also undoes the earlier move, and 2700 has Ctrl+G again.
        EXPECT_EQ(m.FindById(2700)->key, 0x47);
        EXPECT_EQ(answers.texts().back(), "すべてのショートカットキー割当を初期状態に戻します。よろしいですか？");
    }
    {
        // For an id outside the table the formula editor's copy still opens, but only restoring
        // all defaults is left enabled, since that needs no particular command.
        auto d = open(9999);
        EXPECT_EQ(d->name->text(), "Unknown");
        EXPECT_FALSE(d->ok->isEnabled());
        EXPECT_FALSE(d->keys->isEnabled());
        EXPECT_TRUE(d->restore_all->isEnabled());
    }
}

TEST(ShortcutSettingDialog, TheFigureEditorsCopy) {
    widgets_test_app();
    scratch_folder dir("zs_shortcut_dialog_figure");
    CZsShortcutManager m(zs_shortcut_table::figure, dir.root / "ShortcutKeys.ini");
    m.FindById(2801)->alt = 1;  // Ctrl+Alt+Shift, which this copy does not offer
    m.FindById(2801)->shift = 1;
    zv_recording_answerer answers;
    CZvShortcutSettingDialog d(m, nullptr, zs_shortcut_dialog_kind::figure());
    d.commandId = 2801;
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.modifiers->count(), 5);
    // A stored combination missing from the list falls back to showing Ctrl. The list has five
    // entries here against six in the formula editor's copy.
    EXPECT_EQ(d.modifiers->currentText(), "Ctrl");
    CZvShortcutSettingDialog unknown(m, nullptr, zs_shortcut_dialog_kind::figure());
    unknown.commandId = 2514;  // not in the figure editor's table
    // This copy refuses an unknown command with a message and a failed initialisation, where the
    // formula editor's copy opens with the name "Unknown".
    EXPECT_FALSE(unknown.OnInitDialog());
    EXPECT_EQ(answers.texts().back(), "このキーはショートカット登録できません。");
}

TEST(BlankFramePropertyDialog, MarginsDigitsMirrorsRangeAndAllFrames) {
    widgets_test_app();
    zv_recording_answerer answers;
    zs_blank_frame_format f;
    f.name = "A";
    f.display_type = 11;
    f.top = 5;
    ZvBlankFramePropertyDialog d(f);
    EXPECT_EQ(d.position->currentText(), QString::fromUtf8("左上"));
    EXPECT_EQ(d.margins[0]->text(), "5");
    EXPECT_EQ(d.spins[0]->maximum(), 200);
    d.margins[0]->clear();
    QTest::keyClicks(d.margins[0], "1a2");
    EXPECT_EQ(d.margins[0]->text(), "12");
    EXPECT_EQ(d.margins[1]->text(), "0");
    // Ticking the box copies the top margin to the bottom at once and keeps the two linked: typing
    // a further 0 after 12 makes both 120.
    d.equal_top_bottom->click();
    EXPECT_EQ(d.margins[1]->text(), "12");
    QTest::keyClicks(d.margins[0], "0");
    EXPECT_EQ(d.margins[1]->text(), "120");
    // 201 is one past the upper end of 200, so accept shows the range and leaves the dialog open.
    d.margins[2]->setText("201");
    d.accept();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(answers.texts().back(), "0～200の値を設定してください。");
    EXPECT_TRUE(d.margins[2]->hasSelectedText() || d.margins[2]->selectedText() == "201");
    d.margins[2]->setText("30");
    frame_receiver r;
    // The old manager has to go first, because the variant is set for the one that the next
    // GetInstance creates.
    ZpSingleton<ZvViewManager>::Destroy();
    ZvViewManager::next_variant = zv_variant::control;
    ZvViewManager::GetInstance()->AddNumStringReceiver(&r);
    EXPECT_TRUE(d.ApplyToAllFrames());
    // margins[2] is the left margin, yet its 30 arrives fourth, after the right margin's 0.
    EXPECT_EQ(r.got, (std::vector<int>{120, 120, 0, 30, 1, 0}));  // top, bottom, right, left, equal flags
    EXPECT_EQ(d.result(), 0);  // the dialog stays open
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const zs_blank_frame_format out = d.Format();
    // The name and the display type are not edited here and must come back unchanged beside the
    // new margins.
    EXPECT_EQ(out.name, "A");
    EXPECT_EQ(out.display_type, 11);
    EXPECT_EQ(out.top, 120);
    EXPECT_EQ(out.left, 30);
    // The manager was given the address of a local receiver, so it is destroyed before that
    // receiver goes out of scope. The variant is then set back for the tests that follow.
    ZpSingleton<ZvViewManager>::Destroy();
    ZvViewManager::next_variant = zv_variant::figure_editor;
}

TEST(FormulaContextMenu, TheFormulaSetsFollowTheSchoolType) {
    widgets_test_app();
    // Finds the submenu by its text, since the entry that opens it carries no command id, and
    // returns the ids of its entries in menu order.
    auto sets = [](int school) {
        QMenu menu;
        zs_build_formula_menu(menu, school);
        std::vector<int> ids;
        for (QAction* a : menu.actions())
            if (a->menu() && a->text() == QString::fromUtf8("公式集"))
                for (QAction* s : a->menu()->actions())
                    ids.push_back(s->data().toInt());
        return ids;
    };
    EXPECT_EQ(sets(2), (std::vector<int>{33042, 33043, 33044, 33046}));
    // Type 4 gets the science sets. 33046, the user's own formulas, closes this list as it does
    // the junior-high one.
    EXPECT_EQ(sets(4), (std::vector<int>{33061, 33062, 33063, 33064, 33065, 33066, 33046}));
    EXPECT_EQ(sets(3).size(), 16u);
    QMenu menu;
    zs_build_formula_menu(menu, 3);
    EXPECT_EQ(menu.actions().front()->text(), QString::fromUtf8("数式ファイルのインポート"));
    EXPECT_EQ(menu.actions().back()->data().toInt(), 33101);
}
