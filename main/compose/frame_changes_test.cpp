// The frames an edit changed, frame by frame against the text composed
// before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "main/compose/frame_changes.h"

namespace {

// Each piece gets its own line end, and the opening and closing lines are fixed, so two sheets
// begin and end alike even when all their frames differ.
std::string sheet(const std::vector<std::string>& frames) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
    for (const std::string& f : frames) text += f + "\r\n";
    return text + "</fctext>\r\n";
}

TEST(FrameChanges, FramesOfTheTextInOrder) {
    const std::string text = sheet({"<frame type=\"nombre\"><p>1</p></frame>", "<pbreak />",
                                    "<frame type=\"mondai\"><p>a&lt;b</p></frame>"});
    // The page break between the two frames must be passed over, and the escaped "<" must come
    // back as written, since the frames are stretches of the raw text.
    const std::vector<std::string_view> frames = document_frames(text);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "<frame type=\"nombre\"><p>1</p></frame>");
    EXPECT_EQ(frames[1], "<frame type=\"mondai\"><p>a&lt;b</p></frame>");
    // A frame without its end tag is no frame.
    EXPECT_TRUE(document_frames("<fctext><frame type=\"mondai\"><p>a</p></fctext>").empty());
}

TEST(FrameChanges, MarksTheFramesThatDiffer) {
    const std::string a = "<frame type=\"mondai\"><p>あいう</p></frame>";
    const std::string b = "<frame type=\"mondai\" space-before=\"5pt\"><p>かき</p></frame>";
    const std::string c = "<frame type=\"kaito\"><p>x</p></frame>";
    // The expected marks begin with the unused entry 0, so three frames need four values: {0, 0,
    // 1, 0} marks frame 2 alone.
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
        // The leftover 9 shows that the call replaces what the vector held instead of adding to
        // it.
        std::vector<uint8_t> changed{9};
        mark_changed_frames(t.before, t.after, changed);
        EXPECT_EQ(changed, t.changed) << t.name;
    }
}

}  // namespace

