// Worksheets taken round the file commands in the main window of a new
// user's program (offscreen, the window shown): a package that the opening
// repairs or converts is announced in the program's own box over the opened
// worksheet and saves under its own name; copied blocks keep every part
// through paste, save and reopen.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "main/app/command_ids.h"
#include "main/commands/core/clipboard.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/ui/system_clipboard.h"
#include "main/compose/frame_types.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/text/messages.h"
#include "platform/instance/child_process.h"

namespace {

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += k + ",";
    return out;
}

// The text without its first frame that matches: "<frame " … "</frame>" and
// the line end behind it.
std::string without_first_frame(const std::string& text, const std::string& type, const std::string& id) {
    for (std::size_t at = text.find("<frame "); at != std::string::npos; at = text.find("<frame ", at + 1)) {
        const std::size_t gt = text.find('>', at);
        const std::string tag = text.substr(at, gt - at);
        if (tag.find(type) == std::string::npos || tag.find(id) == std::string::npos) continue;
        if (tag.find(" seq=") != std::string::npos) continue;
        std::size_t end = text.find("</frame>", at) + 8;
        if (text.compare(end, 2, "\r\n") == 0) end += 2;
        return text.substr(0, at) + text.substr(end);
    }
    return text;
}

}  // namespace

// A package whose opening repairs it (an answer frame gone) or converts it
// (an older version): the notice comes over the opened worksheet, which
// the window shows, under its own name; it saves, and the saved package
// reopens without a notice.
TEST(WorksheetRoundTrip, ARepairedOrConvertedWorksheetOpensShownAndSavable) {
    scratch_folder out{"round_trip_repaired"};
    program p(out);
    p.start();
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    // The package keeps every sheet, which the opened worksheet shows.
    const fs::path saved = out.root / "saved.vnus";
    ASSERT_EQ(p.save_as(saved), 1);
    p.stop();
    const std::map<std::string, std::string> entries = package_entries(saved);
    ASSERT_TRUE(entries.count("vnxml/vnxmlmaster.vnus"));
    ASSERT_TRUE(entries.count("vnxml/other.vnus"));
    const std::vector<std::string> stored = frame_keys(package_document(saved));
    ASSERT_NE(std::find(stored.begin(), stored.end(), "14 1000011:0"), stored.end()) << joined(stored);

    struct variant {
        const char* name;
        int notice;
        std::string entry, from, to;
    };
    const std::string document = unscrambled(entries.at("vnxml/vnxmlmaster.vnus"));
    // The answer frame with the number of the problem with small problems
    // gone: the opening repairs it.
    const std::string damaged = without_first_frame(document, "type=\"kotae\"", "mondai-id=\"01000012\"");
    ASSERT_NE(damaged, document);
    const std::vector<variant> variants = {
        {"repaired", 439, "vnxml/vnxmlmaster.vnus", document, damaged},
        {"converted", 95, "vnxml/other.vnus", "VNXS:2.100", "VNXS:2.000"},
    };
    for (const variant& v : variants) {
        SCOPED_TRACE(v.name);
        std::map<std::string, std::string> changed = entries;
        std::string text = unscrambled(changed[v.entry]);
        const std::size_t at = text.find(v.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, v.from.size(), v.to);
        changed[v.entry] = scrambled(text);
        const fs::path package = out.root / (std::string(v.name) + ".vnus");
        ASSERT_NO_FATAL_FAILURE(write_entries(package, changed));

        const fs::path again = out.root / (std::string(v.name) + "_again.vnus");
        p.start();
        ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
        {
            timed_message_boxes boxes;
            boxes.at_box = [&] {
                const std::optional<std::string>& shown = p.view().document_text();
                return (shown ? joined(frame_keys(*shown)) : std::string("none")) + " in " +
                       p.frame().worksheet_path;
            };
            ASSERT_TRUE(p.files().OpenWorksheet(package));
            ASSERT_EQ(boxes.numbers(), std::vector<int>{v.notice});
            // Behind the box: the opened worksheet, under its name.
            EXPECT_EQ(boxes.seen[0], joined(stored) + " in " + package.string());
            EXPECT_EQ(frame_keys(p.text()), stored);
            EXPECT_EQ(unsound(p.text()), "");
            EXPECT_EQ(p.frame().worksheet_path, package.string());
            EXPECT_EQ(p.save_as(again), 1);
            EXPECT_EQ(boxes.numbers(), std::vector<int>{v.notice});
            // The package holds the repaired worksheet whole.
            std::vector<std::string> whole = frame_keys(package_document(again)), expected = stored;
            std::sort(whole.begin(), whole.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(whole, expected);
        }
        p.stop();

        p.start();
        ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
        {
            timed_message_boxes reopened;
            ASSERT_TRUE(p.files().OpenWorksheet(again));
            EXPECT_TRUE(reopened.numbers().empty()) << testing::PrintToString(reopened.numbers());
            EXPECT_EQ(frame_keys(p.text()), stored);
        }
        p.stop();
    }
}

namespace {

// The kinds of frames of one problem in a text: for each kind that has
// frames, whether its first frame is the large problem's own (seq 0) and how
// many such frames it has, as "kind:first,count ".
std::string large_frames_of(const std::string& text, int32_t problem) {
    std::map<std::string, std::pair<int, int>> seen;  // kind → first seq, seq-0 frames
    for (const std::string& key : frame_keys(text)) {
        const std::size_t blank = key.find(' '), colon = key.find(':');
        if (std::stoi(key.substr(blank + 1, colon - blank - 1)) != problem) continue;
        const std::string kind = key.substr(0, blank);
        const int seq = std::stoi(key.substr(colon + 1));
        auto [it, fresh] = seen.emplace(kind, std::make_pair(seq, 0));
        if (seq == 0) ++it->second.second;
    }
    std::string out;
    for (const auto& [kind, v] : seen) out += kind + ":" + std::to_string(v.first) + "," + std::to_string(v.second) + " ";
    return out;
}

// The block clipboard text's fragment on the system clipboard.
std::string clipboard_fragment() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (!m || !m->hasFormat(kTextBlockMime)) return {};
    const QByteArray b = m->data(kTextBlockMime);
    text_clipboard_block block;
    if (ReadClipboardBlock(std::string(b.constData(), std::size_t(b.size())), block) != 1) return {};
    std::string text, msg;
    UnscrambleBlockText(block.scrambled, text, msg);
    return text;
}

}  // namespace

