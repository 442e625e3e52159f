#include "main/editengine/internal_form.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "main/compose/common_bytes.h"
#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"
#include "platform/text/text_encoding.h"

namespace {

constexpr std::string_view kObjectElements[] = {"image", "figure", "mobj", "kakomi", "table",
                                                "enc",   "jidori", "dobj", "dspc",   "tab"};

bool is_object_element(std::string_view name) {
    for (std::string_view n : kObjectElements)
        if (n == name) return true;
    return false;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The element name of a tag text; an empty tag written without a blank
// ("tab/") names the same element as "tab /".
std::string_view tag_name(std::string_view tag) {
    std::string_view t = trim(tag);
    std::size_t end = t.find_first_of(" \t");
    std::string_view name = t.substr(0, end);
    if (end == std::string_view::npos && !name.empty() && name.back() == '/') name.remove_suffix(1);
    return name;
}

void append_unit(std::string& out, int id, char16_t unit) {
    static const char kHex[] = "0123456789ABCDEF";
    char buf[9];
    for (int i = 4; i >= 0; --i) {
        buf[i] = char('0' + id % 10);
        id /= 10;
    }
    for (int i = 8; i >= 5; --i) {
        buf[i] = kHex[unit & 0xF];
        unit = char16_t(unit >> 4);
    }
    out.append(buf, 9);
}

std::string unescape(std::string_view run) {
    std::string s = replace_str_all(run, "&amp;", "&");
    s = replace_str_all(s, "&lt;", "<");
    return replace_str_all(s, "&gt;", ">");
}

// The characters the preparation looks at: CR and the angle brackets.
struct prepare_stops {
    bool v[256] = {};
    constexpr prepare_stops() {
        v[static_cast<unsigned char>('\r')] = v[static_cast<unsigned char>('<')] =
            v[static_cast<unsigned char>('>')] = true;
    }
};
constexpr prepare_stops kPrepareStops;

}  // namespace

// A "<" right before a tag and a ">" right after one are text. The three
// rewrites are chained character by character, each taking its matches from
// the left over what the one before gives, so the text is copied once.
void int_xml_prepare(std::string_view content, std::string& s) {
    s.clear();
    s.reserve(content.size() + 16);
    bool lt_pending = false, gt_pending = false;
    // The last rewrite: ">>" to ">&gt;".
    auto put_gt_stage = [&](char c) {
        if (c == '>') {
            if (gt_pending) {
                s += ">&gt;";
                gt_pending = false;
            } else {
                gt_pending = true;
            }
            return;
        }
        if (gt_pending) {
            s += '>';
            gt_pending = false;
        }
        s += c;
    };
    // The middle rewrite: "<<" to "&lt;<", its output going on to the last.
    auto put_lt_stage = [&](char c) {
        if (c == '<') {
            if (lt_pending) {
                for (char o : std::string_view("&lt;<"))
                    put_gt_stage(o);
                lt_pending = false;
            } else {
                lt_pending = true;
            }
            return;
        }
        if (lt_pending) {
            put_gt_stage('<');
            lt_pending = false;
        }
        put_gt_stage(c);
    };
    // Any other character passes both rewrites unchanged and ends what they
    // hold back: runs of them are copied whole.
    const char* p = content.data();
    const std::size_t n = content.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j < n && !kPrepareStops.v[static_cast<unsigned char>(p[j])])
            ++j;
        if (j > i) {
            if (lt_pending) {
                lt_pending = false;
                put_gt_stage('<');
            }
            if (gt_pending) {
                gt_pending = false;
                s += '>';
            }
            s.append(p + i, j - i);
            i = j;
            continue;
        }
        const char c = p[i];
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n') {
            i += 2;
            continue;
        }
        put_lt_stage(c);
        ++i;
    }
    if (lt_pending) put_gt_stage('<');
    if (gt_pending) s += '>';
}

