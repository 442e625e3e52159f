#include "main/format/image_format.h"

#include <cmath>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/compose/frame_types.h"
#include "main/compose/layout_access.h"
#include "main/editengine/marking.h"
#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/view/selection_lookups.h"
#include "platform/image/image_decode.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kImageFormatReadFailed = 228, kUnreadable = 85, kZero = 144, kImageFormatTooLarge = 143, kWithMargins = 364;
constexpr int kSizeFailed = 313, kStoreFailed = 314;
constexpr double kImageFormatUnitsPerMm = 283.5;
constexpr double kScreenDpi = 96.0;
constexpr std::u16string_view kImageFormatCaret = u"<caret />";

std::u16string image_format_attribute(const std::u16string& head, const char16_t* name) {
    std::u16string value, rest;
    RemoveTagAttribute(value, rest, head, name);
    return value;
}

void image_format_remove_carets(std::u16string& text) {
    for (std::size_t at; (at = text.find(kImageFormatCaret)) != std::u16string::npos;)
        text.erase(at, kImageFormatCaret.size());
}

std::u16string pt_text(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6fpt", points);
    return to_wide(std::string(text));
}

const fseg* segment(const fcmini_ctx* s, int i) {
    return s && i >= 0 && i < s->seg_count ? &s->segs[std::size_t(i)] : nullptr;
}

}  // namespace

double ImagePercentToMm(int32_t pixels, double percent) {
    return pixel_to_pt100_f(float(double(pixels) * percent / 100.0), 1.0f) / kImageFormatUnitsPerMm;
}

double ImageMmToPercent(int32_t pixels, double mm) {
    if (pixels <= 0) return 0;
    return double(pt100_to_pixel_f(float(mm * kImageFormatUnitsPerMm), 1.0f)) * 100.0 / pixels;
}

void InitImageSizePage(image_size_page& p) {
    p.shown_width_percent = std::min(int32_t(p.width_percent + 0.01), p.max_width_percent);
    p.shown_height_percent = std::min(int32_t(p.height_percent + 0.01), p.max_height_percent);
    p.max_width_mm = pixel_to_pt100(int(double(p.max_width_percent) * p.pixel_width / 100.0 + 0.5), 1.0f) / kImageFormatUnitsPerMm;
    p.max_height_mm =
        pixel_to_pt100(int(double(p.max_height_percent) * p.pixel_height / 100.0 + 0.5), 1.0f) / kImageFormatUnitsPerMm;
    p.width_mm = ImagePercentToMm(p.pixel_width, p.shown_width_percent);
    p.height_mm = ImagePercentToMm(p.pixel_height, p.shown_height_percent);
    p.keep_checked = p.keep_aspect == 1 ? 1
                     : p.keep_aspect == 0 ? 0
                                          : int32_t(p.width_percent - p.height_percent) == 0 ? 1 : 0;
}

// --- Locating and reading.

int CImageFormatCmd::FindImageTag(int32_t frame_number, int32_t problem_id, const std::u16string& file,
                                  std::u16string& head) {
    if (!env_.commands || !env_.commands->env().doc) return -1;
    const std::u16string key = ProblemFrameKey(problem_id);
    const std::u16string start = u"<figure src=\"" + file + u"\"";
    const std::u16string text = to_wide(env_.commands->env().doc->m_internalXml);
    std::size_t frame = 0;
    const std::u16string_view frame_text = NthFrameText(text, frame_number, frame);
    if (frame_text.empty()) return -1;
    if (frame_text.find(key) == std::u16string_view::npos && frame_text.find(u"type=\"ptheader\"") == std::u16string_view::npos &&
        frame_text.find(u"type=\"zenkaito\"") == std::u16string_view::npos)
        return -1;
    for (std::size_t tag = frame_text.find(start); tag != std::u16string_view::npos; tag = frame_text.find(start, tag + 1)) {
        const std::size_t close = frame_text.find(u"/>", tag);
        if (close == std::u16string_view::npos) return -1;
        const std::u16string_view tag_text = frame_text.substr(tag, close - tag);
        const std::size_t moji = tag_text.find(u"moji-id=");
        if (moji == std::u16string_view::npos) continue;
        head = std::u16string(tag_text.substr(0, moji));
        return int(frame + tag);
    }
    return -1;
}

