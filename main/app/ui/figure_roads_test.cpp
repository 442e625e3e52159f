// A figure opened again from every place of the worksheet by every road a
// teacher takes, through the main window as the program builds it (shown,
// offscreen) with a stand-in in the figure editor's place: the figure made
// and edited, the worksheet saved, the program ended, the worksheet opened
// by the next start from its recent-files menu, the figure opened again.
// The editor is handed the part's own edited document each time, what it
// leaves replaces that figure and nothing else, and the event a road came
// from (the menu's click, the double click) has returned, its menu still
// there, before the editor runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/insert_wiring.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/commands/object_edit.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/work_modes.h"
#include "main/view/ui/math_dialog.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

enum figure_place { PLACE_PRINT_HEAD, PLACE_QUESTION, PLACE_ANSWER, PLACE_EXPLANATION, PLACE_TEXT_BLOCK, PLACE_CELL };
enum figure_road { ROAD_DOUBLE_CLICK, ROAD_FIGURE_MENU, ROAD_INSERT_MENU, ROAD_TEXT_MENU_INSERT, ROAD_CELL_MENU_INSERT };

const char* place_name(figure_place p) {
    switch (p) {
        case PLACE_PRINT_HEAD: return "print head";
        case PLACE_QUESTION: return "question";
        case PLACE_ANSWER: return "answer";
        case PLACE_EXPLANATION: return "explanation";
        case PLACE_TEXT_BLOCK: return "text block";
        case PLACE_CELL: return "table cell";
    }
    return "?";
}

const char* road_name(figure_road r) {
    switch (r) {
        case ROAD_DOUBLE_CLICK: return "double click";
        case ROAD_FIGURE_MENU: return "関数・図形エディタで開く";
        case ROAD_INSERT_MENU: return "挿入 ▸ 関数・図形エディタを起動";
        case ROAD_TEXT_MENU_INSERT: return "text menu 挿入 ▸ 関数・図形エディタを起動";
        case ROAD_CELL_MENU_INSERT: return "cell menu 挿入 ▸ 関数・図形エディタを起動";
    }
    return "?";
}

// Runs f as an event of a running event loop, as the program's main loop
// delivers the teacher's clicks (what a click's handler leaves to its loop
// happens as it happens for the teacher).
void in_event_loop(const std::function<void()>& f) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        f();
        loop.quit();
    });
    loop.exec();
}

// Watches the events a road comes from: while the menu's click or the
// view's double click is being handled, `inside` is set; the handling of
// the event runs inside the watch, as the widget would run it.
class source_event_watch : public QObject {
  public:
    source_event_watch() { qApp->installEventFilter(this); }
    ~source_event_watch() override { qApp->removeEventFilter(this); }
    int inside = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool menu_click = event->type() == QEvent::MouseButtonRelease && qobject_cast<QMenu*>(watched);
        const bool double_click = event->type() == QEvent::MouseButtonDblClick && qobject_cast<DummyView*>(watched);
        if (!menu_click && !double_click) return false;
        ++inside;
        const QPointer<QObject> alive(watched);
        watched->event(event);
        if (alive) --inside;
        else inside = 0;
        return true;
    }
};

// The element of a part id in a worksheet text; empty when it has none.
std::string element_of(const std::string& text, const std::string& id) {
    const std::size_t at = text.find("<dobj id=\"" + id + "\"");
    if (at == std::string::npos) return {};
    return text.substr(at, text.find("/>", at) + 2 - at);
}

void erase_all(std::string& text, const std::string& what) {
    for (std::size_t c; (c = text.find(what)) != std::string::npos;) text.erase(c, what.size());
}

// The worksheet text without the elements of the ids, as an edit of those
// figures must leave it: the line ends between elements, the caret and the
// marks of the edited frames aside (an edit writes the text anew).
std::string without_figures(std::string text, const std::vector<std::string>& ids) {
    for (const char* mark : {"\r", "\n", "<caret />", " edit-flg=\"1\"", " update-flg=\"1\""}) erase_all(text, mark);
    for (std::size_t c; (c = text.find("  ")) != std::string::npos;) text.erase(c, 1);
    for (std::size_t c; (c = text.find(" >")) != std::string::npos;) text.erase(c, 1);
    for (std::size_t c; (c = text.find(" />")) != std::string::npos;) text.erase(c, 1);
    for (const std::string& id : ids) {
        const std::string e = element_of(text, id);
        if (!e.empty()) text.erase(text.find(e), e.size());
    }
    return text;
}

