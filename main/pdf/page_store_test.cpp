// Page storing: the lines kept with a stored page are the lines its text
// reads as, for pages of every kind of line, with formula and figure parts
// put in, and a NUL in a part's text ending what is read.
#include <gtest/gtest.h>

#include "main/pdf/page_store.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_test_support.h"
#include "platform/emf/emf_recorder.h"

namespace {

struct read_line {
    int code;
    std::string name, operands;
    bool operator==(const read_line&) const = default;
};

// The page's text read line by line, as the readers of the text read it.
std::vector<read_line> lines_of_text(const std::string& text) {
    std::vector<read_line> out;
    std::size_t pos = 0;
    std::string_view name, operands;
    while (split_command_line(text, pos, name, operands))
        out.push_back({lookup_command(name), std::string(name), std::string(operands)});
    return out;
}

std::vector<read_line> kept_lines(const folioset_page& page) {
    std::vector<read_line> out;
    for (const page_command& c : page.lines)
        out.push_back({c.code, std::string(c.name(page.text)), std::string(c.operands(page.text))});
    return out;
}

struct PageStore : ::testing::Test {
    test_folder scratch{current_test_name().c_str()};
    std::string msg;

    // A picture of a filled box and a text, saved as a part.
    std::filesystem::path part(const char* name, std::u16string_view text) {
        emf_recorder rec;
        rec.set_map_mode(GDI_MM_HIMETRIC);
        rec.fill_rect({100, 100, 500, 430}, {GDI_BS_SOLID, 0x336699, 0});
        if (!text.empty()) rec.text_out(120, 120, text);
        const std::filesystem::path path = scratch.root / name;
        EXPECT_EQ(rec.save(path, msg), 0) << msg;
        return path;
    }
};

TEST_F(PageStore, TheLinesKeptWithAStoredPageAreTheLinesOfItsText) {
    const std::filesystem::path box = part("frm001.emf", u"x");
    const std::string place = "place\t30.00\t15.00\t" + box.string() + "\t1\r\n";
    const std::string missing = "place\t30.00\t15.00\t" + (scratch.root / "none.emf").string() + "\t1\r\n";
    const std::string pages[] = {
        // Commands with and without operands, a name that is no command,
        // empty operands, LF and CR line ends and empty lines.
        "gsave\r\nsetfont\tＭＳ 明朝\t10.50\tnormal\r\nmoveto\t1.00\t2.00\r\nshow\tあ\r\n\r\nbogus\tx\ty\n"
        "setgray\t\rfill\r\n\n\nstroke",
        // Parts put in after a font was set, a part whose file is missing,
        // and lines after them.
        "setfont\tＭＳ 明朝\t10.50\tbold\r\nmoveto\t10\t10\r\n" + place + "moveto\t10\t40\r\n" + place +
            missing + "show\tい\r\ngrestore\r\n",
        // A NUL ends the page's text.
        std::string("moveto\t1\t2\r\nshow\tう\r\n") + '\0' + "show\tえ\r\n",
    };
    folioset_ctx ctx;
    init_pdf_context(ctx, scratch.root / "out.pdf");
    for (const std::string& text : pages)
        ASSERT_EQ(CreatePage(ctx, 595, 842, text, msg), 1) << msg;
    ASSERT_EQ(ctx.pages.size(), std::size(pages));
    for (const folioset_page& page : ctx.pages) {
        EXPECT_FALSE(page.lines.empty());
        EXPECT_EQ(kept_lines(page), lines_of_text(page.text)) << page.text;
        std::vector<page_command> scratch_lines;
        EXPECT_EQ(&page_lines(page, scratch_lines), &page.lines);
    }
    // The parts' own commands are among the lines.
    EXPECT_GT(ctx.pages[1].lines.size(), lines_of_text(pages[1]).size());
    // A page made without storing is read from its text.
    const folioset_page made{595, 842, "moveto\t1\t2\r\nlineto\t3\t4\r\n", {}};
    std::vector<page_command> scratch_lines;
    const std::vector<page_command>& read = page_lines(made, scratch_lines);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].code, CMD_LINETO);
    EXPECT_EQ(read[1].operands(made.text), "3\t4");
}

TEST_F(PageStore, APartWhoseTextHoldsANulEndsTheLinesAsItEndsTheReading) {
    folioset_ctx ctx;
    init_pdf_context(ctx, scratch.root / "out.pdf");
    const std::filesystem::path p = part("frm002.emf", std::u16string(u"a\0b", 3));
    const std::string text = "moveto\t10\t10\r\nplace\t30\t15\t" + p.string() + "\t1\r\nshow\tお\r\n";
    ASSERT_EQ(CreatePage(ctx, 595, 842, text, msg), 1) << msg;
    const folioset_page& page = ctx.pages.front();
    EXPECT_EQ(kept_lines(page), lines_of_text(page.text));
}

}  // namespace
