// What prints where formulas, figures, pictures and answer fields stand, in
// the main window (offscreen) of a new user's program: a formula made with
// the real formula control and a figure from the stand-in for the figure
// editor's process, both wider than the column of a two-column style, are
// fitted to the column; the questions-only PDF of a worksheet with an answer
// field holds what the view shows (the field's problem number, no page of
// hidden frames only); the column rule's box comes back checked when one
// column becomes two; 挿入 → 画像 opens in the worksheet's folder, then in
// the folder of the last picture inserted. Dialogs are answered by a timer.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/compose/frame_types.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/print_settings_test_support.h"
#include "main/app/ui/sample_parts_test_support.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/blocks/ui/add_new_daimon.h"
#include "main/builder/problem_parts.h"
#include "main/compose/caret_stops.h"
#include "main/compose/page_style.h"
#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace {

namespace fs = std::filesystem;

// The text of a PDF (pdftotext, without the blanks it puts between spaced
// characters) and its page count (pdfinfo).
struct pdf_read {
    std::string text;
    int pages = 0;
};
pdf_read read_pdf(const fs::path& pdf, const fs::path& scratch) {
    pdf_read r;
    r.text = run_tool("/usr/bin/pdftotext", {pdf.string(), "-"}, scratch).out;
    std::erase(r.text, ' ');
    const std::string info = run_tool("/usr/bin/pdfinfo", {pdf.string()}, scratch).out;
    const std::size_t at = info.find("Pages:");
    if (at != std::string::npos) r.pages = std::atoi(info.c_str() + at + 6);
    return r;
}

std::size_t occurrences_in(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The object element of an id's part (its "_frmNNN" tail) in a text.
std::string part_tag(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part + "\" ");
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('<', at);
    return text.substr(start, text.find("/>", at) + 2 - start);
}

int32_t tag_number(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::atoi(tag.c_str() + at + name.size() + 3);
}

// The sample's equation problems issued into print editing in the high
// school style (two columns with a rule), the window active.
struct PrintedObjects : issued_two_columns_test {
    PrintedObjects() : issued_two_columns_test("printed_objects_") {}

    // The text column's width (1/100 pt) and the x of the rule right of the
    // first column (page column points).
    int32_t column_width() {
        page_style ps;
        std::string msg;
        EXPECT_EQ(read_page_style(ps, &view().document_style(), ctx(), 2, msg), 0) << msg;
        return page_column_width(ps);
    }
    int32_t column_rule_x() {
        for (int i = 0; i < ctx().seg_count; ++i)
            if (ctx().segs[std::size_t(i)].kind == FSEG_COLUMN_RULE) return seg(i).drawn_x;
        return -1;
    }
    // The worksheet rebuilt with its problems, then the answers behind the
    // all-answers heading, everything shown.
    void problems_then_answers() {
        rebuild_problems_then_answers(view());
        view().repaint();
    }
    int last_of_kind(int kind) {
        int at = -1;
        for (int i = 0; i < ctx().seg_count; ++i)
            if (ctx().segs[std::size_t(i)].kind == kind) at = i;
        return at;
    }
    pdf_read export_pdf(const std::string& name) {
        save_to = (out.root / name).string();
        EXPECT_EQ(frame().files().ExportPdf(), 1) << testing::PrintToString(s->rec.numbers());
        return read_pdf(save_to, out.root);
    }
    // Dark pixels of the PDF's first page (72 dpi) in a rectangle of page
    // points.
    int pdf_ink(const std::string& name, int x0, int y0, int x1, int y1) {
        const std::string stem = (out.root / (name + "-page")).string();
        EXPECT_EQ(run_tool("/usr/bin/pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", save_to, stem}, out.root).status, 0);
        QImage page(QString::fromStdString(stem + "-1.png"));
        EXPECT_FALSE(page.isNull());
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(page.height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(page.width(), x1); ++x) n += qGray(page.pixel(x, y)) < 128;
        return n;
    }
};

}  // namespace

