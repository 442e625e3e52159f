// The data area's lock for the operations that change the installed books:
// an install and a book deletion each hold an exclusive lock on one file of
// the data folder for as long as they run, so two of them never work on the
// system database and the book folders at once, whichever instance or tool
// starts them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files/file_lock.h"

constexpr const char* kDataAreaLockFile = "varnoSystem.lock";

// Takes the lock in the data folder (made when missing). 0 with the lock
// held, FILE_LOCK_BUSY when another holds it, -1 with a message.
int lock_data_area(file_lock& lock, const std::filesystem::path& data_folder, std::string& msg);
