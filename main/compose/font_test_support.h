// The publisher fonts of the build's program folder, which the font tests
// install, measure and read glyphs from.
#pragma once

#include <filesystem>

inline const std::filesystem::path kPublisherFonts =
    std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "fonts";
