// Objects fitted to the column in the main window (offscreen) of a new
// user's program follow the column when 段数 changes in プリント設定: a wide
// picture inserted with 挿入 → 画像 and a wide formula typed with the real
// formula control at two columns stay inside their column at three and four
// columns, on the screen and in the PDF of ファイル → PDF書き出し, and grow
// back to their own size at one column. Dialogs are answered by a timer or
// the recording answerer.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/settings/ui/setting_tab.h"
#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace {

namespace fs = std::filesystem;

struct box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // 1/100 pt of the page
};

// Objects placed through the window's commands in the two-column worksheet.
struct RefittedObjects : issued_two_columns_test {
    RefittedObjects() : issued_two_columns_test("refitted_objects_") {}

    void insert_picture(const fs::path& file) {
        caret_at_the_end();
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            f->selectFile(QString::fromStdString(file.string()));
            QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
        });
        frame().commands().execute(CMD_INSERT_IMAGE);
        QCoreApplication::processEvents();
    }
    void type_formula(const char* keys) {
        caret_at_the_end();
        ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
        ASSERT_TRUE(view().formula_editing());
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        for (const char* c = keys; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
    }
    // 段数 chosen in プリント設定's basic page, then 適用 (its notice
    // answered by the recorder).
    void choose_columns(const QString& count) {
        SettingTab* tab = frame().print_settings().tab();
        ASSERT_NE(tab, nullptr);
        auto* columns = qobject_cast<QComboBox*>(tab->basic()->item(1098));
        ASSERT_NE(columns, nullptr);
        const int i = columns->findText(count);
        ASSERT_GE(i, 0) << count.toStdString();
        columns->setCurrentIndex(i);
        emit columns->activated(i);
        QCoreApplication::processEvents();
        view().repaint();
        auto* apply = tab->findChild<QPushButton*>("1266");
        ASSERT_NE(apply, nullptr);
        apply->click();
        QCoreApplication::processEvents();
        view().repaint();
        ASSERT_EQ(view().document_style().dansu, count.toInt());
    }
    // The worksheet saved, so that what comes next shows as a change.
    void files_saved() {
        save_to = (out.root / "sheet.vnus").string();
        ASSERT_EQ(frame().files().SaveWorksheetAs(), 1);
        ASSERT_FALSE(frame().files().worksheet_modified());
    }
    int last_of_kind(int kind) {
        int at = -1;
        for (int i = 0; i < ctx().seg_count; ++i)
            if (ctx().segs[std::size_t(i)].kind == kind && ctx().segs[std::size_t(i)].moji_id != 0) at = i;
        return at;
    }
    box drawn(int i) {
        const fseg& g = seg(i);
        return {g.drawn_x, g.drawn_y, g.drawn_x + g.drawn_w, g.drawn_y + g.drawn_h};
    }
    // The box of the column an object stands in: the frame part it lies in.
    box column_of(int i) {
        view().PlaceWaitingPages();
        for (int k = i; k > 0; --k) {
            const fseg& g = ctx().segs[std::size_t(k)];
            if (g.kind == FSEG_FRAME) return {g.drawn_x, g.drawn_y, g.drawn_x + g.drawn_w, g.drawn_y + g.drawn_h};
        }
        return {};
    }
    std::vector<int32_t> rules() {
        std::vector<int32_t> x;
        for (int i = 0; i < ctx().seg_count; ++i)
            if (ctx().segs[std::size_t(i)].kind == FSEG_COLUMN_RULE) x.push_back(seg(i).drawn_x);
        return x;
    }
    fs::path export_pdf(const std::string& name) {
        save_to = (out.root / name).string();
        EXPECT_EQ(frame().files().ExportPdf(), 1) << testing::PrintToString(s->rec.numbers());
        return save_to;
    }
    // The left and right ends (page points) of the ink of the PDF's first
    // page in a band of rows, the column rules left out; {-1, -1} when none.
    std::pair<int, int> ink_across(const fs::path& pdf, int top, int bottom, const std::vector<int32_t>& rule_x) {
        const std::string stem = (out.root / (pdf.stem().string() + "-page")).string();
        EXPECT_EQ(run_tool("/usr/bin/pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", pdf.string(), stem}, out.root).status, 0);
        QImage page(QString::fromStdString(stem + "-1.png"));
        EXPECT_FALSE(page.isNull());
        int left = -1, right = -1;
        for (int y = std::max(0, top); y < std::min(page.height(), bottom); ++y)
            for (int x = 0; x < page.width(); ++x) {
                bool on_rule = false;
                for (int32_t r : rule_x) on_rule = on_rule || std::abs(x - r / 100) <= 1;
                if (on_rule || qGray(page.pixel(x, y)) >= 192) continue;
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
        return {left, right};
    }
};

