#include "main/editengine/visible_text.h"

#include <algorithm>
#include <string_view>

namespace {

// Removes the tag that begins with the start text (through the next ">")
// and then the first end text with `extra` characters behind it, while the
// start text occurs; a start text without a ">" behind it ends the removal.
void remove_pairs(std::u16string& text, std::u16string_view start, std::u16string_view end, std::size_t extra) {
    for (;;) {
        const std::size_t at = text.find(start);
        if (at == std::u16string::npos) return;
        const std::size_t gt = text.find(u'>', at);
        if (gt == std::u16string::npos) return;
        text.erase(at, gt + 1 - at);
        if (end.empty()) continue;
        const std::size_t e = text.find(end);
        if (e != std::u16string::npos) text.erase(e, std::min(text.size() - e, end.size() + extra));
    }
}

}  // namespace

int VisibleTextLength(std::u16string text) {
    remove_pairs(text, u"<frame ", u"</frame>", 1);
    remove_pairs(text, u"<p ", u"</p>", 0);
    remove_pairs(text, u"<bold-s", u"<bold-e />", 0);
    remove_pairs(text, u"<ul-s", u"<ul-e />", 0);
    remove_pairs(text, u"<italic-s", u"<italic-e />", 0);
    remove_pairs(text, u"<superscript-s", u"<superscript-e />", 0);
    remove_pairs(text, u"<subscript-s", u"<subscript-e />", 0);
    for (std::u16string_view tag : {u"<font", u"<caret", u"<pend"})
        remove_pairs(text, tag, {}, 0);
    return static_cast<int>(text.size());
}
