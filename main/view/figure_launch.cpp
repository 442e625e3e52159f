#include "main/view/figure_launch.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "main/compose/caret_stops.h"
#include "main/compose/segments.h"
#include "main/document/files/figure_zoom.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_reader.h"

namespace fs = std::filesystem;

namespace {

// The figure's text file beside its document.
fs::path text_file_of(const fs::path& document) {
    fs::path t = document;
    return t.replace_extension(".txt");
}

}  // namespace

fs::path FigureEditorPath(const fs::path& program_folder) {
    return program_folder / "Korrin" / "Plexa";
}

std::vector<std::string> FigureEditorArguments(const fs::path& document, int32_t area_width, int zoom, int school,
                                               pid_t parent) {
    // 1/100 point to millimetres, two decimals; the C locale's point
    // whatever the program's locale (snprintf of the standard library
    // follows LC_NUMERIC, so the number is formed by hand).
    const long long hundredths = std::llround(double(area_width) / 283.5 * 100.0);
    const long long whole = (hundredths < 0 ? -hundredths : hundredths) / 100;
    const long long frac = (hundredths < 0 ? -hundredths : hundredths) % 100;
    char area[64];
    std::snprintf(area, sizeof area, "/area:%s%lld.%02lldmm", hundredths < 0 ? "-" : "", whole, frac);
    return {"/e:" + document.string(), area, "/zoom:" + std::to_string(zoom), "/school:" + std::to_string(school),
            "/Collabo:" + std::to_string(long(parent))};
}

int32_t GetFigureAreaWidth(const fcmini_ctx& segs, int32_t page_text_width) {
    const int at = segs.caret_rec.seg;
    int32_t margins = 0;
    if (const fseg* s = caret_seg(segs, at); s && fseg_base_kind(s->kind) == FSEG_FIGURE)
        margins = s->figure.margin_left + s->figure.margin_right;
    for (int i = std::min(at, caret_seg_count(segs) - 1); i >= 0; --i) {
        const fseg* s = caret_seg(segs, i);
        if (s && fseg_base_kind(s->kind) == FSEG_FRAME) return s->width - margins;
    }
    return page_text_width - margins;
}

bool ReadPartImageSize(part_image_size& size, const fs::path& picture) {
    emf_file file;
    std::string msg;
    int32_t w = 0, h = 0;
    if (emf_read_file(picture, file, msg) != 0 || !emf_picture_pixels(file.header, w, h)) return false;
    size = {w, h, 32};
    return true;
}

int LaunchFigureEditor(const figure_launch_env& env, const fs::path& document) {
    int zoom = ReadFigureZoom(text_file_of(document));
    if (zoom < 0) zoom = 100;
    const pid_t parent = env.parent > 0 ? env.parent : ::getpid();
    child_process editor;
    std::string msg;
    if (editor.start(FigureEditorPath(env.program_folder),
                     FigureEditorArguments(document, env.area_width, zoom, env.school, parent), msg) != 0) {
        if (env.show) env.show(kFigureEditorNotStarted);
        return -1;
    }
    int code = -1;
    const bool ended = env.wait ? env.wait(editor, code) : WaitForEditorProcess(editor, code);
    // A wait that ended without the editor's end counts as a failure: the
    // part may be half written.
    if (!ended) {
        if (editor.running()) editor.cancel();
        return -1;
    }
    return code;
}

bool WaitForEditorProcess(child_process& editor, int& exit_code) {
    for (;;) {
        const int r = editor.poll(exit_code);
        if (r == 1) return true;
        if (r < 0) return false;
        ::usleep(2000);
    }
}

// --- The batch restyle record.

void FormulaRestyleJob::AddFile(const fs::path& document) {
    files_.push_back(document);
    sizes_.emplace_back();
}

const fs::path& FormulaRestyleJob::GetFile(std::size_t i) const {
    return files_.at(i);
}

fs::path FormulaRestyleJob::GetPartName(std::size_t i) const {
    fs::path p = files_.at(i);
    return p.replace_extension(".emf");
}

bool FormulaRestyleJob::MeasurePart(const fs::path& picture, std::size_t i, const std::function<void(int)>& show) {
    part_image_size& slot = sizes_.at(i);
    part_image_size size;
    const bool read = ReadPartImageSize(size, picture);
    if (!read && show) show(kPartPictureUnreadable);
    slot = read ? size : part_image_size{};
    return read;
}

const part_image_size& FormulaRestyleJob::GetSize(std::size_t i) const {
    return sizes_.at(i);
}
