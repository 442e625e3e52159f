// The line loop: a level's character array broken into lines.
#include "main/compose/line_compose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "main/compose/fonts.h"
#include "main/compose/markup_helpers.h"

namespace {

// The largest width a formula or figure part may ask a frame for.
constexpr int32_t kMaxStrictWidth = 119081;

bool is_part(uint32_t code) {
    return code == CODE_MOBJ || code == CODE_DOBJ;
}

bool is_latin_char(const char_rec& r) {
    return r.rec_kind == REC_CHAR && (r.char_class == 18 || r.char_class == 19);
}

// The earlier of two characters of one number: the number is set as one
// unit, its characters one against the next at their full widths, with no
// line break and nothing for justification to widen or take.
void keep_within_number(char_rec& a) {
    a.space = std::max(a.full_width - a.width, 0);
    a.break_after = 0;
    a.stretch_prio = a.shrink_prio = 99;
    a.stretch_limit = a.shrink_limit = 0;
}

// A float region: the float beside the text and the lines that flow beside it.
struct float_region {
    bool open = false;
    int side = 0;
    int32_t width = 0, height = 0;
    int32_t margin[4] = {};  // top, right, bottom, left
    int32_t top = 0, bottom = 0;
    int32_t x = 0;
    int32_t key = -1;
    int32_t number = 0;
    int32_t text_indent1 = 0, text_indent2 = 0;  // of a wrapped table
    bool table = false;
};

// Whether the record opens a float region at its paragraph's first line.
bool carries_float(const char_rec& r) {
    if (r.code == CODE_TABLE) return r.wrap_side > 0 && r.para.wrap_side > 0 && r.para.key_index >= 0;
    return r.floating && r.para.float_side > 0;
}

void open_region(float_region& reg, const char_rec& r, int32_t y, int32_t w0, int number) {
    reg = float_region{};
    reg.open = true;
    reg.number = number;
    reg.key = r.para.key_index;
    reg.top = y;
    if (r.code == CODE_TABLE) {
        reg.table = true;
        reg.side = r.para.wrap_side;
        reg.width = r.para.wrap_width;
        reg.height = r.para.wrap_height;
        const int32_t* m = r.para.wrap_margin;  // top, bottom, left, right
        reg.margin[0] = std::max(m[0], 0);
        reg.margin[1] = std::max(m[3], 0);
        reg.margin[2] = std::max(m[1], 0);
        reg.margin[3] = std::max(m[2], 0);
        reg.text_indent1 = r.table_indent1;
        reg.text_indent2 = r.table_indent2;
    } else {
        reg.side = r.para.float_side;
        reg.width = r.para.float_width;
        reg.height = r.para.float_height;
        for (int i = 0; i < 4; ++i)
            reg.margin[i] = std::max(r.para.float_margin[i], 0);
    }
    reg.x = reg.side == 1 ? reg.margin[3] : w0 - reg.margin[1] - reg.width;
    reg.bottom = y + reg.height + reg.margin[0] + reg.margin[2];
}

int32_t region_width(const float_region& reg, int32_t w0) {
    int32_t w = w0 - reg.width - reg.margin[3];
    if (reg.side == 2) w -= reg.margin[1];
    return w;
}

// An object too wide to stand beside the float.
bool too_wide_beside(const char_rec& r, int32_t w) {
    if (is_inline_object(r.code) || r.code == CODE_TABLE) {
        int32_t need = r.width;
        if (r.code == CODE_TABLE)
            need += r.table_margin[1] + r.table_margin[3] +
                    clamp_length(static_cast<double>(r.para.indent2) * r.size);
        else if (!r.margins_added)
            need += object_margins(r)[1] + object_margins(r)[3];
        return need > w;
    }
    return r.width > w;
}

// A parenthesised roman numeral such as "(iv)" in the line.
bool has_roman_label(const char_rec* recs, int n) {
    for (int i = 1; i + 2 < n; ++i) {
        if (recs[i].code != '(' && recs[i].code != 0xFF08) continue;
        int j = i + 1;
        while (j < n && (recs[j].code == 'i' || recs[j].code == 'v' || recs[j].code == 'x'))
            ++j;
        if (j > i + 1 && j < n && (recs[j].code == ')' || recs[j].code == 0xFF09)) return true;
    }
    return false;
}

// The symbol fonts of formula parts show their characters at other codes.
char16_t symbol_font_char(std::string_view face, char16_t c) {
    static constexpr char16_t kKigou1From[] = {0xA3, 0xA4, 0xA5, 0xA6, 0xAB, 0xAC, 0xAD, 0xAE, 0xC3,
                                               0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC};
    static constexpr char16_t kKigou1To[] = {u'(', u')', u'[', u']', u'{', u'}',   u'<',   u'>',   u'(',
                                             u')', u'[', u']', u'{', u'}', 0x3014, 0x3015, 0x3014, 0x3015};
    static constexpr char16_t kKigou2From[] = {u'!', u'T', u'U', u't', u'u', u'x',
                                               u'y', u'z', u'}', u'~', u'O'};
    static constexpr char16_t kKigou2To[] = {0x2192, 0x2266, 0x2267, 0xFF1C, 0xFF1E, u'=',
                                             0x2260, 0x2252, 0x2260, 0x2260, 0xFF0B};
    if (face == "Kelda Kigou1 New") {
        for (std::size_t i = 0; i < std::size(kKigou1From); ++i)
            if (kKigou1From[i] == c) return kKigou1To[i];
    } else if (face == "Kelda Kigou2 New") {
        for (std::size_t i = 0; i < std::size(kKigou2From); ++i)
            if (kKigou2From[i] == c) return kKigou2To[i];
    }
    return c;
}

class line_builder {
  public:
    line_builder(compose_ctx& cc, int level, line_buffer& lines, const char_style& style,
                 std::vector<char_rec>& array, int count, int32_t width, int strict, std::string& msg)
        : cc_(cc),
          level_(level),
          lines_(lines),
          style_(style),
          array_(array),
          count_(count),
          w0_(width),
          strict_(strict),
          msg_(msg) {}

