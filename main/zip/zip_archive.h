// Zip archives as the program reads and writes them: installation packages,
// problem parts archives (".vncab"), worksheet packages (".vnus", ".vnbk")
// and user-problem packages. Entry names use "/" between their parts; a
// folder entry ends with "/".
//
// Archives come from outside, so the reader never writes outside the folder
// it unpacks into: every entry name is checked first (no absolute name, no
// drive letter, no backslash, no "." or ".." part, no empty part), link and
// device entries are refused, links already standing in the target folder are never
// followed, and each entry's size and checksum must match its header.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One entry as the archive's central directory lists it.
struct zip_entry_info {
    std::string name;
    uint64_t size = 0;             // uncompressed
    uint64_t compressed_size = 0;
    uint32_t crc = 0;
    int method = 0;                // 0 stored, 8 deflated
    bool folder = false;           // the name ends with "/"
    bool link = false;             // a symbolic link (Unix mode in the attributes)
    bool special = false;          // a device, pipe or socket (Unix mode in the attributes)
};

// True when the name is safe to unpack below a folder (see above).
bool zip_entry_name_safe(std::string_view name);

// Lists the entries in archive order. Returns 0, or -1 with a message for an
// archive that cannot be opened or read.
int zip_list_entries(const std::filesystem::path& archive, std::vector<zip_entry_info>& entries,
                     std::string& msg);

// Reads one entry (exact name) into bytes. 0, 1 when there is no such entry,
// or -1 with a message.
int zip_read_entry(const std::filesystem::path& archive, std::string_view name, std::string& bytes,
                   std::string& msg);

// Reads every entry in archive order, each whole with its checksum checked,
// in one pass, and hands it to each (a non-zero result stops with that
// result). 0, the result of each, or -1 with a message.
int zip_read_all_entries(const std::filesystem::path& archive,
                         const std::function<int(const zip_entry_info& entry, const std::string& bytes)>& each,
                         std::string& msg);

// Called after each unpacked entry with the number done and the total.
using zip_progress = std::function<void(int done, int total)>;

// Unpacks every entry below the folder (which must exist), keeping the entry
// paths; existing files are replaced. All names are checked before anything
// is written: one unsafe name or link entry refuses the whole archive.
// Returns the number of entries (0 for an archive without entries), or -1
// with a message naming the archive and the entry; after a failure in the
// middle the entries unpacked before it stay.
int zip_extract_all(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string& msg,
                    const zip_progress& progress = {});

// Stricter unpacking for archives of outside packages.
struct zip_extract_options {
    // Entry names written with "\" between their parts (as another system's
    // packer may write them) are read with "/"; the name is then checked.
    bool backslash_as_slash = false;
    // Every entry name must begin with this text (empty: any name).
    std::string required_prefix;
    // Caps on the number of entries and on the sum of their sizes as the
    // central directory gives them (0: no cap); an archive above either is
    // refused before anything is written.
    uint64_t max_entries = 0;
    uint64_t max_total_size = 0;
    // Every file made anew (O_EXCL): an entry repeated in the archive, or one
    // meeting a file already there, fails. The sizes are also counted while
    // inflating against max_total_size (a header may understate them).
    bool fresh_files = false;
    // Up to this many threads write the files, for an archive whose files
    // lie in several folders: each the entries of its own folders in the
    // archive's order, and then a few at a time those left of a folder
    // whose file names all differ (a folder that names a file twice is
    // written by one thread in the archive's order). The files and the
    // outcome are as one thread makes them, except that after a failure
    // files that come after the failed entry may stand too: for a folder
    // thrown away on failure.
    int threads = 1;
    // The archive's bytes lie in the file from this offset, length bytes
    // long (0: to the file's end), as in a package file after its header;
    // the archive is read where it lies.
    uint64_t offset = 0, length = 0;
    // Files (by their names as unpacked) written ahead of every other
    // entry, when no file's name is another entry's folder and files are
    // not made anew: by one thread, first, or by a thread of their own
    // beside those that write the others; once they are all written,
    // ahead_done is called on the calling thread (before the other entries
    // are written, for one thread). They are written whatever fails
    // elsewhere. Should one of them fail, the outcome is as without them
    // (and ahead_done is not called): for one thread, every entry is then
    // unpacked in the archive's order.
    std::vector<std::string> ahead;
    std::function<void()> ahead_done;
    // Out: the errno of a failed write into the folder (ENOSPC for a full
    // disk), 0 when the failure was the archive's.
    int system_error = 0;
    // When given, every entry (its name as unpacked, and whether it is a
    // folder entry) must pass it; checked with the names, before anything
    // is written.
    std::function<bool(std::string_view name, bool folder)> entry_allowed;
    // Files (by their names as unpacked) of which the package keeps a second
    // copy: one whose bytes are damaged (cut short, failing its checksum,
    // not inflating) is left out, its partial file removed, and noted in
    // left_out; the archive goes on. Every other failure fails it as
    // before. Honoured by one thread (the unpacking then takes one).
    std::vector<std::string> spared;
    std::vector<std::string> left_out;
};
int zip_extract_all(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string& msg,
                    const zip_progress& progress, zip_extract_options& options);

// How a new entry is stored. A device entry is written only with
// allow_unsafe_names (the hostile test packages).
enum zip_entry_kind { ZIP_FILE, ZIP_FOLDER, ZIP_LINK, ZIP_DEVICE };

// A new archive, written to a temporary name beside the path and renamed
// over it by zip_writer_close; destroying an unclosed writer drops it.
class zip_writer {
public:
    zip_writer() = default;
    ~zip_writer();
    zip_writer(const zip_writer&) = delete;
    zip_writer& operator=(const zip_writer&) = delete;

    // Time stamp of the entries (local time); 0 takes the time of adding.
    std::time_t entry_time = 0;
    // Deflate level 1 to 9, or 0 to store the entries uncompressed.
    int level = 6;
    // Only the package tool's hostile test packages write unsafe names.
    bool allow_unsafe_names = false;

private:
    friend int zip_writer_open(zip_writer&, const std::filesystem::path&, std::string&);
    friend int zip_writer_add(zip_writer&, std::string_view, std::string_view, std::string&, zip_entry_kind);
    friend int zip_writer_close(zip_writer&, std::string&);
    void* zip_ = nullptr;
    std::filesystem::path path_, temp_;
    uint64_t entries_ = 0;
};

// Starts a new archive at the path. 0, or -1 with a message.
int zip_writer_open(zip_writer& w, const std::filesystem::path& path, std::string& msg);
// Adds an entry: a file with the bytes, a folder (the name gets a final "/"
// when it has none; the bytes are ignored) or a link whose target is the
// bytes. 0, or -1 with a message.
int zip_writer_add(zip_writer& w, std::string_view name, std::string_view bytes, std::string& msg,
                   zip_entry_kind kind = ZIP_FILE);
// Adds a file from the disk under the name. 0, or -1 with a message.
int zip_writer_add_file(zip_writer& w, std::string_view name, const std::filesystem::path& file,
                        std::string& msg);
// Adds a folder tree from the disk below the prefix ("vnxml" gives
// "vnxml/a.txt", "vnxml/Parts/" …; an empty prefix puts the tree's contents at
// the top): each folder as a folder entry before its contents, names in
// sorted order; links and other special files are left out. 0, or -1.
int zip_writer_add_tree(zip_writer& w, std::string_view prefix, const std::filesystem::path& folder,
                        std::string& msg);
// Finishes the archive and puts it in place. 0, or -1 with a message (the
// path then keeps what it held before).
int zip_writer_close(zip_writer& w, std::string& msg);
