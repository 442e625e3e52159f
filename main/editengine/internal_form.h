// The internal per-character form of a worksheet document, in which the
// composer receives it and by which the edit engine carries a caret or a
// selection on the composed page back into the document text. Every frame
// gets an id " id=\"f%03d\"" and every UTF-16 unit of its text a running
// number, the moji-id: the unit is written as nine ASCII characters, five
// decimal digits of moji-id and four upper-case hex digits of the unit. A
// `<pend moji-id="n" />` before each paragraph end and a moji-id attribute on
// each object element take numbers of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/compose/frame_changes.h"
#include "main/compose/text_change.h"
#include "main/editengine/restored_frames.h"

// A frame holds at most this many numbered positions.
constexpr int kMaxMojiId = 99999;

// What the caller knows of a document against the one a cache converted
// last (mark_changed_frames found it): the size of that one, the bytes both
// begin and end with alike, and, when given, the document's frames as
// frame_ranges walks them.
// previous_form, when given, is the form of the last conversion as the
// caller holds it (the form with previous_serial): the frames lying wholly
// in the bytes both documents begin and end with are copied from it as they
// stand, in two runs, instead of one by one. When it is the text of the
// conversion's out itself, those frames stay where they stand in out and
// only the bytes between them are written anew (out keeps its text when
// the conversion fails).
struct int_xml_hint {
    std::size_t was_size = 0;
    std::size_t head = 0, tail = 0;
    const std::vector<frame_range>* spans = nullptr;
    std::string_view previous_form;
    uint64_t previous_serial = 0;
};

// The converted content of the frames of the document converted last, by
// the frames' content. A frame's conversion depends on its content alone
// (its moji-ids count from 1 in every frame and its id stands in the start
// tag, outside the content), so a store after an edit converts only the
// frames the edit changed. The cache holds the frames of the last
// successful conversion (and of a failed one's frames converted so far).
// Frames are found by a hash of their content as the conversion reads it
// (its line ends taken out, int_xml_prepare) and taken only when that is
// equal, so a hash collision costs a conversion, never a wrong form; a
// worksheet's first edit, which gives back every frame without the line
// ends the builder wrote between the tags, converts only the frame it
// changed.
class int_xml_frame_cache {
  public:
    // Starts a document's conversion. changed, when given, marks the
    // frames of the document that differ from the frame of the same number
    // in the document this cache last converted successfully (changed[n] for frame n
    // from 1, as mark_changed_frames gives them): a frame not marked is
    // taken as held at its place without comparing its bytes.
    void begin(const std::vector<uint8_t>* changed = nullptr);
    // Appends the converted content of one frame, converting it when it is
    // not held; 0, or -1 as int_xml_main.
    int convert(std::string_view content, std::string& out, std::string& msg);
    // Ends a document's conversion: the frames it did not use are dropped
    // after a success and kept after a failure.
    void finish(bool succeeded);
    void clear();
    std::size_t size() const { return held_.size() + used_.size(); }

    // Frames taken from the cache and converted, over the cache's life.
    std::size_t hits = 0, misses = 0;

    // How the form of the last successful conversion differs from the form
    // of the one before it, as far as the caller's hint told the cache of
    // the two documents (no base without a hint); every successful
    // conversion's form gets a serial of its own.
    text_change last_change;

    // The way back: the restored text of the converted document's frames,
    // which the typing's marking takes again for the frames it leaves
    // (restored_frames.h; it checks every frame it takes against the form).
    restored_frames restored;

