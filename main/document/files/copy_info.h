// The copy-info file: copy, cut and copy-block write "tmpappkind.dat" in the
// user's temporary folder (platform/files/user_folders.h), which every
// running program of the user shares; paste reads it to learn whether the
// content came from the same edition and, when it did not, the copying
// edition's number for a pasted problem. The file is the scrambled text of
//   "APPKIND:" edition name CR LF
//   "APPVER:" version text CR LF
//   one "%d:%d," pair per copied problem (problem id, its number).
// It is written atomically (a temporary name renamed over it) and never read
// through a link planted at its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The file's path; empty with a message when there is no temporary folder.
std::filesystem::path copy_info_path(std::string& msg);

// Writes the file with this program's edition and version and the pairs.
// 1 when written; 0 with message M0247 in msg.
int WriteCopyInfo(std::string_view problem_numbers, std::string& msg);

// Kind 1: 1 when the file's edition is this program's, else 0. Kind 2: the
// number recorded for the problem id, 0 when it is not listed (an id matches
// only as a whole pair, at the list's start or after a ","). Other kinds: -1.
// -1 without a message when the file does not exist, -1 with M0247 when it
// cannot be read.
int ReadCopyInfo(int kind, int32_t problem_id, std::string& msg);
