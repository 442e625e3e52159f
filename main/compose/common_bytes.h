// The bytes two texts begin and end with alike: what an edit left of a
// worksheet's text before and behind the stretch it changed.
#pragma once

#include <cstddef>
#include <string_view>

// How many bytes a and b begin with alike, at most limit (no more than
// either holds).
std::size_t common_head(std::string_view a, std::string_view b, std::size_t limit);

// How many bytes a and b end with alike, at most limit (no more than
// either holds).
std::size_t common_tail(std::string_view a, std::string_view b, std::size_t limit);
