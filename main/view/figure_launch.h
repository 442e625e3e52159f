// Running the figure editor on a part and waiting for it: where the program
// lies, its arguments (one argument a switch, never a command line a shell
// splits), the width the figure may take at the caret, the wait, and the
// size of the picture the editor leaves; with the batch restyle record of
// formula parts, whose pictures are measured the same way.
//
// The editor receives "/e:" with the figure document's path, the area in
// millimetres with two decimals in the C locale ("/area:180.02mm"), the zoom
// percent of the part's text file ("/zoom:100" when it has none), the school
// level and the main program's process id ("/Collabo:<pid>"); exit code 0
// means the part was written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/instance/child_process.h"

struct fcmini_ctx;

// "[M0232] 関数・図形エディタが連携起動できませんでした。"
constexpr int kFigureEditorNotStarted = 232;
// "[M0085] ファイルを読み込めませんでした。"
constexpr int kPartPictureUnreadable = 85;

// The editor program: "Korrin/Plexa" in the program folder.
std::filesystem::path FigureEditorPath(const std::filesystem::path& program_folder);

// The editor's arguments for a document, the area width in 1/100 point, the
// zoom percent, the school level and the parent's process id.
std::vector<std::string> FigureEditorArguments(const std::filesystem::path& document, int32_t area_width, int zoom,
                                               int school, pid_t parent);

// `GetFigureAreaWidth`: the width (1/100 pt) of the nearest frame-start
// segment at or before the caret, less the horizontal margins of a figure
// the caret stands on; the page's text width when no frame starts before
// the caret.
int32_t GetFigureAreaWidth(const fcmini_ctx& segs, int32_t page_text_width);

// A loaded picture's size: pixels on the 96-dpi screen and the depth.
struct part_image_size {
    int32_t width = 0, height = 0, bits_per_pixel = 0;
};

// `ReadPartImageSize`: true with the size when the picture loads.
bool ReadPartImageSize(part_image_size& size, const std::filesystem::path& picture);

// How the figure editor is run.
struct figure_launch_env {
    std::filesystem::path program_folder;
    int32_t area_width = 0;  // 1/100 pt
    int school = 1;
    pid_t parent = 0;  // the main program's process id; 0 for our own
    // The wait while the editor runs (the window's `MathDialog`): true when
    // the process ended, with its exit code; false when the wait ended
    // without its end. Without one the wait runs no events.
    std::function<bool(child_process& editor, int& exit_code)> wait;
    std::function<void(int number)> show;  // a message of the table
};

// `FigureEditJob::LaunchEditor` on a figure document: the editor's exit
// code, or -1 when it could not be started (M0232 shown) or the wait ended
// without its end. Nothing is read back here.
int LaunchFigureEditor(const figure_launch_env& env, const std::filesystem::path& document);

// The wait without a window (no events run meanwhile): until the editor
// ends (true, with its exit code) or the wait fails (false).
bool WaitForEditorProcess(child_process& editor, int& exit_code);

// `FormulaRestyleJob`: formula part documents with the picture size each
// has after the batch restyle.
class FormulaRestyleJob {
  public:
    void AddFile(const std::filesystem::path& document);
    std::size_t GetCount() const { return files_.size(); }
    // The i-th document and its picture (extension ".emf"); std::out_of_range
    // for i outside the list.
    const std::filesystem::path& GetFile(std::size_t i) const;
    std::filesystem::path GetPartName(std::size_t i) const;
    // `MeasurePart`: the picture's size as element i (zero when it does not
    // load, with M0085 shown); the read's result. std::out_of_range for i
    // outside the list.
    bool MeasurePart(const std::filesystem::path& picture, std::size_t i, const std::function<void(int)>& show);
    const part_image_size& GetSize(std::size_t i) const;

    int32_t exit_code = 0, result = 1;

  private:
    std::vector<std::filesystem::path> files_;
    std::vector<part_image_size> sizes_;
};
