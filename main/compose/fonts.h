// Fonts of one composition and character widths. The composer measures every
// character itself from the font files, or from the width tables built from
// the program's own publisher fonts, and decides per character whether the
// Japanese or the Latin font of the current style sets it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/fontfile/font_dir.h"
#include "main/fontfile/font_ptbl.h"

// An entry of the installed-font lists (Japanese faces and Latin faces),
// built once at start-up.
struct installed_font {
    std::string path;    // font file path, UTF-8
    std::string face;    // face name, UTF-8, at most 100 bytes
    int32_t index = 0;   // collection index within the file
    int32_t value2 = 0;  // 0 for the publisher's fonts
};

// True when an entry of the list has the face name.
bool has_face(const std::vector<installed_font>& list, std::string_view face);

// Capacity of the used-font table of one composition; the 51st distinct font
// falls back to entry 0.
constexpr int kMaxUsedFonts = 50;

// A width table as read from a font file or a built-in text, with the
// font's units per em. Loaded tables are kept for the program's run and
// shared by its compositions.
struct width_table {
    std::vector<width_entry> entries;
    int32_t units_per_em = 0;
};

// An entry of the used-font table of one composition. Width tables are taken
// on the first width request and never again in the composition.
struct used_font {
    int32_t use_count = 0;
    std::string key;    // the font file path, or "_font1" … "_font11" for a publisher font
    std::string face;   // face name
    int32_t index = 0;  // collection index
    int32_t units_per_em = 0;
    std::shared_ptr<const width_table> h_widths;
    bool h_loaded = false;
    bool used_horizontal = false;
    std::shared_ptr<const width_table> v_widths;
    bool v_loaded = false;
    bool used_vertical = false;
    bool v_failed = false;
};

// The publisher's key of a face: "Kelda Kigou1" gives "_font1" … "Ombrel
// Kigou" "_font11". Returns 0 and the key, or -1 (key untouched) for a face
// that is not one of the eleven publisher faces.
int publisher_font_key(std::string& key, std::string_view face);

// One publisher face with its key and the file the program carries for it,
// in the order of installation.
struct publisher_face {
    std::string_view face;
    std::string_view key;
    std::string_view file;
};
extern const publisher_face publisher_faces[11];

// Resolves a comma-separated list of face names in the used-font table of a
// composition. Faces beginning "Kelda" or "Ombrel" are publisher faces, keyed
// "_fontN" with collection index 0; every other face is looked up in the
// installed-font list. The first name that resolves is used: an equal entry
// (key, collection index and face) has its use count raised, otherwise a new
// entry is appended, used in horizontal text. With kMaxUsedFonts entries
// already in use, entry 0 stands in. Returns the entry's index, or -1 when no
// name resolves.
int register_font(const std::vector<installed_font>& list, std::string_view names,
                  std::vector<used_font>& table);

// The used-font entry of a resolved font: an equal entry (key, collection
// index and face) has its use count raised, otherwise a new entry is
// appended, used in horizontal text and, with vertical_too, in vertical
// text as well; with kMaxUsedFonts entries already in use, entry 0 stands
// in. Returns the entry's index.
int use_font_entry(std::vector<used_font>& table, std::string_view key, std::string_view face, int32_t index,
                   bool vertical_too);

struct char_style;
struct fcmini_ctx;
struct para_style;

// The frame's base character style from its paragraph style: the writing
// direction, the Japanese and Latin fonts registered in the used-font table
// (from the context's installed Japanese and Latin lists), the sizes, the
// line gap, the designated space, the formula spacing, the figure wrap
// settings and the answer-frame paragraph switch, with both alignments left.
// Returns 0, or -1 with "Japanese font \"%s\" is not found" or "Latin font
// \"%s\" is not found".
int set_style_fonts(char_style& cs, std::vector<used_font>& table, const fcmini_ctx& ctx,
                    const para_style& style, std::string& msg);

// 1 when the Japanese font of a style sets the character, else 0. Mode 2
// also gives Greek to the Japanese font; option A, B and C move the double
// quotes and Hangul to the Latin font (every caller passes 0 for them).
int is_jfont_char(uint32_t code, int mode, int option_a, int option_b, int option_c);

// 1 for hiragana and katakana (U+3041-U+3094, U+309B-U+309E, U+30A1-U+30FA,
// U+30FC-U+30FE), else 0.
int is_kana(uint32_t code);

