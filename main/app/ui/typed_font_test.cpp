// Typing into a worksheet issued from the installed sample book, whose
// problem text names no fonts of its own (QTest, offscreen, the real main
// window of a fresh user): a click in the body text puts the character bar's
// Japanese face box on the face of the text at the caret, and text typed
// there, by keys or by an input-method commit, continues in the faces of the
// text around it, on screen and in the exported PDF.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

#include "main/app/command_ids.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/compose/caret_stops.h"
#include "main/compose/fonts.h"
#include "main/compose/frame_types.h"
#include "main/database/catalogue.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/page_cache.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "platform/text/encoding.h"

namespace {

namespace fs = std::filesystem;

struct sample_sheet {
    // One folder a test, so that the tests run side by side.
    scratch_folder out{"typed_font_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    started s{kProgramFolder};
    std::string pdf_path;

    sample_sheet() {
        // The program's own faces, which the program registers from beside
        // itself.
        set_program_fonts_folder(kProgramFolder / "fonts");
        set_program_folder(kProgramFolder);
        set_sql_settings({});
        EXPECT_EQ(s.app.InitInstance(), 1);
        const std::string why = issue_sample_problems(frame(), s.user.data_root(), out.root, 2);
        EXPECT_TRUE(why.empty()) << why;
        print_questions_only(frame());
        // Print editing entered by its mode button from problem selection,
        // where the issue leaves the teacher.
        view().work_mode = WORK_MODE_PROBLEM_SELECTION;
        frame().navi().OnModeCommand(CMD_MODE_PRINT_EDIT);
        EXPECT_EQ(view().m_bEditEnabled, 1);
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        view().RefreshView();
        view().setFocus();
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return pdf_path; };
    }
    ~sample_sheet() {
        FileDialogHooks() = {};
        s.app.ExitInstance();
        set_program_fonts_folder({});
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const fseg& seg(int i) { return ctx().segs[std::size_t(i)]; }
    std::string face(int i) { return ctx().fonts[std::size_t(seg(i).chr.font)].face; }
    QString jbox() { return frame().character_bar()->japanese_list()->currentText(); }

    // The first character segment of the text, -1 when it is not composed.
    int find(std::u16string_view what) {
        std::u16string chars;
        std::vector<int> at;
        for (int i = 0; i < ctx().seg_count; ++i)
            if (seg(i).kind == FSEG_CHAR) {
                chars.push_back(char16_t(seg(i).chr.codes[0]));
                at.push_back(i);
            }
        const std::size_t k = chars.find(what);
        return k == std::u16string::npos ? -1 : at[k];
    }
    void click(int i) {
        const fseg& g = seg(i);
        const page_area_geometry& geo = view().area_geometry();
        const int y = pt100_to_pixel(g.drawn_y + g.drawn_h / 2, view().zoom()) +
                      page_display_shift(view().display_state(), view().zoom());
        const QPoint p(geo.page_left - geo.scroll_x + pt100_to_pixel(g.drawn_x + g.drawn_w / 4, view().zoom()),
                       geo.page_top - geo.scroll_y + y);
        QTest::mouseClick(&view(), Qt::LeftButton, {}, p);
    }
    // The worksheet exported as PDF (checked with qpdf) and uncompressed by
    // qpdf, for reading which embedded faces hold a character.
    std::string exported_pdf() {
        pdf_path = (out.root / "sheet.pdf").string();
        fs::remove(pdf_path);
        frame().commands().execute(CMD_FILE_EXPORT_PDF);
        EXPECT_EQ(run_tool("/usr/bin/qpdf", {"--check", pdf_path}, out.root).status, 0);
        const fs::path plain = out.root / "plain.pdf";
        EXPECT_EQ(run_tool("/usr/bin/qpdf", {"--qdf", "--object-streams=disable", pdf_path, plain.string()}, out.root).status, 0);
        return read_whole(plain);
    }
};

// The embedded faces (subset tags dropped) whose ToUnicode map names the
// character, in a PDF uncompressed by qpdf.
std::set<std::string> pdf_faces_of(const std::string& pdf, char16_t c) {
    const auto object = [&](const std::string& number) {
        const std::size_t at = pdf.find("\n" + number + " 0 obj");
        return at == std::string::npos ? std::string() : pdf.substr(at, pdf.find("endobj", at) - at);
    };
    char code[8];
    std::snprintf(code, sizeof code, "<%04x>", unsigned(c));
    std::set<std::string> faces;
    for (std::size_t at = pdf.find("/BaseFont /"); at != std::string::npos; at = pdf.find("/BaseFont /", at + 1)) {
        const std::size_t name = at + 11, end = pdf.find_first_of(" \n", name);
        const std::size_t obj_end = pdf.find("endobj", at), map = pdf.find("/ToUnicode ", at);
        if (map == std::string::npos || map > obj_end) continue;
        const std::string cmap = object(pdf.substr(map + 11, pdf.find(' ', map + 11) - map - 11));
        if (cmap.find(std::string(code) + "\n") == std::string::npos) continue;
        std::string face = pdf.substr(name, end - name);
        faces.insert(face.substr(face.find('+') + 1));
    }
    return faces;
}

void type_keys(QWidget& w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &release);
    }
}

