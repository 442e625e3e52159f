#include "main/builder/frame_rewrite.h"

#include <gtest/gtest.h>

#include "main/document/records/view_state.h"
#include "main/document/records/print_style.h"

namespace {

TEST(FrameRewrite, ModeNewAndShowSwitch) {
    std::string out;
    remove_mode_new("<frame mode=\"new\"  show=\"1\">", out);
    EXPECT_EQ(out, "<frame  show=\"1\">");
    remove_mode_new("<frame show=\"1\">", out);
    EXPECT_EQ(out, "<frame show=\"1\">");
    switch_frame_show(out, "<frame show=\"0\"><p/></frame><frame show=\"0\">", 1);
    EXPECT_EQ(out, "<frame show=\"1\"><p/></frame><frame show=\"1\">");
    switch_frame_show(out, out, 0);
    EXPECT_EQ(out, "<frame show=\"0\"><p/></frame><frame show=\"0\">");
}

TEST(FrameRewrite, SeqAndShow) {
    std::string out = "untouched";
    EXPECT_EQ(set_frame_seq(3, "\r\n<frame mondai-id=\"00012345\" type=\"mondai\" show=\"1\">", out, 1), 0);
    EXPECT_EQ(out, "<frame mondai-id=\"00012345\" seq=\"3\" type=\"mondai\" show=\"1\">");
    EXPECT_EQ(set_frame_seq(3, "<frame mondai-id=\"00012345\" type=\"mondai\" show=\"1\" seq=\"1\">", out, 1),
              0);
    EXPECT_EQ(out, "<frame mondai-id=\"00012345\" type=\"mondai\" show=\"1\" seq=\"3\">");
    EXPECT_EQ(set_frame_show(0, "<frame type=\"kaito\" mondai-id=\"00012345\" seq=\"2\">", out, 0), 0);
    EXPECT_EQ(out, "<frame type=\"kaito\" mondai-id=\"00012345\" show=\"0\" seq=\"2\">");
    EXPECT_EQ(set_frame_show(1, "<frame seq=\"1\" mondai-id=\"00012345\">", out, 1), 0);
    EXPECT_EQ(out, "<frame seq=\"1\" mondai-id=\"00012345\" show=\"1\">");
    out = "untouched";
    EXPECT_EQ(set_frame_seq(2, "<frame type=\"kotae\" mondai-id=\"00012345\">", out, 0), -1);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(set_seq_attribute(out, "<frame type=\"kotae\" mondai-id=\"00012345\" show=\"1\">", 4), 0);
    EXPECT_EQ(out, "<frame type=\"kotae\" mondai-id=\"00012345\" seq=\"4\" show=\"1\">");
    EXPECT_EQ(set_seq_attribute(out, out, 12), 0);
    EXPECT_EQ(out, "<frame type=\"kotae\" mondai-id=\"00012345\" seq=\"12\" show=\"1\">");
}

TEST(FrameRewrite, SpaceBefore) {
    varno_style s;
    s.gyokan = 5, s.size = 10.5f, s.daimon_gap2 = 1.0f, s.shomon_gap = 2, s.daimon_gap1 = 3;
    const std::string frame = "<frame space-before=\"7.75pt\" show=\"1\">";
    struct {
        int type;
        const char* value;
    } cases[] = {{1, "15.50"}, {0, "0.00"}, {2, "31.00"}, {5, "46.50"}, {3, "7.75"}, {9, "7.75"}};
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(set_frame_space(frame, s, out, c.type), 0);
        EXPECT_EQ(out, "<frame space-before=\"" + std::string(c.value) + "pt\" show=\"1\">") << c.type;
    }
    std::string out = "untouched";
    EXPECT_EQ(set_frame_space("<frame show=\"1\">", s, out, 1), -1);
    EXPECT_EQ(out, "untouched");
}

TEST(FrameRewrite, FrameNumber) {
    worksheet_view_state view;
    view.runs.numbers_as_text = 7;
    const std::string mark = "<number-s type=\"major\" aster=\"false\" />(1)<number-e />";
    std::string out;
    const std::string text_frame = "<frame type=\"text\"><p>x</p></frame>";
    update_frame_number(view, text_frame, nullptr, out, mark);
    EXPECT_EQ(out, text_frame);
    EXPECT_EQ(view.runs.numbers_as_text, 0);

    update_frame_number(
        view,
        "<frame mondai-id=\"00000001\" mode=\"new\" type=\"mondai\">\r\n<p><pend /></p><p>問</p>"
        "</frame>",
        nullptr, out, mark);
    EXPECT_EQ(out, "<frame mondai-id=\"00000001\" mode=\"new\" type=\"mondai\" edit-flg=\"1\">\r\n<p>" +
                       mark + "問</p></frame>");

    // An existing run gets the new number and keeps its asterisk; the source
    // line follows it in a paragraph break of its own.
    const std::string source = "<source-s />本<source-e />";
    update_frame_number(
        view,
        "<frame mondai-id=\"00000001\" type=\"mondai\" edit-flg=\"1\"><p><number-s type=\"major\" "
        "aster=\"true\" />(4)*<number-e />問</p></frame>",
        &source, out, mark);
    EXPECT_EQ(out,
              "<frame mondai-id=\"00000001\" type=\"mondai\" edit-flg=\"1\"><p><number-s type=\"major\" "
              "aster=\"true\" />(1)*<number-e />" +
                  source + "</p><p margin-left=\"1em\" src=\"1\">問</p></frame>");

    // Answer frames without a run get one at the start of their paragraph.
    update_frame_number(view, "<frame type=\"kotae\" mondai-id=\"00000001\"><p indent=\"1\">答</p></frame>",
                        nullptr, out, mark);
    EXPECT_EQ(out, "<frame type=\"kotae\" mondai-id=\"00000001\" edit-flg=\"1\"><p indent=\"1\">" + mark +
                       "答</p></frame>");
}

TEST(FrameRewrite, EmValue) {
    EXPECT_EQ(format_em_value(1.5f), "1.5em");
    EXPECT_EQ(format_em_value(2), "2.0em");
    EXPECT_EQ(char_to_wstring(u'問'), u"問");
}

}  // namespace
