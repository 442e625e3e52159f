// Registering a worksheet problem as the teacher's own problem from the main
// window (QTest, offscreen, a fresh user with the sample book installed):
// the command's rules, the sheet's checks, the problem file and parts, the
// database rows, the own problem in the old one's place, and a failed key
// step that leaves nothing behind.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "editors/control/boundary/zentrel_boundary.h"
#include "editors/control/boundary/zentrel_calls.h"
#include "main/view/ui/zentrel.h"
#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/control_rules.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/mydb_wiring.h"
#include "main/app/ui/navi_space.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/segments.h"
#include "main/database/openers.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/mydb_test_support.h"
#include "main/mydb/quest_files.h"
#include "main/mydb/ui/basic_info_page.h"
#include "main/mydb/ui/manage_window.h"
#include "main/mydb/ui/property_sheet.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_ui_test_support.h"
#include "main/view/selection_lookups.h"
#include "main/view/ui/dummy_view.h"
#include "platform/files/files_test_support.h"
#include "tests/support/installed_book.h"
#include "tests/support/run_tool.h"

namespace fs = std::filesystem;

namespace {

struct registering {
    started s{kSearchBin};
    CSearchMain* pane = nullptr;

    registering() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        set_program_folder(kSearchBin);
        set_sql_settings({});
        sql_close_idle_connections();
        const tool_run t =
            install_book_into(kSearchBin / "install-book", kSampleBookPackage, s.app.session.data_root, s.user.root());
        EXPECT_EQ(t.status, 0) << t.out << t.err;
        sql_close_idle_connections();
        pane = qobject_cast<CSearchMain*>(s.frame().search_window());
        QCoreApplication::processEvents();
        choose_textbook(*pane);
        pick_chapter_and_tick_two(*pane);
        s.view().RebuildPrint("", "", 2, s.view().document_style());
        QTest::mouseClick(pane->quest_page()->result_page()->issue_button(), Qt::LeftButton);
    }
    fs::path database() const { return s.app.session.data_root / "Data" / "varnoSystem.db"; }
    // The caret into the first frame of the problem (or of the frame type).
    bool caret_into(int32_t mondai_id, int32_t frame_type = -1) {
        fcmini_ctx& ctx = s.frame().context();
        for (int i = 0; i < ctx.seg_count; ++i) {
            const fseg& g = ctx.segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) != FSEG_FRAME) continue;
            if (frame_type >= 0 ? g.frame.frame_type != frame_type : g.frame.mondai_id != mondai_id) continue;
            ctx.caret_rec.seg = i + 1 < ctx.seg_count ? i + 1 : i;
            ctx.caret_rec.height = 1050;
            ctx.caret_rec.x = ctx.caret_rec.y = 100 + i;
            // A click leaves no selection: the anchor empty.
            ctx.anchor_rec = caret_pos{};
            return true;
        }
        return false;
    }
    bool enabled(int id) { return s.frame().commands().query(id).enabled; }
    mydb_wiring* wiring() { return s.frame().findChild<mydb_wiring*>(); }
    // Runs the command; while its sheet is open, act runs on it and the
    // sheet's OK is pressed (after the act, as often as asked).
    void register_with(const std::function<void(CMydbQuestProperty&)>& act, int oks = 1) {
        QTimer::singleShot(0, [this, act, oks] {
            CMydbQuestProperty* sheet = wiring()->sheet();
            ASSERT_TRUE(sheet);
            act(*sheet);
            for (int i = 0; i < oks && wiring()->sheet() && sheet->isVisible(); ++i)
                sheet->OnOK();
            if (wiring()->sheet() && sheet->isVisible()) sheet->done(0);
        });
        ASSERT_TRUE(s.frame().commands().execute(CMD_REGISTER_MYDB));
    }
    std::string sql(const std::string& query) {
        const tool_run r = run_tool("/usr/bin/sqlite3", {database().string(), query}, s.user.root());
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

// A key that the template rows give every problem database.
constexpr const char* kKey = "10101000";

}  // namespace

TEST(MydbRegistration, TheCommandsRules) {
    registering w;
    ASSERT_GT(w.s.frame().context().seg_count, 0);
    ASSERT_TRUE(w.caret_into(1000011));
    EXPECT_TRUE(w.enabled(CMD_REGISTER_MYDB));
    // A selection inside the problem.
    w.s.frame().context().anchor_rec = w.s.frame().context().caret_rec;
    w.s.frame().context().anchor_rec.seg += 1;
    w.s.frame().context().anchor_rec.x += 1;
    EXPECT_TRUE(w.enabled(CMD_REGISTER_MYDB));
    // A selection from one problem into the next is no problem of its own.
    fcmini_ctx& ctx = w.s.frame().context();
    const caret_pos first = ctx.caret_rec;
    ASSERT_TRUE(w.caret_into(1000012));
    ctx.anchor_rec = first;
    EXPECT_FALSE(w.enabled(CMD_REGISTER_MYDB));
    // Problems in the worksheet: no management mode.
    EXPECT_FALSE(w.enabled(CMD_MYDB_MANAGE));

    // The print title is no problem; nor is a block the caret's frame makes
    // a text block or an all-answers block.
    ASSERT_TRUE(w.caret_into(-1, FRAME_PTHEADER));
    EXPECT_FALSE(w.enabled(CMD_REGISTER_MYDB));
    ASSERT_TRUE(w.caret_into(1000011));
    const int owner = FindOwnerFrameSegment(ctx, ctx.caret_rec.seg);
    ASSERT_GE(owner, 0);
    fseg* frame = &ctx.segs[std::size_t(owner)];
    const int32_t kind = frame->frame.frame_type;
    for (const int32_t type : {FRAME_TEXT, FRAME_ZENKAITO}) {
        frame->frame.frame_type = type;
        EXPECT_FALSE(w.enabled(CMD_REGISTER_MYDB)) << type;
    }
    frame->frame.frame_type = kind;
    EXPECT_TRUE(w.enabled(CMD_REGISTER_MYDB));
}

namespace {

// Another instance of the program of this user, as the registry of running
// instances sees one: a socket that listens under a process id not ours.
struct other_instance {
    int fd = -1;
    fs::path path;
    explicit other_instance(const fs::path& folder)
        : path(folder / (std::to_string(::getpid() + 100000) + ".sock")) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd, 8), 0);
    }
    ~other_instance() {
        ::close(fd);
        ::unlink(path.c_str());
    }
};

}  // namespace

// My D.B. 管理 with an empty worksheet, then greyed while another instance
// runs.
TEST(MydbManagement, TheCommandGreysWhileAnotherInstanceRuns) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    auto enabled = [&] { return s.frame().commands().query(CMD_MYDB_MANAGE).enabled; };
    EXPECT_TRUE(enabled());
    {
        other_instance second(s.app.session.runtime_folder);
        EXPECT_FALSE(enabled());
    }
    EXPECT_TRUE(enabled());
}

