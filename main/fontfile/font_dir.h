// Font lists: every font of every font file ("ttf", "ttc", "otf") of a folder
// or of a list of files, one entry per full name (name ID 4) record. The
// composer's list gives the installed-font lists of the main program; the PDF
// writer's list finds the file of every font a PDF needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One entry of the composer's font list.
struct font_dir_entry {
    std::string path;
    std::string name;           // UTF-8, at most 103 bytes
    int32_t index = 0;          // collection index, 0 for a single font
    uint16_t language = 0;      // languageID of the name record
    uint16_t fs_selection = 0;  // from OS/2
    int32_t units_per_em = 0;
    int32_t encoding = 0;      // encodingID of the name record
    int16_t outline_kind = 1;  // 1 TrueType outlines, 2 CFF outlines
};

// One entry of the PDF writer's font list.
struct pdf_font_entry {
    std::string path;
    std::string name;  // UTF-8, at most 131 bytes
    int32_t index = 0;
    uint16_t language = 0;
    uint16_t fs_selection = 0;
    int32_t units_per_em = 0;
    int32_t encoding = 0;
    int32_t cff = 0;     // 1 for an "OTTO" font
    int32_t symbol = 0;  // 1 when the cmap has a (3,0) encoding record
};

// Capacity of both lists as the main program uses them.
constexpr int kFontListCapacity = 6000;

// Appends the entries of every font file in the folder and its subfolders
// (in name order) to entries, every face of a collection however many it
// holds. Returns the new count; the count unchanged when the folder cannot
// be listed; -1 when a font file cannot be opened ("Can't open \"%s\" as
// input!\n"). A font that cannot be read is skipped and its message stays
// in msg.
int scan_font_dir(std::vector<font_dir_entry>& entries, const std::filesystem::path& folder, int capacity,
                  std::string& msg);
int scan_font_dir_pdf(std::vector<pdf_font_entry>& entries, const std::filesystem::path& folder, int capacity,
                      std::string& msg);

// The same over a list of files (from the system's font configuration); names
// without a font extension are ignored.
int scan_font_files(std::vector<font_dir_entry>& entries, const std::vector<std::string>& files, int capacity,
                    std::string& msg);
int scan_font_files_pdf(std::vector<pdf_font_entry>& entries, const std::vector<std::string>& files,
                        int capacity, std::string& msg);
