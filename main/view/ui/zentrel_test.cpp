#include "main/view/ui/zentrel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <fstream>

#include "main/view/ui/view_test_support.h"
#include "platform/keys/layout_keys_test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFakes = fs::path(VARNO_BINARY_DIR) / "tests" / "fake_zentrel";

TEST(CZentrel, ALibraryThatGivesNoUsableControlLeavesNothingLoaded) {
    widgets_test_app();
    const fs::path junk = fs::path(::testing::TempDir()) / ("zentrel_junk_" + std::to_string(::getpid()));
    fs::create_directories(junk);
    std::ofstream(junk / ZENTREL_LIBRARY_NAME) << "not a shared library\n";
    struct row {
        fs::path folder;
        const char* failure;  // the start of the reason
    } rows[] = {
        {fs::path(::testing::TempDir()) / "no_such_folder", ""},
        {junk, ""},
        {kFakes / "no_entry", "the library has no entry point"},
        {kFakes / "null_object", "the library made no control"},
        {kFakes / "other_version", "the control is of another boundary version"},
        // A relative folder would send the loader through its search path.
        {fs::path("tests") / "fake_zentrel" / "other_version", "the program folder is not known"},
    };
    QWidget parent;
    for (const row& r : rows) {
        CZentrel z(&parent);
        EXPECT_FALSE(z.Create(r.folder)) << r.folder;
        EXPECT_FALSE(z.exists());
        EXPECT_EQ(z.control(), nullptr);
        EXPECT_EQ(z.window(), nullptr);
        EXPECT_FALSE(z.failure().empty()) << r.folder;
        EXPECT_EQ(z.failure().rfind(r.failure, 0), 0u) << z.failure();
    }
    fs::remove_all(junk);
}

TEST(CZentrel, WithoutTheLibraryTheViewSaysSoAndStaysEditable) {
    standalone_view s;
    ASSERT_GE(s.show_sample(0), 1);
    DummyView& v = *s.view;
    s.answers.clear();
    // Entering an editable state without the library installed says nothing.
    EXPECT_EQ(v.PrepareFormulaControl(), 0);
    EXPECT_TRUE(s.answers.messages.empty());
    // Each attempt to make it tries again and says so again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(v.CreateFormulaControl(), 0);
        ASSERT_EQ(s.answers.messages.size(), std::size_t(attempt));
        EXPECT_EQ(s.answers.messages.back().text, "数式エディタの生成が失敗しました。");
    }
    EXPECT_FALSE(v.HasFormulaControl());
    EXPECT_EQ(v.formula_window(), nullptr);
    // No edit opens; the worksheet keeps its caret and takes typing.
    CaretInfo info;
    info.part_problem_id = 3;
    v.BeginFormulaEdit(1, 0, info);
    // Opening a formula tries once more and says so.
    v.OpenFormulaAt(0, info, 1, 0);
    ASSERT_EQ(s.answers.messages.size(), 3u);
    EXPECT_FALSE(v.formula_editing());
    EXPECT_EQ(v.m_bEditEnabled, 1);
    EXPECT_EQ(v.work_mode, WORK_MODE_PRINT_EDIT);
    v.CancelFormulaEdit();
    v.EndFormulaEdit();
    EXPECT_EQ(v.m_bEditEnabled, 1);
    EXPECT_EQ(s.answers.messages.size(), 3u);
}

TEST(CZentrel, WhileOnEveryKeyOfTheViewGoesToTheControlAndNoShortcutFires) {
    widgets_test_app();
    QMainWindow window;
    auto* view = new QWidget(&window);
    auto* inner = new QWidget(view);
    window.setCentralWidget(view);
    int fired = 0;
    auto* menu_key = new QAction(&window);
    menu_key->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    window.addAction(menu_key);
    QObject::connect(menu_key, &QAction::triggered, [&fired] { ++fired; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CZentrel z(view);
    std::vector<std::string> keys;
    z.forward_key = [&keys, inner](int32_t code, int32_t modifiers, const std::string& text) {
        keys.push_back(std::to_string(code) + "/" + std::to_string(modifiers) + "/" + text);
        // A key the control hands back to the view from inside the call.
        QTest::keyClick(inner, Qt::Key_X);
        return 1;
    };
    QTest::keyClick(inner, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(fired, 1);
    z.ForwardKeys(true);
    QTest::keyClick(inner, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(fired, 1);
    // The modifier keys themselves go too, as the keys they are.
    const std::vector<std::string> sent = {"18/4/", "70/4/f", "16/1/", "17/3/", "65/3/a", "13/0/\r"};
    EXPECT_EQ(keys, sent);
    z.ForwardKeys(false);
    keys.clear();
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(keys.empty());
}

// Every key of the shortcut list, typed on a US and on a Japanese layout,
// reaches the control as the list stores it (Ctrl+^ is Ctrl+Shift+6 on a US
// layout; ' is Shift+7 on a Japanese one).
TEST(CZentrel, EveryShortcutOfTheListReachesTheControlAsTheListStoresItOnBothLayouts) {
    widgets_test_app();
    QWidget view;
    auto* inner = new QWidget(&view);
    CZentrel z(&view);
    std::vector<std::pair<int32_t, int32_t>> keys;
    z.forward_key = [&keys](int32_t code, int32_t modifiers, const std::string&) {
        keys.emplace_back(code, modifiers);
        return 1;
    };
    z.ForwardKeys(true);
    const std::vector<shortcut_list_row> rows = shortcut_list_rows();
    ASSERT_GT(rows.size(), 50u);
    for_each_layout_key_press(rows, [&](const shortcut_list_row& r, bool us, QKeyEvent& press) {
        keys.clear();
        QApplication::sendEvent(inner, &press);
        const int32_t stored =
            (r.shift ? ZENTREL_SHIFT : 0) | (r.ctrl ? ZENTREL_CTRL : 0) | (r.alt ? ZENTREL_ALT : 0);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0], std::make_pair(int32_t(r.key), stored))
            << r.table << " " << r.command << (us ? " US" : " JIS");
    });
    z.ForwardKeys(false);
}

}  // namespace
