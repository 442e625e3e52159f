#include "main/commands/image_insert.h"

#include <cmath>
#include <cstdio>

#include "main/commands/block_check.h"
#include "main/commands/edit_commands.h"
#include "main/compose/page_style.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/insert_image.h"
#include "main/editengine/object_sizes.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/view/selection_lookups.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUnreadable = 85, kTooSmall = 266, kRangeHoldsFrame = 186, kInsertFailed = 116;
constexpr double kMinimumPoints = 2.834645669;  // 1 mm
constexpr double kUnitsPerMm = 283.5;
constexpr int64_t kBitmapLimit = 130000000;

std::string points_text(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", points);
    return text;
}

// The cell that holds segment i: back to a table cell, through the box
// that names a nested block met on the way.
int cell_of(const fcmini_ctx& s, int i) {
    for (int k = i; k > 0; --k) {
        const fseg& g = s.segs[std::size_t(k)];
        if (g.kind == FSEG_CELL) return k;
        if (g.kind == FSEG_FRAME && g.frame.frame_type > 0) return -1;
    }
    return -1;
}

}  // namespace

bool ReadImageBitmapInfo(const fs::path& path, int32_t& width, int32_t& height) {
    return ReadPicturePixels(path, width, height) && int64_t(width) * 4 * height <= kBitmapLimit;
}

void FitImageSize(int32_t px, int32_t py, const image_room& room, double& width_pt, double& height_pt) {
    // Stage A: the natural size at 96 dpi, fitted to the width and the page.
    const double wn = double(px) * 7200.0 / 96.0, hn = double(py) * 7200.0 / 96.0;
    const double p = room.paper_height;
    const double b = kUnitsPerMm * room.margin_bottom, t = kUnitsPerMm * room.margin_top;
    double avail;
    if (b < room.reserve) {
        avail = p - (room.reserve + room.line_bottom);
    } else {
        avail = p - (b + room.line_bottom + room.spacing);
        if (avail < 0) avail = p - (b + room.line_bottom);
    }
    const double body = p - kUnitsPerMm * (room.margin_top + room.margin_bottom);
    const double limit = room.cell_width >= 0 ? room.cell_width : room.frame_width;
    double w = std::trunc(wn <= limit ? wn : limit);
    double h = wn > 0 ? std::trunc(hn * w / wn) : 0;
    if (h >= avail && h >= body && hn > 0) {
        double tall;
        if (avail / 100.0 >= kMinimumPoints) {
            tall = room.columns < 1 || room.head_limit < 0 ? std::trunc(body) : double(room.head_limit);
        } else {
            tall = p;
        }
        h = tall;
        w = std::trunc(wn * tall / hn);
    }
    (void)t;
    width_pt = w / 100.0;
    height_pt = h / 100.0;
    if (room.cell_width < 0) return;

    // Stage B: the cell's width, then its row space.
    const double wp = double(px) * 72.0 / 96.0, hp = double(py) * 72.0 / 96.0;
    const double x = (room.cell_width / 100.0) * 2.8457;
    if (x > 0 && x < wp) {
        width_pt = x;
        height_pt = hp * x / wp;
    } else if (x >= wp) {
        width_pt = wp;
        height_pt = hp;
    }
    if (room.cell_row_space > 0 && height_pt > room.cell_row_space / 100.0) {
        const double k = (room.cell_row_space / 100.0) / height_pt;
        width_pt *= k;
        height_pt *= k;
    }
}

std::string FreeImageName(const fs::path& folder, const std::string& chosen) {
    // The name the worksheet's element will carry: through code page 932
    // and back, the characters that would end the attribute made "_".
    std::string name = sjis_to_utf8(utf8_to_sjis(chosen).value_or(chosen));
    for (char& c : name)
        if (c == '"' || c == '<' || c == '>' || c == '&' || c == '/' || c == '\\') c = '_';
    if (path_kind_nofollow(folder / name) == PATH_MISSING) return name;
    for (int k = 1; k < 100000; ++k) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d_", k);
        const std::string candidate = prefix + name;
        if (path_kind_nofollow(folder / candidate) == PATH_MISSING) return candidate;
    }
    return {};
}