void commit(QWidget& w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(&w, &e);
}

TEST(TypedFont, TypedTextContinuesInTheFacesAroundTheCaret) {
    sample_sheet w;
    ASSERT_GT(w.find(u"絶対値"), 0);
    const std::set<std::string> body_faces = pdf_faces_of(w.exported_pdf(), u'絶');
    ASSERT_EQ(body_faces.size(), 1u);

    struct typing {
        const char* how;
        std::u16string before;  // the caret goes before the first character of this text
        QString text;
        bool keys;
    };
    const typing cases[] = {
        {"Japanese by keys", u"絶対値", QString::fromUtf8("数学の"), true},
        {"Japanese by an input-method commit", u"答えなさい", QString::fromUtf8("正しく"), false},
        {"Latin letters by keys", u"えなさい", QStringLiteral("ab"), true},
        // Behind a Latin letter of the body, whose own face is no Japanese
        // one: the box keeps the Japanese face it shows.
        {"Japanese behind a Latin letter", u"，B", QString::fromUtf8("例"), true},
    };
    for (const typing& c : cases) {
        SCOPED_TRACE(c.how);
        const int at = w.find(c.before);
        ASSERT_GT(at, 0);
        // The face the text at the caret is drawn in, of the typed text's
        // class: the next character for Japanese text, the body's Latin
        // letter "A" for Latin text.
        const std::string behind = w.face(at);
        const std::string around = c.text.at(0).unicode() < 0x80 ? w.face(w.find(u"A")) : behind;
        w.click(at);
        ASSERT_EQ(w.ctx().caret_rec.seg + (w.ctx().caret_rec.side == 2 ? 1 : 0), at);
        if (c.text.at(0).unicode() >= 0x80) {
            EXPECT_EQ(w.jbox().toStdString(), around) << "the box follows the caret";
        }
        if (c.keys) type_keys(w.view(), c.text);
        else commit(w.view(), c.text);
        w.view().FlushTypedText();
        const int typed = w.find(c.text.toStdU16String());
        ASSERT_GT(typed, 0) << *w.view().document_text();
        for (int i = typed; i < typed + int(c.text.size()); ++i) EXPECT_EQ(w.face(i), around) << i;
        EXPECT_EQ(w.face(w.find(c.before)), behind) << "the text behind keeps its face";
    }
    // In the PDF the typed Japanese characters are set in the body text's
    // face only.
    const std::string pdf = w.exported_pdf();
    for (const typing& c : cases)
        for (const char16_t ch : c.text.toStdU16String())
            if (ch >= 0x80) {
                EXPECT_EQ(pdf_faces_of(pdf, ch), body_faces) << c.how;
            }
}

}  // namespace

namespace {

// A click in the print head's empty title shows the title's own font on the
// character bar: the faces and size the title paragraph sets, each one the
// bar's lists offer, never the face of another frame.
TEST(TypedFont, TheEmptyPrintTitleShowsItsOwnFontOnTheBar) {
    sample_sheet w;
    int mark = -1;
    for (int i = 1; i < w.ctx().seg_count && mark < 0; ++i) {
        const fseg& s = w.seg(i);
        if (s.kind != FSEG_CHAR || s.chr.codes[0] != kParaEndMark) continue;
        const int f = find_block_frame(w.ctx(), i);
        if (f > 0 && w.seg(f).frame.frame_type == FRAME_PTHEADER) mark = i;
    }
    ASSERT_GT(mark, 0);
    // The title paragraph names its face and size itself.
    const std::string& text = *w.view().document_text();
    const std::size_t head = text.find("type=\"ptheader\"");
    ASSERT_NE(head, std::string::npos);
    ASSERT_NE(text.find("<font name=\"ＭＳ ゴシック\" size=\"10.5pt\"/></p>", head), std::string::npos)
        << text.substr(head, 300);
    EXPECT_EQ(w.face(mark), "ＭＳ ゴシック");
    CToolBarEdit& bar = *w.frame().character_bar();
    // Where entering print editing puts the caret, and after a click there.
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "clicked" : "print editing entered");
        if (clicked) w.click(mark);
        ASSERT_EQ(w.ctx().caret_rec.seg, mark);
        EXPECT_EQ(bar.japanese_list()->currentText().toStdString(), "ＭＳ ゴシック");
        EXPECT_EQ(bar.size_list()->currentText().toStdString(), "10.5");
        for (QComboBox* box : {bar.japanese_list(), bar.western_list(), bar.size_list()}) {
            EXPECT_GE(box->currentIndex(), 0);
            EXPECT_GE(box->findText(box->currentText()), 0) << box->currentText().toStdString();
        }
    }
}

}  // namespace