TEST(MydbRegistration, TheSheetsChecksThenTheOwnProblemTakesTheOldPlace) {
    registering w;
    // The gap fixture: the new key rows fill 4, 7, 8, 10, 11.
    w.sql(
        "INSERT INTO MydbQuestKeyBSInfo VALUES ('00000001','80900001','x'),('00000002','80900001','x'),"
        "('00000003','80900001','x'),('00000005','80900001','x'),('00000006','80900001','x'),"
        "('00000009','80900001','x');");
    // The last registration's values (as after a restart).
    w.s.app.session.mydb.last.QuestTitle = "前回の題";
    w.s.app.session.mydb.last.RegistrationName = "山川";
    w.s.app.session.mydb.last.MydbKeyID = {"10000000", "10100000", "10101000", "10101010", "10101011"};
    // The second problem: the first one's figure has no figure document.
    ASSERT_TRUE(w.caret_into(1000012));
    const fs::path folder = w.s.app.session.data_root / "UserCreate" / "Question" / "80100001";
    // The output switches: the style's targets and the view's display.
    const varno_style& style = w.s.view().document_style();
    const auto switches = [&] {
        return std::vector<int32_t>{style.show_mondai, style.show_kotae, style.show_kaisetsu,
                                    w.s.view().m_bAnswersHidden, w.s.view().m_bExplanationsHidden};
    };
    const std::vector<int32_t> switches_before = switches();

    // Empty title: M0397, the sheet stays; a title and no key: M0398;
    // No to M0401 keeps the sheet as well.
    w.s.rec.clear();
    w.register_with(
        [&](CMydbQuestProperty& sheet) {
            EXPECT_EQ(sheet.basic_page()->title()->text(), QStringLiteral("前回の題"));
            EXPECT_EQ(sheet.basic_page()->author()->text(), QStringLiteral("山川"));
            EXPECT_EQ(sheet.basic_page()->date()->date(), QDate::currentDate());
            sheet.basic_page()->title()->clear();
            sheet.OnOK();
            EXPECT_EQ(sheet.last_result, 1);
            sheet.basic_page()->title()->setText("連立方程式の文章題");
            const std::array<std::string, 5> keys = w.s.app.session.mydb.current_record().MydbKeyID;
            w.s.app.session.mydb.current_record().MydbKeyID = {};
            sheet.OnOK();
            EXPECT_EQ(sheet.last_result, 1);
            w.s.app.session.mydb.current_record().MydbKeyID = keys;
            w.s.rec.script({ANSWER_NO});
            sheet.OnOK();
            EXPECT_EQ(sheet.last_result, 1);
            EXPECT_TRUE(sheet.isVisible());
        },
        1);
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{397, 398, 401, 401, 406}))
        << testing::PrintToString(w.s.rec.numbers());

    // The problem file: descrambled, well-formed (xmllint), the own id.
    std::string text;
    ASSERT_EQ(read_scrambled_text(folder / "80100001.vndat", text), 0);
    EXPECT_NE(
        text.find(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"80100001\" type=\"normal\">\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("<keys>\r\n<book>中学</book>\r\n<chapter>正の数・負の数</chapter>\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("<subitem>基本</subitem>"), std::string::npos);
    EXPECT_NE(text.find("<major>\r\n<mset>\r\n<qheader>\r\n</qheader>\r\n<problem>\r\n<para "),
              std::string::npos);
    EXPECT_EQ(text.find("01000012"), std::string::npos);
    const fs::path plain = w.s.user.root() / "plain.xml";
    std::ofstream(plain, std::ios::binary) << text;
    const tool_run lint = run_tool("/usr/bin/xmllint", {"--noout", plain.string()}, w.s.user.root());
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_TRUE(fs::is_directory(folder / "Parts" / "80100001_D"));

    // The row and its key rows, the gaps filled lowest first.
    EXPECT_EQ(w.sql("SELECT QuestID, QuestTitle FROM MydbQuest;"), "80100001|連立方程式の文章題\n");
    EXPECT_EQ(w.sql("SELECT BindingID FROM MydbQuestKeyBSInfo WHERE QuestID = '80100001' ORDER BY 1;"),
              "00000004\n00000007\n00000008\n00000010\n00000011\n");
    EXPECT_EQ(w.sql("PRAGMA integrity_check;"), "ok\n");

    // The worksheet: the own problem where the old one stood, a fresh
    // history, the last values kept for the next sheet and the settings.
    const std::string& doc = *w.s.view().document_text();
    EXPECT_NE(doc.find("mondai-id=\"80100001\""), std::string::npos);
    EXPECT_EQ(doc.find("mondai-id=\"01000012\""), std::string::npos);
    EXPECT_LT(doc.find("mondai-id=\"01000011\""), doc.find("mondai-id=\"80100001\""));
    EXPECT_FALSE(w.s.frame().edit().commands().CanUndo());
    EXPECT_EQ(switches(), switches_before);
    EXPECT_EQ(w.s.app.session.mydb.last.QuestTitle, "連立方程式の文章題");
    EXPECT_EQ(w.s.app.session.settings.QuestTitle, "連立方程式の文章題");
    const worksheet_tree& tree = w.pane->quest_page()->problem_page()->model();
    const tree_handle print = tree.GetChildItem(tree.GetRootItem());
    ASSERT_NE(print, kTreeNone);
    const tree_handle item = tree.GetNextSiblingItem(tree.GetChildItem(print));
    ASSERT_NE(item, kTreeNone);
    const int32_t index = tree.GetItemData(item) / 1000;
    EXPECT_EQ(w.s.frame().problems().entries[std::size_t(index)].id, "80100001");
}