// With the first start's settings, ブロックをコピー on a problem with small
// problems whose answers and explanations the worksheet does not show
// carries, for each part, the frame with the problem's number before the
// first small problem; pasted, the problem keeps it in the worksheet, in the
// saved package and after reopening, which needs no repair.
TEST(WorksheetRoundTrip, ACopiedProblemKeepsTheNumberOfEachPart) {
    scratch_folder out{"round_trip_copied"};
    program p(out);
    p.start();
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    // The problem with small problems.
    int32_t problem = 0;
    for (const std::string& key : frame_keys(p.text()))
        if (key.starts_with("2 ") && !key.ends_with(":0")) problem = std::stoi(key.substr(2, key.find(':') - 2));
    ASSERT_GT(problem, 0) << joined(frame_keys(p.text()));
    // Editing, as print editing entered from the menu leaves it.
    p.view().m_bEditEnabled = 1;
    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, problem));
    ASSERT_TRUE(p.enabled(CMD_BLOCK_COPY));
    p.run(CMD_BLOCK_COPY);
    const std::string fragment = clipboard_fragment();
    ASSERT_FALSE(fragment.empty());
    EXPECT_EQ(large_frames_of(fragment, problem), "14:0,1 2:0,1 3:0,1 ") << fragment;

    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, 1000011));
    ASSERT_TRUE(p.enabled(CMD_BLOCK_PASTE));
    p.run(CMD_BLOCK_PASTE);
    EXPECT_EQ(unsound(p.text()), "");
    const fs::path package = out.root / "pasted.vnus";
    ASSERT_EQ(p.save_as(package), 1);
    const std::string stored = package_document(package);
    EXPECT_EQ(large_frames_of(stored, 90000001), "14:0,1 2:0,1 3:0,1 ") << stored;
    const std::vector<std::string> keys = frame_keys(stored);
    p.stop();

    p.start();
    ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
    {
        timed_message_boxes boxes;
        ASSERT_TRUE(p.files().OpenWorksheet(package));
        EXPECT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
        EXPECT_EQ(large_frames_of(p.text(), 90000001), "14:0,1 2:0,1 3:0,1 ");
    }
    p.stop();
}

