#include "main/compose/part_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/compose/segments.h"
#include "main/search/records/mondai.h"

namespace {

struct PartPaths : ::testing::Test {
    fcmini_ctx ctx;
    mondai_array problems;
    part_path_view view;

    void SetUp() override {
        ctx.temp_root = "/work/Temp";
        view.process_id = 77;
        view.problems = &problems;
        view.prints = {{3, 1}, {5, 2}};
        add("12345678", "10000001");
        add("22222222", "00000000");
        add("33333333", "00000000");
        add("33333333", "30000003");  // a later entry with the same id
    }
    void add(const char* id, const char* folder) {
        Mondai m;
        m.id = id;
        m.folder_name = folder;
        problems.entries.push_back(m);
        problems.count = int32_t(problems.entries.size());
    }
};

TEST_F(PartPaths, ProblemFoldersByBookFolderAndWorkMode) {
    struct {
        int32_t mode, problem;
        const char* parts_path;
    } cases[] = {
        {1, 12345678, "/work/Temp/0077/10000001/Parts/12345678_D/"},
        // The first matching entry decides; "00000000" and a missing entry
        // give "Original", problem 0 "00000000".
        {1, 33333333, "/work/Temp/0077/Original/Parts/33333333_D/"},
        {1, 22222222, "/work/Temp/0077/Original/Parts/22222222_D/"},
        {1, 44444444, "/work/Temp/0077/Original/Parts/44444444_D/"},
        {1, 0, "/work/Temp/0077/00000000/Parts/00000000_D/"},
        // Answer-sheet editing: the chosen print's parts, no "_D" level.
        {6, 44444444, "/work/Temp/0077/AnswerPrint/005/Parts/"},
        {6, 12345678, "/work/Temp/0077/10000001/005/Parts/"},
    };
    view.print_choice = 5;
    for (const auto& c : cases) {
        view.work_mode = c.mode;
        EXPECT_EQ(MakeProblemPartsPath(ctx, view, c.problem).string(), c.parts_path) << c.problem;
    }
    view.work_mode = 6;
    view.print_choice = 99;  // no such print: the first print
    EXPECT_EQ(MakeProblemPartsPath(ctx, view, 4).string(), "/work/Temp/0077/AnswerPrint/003/Parts/");
    EXPECT_EQ(*FindMondaiFolderName(view, 12345678), "10000001");
    EXPECT_EQ(FindMondaiFolderName(view, 22222222), nullptr);
    view.problems = nullptr;
    EXPECT_EQ(FindMondaiFolderName(view, 12345678), nullptr);
}

TEST_F(PartPaths, PartNamesAndPictures) {
    EXPECT_EQ(MakePartStem(0), "frm001");
    EXPECT_EQ(MakePartStem(999), "frm1000");
    EXPECT_EQ(MakeFormulaPartName(0), "frm001.zqe");
    EXPECT_EQ(MakeFigurePartName(1), "frm002.zqd");
    EXPECT_EQ(MakeFormulaPartPath(ctx, view, 12345678, 0).string(),
              "/work/Temp/0077/10000001/Parts/12345678_D/frm001.zqe");
    std::filesystem::path figure = MakeFigurePartPath(ctx, view, 12345678, 1);
    EXPECT_EQ(ReplaceExtensionWithEmf(figure).string(),
              "/work/Temp/0077/10000001/Parts/12345678_D/frm002.emf");
    EXPECT_EQ(ReplaceExtensionWithEmf("zqd").string(), ".emf");
    EXPECT_EQ(ReplaceExtensionWithEmf("図形.zqd").string(), "図形.emf");
}

TEST_F(PartPaths, EmptyWorkRootFallsBackToTheDataRoot) {
    ctx.temp_root.clear();
    const char* old = std::getenv("VNdb");
    std::string saved = old ? old : "";
    setenv("VNdb", "/", 1);
    EXPECT_EQ(MakeProcessFolderPath(ctx, view).string(), "/Brennholt/VARNO/1.1/Temp/0077");
    if (old)
        setenv("VNdb", saved.c_str(), 1);
    else
        unsetenv("VNdb");
}

TEST_F(PartPaths, FigureJobDocumentsByPartLocation) {
    struct {
        int32_t mode, kind;
        const char* path;
    } cases[] = {
        {1, 0, "/work/Temp/0077/10000001/Parts/12345678_D/frm003.zqd"},
        {1, 1, "/work/Temp/0077/Printhead/004/QuestHead/frm003.zqd"},
        {1, 2, "/work/Temp/0077/Printhead/004/AnswerHead/frm003.zqd"},
        {1, 3, ""},
        // Answer-sheet editing takes the selector's item as it is.
        {6, 0, "/work/Temp/0077/AnswerPrint/099/Parts/frm003.zqd"},
        {6, 1, "/work/Temp/0077/Printhead/099/AnswerSheetHead/frm003.zqd"},
        {6, 2, ""},
    };
    view.print_choice = 99;
    for (const auto& c : cases) {
        view.work_mode = c.mode;
        EXPECT_EQ(MakeFigureJobPartPath(ctx, view, 12345678, 2, c.kind, 4).string(), c.path)
            << c.mode << " " << c.kind;
    }
}

TEST_F(PartPaths, FormulaEditFoldersByPartLocation) {
    struct {
        int32_t mode, kind;
        const char* folder;
    } cases[] = {
        {1, 0, "/work/Temp/0077/10000001/Parts/12345678_D"},
        {1, 1, "/work/Temp/0077/Printhead/004/QuestHead"},
        {1, 2, "/work/Temp/0077/Printhead/004/AnswerHead"},
        {1, 3, ""},
        {6, 0, "/work/Temp/0077/AnswerPrint/099/Parts"},
        {6, 1, "/work/Temp/0077/Printhead/099/AnswerSheetHead"},
        {6, 2, ""},
    };
    view.print_choice = 99;
    for (const auto& c : cases) {
        view.work_mode = c.mode;
        EXPECT_EQ(MakeFormulaEditFolder(ctx, view, 12345678, c.kind, 4).string(), c.folder) << c.mode << " " << c.kind;
    }
}

}  // namespace
