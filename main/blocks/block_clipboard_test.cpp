// ブロックをコピー and ブロックを貼り付け on built worksheets: the block
// clipboard text of a copied problem (its frames wherever the worksheet
// holds them, the parts it does not show built from the problem array, the
// breaks joined), and the paste of it here or from another program's work
// folder: ids, part folders, object ids and where each frame goes; every
// refusal leaving folders, search window and worksheet as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "main/blocks/block_xml.h"
#include "main/blocks/blocks_test_support.h"
#include "main/commands/core/clipboard_block.h"
#include "main/search/records/worksheet_tree.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;

namespace {

std::string problem_id(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "%08d", n);
    return id;
}

// A data root of its own: the work root (Temp) with this program's work
// folder (its process id, where the composer reads the parts) and another
// running program's (5151).
struct paste_root {
    fs::path root = fs::temp_directory_path() / ("blocks_paste_" + std::to_string(getpid()));
    paste_root() {
        fs::remove_all(root);
        fs::create_directories(own());
        fs::create_directories(other());
    }
    ~paste_root() { fs::remove_all(root); }
    fs::path work() const { return root / "Temp"; }
    fs::path own() const {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
        return work() / pid;
    }
    fs::path other() const { return work() / "5151"; }
};

void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Problems 1 and 3 whole, problem 2 with two small problems and a formula
// part in its question, all of book 7; answers after all the questions.
struct copy_sheet : block_fixture {
    paste_root dirs;
    int registrations = 0, snapshots = 0, restores = 0;
    paste_registration registered;
    explicit copy_sheet(int order = MONDAITHENKAITO, bool explanations = true)
        : block_fixture(order, {{problem_id(1), 0}, {problem_id(2), 2}, {problem_id(3), 0}}) {
        part_set large;
        large.problem = {para("問02の問題文<mobj id=\"00000002_frm001\" fw=\"2000\" fh=\"1000\" />で"),
                         para("二段落目")};
        large.conclusion = {para("問02の答")};
        large.process = {para("問02の解説")};
        std::vector<part_set> subs(2);
        for (int k = 0; k < 2; ++k) {
            subs[std::size_t(k)].problem = {para("問02小" + std::to_string(k + 1))};
            subs[std::size_t(k)].conclusion = {para("問02答" + std::to_string(k + 1))};
            subs[std::size_t(k)].process = {para("問02説" + std::to_string(k + 1))};
        }
        set_problem_text(built.problems.entries[1], large, subs);
        for (Mondai& m : built.problems.entries) m.book_folder = m.folder_name = "00000007";
        built.style.show_kaisetsu = explanations ? 1 : 0;
        env.work_root = dirs.work();
        env.work_folder = dirs.own();
        env.mid_file = dirs.root / "mid.xml";
        env.fin_file = dirs.root / "fin.xml";
        env.copy_info = [](int, int32_t) { return -1; };
        env.problem_number = [](int32_t) { return 7; };
        env.paste.snapshot = [this] { ++snapshots; };
        env.paste.restore = [this] { ++restores; };
        env.paste.register_problems = [this](const paste_registration& r) {
            ++registrations;
            registered = r;
        };
        // Problem 2's formula part where the composer reads it.
        write_file(dirs.own() / "00000007" / "Parts" / "00000002_D" / "frm001.txt", sample_placement_text());
        w.ctx.temp_root = dirs.work().string();
        build();
        w.problems = built.problems;
        for (Mondai& m : w.problems.entries) m.book_folder = "00000007";
    }
    std::string copy_of(int problem) {
        const int32_t at = block(FRAME_MONDAI, int32_t(problem));
        EXPECT_EQ(ops.CopyBlock(at, at), 0);
        return ops.clipboardBlock;
    }
    std::string fragment_of(const std::string& bytes) {
        text_clipboard_block b;
        EXPECT_EQ(ReadClipboardBlock(bytes, b), 1);
        std::string text, msg;
        EXPECT_EQ(UnscrambleBlockText(b.scrambled, text, msg), 0) << msg;
        return text;
    }
    // The frames of problem n in the layout of a document.
    static std::string frames_of(const std::string& layout_text, char n) {
        std::string out;
        std::size_t at = 0;
        while (at < layout_text.size()) {
            std::size_t end = layout_text.find(' ', at);
            if (end == std::string::npos) end = layout_text.size();
            const std::string item = layout_text.substr(at, end - at);
            if (item.size() > 1 && item[1] == n) out += (out.empty() ? "" : " ") + item;
            at = end + 1;
        }
        return out;
    }
};

uint32_t le32(const std::string& b, std::size_t at) {
    const auto* u = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

}  // namespace

