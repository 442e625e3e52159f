#include "main/editengine/marking.h"

#include <cstring>
#include <new>

#include "main/editengine/marker_normalise.h"

namespace {

constexpr std::string_view kNone;

// The markers written around one restored item.
struct marker_pair {
    std::string_view before = kNone, after = kNone;
    bool after_item = false;  // the before marker follows the item
};

int digit_value(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One nine-character unit: the moji-id and the code unit; false when the
// unit is not five decimal and four hex digits or holds half of a pair.
bool decode_unit(const char* u, int& moji, char16_t& code) {
    moji = 0;
    for (int k = 0; k < 5; ++k) {
        const int d = digit_value(u[k]);
        if (d < 0) return false;
        moji = moji * 10 + d;
    }
    unsigned value = 0;
    for (int k = 5; k < 9; ++k) {
        const int h = hex_value(u[k]);
        if (h < 0) return false;
        value = value * 16 + unsigned(h);
    }
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    code = char16_t(value);
    return true;
}

void append_code(std::string& out, char16_t c) {
    switch (c) {
        case u'<':
            out += "&lt;";
            return;
        case u'>':
            out += "&gt;";
            return;
        case u'&':
            out += "&amp;";
            return;
        default:
            break;
    }
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int read_positive(std::string_view digits) {
    long v = 0;
    std::size_t k = 0;
    for (; k < digits.size() && digits[k] >= '0' && digits[k] <= '9' && v < 100000000; ++k)
        v = v * 10 + (digits[k] - '0');
    return k == 0 ? 0 : int(v);
}

// The element name of a tag text: up to the first blank, else up to the
// first "/", else the whole text.
std::string_view element_name(std::string_view tag) {
    std::size_t end = tag.find(' ');
    if (end == std::string_view::npos) end = tag.find('/');
    return tag.substr(0, end);
}

void write_item(std::string& out, const marker_pair& m, auto&& item) {
    if (m.after_item) {
        item();
        out += m.before;
    } else {
        out += m.before;
        item();
    }
    out += m.after;
}

// The restoring loop. Choose(frame, moji, is_frame_tag) gives the markers of
// a character (is_frame_tag false, moji its id) or a tag (moji -1 without
// one); wants_chars says whether characters take markers at all.
template <typename Choose>
int restore(std::string_view in, std::string& out, std::string& msg, bool wants_chars, Choose&& choose) {
    const std::size_t nul = in.find('\0');
    if (nul != std::string_view::npos) in = in.substr(0, nul);
    try {
        out.clear();
        out.reserve(in.size() / 2 + 256);
        int frame = -1;
        std::size_t i = 0;
        std::string rest;
        for (;;) {
            const void* hit = std::memchr(in.data() + i, '<', in.size() - i);
            const std::size_t lt = hit ? std::size_t(static_cast<const char*>(hit) - in.data()) : in.size();
            const std::string_view run = in.substr(i, lt - i);
            if (!run.empty()) {
                if (run == "\r\n" || run == "\n" || run == "\r") {
                    out += run;
                } else {
                    if (run.size() % 9 != 0) {
                        msg = kMarkDamaged;
                        return -1;
                    }
                    for (std::size_t u = 0; u < run.size(); u += 9) {
                        int moji = 0;
                        char16_t code = 0;
                        if (!decode_unit(run.data() + u, moji, code)) {
                            msg = kMarkDamaged;
                            return -1;
                        }
                        if (!wants_chars) {
                            append_code(out, code);
                            continue;
                        }
                        write_item(out, choose(frame, moji, false), [&] { append_code(out, code); });
                    }
                }
            }
            if (lt >= in.size()) break;
            const std::size_t gt = in.find('>', lt);
            if (gt == std::string_view::npos) {
                out.append(in.substr(lt));
                break;
            }
            const std::string_view tag = in.substr(lt + 1, gt - lt - 1);
            const std::string_view name = element_name(tag);
            int moji = -1;
            const bool frame_tag = name == "frame";
            if (frame_tag) {
                const std::string id = cut_attribute(tag, "id", rest);
                if (!id.empty()) {
                    const int n = read_positive(std::string_view(id).substr(1));
                    if (n > 0) frame = n;
                }
            } else {
                const std::string value = cut_attribute(tag, "moji-id", rest);
                if (!value.empty()) {
                    const int n = read_positive(value);
                    moji = n > 0 ? n : -1;
                }
            }
            write_item(out, choose(frame, moji, frame_tag), [&] {
                out += '<';
                out += rest;
                out += '>';
            });
            i = gt + 1;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kMarkNoMemory;
        return -1;
    }
}

}  // namespace

std::string cut_attribute(std::string_view tag, std::string_view name, std::string& rest) {
    std::string pattern;
    pattern.reserve(name.size() + 3);
    pattern += ' ';
    pattern += name;
    pattern += "=\"";
    const std::size_t at = tag.find(pattern);
    if (at != std::string_view::npos) {
        const std::size_t value = at + pattern.size();
        const std::size_t close = tag.find('"', value);
        if (close != std::string_view::npos) {
            rest.assign(tag.substr(0, at));
            rest.append(tag.substr(close + 1));
            return std::string(tag.substr(value, close - value));
        }
    }
    rest.assign(tag);
    return {};
}

int mark_and_restore(const fcmini_edit_ctx* ctx, const fcmini_ctx* segs, std::string_view internal,
                     std::string& out, std::string& msg) {
    int r = 0;
    if (!ctx) {
        r = restore(internal, out, msg, false, [](int, int, bool) { return marker_pair{}; });
    } else {
        const fcmini_edit_ctx& c = *ctx;
        const bool has_start = c.start_frame != -1 && c.start_moji != -1;
        const bool has_end = c.end_frame != -1 && c.end_moji != -1;
        const std::string_view start_marker = c.end_frame == -1 ? kMarkIns : kMarkRepS;
        r = restore(internal, out, msg, true, [&](int frame, int moji, bool) {
            marker_pair m;
            m.after_item = c.mark_after_char == 1;
            if (has_start && frame == c.start_frame && moji == c.start_moji)
                (c.start_side == 1 ? m.before : m.after) = start_marker;
            if (has_end && frame == c.end_frame && moji == c.end_moji)
                (c.end_side == 1 ? m.before : m.after) = kMarkRepE;
            return m;
        });
    }
    if (r < 0) return -1;
    try {
        normalise_markers(ctx, segs, out);
    } catch (const std::bad_alloc&) {
        msg = kMarkNoMemory;
        return -1;
    }
    return 0;
}

int mark_and_restore_block(const fcmini_edit_ctx& c, std::string_view internal, std::string& out,
                           std::string& msg) {
    return restore(internal, out, msg, false, [&](int f, int, bool frame_tag) {
        marker_pair m;
        if (!frame_tag) return m;
        auto rule = [&](bool applies, std::string_view marker) {
            if (applies) m.before = marker;
        };
        rule(c.ins_frame == f, kMarkIns);
        rule(c.start_frame == f, kMarkRepS);
        rule(c.end_frame == f && c.end_frame != c.start_frame, kMarkRepE);
        rule(c.del_s_frame == f, kMarkDelS);
        rule(c.del_e_frame == f && c.del_e_frame != c.del_s_frame, kMarkDelE);
        rule(c.ins_f_k_frame == f, kMarkInsFK);
        rule(c.ins_m_frame == f, kMarkInsM);
        rule(c.ins_ko_frame == f, kMarkInsKo);
        rule(c.ins_k_frame == f, kMarkInsK);
        rule(c.rep_s_k_frame == f, kMarkRepSK);
        rule(c.rep_e_k_frame == f && c.rep_e_k_frame != c.rep_s_k_frame, kMarkRepEK);
        return m;
    });
}

int mark_and_restore_target_frame(int frame_id, std::string_view internal, std::string& out,
                                  std::string& msg) {
    return restore(internal, out, msg, false, [&](int f, int, bool frame_tag) {
        marker_pair m;
        if (frame_tag && f == frame_id) m.before = kMarkTargetFrame;
        return m;
    });
}