// キャンセル of the registration sheet (Yes to M0407) registers nothing and
// leaves the worksheet as it was: what was typed before stays, and can
// still be undone.
TEST(MydbRegistration, CancelLeavesTheWorksheetAndItsUndoHistory) {
    registering w;
    DummyView& v = w.s.view();
    v.m_bEditEnabled = 1;
    // The caret into the second problem's text, where the teacher types.
    fcmini_ctx& ctx = w.s.frame().context();
    int32_t problem = -1;
    for (int i = 1; i < ctx.seg_count; ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (g.kind == FSEG_FRAME) problem = g.frame.mondai_id;
        if (g.kind == FSEG_CHAR && problem == 1000012 && g.run_flag == 0 && g.no_caret == 0) {
            caret_place(ctx.caret_rec, ctx, i, 1);
            ctx.anchor_rec = caret_pos{};
            break;
        }
    }
    ASSERT_EQ(problem, 1000012);
    v.OnChar(u'追');
    v.FlushTypedText();
    QCoreApplication::processEvents();
    v.repaint();
    ASSERT_TRUE(w.s.frame().edit().commands().CanUndo());
    ASSERT_TRUE(v.document_text());
    const std::string typed = *v.document_text();
    ASSERT_NE(typed.find("追"), std::string::npos);
    ASSERT_TRUE(w.enabled(CMD_REGISTER_MYDB));
    w.s.rec.clear();
    w.register_with([](CMydbQuestProperty& sheet) { sheet.cancel_button()->click(); }, 0);
    QCoreApplication::processEvents();
    v.repaint();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{407});
    EXPECT_EQ(w.sql("SELECT COUNT(*) FROM MydbQuest;"), "0\n");
    ASSERT_TRUE(v.document_text());
    EXPECT_EQ(*v.document_text(), typed);
    EXPECT_TRUE(w.s.frame().edit().commands().CanUndo()) << "the history is as it was";
    ASSERT_TRUE(w.s.frame().commands().execute(CMD_EDIT_UNDO));
    QCoreApplication::processEvents();
    v.repaint();
    ASSERT_TRUE(v.document_text());
    EXPECT_EQ(v.document_text()->find("追"), std::string::npos) << "the typed character is undone";
}

TEST(MydbRegistration, AFailedKeyStepLeavesNoRowAndNoFolder) {
    registering w;
    w.s.app.session.mydb.last.QuestTitle = "題";
    w.s.app.session.mydb.last.MydbKeyID[0] = kKey;
    w.sql(
        "CREATE TRIGGER refuse BEFORE INSERT ON MydbQuestKeyBSInfo BEGIN SELECT RAISE(ABORT, 'taken'); END;");
    ASSERT_TRUE(w.caret_into(1000012));
    w.s.rec.clear();
    w.register_with([](CMydbQuestProperty&) {});
    EXPECT_TRUE(w.s.rec.shown(395)) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_FALSE(w.s.rec.shown(406));
    EXPECT_EQ(w.sql("SELECT COUNT(*) FROM MydbQuest;"), "0\n");
    EXPECT_EQ(w.sql("PRAGMA integrity_check;"), "ok\n");
    EXPECT_FALSE(fs::exists(w.s.app.session.data_root / "UserCreate" / "Question" / "80100001"));
    const std::string& doc = *w.s.view().document_text();
    EXPECT_NE(doc.find("mondai-id=\"01000012\""), std::string::npos);
}

// A sub-question left unticked in the worksheet tree is asked about
// (M0434): No keeps the sheet and writes nothing.
TEST(MydbRegistration, AnUntickedSubQuestionIsAskedAbout) {
    registering w;
    w.s.app.session.mydb.last.QuestTitle = "題";
    w.s.app.session.mydb.last.MydbKeyID[0] = kKey;
    worksheet_tree& tree = w.pane->quest_page()->problem_page()->model();
    tree_handle sub = kTreeNone;
    for (tree_handle print = tree.GetChildItem(tree.GetRootItem()); print != kTreeNone && sub == kTreeNone;
         print = tree.GetNextSiblingItem(print))
        for (tree_handle item = tree.GetChildItem(print); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            const int32_t index = tree.GetItemData(item) / 1000;
            if (index >= 0 && w.s.frame().problems().entries[std::size_t(index)].id == "01000012")
                sub = tree.GetChildItem(item);
        }
    ASSERT_NE(sub, kTreeNone);
    tree.SetCheck(sub, 0);
    ASSERT_TRUE(w.caret_into(1000012));
    w.s.rec.clear();
    w.register_with([&](CMydbQuestProperty& sheet) {
        w.s.rec.script({ANSWER_YES, ANSWER_NO});
        sheet.OnOK();
        EXPECT_EQ(sheet.last_result, 1);
        EXPECT_TRUE(sheet.isVisible());
    }, 0);
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{401, 434})) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(w.sql("SELECT COUNT(*) FROM MydbQuest;"), "0\n");
    EXPECT_FALSE(fs::exists(w.s.app.session.data_root / "UserCreate" / "Question" / "80100001"));
}

// A problem with a figure registers with the figure's document, picture
// and text in its parts folder.
TEST(MydbRegistration, AProblemWithAFigureTakesItsDocumentAlong) {
    registering w;
    w.s.app.session.mydb.last.QuestTitle = "題";
    w.s.app.session.mydb.last.MydbKeyID[0] = kKey;
    ASSERT_TRUE(w.caret_into(1000011));
    w.s.rec.clear();
    w.register_with([](CMydbQuestProperty&) {});
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{401, 406})) << testing::PrintToString(w.s.rec.numbers());
    const fs::path parts = w.s.app.session.data_root / "UserCreate" / "Question" / "80100001" / "Parts" / "80100001_D";
    // The parts the problem's frames name, and nothing else.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(parts, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frm001.emf", "frm001.txt", "frm001.zqd"}));
}

// A figure whose figure document is missing: the problem's data are not
// whole (M0412) and nothing of the registration stays.
TEST(MydbRegistration, AProblemWithAMissingFigureDocumentLeavesNothing) {
    registering w;
    w.s.app.session.mydb.last.QuestTitle = "題";
    w.s.app.session.mydb.last.MydbKeyID[0] = kKey;
    // The figure's document taken from the issued problem's parts.
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(w.s.app.session.data_root / "Temp", ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "frm001.zqd" &&
            it->path().parent_path().filename().string().starts_with("01000011"))
            removed += fs::remove(it->path(), ec);
    ASSERT_GE(removed, 1);
    ASSERT_TRUE(w.caret_into(1000011));
    w.s.rec.clear();
    w.register_with([](CMydbQuestProperty&) {});
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{401, 412}));
    EXPECT_EQ(w.sql("SELECT COUNT(*) FROM MydbQuest;"), "0\n");
    EXPECT_FALSE(fs::exists(w.s.app.session.data_root / "UserCreate" / "Question" / "80100001"));
}

// A page break inside the problem: the registration says once that breaks
// go (M0415) and the problem file holds none.
TEST(MydbRegistration, ABreakInsideTheProblemIsToldOnceAndLeavesTheFile) {
    registering w;
    w.s.app.session.mydb.last.QuestTitle = "題";
    w.s.app.session.mydb.last.MydbKeyID[0] = kKey;
    std::string edited = *w.s.view().document_text();
    const std::size_t frame = edited.find("mondai-id=\"01000012\"");
    ASSERT_NE(frame, std::string::npos);
    const std::size_t end = edited.find("</p>", frame);
    ASSERT_NE(end, std::string::npos);
    edited.insert(end + 4, "<pgbreak />");
    ASSERT_EQ(w.s.frame().edit().commands().ApplyEdit(edited, 0), 1);
    ASSERT_TRUE(w.caret_into(1000012));
    w.s.rec.clear();
    w.register_with([](CMydbQuestProperty&) {});
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{401, 415, 406}));
    std::string text;
    ASSERT_EQ(
        read_scrambled_text(
            w.s.app.session.data_root / "UserCreate" / "Question" / "80100001" / "80100001.vndat", text),
        0);
    EXPECT_EQ(text.find("break"), std::string::npos) << text;
}

