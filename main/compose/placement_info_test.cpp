#include "main/compose/placement_info.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <fstream>

#include "main/compose/compose_driver.h"
#include "main/compose/compose_state.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

// A work folder with the process's own folder in it.
struct work_folder : test_folder {
    using test_folder::test_folder;
    fs::path process() const {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
        return root / pid;
    }
    void write(const fs::path& rel, const std::string& text) const {
        fs::create_directories((process() / rel).parent_path());
        std::ofstream(process() / rel, std::ios::binary) << text;
    }
};

struct parsed : parsed_xml {
    explicit parsed(const std::string& text) : parsed_xml(text) { EXPECT_EQ(result, 0) << msg; }
};

// A problem of the worksheet's array: its id and work folder.
Mondai* add_problem(mondai_array& problems, const char* id, const std::string& folder = "") {
    int32_t index;
    std::string msg;
    Mondai* m = GetNewMondai(problems, index, msg);
    EXPECT_NE(m, nullptr) << msg;
    m->id = id;
    m->folder_name = folder;
    return m;
}

// "ＭＳ 明朝" and "Kelda Roman" written as hex UTF-16 units.
const char* kMincho = "FF2DFF330020660E671D";
const char* kRoman = "004B0065006C0064006100200052006F006D0061006E";

std::string placement_text() {
    return std::string("Fndf 1 ") + kMincho + "\r\nFndf 2 " + kRoman + "\r\nFndf 1 " + kMincho +
           "\r\nPRect 595pt,842pt\r\nRect 2100,2970\r\nFnrf 2\r\nChar 0078 1,2,3,4\r\nFnrf 1\r\nChar "
           "3042 -1,0,10,20\r\n";
}

TEST(FormulaPartId, OnlyTheDocumentedShape) {
    int32_t p, n;
    ASSERT_TRUE(parse_formula_part_id("00012345_frm007", p, n));
    EXPECT_EQ(p, 12345);
    EXPECT_EQ(n, 7);
    for (const char* bad :
         {"00012345", "0012345_frm007", "00012345_frm07", "00012345_frm0007", "00012345_img007",
          "../../../x_frm001", "00012345_frm00a", "00012345_frm000", "0001234x_frm001"})
        EXPECT_FALSE(parse_formula_part_id(bad, p, n)) << bad;
}

TEST(ReadFrameInfo, ReadsEveryPartOfTheDocument) {
    work_folder w("placement_ok");
    w.write("book1/Parts/00012345_D/frm001.txt", placement_text());
    w.write("Original/Parts/90000001_D/frm002.txt", "PRect 8.5in,11in\nRect 0,0\n");
    parsed d(
        "<fctext><frame type=\"mondai\"><p><mobj id=\"00012345_frm001\" /><mobj id=\"nounderscore\" "
        "/></p></frame>"
        "<frame><p><kakomi><mobj id=\"90000001_frm002\" /></kakomi><mobj id=\"1_frm1\" "
        "/></p></frame></fctext>");
    EXPECT_EQ(count_formula_parts(d.doc.root), 2);

    mondai_array problems;
    init_mondai_array(problems);
    add_problem(problems, "00012345", "book1");
    std::string msg;
    fcmini_ctx ctx;
    ctx.doc_mode = 2;
    compose_state state;
    std::vector<placement_rec> recs(2);
    ASSERT_EQ(read_frame_info(recs, d.doc.root, w.root.string(), state, msg, problems, ctx, nullptr), 2)
        << msg;

    const placement_rec& a = recs[0];
    EXPECT_EQ(a.problem_no, 12345);
    EXPECT_EQ(a.part_index, 0);
    EXPECT_EQ(a.paper_rect[2], 59500);
    EXPECT_EQ(a.paper_rect[3], 84200);
    EXPECT_EQ(a.frame_rect[2], 5954);
    EXPECT_EQ(a.frame_rect[3], 8420);
    ASSERT_EQ(a.chars.size(), 2u);
    ASSERT_EQ(state.keys.size(), 2u);  // the repeated font definition counts once
    EXPECT_EQ(state.keys[0].text, "ＭＳ 明朝");
    EXPECT_EQ(state.keys[1].text, "Kelda Roman");
    EXPECT_EQ(a.chars[0].font, 1);
    EXPECT_EQ(a.chars[0].code, 0x78);
    EXPECT_EQ(a.chars[0].box[0], 75);
    EXPECT_EQ(a.chars[0].box[3], 300);
    EXPECT_EQ(a.chars[1].font, 0);
    EXPECT_EQ(a.chars[1].box[0], -75);

    const placement_rec& b = recs[1];
    EXPECT_EQ(b.problem_no, 90000001);
    EXPECT_EQ(b.part_index, 1);
    EXPECT_EQ(b.paper_rect[2], 61200);
    EXPECT_EQ(b.paper_rect[3], 79200);
    EXPECT_TRUE(b.chars.empty());
}

