// The insert commands over the editing commands' menu sheet (a real
// worksheet document, composer and history, with its part folders in a
// data root of its own): a text file, a picture and a table at the caret,
// their refusals and messages, and the worksheet as it was after each
// refusal.
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/menu_edit_test_support.h"
#include "main/commands/image_insert.h"
#include "main/commands/table_insert.h"
#include "main/commands/text_encoding.h"
#include "main/commands/text_file_insert.h"
#include "main/editengine/wide_text.h"
#include "main/view/selection_lookups.h"

namespace fs = std::filesystem;

namespace {

struct insert_sheet {
    menu_sheet s;
    std::vector<int> messages;
    std::vector<int> answers;  // the next questions' answers (Yes first when empty)
    insert_command_env env;
    fs::path files = s.root.root / "files";

    insert_sheet() {
        fs::create_directories(files);
        env.commands = &s.commands;
        env.parts.segs = &s.ctx();
        env.parts.paths.problems = &s.d.problems;
        env.ui.message = [this](int n, const std::vector<std::string>&, int buttons) -> int {
            messages.push_back(n);
            if (buttons == SETTINGS_YES_NO) {
                const int a = answers.empty() ? SETTINGS_ANSWER_YES : answers.front();
                if (!answers.empty()) answers.erase(answers.begin());
                return a;
            }
            return SETTINGS_ANSWER_OK;
        };
        s.caret(s.at({u"二つ目"}) + 2, 1);
    }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path p = files / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    int last() const { return messages.empty() ? 0 : messages.back(); }
    // The width of the frame that holds the caret, 1/100 pt.
    int32_t frame_width() {
        const int frame = FindOwnerFrameSegment(s.ctx(), s.ctx().caret_rec.seg);
        return frame > 0 ? s.seg(frame).width : 0;
    }
};

std::string grey_png(uint32_t w, uint32_t h) {
    std::string rows;
    for (uint32_t y = 0; y < h; ++y) rows += std::string(1 + w, '\0');
    return png_file(w, h, 8, 0, "", "", rows);
}

}  // namespace

TEST(TextEncoding, TheScoresOfTheTests) {
    using namespace std::string_view_literals;
    EXPECT_EQ(IsAsciiText("abc"), 1.0);
    EXPECT_EQ(IsAsciiText("a\x80"sv), -1.0);
    EXPECT_EQ(Utf8Score("\xEF\xBB\xBF" "a"sv), 1.5);
    EXPECT_EQ(Utf8Score("あ"), 0.5);
    EXPECT_EQ(Utf8Score("\xE3\x81"sv), -1.0);
    EXPECT_EQ(IsIso2022JpText("\x1B$B"sv), 1.0);
    const std::string sjis = "\x82\xA0\x82\xA2";  // あい in code page 932
    EXPECT_EQ(ShiftJisScore(sjis), 1.0);
    EXPECT_NEAR(ShiftJisScore("\xB1"sv), 0.9, 1e-9);
    EXPECT_EQ(IsUtf8Text(sjis), 0);
    EXPECT_EQ(IsShiftJisText(sjis), 1);
    EXPECT_EQ(IsUtf8Text("あい"), 1);
    EXPECT_EQ(IsShiftJisText("あい"), 0);
    EXPECT_EQ(IsUtf8Text("\xFF\xFE" "a"sv), 0);
    EXPECT_EQ(IsShiftJisText("plain"), 1);
}

TEST(InsertTextFile, LinesBecomeParagraphsAndOneUndoRestoresTheWorksheet) {
    insert_sheet f;
    const std::string before = f.s.text();
    const fs::path file = f.write("NOTE.TXT", "一行目\r\nabc\r\n三行目");
    ASSERT_EQ(InsertTextFile(f.env, file, TEXT_ENCODING_UTF8), 1) << f.last() << f.s.last_shown();
    const std::u16string chars = composed_chars(f.s);
    EXPECT_NE(chars.find(u"二つ一行目↲abc↲三行目目の段落です。"), std::u16string::npos) << to_utf8(chars);
    EXPECT_NE(f.s.text().find("<font name=\"ＭＳ 明朝\" size=\"10.50pt\" />一行目"), std::string::npos)
        << f.s.text();
    EXPECT_NE(f.s.text().find("<font name=\"Kelda Roman\" size=\"10.50pt\" />abc"), std::string::npos);
    expect_sound(f.s, "three lines");
    f.s.undo();
    EXPECT_EQ(f.s.text(), before) << where_they_differ(f.s.text(), before);
}