namespace {

// A registered own problem (problem 01000012 of the sample book), then the
// management screen in the search column.
struct managing : registering {
    CMydbQuestManage* m = nullptr;
    managing() {
        s.app.session.mydb.last.QuestTitle = "連立方程式";
        s.app.session.mydb.last.RegistrationName = "山川";
        s.app.session.mydb.last.MydbKeyID[0] = kKey;
        EXPECT_TRUE(caret_into(1000012));
        register_with([](CMydbQuestProperty&) {});
        EXPECT_TRUE(fs::exists(s.app.session.data_root / "UserCreate" / "Question" / "80100001"));
        wiring()->OnMydbManage();
        m = wiring()->manage();
    }
    QStringList titles() const {
        QStringList out;
        for (int i = 0; i < m->list()->topLevelItemCount(); ++i)
            out << m->list()->topLevelItem(i)->text(1);
        return out;
    }
    void tick(int row) { m->list()->topLevelItem(row)->setCheckState(0, Qt::Checked); }
};

}  // namespace

// The screen comes with work mode 7 and goes with the next mode; a click
// shows the own problem alone in the problem view; the row menu's 複製 and
// プロパティ; ticked rows before a search are told (M0410).
TEST(MydbManagement, TheScreenInTheSearchColumn) {
    managing w;
    ASSERT_TRUE(w.m);
    EXPECT_EQ(w.pane->mydb_pane(), w.m);
    EXPECT_TRUE(w.m->isVisible());
    EXPECT_EQ(w.s.view().work_mode, WORK_MODE_MYDB);
    EXPECT_EQ(w.titles(), QStringList{"連立方程式"});
    // The title takes what the tick, author and date columns leave.
    QTreeWidget* list = w.m->list();
    EXPECT_GT(list->columnWidth(1), list->columnWidth(2));
    EXPECT_GT(list->columnWidth(2), list->columnWidth(3));
    EXPECT_GE(list->columnWidth(1), 10 * (list->contentsRect().width() / 23));

    w.m->OnListClick(0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w.s.view().document_text() &&
                   w.s.view().document_text()->find("01000011") == std::string::npos;
        },
        10000));
    EXPECT_EQ(w.s.view().display_state(), 1);
    EXPECT_NE(w.s.view().document_text()->find("80100001"), std::string::npos);

    // 複製 through the row menu: the copy's title ends "(コピー)".
    w.s.rec.clear();
    w.m->OnListRightClick(0, QPoint());
    ASSERT_TRUE(w.m->row_menu());
    QAction* duplicate = nullptr;
    for (QAction* a : w.m->row_menu()->actions())
        if (a->text() == "複製") duplicate = a;
    ASSERT_TRUE(duplicate);
    duplicate->trigger();
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{409}));
    EXPECT_EQ(w.titles().size(), 2);
    EXPECT_TRUE(w.titles().contains("連立方程式(コピー)")) << w.titles().join(",").toStdString();
    EXPECT_EQ(w.sql("SELECT QuestID FROM MydbQuest ORDER BY 1;"), "80100001\n80100002\n");

    // プロパティ retitles the row and the stored row.
    const int copy = w.titles().indexOf("連立方程式(コピー)");
    w.m->OnListRightClick(copy, QPoint());
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CMydbQuestProperty*>(QApplication::activeModalWidget());
        ASSERT_TRUE(sheet);
        sheet->basic_page()->title()->setText("一次方程式");
        sheet->OnOK();
        if (sheet->isVisible()) sheet->done(0);
    });
    for (QAction* a : w.m->row_menu()->actions())
        if (a->text() == "プロパティ") a->trigger();
    EXPECT_EQ(w.m->list()->topLevelItem(copy)->text(1), QStringLiteral("一次方程式"));
    EXPECT_EQ(w.sql("SELECT QuestTitle FROM MydbQuest WHERE QuestID = '80100002';"), "一次方程式\n");

    w.tick(0);
    w.s.rec.clear();
    w.m->OnSearch();
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{410}));

    // Another work mode: the selection area is back.
    w.s.frame().navi().OnModeCommand(CMD_MODE_PROBLEM_SELECTION);
    EXPECT_NE(w.s.view().work_mode, WORK_MODE_MYDB);
    EXPECT_FALSE(w.m->isVisible());
}