namespace {

// The small-problem keys ("kind id:seq", seq above 0) of one problem in a
// text's frame keys, in order.
std::vector<std::string> small_keys_of(const std::string& text, int32_t problem) {
    std::vector<std::string> out;
    const std::string id = " " + std::to_string(problem) + ":";
    for (const std::string& key : frame_keys(text))
        if (key.find(id) != std::string::npos && !key.ends_with(":0")) out.push_back(key);
    return out;
}

}  // namespace

// A small problem moved among its siblings with the block menu's commands
// (the caret in its question, answer or explanation) keeps its new place
// when the worksheet is saved and opened again by a new start of the
// program, in each answer order: the opened worksheet has its frames in
// the stored order, and saved again (the save builds the worksheet from
// its problems) stores them so.
TEST(WorksheetRoundTrip, AMovedSmallProblemKeepsItsPlaceThroughSaveAndReopen) {
    struct move_case {
        int order;
        int32_t type;  // the frame the caret goes into
        int32_t seq;
        int command;
    };
    const move_case cases[] = {
        {1, FRAME_MONDAI, 1, CMD_BLOCK_DOWN}, {2, FRAME_MONDAI, 1, CMD_BLOCK_DOWN},
        {3, FRAME_MONDAI, 1, CMD_BLOCK_DOWN}, {2, FRAME_MONDAI, 2, CMD_BLOCK_UP},
        {2, FRAME_KOTAE, 1, CMD_BLOCK_DOWN},  {3, FRAME_KAITO, 2, CMD_BLOCK_UP},
    };
    int n = 0;
    for (const move_case& c : cases) {
        const std::string name = "order " + std::to_string(c.order) + " type " + std::to_string(c.type) + " seq " +
                                 std::to_string(c.seq) + (c.command == CMD_BLOCK_DOWN ? " down" : " up");
        SCOPED_TRACE(name);
        scratch_folder out{"round_trip_moved_" + std::to_string(n++)};
        program p(out);
        ASSERT_NO_FATAL_FAILURE(p.start());
        const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2);
        ASSERT_TRUE(why.empty()) << why;
        if (c.order != p.view().document_style().order) {
            p.view().document_style().order = c.order;
            p.view().RebuildPrint("", "", 2, p.view().document_style());
        }
        p.view().m_bEditEnabled = 1;
        // The problem with small problems.
        int32_t problem = 0;
        for (const std::string& key : frame_keys(p.text()))
            if (key.starts_with("2 ") && !key.ends_with(":0")) problem = std::stoi(key.substr(2, key.find(':') - 2));
        ASSERT_GT(problem, 0) << joined(frame_keys(p.text()));
        const std::vector<std::string> before = small_keys_of(p.text(), problem);

        ASSERT_TRUE(p.caret_in(c.type, problem, c.seq)) << joined(frame_keys(p.text()));
        ASSERT_TRUE(p.enabled(c.command));
        p.run(c.command);
        const std::vector<std::string> moved = small_keys_of(p.text(), problem);
        ASSERT_NE(moved, before) << joined(moved);
        ASSERT_EQ(unsound(p.text()), "");

        const fs::path package = out.root / "moved.vnus";
        ASSERT_EQ(p.save_as(package), 1);
        const std::string stored = package_document(package);
        // The package keeps the moved order (it stores every sheet, in the
        // order questions then answers).
        const std::vector<std::string> stored_keys = small_keys_of(stored, problem);
        p.stop();

        ASSERT_NO_FATAL_FAILURE(p.start());
        ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
        {
            timed_message_boxes boxes;
            ASSERT_TRUE(p.files().OpenWorksheet(package));
            EXPECT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
        }
        EXPECT_EQ(small_keys_of(p.text(), problem), stored_keys);
        EXPECT_EQ(frame_keys(p.text()), frame_keys(stored));
        // Saved again, built from the opened problems in the stored order.
        const fs::path again = out.root / "again.vnus";
        p.view().m_bEditEnabled = 1;
        ASSERT_EQ(p.save_as(again), 1);
        EXPECT_EQ(frame_keys(package_document(again)), frame_keys(stored));
        // And shown in an answer order again by the builder.
        p.view().document_style().order = c.order;
        p.view().RebuildPrint("", "", 2, p.view().document_style());
        EXPECT_EQ(small_keys_of(p.text(), problem), moved);
        p.stop();
        if (HasFailure()) return;
    }
}

