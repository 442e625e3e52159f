// The formula control in the main window (offscreen), as a teacher uses it:
// the program started as its main starts it, a formula begun with the
// formula edit mode, the real control library hosted by the view, its
// floating palette clicked with the mouse and keys typed where the
// keyboard is. What the edit made is read back from the placement file
// the control leaves beside the part (its characters and their boxes).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/sample_parts_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/view/ui/zentrel.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "tests/support/sample_book_db.h"

namespace fs = std::filesystem;

namespace {

// A character of the placement file: its UTF-16 code and its box (pixels).
struct placed_char {
    int code = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<placed_char> read_placement(const fs::path& txt) {
    std::vector<placed_char> out;
    std::ifstream in(txt);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Char ", 0) != 0) continue;
        placed_char c;
        if (std::sscanf(line.c_str(), "Char %x %d,%d,%d,%d", &c.code, &c.left, &c.top, &c.right, &c.bottom) == 5)
            out.push_back(c);
    }
    return out;
}

std::string codes(const std::vector<placed_char>& chars) {
    std::string s;
    for (const placed_char& c : chars)
        s += c.code < 0x80 ? std::string(1, char(c.code)) : "<" + std::to_string(c.code) + ">";
    return s;
}

// The visible widget of a control id under a window (a palette button,
// a size box).
QWidget* control_of(QWidget* under, int id) {
    if (!under) return nullptr;
    for (QWidget* w : under->findChildren<QWidget*>())
        if (w->property("control_id").toInt() == id && w->isVisible()) return w;
    return nullptr;
}

struct FormulaPalette : issued_window_test {
    FormulaPalette() : issued_window_test("formula_palette_") {}

    void SetUp() override {
        start_issued();
        if (HasFatalFailure()) return;
        ASSERT_EQ(view().CreateFormulaControl(), 1);
        view().m_bEditEnabled = 1;
        // A small window: the control at its least, 400 by 300 pixels.
        frame().resize(1024, 700);
        frame().show();
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        // The window system's answer to the resize, which would end the
        // first edit as a move of the window does.
        QCoreApplication::processEvents();
    }

    // A new formula after the sample's one, begun as the formula edit mode
    // begins it: the control shown with its palette, the keyboard in it.
    void begin() {
        // The teacher works in the worksheet: its window is the active one.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        fcmini_ctx& ctx = view().context();
        const int at = first_segment_of(ctx, FSEG_FORMULA);
        ASSERT_GE(at, 0);
        ctx.anchor_rec = caret_pos{};
        caret_place(ctx.caret_rec, ctx, at + 2, 1);
        ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
        ASSERT_TRUE(view().formula_editing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return palette() != nullptr; }, 5000));
    }
    // The palette's page of a tab caption (the tabs are rows of buttons),
    // once it shows the button of an id.
    void open_page(const char* caption, int id) {
        QAbstractButton* tab = nullptr;
        for (QAbstractButton* b : palette()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().trimmed() == QString::fromUtf8(caption)) tab = b;
        ASSERT_NE(tab, nullptr) << caption;
        QTest::mouseClick(tab, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control_of(palette(), id) != nullptr; }, 5000)) << caption;
    }
    // The floating palette, while it shows.
    QDockWidget* palette() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "property_bar" && w->isVisible()) return qobject_cast<QDockWidget*>(w);
        return nullptr;
    }
    // The window manager makes a clicked window active when the window
    // takes the keyboard: the palette, then the click on its button, after
    // which the main window has the keyboard again.
    void click_palette(int id) {
        QDockWidget* p = palette();
        ASSERT_NE(p, nullptr);
        QWidget* b = control_of(p, id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        if (!p->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            p->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == p; }, 5000));
        }
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000)) << id;
    }
    // Keys typed where the keyboard is.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(w, *c);
        }
    }
    // Enter ends the edit; the characters of the new formula's placement file.
    std::vector<placed_char> finish() {
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : static_cast<QWidget*>(&view()), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
        return placement();
    }
    // The characters of the new formula's placement file.
    std::vector<placed_char> placement() {
        const fs::path txt = newest_placement();
        if (txt.empty()) ADD_FAILURE() << "no placement file of the new formula";
        return txt.empty() ? std::vector<placed_char>{} : read_placement(txt);
    }
    // The placement file of the formula made last: the sample's own is
    // frm001, each new formula takes the next number.
    fs::path newest_placement() {
        fs::path newest;
        for (int n = 2; n < 100; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "frm%03d.txt", n);
            const fs::path txt = sample_part_file(frame().session().work_root, name);
            if (txt.empty()) break;
            newest = txt;
        }
        return newest;
    }
};