// Export of the ticked rows shows progress and keeps the window painted;
// meanwhile a second export or an import does not start. The package then
// comes back in by import, and the imported rows go by delete.
TEST(MydbManagement, ExportImportAndDeleteFromTheScreen) {
    managing w;
    ASSERT_TRUE(w.m);
    w.m->OnListRightClick(0, QPoint());
    for (QAction* a : w.m->row_menu()->actions())
        if (a->text() == "複製") a->trigger();
    ASSERT_EQ(w.titles().size(), 2);
    const fs::path chosen = w.s.user.root() / "exported";
    int choices = 0, tried_during = 0;
    w.wiring()->choose_export_path = [&] {
        ++choices;
        return QString::fromStdString(chosen.string());
    };
    w.wiring()->choose_import_path = [&] {
        ++choices;
        return QString::fromStdString(chosen.string() + ".vnmydb");
    };
    w.tick(0);
    w.tick(1);
    // Runs while the export pumps its events: the screen is busy and its
    // commands wait.
    QTimer::singleShot(0, [&] {
        ++tried_during;
        EXPECT_TRUE(w.m->busy());
        EXPECT_FALSE(w.m->export_button()->isEnabled());
        EXPECT_FALSE(w.m->import_button()->isEnabled());
        w.m->OnExport();
        w.m->OnImport();
    });
    w.s.rec.clear();
    w.m->OnExport();
    EXPECT_EQ(tried_during, 1);
    EXPECT_EQ(choices, 1);
    EXPECT_FALSE(w.m->busy());
    EXPECT_TRUE(w.m->import_button()->isEnabled());
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{414}));
    const fs::path package = chosen.string() + ".vnmydb";
    ASSERT_TRUE(fs::exists(package));
    const std::string bytes = file_bytes(package);
    ASSERT_GT(bytes.size(), 46u);
    EXPECT_EQ(bytes.substr(22, 4), "0002");
    const unsigned long long length = std::stoull(bytes.substr(38, 8), nullptr, 16);
    ASSERT_LE(46 + length, bytes.size());
    const fs::path archive = w.s.user.root() / "cut.zip";
    std::ofstream(archive, std::ios::binary) << bytes.substr(46, length);
    const tool_run test = run_tool("/usr/bin/unzip", {"-t", archive.string()}, w.s.user.root());
    EXPECT_EQ(test.status, 0) << test.out << test.err;
    EXPECT_EQ(w.s.frame().statusBar()->findChild<QProgressBar*>()->value(), 100);

    w.s.rec.clear();
    w.m->OnImport();
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{420}));
    EXPECT_EQ(w.titles().size(), 4);
    EXPECT_EQ(w.sql("SELECT QuestID FROM MydbQuest WHERE QuestID LIKE '803%' ORDER BY 1;"),
              "80300001\n80300002\n");
    EXPECT_TRUE(
        fs::exists(w.s.app.session.data_root / "UserCreate" / "Question" / "80300002" / "80300002.vndat"));

    // Delete the imported two (M0408 answered Yes).
    for (int i = 0; i < w.m->list()->topLevelItemCount(); ++i) {
        const int row = w.m->list()->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        if (w.m->state().rows[std::size_t(row)].QuestID.rfind("803", 0) == 0) w.tick(i);
    }
    w.s.rec.clear();
    w.s.rec.script({ANSWER_YES});
    w.m->OnDelete();
    EXPECT_EQ(w.s.rec.numbers().front(), 408);
    EXPECT_EQ(w.titles().size(), 2);
    EXPECT_EQ(w.sql("SELECT COUNT(*) FROM MydbQuest WHERE QuestID LIKE '803%';"), "0\n");
    EXPECT_EQ(w.sql("SELECT COUNT(*) FROM MydbQuestKeyBSInfo WHERE QuestID LIKE '803%';"), "0\n");
    EXPECT_FALSE(fs::exists(w.s.app.session.data_root / "UserCreate" / "Question" / "80300001"));
    EXPECT_EQ(w.sql("PRAGMA integrity_check;"), "ok\n");
}

// Damaged own-problem packages chosen for インポート on the management
// screen: each is refused with M0419, and the list, the database (its dump
// and integrity check) and the own problems' folders stay as they were.
TEST(MydbManagement, ADamagedPackageIsRefusedAndChangesNothing) {
    managing w;
    ASSERT_TRUE(w.m);
    const QStringList titles = w.titles();
    const fs::path own = w.s.app.session.data_root / "UserCreate" / "Question";
    const auto scrambled = [](const std::string& text) {
        std::string bytes;
        scramble_text(text, bytes);
        return bytes;
    };
    const auto damaged = [](const std::string& file, const std::string& bytes, const std::string& keys) {
        package_fixture p;
        p.add_problem("80100001", info_line("80100001", "持ち込み", 100, keys));
        for (package_fixture_entry& e : p.entries)
            if (!file.empty() && e.name == "vnmydb/Question/80100001/" + file) e.bytes = bytes;
        return p;
    };
    const auto relaid = [&](const std::function<void(std::vector<package_fixture_entry>&)>& change) {
        package_fixture p = damaged("", "", kKey);
        change(p.entries);
        return p;
    };
    std::string noise;
    for (unsigned v = 4711; noise.size() < 600; v = v * 1103515245u + 12345u) noise += char(1 + (v >> 16) % 255);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"80100001\" type=\"normal\">\r\n";
    const struct {
        const char* name;
        package_fixture package;
    } cases[] = {
        {"an info file of random bytes", damaged("MydbQuestInfo.vndat", noise, kKey)},
        {"an info line in Shift-JIS",
         damaged("MydbQuestInfo.vndat", scrambled("QuestID:80100001,QuestTitle:\x96\xe2\x91\xe8"), kKey)},
        {"an info line without an id or a title",
         damaged("MydbQuestInfo.vndat", scrambled("LevelCode:2,KindCode:100"), kKey)},
        {"a key id longer than the key columns", damaged("", "", std::string(kKey) + "," + std::string(40, '7'))},
        {"a problem file over the registration's limit",
         damaged("80100001.vndat",
                 scrambled(head + "<body>" + std::string(kMaxQuestFileBytes, 'x') + "</body>\r\n</mondai>\r\n"), kKey)},
        {"a problem file that is no problem document",
         damaged("80100001.vndat", scrambled("<?xml version=\"1.0\"?>\r\n<fctext></fctext>\r\n"), kKey)},
        {"a problem file that is no XML", damaged("80100001.vndat", scrambled(head + "<body>"), kKey)},
        // The parts folder laid out otherwise: a folder where a part file
        // belongs, a file where the parts folder belongs, a folder within it.
        {"a part that is a folder", relaid([](std::vector<package_fixture_entry>& entries) {
             for (package_fixture_entry& e : entries)
                 if (e.name.ends_with("/frm001.emf")) e = {e.name + "/", "", ZIP_FOLDER};
         })},
        {"a parts folder that is a file", relaid([](std::vector<package_fixture_entry>& entries) {
             std::erase_if(entries, [](const package_fixture_entry& e) { return e.name.find("_D/") != std::string::npos; });
             entries.push_back({"vnmydb/Question/80100001/Parts/80100001_D", "x"});
         })},
        {"a folder within the parts folder", relaid([](std::vector<package_fixture_entry>& entries) {
             entries.push_back({"vnmydb/Question/80100001/Parts/80100001_D/more/frm002.emf", "x"});
         })},
    };
    const auto dump = [&] { return w.sql(".dump"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path package = c.package.write(w.s.user.root() / "damaged" / "p.vnmydb");
        w.wiring()->choose_import_path = [&] { return QString::fromStdString(package.string()); };
        const std::string database = dump();
        const std::vector<std::string> folders = tree_listing(own);
        w.s.rec.clear();
        QTest::mouseClick(w.m->import_button(), Qt::LeftButton);
        EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{419});
        EXPECT_EQ(w.titles(), titles);
        EXPECT_EQ(dump(), database);
        EXPECT_EQ(tree_listing(own), folders);
        EXPECT_EQ(w.sql("PRAGMA integrity_check;"), "ok\n");
    }
}