    int run();

  private:
    compose_ctx& cc_;
    int level_;
    line_buffer& lines_;
    const char_style& style_;
    std::vector<char_rec>& array_;
    int count_;
    int32_t w0_;
    int strict_;
    std::string& msg_;

    float_region reg_;
    int region_count_ = 0;
    bool para_first_ = true;
    int32_t y_ = 0;
    bool vertical() const { return style_.wdir == 1; }
    int32_t across(const char_rec& r) const { return vertical() ? r.size_x : r.size_y; }

    int build_line(int& i);
    int32_t line_indent(const char_rec& first, int32_t w, bool beside_left);
    int apply_cpos(char_rec& earlier, const char_rec& r, int32_t pos, bool& applied);
    void collect_positions(const line_rec& ref, const cpos_set& set, std::vector<int32_t>& out);
    const placement_rec* placement_of(const char_rec& r) const;
    // The character of record k (0 for an object, a mark or past the array).
    uint32_t char_code_at(int k) const;
    // Whether records k - 1 and k are two characters of one number.
    bool within_number(int k) const;
    void bracket_pass(char_rec* recs, int n);
    // `before_figure`: the line breaks before a picture, formula or figure
    // part; it is aligned as a paragraph's last line is.
    int align_line(line_rec& line, int32_t w, bool cpos_applied, bool closed, bool before_figure);
    void set_gaps(line_rec& line, const char_rec* recs);
};

int line_builder::run() {
    lines_.lines.clear();
    lines_.recs.clear();
    lines_.wdir = style_.wdir;
    lines_.recs.reserve(static_cast<std::size_t>(count_) + static_cast<std::size_t>(count_) / 16 + 16);
    int i = 0;
    while (i < count_) {
        if (static_cast<int>(lines_.lines.size()) >= kMaxLinesPerLevel) return 1;
        int r = build_line(i);
        if (r < 0) return -1;
    }
    return static_cast<int>(lines_.lines.size()) >= kMaxLinesPerLevel && i < count_ ? 1 : 0;
}

int32_t line_builder::line_indent(const char_rec& first, int32_t w, bool beside_left) {
    const para_info& p = first.para;
    const float em = para_first_ ? p.margin_left + p.indent : p.margin_left + p.indent2;
    int32_t indent = clamp_length(static_cast<double>(style_.size) * em);
    const int32_t margin = beside_left ? reg_.margin[1] : 0;
    indent += margin;
    if (w - indent < first.width) {
        indent = w - first.width - margin;
        const int align = p.text_align;
        if (is_part(first.code) && (align == ALIGN_LEFT || align == ALIGN_JUSTIFY) && indent < 0)
            indent = 100;
        // A picture or part wider than the column starts at the column's
        // left edge: pushed out to the left it would be drawn over the column
        // before or off the paper.
        else if (is_inline_object(first.code) && indent < 0)
            indent = 0;
    }
    return indent;
}

uint32_t line_builder::char_code_at(int k) const {
    if (k < 0 || k >= count_) return 0;
    const char_rec& r = array_[static_cast<std::size_t>(k)];
    return r.rec_kind == REC_CHAR ? r.code : 0;
}

bool line_builder::within_number(int k) const {
    return inside_number(char_code_at(k - 2), char_code_at(k - 1), char_code_at(k),
                         {char_code_at(k + 1), char_code_at(k + 2), char_code_at(k + 3), char_code_at(k + 4)});
}

const placement_rec* line_builder::placement_of(const char_rec& r) const {
    if (!cc_.placements) return nullptr;
    const int32_t problem = cc_.problem_id != 0 ? cc_.problem_id : r.object_no;
    for (int k = 0; k < cc_.placement_count && k < static_cast<int>(cc_.placements->size()); ++k) {
        const placement_rec& p = (*cc_.placements)[static_cast<std::size_t>(k)];
        if (p.problem_no == problem && p.part_index == r.part_index) return &p;
    }
    return nullptr;
}

void line_builder::collect_positions(const line_rec& ref, const cpos_set& set, std::vector<int32_t>& out) {
    const char_rec* recs = lines_.line_records(ref);
    int32_t pos = 0;
    for (int k = 0; k < ref.rec_count; ++k) {
        const char_rec& r = recs[k];
        if (k > 0) {
            if (r.code == CODE_MOBJ) {
                if (const placement_rec* p = placement_of(r)) {
                    const int32_t left = r.formula_margin[3];
                    for (const placement_char& c : p->chars) {
                        std::string_view face;
                        if (c.font >= 0 && static_cast<std::size_t>(c.font) < cc_.state->keys.size())
                            face = cc_.state->keys[static_cast<std::size_t>(c.font)].text;
                        if (set.chars.find(symbol_font_char(face, c.code)) != std::u16string::npos)
                            out.push_back(pos + left + c.box[0]);
                    }
                }
            } else if (r.code < 0x10000 &&
                       set.chars.find(static_cast<char16_t>(r.code)) != std::u16string::npos) {
                out.push_back(pos);
            }
        }
        pos += r.width + r.fixed_space + r.space;
    }
}

// Aligns the record's character of the set under the same character of the
// reference line by widening the space before it.
int line_builder::apply_cpos(char_rec& earlier, const char_rec& r, int32_t pos, bool& applied) {
    if (r.cpos_ref <= 0 || static_cast<std::size_t>(r.cpos_ref) > cc_.cpos_sets.size()) return 0;
    const cpos_set& set = cc_.cpos_sets[static_cast<std::size_t>(r.cpos_ref - 1)];
    if (set.chars.empty()) return 0;
    const std::size_t back = set.prev_para ? 2 : 1;
    if (lines_.lines.size() < back) return 0;
    const line_rec& ref = lines_.lines[lines_.lines.size() - back];
    // Where the record's own matching character stands.
    int32_t own = -1;
    if (r.code == CODE_MOBJ) {
        if (const placement_rec* p = placement_of(r)) {
            for (const placement_char& c : p->chars) {
                std::string_view face;
                if (c.font >= 0 && static_cast<std::size_t>(c.font) < cc_.state->keys.size())
                    face = cc_.state->keys[static_cast<std::size_t>(c.font)].text;
                if (static_cast<int32_t>(symbol_font_char(face, c.code)) == r.cpos_char) {
                    own = pos + r.formula_margin[3] + c.box[0];
                    break;
                }
            }
        }
    } else if (r.code < 0x10000 && set.chars.find(static_cast<char16_t>(r.code)) != std::u16string::npos) {
        own = pos;
    }
    if (own < 0) return 0;
    std::vector<int32_t> found;
    collect_positions(ref, set, found);
    const std::size_t nth =
        static_cast<std::size_t>(std::count(set.chars.begin(), set.chars.end(), set.chars[0]));
    if (nth == 0 || found.size() < nth) return 0;
    const int32_t target = found[nth - 1];
    if (target > own) earlier.fixed_space += target - own;
    earlier.stretch_limit = earlier.shrink_limit = 0;
    earlier.break_after = 0;
    applied = true;
    return target > own ? target - own : 0;
}

int line_builder::build_line(int& i) {
    // Where this line starts across the level.
    if (!lines_.lines.empty()) {
        const line_rec& prev = lines_.lines.back();
        y_ += prev.height + prev.gap;
    }
    int32_t w = w0_;
    const char_rec& head = array_[static_cast<std::size_t>(i)];
    if (reg_.open && y_ >= reg_.bottom) reg_.open = false;
    if (reg_.open) {
        // What cannot stand beside the float goes below it.
        const bool new_float = carries_float(head) && para_first_ && head.para.key_index != reg_.key;
        const int32_t beside = region_width(reg_, w0_);
        if (too_wide_beside(head, beside) || new_float || (para_first_ && !style_.multi_para_wrap)) {
            if (!lines_.lines.empty() && (too_wide_beside(head, beside) || new_float)) {
                lines_.lines.back().gap += reg_.bottom - y_;
                y_ = reg_.bottom;
            }
            reg_.open = false;
        }
    }
    line_rec line;
    int float_rec = -1;
    if (para_first_ && carries_float(head) && !(reg_.open && head.para.key_index == reg_.key)) {
        open_region(reg_, head, y_, w0_, ++region_count_);
        int32_t beside = region_width(reg_, w0_);
        const int next = i + 1;
        if (next < count_ && array_[static_cast<std::size_t>(next)].width > beside) {
            // No room beside it: the object is set in the line instead.
            char_rec& f = array_[static_cast<std::size_t>(i)];
            f.floating = 0;
            f.image_float = f.formula_float = f.part_float = 0;
            f.para.float_side = 0;
            reg_.open = false;
            --region_count_;
        } else {
            // The float itself is placed beside the lines, not in them.
            line.float_key = reg_.key;
            line.float_rec = static_cast<int32_t>(lines_.recs.size());
            float_rec = i;
            ++i;
        }
    }
    if (reg_.open) {
        w = region_width(reg_, w0_);
        line.float_side = line.float_side_used = reg_.side;
        line.float_group = reg_.number;
        line.float_x = reg_.x;
        line.float_y = reg_.margin[0];
        line.float_width = reg_.width;
        line.float_height = reg_.height;
        for (int k = 0; k < 4; ++k)
            line.float_margin[k] = reg_.margin[k];
        if (reg_.table) {
            const int32_t extra = para_first_ ? reg_.text_indent1 : reg_.text_indent2;
            if (w - extra > 0 && reg_.side == 1) {
                line.float_text_offset = extra;
                w -= extra;
            }
        }
    }
    if (float_rec >= 0) {
        // Kept beside the line's records for the segment builder.
        lines_.recs.push_back(array_[static_cast<std::size_t>(float_rec)]);
        if (i >= count_) {
            line.first = static_cast<int32_t>(lines_.recs.size());
            char_rec ls;
            init_char_rec(ls, REC_CONTROL, 0, 0, 0, 0, CODE_LINE_START, 0, 10);
            lines_.recs.push_back(ls);
            line.rec_count = 1;
            line.width = vertical() ? 0 : w;
            line.height = vertical() ? w : 0;
            line.done = 1;
            lines_.lines.push_back(line);
            return 0;
        }
    }
    const bool beside_left = reg_.open && reg_.side == 1;
    const int start = i;
    char_rec& first = array_[static_cast<std::size_t>(start)];

    // The line-start record holds the indent.
    char_rec ls;
    init_char_rec(ls, REC_CONTROL, first.frame_tag, 0, first.para_no, first.para_sub, CODE_LINE_START, 0, 10);
    ls.fixed_space = line_indent(first, w, beside_left);
    if (first.code == CODE_TABLE) {
        int32_t extra = first.table_margin[3];
        int32_t own = clamp_length(static_cast<double>(first.para.indent2) * first.size);
        if (own == 0) {
            const line_rec* prev = lines_.lines.empty() ? nullptr : &lines_.lines.back();
            if (prev && prev->rec_count > 1 && lines_.line_records(*prev)[1].code == CODE_TABLE)
                own = lines_.line_records(*prev)[0].fixed_space;
            else
                own = para_first_ ? first.table_indent1 : first.table_indent2;
            if (prev && prev->rec_count > 1 && lines_.line_records(*prev)[1].code == CODE_TABLE) extra = 0;
        }
        if (ls.fixed_space + extra + first.width <= w) ls.fixed_space += extra;
        if (ls.fixed_space + own + first.width <= w) ls.fixed_space += own;
    }

    // Set records along the line until one passes the end.
    const int32_t size = style_.size;
    int64_t x = 0;
    char_rec* earlier = &ls;
    bool cpos_applied = false;
    int k = start;
    enum { END_NONE, END_LINE_END, END_PAST, END_AFTER_RIGHT, END_BEFORE_OBJECT } why = END_NONE;
    for (; k < count_; ++k) {
        char_rec& r = array_[static_cast<std::size_t>(k)];
        r.fixed_space = 0;
        r.space = 0;
        r.break_after = 0;
        if (r.code == '\t') {
            const int32_t at = clamp_length(static_cast<double>(x + earlier->fixed_space - ls.fixed_space));
            const int32_t first_stop = 2 * size;
            int32_t stop = first_stop;
            if (size > 0 && at >= first_stop) stop = first_stop + ((at - first_stop) / size + 1) * size;
            r.width = stop - at;
            if (earlier->code == '*' && at > first_stop && at - first_stop < 100) r.width = first_stop - at;
            earlier->space = 0;
            earlier->stretch_limit = 0;
            earlier->shrink_limit = 0;
            r.stretch_limit = 0;
        } else {
            if (r.code == '*' && earlier->code == 0x300B && k + 1 < count_ &&
                array_[static_cast<std::size_t>(k + 1)].code == '\t')
                earlier->fixed_space -= r.width;
            set_pair_spacing(*earlier, r, style_);
            if (earlier != &ls && within_number(k)) keep_within_number(*earlier);
        }
        // Objects take their side margins into their width, once.
        if (is_inline_object(r.code) && !r.margins_added) {
            r.width += object_margins(r)[1] + object_margins(r)[3];
            r.margins_added = 1;
        }
        if (r.enclosure) {
            if (is_latin_char(*earlier)) earlier->space = 0;
            if (r.italic && !r.margins_added) {
                r.width += static_cast<int32_t>(std::min(r.size_x, r.width) /
                                                std::tan(80.0 * std::numbers::pi / 180.0));
                r.margins_added = 1;
            }
        } else if (earlier->enclosure && is_latin_char(r)) {
            earlier->space = 0;
        }
        if (r.cpos_ref > 0) {
            const int32_t pos = clamp_length(static_cast<double>(x + earlier->fixed_space + earlier->space));
            apply_cpos(*earlier, r, pos, cpos_applied);
        }
        x += earlier->fixed_space + earlier->space + r.width;
        if (r.in_enc) x = -100000;
        if (r.code == CODE_PARA_END) {
            why = END_LINE_END;
            break;
        }
        if (x > w) {
            why = END_PAST;
            break;
        }
        if (earlier != &ls && earlier->code == CODE_ALIGN_RIGHT) {
            why = END_AFTER_RIGHT;
            break;
        }
        if (r.code == CODE_TABLE || r.code == CODE_ALIGN_LEFT || r.code == CODE_ALIGN_CENTER) {
            why = END_BEFORE_OBJECT;
            break;
        }
        earlier = &r;
    }

    // Where the line breaks.
    int end = k;  // inclusive
    if (k >= count_) {
        end = count_ - 1;
    } else if (why == END_LINE_END && x <= w) {
        end = k;
    } else if (why == END_AFTER_RIGHT) {
        end = k - 1;
    } else if (why == END_BEFORE_OBJECT) {
        end = k > start ? k - 1 : k;
    } else {
        int j = k - 1;
        while (j >= start && !array_[static_cast<std::size_t>(j)].break_after)
            --j;
        if (j >= start)
            end = j;
        else
            end = k > start ? k - 1 : k;
        // A formula or figure part wider than the frame itself.
        const char_rec& wide = array_[static_cast<std::size_t>(k)];
        if (strict_ && level_ == 1 && w < kMaxStrictWidth && is_part(wide.code) && wide.width > w) {
            cc_.ctx->cell_error = wide.code == CODE_MOBJ ? -10 : -11;
            cc_.ctx->cell_error_seg = std::min(wide.width, kMaxStrictWidth);
            msg_.clear();
            return -1;
        }
    }
    // A paragraph end never begins a line.
    if (array_[static_cast<std::size_t>(end)].code != CODE_PARA_END && end + 1 < count_ &&
        array_[static_cast<std::size_t>(end + 1)].code == CODE_PARA_END)
        ++end;
    if (end < start) end = start;
    i = end + 1;

    // The line's own records.
    line.first = static_cast<int32_t>(lines_.recs.size());
    lines_.recs.push_back(ls);
    lines_.recs.insert(lines_.recs.end(), array_.begin() + start, array_.begin() + end + 1);
    int n = end - start + 2;
    char_rec* recs = lines_.recs.data() + line.first;
    // A pilcrow alone in its line is not set.
    if (n == 3 && recs[1].code == 0x00B6 && recs[2].para_end) {
        lines_.recs.erase(lines_.recs.begin() + line.first + 1);
        --n;
        recs = lines_.recs.data() + line.first;
    }
    // A paragraph end or a line break closes the line; a closed line is not
    // spread over the measure.
    const bool ends_para = recs[n - 1].para_end != 0;
    const bool closed = recs[n - 1].code == CODE_PARA_END;
    // A line that ends because the picture, formula or figure behind it does
    // not fit is set as the same text would be without it: not spread over
    // the measure.
    const bool before_figure =
        !closed && end + 1 < count_ && is_inline_object(array_[static_cast<std::size_t>(end + 1)].code);
    char_rec& last = recs[n - 1];
    if (closed) {
        last.size = style_.size;
        last.size_x = style_.size_x;
        last.size_y = style_.size_y;
        last.width = style_.size;
        if (n >= 2) recs[n - 2].space = 0;
    }
    last.space = 0;
    last.fixed_space = 0;
    line.rec_count = n;
    line.fig_only = recs[n > 1 ? 1 : 0].fig_only;
    int32_t height = across(ls) > 0 ? across(ls) : 0;
    height = std::max(height, vertical() ? style_.size_x : style_.size_y);
    for (int m = 1; m < n; ++m)
        height = std::max(height, across(recs[m]));
    line.width = vertical() ? height : w;
    line.height = vertical() ? w : height;

    // Brackets in their final widths, then alignment of the free space.
    bracket_pass(recs, n);
    if (align_line(line, w, cpos_applied, closed, before_figure) < 0) return -1;
    recs = lines_.recs.data() + line.first;
    n = line.rec_count;
    if (beside_left) recs[0].fixed_space += reg_.width + reg_.margin[3] + line.float_text_offset;

    // The space to the previous line, and this line's own gap.
    set_gaps(line, recs);
    const char_rec& f1 = recs[n > 1 ? 1 : 0];
    line.starts_para = para_first_ ? 1 : 0;
    line.ends_para = ends_para ? 1 : 0;
    if (f1.code != CODE_TABLE) {
        line.column_break = para_first_ ? f1.para.column_break : 0;
        line.page_break = para_first_ ? f1.para.page_break : 0;
    }
    line.space_before = f1.para.space_before;
    line.space_after = f1.para.space_after;
    line.done = 1;
    // A line after a roman-numeral label line keeps clear of the float above.
    if (para_first_ && !reg_.open && !lines_.lines.empty() && region_count_ > 0) {
        const line_rec& prev = lines_.lines.back();
        if (has_roman_label(lines_.line_records(prev), prev.rec_count) && y_ < reg_.bottom + style_.size &&
            y_ >= reg_.bottom) {
            line.label_push = reg_.bottom + style_.size - y_;
        }
    }
    lines_.lines.push_back(line);
    para_first_ = ends_para;
    return 0;
}

// Opening brackets take their full width where they follow other text;
// closing brackets that meet another bracket keep half of theirs.
void line_builder::bracket_pass(char_rec* recs, int n) {
    auto opening = [](const char_rec& r) { return r.char_class == 1 && r.category == 1; };
    auto closing = [](const char_rec& r) { return r.char_class == 2 && r.category == 2; };
    for (int k = 1; k < n; ++k) {
        char_rec& b = recs[k];
        char_rec& a = recs[k - 1];
        if (opening(b)) {
            if (opening(a)) continue;
            if (b.shift_y != 0 && a.shift_y == 0) {
                a.space = 0;
                continue;
            }
            const int32_t d = b.full_width - b.width;
            b.width = b.full_width;
            if (closing(a)) {
                a.width = a.full_width / 2;
            } else if (a.category == 10 && a.char_class == 19) {
                a.space = 0;
            } else {
                a.space -= d;
            }
        } else if (closing(b) && closing(a)) {
            a.width = a.full_width / 2;
        }
    }
}

int32_t natural_width(const char_rec* recs, int n) {
    int32_t sum = 0;
    for (int k = 0; k < n; ++k) {
        if (!(k == n - 1 && recs[k].code == CODE_PARA_END)) sum += recs[k].width;
        if (k < n - 1) sum += recs[k].fixed_space + recs[k].space;
    }
    return sum;
}

int line_builder::align_line(line_rec& line, int32_t w, bool cpos_applied, bool closed, bool before_figure) {
    char_rec* recs = lines_.line_records(line);
    int n = line.rec_count;
    line.natural_width = natural_width(recs, n);
    if (line.natural_width > w + style_.size / 2) line.overflow = 1;
    const int32_t free = w - line.natural_width;
    // An overflowing line is only marked: it keeps its place at the line's
    // start, as no alignment can bring it inside the column.
    if (line.overflow) {
        line.align_used = ALIGN_LEFT;
        return 0;
    }
    for (int k = 1; k < n; ++k)
        if (recs[k].rindent) {
            recs[k - 1].fixed_space += free;
            line.align_used = ALIGN_RIGHT;
            return 0;
        }
    if (cpos_applied) return 0;
    for (int k = 1; k < n; ++k) {
        const uint32_t c = recs[k].code;
        if (c == CODE_ALIGN_CENTER) {
            recs[0].space = (free + recs[0].space + recs[0].fixed_space) / 2;
            recs[0].fixed_space = 0;
            line.align_used = ALIGN_CENTER;
            return 0;
        }
        if (c == CODE_ALIGN_RIGHT) {
            line.align_used = ALIGN_RIGHT;
            if (recs[k].obj_style != 0 && cc_.segs)
                return fill_leader(lines_, line, k, free, style_, *cc_.segs, msg_);
            recs[k - 1].space += free;
            return 0;
        }
        if (c == CODE_ALIGN_LEFT) {
            line.align_used = ALIGN_LEFT;
            return 0;
        }
    }
    const char_rec& first = recs[n > 1 ? 1 : 0];
    int align;
    if (first.code == CODE_TABLE)
        align = first.obj_style;
    else if (first.para.text_align != 0)
        align = first.para.text_align;
    else
        align = closed || before_figure ? (style_.last_align ? style_.last_align : ALIGN_JUSTIFY) : style_.align;
    line.align_used = align;
    switch (align) {
        case ALIGN_LEFT:
            break;
        case ALIGN_RIGHT:
            recs[0].space += free;
            break;
        case ALIGN_CENTER:
            recs[0].space = (free + recs[0].space + recs[0].fixed_space) / 2;
            recs[0].fixed_space = 0;
            break;
        case ALIGN_DISTRIBUTED: {
            int m = closed ? n - 2 : n - 1;  // the characters, a closing paragraph end not counted
            int32_t total = free;
            for (int k = 0; k < n - 1; ++k) {
                total += recs[k].space;
                recs[k].space = 0;
            }
            if (m <= 1) {
                recs[0].space = total / 2;
            } else {
                const int gaps = m - 1;
                int32_t share = total / gaps, rest = total % gaps;
                for (int k = 1; k < m; ++k)
                    recs[k].space = share + (k - 1 < rest ? 1 : 0);
            }
            break;
        }
        default:
            if (!closed && !before_figure) justify_line(recs, n, free);
            break;
    }
    return 0;
}

void line_builder::set_gaps(line_rec& line, const char_rec* recs) {
    const int n = line.rec_count;
    const char_rec& f1 = recs[n > 1 ? 1 : 0];
    int32_t top = 0, bottom = 0;
    for (int k = 1; k < n; ++k)
        if (is_inline_object(recs[k].code)) {
            top = std::max(top, object_margins(recs[k])[0]);
            bottom = std::max(bottom, object_margins(recs[k])[2]);
        }
    line.object_top = top;
    line.object_bottom = bottom;
    if (!lines_.lines.empty()) {
        line_rec& prev = lines_.lines.back();
        const int32_t prev_across = vertical() ? prev.width : prev.height;
        const int32_t this_across = vertical() ? line.width : line.height;
        const int32_t vsize = vertical() ? style_.size_x : style_.size_y;
        if (para_first_) {
            prev.gap += f1.para.space_before;
        } else {
            int32_t pitch, min_gap;
            if (f1.para.gyokan >= 0) {
                pitch = clamp_length(static_cast<double>(f1.para.gyokan) * 100) + vsize;
                min_gap = std::clamp(clamp_length(static_cast<double>(f1.para.gyokan) * 100), 0, 525);
            } else {
                pitch = style_.line_gap + vsize;
                min_gap = std::clamp(style_.line_gap, 0, 525);
            }
            prev.gap = std::max(pitch - (prev_across + this_across) / 2, min_gap);
        }
        prev.gap += prev.object_bottom + top;
    }
    const bool table_line = f1.code == CODE_TABLE && f1.wrap_side == 0;
    if ((recs[n - 1].para_end && n > 1) || table_line)
        line.gap = style_.line_gap + f1.para.space_after;
    else
        line.gap = style_.line_gap;
}

}  // namespace