// The palette's buttons name what they insert and their shortcut key.
TEST_F(FormulaPalette, TheButtonsToolTipsNameTheirCommandAndKey) {
    begin();
    struct row {
        int id;
        const char* tip;
    } rows[] = {{2500, "右上付きを挿入 (Ctrl + ^)"}, {2501, "右下付きを挿入 (Ctrl + \\)"}, {2704, "分数を挿入 (Ctrl + /)"},
                {2405, "ﾌﾟﾗｽ･ﾏｲﾅｽを挿入 (Ctrl + ;)"}};
    for (const row& r : rows) {
        QWidget* b = control_of(palette(), r.id);
        ASSERT_NE(b, nullptr) << r.id;
        QHelpEvent help(QEvent::ToolTip, b->rect().center(), b->mapToGlobal(b->rect().center()));
        QApplication::sendEvent(b, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), r.tip) << r.id;
        QToolTip::hideText();
    }
}

// Every button of the palette shows what it makes: an icon with ink on it
// (or its caption), and the buttons of the scripts and frames each their
// own picture, not one empty box for all.
TEST_F(FormulaPalette, EveryButtonShowsAPictureOfItsOwn) {
    begin();
    QDockWidget* p = palette();
    ASSERT_NE(p, nullptr);
    std::map<int, QImage> icons;
    int buttons = 0;
    for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) {
        const int id = b->property("control_id").toInt();
        if (id <= 0) continue;
        ++buttons;
        if (b->icon().isNull()) {
            EXPECT_FALSE(b->text().isEmpty()) << id << " has neither icon nor caption";
            continue;
        }
        const QImage image = b->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) ++ink;
        EXPECT_GT(ink, 8) << id << " has an empty icon";
        icons[id] = image;
    }
    EXPECT_GT(buttons, 50);
    // 右上付き, 右下付き, 左上付き, 左下付き; 四角枠 and 穴埋め問題枠.
    const std::pair<int, int> apart[] = {{2500, 2501}, {2500, 2503}, {2501, 2504}, {2503, 2504}, {2510, 2513}};
    int compared = 0;
    for (const auto& [a, b] : apart) {
        if (!icons.count(a) || !icons.count(b)) continue;
        ++compared;
        EXPECT_NE(icons[a], icons[b]) << a << " and " << b << " look the same";
    }
    EXPECT_GE(compared, 2);
}

// x, then 右上付き on the palette or Ctrl+^, then 2: the 2 stands raised and
// smaller beside the x. Ctrl+^ comes as the window system gives it: Ctrl+
// Shift+6 on a US layout, the ^ key of its own on a Japanese one.
TEST_F(FormulaPalette, TheSuperscriptButtonAndCtrlCaretWriteXSquared) {
    const struct way {
        const char* name;
        Qt::KeyboardModifiers key;  // none: the palette button
    } ways[] = {{"右上付き", {}},
                {"Ctrl+Shift+6 (US)", Qt::ControlModifier | Qt::ShiftModifier},
                {"Ctrl+^ (JIS)", Qt::ControlModifier}};
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        begin();
        type("x");
        if (w.key)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_AsciiCircum, QString(QChar(0x1E)),
                                w.key);
        else
            click_palette(2500);
        type("2");
        const std::vector<placed_char> chars = finish();
        ASSERT_EQ(codes(chars), "x2");
        const placed_char &x = chars[0], &two = chars[1];
        EXPECT_LT(two.bottom, x.bottom - 3);
        EXPECT_LT(two.bottom - two.top, x.bottom - x.top);
        EXPECT_GE(two.left, x.right - 1);
    }
}

