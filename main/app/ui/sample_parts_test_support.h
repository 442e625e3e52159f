// For the main window's tests of the sample's formula and figure parts: the
// first composed segment of a kind, and a part file of the sample's third
// chapter (the folder "01000030..." of the process work folder, where the
// issuing put the problem with the formula "2x + 3 = 7").
#pragma once

#include <filesystem>
#include <string>

#include "main/app/app_folders.h"
#include "main/compose/segments.h"

// The segment of the first composed object of a kind, or -1.
inline int first_segment_of(const fcmini_ctx& ctx, int kind) {
    for (int i = 0; i < ctx.seg_count; ++i)
        if (ctx.segs[std::size_t(i)].kind == kind) return i;
    return -1;
}

// The part file of that name in the sample's folder; empty when there is none.
inline std::filesystem::path sample_part_file(const std::filesystem::path& work_root, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(process_work_folder(work_root), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name && it->path().parent_path().filename().string().starts_with("01000030"))
            return it->path();
    return {};
}
