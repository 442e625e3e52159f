/*
 * Free functions that turn problem markup into worksheet markup, turn names and keys into numbers,
 * walk composed segments and cut a strip of the page view into per-page pieces. They keep no state
 * between calls; whatever lasts, such as the in-table flag and the output buffers, belongs to the
 * caller. Para attributes are found by a plain quoted-text search and can be written back as a
 * start tag, with a paragraph number built from the problem id. Input that does not fit yields a
 * fallback value, not an error. The walks that follow reading-order links bound both index and
 * step count, so a bad chain still ends.
 */
#include "main/compose/markup_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "main/compose/segments.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// Names this long or longer get code 0 without being compared.
constexpr std::size_t kNameBuffer = 512;

// The next segment in reading order.
int next_in_order(const std::vector<fseg>& segs, int i) {
    // Zero or less means no link, so the array neighbour follows; segment 0 can therefore never be
    // a link's target.
    return segs[i].next > 0 ? segs[i].next : i + 1;
}

bool is_para_end(const fseg& s) {
    return s.chr.char_count == 1 && s.chr.codes[0] == kParaEndMark;
}

// The C library's reading of leading digits of at most n characters.
long leading_number(std::string_view s, std::size_t n) {
    // strtol needs a terminated string, which a view does not promise, hence the copy. Text with
    // no leading digits reads as 0.
    std::string t(s.substr(0, n));
    return std::strtol(t.c_str(), nullptr, 10);
}

}  // namespace

bool get_attr_text(std::string& value, std::string_view tag, std::string_view name) {
    value.clear();
    // The bare name also matches the tail of a longer one: "indent" is found inside "text-indent".
    // Callers that care put a blank in front.
    std::string pattern = std::string(name) + "=\"";
    std::size_t p = tag.find(pattern);
    if (p == std::string_view::npos) return false;
    std::size_t start = p + pattern.size();
    std::size_t end = tag.find('"', start);
    // Without a closing quote the value runs to the end of the tag.
    value = tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

int has_figure(std::string_view text) {
    return text.find("<figure") != std::string_view::npos ? 1 : 0;
}

void parse_para_line(para_line_info& info, std::string_view line) {
    info = para_line_info{};
    if (line.substr(0, 5) != "<para") return;
    // The first closing bracket ends the tag, so quoted values must carry theirs in the escaped
    // form that escape_quoted_chars writes.
    std::size_t gt = line.find('>');
    if (gt == std::string_view::npos) return;
    std::size_t end = line.find("</para>", gt);
    if (end == std::string_view::npos) return;
    // Cutting right after the five characters of the tag name keeps the blank before the first
    // attribute, which the search below relies on.
    std::string_view tag = line.substr(5, gt - 5);
    info.content = line.substr(gt + 1, end - gt - 1);
    info.has_figure = has_figure(info.content);
    // An attribute counts only with a blank before its name.
    auto attr = [&](const char* name, std::string& out) { get_attr_text(out, tag, std::string(" ") + name); };
    attr("asterisk", info.asterisk);
    attr("text-align", info.text_align);
    attr("text-indent", info.text_indent);
    attr("indent2", info.indent2);
    attr("gyokan", info.gyokan);
    attr("space-before", info.space_before);
    attr("space-after", info.space_after);
    attr("margin-left", info.margin_left);
    attr("anchored-fig", info.anchored_fig);
    attr("anchored-mobj", info.anchored_mobj);
    std::string itemized, star;
    attr("itemized", itemized);
    attr("star", star);
    // A star has no effect unless the line is itemized too.
    if (to_lower_copy(itemized) == "true") info.list_mark = to_lower_copy(star) == "true" ? 2 : 1;
}

long make_para_number(std::string_view id_text, long paragraph_no) {
    // Id "12345" with paragraph 7 gives 123 * 1000000 + 7 = 123000007. Paragraph numbers must stay
    // below a million to keep out of the id's digits.
    return leading_number(id_text, 3) * 1000000L + paragraph_no;
}

std::string add_em(std::string_view length, float amount) {
    std::string_view rest = length;
    if (rest.size() > 1 && rest.substr(rest.size() - 2) == "em") rest.remove_suffix(2);
    float v = 0;
    // An empty length, or "em" alone, counts as zero, so the result is the amount itself.
    if (rest.empty())
        v = amount;
    else if (text_to_float(v, rest))
        v += amount;
    else
        return std::string(length);
    return float_to_str(v) + "em";
}

void make_p_tag(std::string& tag, std::string_view id_text, long paragraph_no, const p_tag_attrs& a) {
    std::string indent = a.indent, margin = a.margin_left;
    // A starred item gets a fixed hanging indent, whatever indent and margin were passed in.
    if (a.list_mark == 2) {
        indent = "-1em";
        margin = "1em";
    } else if (a.list_mark != 0 && a.indent.empty()) {
        // The indent is empty here, so this gives minus one em, while a margin of "1.5em" becomes
        // "2.5em". An itemized paragraph with its own indent keeps both values as given.
        indent = add_em(a.indent, -1);
        margin = add_em(a.margin_left, 1);
    }
    tag = "<p id=\"" + std::to_string(make_para_number(id_text, paragraph_no)) + "-0\"";
    if (a.fig_only) tag += " fig-only=\"TRUE\"";
    auto add = [&](const char* name, const std::string& v) {
        // Values go in unescaped. One read by get_attr_text cannot hold a double quote, because
        // reading stops there.
        if (!v.empty()) tag += std::string(" ") + name + "=\"" + v + "\"";
    };
    add("space-before", a.space_before);
    add("space-after", a.space_after);
    add("text-align", a.text_align);
    add("indent", indent);
    add("indent2", a.indent2);
    add("gyokan", a.gyokan);
    add("margin-left", margin);
    add("anchored-fig", a.anchored_fig);
    add("anchored-mobj", a.anchored_mobj);
    tag += ">";
}

// Call this before check_table_end for the same line: the closing line is copied only while the
// flag is still set.
int copy_table_line(std::string& buffer, std::size_t capacity, int& in_table, std::string_view line) {
    if (!in_table && line.substr(0, 6) == "<table") in_table = 1;
    if (!in_table) return 1;
    append_str(buffer, capacity, line);
    return 0;
}

int check_table_end(int in_table, std::string_view line) {
    if (in_table && line.substr(0, 8) == "</table>") return 0;
    return in_table;
}

std::string escape_quoted_chars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = text.find('"', pos);
        std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
        // A quote without a partner opens nothing, so the rest is copied as it stands.
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, open + 1 - pos));
        for (char c : text.substr(open + 1, close - open - 1)) {
            if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        out += '"';
        pos = close + 1;
    }
}

