/*
 * Checks the two rewrites that put a large problem's number into a frame text: one leaves nothing
 * but the number paragraph, the other sets a number paragraph before the existing content. Each
 * test makes its own number_sheet, which supplies the problem, the environment and the expected
 * mark. That mark comes from large_number_mark, so the tests pin where the mark goes and which
 * attributes stay, not how the mark itself looks.
 */
#include "main/builder/number_frames.h"

#include <gtest/gtest.h>

#include "main/builder/part_text.h"
#include "platform/text/encoding.h"
#include "tests/support/worksheet_sheet.h"

namespace {

struct number_sheet {
    sheet w;
    // Has to be declared after w, as does p: members are initialised in the order of their
    // declaration, and both are built from w.
    number_frame_env env{w.env, w.style, w.problems};
    Mondai& p = w.add("00000002");
    std::string only(const std::string& frame) { return ucs2_to_utf8(MakeNumberOnlyFrame(env, p, *utf8_to_ucs2(frame))); }
    std::string insert(const std::string& frame, int32_t k) {
        return ucs2_to_utf8(InsertNumberParagraph(env, p, *utf8_to_ucs2(frame), k));
    }
    std::string mark(int32_t k) {
        std::string out;
        id_set ids;
        worksheet_build b{out, w.style, w.problems, ids, w.env};
        return large_number_mark(b, p, k, "");
    }
};

}  // namespace

TEST(MakeNumberOnlyFrame, OneParagraphWithTheNumber) {
    number_sheet s;
    // The last paragraph's attributes are kept, its content and the seq go.
    EXPECT_EQ(s.only("<frame type=\"mondai\" mondai-id=\"00000002\" seq=\"2\"><p indent=\"1em\">a</p>"
                     "<p indent=\"-3em\">b<tab /> c</p></frame>"),
              "<frame type=\"mondai\" mondai-id=\"00000002\"><p indent=\"-3em\">" + s.mark(1) + "</p></frame>");
    // A frame ending with a table gets the hanging number paragraph.
    EXPECT_EQ(s.only("<frame type=\"kotae\" seq=\"1\"><p>a</p><table><tgroup /></table></frame>"),
              "<frame type=\"kotae\"><p margin-left=\"2em\" indent=\"-2.0em\">" + s.mark(1) + "</p></frame>");
}

TEST(InsertNumberParagraph, ANewFirstParagraph) {
    number_sheet s;
    EXPECT_EQ(s.insert("<frame type=\"kaito\" seq=\"3\"><p>x<tab /> y</p></frame>", 2),
              "<frame type=\"kaito\" seq=\"3\"><p margin-left=\"2em\" indent=\"-2.0em\">" + s.mark(2) +
                  "</p><p>x<tab /> y</p></frame>");
    // A frame without content comes back as it was.
    EXPECT_EQ(s.insert("<frame type=\"kaito\" seq=\"3\" />", 1), "<frame type=\"kaito\" seq=\"3\" />");
}