TEST(FindFormulaParts, FoldersByModeAndProblem) {
    mondai_array problems;
    init_mondai_array(problems);
    add_problem(problems, "00000077", "\x83\x65\x83\x58\x83\x67");  // "テスト" in Shift-JIS
    add_problem(problems, "91000003");
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    const std::string base = std::string("/w/") + pid + "/";

    struct folder_case {
        int doc_mode;
        int answer_print_no;
        const char* document;
        std::string expected;
    };
    const folder_case cases[] = {
        {2, 0, "<fctext><frame><mobj id=\"00000077_frm003\"/></frame></fctext>",
         base + "テスト/Parts/00000077_D/frm003.txt"},
        {1, 0, "<fctext><frame><mobj id=\"00000077_frm003\"/></frame></fctext>",
         base + "テスト/Parts2/00000077_D/frm003.txt"},
        {2, 0, "<fctext><frame><mobj id=\"00000078_frm001\"/></frame></fctext>",
         base + "Original/Parts/00000078_D/frm001.txt"},
        {2, 0, "<fctext><frame><mobj id=\"91000003_frm001\"/></frame></fctext>",
         base + "Original/Parts/91000003_D/frm001.txt"},
        {2, 0, "<fctext><frame type=\"ptheader\"><mobj id=\"92100004_frm001\"/></frame></fctext>",
         base + "Printhead/004/QuestHead/frm001.txt"},
        {2, 0, "<fctext><frame type=\"zenkaito\"><mobj id=\"92200012_frm001\"/></frame></fctext>",
         base + "Printhead/012/AnswerHead/frm001.txt"},
        {2, 0, "<fctext><frame><mobj id=\"92100004_frm001\"/></frame></fctext>",
         base + "00000000/Parts/92100004_D/frm001.txt"},
        {3, 7, "<fctext><frame type=\"ptheader\"><mobj id=\"90000001_frm001\"/></frame></fctext>",
         base + "Printhead/007/AnswerSheetHead/frm001.txt"},
        {3, 7, "<fctext><frame><mobj id=\"90000001_frm001\"/></frame></fctext>",
         base + "AnswerPrint/007/Parts/frm001.txt"},
    };
    for (const folder_case& c : cases) {
        parsed d(c.document);
        fcmini_ctx ctx;
        ctx.doc_mode = c.doc_mode;
        ctx.answer_print_no = c.answer_print_no;
        std::vector<part_path_rec> paths;
        find_formula_parts(paths, d.doc.root, "/w", problems, ctx, nullptr);
        ASSERT_EQ(paths.size(), 1u) << c.document;
        EXPECT_EQ(paths[0].path.string(), c.expected) << c.document;
    }
}

TEST(FindFormulaParts, CountsTitleBlocks) {
    parsed d(
        "<fctext><frame type=\"ptheader\"/><frame type=\"zenkaito\"/><frame type=\"ptheader\"/></fctext>");
    mondai_array problems;
    varno_style shown;
    shown.show_mondai = 1;
    fcmini_ctx ctx;
    std::vector<part_path_rec> paths;
    find_formula_parts(paths, d.doc.root, "/w", problems, ctx, &shown);
    EXPECT_EQ(ctx.header_count, 2);
    ctx.header_count = 0;
    find_formula_parts(paths, d.doc.root, "/w", problems, ctx, nullptr);
    EXPECT_EQ(ctx.header_count, 1);
}