int int_xml_main(std::string_view content, std::string& out, std::string& msg) {
    std::string s;
    int_xml_prepare(content, s);
    // The moji-id counter starts again in every frame: the conversion of a
    // frame depends on its content alone (which the frame cache relies on).
    int counter = 0;
    std::size_t i = 0;
    std::u16string units;
    for (;;) {
        std::size_t lt = s.find('<', i);
        std::string_view run =
            std::string_view(s).substr(i, lt == std::string::npos ? std::string::npos : lt - i);
        if (!run.empty()) {
            std::string unescaped;
            std::string_view text = run;
            if (run.find('&') != std::string_view::npos) {
                unescaped = unescape(run);
                text = unescaped;
            }
            units.clear();
            const utf8_fault fault = utf8_decode(text, units);
            // Text outside the Basic Multilingual Plane has no unit in this
            // form and says so; other broken text leaves the caller's message.
            if (fault == UTF8_BEYOND_16_BITS) utf8_to_ucs2_strict(text, msg);
            if (fault != UTF8_OK) return -1;
            for (char16_t u : units) {
                if (++counter > kMaxMojiId) {
                    msg = "M0180";
                    return -1;
                }
                append_unit(out, counter, u);
            }
        }
        if (lt == std::string::npos) return 0;
        std::size_t gt = s.find('>', lt);
        if (gt == std::string::npos) {
            out.append(s, lt, std::string::npos);
            return 0;
        }
        std::string_view tag = std::string_view(s).substr(lt + 1, gt - lt - 1);
        int next_id = counter;
        if (tag == "/p" || tag == "/para") {
            if (counter + 1 > kMaxMojiId) {
                msg = "M0180";
                return -1;
            }
            out += "<pend moji-id=\"" + std::to_string(counter + 1) + "\" />";
            next_id = counter + 1;
        }
        if (is_object_element(tag_name(tag))) {
            int id = next_id + 1;
            if (id > kMaxMojiId) {
                msg = "M0180";
                return -1;
            }
            std::string_view body = tag;
            bool empty = false;
            std::string_view t = trim(body);
            if (!t.empty() && t.back() == '/') {
                empty = true;
                body = body.substr(0, body.rfind('/'));
                while (!body.empty() && (body.back() == ' ' || body.back() == '\t'))
                    body.remove_suffix(1);
            }
            out += '<';
            out.append(body);
            out += " moji-id=\"" + std::to_string(id) + "\"";
            out += empty ? " />" : ">";
            counter = id;
        } else {
            out += '<';
            out.append(tag);
            out += '>';
            counter = next_id;
        }
        i = gt + 1;
    }
}

void int_xml_frame_cache::begin(const std::vector<uint8_t>* changed) {
    next_document_frames_.clear();
    next_form_frames_.clear();
    next_nul_ = false;
    used_.clear();
    used_.reserve(held_.size());
    next_order_.clear();
    next_order_.reserve(order_.size());
    next_kept_.clear();
    next_kept_.reserve(order_.size());
    ordinal_ = 0;
    changed_ = changed;
    replaced_ = {};
}

bool int_xml_frame_cache::take_known(std::size_t key, std::string& out) {
    auto it = used_.find(key);
    if (it != used_.end()) {
        ++hits;
        out += it->second.converted;
        return true;
    }
    auto held = held_.find(key);
    if (held == held_.end()) return false;
    ++hits;
    out += used_.insert(held_.extract(held)).position->second.converted;
    return true;
}

int int_xml_frame_cache::take(std::size_t key, std::string_view content, std::string& out) {
    auto it = used_.find(key);
    if (it != used_.end()) {
        if (it->second.content != content) return -1;
        ++hits;
        out += it->second.converted;
        return 1;
    }
    auto held = held_.find(key);
    if (held == held_.end() || held->second.content != content) return 0;
    // Moved between the maps without copying either text.
    ++hits;
    out += used_.insert(held_.extract(held)).position->second.converted;
    return 1;
}

void int_xml_frame_cache::keep_place(std::size_t place) {
    ++ordinal_;
    ++hits;
    const std::size_t key = place < order_.size() ? order_[place] : 0;
    const bool kept = place < order_.size() && place < kept_.size() && kept_[place];
    next_order_.push_back(key);
    next_kept_.push_back(kept);
    if (!kept || used_.count(key)) return;
    auto held = held_.find(key);
    if (held != held_.end()) used_.insert(held_.extract(held));
}

