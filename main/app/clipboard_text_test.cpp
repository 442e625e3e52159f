#include "main/app/clipboard_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "main/document/records/scrambler.h"

namespace fs = std::filesystem;

namespace {

struct temp_folder {
    fs::path path;
    temp_folder() {
        char t[] = "/tmp/clip-test-XXXXXX";
        path = ::mkdtemp(t);
    }
    ~temp_folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

clipboard_content text_clip(const std::string& text) {
    clipboard_content c;
    c.readable = true;
    c.text_block = text + '\0';
    return c;
}

}  // namespace

TEST(ClipboardText, ForeignTextUpToTheLimit) {
    temp_folder dir;
    std::u16string out;
    clipboard_content closed;
    EXPECT_EQ(clipboard_plain_text(closed, dir.path, out), 90);
    EXPECT_EQ(clipboard_plain_text(text_clip(std::string(49152, 'a')), dir.path, out), 171);  // 49,153 with its zero
    EXPECT_EQ(out, u"");
    EXPECT_EQ(clipboard_plain_text(text_clip(std::string(49151, 'a')), dir.path, out), 0);
    EXPECT_EQ(out.size(), 49151u);
    clipboard_content wide = text_clip("x");
    wide.unicode = u"数学の問題";
    EXPECT_EQ(clipboard_plain_text(wide, dir.path, out), 0);
    EXPECT_EQ(out, u"数学の問題");
    EXPECT_EQ(clipboard_plain_text(text_clip("<p>abc</p>"), dir.path, out), 0);
    EXPECT_EQ(out, u"<p>abc</p>");  // foreign text keeps its tags
}

TEST(ClipboardText, OwnBlocksArriveAsPlainText) {
    temp_folder dir;
    const fs::path file = dir.path / "s.txt";
    ASSERT_EQ(write_scrambled_text("<p>二次<font size=\"12\"/>関数</p>", file), 0);
    std::ifstream f(file, std::ios::binary);
    const std::string scrambled((std::istreambuf_iterator<char>(f)), {});
    clipboard_content own;
    own.readable = true;
    own.text_block = make_own_text_block(scrambled);
    EXPECT_EQ(is_own_text_block(*own.text_block), 1);
    std::u16string out;
    EXPECT_EQ(clipboard_plain_text(own, dir.path, out), 0);
    EXPECT_EQ(out, u"二次関数");
    EXPECT_FALSE(fs::exists(dir.path / "tmpdec.dat"));
    // Without the whole trailing field, or with another size, it is foreign text.
    std::string cut = *own.text_block;
    cut.resize(cut.size() - 1);
    EXPECT_EQ(is_own_text_block(cut), 0);
    std::string other = *own.text_block;
    other[scrambled.size() + 1] ^= 1;
    EXPECT_EQ(is_own_text_block(other), 0);
    EXPECT_EQ(is_own_text_block(scrambled), 0);
}
