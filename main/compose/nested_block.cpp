// Nested blocks of frame text and the object records that stand for them:
// boxes, float boxes, alignment objects, enclosed and justified characters,
// ruby, multi-line text and overstrike.
#include "main/compose/nested_block.h"

#include <algorithm>

#include "main/compose/fonts.h"
#include "main/compose/line_compose.h"
#include "main/compose/markup_helpers.h"
#include "main/compose/segment_build.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"

namespace {

int32_t moji_of(const xml_element* e) {
    return text_int(attr_text(e, "moji-id"));
}

// The reference points into the shared segment container, which can grow while a block is
// composed. The builders therefore fetch it after their last compose_block call and do not hold it
// across one.
fseg& seg_at(compose_ctx& cc, int index) {
    return (*cc.segs)[static_cast<std::size_t>(index)];
}

// The frame segment that opens a block's content.
fseg& block_frame(compose_ctx& cc, int block) {
    // compose_block puts the nest head at its returned index and lets build_segments start one
    // place later, so the frame is at block + 1.
    return seg_at(cc, block + 1);
}

// Shifts the block's character segments along the line.
template <typename Fn>
void for_block_chars(compose_ctx& cc, int block, Fn fn) {
    // k numbers the segments handed to fn from 0, so a paragraph end mark takes no number. The
    // walk stops at the block's end segment, or at seg_count if there is none.
    int k = 0;
    for (int i = block + 1; i < cc.seg_count; ++i) {
        fseg& s = seg_at(cc, i);
        if (s.kind == FSEG_END) break;
        if (s.kind == FSEG_CHAR && s.chr.codes[0] != kParaEndMark) fn(s, k++);
    }
}

int block_char_count(compose_ctx& cc, int block) {
    int n = 0;
    // One segment may hold several codes, so the sum uses char_count and takes 1 where it is not
    // positive.
    for_block_chars(cc, block, [&](fseg& s, int) { n += s.chr.char_count > 0 ? s.chr.char_count : 1; });
    return n;
}

char_style with_sizes(const char_style& style, int32_t size) {
    char_style s = style;
    s.size = s.size_x = s.size_y = size;
    return s;
}

}  // namespace

int compose_block(compose_ctx& cc, int32_t width, int level, const xml_element* element, char_style style,
                  int align, int32_t frame_no, int32_t& block_width, int32_t& block_height,
                  std::string& msg) {
    const int nested = level + 1;
    // Tested before nested is used as an index into level_width and level_height. With the limit
    // of 9 that the message names, a call from level 8 still passes and one from level 9 fails.
    if (nested > kMaxNestLevel) {
        msg = "Nesting of blocks deeper than 9 levels(frame_compose)";
        return -1;
    }
    compose_state& state = *cc.state;
    // Builders that run inside frame_compose read this slot as their available width. It is
    // restored before the result is tested, so a failure leaves the level's width as it was.
    const int32_t saved_width = state.level_width[nested];
    state.level_width[nested] = width;
    // Both fields are set so that no alignment inherited from the surrounding style is left in the
    // block.
    style.align = style.last_align = align;
    line_buffer lines;
    int r = frame_compose(cc, nested, lines, style, element, frame_no, 0, msg);
    state.level_width[nested] = saved_width;
    if (r == 2) return -1;
    // The slot is taken after frame_compose because deeper blocks write their segments during that
    // call. They end up below index, and this block's head and content follow them without a
    // break.
    fseg* head = fseg_slot(*cc.segs, cc.seg_count, cc.seg_capacity);
    if (!head) {
        msg = "Final segments capacity over(4)";
        return -1;
    }
    const int index = cc.seg_count;
    init_fseg(head, FSEG_NEST, 0, 0, 0, 0, 0);
    head->node = element;
    seg_cursor cursor{cc.segs, index + 1};
    frame_box box{0, 0, lines.width, lines.height};
    if (build_segments(cursor, lines, cc, style.wdir, cc.seg_capacity, 1, box, nullptr, frame_no,
                       cc.problem_id, 0, 0, cc.ctx->ctx_mode == 3 ? 1 : 0, msg) < 0)
        return -1;
    // Until this point seg_count still stands at the head, so a failed build leaves neither the
    // head nor its partly written content counted.
    cc.seg_count = cursor.index;
    block_frame(cc, index).frame.nest_width = lines.width;
    state.level_height[nested] = lines.height;
    block_width = lines.width;
    block_height = lines.height;
    return index;
}