int frame_compose_main(compose_ctx& cc, int level, line_buffer& lines, const char_style& style,
                       std::vector<char_rec>& array, int count, int32_t width, int strict_width,
                       std::string& msg) {
    count = chars_edit(cc, level, style, array, count, msg);
    if (count < 0) return -1;
    line_builder builder(cc, level, lines, style, array, count, width, strict_width, msg);
    int r = builder.run();
    if (r < 0) return -1;
    stack_lines(lines, style, style.multi_para_wrap);
    return r;
}

int frame_compose(compose_ctx& cc, int level, line_buffer& lines, const char_style& style,
                  const xml_element* element, int32_t frame_no, int strict_width, std::string& msg) {
    if (level < 1 || level > kMaxNestLevel) {
        msg = "Nesting of blocks deeper than 9 levels(frame_compose)";
        return 2;
    }
    // The level starts from its parent's emphasis; a frame from none.
    level_switches& lv = cc.level[level];
    const level_switches parent = level > 1 ? cc.level[level - 1] : level_switches{};
    lv = level_switches{};
    lv.bold = parent.bold;
    lv.italic = parent.italic;
    lv.superscript = parent.superscript;
    lv.subscript = parent.subscript;
    // A nested block (a table cell) marks a caret marker of its own text
    // and keeps the frame's for the frame.
    const int32_t saved_seen = cc.caret_seen, saved_index = cc.caret_index;
    cc.caret_seen = 0;
    cc.caret_index = -1;
    std::vector<char_rec>& array = level_array(level);
    int count = 0;
    if (make_char_array(cc, level, style, array, count, element, frame_no, 0, 0, msg) < 0) return 2;
    if ((count == 0 || !array[static_cast<std::size_t>(count - 1)].para_end) && count < kCharArrayCapacity) {
        char_rec* r = record_slot(array, count);
        init_char_rec(*r, REC_CONTROL, frame_no, 0, 0, 0, CODE_PARA_END, 22, 10);
        r->para_end = 1;
        ++count;
    }
    if (cc.caret_seen && cc.caret_index >= 0 && cc.caret_index < count)
        array[static_cast<std::size_t>(cc.caret_index)].caret = 1;
    if (level > 1) {
        cc.caret_seen = saved_seen;
        cc.caret_index = saved_index;
    }
    int r = frame_compose_main(cc, level, lines, style, array, count, cc.state->level_width[level],
                               strict_width, msg);
    if (r < 0) return 2;
    return r;
}
