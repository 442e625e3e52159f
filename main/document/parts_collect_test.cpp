#include "main/document/parts_collect.h"

#include <gtest/gtest.h>

#include "platform/files/files_test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(PartsCollect, PartFilesOfEachKind) {
    EXPECT_EQ(PartFilesOf("frm001.zqe"), (std::vector<std::string>{"frm001.emf", "frm001.zqe", "frm001.txt"}));
    EXPECT_EQ(PartFilesOf("fig002.zqd"), (std::vector<std::string>{"fig002.emf", "fig002.zqd", "fig002.txt"}));
    EXPECT_EQ(PartFilesOf("photo.png"), (std::vector<std::string>{"photo.png"}));
    EXPECT_EQ(PartFilesOf(".zqe"), (std::vector<std::string>{".zqe"}));
}

// A formula part of the problem in the work folder, its three files.
void put_formula(const scratch_folder& dir, const fs::path& folder, const std::string& stem, const std::string& tag) {
    for (const char* ext : {".emf", ".zqe", ".txt"})
        dir.write(folder / (stem + ext), tag + ext);
}

std::string own_frame(const std::string& id, const std::string& part) {
    return "<fctext><frame type=\"mondai\" mondai-id=\"" + id + "\"><p>式 <mobj id=\"" + id + "_" + part +
           "\" fw=\"1\" fh=\"1\" /></p></frame></fctext>";
}

// A worksheet problem stored as a new own problem: its parts go below the
// user area under the new problem's id.
TEST(PartsCollect, NewOwnProblemTakesTheWorksheetProblemsParts) {
    scratch_folder dir("parts_new_own");
    parts_collect_env env;
    env.work = dir.root / "work";
    env.user_root = dir.root / "user";
    fs::create_directories(env.work / "vnxml");
    fs::create_directories(env.user_root);
    put_formula(dir, fs::path("work") / "Original" / "Parts" / "90000001_D", "frm001", "a");
    std::string text = own_frame("90000001", "frm001");
    EXPECT_EQ(CollectFrameParts(0, 0, 80000005, text, PARTS_TO_NEW_OWN, PARTS_OF_WORKSHEET, env), 1);
    const fs::path to = env.user_root / "UserCreate" / "Question" / "80000005" / "Parts" / "80000005_D";
    EXPECT_EQ(file_bytes(to / "frm001.zqe"), "a.zqe");
    EXPECT_EQ(file_bytes(to / "frm001.emf"), "a.emf");
    EXPECT_EQ(file_bytes(to / "frm001.txt"), "a.txt");
    EXPECT_NE(text.find("\r\n<frame "), std::string::npos) << text;

    // A part that is not there fails the collection.
    std::string missing = own_frame("90000001", "frm009");
    EXPECT_EQ(CollectFrameParts(0, 0, 80000005, missing, PARTS_TO_NEW_OWN, PARTS_OF_WORKSHEET, env), 0);
    // A title frame has no place in an own problem.
    std::string titled = "<fctext><frame type=\"ptheader\"><p>t</p></frame></fctext>";
    EXPECT_EQ(CollectFrameParts(0, 0, 80000005, titled, PARTS_TO_NEW_OWN, PARTS_OF_WORKSHEET, env), 0);
}

// An edited own problem: the editor's parts folder of the problem replaces
// what the user area held.
TEST(PartsCollect, EditedOwnProblemReplacesItsStoredParts) {
    scratch_folder dir("parts_edited_own");
    parts_collect_env env;
    env.work = dir.root / "work";
    env.user_root = dir.root / "user";
    fs::create_directories(env.work / "vnxml");
    const fs::path to = env.user_root / "UserCreate" / "Question" / "80000005" / "Parts" / "80000005_D";
    dir.write(fs::path("user") / "UserCreate" / "Question" / "80000005" / "Parts" / "80000005_D" / "old.zqe", "old");
    put_formula(dir, fs::path("editor") / "80000005", "frm002", "b");
    std::vector<std::string> asked;
    env.problem_parts_folder = [&](std::string_view id) {
        asked.emplace_back(id);
        return dir.root / "editor" / std::string(id);
    };
    std::string text = own_frame("80000005", "frm002");
    EXPECT_EQ(CollectFrameParts(0, 0, 0, text, PARTS_TO_EDITED_OWN, PARTS_OF_OWN_EDITOR, env), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"80000005"}));
    EXPECT_FALSE(fs::exists(to / "old.zqe"));
    EXPECT_EQ(file_bytes(to / "frm002.zqe"), "b.zqe");

    // An id that is not eight digits never names a folder.
    std::string bad = "<fctext><frame type=\"mondai\" mondai-id=\"../../x\"><p>x</p></frame></fctext>";
    EXPECT_EQ(CollectFrameParts(0, 0, 0, bad, PARTS_TO_EDITED_OWN, PARTS_OF_OWN_EDITOR, env), 0);
    EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
