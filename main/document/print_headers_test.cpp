#include "main/document/print_headers.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintHeaders, DocumentFramesKeepTheirBreaks) {
    PrintHeaderSet set;
    CollectDocumentFrames(
        set,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n"
        "<frame type=\"MONDAI\" mondai-id=\" 00000012 \" seq=\"3\"><p>a</p></frame><cbreak />\r\n"
        "<frame type=\"kotae\"><p>b</p></frame>\r\n<pgbreak />\r\n"
        "<frame type=\"odd\"><p>c</p></frame><pgbreak />"
        "<frame show=\"1\"><p>d</p></frame></fctext>");
    ASSERT_EQ(set.frames.size(), 4u);
    EXPECT_EQ(set.frames[0].frameXml,
              u"<frame type=\"MONDAI\" mondai-id=\" 00000012 \" seq=\"3\"><p>a</p></frame><cbreak />");
    EXPECT_EQ(set.frames[0].kind, 2);
    EXPECT_EQ(set.frames[0].mondaiId, 12);
    EXPECT_EQ(set.frames[0].seq, 3);
    EXPECT_EQ(set.frames[1].frameXml, u"<frame type=\"kotae\"><p>b</p></frame>");
    EXPECT_EQ(set.frames[1].kind, 14);
    EXPECT_EQ(set.frames[2].frameXml, u"<frame type=\"odd\"><p>c</p></frame><pgbreak />");
    EXPECT_EQ(set.frames[2].kind, 2);
    EXPECT_EQ(set.frames[3].kind, 0);

    CollectDocumentFrames(set, "<fctext></fctext>");
    EXPECT_TRUE(set.frames.empty());
}

TEST(PrintHeaders, FrameKinds) {
    EXPECT_EQ(FrameKindFromName(u"PtHeader"), 20);
    EXPECT_EQ(FrameKindFromName(u"s-ko-footer"), 18);
    EXPECT_EQ(FrameKindFromName(u"見出し"), 2);
    EXPECT_EQ(GetFrameKind(u"<frame type=\" \">"), 0);
    EXPECT_EQ(GetFrameSeq(u"<frame seq=\"x\">"), 0);
    PrintHeaderSet fresh;
    EXPECT_EQ(fresh.lastFrameKind, -1);
    EXPECT_EQ(fresh.treeEdited, 0);
}

}  // namespace
