/*
 * Makes the data folder first, as the lock file is created in it, then locks that file
 * exclusively.
 */
#include "main/database/data_area_lock.h"

int lock_data_area(file_lock& lock, const std::filesystem::path& data_folder, std::string& msg) {
    std::error_code ec;
    std::filesystem::create_directories(data_folder, ec);
    return file_lock_open(lock, data_folder / kDataAreaLockFile, FILE_LOCK_EXCLUSIVE, FILE_LOCK_CREATE, msg);
}