// Alt and Ctrl held: the publisher export asks M0422 first; Cancel writes
// nothing, OK writes the package with the problem's kind 201.
TEST(MydbManagement, ThePublisherExportAsksFirst) {
    managing w;
    ASSERT_TRUE(w.m);
    const fs::path chosen = w.s.user.root() / "publisher.vnmydb";
    w.wiring()->choose_export_path = [&] { return QString::fromStdString(chosen.string()); };
    w.wiring()->alt_ctrl_held = [] { return true; };
    w.tick(0);
    w.s.rec.clear();
    w.s.rec.script({ANSWER_CANCEL});
    w.m->OnExport();
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{422}));
    EXPECT_FALSE(fs::exists(chosen));
    w.s.rec.clear();
    w.m->OnExport();
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{422, 414}));
    ASSERT_TRUE(fs::exists(chosen));
    const std::string bytes = file_bytes(chosen);
    const fs::path archive = w.s.user.root() / "publisher.zip";
    std::ofstream(archive, std::ios::binary)
        << bytes.substr(46, std::stoull(bytes.substr(38, 8), nullptr, 16));
    const fs::path out = w.s.user.root() / "unpacked";
    const tool_run unzip =
        run_tool("/usr/bin/unzip", {"-q", archive.string(), "-d", out.string()}, w.s.user.root());
    ASSERT_EQ(unzip.status, 0) << unzip.err;
    std::string info;
    ASSERT_EQ(read_scrambled_text(out / "vnmydb" / "Question" / "80100001" / "MydbQuestInfo.vndat", info), 0);
    EXPECT_NE(info.find("KindCode:201"), std::string::npos) << info;
}

namespace {

// The files of a folder with their bytes, sorted.
std::vector<std::string> folder_files(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string() + "=" + file_bytes(e.path()));
    std::sort(out.begin(), out.end());
    return out;
}

// The registered own problem previewed in the management screen, ready for
// 編集 (the row menu's, as the teacher reaches it).
struct editing : managing {
    editing() {
        m->OnListClick(0);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return s.view().document_text() && s.view().document_text()->find("01000011") == std::string::npos; },
            10000));
    }
    void menu_edit() {
        m->OnListRightClick(0, QPoint());
        for (QAction* a : m->row_menu()->actions())
            if (a->text() == "編集") a->trigger();
    }
    fs::path stored_parts() const {
        return s.app.session.data_root / "UserCreate" / "Question" / "80100001" / "Parts" / "80100001_D";
    }
    fs::path working_parts() const {
        return process_work_folder(s.app.session.work_root) / "80000000" / "Parts" / "80100001_D";
    }
    fs::path problem_file() const {
        return s.app.session.data_root / "UserCreate" / "Question" / "80100001" / "80100001.vndat";
    }
    // The caret before the first character of the own problem's question.
    void caret_into_problem() {
        fcmini_ctx& ctx = s.frame().context();
        int32_t frame_problem = -1;
        for (int i = 1; i < ctx.seg_count; ++i) {
            const fseg& g = ctx.segs[std::size_t(i)];
            if (g.kind == FSEG_FRAME) frame_problem = g.frame.mondai_id;
            if (g.kind == FSEG_CHAR && frame_problem == 80100001 && g.run_flag == 0 && g.no_caret == 0) {
                caret_place(ctx.caret_rec, ctx, i, 1);
                ctx.anchor_rec = caret_pos{};
                break;
            }
        }
    }
    // Types a character there, as the teacher would.
    void type_into_problem(char16_t c) {
        caret_into_problem();
        s.view().OnChar(c);
        s.view().FlushTypedText();
    }
    bool shown(int id) {
        s.view().repaint();
        QToolButton* b = s.view().button(id);
        return b && b->isVisible();
    }
    std::string sql_value(const std::string& column) {
        return sql("SELECT " + column + " FROM MydbQuest WHERE QuestID = '80100001';");
    }
};

}  // namespace

// 編集 shows the own problem alone in one column, editable, without the
// search column; キャンセル without changes asks nothing; after changes it
// asks M0424 (No keeps editing, also at the window's close), Yes makes the
// working parts anew; afterwards style and display are as before.
TEST(MydbEditing, EditShowsTheProblemAloneAndCancelPutsEverythingBack) {
    editing w;
    DummyView& v = w.s.view();
    VarnoSettings& settings = w.s.app.session.settings;
    // The teacher's answers hidden before the edit.
    if (!v.m_bAnswersHidden) v.OnToggleAnswer();
    ASSERT_EQ(v.m_bAnswersHidden, 1);
    const int32_t columns = v.document_style().dansu;
    const float margin = v.document_style().margin_top;
    EXPECT_TRUE(w.shown(CMD_VIEW_MYDB_EDIT_PROBLEM));
    EXPECT_FALSE(w.shown(CMD_VIEW_MYDB_REGISTER));

    w.s.rec.clear();
    w.menu_edit();
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(v.IsMyDbEditState(), 1);
    EXPECT_EQ(v.m_bEditEnabled, 1);
    const std::string& doc = *v.document_text();
    EXPECT_NE(doc.find("mondai-id=\"80100001\""), std::string::npos);
    EXPECT_EQ(doc.find("mondai-id=\"01000011\""), std::string::npos) << "the problem alone";
    EXPECT_NE(doc.find("次の数の絶対値を答えなさい。"), std::string::npos) << "the large problem's own question\n" << doc;
    EXPECT_EQ(v.document_style().dansu, 1);
    EXPECT_EQ(v.m_bAnswersHidden, 0);
    EXPECT_EQ(w.s.frame().context().page_width, v.mydb_line_width() + 8504) << "one column at the line width";
    EXPECT_EQ(w.s.frame().splitter()->column_count(), 1) << "no search column";
    EXPECT_TRUE(w.shown(CMD_VIEW_MYDB_REGISTER));
    EXPECT_EQ(v.document_text()->find("mondai-id=\"01000011\""), std::string::npos) << "alone after a paint too";
    EXPECT_TRUE(w.shown(CMD_VIEW_MYDB_CANCEL));
    EXPECT_TRUE(w.shown(CMD_VIEW_MYDB_EDIT));
    EXPECT_FALSE(w.shown(CMD_VIEW_MYDB_EDIT_PROBLEM));
    EXPECT_TRUE(v.width_combos().line_width()->isVisible());
    EXPECT_FALSE(w.s.frame().commands().query(CMD_MYDB_MANAGE).enabled);
    // A guide wider than the line width falls back to なし; a narrower one
    // is drawn over the page where its line would end.
    QComboBox* guide = v.width_combos().guide();
    const int widest = guide->count() - 1;
    guide->setCurrentIndex(widest);
    emit guide->activated(widest);
    EXPECT_EQ(guide->currentIndex(), 0);
    int narrower = 1;
    while (narrower < guide->count() && guide->itemData(narrower).toInt() >= v.mydb_line_width()) ++narrower;
    ASSERT_LT(narrower, guide->count());
    guide->setCurrentIndex(narrower);
    emit guide->activated(narrower);
    EXPECT_EQ(guide->currentIndex(), narrower);
    const QImage shot = v.grab().toImage();
    const page_area_geometry& g = v.area_geometry();
    const int x = width_guide_x(g.page_left, guide->itemData(narrower).toInt(), g.zoom, g.scroll_x);
    ASSERT_GT(x, 0);
    EXPECT_EQ(shot.pixelColor(x, v.page_area().center().y()), QColor(255, 204, 0));

    // Unchanged: キャンセル asks nothing and leaves the working parts.
    std::ofstream(w.working_parts() / "kept.emf") << "x";
    w.s.rec.clear();
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_CANCEL), Qt::LeftButton);
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_EQ(v.display_state(), 1);
    EXPECT_TRUE(fs::exists(w.working_parts() / "kept.emf"));

    // Changed: M0424; No keeps the edit (the window stays open too).
    w.menu_edit();
    ASSERT_EQ(v.IsMyDbEditState(), 1);
    w.type_into_problem(u'追');
    ASSERT_TRUE(w.s.frame().edit().commands().CanUndo());
    std::ofstream(w.working_parts() / "stray.emf") << "x";
    w.s.rec.clear();
    w.s.rec.script({ANSWER_NO, ANSWER_NO, ANSWER_NO});
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_CANCEL), Qt::LeftButton);
    w.s.frame().close();
    w.s.frame().commands().execute(CMD_APP_EXIT);
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{424, 424, 424}));
    EXPECT_EQ(v.IsMyDbEditState(), 1);
    EXPECT_TRUE(w.s.frame().isVisible());
    // Yes: the working copy is the stored parts again.
    w.s.rec.clear();
    w.s.rec.script({ANSWER_YES});
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_CANCEL), Qt::LeftButton);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{424});
    EXPECT_EQ(folder_files(w.working_parts()), folder_files(w.stored_parts()));
    EXPECT_FALSE(fs::exists(w.working_parts() / "stray.emf"));

    // The style and the display as before, the menu mark with them.
    EXPECT_EQ(v.display_state(), 1);
    EXPECT_EQ(v.m_bEditEnabled, 0);
    EXPECT_EQ(v.document_style().dansu, columns);
    EXPECT_EQ(v.document_style().margin_top, margin);
    EXPECT_EQ(v.m_bAnswersHidden, 1);
    EXPECT_EQ(settings.KotaeViewFlg, 0);
    EXPECT_FALSE(w.s.frame().action(CMD_VIEW_ANSWERS)->isChecked());
    EXPECT_EQ(w.s.frame().splitter()->column_count(), 2);
}