int build_kakomi(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                 int& count, const xml_element* element, int32_t frame_no, std::string& msg) {
    // The order is top, right, bottom, left: entry 3 becomes the content's x and entry 0 its y. A
    // shorter list changes its leading entries and leaves the rest at 50, so "1mm,2mm" sets top
    // and right.
    int32_t margin[4] = {50, 50, 50, 50};
    if (const std::string* m = find_attribute(element, "margin")) {
        std::string_view v = *m;
        std::size_t pos = 0;
        for (int i = 0; i < 4; ++i) {
            std::size_t comma = v.find(',', pos);
            std::string_view piece = v.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
            int32_t len = length_attr(piece, style.size, "mm");
            if (len == -1) break;  // an unreadable value keeps 0.5 pt and ends the list
            margin[i] = len;
            if (comma == std::string_view::npos) break;
            pos = comma + 1;
        }
    }
    int border = border_code(attr_text(element, "frame"));
    // A missing or unknown frame word still draws a border, as code 1. Code 3, the double border,
    // needs more room, so each margin grows by 150, from 50 to 200 by default.
    if (border == 0) border = 1;
    if (border == 3)
        for (int32_t& m : margin)
            m += 150;
    int32_t cw = 0, ch = 0;
    // Composed without a width limit so that cw is the content's natural width, which decides
    // below whether it has to shrink.
    int block = compose_block(cc, kUnlimitedWidth, level, element, style, ALIGN_LEFT, frame_no, cw, ch, msg);
    if (block < 0) return -1;
    const int32_t avail = cc.state->level_width[level];
    int32_t box_width = cw + margin[1] + margin[3];
    int32_t scale = 100;
    if (avail > 0 && avail - margin[1] - margin[3] < cw && cw > 0) {
        // At level 2 content that is too wide is not shrunk. The failure goes out through
        // cell_error, with the content's width beside it, and the message stays empty.
        if (level == 2) {
            cc.ctx->cell_error = -16;
            cc.ctx->cell_error_seg = cw;
            msg.clear();
            return -1;
        }
        // With 4000 available, side margins of 50 and content 5200 wide, the scale is 3900 * 100 /
        // 5200 = 75 percent. The product is formed in 64 bits because it can exceed 32.
        scale = static_cast<int32_t>(static_cast<int64_t>(avail - margin[1] - margin[3]) * 100 / cw);
        // Content more than about five times too wide is refused. This also catches margins that
        // use up the whole width, where the scale is zero or negative, and it keeps the divisions
        // below away from zero.
        if (scale < 20) {
            msg.clear();
            return -1;
        }
        // The side margins grow by the inverse of the scale: 50 becomes 66 at 75 percent, and 66
        // scaled by 75 percent is about 50 again. box_width was summed earlier from the unchanged
        // margins and is then cut to the available width.
        margin[1] = margin[1] * 100 / scale;
        margin[3] = margin[3] * 100 / scale;
    }
    if (avail > 0 && box_width > avail) box_width = avail;
    fseg& f = block_frame(cc, block);
    f.x = margin[3];
    f.y = margin[0];
    f.frame.scale = scale;
    // Here 2 marks a framed box, while build_enc sets 1 and build_jidori sets 3. The other
    // builders in these sources leave the kind as compose_block made it.
    seg_at(cc, block).nest.nest_kind = 2;
    char_rec* r = append_object(cc, level, array, count, CODE_KAKOMI, 14, moji_of(element), frame_no, msg);
    if (!r) return -1;
    set_object_size(*r, box_width, ch + margin[0] + margin[2], style.wdir);
    r->box_border = r->obj_style = border;
    for (int i = 0; i < 4; ++i)
        r->box_margin[i] = margin[i];
    r->block_seg = block;
    r->node = element;
    return 0;
}

