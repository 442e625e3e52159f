// Finding problem-database packages on an installation disc: the first
// mounted disc file system (iso9660 or udf), and a sub-folder of a given name
// anywhere below a folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The mount point of the first mounted iso9660 or udf file system in the
// system's mount table, or an empty path when none is mounted.
std::filesystem::path FindFirstCdromDrive();
// The same over a mount table's text (the form of /proc/self/mounts).
std::filesystem::path first_disc_mount(std::string_view mounts);

// The first folder below the folder whose name is exactly the name, searched
// depth first in pre-order (each folder's sub-folders in sorted order): a
// match in the first sub-folder's tree is found before a later sibling.
// Files and links are passed over. Empty when there is none.
std::filesystem::path FindSubfolderByName(const std::filesystem::path& folder, std::string_view name);

// The folders below which removable volumes are mounted: /media/$USER,
// /run/media/$USER and /mnt.
std::vector<std::filesystem::path> default_volume_roots();
// The mounted volumes: every sub-folder of each root (links passed over),
// roots in order, each root's volumes in name order. A root that does not
// exist holds none.
std::vector<std::filesystem::path> mounted_volumes(const std::vector<std::filesystem::path>& roots);