namespace {

// Every frame compared with the frame of the same number, whole: what the
// marks must be, however they are found.
std::string whole_tag_without_flags(std::string_view tag) {
    const std::string_view flag = "edit-flg=\"1\"";
    std::string out;
    std::size_t copied = 0;
    for (std::size_t e = tag.find(flag); e != std::string_view::npos; e = tag.find(flag, copied)) {
        // The blanks on both sides go with the flag, and a single one is put back if more of the
        // tag follows. For <frame type="mondai" edit-flg="1" followed by a blank, the cut runs to
        // the end of the tag, nothing is put back, and <frame type="mondai" remains.
        std::size_t left = e, right = e + flag.size();
        while (left > copied && tag[left - 1] == ' ') --left;
        while (right < tag.size() && tag[right] == ' ') ++right;
        out.append(tag.substr(copied, left - copied));
        if (right < tag.size()) out += ' ';
        copied = right;
    }
    out.append(tag.substr(copied));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool whole_same_frame(std::string_view a, std::string_view b) {
    // The split falls before the ">", so the tag part has no bracket and the content part starts
    // with it. A flag written in the content is therefore compared as ordinary text.
    const std::size_t ga = a.find('>'), gb = b.find('>');
    if (ga == std::string_view::npos || gb == std::string_view::npos) return a == b;
    if (a.substr(ga) != b.substr(gb)) return false;
    return a.substr(0, ga) == b.substr(0, gb) ||
           whole_tag_without_flags(a.substr(0, ga)) == whole_tag_without_flags(b.substr(0, gb));
}

std::size_t whole_count_types(std::string_view text) {
    std::size_t n = 0;
    // The search resumes 5 bytes on, the length of "type=", so each occurrence counts once.
    for (std::size_t at = text.find("type="); at != std::string_view::npos; at = text.find("type=", at + 5)) ++n;
    return n;
}

// The frames by the frame walk over the whole text (a frame ends at the
// first "</frame>" after its start tag).
std::vector<std::string_view> whole_frames(std::string_view text) {
    // The views must point into the text itself, as whole_marks works out the frames' offsets from
    // their addresses.
    std::vector<std::string_view> frames;
    for (std::size_t pos = 0;;) {
        const std::size_t start = text.find("<frame", pos);
        if (start == std::string_view::npos) break;
        const std::size_t gt = text.find('>', start);
        if (gt == std::string_view::npos) break;
        // The first end tag closes the frame even when another frame is nested inside: the outer
        // frame then ends with the inner one, and the outer end tag is left as text between
        // frames.
        const std::size_t end = text.find("</frame>", gt);
        if (end == std::string_view::npos) break;
        // 8 is the length of "</frame>", which belongs to the frame.
        frames.push_back(text.substr(start, end + 8 - start));
        pos = end + 8;
    }
    return frames;
}

// The reference answer: marks and return value come from comparing every frame and every gap in
// full, with no use of the bytes the two texts share at their ends.
bool whole_marks(std::string_view previous, std::string_view text, std::vector<uint8_t>& changed) {
    const std::vector<std::string_view> before = whole_frames(previous), now = whole_frames(text);
    changed.assign(now.size() + 1, 0);
    // A different number of frames already rules out a contents-only change, but the marks are
    // still worked out for every frame.
    bool contents_only = before.size() == now.size();
    std::size_t at_before = 0, at_now = 0;
    for (std::size_t k = 0; k < now.size(); ++k) {
        changed[k + 1] = k >= before.size() || !whole_same_frame(before[k], now[k]) ? 1 : 0;
        // An unmarked frame does not move at_before and at_now, so its bytes are compared as part
        // of the next gap. That is how an added edit flag, which leaves the mark at 0, still makes
        // the answer false.
        if (!contents_only || !changed[k + 1]) continue;
        const std::string_view a = before[k], b = now[k];
        const std::size_t ga = a.find('>'), gb = b.find('>');
        // Both views were cut from previous and text, so subtracting the data pointers gives the
        // frame's offset in its text.
        const std::size_t from_a = std::size_t(a.data() - previous.data()), from_b = std::size_t(b.data() - text.data());
        // The start tags are compared here with their edit flags, unlike in whole_same_frame. The
        // gap before the frame must also match, from the end of the last marked frame on.
        contents_only = ga != std::string_view::npos && gb != std::string_view::npos &&
                        a.substr(0, ga) == b.substr(0, gb) &&
                        whole_count_types(a.substr(ga)) == whole_count_types(b.substr(gb)) &&
                        previous.substr(at_before, from_a - at_before) == text.substr(at_now, from_b - at_now);
        at_before = from_a + a.size();
        at_now = from_b + b.size();
    }
    // What follows the last marked frame must match too; with no frame marked, this compares the
    // two texts whole.
    return contents_only && previous.substr(at_before) == text.substr(at_now);
}

}  // namespace

// Edits of every kind at random places of a worksheet of alike frames (the
// stretch an edit changes may begin or end inside a frame, in a tag, between
// frames, or repeat what stands beside it): the marks and the answer are
// those of comparing every frame whole.
TEST(FrameChanges, AnyEditMarksWhatComparingEveryFrameWholeMarks) {
    // The first four pieces are whole frames, and only these build the starting sheet. The first
    // two differ by the edit flag alone, and the fourth is nested. The later pieces are fragments
    // that can open, close or break a frame wherever they land.
    const std::vector<std::string> pieces = {
        "<frame type=\"mondai\"><p>あいう</p></frame>",
        "<frame type=\"mondai\" edit-flg=\"1\" ><p>あいう</p></frame>",
        "<frame type=\"kaito\" space-before=\"5pt\"><p>x+2=5</p></frame>",
        "<frame type=\"mondai\"><p>あいう</p><frame type=\"text\"><p>入れ子</p></frame></frame>",
        "<pbreak />",
        "\r\n",
        "</frame>",
        "<frame",
        ">",
        "type=",
        "かき",
        "edit-flg=\"1\"",
    };
    // The fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 random(87);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    int cases = 0, contents_only = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> frames;
        const std::size_t count = 1 + pick(12);
        for (std::size_t k = 0; k < count; ++k) frames.push_back(pieces[pick(4)]);
        // Every seventh round starts from an empty text, so that all frames of the new one lack a
        // counterpart.
        const std::string before = round % 7 == 0 ? std::string() : sheet(frames);
        std::string after = before;
        // One to three changes: bytes taken out, pieces put in, a frame
        // repeated beside itself, a byte changed.
        for (std::size_t n = 1 + pick(3); n > 0; --n) {
            // The position may equal the length, which erase and insert accept; the byte change
            // below has to check for it.
            const std::size_t at = after.empty() ? 0 : pick(after.size() + 1);
            switch (pick(5)) {
                case 0:
                    // The count may run past the end, where erase stops. A cut may also split a
                    // multibyte character, which does not matter as only bytes are compared.
                    after.erase(at, 1 + pick(20));
                    break;
                case 1:
                    after.insert(at, pieces[pick(pieces.size())]);
                    break;
                case 2: {
                    const std::string f = pieces[pick(4)];
                    // The frame goes in right before the next start tag at or after the position,
                    // often beside an equal one, so it is ambiguous which of the two is new. With
                    // no start tag there, the text stays as it is.
                    const std::size_t start = after.find("<frame", at);
                    if (start != std::string::npos) after.insert(start, f + "\r\n");
                    break;
                }
                case 3:
                    if (at < after.size()) after[at] = char('a' + pick(3));
                    break;
                default:
                    break;  // unchanged
            }
        }
        std::vector<uint8_t> marks{9}, expected;
        const bool answer = mark_changed_frames(before, after, marks);
        const bool whole = whole_marks(before, after, expected);
        EXPECT_EQ(marks, expected) << before << "\n---\n" << after;
        EXPECT_EQ(answer, whole) << before << "\n---\n" << after;
        {
            // Told that any part of the bytes the texts begin and end with
            // are alike, the marking finds the same.
            const std::size_t limit = std::min(before.size(), after.size());
            // The head is counted first and the tail may not overlap it: for "aa" against "aaa"
            // the head is 2 and the tail 0, though the last two bytes also match.
            std::size_t head = 0, tail = 0;
            while (head < limit && before[head] == after[head]) ++head;
            while (tail < limit - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
            // Every third round passes the whole head and every fifth the whole tail; the others
            // pass a random part, 0 included. More than the true head or tail is never claimed,
            // since the marking takes these bytes as alike without reading them.
            const std::size_t known_head = round % 3 == 0 ? head : pick(head + 1);
            const std::size_t known_tail = round % 5 == 0 ? tail : pick(tail + 1);
            frame_scan plain, told;
            std::vector<uint8_t> told_marks;
            mark_changed_frames(before, after, marks, nullptr, &plain);
            EXPECT_EQ(mark_changed_frames(before, after, told_marks, nullptr, &told, known_head, known_tail), whole);
            EXPECT_EQ(told_marks, expected);
            // Told only a part, the marking must still find the full lengths by comparing on from
            // there.
            EXPECT_EQ(told.head, head);
            EXPECT_EQ(told.tail, tail);
            EXPECT_EQ(told.head, plain.head);
            EXPECT_EQ(told.tail, plain.tail);
            EXPECT_EQ(told.spans, plain.spans);
        }
        std::vector<std::string> found;
        for (const std::string_view f : document_frames(after)) found.emplace_back(f);
        std::vector<std::string> walked;
        for (const std::string_view f : whole_frames(after)) walked.emplace_back(f);
        EXPECT_EQ(found, walked);
        ++cases;
        contents_only += whole;
        // Stops at the first failing round, so its two texts are not buried under those of later
        // rounds.
        if (HasFailure()) break;
    }
    // Both answers occur.
    EXPECT_GT(contents_only, 100);
    // More than 100 rounds must answer true and more than 100 false, so a marking that gave one
    // constant answer could not agree with the reference throughout.
    EXPECT_LT(contents_only, cases - 100);
}
