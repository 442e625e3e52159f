// The undo history of the worksheet document: the state the document is in
// now (its whole UTF-8 text) and, on either side of it, the states undo and
// redo reach. Only the current text is kept whole: every other state is kept
// as its difference to its neighbour towards the current state (the bytes
// its neighbour shares with it at the front and at the back, and the bytes
// between), so that a history of typed characters holds a few bytes per
// state rather than a copy of the document each.
//
// The undo side keeps its newest 100 states; the redo side is emptied by
// every new state filed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/commands/core/undo_recorder.h"
#include "main/compose/text_change.h"

constexpr std::size_t kUndoLimit = 100;

// A part file of a formula or figure as it stands in a state: its bytes,
// or its absence.
struct undo_part_file {
    std::string path;
    bool present = false;
    std::string bytes;
};

// What a state carries besides its text.
struct undo_state_flags {
    // Reaching this state changed the problem tree: leaving it by undo or
    // entering it by redo also steps the tree history.
    bool tree_changed = false;
    // Restoring this state also restores the print table (from the print
    // undo list on the undo side, the print redo list on the redo side).
    bool print_table_changed = false;
    undo_snapshot_marks marks;
    // The part files an object edit changed, as they stand in this state:
    // entering the state by undo or redo writes them back, so that the
    // picture, its size in the text and its editable document belong
    // together.
    std::vector<undo_part_file> parts;
};

// A state as its difference to its neighbour: the neighbour's first `front`
// bytes, then `middle`, then the neighbour's last `back` bytes.
struct undo_delta {
    std::size_t front = 0, back = 0;
    std::string middle;
    undo_state_flags flags;
};

// The delta that turns base into target. known_front and known_back, when
// given, are counts of bytes the two texts are known to begin and end with
// alike (the caller vouches for them): those are not compared, and the
// delta is the same as without them.
undo_delta make_undo_delta(std::string_view base, std::string_view target, std::size_t known_front = 0,
                           std::size_t known_back = 0);

// What a text is made of, as its maker knows it (text_change.h).
using undo_text_runs = text_runs;
// The text the delta gives over its base.
std::string apply_undo_delta(std::string_view base, const undo_delta& delta);

class undo_history {
  public:
    const std::string& current_text() const { return current_; }
    undo_state_flags& current_flags() { return flags_; }
    const undo_state_flags& current_flags() const { return flags_; }
    bool current_empty() const { return current_.empty(); }

    std::size_t undo_count() const { return undo_.size(); }
    std::size_t redo_count() const { return redo_.size(); }
    // The flags of the state undo (redo) enters next; the list must not be
    // empty.
    undo_state_flags& undo_flags() { return undo_.back().flags; }
    undo_state_flags& redo_flags() { return redo_.back().flags; }

    // Files the current state on the undo side (when its text is not
    // empty; the oldest beyond 100 go) and makes the text current with
    // cleared flags; the redo side is emptied.
    void file(std::string_view text);
    // The same, taking the text's buffer (a keystroke's text, which its
    // maker has no use for afterwards): text is left empty.
    void file_taking(std::string& text);
    // The same with the runs the text is made of: the bytes that it and the
    // current text share by their runs are not compared (the delta filed is
    // the same).
    void file_taking(std::string& text, const undo_text_runs& runs);
    // The current text is replaced (no state is filed); the flags stay. Only
    // for a history without neighbours (the seed of a new history).
    void set_current(std::string_view text) {
        current_.assign(text);
        runs_known_ = false;
    }
    // The current state is shown anew in another text (the worksheet view
    // rebuilt it): it becomes the current text and its two neighbours are
    // kept as their differences to it, so that both stay reachable as they
    // were filed.
    void replace_current(std::string_view text);

    // The text undo (redo) would enter; the list must not be empty.
    std::string previous_text() const;
    std::string next_text() const;
    // Moves one state: the current one onto the other side, the newest
    // state of this side becomes current, exactly as it was filed (every
    // state is kept as its difference to its neighbour, so the history
    // never steps onto another text). Nothing when the side is empty.
    void step_back();
    void step_forward();

    // Whether the state undo (redo) would enter holds the same worksheet as
    // the current one (kept_text.h): only the bytes where the two differ
    // are compared, widened to the whole tags around them, so that a
    // keystroke's filing costs a look at what it typed. False for an empty
    // side.
    bool newest_undo_keeps_current() const;
    bool newest_redo_keeps_current() const;

    // The state undo enters next, as filed (none when the side is empty).
    const undo_delta* newest_undo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    // The bytes the last filing took as alike by the texts' runs, at the
    // front and at the back, without comparing them.
    std::pair<std::size_t, std::size_t> last_known_alike() const { return last_known_; }

    // Both sides and the current text go; the current flags stay.
    void clear();
    // The bytes the history holds beyond the current text (the deltas'
    // texts and records).
    std::size_t held_bytes() const;

  private:
    bool keeps_current(const std::deque<undo_delta>& side) const;
    // Files the current state against text (the delta) and clears the
    // flags and the redo side; the caller makes text current.
    void file_delta(std::string_view text, std::size_t known_front = 0, std::size_t known_back = 0);
    static void step(std::deque<undo_delta>& from, std::deque<undo_delta>& to, std::string& current,
                     undo_state_flags& flags, std::string entered);

    std::string current_;
    // The runs the current text is made of, when its filing told them.
    undo_text_runs current_runs_;
    bool runs_known_ = false;
    std::pair<std::size_t, std::size_t> last_known_{0, 0};
    undo_state_flags flags_;
    std::deque<undo_delta> undo_;  // oldest first; each relative to the next, the newest to current_
    std::deque<undo_delta> redo_;  // the next state to redo last, likewise
};
