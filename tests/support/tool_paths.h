// The build's program folder and the developer tools in it, which the
// integration tests run.
#pragma once

#include <filesystem>

inline const std::filesystem::path kBin = VARNO_BIN_DIR;
inline const std::filesystem::path kDumpSegmentsTool = kBin / "dump-segments";
inline const std::filesystem::path kRenderFigureTool = kBin / "render-figure";
inline const std::filesystem::path kRenderFormulaTool = kBin / "render-formula";
inline const std::filesystem::path kRenderPagesTool = kBin / "render-pages";