namespace {

// A frame's content as the conversion reads it: with every "\r\n" taken
// out as the preparation takes them out (from the left), before its other
// rewrites, which leave CR and LF alone. Two contents read alike convert
// alike, so the cache holds a frame by this: the contents an edit gives back
// without the line ends the builder wrote between the tags are the frames
// it converted before. Null when the content holds no CR (it is read as it
// stands).
const std::string* read_alike(std::string_view content, std::string& buffer) {
    const char* p = content.data();
    const std::size_t n = content.size();
    const void* cr = std::memchr(p, '\r', n);
    if (!cr) return nullptr;
    buffer.clear();
    buffer.reserve(n);
    std::size_t from = 0;
    for (std::size_t i = std::size_t(static_cast<const char*>(cr) - p); i < n;) {
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
            buffer.append(p + from, i - from);
            i += 2;
            from = i;
            continue;
        }
        const void* next = std::memchr(p + i + 1, '\r', n - i - 1);
        if (!next) break;
        i = std::size_t(static_cast<const char*>(next) - p);
    }
    buffer.append(p + from, n - from);
    return &buffer;
}

}  // namespace

int int_xml_frame_cache::convert(std::string_view raw, std::string& out, std::string& msg) {
    std::string buffer;
    const std::string* alike = read_alike(raw, buffer);
    const std::string_view content = alike ? std::string_view(*alike) : raw;
    // The frame at the same place in the conversion before is tried by its
    // key first, so that an unchanged frame costs one comparison and no
    // hash of its content. A content equal to the held one has that key as
    // its hash, so the frame found is the one the hash would find.
    const std::size_t place = ordinal_++;
    // A frame the edit did not change is the one held at its place, when
    // that one was held with its own content.
    const bool unchanged = changed_ && place + 1 < changed_->size() && (*changed_)[place + 1] == 0 &&
                           place < order_.size() && place < kept_.size() && kept_[place];
    if (unchanged && take_known(order_[place], out)) {
        next_order_.push_back(order_[place]);
        next_kept_.push_back(1);
        return 0;
    }
    if (place < order_.size() && take(order_[place], content, out) == 1) {
        next_order_.push_back(order_[place]);
        next_kept_.push_back(1);
        return 0;
    }
    const std::size_t key = std::hash<std::string_view>{}(content);
    next_order_.push_back(key);
    const int taken = take(key, content, out);
    next_kept_.push_back(taken >= 0);
    if (taken == 1) return 0;
    ++misses;
    const std::size_t at = out.size();
    if (int_xml_main(raw, out, msg) < 0) return -1;
    // A frame whose hash another content holds in this conversion is not
    // kept.
    if (taken == 0) used_.emplace(key, frame_form{alike ? std::move(buffer) : std::string(content), out.substr(at)});
    return 0;
}

namespace {

// Serials of the forms the caches make, one run of numbers for all of
// them, so that a form of one cache never passes for another's.
std::atomic<uint64_t> form_serials{0};

// The frames of a document that lie wholly in the bytes it begins and ends
// with alike with the document converted last, at the same places there
// (by their order, and so their numbers): the first `head` of them and
// those from `tail` on (none when the count of frames changed), never
// overlapping.
void unchanged_frames(const std::vector<frame_range>& was, const std::vector<frame_range>& now,
                      const int_xml_hint& hint, std::size_t size, std::size_t& head, std::size_t& tail) {
    head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head] && now[head].end <= hint.head) ++head;
    tail = now.size();
    if (was.size() != now.size()) return;
    const std::ptrdiff_t shift = std::ptrdiff_t(size) - std::ptrdiff_t(hint.was_size);
    while (tail > head && now[tail - 1].start >= size - hint.tail &&
           std::ptrdiff_t(was[tail - 1].start) + shift == std::ptrdiff_t(now[tail - 1].start) &&
           std::ptrdiff_t(was[tail - 1].end) + shift == std::ptrdiff_t(now[tail - 1].end))
        --tail;
}

}  // namespace

bool int_xml_frame_cache::hint_applies(const int_xml_hint& hint, std::size_t size) const {
    return laid_out_ && hint.was_size == document_size_ && hint.head <= std::min(document_size_, size) &&
           hint.tail <= std::min(document_size_, size) - hint.head;
}

