// What the developer tools share: a worksheet document file composed as the
// print document composes it (converted to the internal form, composed with
// a print style and the installed fonts), and the page each segment of the
// composed layout is drawn on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

struct sheet_options {
    std::filesystem::path document;
    std::filesystem::path style;  // a ".vnsty" file; empty for the built-in style
    std::filesystem::path parts;  // the parts of the worksheet's problems ("<id>_D" folders); empty for none
};

// A composed worksheet and the work folder its parts were read from (a
// temporary folder, removed with it).
struct composed_sheet {
    fcmini_ctx ctx;
    varno_style style;
    bool styled = false;
    mondai_array problems;
    std::filesystem::path work_root;
    int result = 2;  // of fcmini_make_fsegs
    // Whether the segment array is given its whole capacity before the
    // composition (false: it grows as the composer fills it).
    bool reserve_segments = true;

    composed_sheet();
    ~composed_sheet();
    composed_sheet(const composed_sheet&) = delete;
    composed_sheet& operator=(const composed_sheet&) = delete;
    const varno_style* print_style() const { return styled ? &style : nullptr; }
};

// Builds the installed font lists into sheet.ctx with their counts. Returns
// 0 (the message cleared of the fonts that could not be registered), or -1
// with the message of build_font_lists.
int load_sheet_fonts(composed_sheet& sheet, std::string& msg);

// Reads the options' files, builds the font lists and composes the document
// into sheet.ctx. Returns 0 (sheet.result 0 or 1), or -1 with the message of
// the step that failed (reading a file, the font lists, the composer).
int compose_sheet_file(composed_sheet& sheet, const sheet_options& options, std::string& msg);

// Composes a document already read, with the sheet's style and font lists.
int compose_sheet_text(composed_sheet& sheet, const std::string& document, std::string& msg);

// The page (1-based) of every segment of a composed layout: the segments
// of each page's walk and the nested layouts they hold; 0 for the segments
// of no page (the paper, the end marks, frames before the first page).
std::vector<int> segment_pages(const fcmini_ctx& ctx);

// The warning that the page limit cut the worksheet, or an empty text.
std::string page_limit_warning(const fcmini_ctx& ctx);

// The command line of a tool: "--style FILE" and "--parts DIR" for the
// sheet, the tool's own "--name VALUE" options, and its positional
// arguments, the first of them the document.
struct tool_command {
    const char* name;   // "dump-segments"
    const char* usage;  // the arguments, for the usage line
    std::vector<std::string> own_options;
    std::size_t positional;
};

// A tool that composes one worksheet and ends keeps the memory it frees for
// what it allocates next, instead of giving it back to the system and
// taking it again page by page: large blocks come from the heap and the
// heap is not trimmed.
void keep_freed_memory();

// Parses the command line into the sheet's options, the tool's own options
// and the positional arguments. Returns 0, or 2 after printing the usage
// (with the reason) to the standard error.
int parse_tool_command(int argc, char** argv, const tool_command& command, sheet_options& sheet,
                       std::vector<std::pair<std::string, std::string>>& own,
                       std::vector<std::string>& positional);

// Prints "name: message" to the standard error; returns 1.
int tool_failure(const tool_command& command, const std::string& msg);
