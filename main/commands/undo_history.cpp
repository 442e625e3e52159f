#include "main/commands/undo_history.h"

#include <algorithm>
#include <cstring>

#include "main/editengine/kept_text.h"

namespace {

// Blocks of the texts are compared with memcmp (vectorised) until one
// differs, then that block byte by byte: the same answer as a byte loop.
constexpr std::size_t kUndoHistoryBlock = 4096;

// The length of the common front of a and b (both at least n long).
std::size_t common_front(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= kUndoHistoryBlock && std::memcmp(a + i, b + i, kUndoHistoryBlock) == 0)
        i += kUndoHistoryBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The length of the common back of the n bytes that end at a and at b.
std::size_t common_back(const char* a_end, const char* b_end, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= kUndoHistoryBlock &&
           std::memcmp(a_end - i - kUndoHistoryBlock, b_end - i - kUndoHistoryBlock, kUndoHistoryBlock) == 0)
        i += kUndoHistoryBlock;
    while (i < n && a_end[-std::ptrdiff_t(i) - 1] == b_end[-std::ptrdiff_t(i) - 1])
        ++i;
    return i;
}

}  // namespace

undo_delta make_undo_delta(std::string_view base, std::string_view target, std::size_t known_front,
                           std::size_t known_back) {
    undo_delta d;
    const std::size_t limit = std::min(base.size(), target.size());
    known_front = std::min(known_front, limit);
    d.front = known_front + common_front(base.data() + known_front, target.data() + known_front, limit - known_front);
    const std::size_t rest = limit - d.front;
    known_back = std::min(known_back, rest);
    d.back = known_back + common_back(base.data() + base.size() - known_back, target.data() + target.size() - known_back,
                                      rest - known_back);
    d.middle.assign(target.substr(d.front, target.size() - d.front - d.back));
    return d;
}

std::string apply_undo_delta(std::string_view base, const undo_delta& delta) {
    std::string out;
    out.reserve(delta.front + delta.middle.size() + delta.back);
    out.append(base.substr(0, delta.front));
    out.append(delta.middle);
    out.append(base.substr(base.size() - delta.back));
    return out;
}

void undo_history::file(std::string_view text) {
    file_delta(text);
    current_.assign(text);
    runs_known_ = false;
}

void undo_history::file_taking(std::string& text) {
    file_delta(text);
    current_.swap(text);
    text.clear();
    runs_known_ = false;
}

void undo_history::file_taking(std::string& text, const undo_text_runs& runs) {
    if (!runs_fit(runs, text.size())) {
        file_taking(text);
        return;
    }
    // The runs both texts share are the same bytes at their fronts and
    // backs (the current text's runs fit in it, as checked at its filing).
    const bool shared = runs_known_ && !current_.empty();
    file_delta(text, shared ? runs_alike_front(current_runs_.front, runs.front) : 0,
               shared ? runs_alike_back(current_runs_.back, runs.back) : 0);
    current_.swap(text);
    text.clear();
    current_runs_ = runs;
    runs_known_ = true;
}

void undo_history::file_delta(std::string_view text, std::size_t known_front, std::size_t known_back) {
    redo_.clear();
    last_known_ = {known_front, known_back};
    if (!current_.empty()) {
        undo_delta d = make_undo_delta(text, current_, known_front, known_back);
        d.flags = flags_;
        undo_.push_back(std::move(d));
        while (undo_.size() > kUndoLimit)
            undo_.pop_front();
    }
    flags_ = undo_state_flags{};
}

bool undo_history::keeps_current(const std::deque<undo_delta>& side) const {
    if (side.empty()) return false;
    const undo_delta& d = side.back();
    const std::string_view now = current_;
    // The state is the current text's first `front` bytes, `middle`, then
    // its last `back` bytes. The part where they differ is widened to the
    // tag before it and the end of the tag after it, over bytes the two
    // share, so that a mark the comparison leaves out is seen whole.
    const std::size_t differ_end = now.size() - d.back;
    const std::size_t from = d.front == 0 ? 0 : now.rfind('<', d.front - 1);
    const std::size_t start = from == std::string_view::npos ? 0 : from;
    const std::size_t close = now.find('>', differ_end);
    const std::size_t end = close == std::string_view::npos ? now.size() : close + 1;
    std::string entered;
    entered.reserve(d.front - start + d.middle.size() + end - differ_end);
    entered.append(now.substr(start, d.front - start));
    entered.append(d.middle);
    entered.append(now.substr(differ_end, end - differ_end));
    return KeptTextsAlike(entered, now.substr(start, end - start));
}

bool undo_history::newest_undo_keeps_current() const {
    return keeps_current(undo_);
}

bool undo_history::newest_redo_keeps_current() const {
    return keeps_current(redo_);
}

std::string undo_history::previous_text() const {
    return apply_undo_delta(current_, undo_.back());
}

std::string undo_history::next_text() const {
    return apply_undo_delta(current_, redo_.back());
}

void undo_history::step(std::deque<undo_delta>& from, std::deque<undo_delta>& to, std::string& current,
                        undo_state_flags& flags, std::string entered) {
    if (from.empty()) return;
    undo_delta left = make_undo_delta(entered, current);
    left.flags = flags;
    flags = from.back().flags;
    from.pop_back();
    to.push_back(std::move(left));
    current = std::move(entered);
}

void undo_history::step_back() {
    if (undo_.empty()) return;
    runs_known_ = false;
    step(undo_, redo_, current_, flags_, previous_text());
}

void undo_history::step_forward() {
    if (redo_.empty()) return;
    runs_known_ = false;
    step(redo_, undo_, current_, flags_, next_text());
    while (undo_.size() > kUndoLimit)
        undo_.pop_front();
}

void undo_history::replace_current(std::string_view text) {
    for (std::deque<undo_delta>* side : {&undo_, &redo_}) {
        if (side->empty()) continue;
        undo_delta& d = side->back();
        undo_delta rebased = make_undo_delta(text, apply_undo_delta(current_, d));
        rebased.flags = d.flags;
        d = std::move(rebased);
    }
    current_.assign(text);
    runs_known_ = false;
}

void undo_history::clear() {
    undo_.clear();
    redo_.clear();
    current_.clear();
    runs_known_ = false;
}

std::size_t undo_history::held_bytes() const {
    std::size_t n = 0;
    for (const auto* side : {&undo_, &redo_})
        for (const undo_delta& d : *side)
            n += sizeof(undo_delta) + d.middle.capacity();
    return n;
}