    // The frames of a conversion in progress, where they stand in the
    // document and in the form (convert_frames records them).
    void note_frame(frame_range in_document, frame_range in_form) {
        next_document_frames_.push_back(in_document);
        next_form_frames_.push_back(in_form);
    }
    // Whether a hint speaks of the document this cache converted last.
    bool hint_applies(const int_xml_hint& hint, std::size_t size) const;
    // Whether the hint's previous form is the form of the last conversion.
    bool holds_previous_form(const int_xml_hint& hint) const {
        return laid_out_ && hint.previous_serial != 0 && hint.previous_serial == last_change.serial &&
               hint.previous_form.size() == form_size_;
    }
    // The frames of the last conversion, in the document and in its form.
    const std::vector<frame_range>& last_document_frames() const { return document_frames_; }
    const std::vector<frame_range>& last_form_frames() const { return form_frames_; }
    // The frame at `place` of the last conversion is the frame at the same
    // place now, its form copied as it stands: it is kept as convert keeps
    // an unchanged frame.
    void keep_place(std::size_t place);
    // Notes the bytes a conversion in place replaced in the last form:
    // from `at`, the `was` bytes now stand as the `length` bytes written.
    void note_replaced(std::size_t at, std::size_t length, std::string was) {
        replaced_ = {true, at, length, std::move(was)};
    }
    // Whether the document converted last held a zero byte.
    bool last_held_nul() const { return last_nul_; }
    void note_nul(bool held) { next_nul_ = held; }
    // The bytes of the last conversion's form that a conversion may read:
    // those of `bytes`, standing from `at` in a form of `size` bytes.
    struct form_piece {
        std::string_view bytes;
        std::size_t at = 0, size = 0;
    };
    // Ends a successful conversion of a document of `size` bytes into the
    // form: its layout becomes the last, and last_change tells how its form
    // differs from the last one's (where their bytes differ, when the last
    // form's bytes around the change are given; they hold every byte
    // between the frames kept at the front and at the back).
    void finish_layout(std::size_t size, std::string_view form, const int_xml_hint* hint,
                       const form_piece* was = nullptr);
    // After a conversion that wrote its form into the last form in place
    // (the hint's previous form was out's text): puts that form back as it
    // stood before, for a caller whose use of the new form failed. The
    // layout then speaks of neither form (the next conversion converts
    // every frame it does not hold). False when the last conversion wrote
    // no form in place.
    bool put_back_replaced(std::string& form);
    // Whether the last conversion wrote its form in place.
    bool replaced_in_place() const { return replaced_.done; }
    // Clears the mark of every frame of the last conversion that lies
    // wholly in the bytes its form begins or ends with alike with the form
    // before (last_change): changed[n] for frame n from 1, as begin takes
    // them. Such a frame is the form's frame of the same number before.
    void unmark_kept_frames(std::vector<uint8_t>& changed) const;

  private:
    struct frame_form {
        std::string content, converted;
    };
    // By the hash of the content: the frames of the last conversion, and
    // those the conversion in progress used.
    using frame_map = std::unordered_map<std::size_t, frame_form>;
    frame_map held_;
    frame_map used_;
    // The keys of the last successful conversion's frames in their order,
    // those of the conversion in progress, and its count of frames so far.
    std::vector<std::size_t> order_, next_order_;
    std::size_t ordinal_ = 0;
    // By place, whether the frame there is held under its key with this
    // very content (not when another content with the same hash held it).
    std::vector<uint8_t> kept_, next_kept_;
    const std::vector<uint8_t>* changed_ = nullptr;
    // The layout of the last successful conversion and of the one in
    // progress: the frames in the document and in the form, the sizes, and
    // whether the document held a zero byte (its conversion stops there).
    std::vector<frame_range> document_frames_, form_frames_, next_document_frames_, next_form_frames_;
    std::size_t document_size_ = 0, form_size_ = 0;
    bool laid_out_ = false, last_nul_ = false, next_nul_ = false;
    // What a conversion in place replaced: the bytes from `at` that the
    // `length` bytes written there stand for.
    struct replaced_bytes {
        bool done = false;
        std::size_t at = 0, length = 0;
        std::string was;
    } replaced_;
    // How the form of the conversion in progress differs from the last
    // one's, by the hint and the two layouts.
    text_change change_against_last(std::size_t size, std::size_t form_size, const int_xml_hint& hint) const;
    // Appends the converted content held under the key, known to be the
    // content at hand: false when nothing is held under it.
    bool take_known(std::size_t key, std::string& out);
    // Appends the converted content held under the key when it is this
    // content: 1; 0 when the key holds nothing of it; -1 when the frames of
    // the conversion in progress hold another content under the key.
    int take(std::size_t key, std::string_view content, std::string& out);
};

// Converts the document (every "<" that starts no tag already written as
// "&lt;"). Returns 0 with the internal form in out, or 1: with a message, or
// with msg as given for text that is not UTF-8. The result must be shorter
// than capacity. With a cache, frames whose content it holds are not
// converted again (the result is the same) and the form is written into
// out's own buffer (the document must not be out's text), which is left
// empty on failure.
// changed_frames (with a cache) as int_xml_frame_cache::begin takes it;
// hint (with a cache) lets the conversion take the document's frames as
// given and read only the changed bytes for a zero byte, and makes the
// cache's last_change tell the change of the form.
int fcmini_int_xml(std::string_view document, std::string& out, std::size_t capacity, std::string& msg,
                   int_xml_frame_cache* cache = nullptr, const std::vector<uint8_t>* changed_frames = nullptr,
                   const int_xml_hint* hint = nullptr);

// The content of one frame as its conversion reads it, written into out in
// one pass: every "\r\n" removed, then every "<<" written "&lt;<", then
// every ">>" written ">&gt;" (each rewrite taking its matches from the left
// over the result of the one before).
void int_xml_prepare(std::string_view content, std::string& out);

// Converts the content of one frame, appending to out. Returns 0, or -1
// ("M0180" when the frame has more than 99,999 positions).
int int_xml_main(std::string_view content, std::string& out, std::string& msg);
