// Lists of formula parts through the archive: the clipboard's data, the
// part-list files (.zqf) and the formula collection's templates (.zqt) all
// hold the class library's list of parts (a count, then each part by class
// name and schema). They come from outside: a list is read within the
// registry's classes and bounds, its parts must form a tree of ordinary
// parts (no end mark, no question container) and pass their checks; a
// refused list yields nothing and leaves the formula model's shared state
// as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CEPart;

std::vector<uint8_t> zs_store_part_list(const std::vector<CEPart*>& parts);
// The parts read (the caller owns them), or false with nothing read.
bool zs_read_part_list(const std::vector<uint8_t>& bytes, std::vector<CEPart*>& out);
// Deletes parts that were read and not inserted.
void zs_delete_parts(std::vector<CEPart*>& parts);
// Files of part lists: written to a temporary name and renamed; 0, or -1
// with a message. The reader refuses a file larger than 16 MB.
int zs_write_part_file(const std::filesystem::path& path, const std::vector<CEPart*>& parts, std::string& msg);
bool zs_read_part_file(const std::filesystem::path& path, std::vector<CEPart*>& out, std::string& msg);

// The message of a part file that cannot be read.
inline constexpr const char* kZsMsgBadPartFile = "数式ﾌｧｲﾙが壊れているため読み込めません";