// Where two texts part, with what each has there; empty when they are
// the same.
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    const std::size_t from = k > 120 ? k - 120 : 0;
    return "at " + std::to_string(k) + ":\n" + a.substr(from, 240) + "\n---\n" + b.substr(from, 240);
}

// The figure ids of a worksheet text, in order.
std::vector<std::string> figure_ids(const std::string& text) {
    std::vector<std::string> ids;
    for (std::size_t at = text.find("<dobj id=\""); at != std::string::npos; at = text.find("<dobj id=\"", at + 1))
        ids.push_back(text.substr(at + 10, text.find('"', at + 10) - at - 10));
    return ids;
}

// The words typed into the table's cell.
const std::string kCellWords = "Cell words";

// The worksheet text (figures aside) outside the cell the cell menu's road
// chose a character of: what an insert road leaves as it was.
std::string outside_chosen_cell(figure_road road, std::string text) {
    if (road != ROAD_CELL_MENU_INSERT) return text;
    const std::size_t words = text.find(kCellWords.substr(0, 4));
    const std::size_t from = text.rfind("<entry ", words), to = text.find("</entry>", words);
    if (words == std::string::npos || from == std::string::npos || to == std::string::npos) return text;
    return text.erase(from, to - from);
}

// The cell's text without its figures: the words, less at most the one
// character the road chose.
bool cell_words_kept(const std::string& text) {
    std::string t = without_figures(text, figure_ids(text));
    const std::size_t at = t.find(kCellWords.substr(0, 4));
    if (at == std::string::npos) return false;
    const std::string words = t.substr(at, t.find('<', at) - at);
    return words.size() + 1 >= kCellWords.size() && kCellWords.starts_with(words.substr(0, 4));
}


int size_attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::atoi(tag.c_str() + at + name.size() + 3);
}

// The program of a teacher with the sample book's problems issued into
// print editing, shown, the stand-in in the figure editor's place.
struct roads_window {
    scratch_folder& out;
    fs::path log;
    std::unique_ptr<started> s, ended;

    explicit roads_window(scratch_folder& scratch) : out(scratch), log(scratch.root / "editor.log") {}
    ~roads_window() { stop(); }

    CMainFrame& frame() { return s->frame(); }
    DummyView& view() { return s->view(); }
    fcmini_ctx& ctx() { return view().context(); }
    const std::string& text() { return *view().document_text(); }
    // The commands' document level with the view, every page placed.
    void sync() {
        if (frame().edit().host().sync) frame().edit().host().sync();
        view().PlaceWaitingPages();
    }