void CImageFormatCmd::Prepare() {
    tagPosition = -1;
    tagHead.clear();
    textBefore.clear();
    textAfter.clear();
    fcmini_ctx* s = env_.commands && env_.commands->env().doc ? env_.commands->env().doc->env.ctx : nullptr;
    const int object = env_.selected_object ? env_.selected_object() : -1;
    // A picture not found in the worksheet leaves nothing ready: the values
    // of an earlier run belong to another picture.
    ready = 0;
    if (!segment(s, object)) return;
    s->caret_rec.seg = object;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(*s, s->caret_rec, s->anchor_rec, info, flags) < 0 || info.kind != FSEG_IMAGE) return;
    object_segment_ = object;
    int32_t problem_id = 0;
    head_kind_ = 0;
    for (int i = 0; i < s->seg_count; ++i) {
        const fseg& g = s->segs[std::size_t(i)];
        if (g.kind != FSEG_FRAME || g.owner_frame != info.frame_id || g.frame.frame_type <= 0) continue;
        frameWidth = g.width;
        problem_id = g.frame.mondai_id;
        head_kind_ = g.frame.frame_type == FRAME_PTHEADER ? 1 : g.frame.frame_type == FRAME_ZENKAITO ? 2 : 0;
    }
    folderProblemId = head_kind_ == 1 ? 0 : problem_id;
    const fseg& image = s->segs[std::size_t(object)];
    const int32_t key = image.image.image_key;
    if (key < 0 || std::size_t(key) >= s->style_keys.size()) return;
    const std::string& name = s->style_keys[std::size_t(key)].key;
    if (!is_bare_file_name(name)) return;
    fileName = to_wide(name);
    std::u16string head;
    const int at = FindImageTag(info.frame_id, problem_id, fileName, head);
    if (at < 1) return;
    tagPosition = at;
    tagHead = head;
    const std::u16string text = to_wide(env_.commands->env().doc->m_internalXml);
    textBefore = text.substr(0, std::size_t(at));
    textAfter = text.substr(std::size_t(at) + head.size());
    LoadImageMetrics(head_kind_);
    ReadMargin();
    ReadFloat();
    ReadVerticalAlign();
    ReadAspectRatio();
}

void CImageFormatCmd::LoadImageMetrics(int32_t head_kind) {
    const fcmini_ctx* s = env_.commands->env().doc->env.ctx;
    const fseg* image = segment(s, object_segment_);
    if (!image) {
        ready = 0;
        return;
    }
    const double shown_w = double(pt100_to_pixel_f(float(image->width), 1.0f)) * 72.0 / kScreenDpi;
    const double shown_h = double(pt100_to_pixel_f(float(image->height), 1.0f)) * 72.0 / kScreenDpi;
    const std::filesystem::path folder = env_.part_folder ? env_.part_folder(head_kind, folderProblemId) : std::filesystem::path();
    gdi_bitmap bitmap;
    std::string msg;
    if (folder.empty() || image_load(folder / to_utf8(fileName), bitmap, msg) != 0) {
        ready = 0;
        env_.ui.show(kUnreadable);
        return;
    }
    pixelWidth = bitmap.width;
    pixelHeight = bitmap.height;
    const double natural_w = double(pixelWidth) / kScreenDpi * 72.0, natural_h = double(pixelHeight) / kScreenDpi * 72.0;
    widthPercent = natural_w > 0 ? shown_w / natural_w * 100.0 : 0;
    heightPercent = natural_h > 0 ? shown_h / natural_h * 100.0 : 0;
    ready = widthPercent > 0 && heightPercent > 0 ? 1 : 0;
}

void CImageFormatCmd::ReadMargin() {
    marginText = image_format_attribute(tagHead, u"margin");
}

void CImageFormatCmd::ReadFloat() {
    const std::u16string v = image_format_attribute(tagHead, u"float");
    floatType = v == u"right" ? OBJECT_FLOAT_RIGHT : v == u"left" ? OBJECT_FLOAT_LEFT : OBJECT_FLOAT_NONE;
}

void CImageFormatCmd::ReadVerticalAlign() {
    const std::u16string v = image_format_attribute(tagHead, u"valign");
    verticalAlign = v == u"top" ? OBJECT_VALIGN_TOP : v == u"bottom" ? OBJECT_VALIGN_BOTTOM : OBJECT_VALIGN_CENTER;
}

void CImageFormatCmd::ReadAspectRatio() {
    const std::u16string v = image_format_attribute(tagHead, u"aspect-ratio");
    keepAspect = v == u"true" ? 1 : v == u"false" ? 0 : -1;
}

// --- The size page's limits.