TEST(InsertTextFile, RefusedFilesChangeNothing) {
    insert_sheet f;
    const std::string before = f.s.text();
    struct refusal {
        const char* name;
        std::string bytes;
        int encoding;
        int message;
    };
    const refusal cases[] = {
        {"note.text", "abc", TEXT_ENCODING_UTF8, 159},
        {"note", "abc", TEXT_ENCODING_UTF8, 159},
        {"big.txt", std::string(49153, 'a'), TEXT_ENCODING_UTF8, 160},
        {"empty.txt", "", TEXT_ENCODING_UTF8, 161},
        {"nul.txt", std::string("a\0b", 3), TEXT_ENCODING_UTF8, 177},
        {"sjis.txt", "\x82\xA0\x82\xA2", TEXT_ENCODING_UTF8, 177},  // Yes to M0176: no UTF-8 in it
    };
    for (const refusal& c : cases) {
        f.messages.clear();
        EXPECT_EQ(InsertTextFile(f.env, f.write(c.name, c.bytes), c.encoding), 0) << c.name;
        EXPECT_EQ(f.last(), c.message) << c.name;
        EXPECT_EQ(f.s.text(), before) << c.name;
    }
    EXPECT_EQ(f.messages.front(), 176) << "asked first";
    // No to the question: nothing more.
    f.messages.clear();
    f.answers = {SETTINGS_ANSWER_NO};
    EXPECT_EQ(InsertTextFile(f.env, f.write("sjis.txt", "\x82\xA0\x82\xA2"), TEXT_ENCODING_UTF8), 0);
    EXPECT_EQ(f.messages, std::vector<int>{176});
    // A file of exactly 48 KB is read.
    std::string text;
    EXPECT_EQ(ReadTextFileForInsert(f.write("full.txt", std::string(49152, 'a')), TEXT_ENCODING_UTF8, f.env.ui, text),
              0);
    EXPECT_EQ(text.size(), 49152u);
}

TEST(InsertTextFile, TheTextGoesInAsTypedAndTheChosenCodePageDecodes) {
    insert_sheet f;
    ASSERT_EQ(InsertTextFile(f.env, f.write("amp.txt", "a<b & c"), TEXT_ENCODING_UTF8), 1) << f.last();
    const std::u16string chars = composed_chars(f.s);
    EXPECT_NE(chars.find(u"a<b"), std::u16string::npos) << to_utf8(chars);
    EXPECT_NE(chars.find(u"&"), std::u16string::npos);
    EXPECT_NE(f.s.text().find("a&lt;b &amp; c"), std::string::npos);
    expect_sound(f.s, "escaped");
    // Shift-JIS read as chosen.
    insert_sheet g;
    ASSERT_EQ(InsertTextFile(g.env, g.write("sjis.txt", "\x82\xA0\x82\xA2"), TEXT_ENCODING_SJIS), 1) << g.last();
    EXPECT_NE(composed_chars(g.s).find(u"二つあい目"), std::u16string::npos);
}

// A text whose font tags make it longer than the edit context takes is
// refused, not cut.
TEST(InsertTextFile, ATaggedTextBeyondTheLimitIsRefused) {
    insert_sheet f;
    const std::string before = f.s.text();
    std::string mixed;
    while (mixed.size() + 4 <= 48000) mixed += "aあ";
    EXPECT_EQ(InsertTextFile(f.env, f.write("mixed.txt", mixed), TEXT_ENCODING_UTF8), 0);
    EXPECT_EQ(f.last(), 179);
    EXPECT_EQ(f.s.text(), before);
}

TEST(InsertTextFile, ARangeOverAFrameIsRefused) {
    insert_sheet f;
    f.s.select(f.s.at({u"二番"}), f.s.at({u"式"}));
    const std::string before = f.s.text();
    EXPECT_EQ(InsertTextFile(f.env, f.write("a.txt", "abc"), TEXT_ENCODING_UTF8), 0);
    EXPECT_EQ(f.last(), 185);
    EXPECT_EQ(f.s.text(), before);
}

TEST(InsertImage, APictureIsFittedCopiedAndNamedFree) {
    insert_sheet f;
    const int32_t width = f.frame_width();
    ASSERT_GT(width, 0);
    const fs::path png = f.write("pic.png", grey_png(960, 480));
    ASSERT_EQ(InsertImage(f.env, png), 1) << f.last() << f.s.last_shown();
    const fs::path folder = GetCaretPartsFolder(f.env.parts);
    EXPECT_TRUE(fs::exists(folder / "pic.png"));
    char want[128];
    std::snprintf(want, sizeof want, "<figure src=\"pic.png\" width=\"%.6fpt\" height=\"%.6fpt\" />", width / 100.0,
                  std::trunc(36000.0 * width / 72000.0) / 100.0);
    EXPECT_NE(f.s.text().find(want), std::string::npos) << want << "\n" << f.s.text();
    expect_sound(f.s, "picture");
    // The same file again gets the next free name.
    f.s.caret(f.s.at({u"段落"}), 1);
    ASSERT_EQ(InsertImage(f.env, png), 1) << f.last();
    EXPECT_TRUE(fs::exists(folder / "001_pic.png"));
    EXPECT_NE(f.s.text().find("src=\"001_pic.png\""), std::string::npos);
}