// 登録 asks M0425, tells once of an element wider than one column (M0441),
// writes the problem file and parts again, and rewrites the row only when
// the sub-question count changed.
TEST(MydbEditing, RegisterWritesTheProblemAgain) {
    editing w;
    DummyView& v = w.s.view();
    w.sql("UPDATE MydbQuest SET RegistrationVer = 'untouched';");
    std::ofstream(w.stored_parts() / "stale.emf") << "x";
    w.menu_edit();
    ASSERT_EQ(v.IsMyDbEditState(), 1);
    // A wide layout holds the justified run that one A4 column cannot.
    QComboBox* widths = v.width_combos().line_width();
    widths->setCurrentIndex(5);
    emit widths->activated(5);
    EXPECT_EQ(w.s.frame().context().page_width, 75703 + 8504);
    w.type_into_problem(u'追');
    std::string doc = *v.document_text();
    const std::size_t frame = doc.find("mondai-id=\"80100001\"");
    ASSERT_NE(frame, std::string::npos);
    doc.insert(doc.find("</p>", frame), "<jidori width=\"55em\">広い</jidori>");
    ASSERT_EQ(w.s.frame().edit().commands().ApplyEdit(doc, 0), 1) << testing::PrintToString(w.s.rec.numbers());

    // No to M0425 changes nothing.
    w.s.rec.clear();
    w.s.rec.script({ANSWER_NO});
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_REGISTER), Qt::LeftButton);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{425});
    EXPECT_EQ(v.IsMyDbEditState(), 1);

    w.s.rec.clear();
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_REGISTER), Qt::LeftButton);
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{425, 441})) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(v.IsMyDbEditState(), 0);
    EXPECT_FALSE(w.s.frame().edit().commands().CanUndo());
    std::string text;
    ASSERT_EQ(read_scrambled_text(w.problem_file(), text), 0);
    EXPECT_NE(text.find("追"), std::string::npos) << text;
    EXPECT_NE(text.find("<jidori width=\"55em\">広い</jidori>"), std::string::npos);
    EXPECT_FALSE(fs::exists(w.stored_parts() / "stale.emf")) << "the parts the frames name, no others";
    EXPECT_EQ(w.sql_value("RegistrationVer"), "untouched\n");
    // The problem view shows the problem as registered.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return v.document_text() && v.document_text()->find("広い") != std::string::npos; }, 10000));

    // Once for the layout: a second registration tells it no more; a
    // record whose count is off gets the row rewritten.
    w.menu_edit();
    ASSERT_EQ(v.IsMyDbEditState(), 1);
    w.s.app.session.mydb.current_record().MinorQuestNum = 7;
    w.s.rec.clear();
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_REGISTER), Qt::LeftButton);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{425});
    EXPECT_NE(w.sql_value("RegistrationVer"), "untouched\n");
    EXPECT_NE(w.sql_value("MinorQuestNum"), "7\n");
    EXPECT_EQ(w.sql("PRAGMA integrity_check;"), "ok\n");
}

// An element wider than the line width is told once (M0442, naming it);
// the trial at 420 mm holds it, and as it needs none of the selected width,
// the last successful width and 180 mm, the view takes 420 mm, box 1772
// with it; a narrower width chosen later goes back to the last successful
// width without a word.
TEST(MydbEditing, AnElementWiderThanTheLineWidthWidensTheView) {
    editing w;
    DummyView& v = w.s.view();
    w.menu_edit();
    ASSERT_EQ(v.IsMyDbEditState(), 1);
    QComboBox* widths = v.width_combos().line_width();
    std::string doc = *v.document_text();
    const std::size_t frame = doc.find("mondai-id=\"80100001\"");
    ASSERT_NE(frame, std::string::npos);
    doc.insert(doc.find("</p>", frame), "<jidori width=\"55em\">広い</jidori>");
    w.s.rec.clear();
    ASSERT_EQ(w.s.frame().edit().commands().ApplyEdit(doc, 0), 1) << testing::PrintToString(w.s.rec.numbers());
    ASSERT_EQ(w.s.rec.numbers(), std::vector<int>{442});
    EXPECT_NE(w.s.rec.messages[0].text.find("要素(字取り)があります"), std::string::npos) << w.s.rec.messages[0].text;
    EXPECT_NE(v.document_text()->find("広い"), std::string::npos);
    EXPECT_EQ(widths->currentData().toInt(), 119081);
    EXPECT_EQ(w.s.frame().context().page_width, 119081 + 8504);
    EXPECT_EQ(w.s.app.session.settings.MydbLineWidth, widths->currentIndex() + 1);

    w.s.rec.clear();
    const int narrow = widths->findData(24468);
    widths->setCurrentIndex(narrow);
    emit widths->activated(narrow);
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(widths->currentData().toInt(), 119081);
    EXPECT_EQ(w.s.frame().context().page_width, 119081 + 8504);
    EXPECT_TRUE(w.s.frame().edit().commands().CanUndo()) << "the edit stays";
}