    // The first start: the book installed and two problems issued.
    void start_issued() {
        start_program(s);
        if (::testing::Test::HasFatalFailure()) return;
        const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 2, true, 2);
        ASSERT_TRUE(why.empty()) << why;
        show();
    }
    // The next start of the same teacher (the data root with the book kept).
    void start_again() {
        s->app.ExitInstance();
        ended = std::move(s);
        s = std::make_unique<started>(kProgramFolder);
        s->user.set("VNdb", (ended->user.root() / ".local" / "share").string());
        ASSERT_EQ(s->app.InitInstance(), 1) << testing::PrintToString(s->rec.numbers());
        show();
    }
    void show() {
        const fs::path programs = out.root / "programs";
        fs::create_directories(programs / "Korrin");
        std::error_code ec;
        fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in", programs / "Korrin" / "Plexa",
                           ec);
        frame().session().program_folder = programs;
        frame().resize(1200, 900);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        view().repaint();
    }
    void stop() {
        if (s) s->app.ExitInstance();
        s.reset();
        ended.reset();
    }

    // The first frame segment of a type and problem (any problem for 0).
    int frame_segment(int32_t type, int32_t mondai = 0) {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_FRAME && g.frame.frame_type == type &&
                (mondai == 0 || g.frame.mondai_id == mondai))
                return i;
        }
        return -1;
    }
    // The first character of the frame a frame segment starts.
    int first_character_of(int frame_seg) {
        if (frame_seg < 0) return -1;
        const int32_t owner = ctx().segs[std::size_t(frame_seg)].owner_frame;
        for (int i = frame_seg + 1; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.owner_frame == owner && g.kind == FSEG_CHAR) return i;
        }
        return -1;
    }
    // The last character of a frame that is not a paragraph's end (the
    // first paragraph end when it has none).
    int last_character_of(int frame_seg) {
        int last = -1;
        const int first = first_character_of(frame_seg);
        for (int i = first; i >= 0 && i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_FRAME && i != frame_seg) break;
            if (g.owner_frame == ctx().segs[std::size_t(frame_seg)].owner_frame && g.kind == FSEG_CHAR &&
                g.chr.codes[0] != kParaEndMark)
                last = i;
        }
        return last >= 0 ? last : first;
    }
    int32_t first_problem() {
        const int q = frame_segment(FRAME_MONDAI);
        return q < 0 ? 0 : ctx().segs[std::size_t(q)].frame.mondai_id;
    }
    // The second problem, whose answer and explanation hold text.
    int32_t second_problem() {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_FRAME && g.frame.frame_type == FRAME_MONDAI &&
                g.frame.mondai_id != first_problem())
                return g.frame.mondai_id;
        }
        return 0;
    }
    // The last character of the place's first frame, where the teacher
    // puts the figure behind the text (the text block and the table are
    // made first); -1 when there is none.
    int character_of(figure_place place) {
        sync();
        switch (place) {
            case PLACE_PRINT_HEAD: return last_character_of(frame_segment(FRAME_PTHEADER));
            case PLACE_QUESTION: return last_character_of(frame_segment(FRAME_MONDAI));
            case PLACE_ANSWER: return last_character_of(frame_segment(FRAME_KOTAE, second_problem()));
            case PLACE_EXPLANATION: return last_character_of(frame_segment(FRAME_KAITO, second_problem()));
            case PLACE_TEXT_BLOCK:
                for (int i = 0; i < ctx().seg_count; ++i) {
                    const fseg& g = ctx().segs[std::size_t(i)];
                    if (fseg_base_kind(g.kind) == FSEG_FRAME && g.frame.mondai_id / 1000000 == 91)
                        return last_character_of(i);
                }
                return -1;
            case PLACE_CELL:
                // The first cell's last character.
                for (int i = 0; i < ctx().seg_count; ++i) {
                    if (ctx().segs[std::size_t(i)].kind != FSEG_CELL) continue;
                    int last = -1;
                    for (int k = i + 1; k < ctx().seg_count && ctx().segs[std::size_t(k)].kind != FSEG_CELL; ++k) {
                        const fseg& g = ctx().segs[std::size_t(k)];
                        if (g.kind == FSEG_CHAR && (last < 0 || g.chr.codes[0] != kParaEndMark)) last = k;
                        if (g.kind == FSEG_CHAR && g.chr.codes[0] == kParaEndMark) break;
                    }
                    return last;
                }
                return -1;
        }
        return -1;
    }
    // The text block and the table the places need, made in the second
    // problem (so that the first keeps its question, answer and explanation).
    void make_places() {
        rebuild_problems_then_answers(view());
        view().m_bEditEnabled = 1;
        ASSERT_GE(character_of(PLACE_ANSWER), 0);
        ASSERT_GE(character_of(PLACE_EXPLANATION), 0);
        // A title in the print head, where its text menu opens.
        ASSERT_NO_FATAL_FAILURE(type_title("Test 1"));
        const auto second_problem = [&] {
            sync();
            for (int i = 0; i < ctx().seg_count; ++i) {
                const fseg& g = ctx().segs[std::size_t(i)];
                if (fseg_base_kind(g.kind) == FSEG_FRAME && g.frame.frame_type == FRAME_MONDAI &&
                    g.frame.mondai_id != first_problem())
                    return last_character_of(i);
            }
            return -1;
        };
        ASSERT_GE(second_problem(), 0);
        caret_to(second_problem());
        ASSERT_EQ(InsertTableAt(frame(), "2", "2"), 1);
        ASSERT_GE(second_problem(), 0);
        caret_to(second_problem());
        ASSERT_TRUE(frame().commands().query(CMD_INSERT_TEXT_BLOCK).enabled);
        ASSERT_TRUE(frame().commands().execute(CMD_INSERT_TEXT_BLOCK));
        sync();
        ASSERT_GE(character_of(PLACE_TEXT_BLOCK), 0) << text();
        ASSERT_GE(character_of(PLACE_CELL), 0) << text();
        // Text in the text block and in the cell, as in the print head.
        for (figure_place place : {PLACE_TEXT_BLOCK, PLACE_CELL}) {
            caret_to(character_of(place));
            QTest::keyClicks(&view(), place == PLACE_CELL ? QString::fromStdString(kCellWords) : QString("Note"));
            view().FlushTypedText();
            sync();
        }
    }
    // A title typed into the head of the print shown.
    void type_title(const QString& title) {
        caret_to(character_of(PLACE_PRINT_HEAD));
        view().setFocus();
        QTest::keyClicks(&view(), title);
        view().FlushTypedText();
        sync();
        ASSERT_NE(text().find(title.toStdString()), std::string::npos);
    }
    // Answer-sheet editing, with a title typed into the sheet's head.
    void to_answer_sheet(bool title) {
        frame().navi().OnModeCommand(CMD_MODE_ANSWER_SHEET);
        view().repaint();
        QApplication::processEvents();
        ASSERT_EQ(view().work_mode, WORK_MODE_ANSWER_SHEET);
        view().m_bEditEnabled = 1;
        sync();
        ASSERT_GE(character_of(PLACE_PRINT_HEAD), 0) << text();
        if (!title) return;
        ASSERT_NO_FATAL_FAILURE(type_title("Sheet"));
    }
    void caret_to(int seg) {
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), seg, 1);
        select_table_cells(ctx());
    }
    int figure_segment(const std::string& id) {
        sync();
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind == FSEG_FIGURE && ObjectPartId(g.figure.problem_no, g.figure.part_index) == id) return i;
        }
        return -1;
    }
    QPoint centre_of(int seg) { return view_centre_of(view(), ctx().segs[std::size_t(seg)]); }

    // The dark pixels the view shows over a figure.
    int ink_over(const std::string& id) {
        const int seg = figure_segment(id);
        if (seg < 0) return -1;
        const fseg g = ctx().segs[std::size_t(seg)];
        view().RebuildPageBitmaps();
        view().repaint();
        // Scrolled until both corners stand in the view without scrolling.
        QPoint a, b;
        for (int pass = 0; pass < 3; ++pass) {
            a = view_client_of(view(), g.drawn_x, g.drawn_y);
            b = view_client_of(view(), g.drawn_x + g.drawn_w, g.drawn_y + g.drawn_h);
            if (view_client_of(view(), g.drawn_x, g.drawn_y) == a) break;
        }
        const QImage shot = view().grab().toImage();
        int dark = 0;
        for (int y = std::max(0, a.y()); y < std::min(shot.height(), b.y()); ++y)
            for (int x = std::max(0, a.x()); x < std::min(shot.width(), b.x()); ++x) dark += qGray(shot.pixel(x, y)) < 96;
        return dark;
    }

    // The item of a context menu chosen with the mouse, as the teacher
    // chooses it; a submenu's item through its submenu.
    void choose(QMenu* menu, const std::vector<int>& path, bool& alive_after) {
        QMenu* at = menu;
        for (std::size_t k = 0; k < path.size(); ++k) {
            QAction* item = nullptr;
            for (QAction* a : at->actions())
                if (path[k] == 0 ? a->menu() && a->text() == "挿入" : a->data().toInt() == path[k]) item = a;
            ASSERT_NE(item, nullptr) << path[k];
            ASSERT_TRUE(item->isEnabled()) << path[k];
            if (k + 1 < path.size()) {
                QTest::mouseClick(at, Qt::LeftButton, {}, at->actionGeometry(item).center());
                ASSERT_TRUE(item->menu());
                ASSERT_TRUE(QTest::qWaitFor([&] { return item->menu()->isVisible(); }));
                at = item->menu();
                continue;
            }
            // Told after the item's own command was handled: the menu is
            // still there when its click has been handled.
            const QPointer<QMenu> source(menu);
            QObject::connect(item, &QAction::triggered, item, [&alive_after, source] { alive_after = !source.isNull(); });
            in_event_loop([&] { QTest::mouseClick(at, Qt::LeftButton, {}, at->actionGeometry(item).center()); });
        }
    }
    QMenu* menu_at(QPoint at, int expected) {
        QTest::mouseClick(&view(), Qt::RightButton, {}, at);
        for (QMenu* m : view().findChildren<QMenu*>())
            if (m->objectName() == QString::number(expected) && m->isVisible()) return m;
        return nullptr;
    }

    // Runs a road at a place with a stand-in picture size: a new figure for
    // the insert roads, the figure of the id for the others. Fails the test
    // when the road ran inside the event it came from.
    void run_road(figure_road road, figure_place place, const std::string& id, const std::string& size) {
        scoped_env log_env("FIGURE_STAND_IN_LOG", log.string());
        scoped_env size_env("FIGURE_STAND_IN_SIZE", size);
        source_event_watch watch;
        // Whether the editor starts inside the event the road came from.
        int ran_inside = -1;
        veil_watch look([&](QWidget*) {
            if (ran_inside < 0) ran_inside = watch.inside;
        });
        bool alive_after = true;
        // The caret stands elsewhere, in another print's part of the sheet
        // (where the sheet has one): the road finds the figure's place itself.
        if (const int elsewhere = character_of(PLACE_EXPLANATION); elsewhere >= 0) caret_to(elsewhere);
        switch (road) {
            case ROAD_DOUBLE_CLICK: {
                const int seg = figure_segment(id);
                ASSERT_GE(seg, 0) << id;
                const QPoint at = centre_of(seg);
                in_event_loop([&] { QTest::mouseDClick(&view(), Qt::LeftButton, {}, at); });
                break;
            }
            case ROAD_FIGURE_MENU: {
                const int seg = figure_segment(id);
                ASSERT_GE(seg, 0) << id;
                QMenu* menu = menu_at(centre_of(seg), 540);
                ASSERT_NE(menu, nullptr);
                alive_after = false;
                ASSERT_NO_FATAL_FAILURE(choose(menu, {CMD_OPEN_IN_FIGURE_EDITOR}, alive_after));
                break;
            }
            case ROAD_INSERT_MENU: {
                caret_to(character_of(place));
                frame().update_command_states();
                QAction* item = frame().action(CMD_START_FIGURE_EDITOR);
                ASSERT_TRUE(item && item->isEnabled());
                ++watch.inside;
                item->trigger();
                --watch.inside;
                break;
            }
            case ROAD_TEXT_MENU_INSERT:
            case ROAD_CELL_MENU_INSERT: {
                const int seg = character_of(place);
                ASSERT_GE(seg, 0);
                // The cell's menu is the menu of a selection in a cell: its
                // last character chosen, which the figure takes the place of.
                if (road == ROAD_CELL_MENU_INSERT) {
                    ctx().anchor_rec = caret_pos{};
                    caret_place(ctx().anchor_rec, ctx(), seg, 1);
                    caret_place(ctx().caret_rec, ctx(), seg, 2);
                    view().update();
                }
                QMenu* menu = menu_at(centre_of(seg), road == ROAD_CELL_MENU_INSERT ? 541 : 267);
                ASSERT_NE(menu, nullptr) << place_name(place);
                alive_after = false;
                ASSERT_NO_FATAL_FAILURE(choose(menu, {0, CMD_START_FIGURE_EDITOR}, alive_after));
                break;
            }
        }
        ASSERT_TRUE(finish_figure_edit(frame()));
        EXPECT_EQ(ran_inside, 0) << "the editor ran inside the event it came from (-1: it did not run)"
                                 << testing::PrintToString(s->rec.numbers());
        EXPECT_TRUE(alive_after) << "the menu went while its click was handled";
        EXPECT_TRUE(frame().isEnabled());
        sync();
    }
    // A new figure at a place: by the road itself for the insert roads,
    // else by the menu's command (the road opens it afterwards).
    void make_figure(figure_road road, figure_place place) {
        if (road == ROAD_DOUBLE_CLICK || road == ROAD_FIGURE_MENU) {
            caret_to(character_of(place));
            ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
        } else {
            ASSERT_NO_FATAL_FAILURE(run_road(road, place, "", "2000,1000"));
        }
    }
    // The document the editor was handed last, and what it held then.
    std::pair<std::string, std::string> last_handed() {
        const std::string l = file_bytes(log);
        const std::size_t e = l.rfind("/e:");
        const std::size_t h = l.rfind("had:");
        if (e == std::string::npos || h == std::string::npos) return {};
        return {l.substr(e + 3, l.find('\n', e) - e - 3), l.substr(h + 4, l.find('\n', h) - h - 4)};
    }
};