namespace {

constexpr int kOtherStartDeadlineMs = 180000;

// Reads a whole file; empty when it cannot be read.
std::string round_trip_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The copying start of the paste test below, run as a process of its own:
// this test program started again with this test alone, in the user
// environment of the paste test's start, as the program starts beside a
// running one: with a worksheet to open. Started otherwise it skips. It
// copies the problem with small problems of its worksheet with
// ブロックをコピー, hands what the copy put on the clipboard to the other
// start in a file (the display's clipboard between two programs) and runs
// until the other start has pasted.
TEST(OtherStart, CopiesAProblemBlockForThePasteTest) {
    const char* sheet = std::getenv("VARNO_TEST_BLOCK_SHEET");
    const char* out = std::getenv("VARNO_TEST_BLOCK_OUT");
    const char* done = std::getenv("VARNO_TEST_BLOCK_DONE");
    if (!sheet || !*sheet || !out || !*out || !done || !*done) GTEST_SKIP() << "started by the paste test only";
    widgets_test_app();
    recording_answerer rec;
    CmarloApp app{{sheet}};
    app.session.program_folder = kBin;
    app.hooks.choose_school_level = [] { return std::string("高校"); };
    app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
    ASSERT_EQ(app.InitInstance(), 1) << testing::PrintToString(rec.numbers());
    set_program_folder(kBin);
    set_sql_settings({});
    CMainFrame& frame = *app.frame();
    frame.resize(1200, 900);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    DummyView& view = *frame.view();
    QTest::qWaitFor([&] { return frame.worksheet_path == sheet; }, kOtherStartDeadlineMs);
    ASSERT_EQ(frame.worksheet_path, sheet) << testing::PrintToString(rec.numbers());
    view.m_bEditEnabled = 1;
    if (frame.edit().host().sync) frame.edit().host().sync();
    const int32_t block = block_of_frame(frame.edit().document(), FRAME_MONDAI, 1000012);
    ASSERT_GT(block, 0);
    ASSERT_TRUE(PlaceCaretInBlock(view.context(), block));
    ASSERT_TRUE(frame.commands().query(CMD_BLOCK_COPY).enabled);
    frame.commands().execute(CMD_BLOCK_COPY);
    QApplication::processEvents();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m && m->hasFormat(kTextBlockMime));
    const QByteArray bytes = m->data(kTextBlockMime);
    {
        std::ofstream file(std::string(out) + ".part", std::ios::binary);
        file.write(bytes.constData(), bytes.size());
    }
    fs::rename(std::string(out) + ".part", out);
    QTest::qWaitFor([&] { return fs::exists(done); }, kOtherStartDeadlineMs);
    EXPECT_TRUE(rec.numbers().empty()) << testing::PrintToString(rec.numbers());
    app.ExitInstance();
}