// Through a kept parse the walk takes the parts of the children it walked
// before: after every change (in the text, the problems' folders or the
// mode) it finds what a walk of the whole new tree finds, also where a
// changed head moves the mode of the kept children behind it.
TEST(FindFormulaParts, AKeptParseFindsWhatAWholeWalkFinds) {
    mondai_array problems;
    init_mondai_array(problems);
    Mondai* own = add_problem(problems, "00000077", "A");
    std::string msg;
    const std::string sheet =
        "<fctext><frame type=\"ptheader\"><mobj id=\"92100004_frm001\"/>題</frame>"
        "<mobj id=\"92100004_frm002\"/>"
        "<frame><p>問<mobj id=\"00000077_frm001\"/></p></frame>"
        "<frame type=\"zenkaito\"><mobj id=\"92200012_frm001\"/></frame>"
        "<frame><mobj id=\"00000077_frm002\"/>答</frame></fctext>";
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct step {
        const char* name;
        std::string text;
        std::string folder = "A";
        int doc_mode = 2;
    };
    const step steps[] = {
        {"the sheet", sheet},
        {"a character typed", replaced(sheet, "問", "問い")},
        {"a part put into a frame", replaced(sheet, "答", "答<mobj id=\"00000077_frm003\"/>")},
        {"the head's type changed", replaced(sheet, "<frame type=\"ptheader\">", "<frame type=\"zenkaito\">")},
        {"back", sheet},
        {"the problem's folder renamed", sheet, "B"},
        {"another document mode", sheet, "B", 1},
        {"a frame taken out", replaced(sheet, "<frame type=\"zenkaito\"><mobj id=\"92200012_frm001\"/></frame>", ""), "B", 1},
        {"the sheet again", sheet},
    };
    document_parse cache;
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        own->folder_name = s.folder;
        ASSERT_EQ(compose_parse_document(cache, s.text, msg), 0) << msg;
        parsed whole(s.text);
        fcmini_ctx kept, fresh;
        kept.doc_mode = fresh.doc_mode = s.doc_mode;
        std::vector<part_path_rec> by_memo, by_walk;
        find_formula_parts(by_memo, cache.parsed.doc.root, "/w", problems, kept, nullptr, &cache.outline, &cache.parts);
        find_formula_parts(by_walk, whole.doc.root, "/w", problems, fresh, nullptr);
        ASSERT_EQ(by_memo.size(), by_walk.size());
        for (std::size_t i = 0; i < by_walk.size(); ++i) {
            EXPECT_EQ(by_memo[i].path, by_walk[i].path) << i;
            EXPECT_EQ(by_memo[i].problem_no, by_walk[i].problem_no) << i;
            EXPECT_EQ(by_memo[i].part_index, by_walk[i].part_index) << i;
        }
        EXPECT_EQ(kept.ptheader_mode, fresh.ptheader_mode);
        EXPECT_EQ(kept.header_count, fresh.header_count);
    }
}