// After a click on the palette the keys go to the formula, and the caret
// stands where the command left it: in the fraction's last box. The
// floating palette never takes the keyboard, so that a window manager
// leaves it in the worksheet's window when a button is clicked (before
// the view could take it back), whatever the window manager's timing.
TEST_F(FormulaPalette, AfterAPaletteClickTheKeysGoIntoTheFormula) {
    begin();
    QWidget* formula = QApplication::focusWidget();
    ASSERT_NE(formula, nullptr);
    ASSERT_TRUE(view().formula_window()->isAncestorOf(formula));
    ASSERT_NE(palette()->windowHandle(), nullptr);
    EXPECT_TRUE(palette()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    click_palette(2704);
    EXPECT_EQ(QApplication::focusWidget(), formula);
    type("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    type("1");
    const std::vector<placed_char> chars = finish();
    ASSERT_EQ(codes(chars), "12");
    EXPECT_LE(chars[0].bottom, chars[1].top + 2);  // 1 over 2
    EXPECT_LT(chars[0].left, chars[1].right);
    EXPECT_LT(chars[1].left, chars[0].right);
}

// The palette is as tall as its pages, whatever the control's height (300
// pixels in a small window), so that its lowest buttons show; every edit
// shows it again.
TEST_F(FormulaPalette, ThePaletteIsAsTallAsItsPagesOnEveryEdit) {
    for (int edit = 0; edit < 3; ++edit) {
        begin();
        QDockWidget* p = palette();
        ASSERT_NE(p, nullptr);
        QWidget* bar = p->widget();
        ASSERT_NE(bar, nullptr);
        // The lowest button of the first page (3 boxes) inside the bar.
        QWidget* lowest = control_of(p, 2516);
        ASSERT_NE(lowest, nullptr);
        const QRect in_bar(lowest->mapTo(bar, QPoint(0, 0)), lowest->size());
        EXPECT_TRUE(bar->rect().contains(in_bar)) << in_bar.bottom() << " of " << bar->height() << " at edit " << edit;
        view().CancelFormulaEdit();
        ASSERT_FALSE(view().formula_editing());
    }
}

// Each edit shows the floating palette's window once: it is not shown and
// hidden again while the control comes up (a window manager can miss the
// second showing of a window it has just let go, and the palette stays
// away). Ten edits in a row, each begun as the formula edit mode begins
// it, an x typed and ended with Enter.
TEST_F(FormulaPalette, EachEditShowsThePalettesWindowOnce) {
    for (int edit = 0; edit < 10; ++edit) {
        SCOPED_TRACE("edit " + std::to_string(edit));
        // The palette's window from the edit before (the first edit floats
        // the palette and makes it).
        QWindow* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "property_bar") window = w->windowHandle();
        std::vector<bool> changes;
        QMetaObject::Connection watch;
        if (window)
            watch = QObject::connect(window, &QWindow::visibleChanged, [&](bool v) { changes.push_back(v); });
        begin();
        QCoreApplication::processEvents();
        QDockWidget* p = palette();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->windowHandle(), nullptr);
        EXPECT_TRUE(p->isFloating());
        EXPECT_TRUE(p->windowHandle()->isVisible());
        if (window) {
            EXPECT_EQ(p->windowHandle(), window);
            EXPECT_EQ(changes, std::vector<bool>{true});
        }
        QObject::disconnect(watch);
        // The teacher types into the worksheet's window.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        type("x");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
        EXPECT_EQ(palette(), nullptr);
    }
}

