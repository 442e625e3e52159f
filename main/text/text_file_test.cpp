#include "main/text/text_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ReadTextFile : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "read_text_file";
    void SetUp() override { std::filesystem::create_directories(dir); }
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

TEST_F(ReadTextFile, ByteOrderMarkAndNewlines) {
    struct {
        std::string bytes, text, newline;
        int bom;
    } cases[] = {
        {"\xEF\xBB\xBFx", "x", "", 1},
        {"\xEF\xBF\xBE"
         "a\nb",
         "a\nb", "\n", 1},
        {"a\rb\r\nc", "a\rb\r\nc", "\r\n", 0},
        {"a\rb", "a\rb", "\r", 0},
        {"\xE3\x81\x82\n", "\xE3\x81\x82\n", "\n", 0},
    };
    int i = 0;
    for (const auto& t : cases) {
        auto p = write("case" + std::to_string(i++) + ".txt", t.bytes);
        std::string text, newline = "?", msg;
        int bom = -1;
        ASSERT_EQ(read_text_file(text, p, newline, bom, msg), 0) << msg;
        EXPECT_EQ(text, t.text);
        EXPECT_EQ(newline, t.newline);
        EXPECT_EQ(bom, t.bom);
    }
}

TEST_F(ReadTextFile, Failures) {
    std::string text = "kept", newline, msg;
    int bom = 0;
    auto empty = write("empty.txt", "");
    EXPECT_EQ(read_text_file(text, empty, newline, bom, msg), -1);
    EXPECT_EQ(msg, "File \"" + empty.string() + "\" is empty!");

    auto binary = write("binary.txt", std::string("ab\0c", 4));
    EXPECT_EQ(read_text_file(text, binary, newline, bom, msg), -1);
    EXPECT_EQ(msg, "File \"" + binary.string() + "\" is a binary file!");

    auto missing = dir / "missing.txt";
    EXPECT_EQ(read_text_file(text, missing, newline, bom, msg), -1);
    EXPECT_EQ(msg, "(5)Can't open \"" + missing.string() + "\" as input!(1)");

    // A folder opens but cannot be read.
    EXPECT_EQ(read_text_file(text, dir, newline, bom, msg), -1);
    EXPECT_EQ(msg, "Can't read \"" + dir.string() + "\"\n");
    EXPECT_EQ(text, "kept");
}

}  // namespace
