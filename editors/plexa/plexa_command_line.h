// The figure editor's command line. The worksheet program starts the editor
// with separate arguments:
//   /Collabo:<pid>   the worksheet program's process (any letter case)
//   /e:<document>    the one figure document to edit (lower case only)
//   /i:<document>... figure documents to export as metafiles, no window
//   /AREA:<n>mm /ZOOM:<n> /SCHOOL:<1|2>   options, any letter case
// Every argument after "/i:" but "/Collabo:" is a document, even one that
// begins with "/". Unknown options and values are ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options of the command line.
class CKorrinCommandLineInfo {
  public:
    // One option's text after its "/"; the first matching name applies.
    void ParseParam(std::string_view option);
    // When a zoom was given the page width is divided by it (truncated).
    void ApplyZoomToArea();

    int GetArea() const { return area_; }
    float GetZoom() const { return zoom_; }
    bool HasZoom() const { return zoom_given_; }
    int GetSchoolType() const { return school_; }
    bool HasSchoolType() const { return school_given_; }

  private:
    int area_ = 18000;  // page width, 0.01 mm
    float zoom_ = 1.5f;
    bool zoom_given_ = false;
    int school_ = 3;  // 2 junior high school, 3 high school
    bool school_given_ = false;
};

// The run modes.
enum : int {
    kPlexaPlainStart = 0,  // no document named: an empty figure
    kPlexaEdit = 1,        // "/e:" one document
    kPlexaBatch = 2,       // "/i:" export without a window
};

struct plexa_command_line {
    int run_mode = kPlexaPlainStart;
    std::vector<std::string> documents;
    std::optional<uint32_t> parent;  // "/Collabo:", when given
    CKorrinCommandLineInfo info;
};

// The arguments after the program's name, in order; the zoom is applied to
// the area afterwards.
plexa_command_line ParseKorrinCommandLine(const std::vector<std::string>& args);

// The metafile a batch entry is exported to: the entry with the extension of
// its file name replaced by ".emf" (a dot in a folder name is no extension:
// "dir.old/fig" gives "dir.old/fig.emf"); empty for an empty entry.
std::filesystem::path BatchOutputPath(const std::string& entry);