TEST(ReadFrameInfo, FileFailures) {
    work_folder w("placement_bad");
    mondai_array problems;
    const std::string file = (w.process() / "Original/Parts/90000001_D/frm001.txt").string();
    std::string many_chars = "Fndf 1 0041\nFnrf 1\n";
    for (int i = 0; i < kMaxPlacementChars + 1; ++i)
        many_chars += "Char 0041 1,2,3,4\n";
    std::string many_fonts;
    for (int i = 0; i < kMaxStyleKeys + 1; ++i)
        many_fonts += "Fndf 1 " + std::string("0041") + [&] {
            char h[8];
            std::snprintf(h, sizeof h, "%04X", 0x4E00 + i);
            return std::string(h);
        }() + "\n";
    const struct {
        std::string text;
        std::string msg;
    } cases[] = {
        {"", ""},  // placeholder for the missing file
        {"Char 0041 1,2,3,4\n", "Font no reference error in character placement file(" + file + ")(2)"},
        {"Fndf 1 004\n", "Character placement info file format error → Fndf 1 004"},
        {"Fndf 1\n", "Character placement info file format error → Fndf 1"},
        {"Fndf 1 00G1\n", "Character placement info file format error → Fndf 1 00G1"},
        {"Fndf 1 0041\nFnrf 1\nChar 0041 1,2,3\n",
         "Character placement info file format error → Char 0041 1,2,3"},
        {"Fndf 1 0041\nFnrf 1\nChar 0041 1,2,3,4,5\n",
         "Character placement info file format error → Char 0041 1,2,3,4,5"},
        {"Fndf 1 0041\nFnrf 1\nChar 41 1,2,3,4\n",
         "Character placement info file format error → Char 41 1,2,3,4"},
        {"PRect 595,x\n", "Format error in \"PRect\" → \"595,x\""},
        {"PRect 595mm,842\n", "Format error in \"PRect\" → \"595mm,842\""},
        {"Rect 21.5,2970\n", "Format error in \"Rect\" → \"21.5,2970\""},
        {many_chars, "Too many characters in a math formula(" + file + ")"},
        {many_fonts, "Too many fonts in character placement info file(2)"},
    };
    // Read each time from the disk, and through a memo that holds the files
    // read before (each rewritten file is read again).
    formula_parts_memo memo;
    bool first = true;
    for (const auto& c : cases) {
        if (!first) w.write("Original/Parts/90000001_D/frm001.txt", c.text);
        parsed d("<fctext><frame><mobj id=\"90000001_frm001\"/></frame></fctext>");
        for (formula_parts_memo* m : {static_cast<formula_parts_memo*>(nullptr), &memo}) {
            fcmini_ctx ctx;
            ctx.doc_mode = 2;
            compose_state state;
            std::vector<placement_rec> recs(1);
            std::string msg;
            EXPECT_EQ(read_frame_info(recs, d.doc.root, w.root.string(), state, msg, problems, ctx, nullptr, nullptr, m), -1);
            EXPECT_EQ(msg, first ? "Can't open \"" + file + "\" as input" : c.msg) << c.text.substr(0, 40);
        }
        first = false;
    }
}

namespace {

std::string placement_fields(const std::vector<placement_rec>& recs, const compose_state& state) {
    std::string out;
    for (const placement_rec& r : recs) {
        out += std::to_string(r.problem_no) + "/" + std::to_string(r.part_index) + ":";
        for (int32_t v : r.paper_rect) out += std::to_string(v) + ",";
        for (int32_t v : r.frame_rect) out += std::to_string(v) + ",";
        for (const placement_char& c : r.chars) {
            out += std::to_string(c.font) + "," + std::to_string(c.code);
            for (int32_t v : c.box) out += "," + std::to_string(v);
            out += ";";
        }
    }
    for (const style_key_entry& k : state.keys) out += k.text + "|";
    return out;
}

}  // namespace

// The placement files a composition read are taken again as they were read
// while they stand unchanged: the records are those a reading from the disk
// gives; a file written anew (the same length included) is read again, a
// file taken away fails as when it was never there.
TEST(ReadFrameInfo, AMemoTakesTheFilesReadBeforeWhileTheyStand) {
    work_folder w("placement_memo");
    const fs::path rel = "book1/Parts/00012345_D/frm001.txt";
    const fs::path file = w.process() / rel;
    const auto settle = [&] {
        // As a part written a while before.
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(30));
    };
    w.write(rel, placement_text());
    settle();
    parsed d("<fctext><frame type=\"mondai\"><p><mobj id=\"00012345_frm001\" /></p></frame></fctext>");
    mondai_array problems;
    init_mondai_array(problems);
    add_problem(problems, "00012345", "book1");
    formula_parts_memo memo;
    const auto read = [&](formula_parts_memo* m, std::string& fields) {
        fcmini_ctx ctx;
        ctx.doc_mode = 2;
        compose_state state;
        std::vector<placement_rec> recs(1);
        std::string msg;
        const int r = read_frame_info(recs, d.doc.root, w.root.string(), state, msg, problems, ctx, nullptr, nullptr, m);
        fields = r < 0 ? msg : placement_fields(recs, state);
        return r;
    };
    std::string plain, held;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(read(nullptr, plain), 1) << plain;
        ASSERT_EQ(read(&memo, held), 1) << held;
        EXPECT_EQ(held, plain);
    }
    EXPECT_EQ(memo.files.reads, 1u);
    EXPECT_EQ(memo.files.hits, 2u);
    const std::string before = held;
    // Written anew with other boxes of the same length.
    std::string other = placement_text();
    other.replace(other.find("1,2,3,4"), 7, "5,6,7,8");
    w.write(rel, other);
    settle();
    ASSERT_EQ(read(nullptr, plain), 1) << plain;
    ASSERT_EQ(read(&memo, held), 1) << held;
    EXPECT_EQ(held, plain);
    EXPECT_NE(held, before);
    EXPECT_EQ(memo.files.reads, 2u);
    // Taken away.
    fs::remove(file);
    EXPECT_EQ(read(&memo, held), -1);
    EXPECT_EQ(held, "Can't open \"" + file.string() + "\" as input");
    // Just written: read from the disk until it has stood a while.
    w.write(rel, placement_text());
    for (int round = 0; round < 2; ++round) ASSERT_EQ(read(&memo, held), 1) << held;
    EXPECT_EQ(memo.files.reads, 4u);
}

