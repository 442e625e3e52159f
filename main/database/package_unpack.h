// Unpacking a ticked package into the installation's extraction folder and
// checking what it brought. The archive is read where it lies in the
// package file and unpacked below the extraction folder with every
// entry name checked ("\" read as "/"; no absolute name, drive letter, "..",
// empty part, link or device; every name below "{id}/"; entry count and
// total size capped far above a real book). The
// unpacked tree must hold the template database {id}/varnoSystemTemp.db and
// the book's database {id}/{id}/{id}.db, which is opened read-only and must
// have the nine problem tables, no trigger or view, and name only books of
// eight-digit ids. Both databases must pass SQLite's integrity check: a
// package's database is outside input, and a damaged page (an index out of
// step with its table, say) would otherwise be copied into the teacher's
// system database.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/database/package_header.h"
#include "main/zip/zip_archive.h"

constexpr uint64_t kMaxPackageEntries = 4000000;
constexpr uint64_t kMaxPackageBytes = uint64_t(32) << 30;

// The folders of one package below the extraction folder.
std::filesystem::path package_top_folder(const std::filesystem::path& extraction, const std::string& id);
std::filesystem::path book_work_folder(const std::filesystem::path& extraction, const std::string& id);

struct unpack_outcome {
    int entries = 0;
    bool disk_full = false;  // a write failed for want of room
};

// Unpacks the package of the record (its header read again and compared)
// below the extraction folder, reading the archive where it lies in the
// package file. pump is called every 500 entries. databases_ready, when
// given, is called (on this thread) once the package's two databases are
// written, before its other files, unless writing them ahead failed. Its
// files are written by `threads` threads, 0 for unpack_threads(). 0, or -1
// with a message.
int unpack_package(const std::filesystem::path& package, const PackageRecord& record,
                   const std::filesystem::path& extraction, const std::function<void()>& pump, unpack_outcome& out,
                   std::string& msg, const std::function<void()>& databases_ready = {}, int threads = 0);

// The threads that write a package's files where the program may run on
// `processors` processors: one each, up to four. A thread more than there
// are processors only waits, mostly for a folder that another thread is
// making a file in, since one folder takes one new file at a time.
int unpack_threads_for(int processors);
// The same for the processors this process may run on now.
int unpack_threads();

// Checks an unpacked package's databases. With `thorough` false only the
// book's database gets SQLite's quicker check, which misses an index out of
// step with its table (the install's benchmark measures what the full
// checks cost). 0, or -1 with a message.
int check_unpacked_package(const std::filesystem::path& extraction, const std::string& id, std::string& msg,
                           bool thorough = true);

// Unpacks an archive of a book folder with the package rules (the archives
// that a book folder brings, unpacked in place), its files written by up to
// threads threads. The entries, or -1.
int unpack_with_package_rules(const std::filesystem::path& archive, const std::filesystem::path& folder,
                              const std::string& prefix, const std::function<void()>& pump, bool& disk_full,
                              std::string& msg, int threads = 1);
// The same with the caller's options (where the archive lies in the file,
// the threads, the entries written ahead); the package rules are set in
// them.
int unpack_with_package_rules(const std::filesystem::path& archive, const std::filesystem::path& folder,
                              const std::string& prefix, const std::function<void()>& pump, bool& disk_full,
                              std::string& msg, zip_extract_options& options);
