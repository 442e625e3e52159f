// The documents of a worksheet's formula and figure parts as the two
// editors leave them beside it, made from a part's description: a figure
// drawn by the figure model into its document (.zqd) with the picture
// (.emf) and the text (.txt) the figure editor hands back when an edit
// closes; a formula typed into the formula control's part file (.zqe) with
// its picture and character placement. The package tool writes the sample
// book's parts so, and render-figure makes a figure part from a
// description file.
//
// Everything draws on the tools' view: a 96-dpi device at 100 % with the
// program's fonts, which needs the process's Qt application.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editors/figure/figure_services.h"
#include "editors/formula/formula_device.h"
#include "platform/gdi/qt/qt_dc.h"
#include "tools/vnpkg_parts.h"

// The program's fonts beside the running tool (its "fonts" folder), for the
// process, before the Qt application reads the font database.
void register_program_fonts();

// The drawing view of the tools: a 96-dpi device at 100 % that the figure
// model measures its texts on; in use while it lives.
class tool_view : public zm_view_services {
  public:
    tool_view();
    ~tool_view() override;
    tool_view(const tool_view&) = delete;
    tool_view& operator=(const tool_view&) = delete;
    gdi_dc& device() override { return device_; }
    gdi_size client_size() override { return {client_.width, client_.height}; }
    void prepare_dc(gdi_dc& dc) override { zm_set_model_mapping(dc, 1.0); }
    gdi_qt_font_engine& fonts() { return fonts_; }

  private:
    gdi_bitmap client_;
    formula_face_resolver resolver_;
    gdi_qt_font_engine fonts_;
    gdi_qt_dc device_;
};

// The figure of the commands (points of 1/72 inch from the picture's
// corner, y down) as the figure model's document at the path, with the
// picture and the text beside it ("frm001.zqd", "frm001.emf",
// "frm001.txt"), in the formula model's current school type: lines
// (ZmLine), rectangles (ZmRectangle), circles and ellipses (ZmEllipse),
// polylines (ZmPolyline), dots (ZmBlackPoint, 0.5 mm) and texts (ZmString,
// "ＭＳ 明朝" 9 pt, the text's top-left corner at the point). The drawing
// in use is emptied. 0, or -1 with a message.
int write_figure_part(const std::vector<vnpkg_figure_command>& commands, const std::filesystem::path& zqd,
                      std::string& msg);

// The formula of the text (roman characters at 10.5 pt) as the formula
// control's part file at the path, with its picture and placement text
// beside it. 0, or -1 with a message.
int write_formula_part(const std::string& text, const std::filesystem::path& zqe, std::string& msg);

// A formula or figure part of a package into the folder, under its name,
// as above; the part takes the size of its picture as the worksheet reads
// it (points). 0, or -1 with a message.
int write_editor_part(vnpkg_part& part, const std::filesystem::path& folder, std::string& msg);