// The format toolbar shows all its boxes in the narrowest control (its
// tail, the school type and the zoom, on a second row), and each box names
// its setting, the face of a new formula too.
TEST_F(FormulaPalette, TheFormatBarShowsEveryBoxAndANewFormulasFace) {
    begin();
    QWidget* control = view().formula_window();
    ASSERT_NE(control, nullptr);
    // 和文, the size, the school type and the zoom, once the control's
    // frame has laid its toolbars out again after its resize.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int id : {3015, 3009, 2602, 3013})
                if (!control_of(control, id)) return false;
            return true;
        },
        3000));
    for (int id : {3015, 3009, 2602, 3013}) {
        auto* box = qobject_cast<QComboBox*>(control_of(control, id));
        ASSERT_NE(box, nullptr) << id;
        const QRect in_control(box->mapTo(control, QPoint(0, 0)), box->size());
        EXPECT_TRUE(control->rect().contains(in_control)) << id << " at " << in_control.right() << " of "
                                                           << control->width();
        EXPECT_FALSE(box->currentText().isEmpty()) << id;
    }
}

// The pre-edit of the input method is drawn at the caret until it is
// committed; the committed text goes into the formula.
TEST_F(FormulaPalette, TheInputMethodsPreeditIsDrawnAtTheCaret) {
    begin();
    QWidget* formula = QApplication::focusWidget();
    ASSERT_NE(formula, nullptr);
    const QImage before = formula->grab().toImage();
    QInputMethodEvent preedit(QString::fromUtf8("すうしき"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 4, 1)});
    QApplication::sendEvent(formula, &preedit);
    formula->repaint();
    const QImage shown = formula->grab().toImage();
    int changed = 0;
    for (int y = 0; y < std::min(before.height(), shown.height()); ++y)
        for (int x = 0; x < std::min(before.width(), shown.width()); ++x)
            if (before.pixel(x, y) != shown.pixel(x, y)) ++changed;
    EXPECT_GT(changed, 40);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("数式"));
    QApplication::sendEvent(formula, &commit);
    formula->repaint();
    const QImage after = formula->grab().toImage();
    EXPECT_NE(after, shown);
    const std::vector<placed_char> chars = finish();
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].code, 0x6570);  // 数
    EXPECT_EQ(chars[1].code, 0x5F0F);  // 式
}

// After Enter, or the right arrow at its end, has ended the formula the
// keyboard is the worksheet's: the control's boxes, hidden with it, do not
// hand it to the hidden formula.
TEST_F(FormulaPalette, AfterTheEditTheKeysGoIntoTheWorksheet) {
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Right}) {
        SCOPED_TRACE(end == Qt::Key_Return ? "Enter" : "right arrow");
        begin();
        // The teacher types into the worksheet's window.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        type("x");
        QTest::keyClick(QApplication::focusWidget(), end);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
        QTest::qWait(300);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view()));
    }
}

