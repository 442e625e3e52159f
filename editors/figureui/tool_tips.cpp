/*
 * Splits string-table entries at the first line break and measures the tip in Shift-JIS bytes
 * while returning it in UTF-8.
 */
#include "editors/figureui/tool_tips.h"

#include "platform/text/encoding.h"

bool zv_tool_tip_text(int id, const zv_string_lookup& strings, std::string& tip) {
    tip.clear();
    if (id == 0) return false;
    const std::string text = strings ? strings(id) : std::string();
    const size_t cut = text.find('\n');
    if (cut == std::string::npos) return true;
    std::string after = text.substr(cut + 1);
    // The buffer holds the tip in the system's code page.
    std::optional<std::string> sjis = utf8_to_sjis(after);
    // Text that does not convert is measured by its UTF-8 length. The strict comparison leaves one
    // byte for the terminator.
    const size_t bytes = sjis ? sjis->size() : after.size();
    if (bytes < kZvToolTipBuffer) tip = std::move(after);
    return true;
}

std::string zv_prompt_text(const std::string& text) {
    return text.substr(0, text.find('\n'));
}
