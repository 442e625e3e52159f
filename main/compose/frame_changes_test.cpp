// The frames an edit changed, frame by frame against the text composed
// before it.
#include <gtest/gtest.h>

#include "main/compose/frame_changes.h"

namespace {

std::string sheet(const std::vector<std::string>& frames) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
    for (const std::string& f : frames) text += f + "\r\n";
    return text + "</fctext>\r\n";
}

TEST(FrameChanges, FramesOfTheTextInOrder) {
    const std::string text = sheet({"<frame type=\"nombre\"><p>1</p></frame>", "<pbreak />",
                                    "<frame type=\"mondai\"><p>a&lt;b</p></frame>"});
    const std::vector<std::string_view> frames = document_frames(text);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "<frame type=\"nombre\"><p>1</p></frame>");
    EXPECT_EQ(frames[1], "<frame type=\"mondai\"><p>a&lt;b</p></frame>");
    EXPECT_TRUE(document_frames("<fctext><frame type=\"mondai\"><p>a</p></fctext>").empty());
}

TEST(FrameChanges, MarksTheFramesThatDiffer) {
    const std::string a = "<frame type=\"mondai\"><p>あいう</p></frame>";
    const std::string b = "<frame type=\"mondai\" space-before=\"5pt\"><p>かき</p></frame>";
    const std::string c = "<frame type=\"kaito\"><p>x</p></frame>";
    const struct {
        const char* name;
        std::string before, after;
        std::vector<uint8_t> changed;
    } cases[] = {
        {"the same text", sheet({a, b, c}), sheet({a, b, c}), {0, 0, 0, 0}},
        {"a character typed into the second", sheet({a, b, c}),
         sheet({a, "<frame type=\"mondai\" space-before=\"5pt\"><p>かきく</p></frame>", c}), {0, 0, 1, 0}},
        {"another space before the second", sheet({a, b, c}),
         sheet({a, "<frame type=\"mondai\" space-before=\"9pt\"><p>かき</p></frame>", c}), {0, 0, 1, 0}},
        {"only the edit flag of the first added", sheet({a, b, c}),
         sheet({"<frame type=\"mondai\" edit-flg=\"1\" ><p>あいう</p></frame>", b, c}), {0, 0, 0, 0}},
        {"the first and the last edited", sheet({a, b, c}),
         sheet({"<frame type=\"mondai\"><p>あい</p></frame>", b, "<frame type=\"kaito\"><p>y</p></frame>"}),
         {0, 1, 0, 1}},
        {"a frame more at the end", sheet({a, b}), sheet({a, b, c}), {0, 0, 0, 1}},
        {"nothing before", "", sheet({a, b}), {0, 1, 1}},
        // Frames are compared by their number: one taken out moves the
        // later ones down.
        {"the first taken out", sheet({a, b, c}), sheet({b, c}), {0, 1, 1}},
    };
    for (const auto& t : cases) {
        std::vector<uint8_t> changed{9};
        mark_changed_frames(t.before, t.after, changed);
        EXPECT_EQ(changed, t.changed) << t.name;
    }
}

}  // namespace