// The copied problem's question, answer and explanation frames wherever the
// worksheet holds them, in document order; the block's size field is its
// size and it names this program's work folder.
TEST(BlockClipboard, CopyTakesEveryFrameOfTheProblem) {
    copy_sheet s;
    const std::string bytes = s.copy_of(2);
    const std::size_t n = bytes.find('\0');
    ASSERT_NE(n, std::string::npos);
    EXPECT_EQ(le32(bytes, n + 1), bytes.size());
    EXPECT_EQ(bytes.size(), n + 2053);
    EXPECT_EQ(std::string(bytes.c_str() + n + 5), s.dirs.own().string());
    const std::string fragment = s.fragment_of(bytes);
    EXPECT_TRUE(fragment.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<fctext>\r\n<frame ")) << fragment;
    EXPECT_TRUE(fragment.ends_with("\r\n</fctext>"));
    const std::string whole = copy_sheet::frames_of(layout(s.text()), '2');
    EXPECT_EQ(layout(fragment), whole);
    EXPECT_NE(whole.find('o'), std::string::npos);
    EXPECT_NE(whole.find('k'), std::string::npos);
    // A block of no problem copies nothing.
    EXPECT_EQ(s.ops.CopyBlock(s.block(FRAME_PTHEADER, 0), s.block(FRAME_PTHEADER, 0)), -1);
    EXPECT_EQ(s.ops.CopyBlock(9999, 9999), -1);
}

// A worksheet without explanations: the copy brings them, built from the
// problem array, behind the copied frames.
TEST(BlockClipboard, CopyBuildsThePartsTheWorksheetDoesNotShow) {
    copy_sheet s(MONDAITHENKAITO, false);
    ASSERT_EQ(copy_sheet::frames_of(layout(s.text()), '2').find('k'), std::string::npos);
    const std::string fragment = s.fragment_of(s.copy_of(2));
    const std::string l = layout(fragment);
    EXPECT_EQ(l.substr(0, copy_sheet::frames_of(layout(s.text()), '2').size()), copy_sheet::frames_of(layout(s.text()), '2'));
    EXPECT_NE(l.find("k2 k2.1 k2.2"), std::string::npos) << l;
    EXPECT_NE(fragment.find("問02説2"), std::string::npos);
}

// A break between two paragraphs of a frame joins them; any other break
// only goes (the frame's end tag stays whole).
TEST(BlockClipboard, BreaksJoinOnlyParagraphs) {
    copy_sheet s;
    std::string text = s.text();
    std::size_t second = text.find("二段落目");
    ASSERT_NE(second, std::string::npos);
    second = text.rfind("<p", second);
    ASSERT_NE(second, std::string::npos) << text;
    text.insert(second, "<cbreak />");
    const std::size_t end = text.find("</frame>", second);
    text.insert(end, "<pgbreak />");
    ASSERT_EQ(s.store(text), 0) << s.w.msg;
    const std::string fragment = s.fragment_of(s.copy_of(2));
    EXPECT_EQ(fragment.find("break"), std::string::npos);
    EXPECT_NE(fragment.find("で二段落目"), std::string::npos) << fragment;
    EXPECT_EQ(layout(fragment), copy_sheet::frames_of(layout(s.text()), '2'));
}

// A block larger than a paste takes is refused with M0171 (the text only
// grows; the blocks stay those composed).
TEST(BlockClipboard, AnOversizeBlockIsRefused) {
    copy_sheet s;
    std::string text = s.text();
    const std::string big = "<p>" + std::string(90000, 'a') + "</p>";
    const std::string mark = "mondai-id=\"00000002\"";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const std::size_t end = text.find("</frame>", at);
        text.insert(end, big);
    }
    ASSERT_GT(text.size(), 600000u);
    ASSERT_EQ(s.doc.SetXmlText(text), 1);
    const int32_t at = s.block(FRAME_MONDAI, 2);
    EXPECT_EQ(s.ops.CopyBlock(at, at), -1);
    EXPECT_EQ(s.shown, std::vector<int>{171});
    EXPECT_TRUE(s.ops.clipboardBlock.empty());
}