// A problem block copied in another running start of the user (its work
// folder, its clipboard block) pasted into this start's worksheet, which
// has other problems of the book: the paste asks the problem database for
// the problem's book and keeps the book's problem, with no message; the
// worksheet saves and opens again in a new start without a notice.
TEST(WorksheetRoundTrip, AProblemCopiedInAnotherStartPastesIntoThisWorksheet) {
    scratch_folder out{"round_trip_other_start"};
    program p(out);
    // The other start's worksheet: problems of the first chapter; this
    // start's: of the third.
    const fs::path theirs = out.root / "theirs.vnus", sheet = out.root / "sheet.vnus";
    for (const auto& [chapter, path] : {std::pair{0, theirs}, std::pair{2, sheet}}) {
        ASSERT_NO_FATAL_FAILURE(p.start());
        const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2, true, chapter);
        ASSERT_TRUE(why.empty()) << why;
        ASSERT_EQ(p.save_as(path), 1);
        p.stop();
    }
    // This start opens its worksheet.
    ASSERT_NO_FATAL_FAILURE(p.start());
    ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
    {
        timed_message_boxes boxes;
        ASSERT_TRUE(p.files().OpenWorksheet(sheet));
        ASSERT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
    }
    p.view().m_bEditEnabled = 1;
    // This start does not know the problem the other one copies.
    ASSERT_LT(find_mondai(p.view().problems(), "01000012"), 0);
    ASSERT_EQ(p.text().find("mondai-id=\"01000012\""), std::string::npos);
    int32_t here = 0;
    for (const std::string& key : frame_keys(p.text()))
        if (key.starts_with("2 ") && key.ends_with(":0")) {
            here = std::stoi(key.substr(2, key.find(':') - 2));
            break;
        }
    ASSERT_GT(here, 0);

    const fs::path block_file = out.root / "block.bin", done = out.root / "pasted";
    p.s->user.set("VARNO_TEST_BLOCK_SHEET", theirs.string());
    p.s->user.set("VARNO_TEST_BLOCK_OUT", block_file.string());
    p.s->user.set("VARNO_TEST_BLOCK_DONE", done.string());
    child_process other;
    std::string msg;
    ASSERT_EQ(other.start(running_program_path(), {"--gtest_filter=OtherStart.*"}, msg), 0) << msg;
    // The other start ends once this one has pasted (or failed); its exit
    // code is its test's.
    struct end_other {
        child_process& c;
        fs::path done;
        int code = -1;
        int end() {
            if (!c.running()) return code;
            std::ofstream touch(done);
            touch.close();
            QTest::qWaitFor([&] { return c.poll(code) != 0; }, kOtherStartDeadlineMs);
            if (c.running()) c.cancel();
            return code;
        }
        // Whether it has ended by itself.
        bool end_seen() { return c.running() && c.poll(code) != 0; }
        ~end_other() { end(); }
    } ending{other, done};
    QTest::qWaitFor([&] { return fs::exists(block_file) || ending.end_seen(); }, kOtherStartDeadlineMs);
    ASSERT_TRUE(fs::exists(block_file)) << "the other start ended with " << ending.code;
    const std::string bytes = round_trip_file_bytes(block_file);
    text_clipboard_block block;
    ASSERT_EQ(ReadClipboardBlock(bytes, block), 1);
    // The other start's work folder, not this one's.
    EXPECT_NE(block.source_folder, p.doc().env.work_folder.string());
    SystemClipboard().put_block(bytes, std::string(BlockPlainText(bytes)));

    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, here));
    ASSERT_TRUE(p.enabled(CMD_BLOCK_PASTE));
    {
        timed_message_boxes boxes;
        p.run(CMD_BLOCK_PASTE);
        EXPECT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
    }
    EXPECT_NE(p.text().find("mondai-id=\"01000012\""), std::string::npos) << joined(frame_keys(p.text()));
    EXPECT_EQ(unsound(p.text()), "");
    const std::vector<std::string> keys = frame_keys(p.text());
    const fs::path package = out.root / "pasted.vnus";
    ASSERT_EQ(p.save_as(package), 1);
    const std::string stored = package_document(package);
    EXPECT_NE(stored.find("mondai-id=\"01000012\""), std::string::npos);
    EXPECT_EQ(ending.end(), 0);
    p.stop();

    ASSERT_NO_FATAL_FAILURE(p.start());
    ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
    timed_message_boxes boxes;
    ASSERT_TRUE(p.files().OpenWorksheet(package));
    EXPECT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
    EXPECT_EQ(frame_keys(p.text()), frame_keys(stored));
}

// A teacher who has installed no book yet opens a worksheet: every lookup of
// its problems in the problem database fails alike, and the opening says so
// once, not once a problem, over the worksheet it opened.
TEST(WorksheetRoundTrip, AWorksheetOpenedWithoutAProblemDatabaseSaysSoOnce) {
    scratch_folder out{"round_trip_no_database"};
    program p(out);
    p.start();
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    const fs::path saved = out.root / "saved.vnus";
    ASSERT_EQ(p.save_as(saved), 1);
    p.stop();
    const std::vector<std::string> stored = frame_keys(package_document(saved));

    // A new user's start, no book installed.
    p.start();
    timed_message_boxes boxes;
    ASSERT_TRUE(p.files().OpenWorksheet(saved));
    const std::vector<int> numbers = boxes.numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 79), 1) << testing::PrintToString(numbers);
    EXPECT_EQ(frame_keys(p.text()), stored);
    p.stop();
}
