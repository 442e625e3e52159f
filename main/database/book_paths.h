// Paths made from text that a package or a database carries: book ids and
// problem ids are eight ASCII digits, and every path built from them is
// checked to stay inside the folder it is meant for, so that no package row
// can name a file elsewhere.
#pragma once

#include <filesystem>
#include <string_view>

#include "main/text/text_helpers.h"

// True when the path lies below the folder (both made absolute and
// normalised lexically; the folder itself does not count).
bool path_inside(const std::filesystem::path& folder, const std::filesystem::path& path);

// {folder}/{id} for an id of eight digits that stays inside the folder;
// empty otherwise.
std::filesystem::path book_folder_in(const std::filesystem::path& folder, std::string_view id);