int InsertImage(const insert_command_env& env, const fs::path& path) {
    const std::optional<insert_target> target = InsertCommandTarget(env);
    if (!target) return 0;
    auto& [commands, doc, segs] = *target;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    fcmini_edit_ctx ctx = InsertSelectionContext(segs, flags);
    if (ctx.start_frame < 0) return 0;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);

    int32_t px = 0, py = 0;
    if (!ReadImageBitmapInfo(path, px, py)) {
        env.ui.show(kUnreadable);
        return 0;
    }

    // The room: the frame's width, the page and the caret's line.
    const varno_style* style = commands.env().style;
    image_room room;
    room.paper_height = segs.page_height;
    if (style) {
        room.margin_top = style->margin_top;
        room.margin_bottom = style->margin_bottom;
        room.spacing = int32_t(100.0f * style->mondai_gyokan);
        room.columns = style->dansu;
    }
    room.reserve = int32_t(7.5 * kUnitsPerMm);
    const fseg& first = segs.segs[std::size_t(r.first_index)];
    room.frame_width = GetFrameWidth(segs, first.owner_frame);
    int caret = segs.caret_rec.seg;
    while (caret > 0 && segs.segs[std::size_t(caret)].kind == FSEG_CHAR &&
           segs.segs[std::size_t(caret)].chr.codes[0] == kParaEndMark)
        --caret;
    const int line = caret >= 0 && caret < segs.seg_count ? segs.segs[std::size_t(caret)].line_index : -1;
    int32_t bottom = segs.caret_rec.y;
    if (line >= 0 && line < segs.seg_count) bottom += segs.segs[std::size_t(line)].height;
    while (room.paper_height > 0 && bottom > room.paper_height) bottom -= room.paper_height;
    room.line_bottom = bottom;
    if (flags.in_cell) {
        const int cell = cell_of(segs, r.first_index);
        if (cell > 0) {
            room.cell_width = segs.segs[std::size_t(cell)].width;
            if (kUnitsPerMm * room.margin_bottom >= room.reserve)
                room.cell_row_space = int32_t(room.paper_height -
                                              (kUnitsPerMm * room.margin_bottom + kUnitsPerMm * room.margin_top));
        }
    }
    (void)first;
    // In a table cell the picture goes inline into the cell's paragraph.
    if (flags.in_cell) ctx.range_at_table = 1;
    double w = 0, h = 0;
    FitImageSize(px, py, room, w, h);
    if (w < kMinimumPoints || h < kMinimumPoints) {
        env.ui.show(kTooSmall);
        return 0;
    }
    ctx.image_width = points_text(w);
    ctx.image_height = points_text(h);

    // The copy first, under the name the element will carry.
    const fs::path folder = GetCaretPartsFolder(env.parts);
    std::string bytes, msg;
    const std::string name = folder.empty() ? std::string() : FreeImageName(folder, path.filename().string());
    if (name.empty() || read_regular_file(path, bytes, msg) != 0) {
        env.ui.show(kUnreadable);
        return 0;
    }
    const fs::path copy = folder / name;
    if (write_file_atomic(copy, bytes, msg) != 0) {
        env.ui.show(kUnreadable);
        return 0;
    }
    // A teacher's own problem being edited keeps a second copy of its parts.
    fs::path second;
    const part_path_view& paths = env.parts.paths;
    if (paths.work_mode == WORK_MODE_MYDB && env.parts.display_state == 2 && info.frame_id > 0) {
        std::string parts2 = folder.string();
        const std::size_t at = parts2.rfind("/Parts/");
        if (at != std::string::npos) {
            parts2.replace(at, 7, "/Parts2/");
            std::error_code ec;
            fs::create_directories(parts2, ec);
            second = fs::path(parts2) / name;
            if (write_file_atomic(second, bytes, msg) != 0) second.clear();
        }
    }
    const auto discard = [&] {
        std::error_code ec;
        fs::remove(copy, ec);
        if (!second.empty()) fs::remove(second, ec);
    };
    ctx.text = name;

    worksheet_view_state view = InsertViewState(commands, flags);
    edit_env edit = DocumentEditEnv(doc, view, style);
    const edit_view_answers answers = InsertViewAnswers(segs, info, env);
    edit.answers = &answers;
    std::string out;
    if (fcmini_update_text_image(ctx, doc.m_internalXml, out, msg, edit) != 0) {
        discard();
        return 0;
    }
    if (ctx.markers_reversed == 1) {
        discard();
        env.ui.show(kRangeHoldsFrame);
        return 0;
    }
    StripRangeMarkers(out);
    if (commands.ApplyEdit(out, kInsertFailed) != 1) {
        discard();
        return 0;
    }
    SettleSelectionAfterInsert(segs, env.shift);
    return 1;
}