// Pasted into the worksheet it came from: the problem is there already, so
// it becomes 90000001 with its parts under Original/Parts, its object ids
// renamed, every frame behind the caret problem's frames of its group.
TEST(BlockClipboard, PasteIntoTheSameWorksheet) {
    copy_sheet s;
    write_file(s.dirs.own() / "00000007" / "Parts" / "00000002_D" / "frm001.emf", "emf");
    write_file(s.dirs.own() / "00000007" / "Parts" / "00000002_D" / "frm001.zqe", "zqe");
    const std::string bytes = s.copy_of(2);
    const std::string before = layout(s.text());
    const int32_t caret = s.block(FRAME_MONDAI, 3);
    ASSERT_EQ(s.ops.PasteBlock(caret, bytes), caret) << ::testing::PrintToString(s.shown);
    const std::string& out = s.ops.blockText;
    EXPECT_NE(out.find("mondai-id=\"90000001\""), std::string::npos);
    EXPECT_NE(out.find("id=\"90000001_frm001\""), std::string::npos);
    EXPECT_NE(out.find("original-flg=\"1\""), std::string::npos);
    const fs::path parts = s.dirs.own() / "Original" / "Parts" / "90000001_D";
    EXPECT_TRUE(fs::is_regular_file(parts / "frm001.emf"));
    EXPECT_TRUE(fs::is_regular_file(parts / "frm001.zqe"));
    EXPECT_EQ(s.registrations, 0);
    EXPECT_EQ(s.snapshots, 1);
    // Question frames behind problem 3's, answers and explanations behind
    // problem 3's (the new problem's digit is 1: 90000001).
    const std::string l = frames_layout(out);
    EXPECT_NE(l.find("m3 m1 m1.1 m1.2"), std::string::npos) << l;
    EXPECT_NE(l.find("o3 o1 o1.1 o1.2"), std::string::npos) << l;
    EXPECT_NE(l.find("k3 k1 k1.1 k1.2"), std::string::npos) << l;
    (void)before;
    // A second paste takes the next id.
    ASSERT_EQ(s.store(out), 0) << s.w.msg;
    ASSERT_EQ(s.ops.PasteBlock(s.block(FRAME_MONDAI, 3), bytes), s.block(FRAME_MONDAI, 3));
    EXPECT_NE(s.ops.blockText.find("mondai-id=\"90000002\""), std::string::npos);
}