text_change int_xml_frame_cache::change_against_last(std::size_t size, std::size_t form_size,
                                                      const int_xml_hint& hint) const {
    const std::vector<frame_range>&x0 = document_frames_, &x1 = next_document_frames_;
    const std::vector<frame_range>& i1 = next_form_frames_;
    const std::size_t f0 = x0.size(), f1 = x1.size(), n0 = document_size_, n1 = size;
    text_change c;
    c.base_size = form_size_;
    // The form begins alike as far as the frames lying wholly in the bytes
    // both documents begin with (the same frames, at the same places and
    // with the same numbers, convert alike), then the text after them that
    // both copy as it stands, up to the next frame of either or the first
    // changed byte.
    std::size_t k = 0, j1 = f1;
    unchanged_frames(x0, x1, hint, n1, k, j1);
    const std::size_t j0 = f0 == f1 ? j1 : f0;  // the same frames from j1 on, when the count is kept
    const std::size_t from = k > 0 ? x1[k - 1].end : 0, form_from = k > 0 ? i1[k - 1].end : 0;
    const std::size_t until = std::min({hint.head, k < f0 ? x0[k].start : n0, k < f1 ? x1[k].start : n1});
    c.head = form_from + (until > from ? until - from : 0);
    // It ends alike as far as the frames lying wholly in the bytes both
    // end with, when they keep their numbers (the same count before them),
    // then the text before them that both copy as it stands, back to the
    // frame before it in either or the last changed byte.
    const std::ptrdiff_t shift = std::ptrdiff_t(n1) - std::ptrdiff_t(n0);
    const std::size_t gap_end = j1 < f1 ? x1[j1].start : n1;
    const std::size_t gap1 = j1 > 0 ? x1[j1 - 1].end : 0;
    const std::size_t gap0 = j0 > 0 ? std::size_t(std::ptrdiff_t(x0[j0 - 1].end) + shift) : std::size_t(std::max<std::ptrdiff_t>(0, shift));
    const std::size_t alike = std::min(gap_end, std::max({n1 - hint.tail, gap1, gap0}));
    const std::size_t form_at = (j1 > 0 ? i1[j1 - 1].end : 0) + (alike - gap1);
    c.tail = form_size - std::min(form_size, form_at);
    // Never more than either form holds.
    c.head = std::min({c.head, form_size, form_size_});
    c.tail = std::min(c.tail, std::min(form_size, form_size_) - c.head);
    return c;
}

void int_xml_frame_cache::finish_layout(std::size_t size, std::string_view form, const int_xml_hint* hint,
                                        const form_piece* was) {
    const std::size_t form_size = form.size();
    const bool follows = hint && hint_applies(*hint, size) && !last_nul_ && !next_nul_;
    text_change c = follows ? change_against_last(size, form_size, *hint) : text_change{};
    if (follows && was && was->size == form_size_) {
        // Frames whose text changed may convert as they did (a first edit
        // gives back every frame without the builder's line ends): the form
        // is told to differ only where its bytes do. The bytes compared lie
        // between the frames kept at the front and at the back, which the
        // piece holds.
        const std::size_t smaller = std::min(was->size, form_size);
        const std::size_t limit = smaller - c.tail;
        if (c.head >= was->at && was->size - c.tail <= was->at + was->bytes.size()) {
            const std::string_view bytes = was->bytes.substr(0, was->size - c.tail - was->at);
            c.head += common_head(bytes.substr(c.head - was->at), form.substr(c.head), limit - c.head);
            c.tail += common_tail(bytes, form.substr(0, form_size - c.tail), smaller - c.head - c.tail);
        }
    }
    if (follows) c.base = last_change.serial;
    c.serial = ++form_serials;
    last_change = c;
    document_frames_.swap(next_document_frames_);
    form_frames_.swap(next_form_frames_);
    document_size_ = size;
    form_size_ = form_size;
    last_nul_ = next_nul_;
    laid_out_ = true;
}

bool int_xml_frame_cache::put_back_replaced(std::string& form) {
    if (!replaced_.done || replaced_.at > form.size() || replaced_.length > form.size() - replaced_.at) return false;
    form.replace(replaced_.at, replaced_.length, replaced_.was);
    replaced_ = {};
    laid_out_ = false;
    last_change = {};
    return true;
}

