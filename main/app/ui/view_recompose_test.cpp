// Recomposition after an edit in the main window's view of the long
// builder worksheet (36 pages in the high school style), on its page 10:
// after every kind of edit the composition the view holds, the places of
// its pages and the pixels it shows are those of the same text composed
// whole, placed and drawn afresh; and a keystroke composes the frame it
// changed, places the pages that frame lies on and draws again only the
// part of the page that changed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/compose_driver.h"
#include "main/compose/frame_changes.h"
#include "main/compose/layout_access.h"
#include "main/compose/segment_fields_test_support.h"
#include "main/editengine/internal_form.h"
#include "main/format/ui/format_wiring.h"

namespace {

constexpr int kRecomposedPage = 10;

struct held_view {
    std::vector<std::vector<int32_t>> segments;
    std::vector<std::string> fonts;
    QImage shot;
};

held_view hold(opened_sheet& w) {
    held_view h;
    h.shot = w.shot();
    // The spare slots a recomposition leaves behind the frames it composed
    // are no part of the layout.
    h.segments = fields_without_spares(w.ctx().segs, w.ctx().seg_count);
    for (const font_copy& f : w.ctx().fonts)
        h.fonts.push_back(f.face);
    return h;
}

// The text the view shows composed whole in it, every page placed and
// drawn again.
held_view composed_afresh(opened_sheet& w) {
    const std::string text = w.text();
    w.ctx().full_recompose = 1;
    EXPECT_EQ(w.view().StoreDocument(text), 0) << w.view().compose_message;
    w.view().RefreshView();
    return hold(w);
}

// The text the view shows against the document's, and the internal form
// the document holds against the one a whole conversion of its text gives:
// an empty text when they are alike.
std::string form_against_a_whole_conversion(opened_sheet& w) {
    const CPrintDoc& doc = w.frame().edit().document();
    if (!doc.m_xmlText) return "no text";
    if (w.text() != *doc.m_xmlText) return "the view shows another text";
    std::string form, msg;
    if (fcmini_int_xml(*doc.m_xmlText, form, doc.m_xmlText->size() * 10 + kDocumentTextLimit, msg) != 0) return msg;
    if (doc.m_internalXml == form) return {};
    std::size_t at = 0;
    while (at < form.size() && at < doc.m_internalXml.size() && form[at] == doc.m_internalXml[at]) ++at;
    return "forms differ from byte " + std::to_string(at) + " (" + std::to_string(doc.m_internalXml.size()) +
           " and " + std::to_string(form.size()) + " bytes)";
}

std::string difference(const held_view& a, const held_view& b) {
    if (a.segments.size() != b.segments.size())
        return "segment counts " + std::to_string(a.segments.size()) + " and " +
               std::to_string(b.segments.size());
    for (std::size_t i = 0; i < a.segments.size(); ++i)
        for (std::size_t k = 0; k < a.segments[i].size(); ++k)
            if (a.segments[i][k] != b.segments[i][k])
                return "segment " + std::to_string(i) + " field " + std::to_string(k) + ": " +
                       std::to_string(a.segments[i][k]) + " and " + std::to_string(b.segments[i][k]);
    if (a.fonts != b.fonts) return "the used fonts";
    if (a.shot.size() != b.shot.size()) return "shot sizes";
    for (int y = 0; y < a.shot.height(); ++y)
        for (int x = 0; x < a.shot.width(); ++x)
            if (a.shot.pixel(x, y) != b.shot.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

void select(opened_sheet& w, int from, int to) {
    caret_place(w.ctx().anchor_rec, w.ctx(), from, 1);
    caret_place(w.ctx().caret_rec, w.ctx(), to, 2);
}

// The first and second question frames that begin on the edit page.
std::pair<int, int> parts_on_edit_page(opened_sheet& w) {
    const int first = w.part_on_page(kRecomposedPage);
    int second = -1;
    for (int i = first + 1; i > 0 && i < w.ctx().seg_count && second < 0; ++i)
        if (w.seg(i).kind == FSEG_FRAME && w.seg(i).frame.frame_type == FRAME_MONDAI &&
            w.seg(i).frame.frame_no != w.seg(first).frame.frame_no && w.seg(i).frame.continued == 0)
            second = i;
    return {first, second};
}

}  // namespace

TEST(ViewRecompose, EveryKindOfEditLeavesWhatAWholeCompositionGives) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(w.view().page_count(), kRecomposedPage);
    w.view().scroll_to_page(kRecomposedPage);
    w.view().repaint();
    format_wiring& fw = w.frame().format();
    const int frames = int(w.ctx().frames.size());

    struct edit_kind {
        const char* name;
        std::function<void()> edit;
        bool copies;  // the edit keeps the frames, so the others are copied
    };
    const auto caret_at = [&](int nth) {
        const int at = w.char_of_part(w.part_on_page(kRecomposedPage), nth);
        ASSERT_GT(at, 0);
        w.view().scroll_to_page(kRecomposedPage);
        w.caret_before(at);
    };
    const edit_kind kinds[] = {
        {"typing",
         [&] {
             caret_at(24);
             w.type("abc");
         },
         true},
        {"Enter",
         [&] {
             caret_at(30);
             QTest::keyClick(&w.view(), Qt::Key_Return);
         },
         true},
        {"delete across frames",
         [&] {
             const auto [first, second] = parts_on_edit_page(w);
             ASSERT_GT(second, 0);
             int last = -1;  // the last character of the first frame before the second
             for (int i = second - 1; i > first && last < 0; --i)
                 if (w.seg(i).kind == FSEG_CHAR && w.seg(i).run_flag == 0 && w.seg(i).no_caret == 0 &&
                     w.seg(i).chr.codes[0] != kParaEndMark)
                     last = i;
             ASSERT_GT(last, 0);
             select(w, last - 2, w.char_of_part(second, 3));
             QTest::keyClick(&w.view(), Qt::Key_Delete);
         },
         true},
        {"paste",
         [&] {
             caret_at(12);
             QApplication::clipboard()->setText(QStringLiteral("貼り付けた文を入れる。"));
             EXPECT_TRUE(w.frame().commands().execute(CMD_EDIT_PASTE));
         },
         true},
        {"Bold",
         [&] {
             const int part = w.part_on_page(kRecomposedPage);
             select(w, w.char_of_part(part, 40), w.char_of_part(part, 43));
             if (w.frame().edit().host().sync) w.frame().edit().host().sync();
             fw.SyncFormatToolbar();
             fw.format().bold = 1;
             EXPECT_EQ(fw.state().ToggleCharStyle(0, 0), 1);
         },
         true},
        {"space before",
         [&] {
             caret_at(5);
             if (w.frame().edit().host().sync) w.frame().edit().host().sync();
             fw.SyncFormatToolbar();
             EXPECT_EQ(fw.state().StepSpaceBefore(1), 1);
         },
         true},
        {"Undo", [&] { w.undo(); }, true},
        {"Undo again", [&] { w.undo(); }, true},
        {"Redo", [&] { EXPECT_TRUE(w.frame().commands().execute(CMD_EDIT_REDO)); }, true},
        {"print break",
         [&] {
             // A print break and its title before the second question of
             // the page, as the worksheet builder writes them.
             std::string text = w.text();
             const auto [first, second] = parts_on_edit_page(w);
             ASSERT_GT(second, 0);
             const std::vector<std::string_view> blocks = document_frames(text);
             const int32_t n = w.seg(second).frame.frame_no;
             ASSERT_GT(n, 0);
             ASSERT_LE(std::size_t(n), blocks.size());
             const std::size_t at = std::size_t(blocks[std::size_t(n - 1)].data() - text.data());
             text.insert(at, "<ptbreak reset-page=\"true\" />\r\n" + title_frame("第2回") + "\r\n");
             EXPECT_EQ(w.view().StoreDocument(text), 0) << w.view().compose_message;
             w.view().RefreshView();
         },
         false},
    };
    for (const edit_kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string before = w.text();
        k.edit();
        ASSERT_NE(w.text(), before);
        // (The print break is stored into the view alone.)
        if (k.copies) EXPECT_LT(w.view().frames_composed(), frames / 4);
        if (k.copies) EXPECT_EQ(form_against_a_whole_conversion(w), "");
        const held_view after = hold(w);
        EXPECT_EQ(difference(after, composed_afresh(w)), "");
    }
}

namespace {

// The edit page shown, a character typed into its first question and
// painted. The question frame, or 0.
int first_keystroke_on_the_edit_page(opened_sheet& w) {
    w.view().scroll_to_page(kRecomposedPage);
    w.view().repaint();
    const int part = w.part_on_page(kRecomposedPage);
    if (part <= 0) return 0;
    w.caret_before(w.char_of_part(part, 24));
    QTest::keyClick(&w.view(), Qt::Key_A);
    w.view().FlushTypedText();
    w.view().repaint();
    return part;
}

// Three plain problems behind the sample ones with two formula parts each,
// their placement files written where the issuing puts them (the
// per-process work folder's "Parts" folder) just before the worksheet
// opens; the files.
std::vector<std::filesystem::path> add_formula_problems(sheet& built, const std::filesystem::path& work_root) {
    add_edit_problems(built, 0);
    std::vector<std::filesystem::path> files;
    const std::filesystem::path parts = process_work_folder(work_root) / "Parts";
    for (int k = 0; k < 3; ++k) {
        const std::string id = "0000" + std::to_string(1000 + k);
        part_set p;
        for (int n = 0; n < 2; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "frm%03d", n + 1);
            p.problem.push_back(para(sample_text(60, k + n) + "方程式 <mobj id=\"" + id + "_" + name +
                                     "\" fw=\"3000\" fh=\"1500\" /> を解け。"));
            const std::filesystem::path folder = parts / (id + "_D");
            std::filesystem::create_directories(folder);
            files.push_back(folder / (std::string(name) + ".txt"));
            std::ofstream(files.back(), std::ios::binary) << sample_placement_text();
        }
        set_problem_text(built.add(id), p);
    }
    return files;
}

struct formula_sheet {
    std::vector<std::filesystem::path> files;
    opened_sheet w{0, [this](sheet& b) { files = add_formula_problems(b, w.view().host().work_root); }};
};

}  // namespace

