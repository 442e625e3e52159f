// The part files of a merge of large problems: each problem's parts folder
// in the per-process work folder, and the copies into the new problem's
// folder under new part numbers. Only regular files are copied (never
// links), and only formula and figure part files ("frm" and three digits
// with their extensions) and bare file names of pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

struct block_env;

// "%08d" of a problem id.
std::string problem_id_text(int32_t id);

// The parts folder of a problem: <work>/Original/Parts/<id>_D for problems
// written in the worksheet ("90" and "91" ids), else
// <work>/<book folder>/Parts/<id>_D.
std::filesystem::path merged_parts_folder(const block_env& env, int32_t id);

// Copies one regular file (no link) over the target; 0, or -1.
int copy_part_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The part files of one problem into the new folder (created when
// missing): the base problem's files under their own names, the counter
// set to its highest part number; another problem's formula and figure
// parts under the next numbers of the counter (noted in the map under
// id × 1000 + old number), its pictures under their own names. A folder
// that does not exist has nothing to copy. 0, or -1 when a copy failed.
int copy_problem_parts(const std::filesystem::path& folder, const std::filesystem::path& new_folder, bool base,
                       int32_t id, int32_t& counter, std::unordered_map<int64_t, int32_t>& numbers);
