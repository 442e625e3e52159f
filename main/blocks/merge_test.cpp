#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/blocks/blocks_test_support.h"
#include "main/blocks/object_ids.h"
#include "main/editengine/block_update.h"
#include "main/search/records/mondai.h"
#include "main/blocks/problem_rewrite.h"
#include "platform/text/encoding.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Problem 2 with two small problems, 3 with three (a picture in the first,
// a formula part in the second), 4 with one, and a whole problem 5 behind
// them, in order 2 with every part shown; their part files in the work
// folder.
struct merge_sheet : block_fixture {
    fs::path root, work;
    explicit merge_sheet(const std::string& name, std::vector<int> subs = {2, 3, 1}, int order = MONDAITHENKAITO)
        : block_fixture(order, {}) {
        // The composer finds the parts below the work root's process folder.
        root = fs::path(testing::TempDir()) / ("blocks_merge_" + name);
        fs::remove_all(root);
        char pid[16];
        std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
        work = root / pid;
        fs::create_directories(work);
        w.ctx.temp_root = root.string();
        env.work_folder = work;
        for (std::size_t k = 0; k < subs.size(); ++k)
            add_block_problem(built, "0000000" + std::to_string(k + 2), subs[k], "問" + std::to_string(k + 2));
        add_block_problem(built, "0000000" + std::to_string(subs.size() + 2), 0, "後");
        built.problems.entries.front().print_header_index = 0;
        if (subs.size() >= 2 && subs[1] >= 2) {
            Mondai& three = built.problems.entries[1];
            auto put = [&](const std::string& text, const std::string& extra) {
                for (std::string& line : three.lines)
                    if (line.find(text) != std::string::npos) line.insert(line.rfind("</para>"), extra);
            };
            put("問3小1", "<figure src=\"a.png\" width=\"20pt\" height=\"10pt\" />");
            put("問3小2", "式<mobj id=\"00000003_frm001\" fw=\"3000\" fh=\"1500\" />");
        }
        for (Mondai& m : built.problems.entries) m.folder_name = m.book_folder = "00000007";
        part_files("00000002", {"frm001.zqe", "frm002.zqe", "frm003.zqd", "frm004.zqe", "frm004.emf"});
        part_files("00000003", {"frm001.zqe", "frm001.emf", "frm002.zqe", "a.png"});
        std::ofstream(parts("00000003") / "frm001.txt", std::ios::binary) << sample_placement_text();
    }
    ~merge_sheet() { fs::remove_all(root); }
    fs::path parts(const std::string& id) const {
        return id.starts_with("90") ? work / "Original" / "Parts" / (id + "_D") : work / "00000007" / "Parts" / (id + "_D");
    }
    void part_files(const std::string& id, const std::vector<std::string>& names) {
        fs::create_directories(parts(id));
        for (const std::string& n : names) std::ofstream(parts(id) / n) << id << " " << n;
    }
    std::string file(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Merges the whole problems from the first to the last given.
    int32_t merge(int32_t from_problem, int32_t to_problem, int32_t type = FRAME_MONDAI) {
        BlockRange r;
        EXPECT_EQ(ops.GetSelectedBlockRange(block(type, from_problem), block(type, to_problem), r), 1);
        EXPECT_EQ(r.wholeFlag, 1);
        return ops.MergeLargeProblems(r.first, r.last);
    }
};

// The seq values of the frames of a type with the problem id, in order.
std::vector<int> seqs(const std::string& doc, const std::string& type, const std::string& id) {
    std::vector<int> out;
    tinyxml2::XMLDocument parsed;
    if (parsed.Parse(doc.c_str(), doc.size()) != tinyxml2::XML_SUCCESS) return out;
    for (const tinyxml2::XMLElement* e = parsed.FirstChildElement("fctext")->FirstChildElement("frame"); e;
         e = e->NextSiblingElement("frame")) {
        if (!e->Attribute("type", type.c_str()) || !e->Attribute("mondai-id", id.c_str())) continue;
        out.push_back(e->IntAttribute("seq", 0));
    }
    return out;
}

}  // namespace