// Typing among formula parts reads none of their placement files, nor
// asks the disk for their state: what the last composition read stands
// until the program is told of a change. Keys typed after the files were
// taken away compose as before; the next opening of the worksheet reads
// the files (and tells the one it cannot open), and once they are back
// opens as before.
TEST(ViewRecompose, KeystrokesReadNoPlacementFileAndAnOpeningReadsThemAgain) {
    formula_sheet f;
    opened_sheet& w = f.w;
    ASSERT_EQ(f.files.size(), 6u);
    ASSERT_TRUE(w.ctx().parse_cache);
    const placement_file_cache& cache = w.ctx().parse_cache->parts.files;
    ASSERT_EQ(cache.files.size(), 6u);
    const int at = w.find(u"を解け");
    ASSERT_GT(at, 0);
    w.caret_before(at);
    w.type("a");
    w.s.rec.clear();  // what the opening told is no matter here
    const std::size_t looks = cache.looks, reads = cache.reads;
    for (const std::filesystem::path& file : f.files)
        std::filesystem::remove(file);
    for (const char* key : {"b", "c", "d"})
        w.type(key);
    QTest::keyClick(&w.view(), Qt::Key_Backspace);
    w.type("e");
    EXPECT_EQ(cache.looks, looks);
    EXPECT_EQ(cache.reads, reads);
    EXPECT_GE(w.find(u"abceを解け"), 0);
    EXPECT_EQ(w.view().compose_message, "");
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{});
    EXPECT_EQ(w.text(), *w.frame().edit().document().m_xmlText);

    const std::string typed = w.text();
    EXPECT_NE(w.view().ShowOpenedDocument(typed, w.built.style), 0);
    EXPECT_EQ(w.view().compose_message, "Can't open \"" + f.files.front().string() + "\" as input");
    EXPECT_GT(cache.looks, looks);
    EXPECT_TRUE(w.s.rec.shown(115));
    for (const std::filesystem::path& file : f.files)
        std::ofstream(file, std::ios::binary) << sample_placement_text();
    EXPECT_EQ(w.view().ShowOpenedDocument(typed, w.built.style), 0) << w.view().compose_message;
    EXPECT_EQ(cache.reads, reads + f.files.size());
    EXPECT_GE(w.find(u"abceを解け"), 0);
}

