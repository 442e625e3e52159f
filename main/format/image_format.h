// The image format command ("図の書式設定" over a picture): the size of an
// inserted picture (`figure src=…`) in millimetres or as a percentage of its
// natural size at 96 dpi, its text wrap, vertical alignment and margins,
// and whether width and height keep their proportion. A figure object goes
// to the formula format command in its figure mode instead.
//
// The size page's rules (`ImgSizeDlg`) are here as plain functions: the
// limits where the picture stands (its frame and the page, or its table
// cell), the values it opens with, and the conversions between the two
// forms. Each Apply checks the values, rewrites the tag head found in the
// internal form (as the formula format command does) and commits the
// worksheet through the editing commands' frame, the caret behind the
// picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/format/formula_format.h"

// What the size page opens with and computes from.
struct image_size_page {
    double width_percent = 100, height_percent = 100;  // handed in
    int32_t pixel_width = 0, pixel_height = 0;
    int32_t frame_width = 0;  // 1/100 pt
    int32_t keep_aspect = -1;
    int32_t max_width_percent = 0, max_height_percent = 0;
    // The initial values (`ImgSizeDlg::OnInitDialog`).
    int32_t shown_width_percent = 100, shown_height_percent = 100;
    double width_mm = 0, height_mm = 0, max_width_mm = 0, max_height_mm = 0;
    int32_t keep_checked = 0;
};

// What the command hands the dialog.
struct image_format_request {
    formula_layout_request layout;  // the layout page (no zoom)
    image_size_page size;
};

// An Apply's values: the layout page's, and the size page's as exchanged.
struct image_apply_values {
    formula_layout_values layout;
    int32_t width_percent = 100, height_percent = 100;
    double width_mm = 0, height_mm = 0;
    int32_t mm_edited = 0;
    int32_t keep_aspect = 0;
};

// `ImgSizeDlg`'s initial values from what the command handed in.
void InitImageSizePage(image_size_page& page);
// The conversions: a percentage of the pixels to millimetres and back.
double ImagePercentToMm(int32_t pixels, double percent);
double ImageMmToPercent(int32_t pixels, double mm);

struct image_format_env {
    CEditCommands* commands = nullptr;
    std::function<int()> selected_object;
    // The folder of the picture's part files by the frame it stands in (0
    // a problem's frame, 1 a print title, 2 an all-answers heading), the
    // problem id and the print at the caret.
    std::function<std::filesystem::path(int32_t head_kind, int32_t problem_id)> part_folder;
    std::function<void(const image_format_request&)> open_dialog;
    // A figure object goes to the formula format command.
    CFormulaFormatCmd* formula = nullptr;
    settings_ui ui;
};

class CImageFormatCmd {
  public:
    void attach(const image_format_env& env) { env_ = env; }

    void Run();
    void Prepare();
    int FindImageTag(int32_t frame_number, int32_t problem_id, const std::u16string& file_name,
                     std::u16string& head);
    void LoadImageMetrics(int32_t head_kind);
    void ReadMargin();
    void ReadFloat();
    void ReadVerticalAlign();
    void ReadAspectRatio();
    void ApplyLayout(int32_t float_type, int32_t valign, const std::u16string& margin);
    // 1, or 0 after M0313 for a percentage of 0.
    int ApplySize(int32_t mm_edited, int32_t width_percent, int32_t height_percent, double width_mm,
                  double height_mm, int32_t keep_aspect);
    void SetImageSize(double width_pt, double height_pt);
    void SetAspectRatio(int32_t keep);
    // 1 stored and composed; 0 when nothing was stored (M0314 after a
    // refused composition, the worksheet as before).
    int StoreImageTag();
    // `CImagePropertyDlg::OnApply` over the two pages' values: 1 committed.
    int ApplyDialogValues(const image_apply_values& values, const image_size_page& size);

    int32_t frameWidth = 0;
    double widthPercent = 0, heightPercent = 0;
    std::u16string marginText;
    int32_t floatType = 0, verticalAlign = 4;
    int32_t folderProblemId = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;
    std::u16string fileName;
    int32_t ready = 1;
    int32_t tagPosition = -1;
    std::u16string tagHead, textBefore, textAfter;
    int32_t keepAspect = -1;

  private:
    image_size_page size_page() const;

    image_format_env env_;
    int32_t object_segment_ = -1;
    int32_t head_kind_ = 0;
};