image_size_page CImageFormatCmd::size_page() const {
    image_size_page p;
    p.width_percent = widthPercent;
    p.height_percent = heightPercent;
    p.pixel_width = pixelWidth;
    p.pixel_height = pixelHeight;
    p.frame_width = frameWidth;
    p.keep_aspect = keepAspect;
    const fcmini_ctx* s = env_.commands->env().doc->env.ctx;
    const double w0 = double(pixelWidth) * 75.0, h0 = double(pixelHeight) * 75.0;
    if (w0 <= 0 || h0 <= 0 || !s) return p;
    CaretInfo info;
    CaretContextFlags flags;
    GetCaretInfo(*s, s->caret_rec, s->anchor_rec, info, flags);
    if (flags.in_cell) {
        int cell = object_segment_;
        while (cell > 0 && s->segs[std::size_t(cell)].kind != FSEG_CELL) --cell;
        const fseg* c = segment(s, cell);
        if (c && c->kind == FSEG_CELL) {
            p.max_width_percent = int32_t(double(c->width) / 100.0 * 100.0 * 100.0 / w0);
            p.max_height_percent = int32_t(double(c->height) / 100.0 * 100.0 * 100.0 / h0);
        }
    } else {
        const varno_style* style = env_.commands->env().style;
        double avail = s->page_height;
        if (style) avail -= (style->margin_top + style->margin_bottom) * kImageFormatUnitsPerMm;
        // A print title on the image's page takes its height from the page.
        const int own_frame = FindOwnerFrameSegment(*s, object_segment_);
        const int32_t own_type = own_frame > 0 ? s->segs[std::size_t(own_frame)].frame.frame_type : 0;
        if (own_type != FRAME_PTHEADER && own_type != FRAME_ZENKAITO && own_frame > 0) {
            const int32_t page = s->segs[std::size_t(own_frame)].frame.page_index;
            for (int i = 0; i < s->seg_count; ++i) {
                const fseg& g = s->segs[std::size_t(i)];
                if (g.kind != FSEG_FRAME || g.nest_depth != 0 || g.frame.page_index != page ||
                    g.frame.frame_type != FRAME_PTHEADER)
                    continue;
                for (int k = i + 1; k < s->seg_count; ++k) {
                    const fseg& next = s->segs[std::size_t(k)];
                    if (next.kind != FSEG_FRAME || next.owner_frame == g.owner_frame || next.frame.frame_type <= 0) continue;
                    if (next.frame.page_index == page) avail -= next.y - g.y;
                    break;
                }
                break;
            }
        }
        p.max_width_percent = int32_t(double(frameWidth) / w0 * 100.0);
        p.max_height_percent = int32_t(avail / h0 * 100.0);
    }
    InitImageSizePage(p);
    return p;
}

void CImageFormatCmd::Run() {
    fcmini_ctx* s = env_.commands && env_.commands->env().doc ? env_.commands->env().doc->env.ctx : nullptr;
    const int object = env_.selected_object ? env_.selected_object() : -1;
    const fseg* o = segment(s, object);
    if (o && o->kind == FSEG_FIGURE) {
        if (env_.formula) env_.formula->Run(FORMAT_MODE_FIGURE);
        return;
    }
    if (!s) return;
    if (!caret_anchor_empty(s->anchor_rec) && (s->anchor_rec.x != s->caret_rec.x || s->anchor_rec.y != s->caret_rec.y))
        s->caret_rec = s->anchor_rec;
    Prepare();
    if (GetSelectedObjectPlacement(*s, 3) < 0) {
        env_.ui.show(kImageFormatReadFailed);
        return;
    }
    if (ready != 1) {
        if (tagPosition < 0 && object_segment_ == object && segment(s, object) && s->segs[std::size_t(object)].kind == FSEG_IMAGE)
            env_.ui.show(kImageFormatReadFailed);
        return;
    }
    image_format_request r;
    r.layout.float_type = floatType;
    r.layout.valign = verticalAlign;
    parse_object_margin(marginText, r.layout.top, r.layout.right, r.layout.bottom, r.layout.left);
    r.layout.placement = GetSelectedObjectPlacement(*s, 3);
    r.size = size_page();
    if (env_.open_dialog) env_.open_dialog(r);
}

// --- Applying.