TEST(ViewRecompose, AKeystrokeComposesItsFramePlacesItsPageAndDrawsWhatChanged) {
    opened_sheet w(kExtraProblems);
    const int part = first_keystroke_on_the_edit_page(w);
    ASSERT_GT(part, 0);
    w.view().pages_drawn = w.view().pages_placed = w.view().regions_drawn = 0;
    QTest::keyClick(&w.view(), Qt::Key_A);
    w.view().FlushTypedText();
    // The edited frame and the headings (the title is composed every time);
    // the page-number frame and the other problems are copied.
    EXPECT_LE(w.view().frames_composed(), 3);
    // The edit's page and the title's page, placed; the shown page's bitmap
    // kept, with the changed part of it pending.
    EXPECT_LE(w.view().pages_placed, 2);
    const gdi_rect pending = w.view().pending_redraw(kRecomposedPage);
    EXPECT_FALSE(pending.empty());
    EXPECT_LT(pending.height(), pt100_to_pixel(w.view().area_geometry().page_height, w.view().zoom()) / 4);
    w.view().repaint();
    EXPECT_EQ(w.view().pages_drawn, 0);
    EXPECT_EQ(w.view().regions_drawn, 1);
    EXPECT_TRUE(w.view().pending_redraw(kRecomposedPage).empty());
}

