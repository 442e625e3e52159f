#include "main/editengine/marking.h"

#include <atomic>

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "main/compose/frame_types.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/segment_fields.h"

namespace {

constexpr std::string_view kNone;

// The markers written around one restored item.
struct marker_pair {
    std::string_view before = kNone, after = kNone;
    bool after_item = false;  // the before marker follows the item
};

// The markers an edit context asks for: the frames it marks, and at its
// start and end characters the insertion or range markers on their sides.
struct marking_context_marks {
    const fcmini_edit_ctx& c;
    bool has_start = c.start_frame != -1 && c.start_moji != -1;
    bool has_end = c.end_frame != -1 && c.end_moji != -1;
    std::string_view start_marker = c.end_frame == -1 ? kMarkIns : kMarkRepS;

    bool wants(int frame) const {
        return (has_start && frame == c.start_frame) || (has_end && frame == c.end_frame);
    }
    marker_pair operator()(int frame, int moji, bool, std::string_view) const {
        marker_pair m;
        m.after_item = c.mark_after_char == 1;
        if (has_start && frame == c.start_frame && moji == c.start_moji)
            (c.start_side == 1 ? m.before : m.after) = start_marker;
        if (has_end && frame == c.end_frame && moji == c.end_moji)
            (c.end_side == 1 ? m.before : m.after) = kMarkRepE;
        return m;
    }
};

// The value of each hex digit byte, -1 for any other byte.
struct hex_table {
    int8_t v[256];
    constexpr hex_table() : v() {
        for (int k = 0; k < 256; ++k)
            v[k] = -1;
        for (int k = 0; k < 10; ++k)
            v['0' + k] = int8_t(k);
        for (int k = 0; k < 6; ++k)
            v['A' + k] = v['a' + k] = int8_t(10 + k);
    }
};
constexpr hex_table kHex;

// The restored text, written into a buffer sized for the whole document up
// front (the restored text is never longer than the internal form; the few
// markers have room of their own).
class restore_writer {
  public:
    explicit restore_writer(std::string& out, std::size_t bound) : out_(out) {
        out_.resize(bound);
        p_ = out_.data();
    }
    void put(char c) { *p_++ = c; }
    void put(std::string_view s) {
        if (s.empty()) return;
        room(s.size());
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void code(char16_t c) {
        switch (c) {
            case u'<':
                put("&lt;");
                return;
            case u'>':
                put("&gt;");
                return;
            case u'&':
                put("&amp;");
                return;
            default:
                break;
        }
        if (c < 0x80) {
            *p_++ = char(c);
        } else if (c < 0x800) {
            *p_++ = char(0xC0 | (c >> 6));
            *p_++ = char(0x80 | (c & 0x3F));
        } else {
            *p_++ = char(0xE0 | (c >> 12));
            *p_++ = char(0x80 | ((c >> 6) & 0x3F));
            *p_++ = char(0x80 | (c & 0x3F));
        }
    }
    void finish() { out_.resize(std::size_t(p_ - out_.data())); }

  private:
    void room(std::size_t n) {
        const std::size_t used = std::size_t(p_ - out_.data());
        if (used + n + 16 > out_.size()) {
            out_.resize(out_.size() * 2 + n + 64);
            p_ = out_.data() + used;
        }
    }
    std::string& out_;
    char* p_ = nullptr;
};

// One nine-character unit: the code unit (and the moji-id when asked); false
// when the unit is not five decimal and four hex digits or holds half of a
// pair.
bool decode_unit(const char* u, int* moji, char16_t& code) {
    int m = 0;
    for (int k = 0; k < 5; ++k) {
        const unsigned d = unsigned(u[k] - '0');
        if (d > 9) return false;
        m = m * 10 + int(d);
    }
    if (moji) *moji = m;
    unsigned value = 0;
    for (int k = 5; k < 9; ++k) {
        const int h = kHex.v[static_cast<unsigned char>(u[k])];
        if (h < 0) return false;
        value = value * 16 + unsigned(h);
    }
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    code = char16_t(value);
    return true;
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

// The value of ` name="value"` in a tag and the tag's two pieces around it;
// false (the whole tag in `before`) when it is not there.
bool split_attribute(std::string_view tag, std::string_view pattern, std::string_view& value,
                     std::string_view& before, std::string_view& after) {
    before = tag;
    after = {};
    const std::size_t at = tag.find(pattern);
    if (at == std::string_view::npos) return false;
    const std::size_t v = at + pattern.size();
    const std::size_t close = tag.find('"', v);
    if (close == std::string_view::npos) return false;
    value = tag.substr(v, close - v);
    before = tag.substr(0, at);
    after = tag.substr(close + 1);
    return true;
}

template <typename Item>
void write_item(restore_writer& w, const marker_pair& m, Item&& item) {
    if (m.after_item) {
        item();
        w.put(m.before);
    } else {
        w.put(m.before);
        item();
    }
    w.put(m.after);
}

// The restoring loop over in[from, to), the frame id carried in `frame`.
// Choose(frame, moji, is_frame_tag, tag) gives the markers of a character
// (is_frame_tag false, moji its id, tag empty) or a tag (moji -1 without one;
// tag its text between "<" and ">"); wants_char(frame) says whether the
// characters of that frame can take markers at all. Over the whole text (to
// at its end) a tag without its ">" writes the rest as it stands; over a
// piece such a tag, or one whose ">" lies beyond the piece, answers 1: the
// piece cannot be restored apart. -1 with a message for damaged text.
template <typename Wants, typename Choose>
int restore_span(std::string_view in, std::size_t from, std::size_t to, int& frame, restore_writer& w,
                 std::string& msg, Wants&& wants_char, Choose&& choose) {
    const bool whole = to == in.size();
    std::size_t i = from;
    for (;;) {
        const void* hit = std::memchr(in.data() + i, '<', to - i);
        const std::size_t lt = hit ? std::size_t(static_cast<const char*>(hit) - in.data()) : to;
        const std::string_view run = in.substr(i, lt - i);
        if (!run.empty()) {
            if (run == "\r\n" || run == "\n" || run == "\r") {
                w.put(run);
            } else if (run.size() % 9 != 0) {
                msg = kMarkDamaged;
                return -1;
            } else {
                const bool marks = wants_char(frame);
                for (std::size_t u = 0; u < run.size(); u += 9) {
                    int moji = 0;
                    char16_t code = 0;
                    if (!decode_unit(run.data() + u, marks ? &moji : nullptr, code)) {
                        msg = kMarkDamaged;
                        return -1;
                    }
                    if (marks)
                        write_item(w, choose(frame, moji, false, std::string_view()), [&] { w.code(code); });
                    else
                        w.code(code);
                }
            }
        }
        if (lt >= to) return 0;
        const void* close = std::memchr(in.data() + lt, '>', to - lt);
        if (!close) {
            if (!whole) return 1;
            w.put(in.substr(lt));
            return 0;
        }
        const std::size_t gt = std::size_t(static_cast<const char*>(close) - in.data());
        const std::string_view tag = in.substr(lt + 1, gt - lt - 1);
        const bool frame_tag = element_name(tag) == "frame";
        std::string_view value, before, after;
        int moji = -1;
        if (split_attribute(tag, frame_tag ? " id=\"" : " moji-id=\"", value, before, after)) {
            if (frame_tag) {
                const int n = value.empty() ? 0 : read_positive(value.substr(1));
                if (n > 0) frame = n;
            } else {
                const int n = read_positive(value);
                moji = n > 0 ? n : -1;
            }
        }
        write_item(w, choose(frame, moji, frame_tag, tag), [&] {
            w.put('<');
            w.put(before);
            w.put(after);
            w.put('>');
        });
        i = gt + 1;
    }
}

// The restoring loop over the whole text, up to its first NUL.
template <typename Wants, typename Choose>
int restore(std::string_view in, std::string& out, std::string& msg, Wants&& wants_char, Choose&& choose) {
    const std::size_t nul = in.find('\0');
    if (nul != std::string_view::npos) in = in.substr(0, nul);
    try {
        restore_writer w(out, in.size() + 256);
        int frame = -1;
        if (restore_span(in, 0, in.size(), frame, w, msg, wants_char, choose) < 0) return -1;
        w.finish();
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
        r = restore(
            internal, out, msg, [](int) { return false; },
            [](int, int, bool, std::string_view) { return marker_pair{}; });
    } else {
        const marking_context_marks marks{*ctx};
        r = restore(internal, out, msg, [&](int frame) { return marks.wants(frame); }, marks);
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

namespace {

constexpr std::string_view kMarkingPieceStart = "<frame";

// The numbers of the pieces restored, over every cache of the process.
std::atomic<uint64_t> marking_piece_ids{0};

// The position of the next "<frame" at or after pos, else the text's end.
std::size_t next_marking_piece(std::string_view in, std::size_t pos) {
    if (pos >= in.size()) return in.size();
    const void* hit = memmem(in.data() + pos, in.size() - pos, kMarkingPieceStart.data(), kMarkingPieceStart.size());
    return hit ? std::size_t(static_cast<const char*>(hit) - in.data()) : in.size();
}

// The frame id a piece's start tag sets, as the restoring loop reads it: -1
// when the piece starts with no frame tag or its id gives none.
int32_t piece_frame_id(std::string_view piece) {
    if (!piece.starts_with('<')) return -1;
    const std::size_t gt = piece.find('>');
    if (gt == std::string_view::npos) return -1;
    const std::string_view tag = piece.substr(1, gt - 1);
    if (element_name(tag) != "frame") return -1;
    std::string_view value, before, after;
    if (!split_attribute(tag, " id=\"", value, before, after)) return -1;
    const int n = value.empty() ? 0 : read_positive(value.substr(1));
    return n > 0 ? n : -1;
}

// Whether the held piece stands at pos: the same bytes, and the next piece
// (or the text's end) right behind them. Bytes the form is told to have
// kept from the one the piece was made from, at the piece's place there,
// are not compared.
bool held_piece_at(std::string_view in, std::size_t pos, const restored_frame_piece& held, const text_change* told,
                   std::size_t made_from_size, std::size_t& hits_told) {
    const std::size_t n = held.internal.size();
    if (n == 0 || n > in.size() - pos) return false;
    const std::ptrdiff_t shift = std::ptrdiff_t(in.size()) - std::ptrdiff_t(made_from_size);
    const bool kept = told && ((held.at == pos && pos + n <= told->head) ||
                               (held.at >= made_from_size - told->tail && std::ptrdiff_t(held.at) + shift == std::ptrdiff_t(pos)));
    if (!kept && std::memcmp(in.data() + pos, held.internal.data(), n) != 0) return false;
    if (pos + n != in.size() && !in.substr(pos + n).starts_with(kMarkingPieceStart)) return false;
    hits_told += kept;
    return true;
}

}  // namespace

int mark_pieces(const fcmini_edit_ctx& c, std::string_view internal, restored_frames& cache, marked_pieces& out,
                std::string& msg) {
    out = marked_pieces{};
    const marking_context_marks choose{c};
    const auto wants = [&](int frame) { return choose.wants(frame); };
    // What the document told of this form, when it follows the form the
    // pieces were made from.
    const text_change told = cache.told;
    cache.told = {};
    const bool follows = told.follows(cache.made_from, cache.made_from_size) &&
                         told.head + told.tail <= std::min(cache.made_from_size, internal.size());
    const std::size_t made_from_size = cache.made_from_size;
    cache.made_from = 0;
    try {
        std::vector<restored_frame_piece> held = std::move(cache.pieces);
        cache.pieces.clear();
        std::vector<restored_frame_piece>& pieces = cache.pieces;
        pieces.reserve(held.size() + 1);
        int frame = -1;
        for (std::size_t pos = 0, k = 0; pos < internal.size(); ++k) {
            if (k < held.size() && held_piece_at(internal, pos, held[k], follows ? &told : nullptr, made_from_size, cache.hits_told)) {
                restored_frame_piece& piece = pieces.emplace_back(std::move(held[k]));
                piece.at = pos;
                if (piece.frame > 0) frame = piece.frame;
                if (!wants(frame)) {
                    ++cache.hits;
                    pos += piece.internal.size();
                    out.total += piece.restored.size();
                    continue;
                }
                pieces.pop_back();
            }
            const std::size_t end = next_marking_piece(internal, pos + 1);
            const std::string_view bytes = internal.substr(pos, end - pos);
            // The whole restore stops at a NUL.
            if (std::memchr(bytes.data(), '\0', bytes.size())) return 1;
            restored_frame_piece& piece = pieces.emplace_back();
            piece.id = ++marking_piece_ids;
            piece.at = pos;
            piece.frame = piece_frame_id(bytes);
            std::string text;
            restore_writer w(text, bytes.size() + 256);
            int r = 0;
            if (wants(piece.frame > 0 ? piece.frame : frame)) {
                // A frame the edit marks is restored with its markers and
                // held as nothing: the edit changes it.
                r = restore_span(internal, pos, end, frame, w, msg, wants, choose);
                w.finish();
                out.total += text.size();
                out.marked.emplace_back(pieces.size() - 1, std::move(text));
            } else {
                r = restore_span(internal, pos, end, frame, w, msg, [](int) { return false; },
                                 [](int, int, bool, std::string_view) { return marker_pair{}; });
                w.finish();
                ++cache.misses;
                piece.internal.assign(bytes);
                piece.restored = std::move(text);
                piece.holds_markers = piece.restored.find(kMarkRepS) != std::string::npos ||
                                      piece.restored.find(kMarkRepE) != std::string::npos;
                out.total += piece.restored.size();
            }
            if (r != 0) {
                // Damaged text, or a tag across two pieces.
                cache.clear();
                return 1;
            }
            pos = end;
        }
        cache.made_from = told.serial;
        cache.made_from_size = internal.size();
        return 0;
    } catch (const std::bad_alloc&) {
        cache.clear();
        msg = kMarkNoMemory;
        return -1;
    }
}

int mark_and_restore_cached(const fcmini_edit_ctx& c, const fcmini_ctx* segs, std::string_view internal,
                            std::string& out, std::string& msg, restored_frames& cache) {
    marked_pieces marked;
    const int r = mark_pieces(c, internal, cache, marked, msg);
    // What the pieces cannot give as the whole restore gives it (damaged
    // text, a NUL, a tag across two pieces) goes through the whole restore.
    if (r > 0) return mark_and_restore(&c, segs, internal, out, msg);
    if (r < 0) return -1;
    try {
        out.clear();
        out.reserve(marked.total + 256);
        std::size_t next_marked = 0;
        for (std::size_t k = 0; k < cache.pieces.size(); ++k) {
            if (next_marked < marked.marked.size() && marked.marked[next_marked].first == k)
                out += marked.marked[next_marked++].second;
            else
                out += cache.pieces[k].restored;
        }
        normalise_markers(&c, segs, out);
    } catch (const std::bad_alloc&) {
        cache.clear();
        msg = kMarkNoMemory;
        return -1;
    }
    return 0;
}

int mark_and_restore_block(const fcmini_edit_ctx& c, std::string_view internal, std::string& out,
                           std::string& msg) {
    return restore(
        internal, out, msg, [](int) { return false; },
        [&](int f, int, bool frame_tag, std::string_view) {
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

namespace {

// Whether the tag's type attribute begins with one of the names.
bool type_begins_with(std::string_view tag, std::initializer_list<std::string_view> names) {
    constexpr std::string_view kType = " type=\"";
    const std::size_t at = tag.find(kType);
    if (at == std::string_view::npos) return false;
    std::string_view value = tag.substr(at + kType.size());
    value = value.substr(0, value.find('"'));
    for (std::string_view n : names)
        if (value.starts_with(n)) return true;
    return false;
}

bool is_problem_frame(std::string_view tag) {
    return type_begins_with(tag, {"b-qu-", "mondai", "s-qu-", "text"});
}
bool is_answer_frame(std::string_view tag) {
    return type_begins_with(tag, {"b-an-", "kaito", "s-an-", "b-ko-", "kotae", "s-ko-"});
}

// The problem id of a block's first segment, 0 for a block the index does
// not hold.
int32_t block_mondai_id(const block_segment_fn& blocks, int32_t block_id) {
    const fseg s = lookup_block_segment(blocks, block_id);
    return is_empty_block_segment(s) ? 0 : seg_mondai_id(s);
}

}  // namespace

int mark_and_restore_pbreak(const fcmini_edit_ctx& c, const block_segment_fn& blocks,
                            std::string_view internal, std::string& out, std::string& msg) {
    // The named blocks' problems do not change during the pass.
    const int32_t problem = block_mondai_id(blocks, c.pbreak_problem_block);
    const int32_t answer =
        c.pbreak_answer_block == -1 ? problem : block_mondai_id(blocks, c.pbreak_answer_block);
    bool problem_written = false, answer_written = false;
    return restore(
        internal, out, msg, [](int) { return false; },
        [&](int f, int, bool frame_tag, std::string_view tag) {
            marker_pair m;
            if (!frame_tag) return m;
            if (c.pbreak_insert == 1) {
                const int32_t current = block_mondai_id(blocks, f);
                const int32_t previous = block_mondai_id(blocks, f - 1);
                if (is_problem_frame(tag)) {
                    if (current != previous && previous > 0 && problem == current && !problem_written) {
                        m.before = kMarkPtbreakMondai;
                        problem_written = true;
                    }
                } else if (is_answer_frame(tag)) {
                    if (current != previous && answer == current) {
                        if (!answer_written) {
                            m.before = kMarkPtbreakKaito;
                            answer_written = true;
                        }
                    } else if (c.pbreak_temp_flag == 1 && !answer_written && answer == current &&
                               block_mondai_id(blocks, f + 1) != current) {
                        // The problem's last answer or explanation frame.
                        m.after = kMarkPtbreakKaitoTemp;
                        answer_written = true;
                    }
                }
            } else if (c.pbreak_remove == 1 && f == c.pbreak_remove_block &&
                       seg_frame_type(lookup_block_segment(blocks, f)) == FRAME_PTHEADER) {
                m.before = kMarkDelBreak;
            }
            return m;
        });
}

int mark_and_restore_target_frame(int frame_id, std::string_view internal, std::string& out,
                                  std::string& msg) {
    return restore(
        internal, out, msg, [](int) { return false; },
        [&](int f, int, bool frame_tag, std::string_view) {
            marker_pair m;
            if (frame_tag && f == frame_id) m.before = kMarkTargetFrame;
            return m;
        });
}