TEST(MergeLargeProblems, SmallProblemsNumberedOnInEveryPart) {
    merge_sheet s("numbered");
    s.build();
    ASSERT_EQ(s.merge(2, 4), 90000001);
    const std::string& t = s.ops.blockText;
    const std::vector<int> one_to_six = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(seqs(t, "mondai", "90000001"), one_to_six);
    EXPECT_EQ(seqs(t, "kotae", "90000001"), one_to_six);
    EXPECT_EQ(seqs(t, "kaito", "90000001"), one_to_six);
    // The merged problems' frames stay hidden and flagged deleted; the
    // problem behind them is untouched.
    const std::string all = frames_layout(t);
    EXPECT_EQ(all.substr(0, all.find(" z")),
              "P m2-x m2.1-x m2.2-x m3-x m3.1-x m3.2-x m3.3-x m4-x m4.1-x m1 m1.1 m1.2 m1.3 m1.4 m1.5 m1.6 m5");
    // The new problem's frames are marked as written in the worksheet.
    EXPECT_NE(t.find("mondai-id=\"90000001\""), std::string::npos);
    EXPECT_EQ(t.find("mondai-id=\"90000001\" show=\"1\" seq=\"1\" mode=\"new\" original-flg=\"1\""), std::string::npos);
    // Problem 3's parts follow the base problem's four: its formula is part
    // 5 now, its picture figure001.png.
    EXPECT_NE(t.find("id=\"90000001_frm005\""), std::string::npos);
    EXPECT_NE(t.find("src=\"figure001.png\""), std::string::npos);
    EXPECT_NE(t.find("id=\"00000003_frm001\""), std::string::npos);  // the hidden source frame keeps its id
    const fs::path folder = s.parts("90000001");
    for (const char* n : {"frm001.zqe", "frm002.zqe", "frm003.zqd", "frm004.zqe", "frm004.emf"})
        EXPECT_EQ(s.file(folder / n), std::string("00000002 ") + n) << n;
    EXPECT_EQ(s.file(folder / "frm005.zqe"), "00000003 frm001.zqe");
    EXPECT_EQ(s.file(folder / "frm005.emf"), "00000003 frm001.emf");
    EXPECT_EQ(s.file(folder / "frm005.txt"), sample_placement_text());
    EXPECT_EQ(s.file(folder / "frm006.zqe"), "00000003 frm002.zqe");
    EXPECT_EQ(s.file(folder / "figure001.png"), "00000003 a.png");
    // The merged worksheet parses and composes; the merge left no state.
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(t.c_str(), t.size()), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(s.store(t), 0) << s.w.msg;
    EXPECT_TRUE(s.ops.selectedProblems.empty());
    EXPECT_TRUE(s.ops.mergeProblems.empty());
    EXPECT_TRUE(s.ops.seqMap.empty());
    EXPECT_TRUE(s.ops.partNumberMap.empty());
}

TEST(MergeLargeProblems, TheNewIdFollowsTheHighestOfTheWorksheet) {
    merge_sheet s("ids");
    s.build();
    s.w.problems.entries.back().id = "90000041";  // a problem written in the worksheet before
    ASSERT_EQ(s.merge(2, 3), 90000042);
}