// Code 5 is never returned.
int border_code(std::string_view name) {
    if (name.size() >= kNameBuffer) return 0;
    std::string n = to_lower_copy(name);
    if (n == "thin") return 1;
    if (n == "thick") return 2;
    if (n == "double") return 3;
    if (n == "dotted") return 4;
    if (n == "wavedash" || n == "dashed") return 6;
    if (n == "nothing") return 7;
    return 0;
}

int leader_code(std::string_view name) {
    if (name.size() >= kNameBuffer) return 0;
    std::string n = to_lower_copy(name);
    if (n == "singledot") return 1;
    if (n == "twodot") return 2;
    if (n == "threedot") return 3;
    return 0;
}

int is_align_mark(uint32_t code) {
    return code >= 0xF1028 && code <= 0xF102A ? 1 : 0;
}

int count_lines_to_end(const std::vector<fseg>& segs, int count, int start) {
    count = std::min<int>(count, int(segs.size()));
    int lines = 0;
    // A reading order that loops is treated like one that runs off the array.
    for (int i = start, steps = 0; i >= 0 && i < count && steps <= count;
         i = next_in_order(segs, i), ++steps) {
        // The end mark is tested first, so a walk starting on it returns 0; line, character, line,
        // end returns 2.
        if (segs[i].kind == FSEG_END) return lines;
        if (segs[i].kind == FSEG_LINE) ++lines;
    }
    return 1;
}

int first_char_seg(const std::vector<fseg>& segs, int count, int start) {
    count = std::min<int>(count, int(segs.size()));
    for (int i = start, steps = 0; i >= 0 && i < count && steps <= count;
         i = next_in_order(segs, i), ++steps) {
        if (segs[i].kind == FSEG_END) return -1;
        if (segs[i].kind == FSEG_CHAR) return is_para_end(segs[i]) ? -1 : i;
    }
    return -1;
}

