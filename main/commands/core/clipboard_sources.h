// What paste accepts of a text clipboard block's file references. The block
// comes from a clipboard every program of the session can write, so none
// of its names is taken as it stands:
// - the source folder is a per-process work folder of this data root: the
//   root given followed by one name of digits, or by two (a program's work
//   root and its folder, for the data root's temporary folder as the root),
//   each a real folder;
// - a source file lies below it by plain names (no ".", "..", empty name),
//   and neither it nor a folder on the way is a link; it is a regular file;
// - an object's old id is eight digits, its part name "frm" and digits,
//   an image name a bare file name.
// Every refusal is "[M0198] コピー元の情報が存在しないため貼り付けできません。",
// the message of a source that is gone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/file_io.h"

// Eight decimal digits.
bool is_problem_id_text(std::string_view text);
// "frm" followed by one or more decimal digits.
bool is_part_name(std::string_view text);

// The block's source folder: 0 with folder set, or -1 with M0198.
int CheckSourceFolder(const std::filesystem::path& work_root, std::string_view text,
                      std::filesystem::path& folder, std::string& msg);

// A path of the part lists below the accepted folder: 0 with file set, or
// -1 with M0198 when it does not lie below the folder by plain names.
int CheckSourcePath(const std::filesystem::path& folder, std::string_view text, std::filesystem::path& file,
                    std::string& msg);

// What lies at the file below the folder, walking every level without
// following a link: PATH_FILE for a regular file reached through real
// folders, PATH_LINK when a level is a link, else what the walk met.
path_kind SourceFileKind(const std::filesystem::path& folder, const std::filesystem::path& file);
