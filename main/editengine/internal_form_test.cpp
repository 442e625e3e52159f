/*
 * Compares the internal form of small literal documents byte for byte, or checks the result code
 * and message. Each text character inside a frame becomes nine: a five-digit position and four hex
 * digits of its code. Tags stay, and those that take a position carry it as moji-id from the same
 * count. The last test calls fcmini_int_xml directly, to choose the output room and the starting
 * message itself.
 */
#include "main/editengine/internal_form.h"

#include <gtest/gtest.h>

namespace {

// Returns the output even after a failure. The room is nine bytes per input byte, since one ASCII
// character grows to nine, plus one for the terminator.
std::string internal(std::string_view doc, int expected_result = 0, std::string* msg_out = nullptr) {
    std::string out, msg;
    int r = fcmini_int_xml(doc, out, doc.size() * 9 + 1, msg);
    EXPECT_EQ(r, expected_result) << msg;
    if (msg_out) *msg_out = msg;
    return out;
}

TEST(InternalForm, ExampleOfTheFormat) {
    // The entity counts as one character, 0026 at position 2, so the paragraph's end takes
    // position 4 in the added pend tag.
    EXPECT_EQ(
        internal("<frame type=\"text\"><p>A&amp;B</p></frame>"),
        "<frame type=\"text\" id=\"f001\"><p>000010041000020026000030042<pend moji-id=\"4\" /></p></frame>");
}

TEST(InternalForm, ObjectsParagraphEndsAndEscapes) {
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n"
        "<frame type=\"mondai\" mondai-id=\"00012345\">\r\n<p>あ&lt;<tab />x<mobj id=\"00012345_frm001\" "
        "/><font name=\"Kelda Roman\" /><kakomi>b</kakomi></p>\r\n<para>&gt;\rc</para><p></p></frame>\r\n"
        "<pgbreak />\r\n<frame><p><tab/><figure src=\"a.png\"/></p></frame>\r\n</fctext>\r\n";
    // Line breaks between frames survive, but the pairs inside a frame vanish; the lone "\r" in
    // the para stays, as 000D at position 10. The font tag takes no position, unlike tab, mobj,
    // kakomi and figure. The count runs on across paragraphs and restarts in the second frame.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n"
        "<frame type=\"mondai\" mondai-id=\"00012345\" id=\"f001\">"
        "<p>000013042"  // あ
        "00002003C"     // <
        "<tab moji-id=\"3\" />"
        "000040078"  // x
        "<mobj id=\"00012345_frm001\" moji-id=\"5\" />"
        "<font name=\"Kelda Roman\" />"
        "<kakomi moji-id=\"6\">000070062</kakomi>"
        "<pend moji-id=\"8\" /></p>"
        "<para>00009003E00010000D000110063<pend moji-id=\"12\" /></para>"
        "<p><pend moji-id=\"13\" /></p></frame>\r\n"
        "<pgbreak />\r\n"
        "<frame id=\"f002\"><p><tab moji-id=\"1\" /><figure src=\"a.png\" moji-id=\"2\" /><pend "
        "moji-id=\"3\" /></p>"
        "</frame>\r\n</fctext>\r\n";
    EXPECT_EQ(internal(doc), expected);
}

TEST(InternalForm, FramesAndTheirEdges) {
    // An empty frame gets its id; the next frame counts from 1 again.
    EXPECT_EQ(internal("<frame></frame><frame><p></p></frame>"),
              "<frame id=\"f001\"></frame><frame id=\"f002\"><p><pend moji-id=\"1\" /></p></frame>");
    EXPECT_EQ(internal("<fctext><pbreak /></fctext>"), "<fctext><pbreak /></fctext>");
    // A frame without its end tag ends the frame processing.
    EXPECT_EQ(internal("<frame><p>a</p></frame><frame><p>b</p>"),
              "<frame id=\"f001\"><p>000010061<pend moji-id=\"2\" /></p></frame><frame><p>b</p>");
    // "&amp;" is unescaped first, so "&amp;lt;" is one "<".
    EXPECT_EQ(internal("<frame>&amp;lt;</frame>"), "<frame id=\"f001\">00001003C</frame>");
    // A "<" right before a tag and a ">" right after one are text.
    EXPECT_EQ(internal("<frame><<b>></frame>"), "<frame id=\"f001\">00001003C<b>00002003E</frame>");
    // A tag without its ">" is copied as it stands.
    EXPECT_EQ(internal("<frame>a<b</frame>"), "<frame id=\"f001\">000010061<b</frame>");
    // Frame numbers grow past three digits.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "<frame></frame>";
    EXPECT_NE(internal(many).find("<frame id=\"f1000\">"), std::string::npos);
}

TEST(InternalForm, PositionLimitOfAFrame) {
    std::string full = "<frame>" + std::string(kMaxMojiId, 'a') + "</frame>";
    std::string out = internal(full);
    // The last character sits at 99999, the highest position five digits can hold.
    EXPECT_NE(out.find("99999"
                       "0061</frame>"),
              std::string::npos);
    std::string msg;
    internal("<frame>" + std::string(kMaxMojiId + 1, 'a') + "</frame>", 1, &msg);
    EXPECT_EQ(msg, "M0180");
    internal("<frame>" + std::string(kMaxMojiId, 'a') + "<p></p></frame>", 1, &msg);
    EXPECT_EQ(msg, "M0180");  // the paragraph end needs a position too
}

TEST(InternalForm, Failures) {
    std::string out, msg = "as given";
    // A lone continuation byte is invalid UTF-8 and fails with msg untouched, which the preset
    // text makes visible.
    EXPECT_EQ(fcmini_int_xml("<frame>\x80</frame>", out, 1000, msg), 1);
    EXPECT_EQ(msg, "as given");
    // These bytes encode U+1F600, whose code does not fit in four hex digits.
    EXPECT_EQ(fcmini_int_xml("<frame>\xF0\x9F\x98\x80</frame>", out, 1000, msg), 1);
    EXPECT_EQ(msg, "This document contains some UCS-4 characters. Can't process.");
    const std::string doc = "<frame>ab</frame>";
    // 43 bytes of internal form need room for 44 with the terminator.
    EXPECT_EQ(fcmini_int_xml(doc, out, 43, msg), 1);
    EXPECT_EQ(msg, "Too short output string(fcmini_int_xml)");
    // The 43 bytes are 17 for the frame tag with its id, 18 for two characters and 8 for the end
    // tag.
    EXPECT_EQ(fcmini_int_xml(doc, out, 44, msg), 0);
    EXPECT_EQ(out.size(), 43u);
}

}  // namespace