// Keystrokes in one frame, the worksheet's length no matter: after the
// first one (which gives the edited frame its room), each keystroke is
// written into the edited frame's room and every frame behind it keeps its
// segments at the indices they had, untouched; what the view then holds and
// shows is what a whole composition gives.
TEST(ViewRecompose, KeystrokesKeepTheFramesBehindTheirFrameWhereTheyStand) {
    opened_sheet w(kExtraProblems);
    const int part = first_keystroke_on_the_edit_page(w);
    ASSERT_GT(part, 0);
    QTest::keyClick(&w.view(), Qt::Key_A);
    w.view().FlushTypedText();
    int kept = 0;
    for (int key = 0; key < 5; ++key) {
        SCOPED_TRACE(key);
        const std::vector<frame_info_entry> before = w.ctx().frames;
        QTest::keyClick(&w.view(), Qt::Key_B);
        w.view().FlushTypedText();
        std::string why;
        EXPECT_EQ(fseg_validate(w.ctx().segs, w.ctx().seg_count, why), 0) << why;
        EXPECT_LE(w.view().frames_composed(), 3);
        if (!w.ctx().kept_in_place) continue;
        ++kept;
        ASSERT_EQ(w.ctx().frames.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k)
            if (w.ctx().frames[k].state == 2) {
                EXPECT_EQ(w.ctx().frames[k].first_seg, before[k].first_seg) << k;
                EXPECT_EQ(w.ctx().frames[k].last_seg, before[k].last_seg) << k;
            }
    }
    // A key that wraps the line may move what follows to other pages.
    EXPECT_GE(kept, 4);
    w.view().repaint();
    const held_view after = hold(w);
    EXPECT_EQ(difference(after, composed_afresh(w)), "");
}

// The keystroke after the first: the first left room behind the frame
// typed in, so this one is written into it and every other frame keeps its
// segments where they stood.
TEST(ViewRecompose, TheKeystrokeAfterAWholeCompositionIsWrittenInPlace) {
    opened_sheet w(kExtraProblems);
    const int part = first_keystroke_on_the_edit_page(w);
    ASSERT_GT(part, 0);
    const std::vector<frame_info_entry> before = w.ctx().frames;
    QTest::keyClick(&w.view(), Qt::Key_B);
    w.view().FlushTypedText();
    std::string why;
    EXPECT_EQ(fseg_validate(w.ctx().segs, w.ctx().seg_count, why), 0) << why;
    EXPECT_LE(w.view().frames_composed(), 3);
    EXPECT_EQ(w.ctx().kept_in_place, 1);
    ASSERT_EQ(w.ctx().frames.size(), before.size());
    int kept = 0;
    for (std::size_t k = 0; k < before.size(); ++k)
        if (w.ctx().frames[k].state == 2) {
            ++kept;
            EXPECT_EQ(w.ctx().frames[k].first_seg, before[k].first_seg) << k;
            EXPECT_EQ(w.ctx().frames[k].last_seg, before[k].last_seg) << k;
        }
    EXPECT_GT(kept, int(before.size()) / 2);
    w.view().repaint();
    const held_view after = hold(w);
    EXPECT_EQ(difference(after, composed_afresh(w)), "");
}