int build_float_box(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                    int& count, const xml_element* element, int32_t frame_no, std::string& msg) {
    // Without attributes the box is one character of the surrounding style in each direction.
    int32_t w = style.size_x, h = style.size_y;
    if (const std::string* v = find_attribute(element, "width")) w = length_attr(*v, style.size, "pt");
    if (const std::string* v = find_attribute(element, "height")) h = length_attr(*v, style.size, "pt");
    char_style inner = style;
    if (const std::string* v = find_attribute(element, "font-name"); v && !v->empty()) {
        // The name is tried in both font lists. A list that does not take it returns a negative
        // index, and the inner style then keeps its old font for that list.
        int j = register_font(cc.ctx->jfont_list, *v, cc.state->fonts);
        if (j >= 0) inner.jfont = j;
        int l = register_font(cc.ctx->lfont_list, *v, cc.state->fonts);
        if (l >= 0) inner.lfont = l;
    }
    if (const std::string* v = find_attribute(element, "font-size")) {
        // Relative lengths here and for the line gap refer to the surrounding size, not to an
        // inner size already changed. A size has to be positive, while a line gap of 0 is
        // accepted.
        int32_t size = length_attr(*v, style.size, "pt");
        if (size > 0) inner.size = inner.size_x = inner.size_y = size;
    }
    if (const std::string* v = find_attribute(element, "line-gap")) {
        int32_t gap = length_attr(*v, style.size, "pt");
        if (gap >= 0) inner.line_gap = gap;
    }
    int32_t cw = 0, ch = 0;
    int block = compose_block(cc, w, level, element, inner, ALIGN_JUSTIFY, frame_no, cw, ch, msg);
    if (block < 0) return -1;
    int border = border_code(attr_text(element, "frame"));
    char_rec* r = append_object(cc, level, array, count, CODE_FLOAT_BOX, 12, moji_of(element), frame_no, msg);
    if (!r) return -1;
    // The width stays as declared whatever the content measured. The height is a minimum, so with
    // 2000 declared and content 2600 high the box becomes 2600.
    set_object_size(*r, w, std::max(h, ch), style.wdir);
    r->obj_style = r->box_border = border ? border : 1;
    r->block_seg = block;
    r->node = element;
    return 0;
}

int build_align_object(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                       int& count, const xml_element* element, uint32_t code, int32_t frame_no,
                       std::string& msg) {
    int32_t cw = 0, ch = 0;
    // Lines may use the full width of the current level, but the record gets the content's own
    // extent. The caller's code decides which alignment object it becomes.
    int block = compose_block(cc, cc.state->level_width[level], level, element, style, ALIGN_LEFT, frame_no,
                              cw, ch, msg);
    if (block < 0) return -1;
    std::string leader = attr_text(element, "leaderfill");
    str_to_lower(leader);
    char_rec* r = append_object(cc, level, array, count, code, 12, moji_of(element), frame_no, msg);
    if (!r) return -1;
    set_object_size(*r, cw, ch, style.wdir);
    r->obj_style = leader_code(leader);
    r->block_seg = block;
    r->node = element;
    return 0;
}

