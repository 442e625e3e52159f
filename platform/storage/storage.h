// Compound files (structured storage): the files of the two editors' documents
// keep their archive in a named stream of a compound file. A file that is not
// a compound file is read as if its bytes were that stream, as the original
// system's document open does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Largest stream read, in bytes: a formula or figure document is far smaller.
constexpr size_t kStgMaxStream = size_t(64) << 20;

// The bytes of the named stream at the top of the compound file, or of the
// whole file when it is not a compound file. Returns 0, or -1 with a message:
//   "Cannot open file(stg_read_stream)"
//   "Stream not found(stg_read_stream)"
//   "Stream is too large(stg_read_stream)"
//   "Cannot read stream(stg_read_stream)"
int stg_read_stream(const std::filesystem::path& file, std::string_view stream, std::vector<uint8_t>& out,
                    std::string& msg);

// Writes a compound file holding one stream, to a temporary name beside the
// path, flushed, then renamed over it. Returns 0, or -1 with
// "Cannot write file(stg_write_stream)".
int stg_write_stream(const std::filesystem::path& file, std::string_view stream, const std::vector<uint8_t>& bytes,
                     std::string& msg);

// The names of the streams and storages at the top of a compound file, in
// the file's order; empty for a file that is not one.
std::vector<std::string> stg_list(const std::filesystem::path& file);