// A formula typed with the control, wider than the column of the two-column
// style, and a figure from the figure editor wider still: each is scaled
// down to the column's width (its height in proportion) when it is placed,
// stands inside its column on the page, and the PDF draws nothing of it over
// the column rule or in the next column.
TEST_F(PrintedObjects, AFormulaOrFigureWiderThanItsColumnIsFittedToIt) {
    const int32_t column = column_width();
    ASSERT_GT(column, 20000);
    const fs::path programs = out.root / "programs";
    // The wide formula: forty digits and pluses.
    caret_at_the_end();
    ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
    ASSERT_TRUE(view().formula_editing());
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
    for (const char* c = "1234567+1234567+1234567+1234567+1234567+1234567+1234567+1234567"; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    const std::string formula = part_tag(text(), "_frm002");
    ASSERT_FALSE(formula.empty()) << text().substr(text().find("01000030"));
    EXPECT_LE(tag_number(formula, "fw"), column) << formula;
    EXPECT_GE(tag_number(formula, "fw"), column - 100) << formula;

    // The wide figure, from the figure editor: 200 x 30 mm.
    fs::create_directories(programs / "Korrin");
    fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in", programs / "Korrin" / "Plexa");
    const fs::path kept = frame().session().program_folder;
    frame().session().program_folder = programs;
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "20000,3000");
        ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    }
    frame().session().program_folder = kept;
    const std::string figure = part_tag(text(), "_frm003");
    ASSERT_FALSE(figure.empty()) << text().substr(text().find("01000030"));
    EXPECT_LE(tag_number(figure, "fw"), column) << figure;
    // 200 x 30 mm scaled to the column: the height in proportion.
    EXPECT_NEAR(double(tag_number(figure, "fh")) / tag_number(figure, "fw"), 3050.0 / 20050.0, 0.01) << figure;

    // On the page: inside the first column, left of its rule.
    view().repaint();
    const int32_t rule = column_rule_x();
    ASSERT_GT(rule, 0);
    for (int kind : {FSEG_FORMULA, FSEG_FIGURE}) {
        const fseg& g = seg(last_of_kind(kind));
        EXPECT_LE(g.drawn_x + g.drawn_w, rule) << kind;
    }
    // In the PDF: nothing drawn right of the rule along the two objects.
    // The questions, then the 答・解説 sheet.
    const pdf_read pdf = export_pdf("fitted.pdf");
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_NE(pdf.text.find("方程式"), std::string::npos);
    const fseg& f = seg(last_of_kind(FSEG_FORMULA));
    const fseg& d = seg(last_of_kind(FSEG_FIGURE));
    const int top = std::min(f.drawn_y, d.drawn_y) / 100, bottom = (std::max(f.drawn_y + f.drawn_h, d.drawn_y + d.drawn_h) + 99) / 100;
    EXPECT_EQ(pdf_ink("fitted", rule / 100 + 3, top, rule / 100 + 300, bottom), 0);
    EXPECT_GT(pdf_ink("fitted", f.drawn_x / 100, f.drawn_y / 100, (f.drawn_x + f.drawn_w) / 100, (f.drawn_y + f.drawn_h) / 100), 0);
}

// 大問解答欄を追加 in the second problem of a worksheet printing its
// answers and explanations behind the questions, then 答 and 解 hidden: the
// questions-only PDF is the one page the view shows, the field's number
// mark reads the problem's number as on the page (no empty "［］"), and no
// page holding only the column rule follows; with the answers shown the
// answers' page is there.
TEST_F(PrintedObjects, TheQuestionsOnlyPdfHoldsWhatTheViewShows) {
    problems_then_answers();
    // The caret behind the second problem's number, before 「方程式」.
    int at = -1;
    for (int i = 0; i < ctx().seg_count; ++i)
        if (ctx().segs[std::size_t(i)].kind == FSEG_CHAR && ctx().segs[std::size_t(i)].chr.codes[0] == u'方') at = i;
    ASSERT_GT(at, 0);
    const fseg& g = seg(at);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, view_client_of(view(), g.drawn_x + 100, g.drawn_y + g.drawn_h / 2));
    ctx().anchor_rec = caret_pos();
    caret_place(ctx().caret_rec, ctx(), at, 1);
    ASSERT_TRUE(frame().commands().query(CMD_ANSWER_ADD_BIG).enabled);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CAddNewDaimon*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        d->grid()->EditCount(0, "2");
        d->button(1)->click();
    });
    frame().commands().execute(CMD_ANSWER_ADD_BIG);
    view().repaint();
    ASSERT_TRUE(seen);
    // The field's number mark holds the problem's number.
    const std::string field = text().substr(0, text().find("<table"));
    EXPECT_TRUE(std::regex_search(field.substr(field.rfind("<p text-align=\"justify\">")),
                                  std::regex(R"(［<font name="Kelda Roman" size="10.5pt" />2<font [^>]*/>］</p>)")))
        << field.substr(field.rfind("<frame"));
    const pdf_read shown = export_pdf("shown.pdf");
    EXPECT_EQ(shown.pages, 2);
    EXPECT_NE(shown.text.find("答・解説"), std::string::npos);
    frame().commands().execute(CMD_VIEW_ANSWERS);
    frame().commands().execute(CMD_VIEW_EXPLANATIONS);
    view().repaint();
    ASSERT_TRUE(view().m_bAnswersHidden && view().m_bExplanationsHidden);
    EXPECT_NE(text().find("<table"), std::string::npos) << "the field was lost";
    const pdf_read questions = export_pdf("questions.pdf");
    EXPECT_EQ(questions.pages, 1) << questions.text;
    EXPECT_EQ(questions.text.find("答・解説"), std::string::npos);
    EXPECT_EQ(questions.text.find("［］"), std::string::npos) << questions.text;
    EXPECT_EQ(occurrences_in(questions.text, "［2］"), 2u) << questions.text;
    EXPECT_NE(questions.text.find("（1）"), std::string::npos);
    // Printed, the same one page.
    const fs::path printed = out.root / "printed.pdf";
    int offered = 0;
    PrintDialogHooks().choose = [&](QPrinter& p, int pages) {
        offered = pages;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(printed.string()));
        return true;
    };
    frame().commands().execute(CMD_FILE_PRINT);
    PrintDialogHooks() = {};
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(frame().printing().drawn, std::vector<int>{1});
    EXPECT_EQ(read_pdf(printed, out.root).pages, 1);
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{});
}