int first_block_char(const std::vector<fseg>& segs, int block, int end) {
    end = std::min<int>(end, int(segs.size()));
    for (int i = block + 1; i < end; ++i) {
        const fseg& s = segs[static_cast<std::size_t>(i)];
        if (s.kind == FSEG_END) return -1;
        if (s.kind == FSEG_CHAR) return s.chr.codes[0] == kParaEndMark ? -1 : i;
    }
    return -1;
}

int last_char_seg(const std::vector<fseg>& segs, int count, int start) {
    int i = first_char_seg(segs, count, start);
    if (i < 0) return -1;
    count = std::min<int>(count, int(segs.size()));
    // From the first character on, the run is followed by array position, not by reading-order
    // links.
    while (i + 1 < count && segs[i + 1].kind == FSEG_CHAR && !is_para_end(segs[i + 1]))
        ++i;
    return i;
}

int map_strip_to_pages(std::vector<strip_piece>& pieces, int capacity, const page_strip& strip, float zoom,
                       int32_t page_height_pt) {
    pieces.clear();
    const int64_t pitch = int64_t(strip.page_height) + strip.gap;
    if (strip.top >= strip.total_height || strip.page_count <= 0 || pitch <= 0 || capacity <= 0) return 0;
    // i is the zero-based page and a the offset from its top. With pages of 1000 and a gap of 10,
    // top 2500 gives page 2, offset 480, before the correction below.
    int64_t i = strip.top / pitch;
    int64_t a = strip.top % pitch;
    // The pages were laid out from rounded pixel heights; bring a back to
    // where the rounding put the page tops. 300 is the 3-point gap between
    // pages.
    if (i > 0) {
        // Products are formed in 64 bits and clamped, since the conversion is handed an int.
        auto px = [zoom](int64_t v) {
            return int64_t(pt100_to_pixel(int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), zoom));
        };
        // Adds the pages and gaps rounded one by one and subtracts the same span rounded once. If
        // two pages of 1000 and a gap of 10 round to 2011 as a whole, a moves by -1.
        a += i * px(page_height_pt) + (i - 1) * px(300) - px(i * (int64_t(page_height_pt) + 300) - 300);
    }
    if (a >= strip.page_height) {
        // The strip starts in the gap below page i. A negative a is then the distance still to go
        // to the next page's top: 1004 becomes -6.
        a -= pitch;
        ++i;
    }
    if (i >= strip.page_count) return 0;
    int64_t done = 0;
    while (int(pieces.size()) < capacity) {
        int64_t c = std::min<int64_t>(int64_t(strip.height) - done, int64_t(strip.page_height) - a);
        // Rows above the page top are skipped in the source and taken off the piece's height. With
        // top 1004 and height 1500, page 1 shows source rows 6 to 1006 and page 2 rows 1016 to
        // 1500.
        if (a < 0) {
            c += a;
            done -= a;
            a = 0;
        }
        // A strip that ends inside the gap above a page shows nothing of it.
        if (c <= 0) break;
        strip_piece p;
        p.page = int32_t(i);
        p.left = strip.left;
        p.top = int32_t(a);
        p.right = strip.left + strip.width;
        p.bottom = int32_t(a + c);
        p.src_left = 0;
        p.src_top = int32_t(done);
        p.src_right = strip.width;
        p.src_bottom = int32_t(done + c);
        pieces.push_back(p);
        // The gap's rows are stepped over too, so they belong to no piece.
        done += c + strip.gap;
        ++i;
        a = 0;
        if (done >= strip.height || i >= strip.page_count) break;
    }
    return int(pieces.size());
}

std::string& replace_copy(std::string& dest, std::string_view src, std::string_view search,
                          std::string_view replacement) {
    dest = replace_str_all(src, search, replacement);
    return dest;
}

int parse_style_key(int32_t values[5], std::string_view key) {
    for (int i = 0; i < 5; ++i)
        values[i] = 0;
    int n = 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t sep = key.find('_', pos);
        std::string_view piece = key.substr(pos, sep == std::string_view::npos ? sep : sep - pos);
        // An empty part reads as 0 but still counts: "3__12" gives 3, 0, 12 and returns 3. Parts
        // past the fifth must not be stored, as the array ends there.
        if (n < 5) values[n] = int32_t(leading_number(piece, piece.size()));
        ++n;
        if (sep == std::string_view::npos) break;
        pos = sep + 1;
    }
    return std::min(n, 5);
}
