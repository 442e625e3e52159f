// The print starts read back from a worksheet text: the first problem
// behind each print head opens its print, every other problem none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/blocks/print_starts.h"
#include "main/search/records/mondai.h"

namespace {

// Ids count from 1 in eight digits, so entry 0 gets "00000001" and pairs with frame(type, 1); the
// lookup by id depends on both sides using this format.
mondai_array problems(const std::vector<int32_t>& starts) {
    mondai_array a;
    a.entries.resize(starts.size());
    a.count = int32_t(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", int(i + 1));
        a.entries[i].id = id;
        a.entries[i].print_header_index = starts[i];
    }
    return a;
}

// `more` is pasted in raw behind the id, so it must bring its own leading space. Anything past 159
// characters would be cut off and leave broken XML.
std::string frame(const char* type, int problem, const char* more = "") {
    char text[160];
    std::snprintf(text, sizeof text, "<frame type=\"%s\" mondai-id=\"%08d\"%s><p>x</p></frame>\r\n", type,
                  problem, more);
    return text;
}

const std::string kHead = "<frame type=\"ptheader\"><p>head</p></frame>\r\n";
// Has no type attribute, so the walk skips it before looking for an id; the count of heads alone
// separates the prints.
const std::string kBreak = "<ptbreak reset-page=\"false\" reset-daimon=\"false\" />\r\n";
// Has a type but no mondai-id, so even directly behind a head it would not open the print.
const std::string kHeading = "<frame type=\"zenkaito\"><p>答・解説</p></frame>\r\n";

// The frames must be children of a single root, because the restore walks only the root's direct
// children.
std::string fctext_of(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n" + body + "</fctext>\r\n";
}

}  // namespace

TEST(RestorePrintStarts, TheFirstProblemBehindEachHeadOpensItsPrint) {
    struct row {
        const char* name;
        std::string body;
        std::vector<int32_t> before, after;
    } rows[] = {
        {"a swapped start comes back",
         kHead + frame("mondai", 1) + frame("mondai", 2) + frame("mondai", 3) + kBreak + kHead +
             frame("mondai", 4),
         {-1, 0, -1, -1},
         {0, -1, -1, 1}},
        {"answers behind the all-answers heading open nothing",
         kHead + frame("mondai", 1) + frame("mondai", 2) + "<pbreak />\r\n" + kHeading + frame("kotae", 1) +
             frame("kotae", 2),
         {-1, 0},
         {0, -1}},
        {"an answers-only print opens with its first answer",
         kHead + frame("kotae", 2) + frame("kotae", 1) + kBreak + kHead + frame("kaito", 3),
         {0, -1, -1},
         {-1, 0, 1}},
        {"a deleted frame does not open the print",
         kHead + frame("mondai", 1, " delete-flg=\"1\"") + frame("mondai", 2),
         {0, -1},
         {-1, 0}},
        {"a head without problems leaves the next head its own index",
         kHead + kBreak + kHead + frame("text", 1) + frame("mondai", 2),
         {-1, 0},
         {1, -1}},
        {"no head: the starts stay", frame("mondai", 1) + frame("mondai", 2), {-1, 0}, {-1, 0}},
    };
    // In the row with an empty first print, the count is 2 when the text frame of problem 1 is
    // met, so entry 0 gets 2 - 1 = 1 and index 0 goes to no problem. In the deleted-frame row,
    // problem 1 is passed without using up the head, and problem 2 gets 0.
    for (const row& r : rows) {
        mondai_array a = problems(r.before);
        RestorePrintStarts(fctext_of(r.body), a);
        std::vector<int32_t> got;
        for (const Mondai& m : a.entries) got.push_back(m.print_header_index);
        EXPECT_EQ(got, r.after) << r.name;
    }
}