void int_xml_frame_cache::unmark_kept_frames(std::vector<uint8_t>& changed) const {
    if (!laid_out_ || last_change.base == 0) return;
    const std::size_t head = last_change.head, tail_from = form_size_ - last_change.tail;
    for (std::size_t k = 0; k < form_frames_.size() && k + 1 < changed.size(); ++k)
        if (form_frames_[k].end <= head || form_frames_[k].start >= tail_from) changed[k + 1] = 0;
}

void int_xml_frame_cache::finish(bool succeeded) {
    changed_ = nullptr;
    if (!succeeded) {
        // The layout of the form held no longer speaks of what the caller
        // holds.
        laid_out_ = false;
        last_change = {};
    }
    if (succeeded) {
        held_.swap(used_);
        order_.swap(next_order_);
        kept_.swap(next_kept_);
    } else {
        // What held_ shares a hash with stays as it is.
        held_.merge(used_);
    }
    used_.clear();
}

void int_xml_frame_cache::clear() {
    laid_out_ = false;
    last_change = {};
    document_frames_.clear();
    form_frames_.clear();
    held_.clear();
    used_.clear();
    order_.clear();
    next_order_.clear();
    kept_.clear();
    next_kept_.clear();
    restored.clear();
}

namespace {

// The position of a text from pos on, or npos (by the C library's search,
// which is much faster on markup than a search for its first byte).
std::size_t find_text(std::string_view in, std::string_view what, std::size_t pos) {
    if (pos > in.size()) return std::string_view::npos;
    const void* hit = memmem(in.data() + pos, in.size() - pos, what.data(), what.size());
    return hit ? std::size_t(static_cast<const char*>(hit) - in.data()) : std::string_view::npos;
}

// ` id="f%03d">`: the frame number in at least three digits.
void append_frame_id(std::string& out, int number) {
    char digits[16];
    int n = 0;
    for (; number > 0 || n < 3; number /= 10)
        digits[n++] = char('0' + number % 10);
    out += " id=\"f";
    while (n > 0)
        out += digits[--n];
    out += "\">";
}

// The conversion, each frame's content through the cache when there is one.
// Without one the form is made apart and out keeps its text on failure.
// With a cache and a hint that speaks of the document it converted last,
// only the changed bytes are searched for a zero byte, and the frames are
// taken from the hint when it gives them. A hint whose previous form is
// out's own text leaves out as it was on failure: the frames the edit left
// stay where they stand in it, or, when none are copied, the form is made
// apart.
int convert_frames(std::string_view document, std::string& out, std::size_t capacity, std::string& msg,
                   int_xml_frame_cache* cache, const int_xml_hint* hint) {
    const bool hinted = cache && hint && cache->hint_applies(*hint, document.size()) && !cache->last_held_nul();
    const std::size_t changed_from = hinted ? hint->head : 0;
    const std::size_t changed_end = hinted ? document.size() - hint->tail : document.size();
    std::size_t nul = document.substr(changed_from, changed_end - changed_from).find('\0');
    if (nul != std::string_view::npos) {
        document = document.substr(0, changed_from + nul);
        if (cache) cache->note_nul(true);
    }
    const std::vector<frame_range>* spans = hinted && nul == std::string_view::npos ? hint->spans : nullptr;
    const bool held = cache && hint && cache->holds_previous_form(*hint);
    const bool out_held = held && !out.empty() && hint->previous_form.data() == out.data() &&
                          hint->previous_form.size() == out.size();
    // The frames copied from the previous form as they stand: the first
    // `copied_head` and those from `copied_tail` on.
    const bool copies = spans && held;
    const bool in_place = copies && out_held;
    std::string apart;
    // In place, the bytes between the frames kept, written apart and put
    // between them at the end.
    std::string& work = cache && !out_held ? out : apart;
    try {
        work.clear();
        // Japanese text takes three times its bytes, markup once, Latin
        // text nine times.
        if (!in_place) work.reserve(document.size() * 4);
        std::size_t pos = 0;
        int frame_no = 0;
        std::size_t copied_head = 0, copied_tail = spans ? spans->size() : 0;
        if (copies) unchanged_frames(cache->last_document_frames(), *spans, *hint, document.size(), copied_head, copied_tail);
        // Where the bytes written stand in the form: in place, behind the
        // frames kept at the front.
        std::size_t base = 0;
        // In place, where the frames kept at the back start in out.
        std::size_t kept_back = out.size();
        // The head's run takes the text before the first frame with it.
        const auto copy_frames = [&](std::size_t from, std::size_t to, bool with_text_before) {
            const std::vector<frame_range>& forms = cache->last_form_frames();
            const std::size_t first = with_text_before ? 0 : forms[from].start, at = base + work.size();
            if (in_place) {
                if (with_text_before) base = forms[to - 1].end;
                else kept_back = first;
            } else {
                work.append(hint->previous_form.substr(first, forms[to - 1].end - first));
            }
            for (std::size_t i = from; i < to; ++i) {
                cache->keep_place(i);
                cache->note_frame((*spans)[i], {forms[i].start - first + at, forms[i].end - first + at});
            }
            pos = (*spans)[to - 1].end;
            frame_no = int(to);
        };
        if (copied_head > 0) copy_frames(0, copied_head, true);
        // In place, the bytes written are those of the frames between the
        // ones kept, and the text around them.
        if (in_place) {
            const std::size_t until = copied_tail < spans->size() ? (*spans)[copied_tail].start : document.size();
            work.reserve((until - pos) * 4 + 64);
        }
        bool tail_kept = false;
        for (std::size_t k = copied_head;; ++k) {
            std::size_t start, gt, end;
            if (spans) {
                if (k >= spans->size()) break;
                if (k == copied_tail) {
                    work.append(document.substr(pos, (*spans)[k].start - pos));
                    copy_frames(k, spans->size(), false);
                    tail_kept = true;
                    break;
                }
                start = (*spans)[k].start;
                gt = document.find('>', start);
                end = (*spans)[k].end - 8;
            } else {
                start = find_text(document, "<frame", pos);
                if (start == std::string_view::npos) break;
                gt = document.find('>', start);
                if (gt == std::string_view::npos) break;
                end = find_text(document, "</frame>", gt);
                if (end == std::string_view::npos) break;
            }
            const std::size_t form_start = base + work.size() + (start - pos);
            work.append(document.substr(pos, start - pos));
            work.append(document.substr(start, gt - start));
            append_frame_id(work, ++frame_no);
            const std::string_view content = document.substr(gt + 1, end - gt - 1);
            if ((cache ? cache->convert(content, work, msg) : int_xml_main(content, work, msg)) < 0) {
                if (!out_held) work.clear();
                return 1;
            }
            work += "</frame>";
            pos = end + 8;
            if (cache) cache->note_frame({start, pos}, {form_start, base + work.size()});
        }
        // In place, the text behind the last frame kept at the back is the
        // one the form holds there (it lies in the bytes both documents end
        // with).
        if (!(in_place && tail_kept)) work.append(document.substr(pos));
        const std::size_t size = in_place ? base + work.size() + (out.size() - kept_back) : work.size();
        if (size >= capacity) {
            if (!out_held) work.clear();
            msg = "Too short output string(fcmini_int_xml)";
            return 1;
        }
        using piece = int_xml_frame_cache::form_piece;
        if (in_place) {
            std::string was = out.substr(base, kept_back - base);
            out.replace(base, kept_back - base, work);
            const piece before{was, base, hint->previous_form.size()};
            cache->finish_layout(document.size(), out, hint, &before);
            cache->note_replaced(base, work.size(), std::move(was));
            return 0;
        }
        if (cache) {
            const piece before{hint ? hint->previous_form : std::string_view(), 0, hint ? hint->previous_form.size() : 0};
            cache->finish_layout(document.size(), work, hint, held ? &before : nullptr);
        }
        if (out_held) {
            // The previous form is kept for a caller that puts it back.
            std::string was;
            was.swap(out);
            out.swap(apart);
            cache->note_replaced(0, out.size(), std::move(was));
        } else if (&work != &out) {
            out = std::move(apart);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        if (!out_held) work.clear();
        msg = "Insufficient memory to process(fcmini_int_xml)";
        return 1;
    }
}

}  // namespace

int fcmini_int_xml(std::string_view document, std::string& out, std::size_t capacity, std::string& msg,
                   int_xml_frame_cache* cache, const std::vector<uint8_t>* changed_frames, const int_xml_hint* hint) {
    if (cache) cache->begin(changed_frames);
    const int r = convert_frames(document, out, capacity, msg, cache, hint);
    if (cache) cache->finish(r == 0);
    return r;
}