// A click in the empty quotient box of a long division of three steps
// (made from the 筆算 page as it opens) puts the caret in that box, from
// the box under the division's bar where an earlier click put it: the
// caret's solid upright line stands in the box clicked, and 13 typed then
// stands in the quotient's row.
TEST_F(FormulaPalette, AClickInAnEmptyLongDivisionBoxPutsTheCaretThere) {
    begin();
    open_page("筆算", 3101);
    click_palette(3101);
    auto* formula = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget());
    ASSERT_NE(formula, nullptr);
    QWidget* page = formula->viewport();
    // The teacher works in the worksheet's window.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
    QCoreApplication::processEvents();
    const auto ink = [](QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; };
    const char* shots = std::getenv("FORMULA_PALETTE_SHOTS");
    const auto shown = [&](const char* name) {
        page->repaint();
        const QImage image = page->grab().toImage();
        if (shots) image.save(QString(shots) + "/" + name + ".png");
        return image;
    };
    // The caret is a solid upright line about as tall as the box it stands
    // in; the empty boxes' frames are dotted.
    const auto caret_in = [&](const QImage& image, const QRect& r) {
        for (int x = std::max(0, r.left() - 2); x <= std::min(image.width() - 1, r.right() + 2); ++x)
            for (int y = r.top(), run = 0; y <= std::min(image.height() - 1, r.bottom()); ++y)
                if ((run = ink(image.pixel(x, y)) ? run + 1 : 0) >= r.height() * 2 / 3) return true;
        return false;
    };
    const auto ink_in_rows = [&](const QImage& image, int top, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x) n += ink(image.pixel(x, y));
        return n;
    };

    // The quotient box as the control lays it out and draws it: its upper
    // edge is the topmost ink of the view, its lower edge stands over the
    // division's bar, the first solid row of ink across it.
    const QImage made = shown("division_made");
    QRect box;
    for (int y = 0; y < made.height() && box.isNull(); ++y)
        for (int x = 0; x < made.width(); ++x)
            if (ink(made.pixel(x, y))) {
                if (box.isNull()) box = QRect(x, y, 1, 1);
                box.setRight(x);
            }
    ASSERT_FALSE(box.isNull());
    int bar = -1;
    for (int y = box.top() + 3; y < made.height() && bar < 0; ++y) {
        int across = 0;
        for (int x = box.left(); x <= box.right(); ++x) across += ink(made.pixel(x, y));
        if (across >= box.width() - 1) bar = y;
    }
    ASSERT_GT(bar, box.top() + 6) << box.x() << "," << box.y() << " " << box.width();
    box.setBottom(bar - 2);
    ASSERT_GE(box.width(), 6) << box.x() << "," << box.y();
    // The dividend's box under the bar, as tall as the quotient's.
    const QRect under(box.left(), bar + 2, box.width(), box.height());
    ASSERT_LT(under.bottom(), made.height());

    // A click in the box under the bar takes the caret out of the quotient.
    // (Each click in the right part of its box, away from the end mark the
    // caret stands at in an empty box.)
    const auto right_part = [](const QRect& r) { return QPoint(r.right() - r.width() / 4, r.center().y()); };
    QTest::mouseClick(page, Qt::LeftButton, {}, right_part(under));
    QTest::qWait(100);
    ASSERT_TRUE(view().formula_editing());
    const QImage moved = shown("division_under_clicked");
    ASSERT_TRUE(caret_in(moved, under)) << "the caret is not in the box under the bar";
    ASSERT_FALSE(caret_in(moved, box));

    // The click in the quotient box puts it there.
    QTest::mouseClick(page, Qt::LeftButton, {}, right_part(box));
    QTest::qWait(100);
    ASSERT_TRUE(view().formula_editing());
    const QImage clicked = shown("division_clicked");
    EXPECT_TRUE(caret_in(clicked, box)) << "no caret in the box " << box.x() << "," << box.y() << " "
                                        << box.width() << "x" << box.height();
    EXPECT_FALSE(caret_in(clicked, under));

    // 13 stands in the quotient's row: its ink there is more than the
    // empty box's frame and the caret were.
    type("13");
    const QImage typed = shown("division_typed");
    EXPECT_GT(ink_in_rows(typed, box.top(), box.bottom()), ink_in_rows(clicked, box.top(), box.bottom()) + 40);
    const std::vector<placed_char> chars = finish();
    ASSERT_EQ(codes(chars), "13");
}

