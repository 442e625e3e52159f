// The frames an edit changed: a worksheet document text against the text
// of the composition held, frame by frame in document order (the order in
// which the internal form numbers them from 1). Recomposition after an edit
// composes the frames marked here and copies the others from the previous
// composition; the text's own edit flags (which stay on a frame once it has
// been edited) say nothing about this edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// One frame of a text, as offsets: from its "<frame" to the end of its
// "</frame>".
struct frame_range {
    std::size_t start = 0, end = 0;
    bool operator==(const frame_range&) const = default;
};

// Every frame of the text, from its "<frame" to its "</frame>", in order.
std::vector<std::string_view> document_frames(std::string_view text);
std::vector<frame_range> frame_ranges(std::string_view text);

// What marking the changed frames found of the two texts: the bytes they
// begin and end with alike, and the frames of the new text.
struct frame_scan {
    std::size_t head = 0, tail = 0;
    std::vector<frame_range> spans;
};

// Marks the frames of text that differ from the frame of the same number in
// previous: changed[n] is 1 for frame n (1-based) when its start tag (its
// edit flag aside) or its content differs, or when previous has no frame n;
// changed[0] is unused. The frames are those of document_frames. True when
// only the frames' contents changed: the same frames with the same start
// tags (flags included), the same text around them, and no frame type
// written into a changed content or taken out of it.
// previous_spans, when given, are frame_ranges(previous), which the walk
// then takes instead of walking previous; scan, when given, receives what
// the marking found (the next marking's previous_spans among it).
// known_head and known_tail are bytes the two texts are known to begin and
// end with alike (their maker said so): they are not compared again. The
// marking is the same as without them.
bool mark_changed_frames(std::string_view previous, std::string_view text, std::vector<uint8_t>& changed,
                         const std::vector<frame_range>* previous_spans = nullptr, frame_scan* scan = nullptr,
                         std::size_t known_head = 0, std::size_t known_tail = 0);