int build_enc(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
              const xml_element* element, int32_t frame_no, std::string& msg) {
    // The old value is kept because this element may itself lie inside another enclosure. It is
    // put back before the failure return, so the flag never outlasts the block.
    const int32_t saved = cc.in_enc;
    cc.in_enc = 1;
    int32_t cw = 0, ch = 0;
    int block = compose_block(cc, cc.state->level_width[level], level, element, style, ALIGN_LEFT, frame_no,
                              cw, ch, msg);
    cc.in_enc = saved;
    if (block < 0) return -1;
    seg_at(cc, block).nest.nest_kind = 1;
    seg_at(cc, block).nest.enc_flag = 1;
    // The enclosure: the nearest character before the element.
    int owner = count - 1;
    while (owner >= 0 && is_object_code(array[static_cast<std::size_t>(owner)].code))
        --owner;
    if (owner < 0) return 0;
    char_rec& e = array[static_cast<std::size_t>(owner)];
    const int first = first_block_char(*cc.segs, block, cc.seg_count);
    // With no character in the block the content's width stands in, which makes c equal cw and
    // leads to the branch without squeezing.
    const int32_t first_size = first >= 0 ? seg_at(cc, first).chr.font_size : cw;
    const int32_t c = std::min(cw, first_size);
    const int32_t enclosure = e.width;
    fseg& f = block_frame(cc, block);
    // Content wider than its first character is squeezed to that character's size. Two characters
    // of 1000 make cw 2000, c 1000 and pct 50; in an enclosure of 1470 the frame starts at 470 * 3
    // / 4 = 352.
    if (c < cw) {
        f.x = (enclosure - c) * 3 / 4;
        const int32_t pct = cw > 0 ? static_cast<int32_t>(static_cast<int64_t>(c) * 100 / cw) : 100;
        for_block_chars(cc, block, [&](fseg& s, int k) {
            s.chr.enc_scale = 0x10000 + pct;
            s.chr.enc_shift = e.shift_y;
            // Positions shrink with the glyphs, and each further character moves another 50 to the
            // left. The second one at 1000 goes to 500 - 50 = 450.
            s.x = s.x * pct / 100 - k * 50;
        });
    } else {
        // Centred, plus a small push that grows with the enclosure: for 1470 and content of 1000
        // it is 235 + 50 = 285.
        f.x = (enclosure - c) / 2 + enclosure * 50 / 1470;
        for_block_chars(cc, block, [&](fseg& s, int) { s.chr.enc_shift = e.shift_y; });
    }
    // Across the line the text is centred once, in the enclosure: by its
    // own size (a single half-width digit is as high as two), and from the
    // top of its characters, which already stand centred in the block's
    // line when that line is as high as the enclosure's larger style.
    const int32_t first_top = first >= 0 ? seg_at(cc, first).y : 0;
    // For an enclosure 1500 high and a character of 1000 this gives 250. If the character already
    // stands 250 down in its own line, the result is 0, so the centring is not applied twice.
    f.y = (e.size_y - first_size) / 2 - first_top;
    f.width = c;
    f.frame.nest_width = c;
    for_block_chars(cc, block, [](fseg& s, int) { s.no_caret = 1; });
    // The horizontal scale is applied last, because the offsets above are computed from the
    // unscaled width saved in enclosure. At 90 percent 1470 becomes 1323.
    e.width = clamp_length(static_cast<double>(e.width) * cc.hscale / 100);
    e.enclosure = 1;
    e.block_seg = block;
    return 0;
}

int build_jidori(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                 int& count, const xml_element* element, int32_t frame_no, std::string& msg) {
    // A width without a number ("" or "em" alone) is one em.
    const std::string& w = attr_text(element, "width");
    const float em = w.empty() || w == "em" ? 1.0f : parse_em_value(w, "em");
    // The size the width counts in: that of the fonts before the first text.
    char_style measured = style;
    const xml_element* text = nullptr;
    // Looks at direct children only and stops at the first text. Of several font elements before
    // it, the last one with a usable size wins, and its relative size counts from the outer style.
    // An element without direct text fails with an empty message.
    for (const xml_element* c = element->first_child; c && !text; c = c->next_sibling) {
        if (c->name == "#PCDATA")
            text = c;
        else if (c->name == "font")
            if (const std::string* s = find_attribute(c, "size")) {
                int32_t size = length_attr(*s, style.size, "pt");
                if (size > 0) measured.size = measured.size_x = measured.size_y = size;
            }
    }
    if (!text) {
        msg.clear();
        return -1;
    }
    const int32_t target = clamp_length(static_cast<double>(em) * measured.size);
    // The target width is never reduced to fit. Three ems at size 1000 need 3000, and a narrower
    // level reports that 3000 through cell_error_seg.
    if (target > cc.state->level_width[level]) {
        cc.ctx->cell_error = -18;
        cc.ctx->cell_error_seg = target;
        msg.clear();
        return -1;
    }
    // Remembers where the first attempt begins, so that its segments can be overwritten if a
    // second one is needed.
    const int mark = cc.seg_count;
    const int32_t saved = cc.in_jidori;
    cc.in_jidori = 1;
    int32_t cw = 0, ch = 0;
    int block = compose_block(cc, kUnlimitedWidth, level, element, style, ALIGN_LEFT, frame_no, cw, ch, msg);
    int32_t scale = 100;
    // The first pass measures the natural width. Text of 2000 for a target of 3000 is composed
    // again at 3000 with distributed lines, text of 2500 for a target of 2000 keeps its segments
    // and is scaled to 80 percent, and an exact fit is left alone.
    if (block >= 0 && cw < target) {
        // Spread over the target: the first attempt's segments go.
        cc.seg_count = mark;
        block = compose_block(cc, target, level, element, style, ALIGN_DISTRIBUTED, frame_no, cw, ch, msg);
        cw = target;
    } else if (block >= 0 && cw > target) {
        // Text more than five times the target is refused, so the scale does not fall below 20.
        // This return leaves before the common restore below and has to reset in_jidori itself.
        if (target * 5 < cw) {
            cc.in_jidori = saved;
            msg.clear();
            return -1;
        }
        scale = static_cast<int32_t>(static_cast<int64_t>(target) * 100 / cw);
    }
    cc.in_jidori = saved;
    if (block < 0) return -1;
    fseg& f = block_frame(cc, block);
    f.frame.scale = scale;
    f.frame.nest_width = target;
    seg_at(cc, block).nest.nest_kind = 3;
    // The width in hundredths of an em, independent of the font size: "2.5em" gives 250. Both the
    // block head and the record carry it.
    const int32_t jem = clamp_length(static_cast<double>(em) * 100);
    seg_at(cc, block).nest.target_width = jem;
    char_rec* r = append_object(cc, level, array, count, CODE_JIDORI, 14, moji_of(element), frame_no, msg);
    if (!r) return -1;
    set_object_size(*r, target, ch, style.wdir);
    r->jidori_em = jem;
    r->block_seg = block;
    r->node = element;
    return 0;
}

