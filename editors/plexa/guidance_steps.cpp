#include "editors/plexa/guidance_steps.h"

#include "editors/plexa/plexa_strings.h"

std::string zv_guidance_tab_caption(int index) {
    if (index < 0) return {};
    if (index < kZvGuidanceCaptions) return std::string(plexa_string(kZvGuidanceFirstCaption + index));
    if (index < 20) {
        // ⑩ to ⑳ follow ⑨ in the character set: U+2469 to U+2473.
        const char32_t c = U'\u2460' + char32_t(index);
        std::string out = "手順";
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
        return out;
    }
    return "手順" + std::to_string(index + 1);
}

int zv_step_back_to_tab(int tab, const std::function<int()>& current_step, const std::function<void()>& step_back) {
    int calls = 0;
    int step = current_step();
    while (tab + 1 < step) {
        step_back();
        ++calls;
        const int now = current_step();
        if (now == step) break;  // the tool did not step back: asking again changes nothing
        step = now;
    }
    return calls;
}