// Keystrokes write the document's internal form and the view's text in
// place: the frames behind the edit stay where they stand in the form the
// document holds and in the text the view shows, which keep their memory;
// the form is byte for byte the one a whole conversion of the document's
// text gives, the view's text the document's; so for keystrokes in the next
// question and in the last one, and for a deletion.
TEST(ViewRecompose, KeystrokesWriteTheDocumentsInternalFormInPlace) {
    opened_sheet w(kExtraProblems);
    const int part = first_keystroke_on_the_edit_page(w);
    ASSERT_GT(part, 0);
    const CPrintDoc& doc = w.frame().edit().document();
    const char* const held = doc.m_internalXml.data();
    const char* const shown = w.text().data();
    // The second question of the edit page, and the last of the worksheet.
    const auto next_question = [&] { return parts_on_edit_page(w).second; };
    const auto last_question = [&] {
        int last = -1;
        for (int i = 0; i < w.ctx().seg_count; ++i)
            if (w.seg(i).kind == FSEG_FRAME && w.seg(i).frame.frame_type == FRAME_MONDAI &&
                w.seg(i).frame.continued == 0)
                last = i;
        return last;
    };
    const struct {
        const char* name;
        std::function<int()> part;  // the caret before its fifth character, or where it stands
        Qt::Key key;
    } keys[] = {
        {"the key after the first", {}, Qt::Key_B},
        {"another", {}, Qt::Key_C},
        {"Backspace", {}, Qt::Key_Backspace},
        {"in the next question", next_question, Qt::Key_D},
        {"in the last question", last_question, Qt::Key_E},
        {"Delete there", {}, Qt::Key_Delete},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        if (k.part) {
            const int part_at = k.part();
            ASSERT_GT(part_at, part);
            w.view().scroll_to_page(w.seg(part_at).frame.page_index);
            w.caret_before(w.char_of_part(part_at, 5));
        }
        QTest::keyClick(&w.view(), k.key);
        w.view().FlushTypedText();
        EXPECT_EQ(doc.m_internalXml.data(), held);
        EXPECT_EQ(w.text().data(), shown);
        EXPECT_EQ(form_against_a_whole_conversion(w), "");
    }
    w.view().repaint();
    const held_view after = hold(w);
    EXPECT_EQ(difference(after, composed_afresh(w)), "");
}

