// The parts file (.zqt): figures written out of a drawing and pasted into
// another, and the clip art of science.int. The file is the archive of the
// figure documents: the strings "ZQT", " " and "VER 114", then the figures
// as the class library's object list (a count, then each object by class).
//
// Writing goes to a temporary name beside the file and is renamed over it,
// so a failed write leaves what was there. Reading is all or nothing: a
// file of another magic, a version above 114 or no version, an unknown
// class, a count beyond the bytes left, a truncated or otherwise damaged
// list gives "このﾌｧｲﾙはﾌｫｰﾏｯﾄが異なります" and no figure. The figures of
// an older version are read as that version wrote them. Reading never
// changes the formula model's school type.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ZmObject;

inline constexpr const char* kZcPartsMagic = "ZQT";
inline constexpr const char* kZcPartsExtension = "zqt";
inline constexpr const char* kZcMsgPartsFormat = "このﾌｧｲﾙはﾌｫｰﾏｯﾄが異なります";
// Parts files are small drawings; a larger file is no parts file.
inline constexpr size_t kZcPartsMaxFile = size_t(64) << 20;

// The bytes of a parts file of the figures (none in the list are skipped).
std::vector<uint8_t> zc_parts_file_bytes(const std::vector<ZmObject*>& figures);
// Writes the figures to the path. 0, or -1 with a message.
int zc_write_parts_file(const std::filesystem::path& path, const std::vector<ZmObject*>& figures, std::string& msg);

// The figures of a parts file's bytes, appended to the list (the caller
// owns them). 0, or -1 with the format message (why gets the fault).
int zc_read_parts_bytes(const std::vector<uint8_t>& bytes, std::vector<ZmObject*>& figures, std::string& msg,
                        std::string* why = nullptr);
// The same from a file; a file that cannot be read gives its own message.
int zc_read_parts_file(const std::filesystem::path& path, std::vector<ZmObject*>& figures, std::string& msg);
