// Reading an enhanced metafile: the header and the walk over its records.
// A picture is refused only when its structure is broken: every record must
// lie within the file and carry a size of whole words, the counts, offsets
// and sizes inside a record must place its fields within it, and the walk
// must reach the end record. Values out of range (an object index beyond
// the table, a source rectangle past its bitmap, a style no device knows)
// do not refuse a picture: the player clips or passes over such a record,
// as the platform plays it. Pictures come from part files that outside
// programs and packages bring in, so nothing in them is trusted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/emf/emf_records.h"

struct emf_record_ref {
    uint32_t type = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct emf_file {
    std::vector<uint8_t> bytes;
    emf_header header;
    std::vector<emf_record_ref> records;  // from the header through the end record
    emf_bytes record(size_t i) const { return {bytes.data() + records[i].offset, records[i].size}; }
};

// Largest picture file read, in bytes.
constexpr size_t EMF_MAX_FILE_SIZE = size_t(256) << 20;

// Returns 0, or -1 with a message:
//   "Not an enhanced metafile(emf_read)"
//   "Broken metafile header(emf_read)"
//   "Metafile is truncated(emf_read)"
//   "Broken metafile record at byte %u(emf_read)"
int emf_read(std::vector<uint8_t> bytes, emf_file& out, std::string& msg);
// The same from a file; also "Cannot open metafile(emf_read_file)" and
// "Metafile is too large(emf_read_file)".
int emf_read_file(const std::filesystem::path& path, emf_file& out, std::string& msg);
