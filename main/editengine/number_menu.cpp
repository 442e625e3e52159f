/*
 * Builds the menu model from the caret segment and the print style without changing either. The
 * caret decides the slot and the asterisk state, the slot decides which style text is read, and
 * the number in that text decides whether the menu is shown and which picture marks the current
 * style.
 */
#include "main/editengine/number_menu.h"

#include <algorithm>
#include <charconv>

#include "main/compose/caret_stops.h"
#include "platform/text/encoding.h"

namespace {

// Index k is style k + 1 and also the offset of its command id and picture, so the order of these
// texts is fixed.
constexpr std::array<std::string_view, kNumberStyleCount> kStyleTexts = {
    "すみつきカッコ(全)", "大カッコ(全)",     "小カッコ(全)",     "きっこうカッコ(全)",
    "二重山カッコ(全)",   "小カッコ(半)",     "大カッコ(半)",     "四角付数字(全)",
    "四角付数字黒(全)",   "二重四角付数字(全)", "丸付数字(全)"};

// The decimal value of a number style text; 0 when it is no number.
int style_value(const std::u16string& text) {
    const std::string t = ucs2_to_utf8(text);
    int v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number must use up the whole text: "3" gives 3, while "3a" or a value too large for int
    // gives 0.
    return ec == std::errc() && end == t.data() + t.size() ? v : 0;
}

}  // namespace

int number_style_value(const varno_style& style, int32_t slot) {
    return style_value(slot == 1 ? style.shomon_num : style.daimon_num);
}

number_menu_model number_context_menu(const fcmini_ctx& ctx, const varno_style& style) {
    number_menu_model m;
    // The smaller of the two counts bounds both the caret and the frame index before segs is read.
    const int n = std::min(ctx.seg_count, int(ctx.segs.size()));
    const int caret = ctx.caret_rec.seg;
    const bool valid = caret >= 0 && caret < n;
    if (valid) {
        const int frame = find_block_frame(ctx, caret);
        if (frame >= 0 && frame < n && ctx.segs[std::size_t(frame)].frame.seq > 0) m.number_style_slot = 1;
    }
    if (valid && caret > 0) {
        const fseg& s = ctx.segs[std::size_t(caret)];
        if (s.kind == FSEG_CHAR && s.run_flag == 1 && s.chr.number_aster > 0) m.asterisk_check_state = 1;
    }
    m.entries[0] = {CMD_NUMBER_TO_TEXT, "テキストに変換", false, false, 0};
    m.entries[1] = {0, "表記", true, false, 0};
    m.entries[2] = {CMD_NUMBER_ASTERISK, "アスタリスク表示", false, m.asterisk_check_state == 1, 0};
    m.entries[3] = {CMD_ALL_ASTERISKS, "アスタリスク一括表示切替", true, false, 0};
    for (int k = 0; k < kNumberStyleCount; ++k)
        m.styles[std::size_t(k)] = {CMD_NUMBER_STYLE_FIRST + k, kStyleTexts[std::size_t(k)], true, false,
                                    kNumberStyleBitmap + k};
    const int v = number_style_value(style, m.number_style_slot);
    if (v >= 1 && v <= kNumberStyleCount) {
        m.shown = true;
        m.current_style = v;
        // Style 3 changes its picture from 1760 to 1746. For a style outside the range the entries
        // stay filled, but shown stays false.
        m.styles[std::size_t(v - 1)].bitmap = kNumberStyleCurrentBitmap + v - 1;
    }
    return m;
}