namespace {

// The record of a ruby, multi-line or overstrike block: along the line its
// width, across it its height.
char_rec* block_record(compose_ctx& cc, int level, std::vector<char_rec>& array, int& count, uint32_t code,
                       const xml_element* element, int32_t width, int32_t height, int wdir, int32_t frame_no,
                       std::string& msg) {
    char_rec* r = append_object(cc, level, array, count, code, 12, moji_of(element), frame_no, msg);
    if (!r) return nullptr;
    // The three size fields all take the height, since a block has no separate character sizes.
    // The multi-line and overstrike builders swap width and height for wdir 1 before they call.
    r->width = r->full_width = width;
    r->size = r->size_x = r->size_y = height;
    (void)wdir;
    return r;
}

// A parenthesis of multi-line text, set at the block's height, with its own
// class for the pair table.
int append_paren(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                 int& count, char16_t code, int16_t char_class, int16_t category, int32_t tie,
                 int32_t frame_no, std::string& msg) {
    const int n = char_inst(cc, level, style, array, count, std::u16string_view(&code, 1), {}, frame_no, msg);
    if (n < 0) return -1;
    // char_inst returns the new count. If it added nothing there is no record to reclassify, and
    // the last existing one must not be touched.
    if (n > count) {
        char_rec& r = array[static_cast<std::size_t>(n - 1)];
        r.char_class = char_class;
        r.category = category;
        r.tie = tie;
    }
    count = n;
    return 0;
}

// The segment three places after a block's head (its first character) hangs
// the second block from it.
void link_second_block(compose_ctx& cc, int first, int second) {
    const int at = first + 3;
    // If something else stands at that place, for instance because the block has no character, no
    // link is set.
    if (at < cc.seg_count && seg_at(cc, at).kind == FSEG_CHAR) seg_at(cc, at).anchor = second;
}

}  // namespace