struct figure_road_case {
    figure_road road;
    std::vector<figure_place> places;
};

// How a case is named in the test's messages.
void PrintTo(const figure_road_case& c, std::ostream* out) {
    *out << road_name(c.road);
}

}  // namespace

// Every place × every road: made (or made and opened), saved, ended; the
// next start opens the worksheet from its recent files and the figure is
// there as edited; opened again, the editor gets the edited document and
// what it leaves replaces that figure alone.
class FigureRoads : public ::testing::TestWithParam<figure_road_case> {};

TEST_P(FigureRoads, AFigureOpensAgainFromEveryPlaceAfterSaveAndReopen) {
    const figure_road road = GetParam().road;
    const std::vector<figure_place>& places = GetParam().places;
    SCOPED_TRACE(road_name(road));
    scratch_folder out{"figure_roads_" + std::to_string(int(road))};
    roads_window w(out);
    ASSERT_NO_FATAL_FAILURE(w.start_issued());
    w.view().m_bEditEnabled = 1;
    ASSERT_NO_FATAL_FAILURE(w.make_places());
    const bool opens = road == ROAD_DOUBLE_CLICK || road == ROAD_FIGURE_MENU;

    // A figure at each place: by the road itself for the insert roads,
    // else made by the menu's command and opened by the road.
    std::map<figure_place, std::string> ids;
    std::map<figure_place, std::string> documents, edited;
    for (figure_place place : places) {
        SCOPED_TRACE(place_name(place));
        const std::string text_before = w.text();
        const std::vector<std::string> before = figure_ids(text_before);
        ASSERT_NO_FATAL_FAILURE(w.make_figure(road, place));
        const std::vector<std::string> after = figure_ids(w.text());
        ASSERT_EQ(after.size(), before.size() + 1);
        for (const std::string& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) ids[place] = id;
        if (!opens)
            EXPECT_EQ(first_difference(outside_chosen_cell(road, without_figures(w.text(), {ids[place]})),
                                       outside_chosen_cell(road, without_figures(text_before, {}))),
                      "");
        if (opens) {
            const std::string kept = without_figures(w.text(), {ids[place]});
            ASSERT_NO_FATAL_FAILURE(w.run_road(road, place, ids[place], "3000,1500"));
            EXPECT_EQ(w.last_handed().second, "stand-in figure 2000,1000");
            EXPECT_EQ(first_difference(without_figures(w.text(), {ids[place]}), kept), "");
            EXPECT_GT(size_attribute(element_of(w.text(), ids[place]), "fw"), 5800) << element_of(w.text(), ids[place]);
        }
        documents[place] = w.last_handed().first;
        ASSERT_FALSE(documents[place].empty());
        edited[place] = file_bytes(documents[place]);
        EXPECT_GT(w.ink_over(ids[place]), 100) << ids[place];
    }
    if (ids.count(PLACE_PRINT_HEAD)) EXPECT_TRUE(ids[PLACE_PRINT_HEAD].starts_with("921")) << ids[PLACE_PRINT_HEAD];
    if (ids.count(PLACE_TEXT_BLOCK)) EXPECT_TRUE(ids[PLACE_TEXT_BLOCK].starts_with("91")) << ids[PLACE_TEXT_BLOCK];

    const fs::path package = out.root / "roads.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    ASSERT_EQ(w.frame().files().SaveWorksheetAs(), 1);
    FileDialogHooks() = {};
    const std::string saved = package_document(package);
    for (figure_place place : places) EXPECT_FALSE(element_of(saved, ids[place]).empty()) << ids[place];

    // The next start opens it from 最近使用したファイル.
    ASSERT_NO_FATAL_FAILURE(w.start_again());
    w.frame().AddRecentFile(package.string(), package.filename().string());
    QMenu* recent = w.frame().recent_files_menu();
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->actions().isEmpty());
    recent->actions().front()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view().document_text() && !figure_ids(w.text()).empty(); }))
        << testing::PrintToString(w.s->rec.numbers()) << recent->actions().front()->objectName().toStdString();
    w.view().m_bEditEnabled = 1;
    // The answers and explanations shown again (答, 解 of the view).
    if (w.view().m_bAnswersHidden) ASSERT_TRUE(w.frame().commands().execute(CMD_VIEW_ANSWERS));
    if (w.view().m_bExplanationsHidden) ASSERT_TRUE(w.frame().commands().execute(CMD_VIEW_EXPLANATIONS));
    w.sync();
    const std::string opened = w.text();

    for (figure_place place : places) {
        SCOPED_TRACE(place_name(place));
        EXPECT_FALSE(element_of(opened, ids[place]).empty()) << ids[place];
        EXPECT_GT(w.ink_over(ids[place]), 100) << ids[place];
    }

    // Opened again: the editor gets the edited document; the figure is
    // replaced and nothing else changes. An insert road makes a second
    // figure under a name of its own, the first kept.
    for (figure_place place : places) {
        SCOPED_TRACE(place_name(place));
        const std::string before = w.text();
        const std::vector<std::string> before_ids = figure_ids(before);
        ASSERT_NO_FATAL_FAILURE(w.run_road(road, place, ids[place], "4000,2000"));
        const std::vector<std::string> after_ids = figure_ids(w.text());
        if (opens) {
            EXPECT_EQ(w.last_handed().first, documents[place]);
            EXPECT_EQ(w.last_handed().second, "stand-in figure 3000,1500");
            EXPECT_EQ(after_ids, before_ids);
            EXPECT_EQ(first_difference(without_figures(w.text(), {ids[place]}), without_figures(before, {ids[place]})),
                      "");
            EXPECT_GT(size_attribute(element_of(w.text(), ids[place]), "fw"),
                      size_attribute(element_of(before, ids[place]), "fw"));
        } else {
            ASSERT_EQ(after_ids.size(), before_ids.size() + 1);
            std::string added;
            for (const std::string& id : after_ids)
                if (std::find(before_ids.begin(), before_ids.end(), id) == before_ids.end()) added = id;
            EXPECT_NE(w.last_handed().first, documents[place]);
            EXPECT_EQ(w.last_handed().second, "");
            EXPECT_EQ(first_difference(outside_chosen_cell(road, without_figures(w.text(), {added})),
                                       outside_chosen_cell(road, without_figures(before, {}))),
                      "");
            EXPECT_TRUE(cell_words_kept(w.text()));
            EXPECT_EQ(file_bytes(documents[place]), edited[place]);
            EXPECT_GT(w.ink_over(ids[place]), 100) << ids[place];
        }
    }
    w.stop();
}