namespace {

// The view as a screen holds it: what it showed, each paint copied over it
// where the paint's region reaches.
struct screen_copy : QObject {
    QWidget& view;
    QImage screen;
    QRegion asked;  // the regions of the paints since the last copy
    explicit screen_copy(QWidget& v) : view(v) {
        screen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        view.installEventFilter(this);
    }
    ~screen_copy() override { view.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) asked += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // The paints the view asked for, delivered and copied onto the screen;
    // the region they covered.
    QRegion paint() {
        asked = {};
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const QRegion painted = asked;
        if (!painted.isEmpty()) view.render(&screen, painted.boundingRect().topLeft(), painted);
        return painted;
    }
    // The first pixel where the screen differs from the whole view painted
    // anew, or an empty text.
    std::string against_a_whole_paint() const {
        const QImage whole = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (whole.size() != screen.size()) return "sizes";
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (whole.pixel(x, y) != screen.pixel(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
        return {};
    }
};

}  // namespace

// A selection is drawn over the pages: a command on it (Bold) repaints the
// lines where the selection was and where it is, not the whole view, and
// what the screen then shows is the whole view painted anew; so after the
// selection changes and is given up (those repaint the view).
TEST(ViewRecompose, ASelectionRepaintsWhereItWasAndWhereItIs) {
    opened_sheet w(kExtraProblems);
    format_wiring& fw = w.frame().format();
    const int part = first_keystroke_on_the_edit_page(w);
    ASSERT_GT(part, 0);
    screen_copy screen(w.view());
    const QRect all = w.view().rect();
    const auto bold = [&](int on) {
        if (w.frame().edit().host().sync) w.frame().edit().host().sync();
        fw.SyncFormatToolbar();
        fw.format().bold = on;
        EXPECT_EQ(fw.state().ToggleCharStyle(0, 0), 1);
    };
    const struct {
        const char* name;
        bool in_part;  // repaints only a part of the view
        std::function<void()> act;
    } steps[] = {
        {"three characters selected", false,
         [&] {
             select(w, w.char_of_part(part, 40), w.char_of_part(part, 43));
             w.view().RefreshView();
         }},
        {"Bold on them", true, [&] { bold(1); }},
        {"a longer selection", false,
         [&] {
             select(w, w.char_of_part(part, 30), w.char_of_part(part, 90));
             w.view().RefreshView();
         }},
        {"Bold on it", true, [&] { bold(1); }},
        {"and off again", true, [&] { bold(0); }},
        {"the selection given up", false,
         [&] {
             w.caret_before(w.char_of_part(part, 10));
             w.view().RefreshView();
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const QRegion painted = screen.paint();
        EXPECT_FALSE(painted.isEmpty());
        if (step.in_part) EXPECT_LT(painted.boundingRect().height(), all.height() / 2);
        EXPECT_EQ(screen.against_a_whole_paint(), "");
    }
}

// The input method on page 10: the text being converted is drawn over the
// page area, so showing it and committing it repaints that area; a commit
// without it repaints only the lines its edit changed, not the whole view
// with its bars and rulers. After every step the screen shows what the
// whole view painted anew shows.
TEST(ViewRecompose, AnInputMethodCommitRepaintsWhatItChanged) {
    opened_sheet w(kExtraProblems);
    const int part = first_keystroke_on_the_edit_page(w);
    ASSERT_GT(part, 0);
    screen_copy screen(w.view());
    const QRect all = w.view().rect();
    const auto input = [&](const char* preedit, const char* commit) {
        QInputMethodEvent event(QString::fromUtf8(preedit), {});
        event.setCommitString(QString::fromUtf8(commit));
        QApplication::sendEvent(&w.view(), &event);
    };
    const struct {
        const char* name;
        bool in_part;  // repaints only a part of the view
        std::function<void()> act;
    } steps[] = {
        {"text being converted", false, [&] { input("かんじ", ""); }},
        {"committed", false, [&] { input("", "漢字"); }},
        {"a commit alone", true, [&] { input("", "を書く"); }},
        {"another", true, [&] { input("", "。"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const QRegion painted = screen.paint();
        EXPECT_FALSE(painted.isEmpty());
        if (step.in_part) EXPECT_LT(painted.boundingRect().height(), all.height() / 2);
        EXPECT_EQ(screen.against_a_whole_paint(), "");
    }
}

// Commits of a hundred characters into a paragraph on page 10 until the
// last line of the worksheet goes onto a new page: every commit keeps the
// frames behind the edited one where they stand (also one placed again
// that now begins a page, with its page number, after an earlier commit
// took its room), and the commit that adds the page places the pages shown
// and the caret's, not every page; what the view then holds and shows is
// what a whole composition gives.
TEST(ViewRecompose, CommitsThatAddAPageKeepTheFramesInPlaceAndPlaceThePagesShown) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(first_keystroke_on_the_edit_page(w), 0);
    const int pages = w.view().page_count();
    w.s.rec.clear();  // what the opening told is no matter here
    std::u16string hundred;
    for (int k = 0; k < 100; ++k) hundred += char16_t(u'亜' + k % 50);
    bool added = false;
    for (int commit = 0; commit < 40 && !added; ++commit) {
        SCOPED_TRACE(commit);
        w.view().pages_placed = 0;
        QInputMethodEvent event;
        event.setCommitString(QString::fromStdU16String(hundred));
        QApplication::sendEvent(&w.view(), &event);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_EQ(w.ctx().kept_in_place, 1);
        added = w.view().page_count() > pages;
    }
    ASSERT_TRUE(added);
    EXPECT_LE(w.view().pages_placed, 3);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{});
    EXPECT_EQ(difference(hold(w), composed_afresh(w)), "");
    // Undone, the page goes again.
    w.undo();
    QApplication::processEvents();
    EXPECT_EQ(w.view().page_count(), pages);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{});
    EXPECT_EQ(difference(hold(w), composed_afresh(w)), "");
}

// The first keystroke after the worksheet was opened: the opening composed
// it whole as the mode command that entered print editing asked, so the
// keystroke composes only its frame (the frames its edit gave back without
// the builder's line ends compose as they did), moves only the frames behind
// it that must give it room, and the document takes the view's internal form
// of the opened text instead of converting it again; what the view then
// holds and shows, and the document's internal form, are what a whole
// composition and conversion give.
TEST(ViewRecompose, TheFirstKeystrokeAfterTheOpeningComposesOnlyItsFrame) {
    opened_sheet w(kExtraProblems);
    const int frames = int(w.ctx().frames.size());
    ASSERT_EQ(w.ctx().full_recompose, 0);
    ASSERT_GT(first_keystroke_on_the_edit_page(w), 0);
    EXPECT_LE(w.view().frames_composed(), 3);
    EXPECT_LT(w.view().frames_composed(3), frames / 4);
    EXPECT_EQ(w.ctx().kept_in_place, 1);
    std::string why;
    EXPECT_EQ(fseg_validate(w.ctx().segs, w.ctx().seg_count, why), 0) << why;
    const CPrintDoc& doc = w.frame().edit().document();
    ASSERT_TRUE(doc.m_xmlText.has_value());
    EXPECT_EQ(*doc.m_xmlText, w.text());
    std::string form, msg;
    ASSERT_EQ(fcmini_int_xml(*doc.m_xmlText, form, doc.m_xmlText->size() * 10 + kDocumentTextLimit, msg), 0) << msg;
    EXPECT_TRUE(doc.m_internalXml == form);
    const held_view after = hold(w);
    EXPECT_EQ(difference(after, composed_afresh(w)), "");
}

// The block commands' states asked as the menus and the bars ask them (a
// menu shown, the idle update of the bars): they tell what the commands can
// do at the caret and ask no composition of every frame, so the keystroke
// after them composes only its frame.
TEST(ViewRecompose, TheKeystrokeAfterTheBlockMenuWasShownComposesOnlyItsFrame) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(first_keystroke_on_the_edit_page(w), 0);
    const struct {
        int id;
        bool enabled;
    } states[] = {
        {CMD_BLOCK_COPY, true},         {CMD_BLOCK_PASTE, false},       {CMD_BLOCK_UP, true},
        {CMD_BLOCK_DOWN, true},         {CMD_BLOCK_DELETE, true},       {CMD_BLOCK_ADD_HEADER, true},
        {CMD_BLOCK_ADD_FOOTER, true},   {CMD_JUMP_PROBLEM, false},      {CMD_JUMP_ANSWER, false},
        {CMD_JUMP_EXPLANATION, false},  {CMD_MERGE_BIG_PROBLEMS, false},
    };
    QApplication::clipboard()->clear();
    for (const auto& s : states) EXPECT_EQ(w.frame().commands().query(s.id).enabled, s.enabled) << s.id;
    EXPECT_EQ(w.ctx().full_recompose, 0);
    QTest::keyClick(&w.view(), Qt::Key_B);
    w.view().FlushTypedText();
    EXPECT_LE(w.view().frames_composed(), 3);
    EXPECT_EQ(w.ctx().kept_in_place, 1);
    w.view().repaint();
    const held_view after = hold(w);
    EXPECT_EQ(difference(after, composed_afresh(w)), "");
}

namespace {

// The input method's commit of n times ten characters, applied.
void commit_characters(opened_sheet& w, int tens) {
    std::string text;
    for (int k = 0; k < tens; ++k) text += "あいうえおかきくけこ";
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QString::fromStdString(text));
    QApplication::sendEvent(&w.view(), &event);
    w.view().FlushTypedText();
}

}  // namespace

// Commits long enough to add lines to the frame typed in move the frames
// behind it, some onto other pages, and place them again as they were
// composed: the page starts the view notes for them, read at the frame
// parts the composition listed, are those a walk of every segment finds,
// and so is what it holds and shows.
TEST(ViewRecompose, ThePageStartsNotedAfterFramesMovedAreThoseOfEverySegment) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(first_keystroke_on_the_edit_page(w), 0);
    int placed_again = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        commit_characters(w, 12);
        placed_again += w.view().frames_composed(3);
        EXPECT_EQ(w.view().noted_page_starts(), FCAccess(&w.ctx()).PageStartIndices());
    }
    EXPECT_GT(placed_again, 0);
    // The pages not shown are placed when something reads their places.
    w.view().PlaceWaitingPages();
    w.view().repaint();
    const held_view after = hold(w);
    EXPECT_EQ(difference(after, composed_afresh(w)), "");
    EXPECT_EQ(w.view().noted_page_starts(), FCAccess(&w.ctx()).PageStartIndices());
}