void CImageFormatCmd::ApplyLayout(int32_t float_type, int32_t valign, const std::u16string& margin) {
    if (tagPosition < 0) return;
    const char16_t* f = float_type == OBJECT_FLOAT_NONE ? u"none" : float_type == OBJECT_FLOAT_LEFT ? u"left"
                        : float_type == OBJECT_FLOAT_RIGHT ? u"right" : nullptr;
    if (f) SetTagAttribute(f, tagHead, tagHead, u"float");
    const char16_t* v = valign == OBJECT_VALIGN_TOP ? u"top" : valign == OBJECT_VALIGN_BOTTOM ? u"bottom"
                        : valign == OBJECT_VALIGN_CENTER ? u"center" : nullptr;
    if (v) SetTagAttribute(v, tagHead, tagHead, u"valign");
    SetTagAttribute(margin, tagHead, tagHead, u"margin");
}

int CImageFormatCmd::ApplySize(int32_t mm_edited, int32_t wp, int32_t hp, double wmm, double hmm, int32_t keep) {
    if (wp <= 0 || hp <= 0) {
        env_.ui.show(kSizeFailed);
        return 0;
    }
    double w, h;
    if (mm_edited == 1) {
        w = double(float(wmm * kImageFormatUnitsPerMm)) / 100.0;
        h = double(float(hmm * kImageFormatUnitsPerMm)) / 100.0;
    } else {
        w = double(pixelWidth * 72 / 96) * wp / 100.0;
        h = double(pixelHeight * 72 / 96) * hp / 100.0;
    }
    SetImageSize(w, h);
    SetAspectRatio(keep);
    return 1;
}

void CImageFormatCmd::SetImageSize(double width_pt, double height_pt) {
    SetTagAttribute(pt_text(width_pt), tagHead, tagHead, u"width");
    SetTagAttribute(pt_text(height_pt), tagHead, tagHead, u"height");
}

void CImageFormatCmd::SetAspectRatio(int32_t keep) {
    if (keep == 1) SetTagAttribute(u"true", tagHead, tagHead, u"aspect-ratio");
    else if (keep == 0) SetTagAttribute(u"false", tagHead, tagHead, u"aspect-ratio");
}

int CImageFormatCmd::StoreImageTag() {
    if (tagHead.empty() || !env_.commands) return 0;
    const std::size_t gt = textAfter.find(u'>');
    if (gt == std::u16string::npos || gt < 1) return 0;
    const std::u16string tag = tagHead + u" " + textAfter.substr(0, gt + 1);
    std::u16string before = textBefore, after = textAfter.substr(gt + 1);
    image_format_remove_carets(before);
    image_format_remove_carets(after);
    std::string out, msg;
    if (mark_and_restore(nullptr, nullptr, to_utf8(before + tag + std::u16string(kImageFormatCaret) + after), out, msg) != 0)
        return 0;
    StripRangeMarkers(out);
    return env_.commands->ApplyEdit(out, kStoreFailed) == 1 ? 1 : 0;
}

int CImageFormatCmd::ApplyDialogValues(const image_apply_values& v, const image_size_page& size) {
    const settings_ui& ui = env_.ui;
    for (double m : {v.layout.bottom, v.layout.top, v.layout.left, v.layout.right})
        if (m < 0 || m > 100) {
            ui.show(230, {"0", "100"});
            return 0;
        }
    const double margins = (v.layout.right + v.layout.left) * kImageFormatUnitsPerMm;
    const auto units = [](int32_t percent, int32_t pixels) {
        return double(pixel_to_pt100(int(double(percent) * pixels / 100.0), 1.0f));
    };
    const double new_w = units(v.width_percent, size.pixel_width), new_h = units(v.height_percent, size.pixel_height);
    const double max_w = units(size.max_width_percent, size.pixel_width);
    const double max_h = units(size.max_height_percent, size.pixel_height);
    const double room = new_w > size.frame_width ? 0 : size.frame_width - new_w;
    int refused = 0;
    if (v.width_percent <= 0) refused = kZero;
    else if (new_w > max_w) refused = kImageFormatTooLarge;
    else if (new_w + margins > max_w) refused = kWithMargins;
    else if (margins > room) refused = kImageFormatTooLarge;
    else if (v.height_percent <= 0) refused = kZero;
    else if (new_h > max_h) refused = kImageFormatTooLarge;
    if (refused) {
        ui.show(refused);
        return 0;
    }
    ApplyLayout(v.layout.float_type, v.layout.valign,
                format_object_margin(v.layout.top, v.layout.right, v.layout.bottom, v.layout.left));
    if (!ApplySize(v.mm_edited, v.width_percent, v.height_percent, v.width_mm, v.height_mm, v.keep_aspect)) return 0;
    return StoreImageTag();
}