// The picture 1600 x 200 px and the formula are wider than the column of two:
// fitted when placed, then fitted again to three and four columns and back
// to their own size at one.
TEST_F(RefittedObjects, APictureAndAFormulaFollowTheColumnWidthThroughTheColumnCount) {
    const fs::path pictures = out.root / "pictures";
    fs::create_directories(pictures);
    QImage wide(1600, 200, QImage::Format_RGB32);
    wide.fill(Qt::black);
    ASSERT_TRUE(wide.save(QString::fromStdString((pictures / "wide.png").string())));
    insert_picture(pictures / "wide.png");
    ASSERT_NE(text().find("<figure src=\"wide.png\""), std::string::npos);
    type_formula("1234567+1234567+1234567+1234567+1234567+1234567+1234567+1234567");
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    const int formula_at = last_of_kind(FSEG_FORMULA), picture_at = last_of_kind(FSEG_IMAGE);
    ASSERT_GT(formula_at, 0);
    ASSERT_GT(picture_at, 0);
    // Both fitted to the column of two when placed.
    const int32_t two = column_of(picture_at).right - column_of(picture_at).left;
    EXPECT_NEAR(seg(picture_at).width, two, 100);
    EXPECT_NEAR(seg(formula_at).width, two, 100);
    const double formula_shape = double(seg(formula_at).height) / seg(formula_at).width;
    files_saved();
    s->rec.script({ANSWER_OK});
    frame().navi().OnModeCommand(CMD_MODE_PRINT_SETTINGS);
    view().repaint();
    ASSERT_NE(frame().print_settings().tab(), nullptr);
    s->rec.clear();

    for (const QString& count : {QString("3"), QString("4"), QString("1")}) {
        SCOPED_TRACE(count.toStdString());
        choose_columns(count);
        const int picture = last_of_kind(FSEG_IMAGE), formula = last_of_kind(FSEG_FORMULA);
        ASSERT_GT(picture, 0);
        ASSERT_GT(formula, 0);
        // On the screen: each inside its column (a formula at a line's start
        // stands the style's formula spacing, 1 pt, behind it).
        for (int i : {picture, formula}) {
            const box o = drawn(i), c = column_of(i);
            const int32_t spacing = i == formula ? 100 : 0;
            EXPECT_GE(o.left, c.left - 1) << i;
            EXPECT_LE(o.right, c.right + spacing + 1) << i << " of " << c.left << ".." << c.right;
            EXPECT_GT(o.right - o.left, 0);
        }
        const box p = drawn(picture), pc = column_of(picture), f = drawn(formula);
        // As wide as the column (the picture's shape kept), and at one
        // column grown back: the picture to the column, the formula past the
        // column of two, no longer a strip.
        EXPECT_GE(p.right - p.left, pc.right - pc.left - 100);
        EXPECT_NEAR(double(p.bottom - p.top) / (p.right - p.left), 200.0 / 1600.0, 0.01);
        EXPECT_NEAR(double(f.bottom - f.top) / (f.right - f.left), formula_shape, 0.02);
        if (count == "1") EXPECT_GT(f.right - f.left, two + 2000);
        else EXPECT_GE(f.right - f.left, pc.right - pc.left - 200);
        EXPECT_TRUE(frame().files().worksheet_modified());
        // In the PDF: the ink along each object within the object's column.
        const fs::path pdf = export_pdf("columns" + count.toStdString() + ".pdf");
        const std::vector<int32_t> rule_x = rules();
        for (int i : {picture, formula}) {
            const box o = drawn(i), c = column_of(i);
            const auto [left, right] = ink_across(pdf, o.top / 100, (o.bottom + 99) / 100, rule_x);
            ASSERT_GE(left, 0) << i;
            EXPECT_GE(left, c.left / 100 - 1) << i;
            EXPECT_LE(right, c.right / 100 + 1) << i;
        }
        EXPECT_EQ(s->rec.numbers(), std::vector<int>{360});
        s->rec.clear();
    }
}

// A number line reaching over a million metres comes back from the figure
// editor (its stand-in) as a picture 1,342,165 mm wide: fitted to the
// column it would be far below 1 mm high, so the worksheet asks M0268; Yes
// opens the editor again, No lets the figure go and nothing of it is left.
TEST_F(RefittedObjects, AFigureTooLongToShowAtTheColumnsWidthAsksToBeEditedAgain) {
    const fs::path programs = out.root / "programs";
    fs::create_directories(programs / "Korrin");
    fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in", programs / "Korrin" / "Plexa");
    const fs::path kept = frame().session().program_folder;
    frame().session().program_folder = programs;
    const fs::path log = out.root / "editor.log";
    caret_at_the_end();
    ASSERT_EQ(text().find("<dobj "), std::string::npos);
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "134216500,2000");
        scoped_env runs("FIGURE_STAND_IN_LOG", log.string());
        s->rec.script({ANSWER_YES, ANSWER_NO});
        ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    }
    frame().session().program_folder = kept;
    EXPECT_EQ(s->rec.numbers(), (std::vector<int>{268, 268}));
    std::ifstream in(log);
    int started = 0;
    for (std::string line; std::getline(in, line);) started += line.rfind("/e:", 0) == 0;
    EXPECT_EQ(started, 2) << "edited again after Yes";
    EXPECT_EQ(text().find("<dobj "), std::string::npos) << "no figure was placed";
    view().repaint();
    EXPECT_EQ(last_of_kind(FSEG_FIGURE), -1);
}

}  // namespace