// A commit that adds lines to the frame typed in moves every line below it
// on its page: of that changed part the paint draws what the view shows,
// and what lies outside waits until the page is used whole, shown or drawn
// in the quiet spell. The screen is then the whole view painted anew (after
// a scroll too), and the page's bitmap, once used whole, is the page drawn
// afresh, pixel for pixel.
TEST(ViewRecompose, WhatAPaintLeavesOfAChangedPageIsDrawnWhenThePageIsUsed) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(first_keystroke_on_the_edit_page(w), 0);
    screen_copy screen(w.view());
    const auto pixels = [](const gdi_bitmap* b) { return b ? b->pixels : std::vector<uint32_t>{}; };
    int left_for_later = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        commit_characters(w, 6);
        EXPECT_FALSE(screen.paint().isEmpty());
        EXPECT_EQ(screen.against_a_whole_paint(), "");
        if (!w.view().redraw_left(kRecomposedPage).empty()) {
            ++left_for_later;
            EXPECT_GT(w.view().held_pages_to_draw(), 0);
        }
        if (round == 1) {
            // Scrolled to what was left: drawn as it is shown.
            const QPoint at = w.view().scroll();
            w.view().set_scroll(at + QPoint(0, w.view().height() / 2));
            screen.paint();
            w.view().RebuildPageBitmapsNoRedraw();
            EXPECT_EQ(screen.against_a_whole_paint(), "");
            w.view().set_scroll(at);
            screen.paint();
            continue;
        }
        // Used whole: what the paint left is drawn.
        const std::vector<uint32_t> used = pixels(w.view().page_bitmap(kRecomposedPage));
        EXPECT_TRUE(w.view().redraw_left(kRecomposedPage).empty());
        w.view().RebuildPageBitmapsNoRedraw();
        EXPECT_TRUE(used == pixels(w.view().page_bitmap(kRecomposedPage)));
        screen.paint();
    }
    EXPECT_GT(left_for_later, 0);
}