// The folder into which the publisher's fonts are written (at most 259 bytes);
// the main program sets it at start.
void set_fonts_folder(const std::filesystem::path& folder);
const std::filesystem::path& get_fonts_folder();

// Start-up font lists. The installed fonts are every font file that the
// system's font configuration lists; the original system's face names
// ("ＭＳ 明朝" …) are added as aliases of the installed fonts that stand for
// them, and the publisher's fonts join the Latin list.

// Reads every installed font file, sorts the records by face name and keeps
// those named in Japanese (1041, 11) or English (1033), one per face name: the
// first, except that a kept English record gives way to a later Japanese one.
// Returns the number kept, or -1 with the message.
int list_installed_fonts(std::vector<font_dir_entry>& records, std::string& msg);

// Appends the kept records of one list to it: for the Japanese list those
// named in Japanese (11, 1041), for the Latin list those named in English
// (1033); in both only records with Unicode names (encoding 1) whose style has
// neither italic nor bold (fsSelection 0x21). Fails with "Too short font name
// array(output_font_list)" when more match than capacity allows. Returns the
// list's new size or -1.
int output_font_list(std::vector<installed_font>& list, int capacity,
                     const std::vector<font_dir_entry>& records, bool japanese, std::string& msg);

// Builds both lists (room for 1,000 Japanese and 4,000 Latin faces): the
// installed fonts, the face aliases, and the publisher's fonts, installed for
// this run. Returns 0, or -1 with the message (the caller then stops the
// start-up with M0025). On success msg holds the paths of publisher fonts that
// could not be registered, one a line, for the caller's "ERROR" message box.
int build_font_lists(std::vector<installed_font>& jfonts, std::vector<installed_font>& lfonts,
                     std::string& msg);

// The folder of the program's own copies of "font1.ttf" … "font11.ttf": by
// default "fonts" beside the program's executable, where the build puts them
// (bin/fonts).
void set_program_fonts_folder(const std::filesystem::path& folder);
std::filesystem::path get_program_fonts_folder();

// Installs the eleven publisher fonts in table order: a face already in the
// list is left alone; a file missing from the fonts folder is written from the
// program's copy (to a temporary name, renamed); the file is registered for
// this process and then appended to the list (index 0). Without a fonts
// folder the program's copies are registered where they are. The path of each
// font that could not be registered goes into msg, one a line, for the
// caller's "ERROR" message box. Returns the list's new size.
int install_publisher_fonts(std::vector<installed_font>& list, std::string& msg);

// Ends the registration of the publisher's fonts. The files stay in the fonts
// folder, as another running instance may still use them.
void uninstall_publisher_fonts();

// The built-in width text of one publisher font key: comma-separated
// decimals, the number of entries N, the units per em, then N triples of
// code, second metric and advance in ascending code order. Generated at build
// time from the fonts the program carries.
struct pseudo_pitch_text {
    std::string_view key;
    std::string_view text;
};
extern const pseudo_pitch_text pseudo_pitch_texts[11];

// The width table of a publisher font key ("_font1" … "_font11") from its
// built-in text. Returns N, or -1 with "\"%s\"は未定義のフォント名です" for
// another key.
int makePseudoPitchTable(std::string_view key, std::vector<width_entry>& table, int& units_per_em,
                         std::string& msg);

// Writing directions of get_char_width.
constexpr int kWritingHorizontal = 0;
constexpr int kWritingVertical = 1;

// The advance of a character in the used font at an index, in the units of
// the font size (1/100 point). Width tables load on first use in a
// composition (vertical ones only for characters of the Japanese font in
// vertical writing; a vertical table that cannot be read is not tried again
// in the composition and the horizontal one serves); a table read once in
// the run is taken again while its font file keeps its size and time. A code
// the table lacks is one em wide, except in the icon and symbol fonts
// "_font9" … "_font11", where it is 0. The glyph width is
// size * width / units per em; the advance is half the size for a
// Japanese-font character other than kana whose class flags hold 0x0080,
// 0x0100, 0x2000 or 0x4000, else the glyph width. Returns -1 with the
// message when a width table cannot be loaded.
int get_char_width(std::vector<used_font>& table, uint32_t code, int direction, uint32_t class_flags,
                   int index, int size, int& glyph_width, std::string& msg);