TEST(MergeLargeProblems, PartsTheWorksheetDoesNotShowAreBuiltAtTheEnd) {
    merge_sheet s("hidden_parts");
    s.built.style.show_kotae = s.built.style.show_kaisetsu = 0;
    s.build();
    ASSERT_EQ(s.merge(2, 4), 90000001);
    const std::string& t = s.ops.blockText;
    EXPECT_EQ(seqs(t, "mondai", "90000001"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seqs(t, "kotae", "90000001"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seqs(t, "kaito", "90000001"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_GT(t.find("type=\"kotae\""), t.find("mondai-id=\"00000005\""));
    EXPECT_EQ(s.store(t), 0) << s.w.msg;
}

TEST(MergeLargeProblems, RefusalsLeaveNothingBehind) {
    {
        // 60 and 41 small problems: M0259 before any file is copied.
        merge_sheet s("limit", {60, 41});
        s.build();
        EXPECT_EQ(s.merge(2, 3), -1);
        EXPECT_EQ(s.shown, std::vector<int>{259});
        EXPECT_FALSE(fs::exists(s.parts("90000001")));
        EXPECT_TRUE(s.ops.selectedProblems.empty());
        EXPECT_TRUE(s.ops.seqMap.empty());
    }
    {
        merge_sheet s("limit_ok", {60, 40});
        s.build();
        EXPECT_EQ(s.merge(2, 3), 90000001);
        EXPECT_TRUE(s.shown.empty());
    }
    {
        // One problem only: -1 without a message.
        merge_sheet s("single");
        s.build();
        const int32_t m = s.block(FRAME_MONDAI, 2);
        EXPECT_EQ(s.ops.MergeLargeProblems(m, s.block(FRAME_MONDAI, 2, 2)), -1);
        EXPECT_TRUE(s.shown.empty());
        EXPECT_TRUE(s.ops.selectedProblems.empty());
    }
    {
        // A part file that is a link is not followed: it is not copied.
        merge_sheet s("link");
        s.build();
        fs::remove(s.parts("00000003") / "frm002.zqe");
        fs::create_symlink("/etc/passwd", s.parts("00000003") / "frm002.zqe");
        EXPECT_EQ(s.merge(2, 4), 90000001);
        EXPECT_TRUE(fs::exists(s.parts("90000001") / "frm005.zqe"));
        EXPECT_FALSE(fs::exists(s.parts("90000001") / "frm006.zqe"));
    }
    {
        // A copy that fails fails the merge with M0323, and the new
        // problem's folder goes with what an earlier merge of that id left
        // in it.
        merge_sheet s("failed_copy");
        s.build();
        fs::create_directories(s.parts("90000001") / "frm005.zqe");
        EXPECT_EQ(s.merge(2, 4), -1);
        EXPECT_EQ(s.shown, std::vector<int>{323});
        EXPECT_FALSE(fs::exists(s.parts("90000001")));
        EXPECT_TRUE(s.ops.selectedProblems.empty());
    }
}

TEST(ObjectIds, RenumberingAndFigureNames) {
    block_fixture f(1, {});
    f.ops.partNumberMap[3 * 1000 + 1] = 5;
    TiXmlDocument doc;
    doc.Parse("<p><mobj id=\"00000003_frm001\" /><font><dobj id=\"00000003_frm002\" /></font>"
              "<mobj id=\"00000004_frm001\" /></p>");
    TiXmlElement* p = doc.FirstChildElement("p");
    RenumberObjectIds(f.ops, p, "00000003", 90000001, 1, 3);
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    // A number the map does not hold keeps its id; another problem's id too.
    EXPECT_EQ(std::string(printer.CStr()),
              "<p><mobj id=\"90000001_frm005\" /><font><dobj id=\"00000003_frm002\" /></font>"
              "<mobj id=\"00000004_frm001\" /></p>");

    EXPECT_EQ(AddFigureName(f.ops, "a.png", 1), 1);
    EXPECT_EQ(AddFigureName(f.ops, "b", 1), 1);
    EXPECT_EQ(AddFigureName(f.ops, "a.png", 1), 0);
    EXPECT_EQ(AddFigureName(f.ops, ".png", 1), 1);
    EXPECT_EQ(AddFigureName(f.ops, "a.png", 2), 1);
    EXPECT_EQ(FindFigureName(f.ops, 1, "a.png"), "figure001.png");
    EXPECT_EQ(FindFigureName(f.ops, 1, "b"), "figure002");
    EXPECT_EQ(FindFigureName(f.ops, 1, ".png"), "figure003");
    EXPECT_EQ(FindFigureName(f.ops, 2, "a.png"), "figure004.png");
    EXPECT_EQ(FindFigureName(f.ops, 3, "a.png"), std::nullopt);

    // A figure inside a paragraph is renamed only when the paragraph is
    // passed.
    TiXmlDocument frame;
    frame.Parse("<frame><figure src=\"a.png\"><figure src=\"b\" /></figure><p><figure src=\"a.png\" /></p></frame>");
    RenameFigureSources(f.ops, frame.FirstChildElement("frame"), 1);
    TiXmlPrinter again;
    again.SetIndent("");
    again.SetLineBreak("");
    frame.Accept(&again);
    EXPECT_EQ(std::string(again.CStr()),
              "<frame><figure src=\"figure001.png\"><figure src=\"figure002\" /></figure><p><figure src=\"a.png\" "
              "/></p></frame>");
}

TEST(RewriteFrameForProblem, TheFrameOfAnotherProblem) {
    block_fixture f(1, {});
    f.ops.seqMap[3 * 1000 + 2] = 5;
    f.ops.partNumberMap[3 * 1000 + 1] = 7;
    struct row {
        const char* name;
        std::u16string frame;
        int32_t sequence;
        std::u16string want;
    };
    const row rows[] = {
        {"a small problem of another problem",
         u"<frame type=\"mondai\" mondai-id=\"00000003\" original-flg=\"0\" mode=\"old\" seq=\"2\" show=\"0\"><p>x"
         u"<mobj id=\"00000003_frm001\" /> y</p></frame>",
         2,
         u"<frame type=\"mondai\" mondai-id=\"90000001\" mode=\"new\" seq=\"5\" show=\"1\" original-flg=\"1\"><p>x"
         u"<mobj id=\"90000001_frm007\" /> y</p></frame>"},
        {"the base problem keeps its sequence and parts",
         u"<frame type=\"kotae\" mondai-id=\"00000002\" seq=\"3\"><p><mobj id=\"00000002_frm001\" /></p></frame>", 3,
         u"<frame type=\"kotae\" mondai-id=\"90000001\" seq=\"3\" mode=\"new\" original-flg=\"1\" show=\"1\"><p>"
         u"<mobj id=\"90000001_frm001\" /></p></frame>"},
        {"sequence 0 takes the seq away", u"<frame type=\"mondai\" mondai-id=\"00000002\" seq=\"1\"><p>z</p></frame>",
         0, u"<frame type=\"mondai\" mondai-id=\"90000001\" mode=\"new\" original-flg=\"1\" show=\"1\"><p>z</p></frame>"},
        {"a hidden large-problem frame is left out",
         u"<frame type=\"mondai\" mondai-id=\"00000003\" show=\"0\"><p>z</p></frame>", 0, u""},
        {"a sequence the seq map does not hold is left out",
         u"<frame type=\"mondai\" mondai-id=\"00000003\" seq=\"9\"><p>z</p></frame>", 9, u""},
    };
    for (const row& r : rows)
        EXPECT_EQ(ucs2_to_utf8(RewriteFrameForProblem(f.ops, r.frame, 90000001, 2, r.sequence)), ucs2_to_utf8(r.want))
            << r.name;
}

// The problem's category from the problem array, and the first small
// problem of a group over composed frames: a large question (seq 0), its
// small header, two small questions, a hidden one, an explanation group and
// another problem. The large problem's own frame never counts; the edit
// engine's test for a deleted small header says the same for every frame.
TEST(ObjectIds, ProblemCategoryAndFirstSmallProblemFrame) {
    mondai_array problems;
    problems.entries.resize(2);
    problems.entries[0].id = "00000001";
    problems.entries[0].search.category_code = "03";
    problems.entries[1].id = "00000002";
    EXPECT_EQ(GetProblemCategory(problems, "00000001"), 3);
    EXPECT_EQ(GetProblemCategory(problems, "00000002"), 0);
    EXPECT_EQ(GetProblemCategory(problems, "00000009"), -1);

    struct frame_row {
        int32_t block, problem, type, seq, hidden;
    };
    const auto composed = [](const std::vector<frame_row>& rows) {
        fcmini_ctx ctx;
        ctx.segs.resize(rows.size() * 2 + 1);
        int n = 1;
        for (const frame_row& r : rows) {
            fseg& f = ctx.segs[std::size_t(n++)];
            f.kind = FSEG_FRAME;
            f.frame.frame_no = r.block;
            f.frame.mondai_id = r.problem;
            f.frame.frame_type = r.type;
            f.frame.seq = r.seq;
            f.frame.hidden = r.hidden;
            ctx.segs[std::size_t(n++)].kind = FSEG_CHAR;
        }
        ctx.seg_count = n;
        return ctx;
    };
    const fcmini_ctx sheet = composed({{1, 1, 2, 0, 0},
                                       {2, 1, 8, 0, 0},
                                       {3, 1, 2, 1, 0},
                                       {4, 1, 2, 2, 0},
                                       {5, 1, 3, 0, 0},
                                       {6, 1, 3, 1, 0},
                                       {7, 1, 12, 0, 0},
                                       {8, 2, 2, 1, 0}});
    const fcmini_ctx hidden_header = composed({{1, 1, 2, 0, 0}, {2, 1, 8, 0, 1}, {3, 1, 2, 1, 0}});
    struct first_case {
        const char* what;
        const fcmini_ctx& ctx;
        int32_t frame;
        int first;
    };
    const first_case cases[] = {
        {"the small header before the small questions", sheet, 2, 1},
        {"the large question itself", sheet, 1, 0},
        {"a small question behind the header", sheet, 3, 0},
        {"the first numbered explanation", sheet, 6, 1},
        {"the explanation header behind it", sheet, 7, 0},
        {"another problem's first small question", sheet, 8, 1},
        {"a frame number no frame has", sheet, 42, 0},
        {"behind a hidden header", hidden_header, 3, 1},
    };
    for (const first_case& c : cases) {
        EXPECT_EQ(IsFirstSmallProblemFrame(c.ctx, c.frame), c.first) << c.what;
        EXPECT_EQ(IsFirstFrameOfProblemGroup(c.ctx, c.frame), c.first) << c.what;
    }
}