// Told that no file changed, a memo takes the files it holds as it read
// them without looking at the disk, and a file it could not read stays
// unread; the next reading not so told looks at every file again. A folder
// where the file belongs reads as no file.
TEST(ReadFrameInfo, AMemoToldNoFileChangedLooksAtNoFile) {
    work_folder w("placement_told");
    const fs::path rel = "book1/Parts/00012345_D/frm001.txt";
    const fs::path file = w.process() / rel;
    w.write(rel, placement_text());
    parsed d("<fctext><frame type=\"mondai\"><p><mobj id=\"00012345_frm001\" /></p></frame></fctext>");
    mondai_array problems;
    init_mondai_array(problems);
    add_problem(problems, "00012345", "book1");
    formula_parts_memo memo;
    const auto read = [&](bool told, std::string& fields) {
        fcmini_ctx ctx;
        ctx.doc_mode = 2;
        compose_state state;
        std::vector<placement_rec> recs(1);
        std::string msg;
        memo.files.trust_held = told;
        const int r = read_frame_info(recs, d.doc.root, w.root.string(), state, msg, problems, ctx, nullptr, nullptr, &memo);
        memo.files.trust_held = false;
        fields = r < 0 ? msg : placement_fields(recs, state);
        return r;
    };
    std::string first, held;
    ASSERT_EQ(read(false, first), 1) << first;
    const std::size_t looks = memo.files.looks;
    EXPECT_EQ(memo.files.reads, 1u);
    // Written anew and then taken away: the told readings see neither.
    std::string other = placement_text();
    other.replace(other.find("1,2,3,4"), 7, "5,6,7,8");
    w.write(rel, other);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(read(true, held), 1) << held;
        EXPECT_EQ(held, first);
    }
    fs::remove(file);
    ASSERT_EQ(read(true, held), 1) << held;
    EXPECT_EQ(held, first);
    EXPECT_EQ(memo.files.looks, looks);
    EXPECT_EQ(memo.files.reads, 1u);
    const std::string cannot = "Can't open \"" + file.string() + "\" as input";
    EXPECT_EQ(read(false, held), -1);
    EXPECT_EQ(held, cannot);
    EXPECT_EQ(read(true, held), -1);
    EXPECT_EQ(held, cannot);
    // A folder at the file's place.
    fs::create_directories(file);
    EXPECT_EQ(read(false, held), -1);
    EXPECT_EQ(held, cannot);
    fs::remove(file);
    w.write(rel, other);
    ASSERT_EQ(read(true, held), -1);
    ASSERT_EQ(read(false, held), 1) << held;
    EXPECT_NE(held, first);
    EXPECT_EQ(memo.files.reads, 2u);
}

TEST(PlacementHelpers, Numbers) {
    int32_t r[4];
    EXPECT_EQ(parse_rect(r, "2100,2970"), 0);
    EXPECT_EQ(r[2], 5954);
    EXPECT_EQ(parse_rect(r, "2100"), -1);
    EXPECT_EQ(parse_prect(r, "8.5in,11in"), 0);
    EXPECT_EQ(r[3], 79200);
    int32_t v;
    EXPECT_EQ(parse_prect_number(v, "10.25"), 0);
    EXPECT_EQ(v, 1025);
    EXPECT_EQ(parse_prect_number(v, "pt"), -1);
    std::string face;
    EXPECT_TRUE(hex_face_to_utf8(face, kRoman));
    EXPECT_EQ(face, "Kelda Roman");
    EXPECT_FALSE(hex_face_to_utf8(face, "004"));
}

}  // namespace
