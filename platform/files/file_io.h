// Whole-file reads and writes as the program's own files need them: a write
// that replaces a file in one step (a temporary name beside it, flushed to
// the disk, then renamed over it), and reads that never follow a link planted
// at the name. Errors carry the C library's text for errno.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// "<what> \"<path>\": <strerror(error)>".
std::string errno_text(std::string_view what, const std::filesystem::path& path, int error);

// Writes the bytes to a new temporary file in the same folder, flushes it to
// the disk, renames it over the path (a link standing at the path is replaced,
// never followed) and flushes the folder. The file gets mode 0666 less the
// umask, or 0600 with private. Returns 0, or -1 with a message; on failure the
// old file stays as it was and no temporary file is left.
int write_file_atomic(const std::filesystem::path& path, std::string_view bytes, std::string& msg,
                      bool private_file = false);

// A fresh name for a temporary file beside the path (the path followed by
// ".tmp", the process id and a random number); nothing is created.
std::filesystem::path temp_name_beside(const std::filesystem::path& path);

// Puts a finished temporary file in place: flushes it to the disk, renames it
// over the path and flushes the folder. On failure the temporary file is
// removed and the path keeps what it held. 0, or -1 with a message.
int replace_with_temp(const std::filesystem::path& temp, const std::filesystem::path& path, std::string& msg);

// Reads a whole regular file; a link at the path (or anything that is not a
// regular file) is refused. Returns 0, 1 when the path does not exist (no
// message), or -1 with a message.
int read_file_nofollow(const std::filesystem::path& path, std::string& bytes, std::string& msg);
// The same for a file that may be reached through a link (a picture the
// teacher chose, a part below a linked folder): a link is followed, but only
// a regular file is read; a folder, a pipe or a device is refused at once,
// never waited on.
int read_regular_file(const std::filesystem::path& path, std::string& bytes, std::string& msg);
// The same with the file's state as it stood when it was opened (size,
// change time, inode), for a reader that keeps what it read.
int read_regular_file(const std::filesystem::path& path, std::string& bytes, struct stat& state, std::string& msg);

// Reads or writes everything from or to an open file descriptor. 0, or -1
// with a message.
int read_fd(int fd, std::string& bytes, std::string& msg);
int write_fd(int fd, std::string_view bytes, std::string& msg);

// The lines of a file's text without their line feed or CR LF ends; an
// empty remainder after the last line end is no line.
std::vector<std::string_view> text_lines(std::string_view text);

// What lies at a path, without following a link there.
enum path_kind { PATH_MISSING, PATH_FILE, PATH_FOLDER, PATH_LINK, PATH_OTHER, PATH_ERROR };
path_kind path_kind_nofollow(const std::filesystem::path& path);