// A keystroke's store is told the runs of bytes its text is made of: the
// marking of the changed frames takes the bytes that its runs and those of
// the text before name alike without comparing them, and finds what
// comparing the whole texts finds. A store told nothing of the text before
// (after opening, a paste, an undo) compares the whole texts.
TEST(ViewRecompose, AKeystrokeMarksTheFramesItChangedAsComparingTheWholeTextsDoes) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(w.view().page_count(), kRecomposedPage);
    w.view().scroll_to_page(kRecomposedPage);
    w.view().repaint();
    const auto caret_before = [&](int at) {
        ASSERT_GT(at, 0);
        w.view().scroll_to_page(kRecomposedPage);
        w.caret_before(at);
    };
    const auto first_part = [&] { return parts_on_edit_page(w).first; };
    const auto second_part = [&] { return parts_on_edit_page(w).second; };
    // The last character of the first question of the page.
    const auto last_of_first = [&] {
        const auto [first, second] = parts_on_edit_page(w);
        int last = -1;
        for (int i = second - 1; i > first && last < 0; --i)
            if (w.seg(i).kind == FSEG_CHAR && w.seg(i).run_flag == 0 && w.seg(i).no_caret == 0 &&
                w.seg(i).chr.codes[0] != kParaEndMark)
                last = i;
        return last;
    };
    struct step {
        const char* name;
        std::function<void()> edit;
        bool told;  // the text before was a keystroke's too
    };
    const step steps[] = {
        {"the first keystroke, at the start of a question",
         [&] {
             caret_before(w.char_of_part(first_part(), 0));
             w.type("a");
         },
         false},
        {"the next, beside it", [&] { w.type("b"); }, true},
        {"in the middle", [&] {
             caret_before(w.char_of_part(first_part(), 24));
             w.type("c");
         },
         true},
        {"at the end of the question", [&] {
             caret_before(last_of_first());
             w.type("d");
         },
         true},
        {"in the question behind it", [&] {
             caret_before(w.char_of_part(second_part(), 2));
             w.type("e");
         },
         true},
        {"back in the question before it", [&] {
             caret_before(w.char_of_part(first_part(), 16));
             w.type("i");
         },
         true},
        {"a delete across the questions",
         [&] {
             select(w, last_of_first() - 2, w.char_of_part(second_part(), 3));
             QTest::keyClick(&w.view(), Qt::Key_Delete);
         },
         false},
        {"a keystroke after it", [&] {
             caret_before(w.char_of_part(first_part(), 8));
             w.type("f");
         },
         false},
        {"a paste",
         [&] {
             caret_before(w.char_of_part(first_part(), 12));
             QApplication::clipboard()->setText(QStringLiteral("貼り付けた文を入れる。"));
             EXPECT_TRUE(w.frame().commands().execute(CMD_EDIT_PASTE));
         },
         false},
        {"an undo", [&] { w.undo(); }, false},
        {"a keystroke after the undo", [&] {
             caret_before(w.char_of_part(first_part(), 5));
             w.type("g");
         },
         false},
        {"the next", [&] { w.type("h"); }, true},
        {"its undo", [&] { w.undo(); }, false},
        {"a redo", [&] { EXPECT_TRUE(w.frame().commands().execute(CMD_EDIT_REDO)); }, false},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::string before = w.text();
        s.edit();
        const std::string after = w.text();
        ASSERT_TRUE(after != before);
        std::vector<uint8_t> marks;
        frame_scan whole;
        mark_changed_frames(before, after, marks, nullptr, &whole);
        const DummyView::store_marking m = w.view().last_store_marking();
        EXPECT_EQ(m.head, whole.head);
        EXPECT_EQ(m.tail, whole.tail);
        EXPECT_LE(m.known_head, whole.head);
        EXPECT_LE(m.known_tail, whole.tail);
        if (s.told) {
            EXPECT_GT(m.known_head, 0u);
            EXPECT_GT(m.known_tail, 0u);
        }
    }
    EXPECT_EQ(difference(hold(w), composed_afresh(w)), "");
}