int build_ruby(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
               const xml_element* element, int32_t frame_no, std::string& msg) {
    // The element's first two children must be the base and then its annotation; both are used
    // without a test.
    const xml_element* rb = element->first_child;
    const xml_element* rt = rb->next_sibling;
    const int32_t avail = cc.state->level_width[level];
    int32_t bw = 0, bh = 0, aw = 0, ah = 0;
    // The base is composed before the annotation, and the narrower of the two is spread afterwards
    // by moving its finished segments, without composing it again.
    int base = compose_block(cc, avail, level, rb, style, ALIGN_LEFT, frame_no, bw, bh, msg);
    if (base < 0) return -1;
    char_style small = style;
    small.size /= 2;
    small.size_x /= 2;
    small.size_y /= 2;
    int anno = compose_block(cc, avail, level, rt, small, ALIGN_LEFT, frame_no, aw, ah, msg);
    if (anno < 0) return -1;
    int mode = text_int(attr_text(element, "dist-mode"));
    if (mode < 1 || mode > 3) mode = 1;
    std::string kata = attr_text(element, "kata");
    str_to_lower(kata);
    const bool base_narrower = bw < aw;
    const int narrow = base_narrower ? base : anno;
    const int32_t d = base_narrower ? aw - bw : bw - aw;
    int32_t anno_offset = 0;
    // With kata set to "true" a narrower annotation keeps its natural spacing. A narrower base is
    // still spread.
    if (d > 0 && !(kata == "true" && !base_narrower)) {
        const int n = block_char_count(cc, narrow);
        if (n > 0) {
            if (mode == 1) {
                // Mode 1 leaves half a gap at both ends. With d = 600 and three characters the
                // shifts are 100, 300 and 500.
                for_block_chars(cc, narrow, [&](fseg& s, int k) { s.x += d / (2 * n) + d / n * k; });
                // The annotation hangs from the base's first character, which has just moved
                // right, so its frame goes back by the same amount to start at the edge of the
                // ruby.
                if (base_narrower) anno_offset -= d / (2 * n);
            } else if (mode == 2 && n > 1) {
                // Mode 2 keeps both ends flush: 600 over three characters gives shifts of 0, 300
                // and 600. The first character does not move, so the annotation needs no
                // correction. A single character would divide by zero and is centred instead.
                for_block_chars(cc, narrow, [&](fseg& s, int k) { s.x += k * d / (n - 1); });
            } else {
                for_block_chars(cc, narrow, [&](fseg& s, int) { s.x += d / 2; });
                if (base_narrower) anno_offset -= d / 2;
            }
        }
    }
    const int32_t wide = std::max(bw, aw);
    std::string side = attr_text(rt, "side");
    str_to_lower(side);
    fseg& af = block_frame(cc, anno);
    // For wdir 1 the annotation stands beside the base, at x = bw or on the other side at -aw.
    // Otherwise it stands above at -ah, or below at bh. The correction is added after this because
    // x is assigned here.
    if (style.wdir == 1) {
        af.x = side == "opposite" ? -aw : bw;
    } else {
        af.y = side == "opposite" ? bh : -ah;
    }
    af.x += anno_offset;
    // The record takes the wider of the two widths but the base's height alone, so the annotation
    // adds nothing to the record's height. The record refers to the base, and the annotation is
    // reached through the anchor.
    char_rec* r =
        block_record(cc, level, array, count, CODE_RUBY, element, wide, bh, style.wdir, frame_no, msg);
    if (!r) return -1;
    r->block_seg = base;
    r->node = rb;
    link_second_block(cc, base, anno);
    return 0;
}

