// The two Unicode-to-CID tables of CFF fonts (Adobe-Japan1, from the CMaps
// UniJIS-UCS2-H and UniJIS-UCS2-V): per UTF-16 code unit the CID for
// horizontal writing, and the CID of its vertical form; 0xFFFF for none.
// They are built into the program zlib-compressed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Inflates a zlib stream into out (at most capacity bytes). Returns the
// number of bytes, or -1 with "inflate failed(%s)", "inflate failed(capacity
// over)" or the like.
long zlib_inflate(std::vector<uint8_t>& out, std::size_t capacity, std::span<const uint8_t> in,
                  std::string& msg);

// Fills both 65,536-entry tables. Returns 0, or -1 with "Cmap restruct
// error(%s : %s)" or "Incorrect cmap inflate length(%s : inflate_len=%d)".
int load_cid_cmaps(std::vector<uint16_t>& cmap_h, std::vector<uint16_t>& cmap_v, std::string& msg);