// From another program of the same edition into a worksheet without the
// problem: it keeps its id and book, its parts go to the book's folder, and
// the search window registers it.
TEST(BlockClipboard, PasteFromAnotherProgramKeepsTheProblem) {
    copy_sheet s;
    // Copied by the program whose work folder is 5151.
    s.env.work_folder = s.dirs.other();
    write_file(s.dirs.other() / "00000007" / "Parts" / "00000002_D" / "frm001.emf", "emf");
    const std::string bytes = s.copy_of(2);
    s.env.work_folder = s.dirs.own();
    fs::remove(s.dirs.own() / "00000007" / "Parts" / "00000002_D" / "frm001.emf");
    // This worksheet does not hold problem 2.
    std::string text = s.text(), kept, msg;
    TiXmlDocument doc;
    TiXmlElement* root = parse_worksheet(text, doc, msg);
    ASSERT_NE(root, nullptr);
    for (TiXmlElement* e = root->FirstChildElement(); e;) {
        TiXmlElement* next = e->NextSiblingElement();
        if (e->Attribute("mondai-id") && std::string(e->Attribute("mondai-id")) == problem_id(2)) root->RemoveChild(e);
        e = next;
    }
    ASSERT_EQ(print_worksheet(doc, kept), 0);
    ASSERT_EQ(s.store(kept), 0) << s.w.msg;
    s.w.problems.entries.erase(s.w.problems.entries.begin() + 1);
    --s.w.problems.count;

    const int32_t caret = s.block(FRAME_MONDAI, 3);
    ASSERT_EQ(s.ops.PasteBlock(caret, bytes), caret) << ::testing::PrintToString(s.shown);
    EXPECT_NE(s.ops.blockText.find("mondai-id=\"00000002\""), std::string::npos);
    EXPECT_EQ(s.ops.blockText.find("\"900000"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(s.dirs.own() / "00000007" / "Parts" / "00000002_D" / "frm001.emf"));
    EXPECT_EQ(s.registrations, 1);
    ASSERT_EQ(s.registered.keys.size(), 1u);
    EXPECT_EQ(s.registered.keys[0], std::make_pair(problem_id(2), problem_id(7)));
    // Copied by another edition: a new id, whatever the worksheet holds.
    s.env.copy_info = [](int kind, int32_t) { return kind == 1 ? 0 : 7; };
    ASSERT_EQ(s.ops.PasteBlock(caret, bytes), caret);
    EXPECT_NE(s.ops.blockText.find("mondai-id=\"90000001\""), std::string::npos);
}

namespace {

// A crafted block: a fragment of the frames given, scrambled, naming the
// folder; optionally with its size field changed.
std::string crafted(const std::string& frames, const std::string& folder) {
    std::string block, msg;
    EXPECT_EQ(BuildBlockClipboardText("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<fctext>" + frames +
                                          "\r\n</fctext>",
                                      folder, block, msg),
              0);
    return block;
}

std::string frame_of(const std::string& id, const std::string& type = "mondai") {
    return "\r\n<frame mondai-id=\"" + id + "\" type=\"" + type + "\" show=\"1\"><p>貼る" + id + "</p></frame>";
}

}  // namespace

// Every refusal comes before anything changes: no folder copied, nothing
// registered, the search window not even snapshot.
TEST(BlockClipboard, RefusedPastesChangeNothing) {
    copy_sheet s;
    const fs::path other = s.dirs.other();
    write_file(other / "00000007" / "Parts" / "00000009_D" / "frm001.emf", "emf");
    // A link among the part files, and a parts folder that is a link.
    write_file(s.dirs.root / "secret.txt", "secret");
    write_file(other / "00000007" / "Parts" / "00000008_D" / "frm001.emf", "emf");
    fs::create_symlink(s.dirs.root / "secret.txt", other / "00000007" / "Parts" / "00000008_D" / "frm002.emf");
    fs::create_directories(s.dirs.root / "elsewhere");
    fs::create_symlink(s.dirs.root / "elsewhere", other / "00000007" / "Parts" / "00000006_D");
    std::string oversize = crafted(frame_of(problem_id(9)), other.string());
    {
        std::string big;
        for (int k = 0; k < 60000; ++k) big += "abcdefghij";
        oversize = crafted("\r\n<frame mondai-id=\"00000009\" type=\"mondai\"><p>" + big + "</p></frame>",
                           other.string());
    }
    std::string wrong_size = crafted(frame_of(problem_id(9)), other.string());
    wrong_size.push_back('x');

    worksheet_tree full;
    const tree_handle root = full.InsertItem(kTreeNone, u"全ての問題", -1);
    const tree_handle print = full.InsertItem(root, u"プリント", -3);
    for (int k = 0; k < 100; ++k) full.InsertItem(print, u"問題", k * 1000);

    struct row {
        const char* name;
        std::string block;
        int32_t caret_type, caret_problem;
        bool full_tree;
        std::vector<int> shown;
    };
    const row rows[] = {
        {"text under an answer", crafted(frame_of("91000005", "text"), other.string()), FRAME_KOTAE, 2, false, {236}},
        {"a 101st problem", crafted(frame_of(problem_id(9)), other.string()), FRAME_MONDAI, 3, true, {10}},
        {"folder outside the work root", crafted(frame_of(problem_id(9)), s.dirs.root.string()), FRAME_MONDAI, 3,
         false, {198}},
        {"a parent step in the folder", crafted(frame_of(problem_id(9)), (s.dirs.work() / ".." / "Temp" / "5151").string()),
         FRAME_MONDAI, 3, false, {198}},
        {"a link among the files", crafted(frame_of(problem_id(8)), other.string()), FRAME_MONDAI, 3, false, {198}},
        {"a parts folder that is a link", crafted(frame_of(problem_id(6)), other.string()), FRAME_MONDAI, 3, false,
         {198}},
        {"an id that is no number", crafted(frame_of("../../00"), other.string()), FRAME_MONDAI, 3, false, {198}},
        {"a wrong size field", wrong_size, FRAME_MONDAI, 3, false, {}},
        {"600 KB", oversize, FRAME_MONDAI, 3, false, {171}},
    };
    const std::string before = s.text();
    auto listing = [&] {
        std::vector<std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(s.dirs.own())) all.push_back(e.path().string());
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<std::string> files = listing();
    for (const row& r : rows) {
        s.shown.clear();
        s.env.worksheet = r.full_tree ? &full : nullptr;
        const int32_t caret = s.block(r.caret_type, r.caret_problem);
        EXPECT_EQ(s.ops.PasteBlock(caret, r.block), -1) << r.name;
        EXPECT_EQ(s.shown, r.shown) << r.name;
        EXPECT_EQ(s.snapshots + s.registrations + s.restores, 0) << r.name;
        EXPECT_EQ(listing(), files) << r.name;
        EXPECT_EQ(s.text(), before) << r.name;
    }
}

// A paste that fails after its folders were copied and its problems
// registered (here: none of its frames can be placed) puts both back.
TEST(BlockClipboard, AFailureAfterTheCopiesPutsThemBack) {
    copy_sheet s;
    write_file(s.dirs.other() / "00000007" / "Parts" / "00000009_D" / "frm001.emf", "emf");
    const std::string block = crafted(frame_of(problem_id(9), "zenkaito"), s.dirs.other().string());
    EXPECT_EQ(s.ops.PasteBlock(s.block(FRAME_MONDAI, 3), block), -1);
    EXPECT_EQ(s.snapshots, 1);
    EXPECT_EQ(s.registrations, 1);
    EXPECT_EQ(s.restores, 1);
    EXPECT_FALSE(fs::exists(s.dirs.own() / "00000007" / "Parts" / "00000009_D"));
    EXPECT_TRUE(s.ops.pastedFolders.empty());
}
