// The sample problem book as the build ships it (bin/data/01000001.vnpkg),
// taken apart for the tests: its archive unpacked into a scratch folder, and
// its book database put in place as the system database of a data folder,
// as an installation leaves the book's rows there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "main/database/openers.h"
#include "main/zip/zip_archive.h"
#include "tests/support/run_tool.h"

constexpr const char* kSampleBook = "01000001";
constexpr const char* kSampleBookTitle = "中学数学1年 サンプル問題集";

// Unpacks the sample package below tree (made): tree/01000001/01000001
// holds the book's database, problem files and parts archives.
inline std::filesystem::path unpack_sample_book(const std::filesystem::path& tree) {
    const std::string bytes = read_whole(std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "data" /
                                         (std::string(kSampleBook) + ".vnpkg"));
    EXPECT_GT(bytes.size(), 20u);
    // Four digits of header length, the header, sixteen digits of archive
    // length, the archive.
    const std::size_t n = std::stoul(bytes.substr(0, 4));
    const std::string archive = bytes.substr(20 + n);
    std::filesystem::create_directories(tree);
    const std::filesystem::path zip = tree / "sample.zip";
    std::ofstream(zip, std::ios::binary) << archive;
    std::string msg;
    EXPECT_GT(zip_extract_all(zip, tree, msg), 0) << msg;
    return tree / kSampleBook / kSampleBook;
}

// The book's database as the system database of the data folder.
inline void install_sample_book_database(const std::filesystem::path& data, const std::filesystem::path& scratch) {
    const std::filesystem::path book = unpack_sample_book(scratch / "sample_tree");
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(book / (std::string(kSampleBook) + ".db"), data / kSystemDatabase,
                               std::filesystem::copy_options::overwrite_existing);
}
