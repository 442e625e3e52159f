// The shortcut list beside the program, written at build time from the
// built-in table: a sound PDF (qpdf) whose text (pdftotext) lists the
// commands with their keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editors/formula/input/shortcut_manager.h"
#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"


TEST(ShortcutList, TheBuiltInTableAsAPdfBesideTheProgram) {
    const auto pdf = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "ShortcutKeyDefault.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    scratch_folder dir("shortcut_list_pdf");
    const tool_run check = run_tool("/usr/bin/qpdf", {"--check", pdf.string()}, dir.root);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const std::string text = run_tool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}, dir.root).out;
    for (const char* expected : {"ショートカットキー一覧", "シグマ", "Ctrl + G", "分数", "Ctrl + /", "中学", "mol"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(zs_shortcut_text(0x47, 0, 1, 1), "Ctrl + Alt + G");
    EXPECT_EQ(zs_shortcut_text(0xDC, 1, 0, 1), "Ctrl + Shift + \\");
    EXPECT_EQ(zs_shortcut_text(0, 0, 0, 1), "");
}
