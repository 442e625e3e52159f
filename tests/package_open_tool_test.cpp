// The package tool opens a saved worksheet in a second process as the
// program does: the same document, prints and part bytes, or M0087 while the
// first worksheet holds the file.
#include <gtest/gtest.h>

#include "main/document/package_test_support.h"
#include "main/text/messages.h"
#include "tests/support/run_tool.h"

namespace {

// One saved file is given to the tool twice, first while this process still has it open and then
// after its release, and the second run's output folder is compared with an opening made here.
TEST(PackageOpenTool, SecondProcessOpensWhatTheFirstSaved) {
    scratch_folder dir("PackageOpenTool");
    scoped_env vndb("VNdb", dir.root.string());
    LoadDataRootOverride();
    use_built_catalogue();
    fs::path root;
    std::string msg;
    ASSERT_EQ(GetUserDataFolder(root, msg), 0) << msg;
    package_worksheet w(root, "0001");
    fill_sample_worksheet(w);
    const fs::path target = dir.root / "sheet.vnus";
    ASSERT_EQ(w.doc.SavePackage(target, false), 1);
    // The archive is tested by a reader outside the program; the quotes keep a path with spaces as
    // one argument.
    ASSERT_EQ(std::system(("unzip -tqq '" + target.string() + "' >/dev/null").c_str()), 0);

    const fs::path tool = fs::path(VARNO_BIN_DIR) / "package-open";
    tool_run held = run_tool(tool, {target.string(), (dir.root / "held").string()}, dir.root);
    EXPECT_EQ(held.status, 1);
    // The text is looked up by number, so rewording the message does not break the check.
    EXPECT_NE(held.err.find(std::string(message_text(87))), std::string::npos) << held.err;

    // The saved document still holds the package open; without this close the next run would be
    // refused like the first.
    w.doc.m_packageFile.close();
    const fs::path out = dir.root / "opened";
    tool_run opened = run_tool(tool, {target.string(), out.string()}, dir.root);
    ASSERT_EQ(opened.status, 0) << opened.err;
    // The same as an opening in this process.
    package_worksheet here(root, "0003");
    ASSERT_EQ(here.doc.Open(target), 1);
    EXPECT_EQ(read_whole(out / "document.xml"), *here.doc.m_xmlText);
    EXPECT_EQ(read_whole(out / "prints.txt"), "1\tprint1\tanswer001.xml\n2\tprint2\tanswer002.xml\n");
    // Records count from zero, so index 1 is the second print, listed as print2 above.
    EXPECT_EQ(read_whole(out / "answer002.xml"), *here.prints.records[1].answer_text);
    const std::string parts = read_whole(out / "parts.txt");
    // A substring search, so other entries and their order do not matter.
    for (const char* p : {"Original/Parts/90000001_D/pic.png", "Original/Parts/90000002_D/frm001.zqd",
                          "Printhead/002/QuestHead/frm001.zqe"})
        EXPECT_NE(parts.find(p), std::string::npos) << p << "\n" << parts;
    EXPECT_EQ(read_whole(out / "work" / "Original" / "Parts" / "90000001_D" / "frm001.zqe"),
              read_whole(w.work / "Original" / "Parts" / "90000001_D" / "frm001.zqe"));
}

}  // namespace