// A click into a size box of the palette lets the teacher type the size
// there: the click selects the box's number and the typed one replaces it.
// The page's button then builds the construct of that size and gives the
// keyboard back to the formula, where the next key lands; the palette
// leaves the keyboard alone again.
TEST_F(FormulaPalette, ASizeTypedIntoThePalettesBoxMakesTheConstructOfThatSize) {
    // The height of the new formula's box, as its placement file gives it.
    const auto height_of = [&] {
        const fs::path txt = newest_placement();
        std::istringstream in(txt.empty() ? std::string() : read_whole(txt));
        int w = 0, h = 0;
        for (std::string line; std::getline(in, line);)
            if (std::sscanf(line.c_str(), "Rect %d,%d", &w, &h) == 2) break;
        return h;
    };

    // A long division of the box's own three steps, a 7 in it.
    begin();
    open_page("筆算", 3101);
    click_palette(3101);
    type("7");
    ASSERT_EQ(codes(finish()), "7");
    const int three_steps = height_of();
    ASSERT_GT(three_steps, 0);

    // Five steps typed into the 割り算 段 box.
    begin();
    open_page("筆算", 3101);
    auto* steps = qobject_cast<QLineEdit*>(control_of(palette(), 3106));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->text(), "3");
    // Keys as the window system gives them: to the window that has the
    // keyboard.
    const auto type_to_window = [&](const char* text) {
        for (const char* c = text; *c; ++c) {
            QWindow* w = QGuiApplication::focusWindow();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(w, *c);
        }
    };
    // The keyboard is in the worksheet's window, as a window manager
    // leaves it when the palette shows.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
    QTest::mouseClick(steps, Qt::LeftButton, {}, steps->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == palette()->windowHandle(); }, 5000))
        << "the keyboard stays with the worksheet's window";
    EXPECT_EQ(QApplication::focusWidget(), steps);
    type_to_window("5");
    EXPECT_EQ(steps->text(), "5");
    click_palette(3101);
    EXPECT_EQ(QGuiApplication::focusWindow(), frame().windowHandle());
    QWidget* formula = QApplication::focusWidget();
    ASSERT_NE(formula, nullptr);
    EXPECT_TRUE(view().formula_window()->isAncestorOf(formula));
    EXPECT_TRUE(palette()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    type_to_window("7");
    EXPECT_EQ(steps->text(), "5");
    ASSERT_EQ(codes(finish()), "7");
    EXPECT_GT(height_of(), three_steps + 10) << three_steps;
}

// Ctrl+M, the key that began the formula, ends it as Enter does: the
// formula is kept as typed, without a line break.
TEST_F(FormulaPalette, CtrlMEndsTheFormulaAsEnterDoes) {
    begin();
    type("x");
    // As the window system gives Ctrl+M: its control character as text.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_M, QString(QChar(0x0D)),
                        Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
    EXPECT_EQ(codes(placement()), "x");
}

// A favourite added from a button's context menu is written at once, and
// the control made again offers it on the page of frequently used
// functions, where it inserts what its button does.
TEST_F(FormulaPalette, AFavouriteSurvivesTheControlBeingMadeAgain) {
    begin();
    QWidget* fraction = control_of(palette(), 2704);
    ASSERT_NE(fraction, nullptr);
    bool chosen = false;
    // The menu chosen with the mouse, as the teacher chooses it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8("よく使う機能に追加") && a->isEnabled()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        menu->close();
    });
    QTest::mouseClick(fraction, Qt::RightButton, {}, fraction->rect().center());
    ASSERT_TRUE(chosen);
    view().CancelFormulaEdit();

    std::error_code ec;
    fs::path ini;
    for (auto it = fs::recursive_directory_iterator(s->user.root(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == "UserAddFunction.ini") ini = it->path();
    ASSERT_FALSE(ini.empty());
    EXPECT_NE(read_whole(ini).find("ID=2704"), std::string::npos) << read_whole(ini);

    view().FinishFormulaControl();
    ASSERT_EQ(view().CreateFormulaControl(), 1);
    begin();
    // The palette's tabs are rows of buttons.
    QAbstractButton* tab = nullptr;
    for (QAbstractButton* b : palette()->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().trimmed() == QString::fromUtf8("よく使う機能")) tab = b;
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control_of(palette(), 3400) != nullptr; }, 5000));
    click_palette(3400);
    type("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    type("1");
    const std::vector<placed_char> chars = finish();
    ASSERT_EQ(codes(chars), "12");
    EXPECT_LE(chars[0].bottom, chars[1].top + 2);  // 1 over 2
}

}  // namespace
