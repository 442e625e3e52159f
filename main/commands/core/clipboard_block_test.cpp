#include "main/commands/core/clipboard_block.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "main/commands/core/clipboard_sources.h"
#include "main/document/records/scrambler.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

namespace {

uint32_t le32(const std::string& b, std::size_t at) {
    const auto* u = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

struct temp_root {
    fs::path root;
    temp_root() {
        root = fs::temp_directory_path() / ("commands_block_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Temp" / "0042" / "Original" / "Parts" / "90000001_D");
        fs::create_directories(root / "Temp" / "0042" / "0042");
    }
    ~temp_root() { fs::remove_all(root); }
    fs::path work() const { return root / "Temp"; }
};

}  // namespace

TEST(ClipboardBlock, LaidOutByteForByte) {
    const std::string fragment =
        "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />式<mobj id=\"90000001_frm001\" />";
    const std::string lists = "<cf mondai=90000001>/w/Temp/0042/Original/Parts/90000001_D/frm001</cf>";
    std::string block, msg;
    ASSERT_EQ(BuildClipboardBlock(fragment, "/w/Temp/0042", lists, block, msg), 0) << msg;
    std::string scrambled;
    ASSERT_EQ(scramble_text(fragment, scrambled), 0);
    const std::size_t n = scrambled.size(), u = lists.size() + 1;
    ASSERT_EQ(block.size(), n + 1 + 4 + 2048 + u);
    EXPECT_EQ(block.substr(0, n), scrambled);
    EXPECT_EQ(block[n], '\0');
    EXPECT_EQ(le32(block, n + 1), n + u + 2053);
    EXPECT_EQ(std::string(block.c_str() + n + 5), "/w/Temp/0042");
    EXPECT_EQ(block.substr(n + 2053), lists + '\0');
    EXPECT_EQ(BlockPlainText(block), scrambled);

    text_clipboard_block back;
    ASSERT_EQ(ReadClipboardBlock(block, back), 1);
    EXPECT_EQ(back.source_folder, "/w/Temp/0042");
    EXPECT_EQ(back.part_lists, lists);
    EXPECT_TRUE(back.has_lists);
    std::string text;
    ASSERT_EQ(UnscrambleBlockText(back.scrambled, text, msg), 0);
    EXPECT_EQ(text, fragment);
    const std::vector<part_list_entry> entries = ParsePartLists(back.part_lists);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].image);
    EXPECT_EQ(entries[0].problem, "90000001");
    EXPECT_EQ(entries[0].path, "/w/Temp/0042/Original/Parts/90000001_D/frm001");
}

TEST(ClipboardBlock, EmptyFragmentAndForeignBytes) {
    std::string block, msg;
    ASSERT_EQ(BuildClipboardBlock("", "/w/Temp/0042", "", block, msg), 0);
    ASSERT_EQ(block.size(), 2054u);  // zero, size, folder, the lists' zero
    EXPECT_EQ(block[0], '\0');
    EXPECT_EQ(le32(block, 1), 2054u);

    // The size field is the only marker: off by one, cut short or absent is
    // plain text.
    text_clipboard_block out;
    EXPECT_EQ(ReadClipboardBlock(block, out), 1);
    std::string longer = block + 'x';
    EXPECT_EQ(ReadClipboardBlock(longer, out), 0);
    EXPECT_EQ(ReadClipboardBlock(block.substr(0, 4), out), 0);
    EXPECT_EQ(ReadClipboardBlock("plain text", out), 0);
    EXPECT_EQ(ReadClipboardBlock("", out), 0);
    EXPECT_EQ(ReadClipboardBlock(std::string(1, '\0'), out), 0);
    // The block of the block commands: the fields up to the folder only.
    std::string bare = block.substr(0, 2053);
    bare[1] = char(2053 & 0xFF);
    bare[2] = char(2053 >> 8);
    ASSERT_EQ(ReadClipboardBlock(bare, out), 1);
    EXPECT_FALSE(out.has_lists);
    EXPECT_EQ(out.part_lists, "");

    // A fragment that is not UTF-8 builds nothing.
    EXPECT_EQ(BuildClipboardBlock("\xff\xfe", "/w", "", block, msg), -1);
    EXPECT_EQ(msg, message_text(85));
    EXPECT_EQ(UnscrambleBlockText("", out.scrambled, msg), -1);
}

TEST(ClipboardBlock, SourcesAcceptedOnlyBelowTheWorkRoot) {
    temp_root t;
    const fs::path work = t.work();
    const std::string own = (work / "0042").string();
    fs::create_directories(t.root / "elsewhere" / "Original");
    fs::create_symlink(t.root / "elsewhere", work / "0043");
    fs::create_symlink(t.root / "elsewhere" / "Original", work / "0042" / "Linked");
    std::ofstream(work / "0042" / "Original" / "Parts" / "90000001_D" / "frm001.emf") << "emf";
    fs::create_symlink(work / "0042" / "Original" / "Parts" / "90000001_D" / "frm001.emf",
                       work / "0042" / "Original" / "Parts" / "90000001_D" / "frm002.emf");

    struct folder_case {
        std::string text;
        int result;
    } folders[] = {
        {own, 0},
        {(t.root / "elsewhere").string(), -1},  // outside the work root
        {(work / "0043").string(), -1},         // a linked folder
        {(work / "0042" / "..").string(), -1},  // not one name of digits
        {(work / "00x2").string(), -1},
        {work.string() + "/", -1},
        {(work / "0099").string(), -1},  // no such folder
        {(work / "0042" / "Original").string(), -1},
        {(work / "0042" / "0042").string(), 0},         // a program's folder in its work root
        {(work / "0043" / "Original").string(), -1},   // through a linked work root
        {(work / "0042" / "00x2").string(), -1},
    };
    for (const folder_case& c : folders) {
        fs::path folder;
        std::string msg;
        EXPECT_EQ(CheckSourceFolder(work, c.text, folder, msg), c.result) << c.text;
        if (c.result != 0) {
            EXPECT_EQ(msg, message_text(198)) << c.text;
        }
    }

    const fs::path folder = work / "0042";
    const std::string parts = own + "/Original/Parts/90000001_D/";
    struct path_case {
        std::string text;
        int result;
        path_kind kind;
    } paths[] = {
        {parts + "frm001.emf", 0, PATH_FILE},
        {parts + "frm002.emf", 0, PATH_LINK},   // a linked file
        {own + "/Linked/x.png", 0, PATH_LINK},  // through a linked folder
        {parts + "frm009.emf", 0, PATH_MISSING},
        {parts + "../../../../../elsewhere/x", -1, PATH_ERROR},
        {parts + "./frm001.emf", -1, PATH_ERROR},
        {own + "//x", -1, PATH_ERROR},
        {(t.root / "elsewhere" / "x").string(), -1, PATH_ERROR},
        {own + "0/x", -1, PATH_ERROR},
    };
    for (const path_case& c : paths) {
        fs::path file;
        std::string msg;
        EXPECT_EQ(CheckSourcePath(folder, c.text, file, msg), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(SourceFileKind(folder, file), c.kind) << c.text;
        }
    }

    EXPECT_TRUE(is_problem_id_text("90000001"));
    EXPECT_FALSE(is_problem_id_text("9000001"));
    EXPECT_FALSE(is_problem_id_text("9000000a"));
    EXPECT_TRUE(is_part_name("frm003"));
    EXPECT_FALSE(is_part_name("frm003/../../x"));
    EXPECT_FALSE(is_part_name("frm"));
}
