/*
 * Runs CFileTreeOperation and DeleteFolderRecursive on real files in scratch folders and checks
 * what lies on disk afterwards, along with the error text, code and budget left in the object. The
 * cases cover merging, failures, a copy into the source's own sub-folder, links that lead outside,
 * and deletion. The results read differently: CFileTreeOperation reports success with true,
 * DeleteFolderRecursive with a number other than 0.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "main/document/files/file_tree.h"
#include "main/document/files/folder_delete.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> tree_of(const fs::path& root) {
    std::vector<std::string> names;
    // The iterator does not follow folder links by default, so a link shows as one name with "@"
    // and nothing below it.
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        names.push_back(fs::relative(it->path(), root).string() + (it->is_symlink() ? "@" : ""));
    // The iteration order is unspecified; sorting lets the result be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileTree, CopyMergesABookFolderIntoTheDataFolder) {
    scratch_folder dir("filetree_merge");
    dir.write("Books/B123/01.vndat", "new");
    dir.write("Books/B123/Parts/01_D.vncab", "cab");
    dir.write("Data/B123/01.vndat", "old");
    dir.write("Data/B123/02.vndat", "kept");
    CFileTreeOperation op;
    // B123 exists in both trees: 01.vndat is replaced, 02.vndat has no counterpart in the source
    // and stays, and Parts is made new.
    ASSERT_TRUE(op.CopyTree(dir.root / "Books" / "B123", dir.root / "Data")) << op.error_text;
    EXPECT_EQ(file_bytes(dir.root / "Data/B123/01.vndat"), "new");
    EXPECT_EQ(file_bytes(dir.root / "Data/B123/02.vndat"), "kept");
    EXPECT_EQ(file_bytes(dir.root / "Data/B123/Parts/01_D.vncab"), "cab");
    EXPECT_EQ(op.error_text, "No error");
    // A file into a folder and onto a file.
    ASSERT_TRUE(op.CopyTree(dir.root / "Data/B123/02.vndat", dir.root / "Books")) << op.error_text;
    EXPECT_EQ(file_bytes(dir.root / "Books/02.vndat"), "kept");
    ASSERT_TRUE(op.CopyTree(dir.root / "Books/02.vndat", dir.root / "Data/B123/01.vndat")) << op.error_text;
    EXPECT_EQ(file_bytes(dir.root / "Data/B123/01.vndat"), "kept");
    // A folder copied to its own parent is where it belongs.
    EXPECT_TRUE(op.CopyTree(dir.root / "Data" / "B123", dir.root / "Data"));
}

TEST(FileTree, FailuresCarryTheirTextAndCode) {
    scratch_folder dir("filetree_fail");
    dir.write("src/a.txt", "a");
    dir.write("file.txt", "f");
    CFileTreeOperation op;
    EXPECT_FALSE(op.CopyTree(dir.root / "src", dir.root / "file.txt"));
    EXPECT_EQ(op.error_text, "Wrong operation");
    // Code 0 marks a text of the class's own, as against an errno value from the system.
    EXPECT_EQ(op.error_code, 0u);
    EXPECT_FALSE(op.CopyTree(dir.root / "none", dir.root / "src"));
    EXPECT_EQ(op.error_text, (dir.root / "none").string() + " not found");
    EXPECT_FALSE(op.CopyTree(dir.root / "src", dir.root / "nowhere"));
    EXPECT_EQ(op.error_text, (dir.root / "nowhere").string() + " not found");
    EXPECT_FALSE(op.MoveTree(dir.root / "src", dir.root / "file.txt"));
    EXPECT_EQ(op.error_text, std::strerror(EEXIST));
    EXPECT_EQ(op.error_code, uint32_t(EEXIST));
    EXPECT_TRUE(op.MoveTree(dir.root / "src", dir.root / "moved"));
    EXPECT_EQ(file_bytes(dir.root / "moved/a.txt"), "a");
    if (geteuid() != 0) {  // the superuser writes read-only files
        // CopyTree adds the source's name to the target, so copying "moved" into "dst" reuses
        // dst/moved and tries to open exactly this read-only file for writing.
        dir.write("dst/moved/a.txt", "ro");
        chmod((dir.root / "dst/moved/a.txt").c_str(), 0444);
        EXPECT_FALSE(op.CopyTree(dir.root / "moved", dir.root / "dst"));
        EXPECT_EQ(op.error_code, uint32_t(EACCES));
        EXPECT_EQ(op.error_text, std::strerror(EACCES));
    }
}

TEST(FileTree, ACopyIntoItsOwnSubFolderEnds) {
    scratch_folder dir("filetree_self");
    dir.write("B/a/1.txt", "1");
    dir.write("B/b/2.txt", "2");
    CFileTreeOperation op;
    // The target lies one level below the source, so the budget is 1. B lists a and b: entering a
    // uses the budget up, 1.txt is copied there, the new B inside a is skipped, and so is b
    // afterwards.
    ASSERT_TRUE(op.CopyTree(dir.root / "B", dir.root / "B" / "a")) << op.error_text;
    // The budget of one level lets the copy enter the first sub-folder only.
    EXPECT_TRUE(fs::is_directory(dir.root / "B/a/B/a"));
    EXPECT_FALSE(fs::exists(dir.root / "B/a/B/b"));
    EXPECT_EQ(op.descent_budget, -1);
}

TEST(FileTree, LinksPointingOutsideChangeNothingOutside) {
    scratch_folder dir("filetree_links");
    dir.write("outside/secret.txt", "secret");
    dir.write("src/B/a.txt", "a");
    fs::create_directory_symlink(dir.root / "outside", dir.root / "src/B/linked");
    fs::create_symlink(dir.root / "outside/secret.txt", dir.root / "src/B/s.txt");
    CFileTreeOperation op;
    // The parent of src/B is src, not the target, so this is a real copy into a new B and not the
    // early return.
    ASSERT_TRUE(op.CopyTree(dir.root / "src/B", dir.root)) << op.error_text;
    EXPECT_EQ(tree_of(dir.root / "B"), (std::vector<std::string>{"a.txt"}));  // links are not copied
    // A link in the target where a file goes fails the copy; its target stays.
    fs::create_directories(dir.root / "dst/B");
    // dst/B is reused, so the copy gets as far as a.txt, where opening the link for writing fails.
    fs::create_symlink(dir.root / "outside/secret.txt", dir.root / "dst/B/a.txt");
    EXPECT_FALSE(op.CopyTree(dir.root / "src/B", dir.root / "dst"));
    EXPECT_EQ(file_bytes(dir.root / "outside/secret.txt"), "secret");
    // Deleting the tree removes the links, not what they point to.
    EXPECT_NE(DeleteFolderRecursive(dir.root / "src"), 0);
    // The trailing "/" makes no difference to the deletion.
    EXPECT_NE(DeleteFolderRecursive(dir.root / "dst/"), 0);
    EXPECT_FALSE(fs::exists(dir.root / "src"));
    EXPECT_EQ(tree_of(dir.root / "outside"), (std::vector<std::string>{"secret.txt"}));
    // A folder path that is itself a link is not deleted through.
    fs::create_directory_symlink(dir.root / "outside", dir.root / "alias");
    EXPECT_EQ(DeleteFolderRecursive(dir.root / "alias"), 0);
    EXPECT_EQ(file_bytes(dir.root / "outside/secret.txt"), "secret");
}

TEST(FolderDelete, RemovesNestedTreesAndReportsMissingFolders) {
    scratch_folder dir("folderdelete");
    dir.write("w/a/b/c.txt", "c");
    dir.write("w/a/d.txt", "d");
    dir.write("w/e.txt", "e");
    // Without write permission on the folder an ordinary user cannot unlink c.txt, so the deletion
    // succeeds only if it deals with the mode first; the superuser is not held back by it.
    chmod((dir.root / "w/a/b").c_str(), 0555);  // a folder that cannot be written
    EXPECT_NE(DeleteFolderRecursive(dir.root / "w"), 0);
    EXPECT_FALSE(fs::exists(dir.root / "w"));
    // A folder that is already gone gives 0, and so does a plain file below, which stays.
    EXPECT_EQ(DeleteFolderRecursive(dir.root / "w"), 0);
    dir.write("file", "f");
    EXPECT_EQ(DeleteFolderRecursive(dir.root / "file"), 0);
    EXPECT_TRUE(fs::exists(dir.root / "file"));
}

}  // namespace