// 段数 1, then 2 again: the 段間罫 box comes back enabled and checked, and
// the style draws the rule; so for a style of one column (中学) made two.
TEST(PrintSettingsPane, TheColumnRulesBoxComesBackCheckedWithTwoColumns) {
    settings_sheet w;
    w.enter_settings();
    ASSERT_TRUE(w.tab());
    QComboBox* columns = w.basic<QComboBox>(1098);
    QCheckBox* rule = w.basic<QCheckBox>(1127);
    ASSERT_TRUE(columns && rule);
    const auto choose = [](QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
        QCoreApplication::processEvents();
    };
    ASSERT_EQ(columns->currentText(), "2");
    EXPECT_TRUE(rule->isChecked());
    choose(columns, "1");
    EXPECT_FALSE(rule->isEnabled());
    EXPECT_EQ(w.view().edited_style().dankan_kei, 0);
    choose(columns, "2");
    EXPECT_TRUE(rule->isEnabled());
    EXPECT_TRUE(rule->isChecked());
    EXPECT_EQ(w.view().edited_style().dansu, 2);
    EXPECT_EQ(w.view().edited_style().dankan_kei, 1);
    // The one-column style of 中学.
    choose(w.tab()->style_combo(), "[中学]");
    ASSERT_EQ(columns->currentText(), "1");
    choose(columns, "2");
    EXPECT_TRUE(rule->isChecked());
    EXPECT_EQ(w.view().edited_style().dankan_kei, 1);
    // The teacher's own choice holds while the count stays.
    rule->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(rule->isChecked());
    EXPECT_EQ(w.view().edited_style().dankan_kei, 0);
}

// 挿入 → 画像 opens its dialog in the folder of the saved worksheet, and
// after a picture was inserted, in that picture's folder.
TEST_F(PrintedObjects, ThePictureDialogOpensInTheWorksheetsFolderThenInTheLastPicturesFolder) {
    const fs::path sheets = out.root / "sheets", pictures = out.root / "pictures";
    fs::create_directories(sheets);
    fs::create_directories(pictures);
    save_to = (sheets / "test.vnus").string();
    ASSERT_EQ(frame().files().SaveWorksheetAs(), 1);
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QString::fromStdString((pictures / "dot.png").string())));
    const auto open_dialog = [&](const fs::path& choose) {
        QString opened;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            opened = f->directory().absolutePath();
            if (choose.empty()) {
                f->reject();
                return;
            }
            f->selectFile(QString::fromStdString(choose.string()));
            QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
        });
        caret_at_the_end();
        frame().commands().execute(CMD_INSERT_IMAGE);
        QCoreApplication::processEvents();
        return fs::path(opened.toStdString());
    };
    EXPECT_EQ(fs::weakly_canonical(open_dialog(pictures / "dot.png")), fs::weakly_canonical(sheets));
    EXPECT_NE(text().find("<figure src=\"dot.png\""), std::string::npos);
    EXPECT_EQ(fs::weakly_canonical(open_dialog({})), fs::weakly_canonical(pictures));
}

// The 答 and 解 switches show and hide the all-answers heading of a
// problems-then-answers worksheet at once: the worksheet the switch builds
// has the heading as the switches now stand, not as the composition before
// them left it.
TEST_F(PrintedObjects, TheAllAnswersHeadingFollowsTheAnswerSwitchesAtOnce) {
    problems_then_answers();
    const auto heading = [&] {
        const std::size_t at = text().find("type=\"zenkaito\"");
        if (at == std::string::npos) return std::string("none");
        const std::size_t tag = text().rfind('<', at);
        return text().substr(tag, text().find('>', at) - tag + 1);
    };
    ASSERT_EQ(heading().find("show=\"0\""), std::string::npos) << heading();
    const int shown_pages = view().page_count();
    ASSERT_GE(shown_pages, 2);
    for (const bool hide : {true, false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "shown");
        frame().commands().execute(CMD_VIEW_ANSWERS);
        frame().commands().execute(CMD_VIEW_EXPLANATIONS);
        view().repaint();
        ASSERT_EQ(bool(view().m_bAnswersHidden && view().m_bExplanationsHidden), hide);
        EXPECT_EQ(heading().find("show=\"0\"") != std::string::npos, hide) << heading();
        if (hide)
            EXPECT_LT(view().page_count(), shown_pages);
        else
            EXPECT_EQ(view().page_count(), shown_pages);
    }
}
