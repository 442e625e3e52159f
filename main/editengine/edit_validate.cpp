/*
 * Checks the markup of a document in one forward scan and stops at the first violation, which it
 * describes in why. Leftover engine markers and the caret count are tested on the whole text
 * first. Then a stack of open elements checks nesting, while two counters follow the number and
 * source runs. Style runs are booked in the innermost enclosing p, para or entry, so a run cannot
 * pass from one paragraph or table cell into the next.
 */
#include "main/editengine/edit_validate.h"

#include <array>
#include <vector>

#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"

namespace {

constexpr std::string_view kStyles[] = {"bold", "italic", "ul", "superscript", "subscript"};

constexpr std::string_view kEngineMarkers[] = {kMarkIns,   kMarkRepS,  kMarkRepE,  kMarkRepSK,      kMarkRepEK,
                                               kMarkDelS,  kMarkDelE,  kMarkInsK,  kMarkInsKo,      kMarkInsM,
                                               kMarkInsFK, kMarkPend,  "<del/>",   kMarkTargetFrame, "<ptbreak-mondai />",
                                               "<ptbreak-kaito />", "<ptbreak-kaito-temp />"};

// The elements in which style runs open and close.
bool is_run_scope(std::string_view name) {
    return name == "p" || name == "para" || name == "entry";
}

// An element still open. open[k] tells whether a run of kStyles[k] is open in it, so the array
// needs one slot for each entry of kStyles.
struct scope {
    std::string name;
    std::array<bool, 5> open{};
};

// The length test, style name plus two, keeps longer names out: "bold-start" has 10 characters
// where "bold-s" has 6. start is written only on a match.
int style_index(std::string_view name, bool& start) {
    for (std::size_t k = 0; k < std::size(kStyles); ++k) {
        if (name.size() != kStyles[k].size() + 2 || !name.starts_with(kStyles[k])) continue;
        const std::string_view side = name.substr(kStyles[k].size());
        if (side != "-s" && side != "-e") continue;
        start = side == "-s";
        return int(k);
    }
    return -1;
}

}  // namespace

int validate_edited_document(std::string_view doc, std::string& why, int carets) {
    for (std::string_view m : kEngineMarkers) {
        if (holds(doc, m)) {
            why = "marker " + std::string(m) + " left";
            return -1;
        }
    }
    const int caret_count = CountSubstring(doc, kMarkCaret);
    if (caret_count != carets) {
        why = std::to_string(caret_count) + " carets";
        return -1;
    }
    std::vector<scope> stack;
    int number_runs = 0, source_runs = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lt = doc.find('<', pos);
        if (lt == npos) break;
        const std::size_t gt = doc.find('>', lt);
        if (gt == npos) {
            why = "a \"<\" without \">\" at " + std::to_string(lt);
            return -1;
        }
        pos = gt + 1;
        std::string_view tag = doc.substr(lt + 1, gt - lt - 1);
        if (tag.starts_with("?") || tag.starts_with("!")) continue;
        const bool end = tag.starts_with("/");
        const bool empty = tag.ends_with("/");
        if (end) tag.remove_prefix(1);
        // With neither blank nor slash in the tag, as in "<p>", name_end is npos and substr takes
        // the whole text.
        const std::size_t name_end = tag.find_first_of(" \t/");
        const std::string_view name = tag.substr(0, name_end);
        const std::string at = " at " + std::to_string(lt);
        if (empty) {
            bool start = false;
            const int style = style_index(name, start);
            if (style >= 0) {
                // Walks outward to the nearest run scope. k stays one above the index, so 0 can
                // mean none: with p and enc on the stack it goes from 2 to 1 and the marker is
                // booked in p.
                std::size_t k = stack.size();
                while (k > 0 && !is_run_scope(stack[k - 1].name))
                    --k;
                if (k == 0) {
                    why = "style marker outside a paragraph" + at;
                    return -1;
                }
                bool& open = stack[k - 1].open[size_t(style)];
                // A start needs a closed slot and an end needs an open one, so a single comparison
                // catches both errors.
                if (open == start) {
                    why = std::string(start ? "style run opened twice" : "style run closed unopened") + at;
                    return -1;
                }
                open = start;
            }
            if (name == "number-s" || name == "number-e") number_runs += name == "number-s" ? 1 : -1;
            if (name == "source-s" || name == "source-e") source_runs += name == "source-s" ? 1 : -1;
            // A second start makes a counter 2 and an end without a start makes it -1. The
            // counters belong to the whole document, so these runs may span paragraphs.
            if (number_runs < 0 || number_runs > 1 || source_runs < 0 || source_runs > 1) {
                why = "number or source run out of order" + at;
                return -1;
            }
            continue;
        }
        if (!end) {
            stack.push_back({std::string(name), {}});
            continue;
        }
        if (stack.empty() || stack.back().name != name) {
            why = "</" + std::string(name) + "> closes " + (stack.empty() ? std::string("nothing") : stack.back().name) + at;
            return -1;
        }
        // Must come before the pop, which discards the flags and with them the trace of an
        // unclosed run.
        for (bool open : stack.back().open) {
            if (open) {
                why = "style run open at </" + std::string(name) + ">" + at;
                return -1;
            }
        }
        stack.pop_back();
    }
    if (!stack.empty()) {
        why = "<" + stack.back().name + "> not closed";
        return -1;
    }
    if (number_runs != 0 || source_runs != 0) {
        why = "number or source run not closed";
        return -1;
    }
    return 0;
}