TEST(InsertImage, UnreadableOrTinyPicturesChangeNothing) {
    insert_sheet f;
    const std::string before = f.s.text();
    const fs::path folder = GetCaretPartsFolder(f.env.parts);
    std::string huge = grey_png(1, 1);
    // The header of a picture of 2^30 pixels.
    huge[16] = 0, huge[17] = 0, huge[18] = char(0x80), huge[19] = 0;
    huge[20] = 0, huge[21] = 0, huge[22] = char(0x80), huge[23] = 0;
    const std::pair<const char*, std::string> unreadable[] = {
        {"cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)}, {"huge.png", huge}, {"text.png", "not a picture"}};
    for (const auto& [name, bytes] : unreadable) {
        f.messages.clear();
        EXPECT_EQ(InsertImage(f.env, f.write(name, bytes)), 0) << name;
        EXPECT_EQ(f.last(), 85) << name;
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    EXPECT_EQ(InsertImage(f.env, f.write("dot.png", grey_png(1, 1))), 0);
    EXPECT_EQ(f.last(), 266);
    EXPECT_FALSE(fs::exists(folder / "dot.png"));
    EXPECT_EQ(f.s.text(), before);
}

// The copy comes first, under exactly the name the element carries; when
// the part folder cannot be made nothing is inserted.
TEST(InsertImage, TheCopyIsMadeFirstUnderTheElementsName) {
    insert_sheet f;
    ASSERT_EQ(InsertImage(f.env, f.write("a&b\"c.png", grey_png(96, 48))), 1) << f.last();
    const fs::path folder = GetCaretPartsFolder(f.env.parts);
    EXPECT_TRUE(fs::exists(folder / "a_b_c.png"));
    EXPECT_NE(f.s.text().find("<figure src=\"a_b_c.png\""), std::string::npos);
    expect_sound(f.s, "named copy");

    insert_sheet g;
    const std::string before = g.s.text();
    const fs::path parts = BuildPartsFolderPath(g.env.parts, 2, PART_CLASS_PROBLEM);
    fs::create_directories(parts.parent_path());
    std::ofstream(parts, std::ios::binary) << "a file where the folder goes";
    EXPECT_EQ(InsertImage(g.env, g.write("pic.png", grey_png(96, 48))), 0);
    EXPECT_EQ(g.last(), 85);
    EXPECT_EQ(g.s.text(), before);
}

TEST(InsertImage, AMetafileIsSizedByItsHeader) {
    insert_sheet f;
    const gdi_rect frame{0, 0, int32_t(96 * EMF_UNITS_PER_PIXEL), int32_t(48 * EMF_UNITS_PER_PIXEL)};
    emf_recorder rec(&frame);
    rec.move_to(0, 0);
    rec.line_to(10, 10);
    std::string msg;
    const fs::path emf = f.files / "drawing.emf";
    ASSERT_EQ(rec.save(emf, msg), 0) << msg;
    ASSERT_EQ(InsertImage(f.env, emf), 1) << f.last();
    EXPECT_NE(f.s.text().find("<figure src=\"drawing.emf\" width=\"72.000000pt\" height=\"36.000000pt\" />"),
              std::string::npos)
        << f.s.text();
}

TEST(InsertTable, ColumnsShareTheFrameWidth) {
    insert_sheet f;
    const int32_t width = f.frame_width();
    EXPECT_EQ(InsertTable(f.env, "0", "2"), 0);
    EXPECT_EQ(f.last(), 142);
    ASSERT_EQ(InsertTable(f.env, "3", "2"), 1) << f.s.last_shown();
    char want[64];
    std::snprintf(want, sizeof want, "colwidth=\"%.5fpt\"", double(float(width) / 100.0f / 3.0f));
    EXPECT_NE(f.s.text().find(want), std::string::npos) << want;
    EXPECT_NE(f.s.text().find("cols=\"3\""), std::string::npos);
    expect_sound(f.s, "table");
    // Counts beyond the limits are held to them.
    f.s.caret(f.s.at({u"表の後"}), 1);
    ASSERT_EQ(InsertTable(f.env, "31", "21"), 1) << f.s.last_shown();
    EXPECT_NE(f.s.text().find("cols=\"30\""), std::string::npos);
}
