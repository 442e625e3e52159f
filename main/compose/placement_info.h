// Character placement of formula parts. Every formula part of a worksheet is
// a pair of files in a parts folder of the work folder: the rendered
// "frm%03d.emf" and beside it a ".txt" file, written by the formula editor,
// that lists the formula's fonts, its size and the box of every character
// drawn. Line composition looks a formula's record up by problem number and
// part index to know where its characters lie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct compose_state;
struct fcmini_ctx;
struct mondai_array;
struct varno_style;
struct xml_element;
struct xml_outline;

struct placement_char {
    int32_t font = 0;     // index of the face name in the style-key table
    uint16_t code = 0;    // UTF-16 code unit
    int32_t box[4] = {};  // left, top, right, bottom in 1/100 pt
};

// The placement of one formula part.
struct placement_rec {
    int32_t problem_no = 0;
    int32_t part_index = 0;      // the number of "frm%03d" minus one
    int32_t paper_rect[4] = {};  // 0, 0, width, height from "PRect"
    int32_t frame_rect[4] = {};  // 0, 0, width, height from "Rect"
    std::vector<placement_char> chars;
};

// One formula part found in the document and the file that places it.
struct part_path_rec {
    int32_t problem_no = 0;
    int32_t part_index = 0;
    std::filesystem::path path;
};

// Limits of one placement file.
constexpr int kMaxPlacementFonts = 6000;
constexpr int kMaxPlacementChars = 6000;

// Splits a `mobj` id of the formula-part form: eight digits, "_", "frm" and
// three digits ("00012345_frm001"). Any other id names no formula part, so
// document text can never choose a path.
bool parse_formula_part_id(std::string_view id, int32_t& problem_no, int32_t& part_number);

// The number of formula-part `mobj` elements below the element.
int count_formula_parts(const xml_element* element);

// What a walk found under one child of the root, kept with the child's
// stamp: the mode it began and ended in, the headers it counted and the
// parts' paths.
struct child_parts {
    uint64_t stamp = 0;
    int32_t mode_in = 0, mode_out = 0, headers = 0;
    std::vector<part_path_rec> paths;
};

// The placement files the compositions read, by path, each with the
// file's identity, size and last change when it was read (or that no file
// could be read there). A composition that may follow a change of the files
// (an opening, a command, a re-import of a part) looks at each file: one
// found as it was read is taken as read, one written anew (or another file
// at the path) is read again. A composition whose caller knows that no file
// changed since the one before (a keystroke writes none) takes every file
// held as it was read, without looking at the disk.
struct placement_file_cache {
    struct held_file {
        uint64_t device = 0, inode = 0;
        int64_t size = -1, changed_s = 0, changed_ns = 0;
        std::string bytes;
        bool readable = false;  // false when no file could be read at the path
        bool used = false;
    };
    std::unordered_map<std::string, held_file> files;
    // Set by the composition for its reading: the files held are taken as
    // they were read.
    bool trust_held = false;
    // Files taken as held, files read from disk, and the looks at the disk
    // (a file's state asked or the file opened), over the cache's life.
    std::size_t hits = 0, reads = 0, looks = 0;
    // The bytes of the file at path, or null when it cannot be read (no
    // file, no regular file, an error while reading). Throws nothing.
    const std::string* bytes_of(const std::string& path) noexcept;
    // Drops the files the compositions since the last call did not read.
    void drop_unused();
};

// The walk's findings of the last composition, and what else the paths
// depended on (the work root, the document and print modes, the problems'
// folders), and the placement files it read.
struct formula_parts_memo {
    std::string context;
    std::vector<child_parts> children;
    // The findings of the walk before, kept as the next walk's room so that
    // a walk allocates nothing new for them.
    std::vector<child_parts> spare_children;
    placement_file_cache files;
};

// Walks the document in order and fills one path record per formula part.
// It keeps the context's `ptheader_mode` and `header_count` up to date.
// With the stamps of the root's children (the outline of a kept parse,
// xml_parser.h) and a memo, a child whose stamp the memo holds, walked in
// the same context and mode, gives the parts found before without being
// walked again; the memo is then what this walk found.
void find_formula_parts(std::vector<part_path_rec>& paths, const xml_element* root,
                        const std::string& temp_root, const mondai_array& problems, fcmini_ctx& ctx,
                        const varno_style* print_style, const xml_outline* stamps = nullptr,
                        formula_parts_memo* memo = nullptr);

// Reads the placement file of every formula part of the document into
// recs, one record per part in document order; face names go into the
// style-key table. Returns the number of parts read, or -1 with a message.
int read_frame_info(std::vector<placement_rec>& recs, const xml_element* root, const std::string& temp_root,
                    compose_state& state, std::string& msg, const mondai_array& problems, fcmini_ctx& ctx,
                    const varno_style* print_style, const xml_outline* stamps = nullptr,
                    formula_parts_memo* memo = nullptr);

// A face name written as UTF-16 units of four hex digits, as UTF-8; false
// for a length not a multiple of four or a digit that is not hex.
bool hex_face_to_utf8(std::string& out, std::string_view hex);
// "w,h" with the units "pt" (default) or "in", into 0, 0, w, h in 1/100 pt.
int parse_prect(int32_t rect[4], std::string_view text);
int parse_prect_number(int32_t& value, std::string_view text);
// "w,h" of digits in 0.01 mm, into 0, 0, w, h in 1/100 pt.
int parse_rect(int32_t rect[4], std::string_view text);