int build_mlg(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
              const xml_element* element, int32_t frame_no, std::string& msg) {
    int32_t size = 600;
    if (const std::string* v = find_attribute(element, "size")) {
        int32_t s = length_attr(*v, style.size, "pt");
        if (s > 0) size = s;
    }
    // Anything but plain digits leaves two lines, and "0" is raised to 1, which also keeps the
    // division by want valid.
    int want = 2;
    if (const std::string* v = find_attribute(element, "lines");
        v && !v->empty() && v->find_first_not_of("0123456789") == std::string::npos)
        want = std::max(1, text_int(*v));
    std::string paren = attr_text(element, "paren");
    str_to_lower(paren);
    const char_style inner = with_sizes(style, size);
    const int mark = cc.seg_count;
    int32_t w = 0, h = 0;
    // The unlimited pass shows how many lines the text has by itself. Text that already breaks
    // into several lines keeps them, and the search below is skipped.
    int block = compose_block(cc, kUnlimitedWidth, level, element, inner, ALIGN_LEFT, frame_no, w, h, msg);
    if (block < 0) return -1;
    auto lines_of = [&](int b) { return count_lines_to_end(*cc.segs, cc.seg_count, b + 1); };
    if (lines_of(block) == 1 && size > 0) {
        // The first guess is the even share rounded up to whole characters. A length of 4000 over
        // two lines at size 600 gives 2000, rounded up to 2400.
        int32_t width = (w / want + size - 1) / size * size;
        if (width < size) width = size;
        cc.seg_count = mark;
        block = compose_block(cc, width, level, element, inner, ALIGN_LEFT, frame_no, w, h, msg);
        if (block < 0) return -1;
        int n = lines_of(block);
        // Too few lines call for a narrower block and too many for a wider one. The direction is
        // fixed once, and the width then moves by one character size per attempt.
        const int dir = n < want ? -1 : 1;
        for (int guard = 0; n != want && guard < 1000; ++guard) {
            const int32_t next = width + dir * size;
            if (next < size) break;
            // Each attempt overwrites the one before, so just the last block stays in the segment
            // array.
            cc.seg_count = mark;
            int b = compose_block(cc, next, level, element, inner, ALIGN_LEFT, frame_no, w, h, msg);
            if (b < 0) return -1;
            block = b;
            width = next;
            n = lines_of(block);
            // The count can jump past the wanted number, say from 2 to 4 when 3 are wanted.
            // Turning back would repeat the same two widths, so the search stops with the last
            // attempt.
            if ((n < want ? -1 : 1) != dir) break;
        }
    }
    const bool parens = paren != "false";
    // The parentheses are as large as the block is across the line, which is its width for wdir 1
    // and its height otherwise. They are left out only when the attribute is "false".
    const char_style at_height = with_sizes(style, style.wdir == 1 ? w : h);
    if (parens && append_paren(cc, level, at_height, array, count, 0xFF08, 20, 1, 2, frame_no, msg) < 0)
        return -1;
    char_rec* r = block_record(cc, level, array, count, CODE_MLG, element, style.wdir == 1 ? h : w,
                               style.wdir == 1 ? w : h, style.wdir, frame_no, msg);
    if (!r) return -1;
    r->block_seg = block;
    r->node = element;
    // Set before the closing parenthesis is appended, because that call may grow the array and
    // leave r pointing at old storage.
    if (parens) r->tie = 2;
    if (parens && append_paren(cc, level, at_height, array, count, 0xFF09, 21, 2, 1, frame_no, msg) < 0)
        return -1;
    return 0;
}

int build_overstrike(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                     int& count, const xml_element* element, int32_t frame_no, std::string& msg) {
    // The first child must be the base and the second the text laid over it; neither is tested.
    const xml_element* osb = element->first_child;
    const xml_element* ost = osb->next_sibling;
    std::string ratio_text = attr_text(ost, "ratio");
    if (!ratio_text.empty() && ratio_text.back() == '%') ratio_text.pop_back();
    const int32_t ratio = ratio_text.empty() ? 100 : text_int(ratio_text);
    const int32_t avail = cc.state->level_width[level];
    int32_t bw = 0, bh = 0, tw = 0, th = 0;
    int base = compose_block(cc, avail, level, osb, style, ALIGN_LEFT, frame_no, bw, bh, msg);
    if (base < 0) return -1;
    char_style top = style;
    // Adding 50 rounds to the nearest unit: a size of 1050 at 33 percent is 346.5 and becomes 347.
    // A missing ratio counts as 100, so both layers then have the same size.
    top.size = (style.size * ratio + 50) / 100;
    top.size_x = (style.size_x * ratio + 50) / 100;
    top.size_y = (style.size_y * ratio + 50) / 100;
    int over = compose_block(cc, avail, level, ost, top, ALIGN_LEFT, frame_no, tw, th, msg);
    if (over < 0) return -1;
    fseg& f = block_frame(cc, over);
    // Centres the upper layer on the base in both directions: widths of 1000 and 500 shift it by
    // 250. A wider layer gets a negative shift and sticks out on both sides.
    f.x += (bw - tw) / 2;
    f.y += (bh - th) / 2;
    // The record has the base's extent, so an upper layer larger than the base does not widen the
    // line.
    char_rec* r = block_record(cc, level, array, count, CODE_OVERSTRIKE, element, style.wdir == 1 ? bh : bw,
                               style.wdir == 1 ? bw : bh, style.wdir, frame_no, msg);
    if (!r) return -1;
    r->block_seg = base;
    r->node = osb;
    link_second_block(cc, base, over);
    return 0;
}
