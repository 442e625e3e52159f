// The clip art of science.int: its pages ("Page0", "Page1", ... each with
// "PageName", "Mode" 理科 or 数学, "School" 高校 or 中学) and their items
// ("String%d" the caption, "Bitmap%d" the 64 x 64 picture, "FileName%d" the
// parts file), the texts in Shift-JIS. A page shows in its mode and school
// type only. Picture and parts-file names are relative to the program
// folder; an absolute name or one that climbs out with ".." is refused (the
// item is left out and named in the refusals).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct plexa_clip_item {
    std::string caption;  // UTF-8
    std::filesystem::path bitmap;
    std::filesystem::path file;
};

struct plexa_clip_page {
    std::string name;  // UTF-8
    std::vector<plexa_clip_item> items;
};

// The pages shown for the application mode (1 mathematics, 2 science) and
// school type (2 junior high, 3 high school), their paths below the folder.
std::vector<plexa_clip_page> ReadClipArtPages(const std::filesystem::path& science_int, int app_mode, int school,
                                              std::vector<std::string>& refused);

// The path of a name of science.int below the folder ("\" separates
// folders as "/" does); empty for an absolute name, a drive name or one
// with a ".." part.
std::filesystem::path ClipArtPath(const std::filesystem::path& folder, const std::string& name);

inline constexpr const char* kPlexaMsgClipArtRefused = "素材集の設定に使えないファイル名があります：";
