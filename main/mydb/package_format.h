// The user-problem package ".vnmydb": a 46-character ASCII header, a zip
// archive of L bytes and the trailer "VNQSTPKG".
//
//   offset  length  content
//        0       8  "VNQSTPKG"
//        8       4  "0100"
//       12       4  key scheme ("0001"; 2: the key ids are converted on import)
//       16       6  "020000"
//       22       4  number of problems, "%04d"
//       26       4  "0100"
//       30       8  size of the package tree's files, "%08x" (low 32 bits)
//       38       8  L, "%08x"
//
// The archive holds vnmydb/Question/<id>/ for each problem with its problem
// file, its info file MydbQuestInfo.vndat (one info line, scrambled) and its
// parts folder Parts/<id>_D/. A package comes from outside: the reader
// checks the header against the file it came in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/search/records/mydb_quest.h"

constexpr std::size_t kPackageHeaderSize = 46;
constexpr const char* kPackageMagic = "VNQSTPKG";
constexpr int kMaxPackageProblems = 9999;
constexpr const char* kPackageFilter = "VNMYDBファイル(*.vnmydb)";
constexpr const char* kPackageExtension = ".vnmydb";
constexpr const char* kInfoFileName = "MydbQuestInfo.vndat";

// The 46 header bytes.
std::string MakePackageHeader(int count, uint64_t tree_size, uint64_t archive_length);

struct mydb_package_header {
    int32_t scheme = 0;
    int32_t count = 0;
    uint64_t length = 0;
};
// Reads the header of a package of file_size bytes. 0; 416 (the message to
// show) when the magic is wrong, the header is short or not numeric where
// it is read, or the archive would reach past the file's end.
int ParsePackageHeader(std::string_view bytes, uint64_t file_size, mydb_package_header& header);

// The info line of a row with the kind in KindCode.
std::string MakeMydbInfoLine(const tagFcminiMydbQuestInfo& row, int32_t kind);
// Takes an info line (UTF-8) apart into the row; every text value is cut
// to its field's width at a character boundary. False when the text is not
// UTF-8, yields no id or no title, holds a key id longer than the key
// columns hold, or its sub-question count lies outside 0 to 99.
bool ParseMydbInfoLine(std::string_view text, tagFcminiMydbQuestInfo& row);
