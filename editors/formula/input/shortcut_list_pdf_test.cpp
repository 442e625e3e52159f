// The shortcut list beside the program, written at build time from the
// built-in table: a sound PDF (qpdf) whose text (pdftotext) lists the
// commands with their keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editors/formula/input/shortcut_manager.h"

namespace {

std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    char buf[512];
    while (f && fgets(buf, sizeof buf, f))
        out += buf;
    const int s = f ? pclose(f) : -1;
    if (status) *status = s;
    return out;
}

}  // namespace

TEST(ShortcutList, TheBuiltInTableAsAPdfBesideTheProgram) {
    const auto pdf = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "ShortcutKeyDefault.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    int status = -1;
    const std::string check = run("qpdf --check '" + pdf.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    const std::string text = run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    for (const char* expected : {"ショートカットキー一覧", "シグマ", "Ctrl + G", "分数", "Ctrl + /", "中学", "mol"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(zs_shortcut_text(0x47, 0, 1, 1), "Ctrl + Alt + G");
    EXPECT_EQ(zs_shortcut_text(0xDC, 1, 0, 1), "Ctrl + Shift + \\");
    EXPECT_EQ(zs_shortcut_text(0, 0, 0, 1), "");
}