namespace {

const std::vector<figure_place> kEveryPlace = {PLACE_PRINT_HEAD,  PLACE_QUESTION,   PLACE_ANSWER,
                                               PLACE_EXPLANATION, PLACE_TEXT_BLOCK, PLACE_CELL};
const figure_road_case kFigureRoadCases[] = {
    {ROAD_DOUBLE_CLICK, kEveryPlace},
    {ROAD_FIGURE_MENU, kEveryPlace},
    {ROAD_INSERT_MENU, kEveryPlace},
    // In a cell the text menu leaves the item as the main menu's rule
    // has it after the click; the cell's own menu is the road there.
    {ROAD_TEXT_MENU_INSERT,
     {PLACE_PRINT_HEAD, PLACE_QUESTION, PLACE_ANSWER, PLACE_EXPLANATION, PLACE_TEXT_BLOCK}},
    {ROAD_CELL_MENU_INSERT, {PLACE_CELL}},
};

std::string road_case_name(const ::testing::TestParamInfo<figure_road_case>& info) {
    switch (info.param.road) {
        case ROAD_DOUBLE_CLICK: return "DoubleClick";
        case ROAD_FIGURE_MENU: return "FigureMenu";
        case ROAD_INSERT_MENU: return "InsertMenu";
        case ROAD_TEXT_MENU_INSERT: return "TextMenuInsert";
        case ROAD_CELL_MENU_INSERT: return "CellMenuInsert";
    }
    return "Road" + std::to_string(info.index);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryRoad, FigureRoads, ::testing::ValuesIn(kFigureRoadCases), road_case_name);

// The answer sheet's head takes a figure by every road of the print head:
// made (or made and opened), saved, ended; the next start opens the
// worksheet from its recent files, and in answer-sheet editing the figure
// is there as edited; opened again, the editor gets the edited document
// and what it leaves replaces that figure alone.
class AnswerSheetFigureRoads : public ::testing::TestWithParam<figure_road> {};

TEST_P(AnswerSheetFigureRoads, TheSheetHeadsFigureOpensAgainAfterSaveAndReopen) {
    const figure_road road = GetParam();
    SCOPED_TRACE(road_name(road));
    scratch_folder out{"answer_sheet_roads_" + std::to_string(int(road))};
    roads_window w(out);
    ASSERT_NO_FATAL_FAILURE(w.start_issued());
    ASSERT_NO_FATAL_FAILURE(w.to_answer_sheet(true));
    const bool opens = road == ROAD_DOUBLE_CLICK || road == ROAD_FIGURE_MENU;

    const std::string text_before = w.text();
    ASSERT_NO_FATAL_FAILURE(w.make_figure(road, PLACE_PRINT_HEAD));
    const std::vector<std::string> made = figure_ids(w.text());
    ASSERT_EQ(made.size(), figure_ids(text_before).size() + 1) << w.text();
    const std::string id = made.back();
    EXPECT_EQ(first_difference(without_figures(w.text(), {id}), without_figures(text_before, {})), "");
    if (opens) {
        const std::string kept = without_figures(w.text(), {id});
        ASSERT_NO_FATAL_FAILURE(w.run_road(road, PLACE_PRINT_HEAD, id, "3000,1500"));
        EXPECT_EQ(w.last_handed().second, "stand-in figure 2000,1000");
        EXPECT_EQ(first_difference(without_figures(w.text(), {id}), kept), "");
    }
    const std::string document = w.last_handed().first;
    ASSERT_FALSE(document.empty());
    const std::string edited = file_bytes(document);
    EXPECT_GT(w.ink_over(id), 100) << id;

    const fs::path package = out.root / "sheet.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    ASSERT_EQ(w.frame().files().SaveWorksheetAs(), 1);
    FileDialogHooks() = {};

    ASSERT_NO_FATAL_FAILURE(w.start_again());
    w.frame().AddRecentFile(package.string(), package.filename().string());
    QMenu* recent = w.frame().recent_files_menu();
    ASSERT_TRUE(recent && !recent->actions().isEmpty());
    recent->actions().front()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view().document_text() && !w.text().empty(); }));
    ASSERT_NO_FATAL_FAILURE(w.to_answer_sheet(false));
    ASSERT_FALSE(element_of(w.text(), id).empty()) << w.text();
    EXPECT_GT(w.ink_over(id), 100) << id;

    const std::string before = w.text();
    ASSERT_NO_FATAL_FAILURE(w.run_road(road, PLACE_PRINT_HEAD, id, "4000,2000"));
    if (opens) {
        EXPECT_EQ(w.last_handed().first, document);
        EXPECT_EQ(w.last_handed().second, "stand-in figure 3000,1500");
        EXPECT_EQ(figure_ids(w.text()), figure_ids(before));
        EXPECT_EQ(first_difference(without_figures(w.text(), {id}), without_figures(before, {id})), "");
        EXPECT_GT(size_attribute(element_of(w.text(), id), "fw"), size_attribute(element_of(before, id), "fw"));
    } else {
        EXPECT_EQ(figure_ids(w.text()).size(), figure_ids(before).size() + 1);
        EXPECT_NE(w.last_handed().first, document);
        EXPECT_EQ(file_bytes(document), edited);
        EXPECT_FALSE(element_of(w.text(), id).empty());
    }
    w.stop();
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, AnswerSheetFigureRoads,
                         ::testing::Values(ROAD_DOUBLE_CLICK, ROAD_FIGURE_MENU, ROAD_INSERT_MENU, ROAD_TEXT_MENU_INSERT),
                         [](const ::testing::TestParamInfo<figure_road>& info) {
                             return road_case_name(::testing::TestParamInfo<figure_road_case>(figure_road_case{info.param, {}}, info.index));
                         });