// A formula in the own problem under edit, through the real formula
// control: the formula edit mode opens it at the caret, the keys typed go
// to it and Enter puts it into the problem, its part written into the
// working parts and their second copy; edited again it is replaced, not
// doubled; 登録 stores its files with the problem, whose text names it.
TEST(MydbEditing, AFormulaTypedIntoTheProblemIsRegisteredWithIt) {
    editing w;
    DummyView& v = w.s.view();
    // Run on a display, the main window's pictures along the way go into
    // the folder VARNO_TEST_SHOTS names.
    const char* shots = std::getenv("VARNO_TEST_SHOTS");
    const auto shot = [&](const char* name) {
        if (!shots) return;
        QApplication::processEvents();
        w.s.frame().grab().save(QString::fromUtf8(shots) + "/" + name + ".png");
    };
    w.menu_edit();
    ASSERT_EQ(v.IsMyDbEditState(), 1);
    ASSERT_TRUE(fs::exists(kSearchBin / ZENTREL_LIBRARY_NAME));
    // The edit shown, then the caret put into the problem.
    v.repaint();
    shot("0-edit");
    ASSERT_EQ(v.document_text()->find("mondai-id=\"01000011\""), std::string::npos);
    w.caret_into_problem();
    w.s.rec.clear();
    ASSERT_TRUE(w.s.frame().commands().query(CMD_FORMULA_EDIT_MODE).enabled);
    ASSERT_TRUE(w.s.frame().commands().execute(CMD_FORMULA_EDIT_MODE));
    ASSERT_TRUE(v.formula_editing()) << testing::PrintToString(w.s.rec.numbers());
    ASSERT_TRUE(v.formula_window() && v.formula_window()->isVisible());
    QTest::keyClicks(&v, "x+1");
    shot("1-typing");
    QTest::keyClick(&v, Qt::Key_Return);
    // The control's end of the edit arrives queued.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.formula_editing(); }, 5000));
    shot("2-entered");
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());

    // The new object in the problem and its part in both working copies.
    const auto objects = [&] {
        std::vector<std::string> ids;
        const std::string& doc = *v.document_text();
        for (std::size_t at = doc.find("<mobj id=\""); at != std::string::npos; at = doc.find("<mobj id=\"", at + 1))
            ids.push_back(doc.substr(at + 10, doc.find('"', at + 10) - at - 10));
        return ids;
    };
    const std::vector<std::string> ids = objects();
    ASSERT_EQ(ids.size(), 1u) << *v.document_text();
    ASSERT_EQ(ids[0].substr(0, 12), "80100001_frm");
    const std::string stem = ids[0].substr(9);
    const fs::path second = process_work_folder(w.s.app.session.work_root) / "80000000" / "Parts2" / "80100001_D";
    for (const char* ext : {".zqe", ".emf", ".txt"}) {
        EXPECT_TRUE(fs::is_regular_file(w.working_parts() / (stem + ext))) << ext;
        EXPECT_TRUE(fs::is_regular_file(second / (stem + ext))) << ext;
    }
    const std::string first_picture = file_bytes(w.working_parts() / (stem + ".emf"));

    // Edited again from the caret on it: replaced, one object still.
    fcmini_ctx& ctx = w.s.frame().context();
    int at = -1;
    for (int i = 0; i < ctx.seg_count && at < 0; ++i)
        if (ctx.segs[std::size_t(i)].kind == FSEG_FORMULA) at = i;
    ASSERT_GE(at, 0);
    ctx.anchor_rec = caret_pos{};
    caret_place(ctx.caret_rec, ctx, at, 1);
    v.hit_object_index = at;
    ASSERT_EQ(v.EditFormulaAtCaret(), 1);
    ASSERT_TRUE(v.formula_editing());
    QTest::keyClick(&v, Qt::Key_End);
    QTest::keyClicks(&v, "+2");
    QTest::keyClick(&v, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.formula_editing(); }, 5000));
    EXPECT_EQ(objects(), ids);
    EXPECT_NE(file_bytes(w.working_parts() / (stem + ".emf")), first_picture);
    EXPECT_EQ(file_bytes(second / (stem + ".emf")), file_bytes(w.working_parts() / (stem + ".emf")));

    // 登録: the stored problem names the formula and its parts hold it.
    w.s.rec.clear();
    QTest::mouseClick(v.button(CMD_VIEW_MYDB_REGISTER), Qt::LeftButton);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{425}) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(v.IsMyDbEditState(), 0);
    shot("3-registered");
    std::string text;
    ASSERT_EQ(read_scrambled_text(w.problem_file(), text), 0);
    EXPECT_NE(text.find(stem), std::string::npos) << text;
    for (const char* ext : {".zqe", ".emf", ".txt"})
        EXPECT_EQ(file_bytes(w.stored_parts() / (stem + ext)), file_bytes(w.working_parts() / (stem + ext))) << ext;
}

// 全て削除 lets the registered problem's entry go from the worksheet; the
// management screen's preview then reads the problem again, its large
// problem's own question with it.
TEST(MydbManagement, AnOwnProblemOfAnEmptiedWorksheetPreviewsWhole) {
    registering w;
    w.s.app.session.mydb.last.QuestTitle = "絶対値";
    w.s.app.session.mydb.last.MydbKeyID[0] = kKey;
    ASSERT_TRUE(w.caret_into(1000012));
    w.register_with([](CMydbQuestProperty&) {});
    w.s.rec.clear();
    w.pane->quest_page()->problem_page()->OnDeleteAll();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{31});
    w.wiring()->OnMydbManage();
    ASSERT_TRUE(w.wiring()->manage());
    w.wiring()->manage()->OnListClick(0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<std::string>& doc = w.s.view().document_text();
            // The preview alone, not the worksheet shown before.
            return doc && doc->find("mondai-id=\"80100001\"") != std::string::npos &&
                   doc->find("01000011") == std::string::npos;
        },
        10000));
    EXPECT_NE(w.s.view().document_text()->find("次の数の絶対値を答えなさい。"), std::string::npos)
        << *w.s.view().document_text();
}


