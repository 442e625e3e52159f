#include "main/editengine/object_sizes.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "main/commands/core/block_core.h"
#include "main/compose/page_style.h"
#include "main/compose/part_paths.h"
#include "main/document/records/doc_limits.h"
#include "main/document/records/print_style.h"
#include "main/editengine/format_env.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/object_replace.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_reader.h"
#include "platform/image/image_decode.h"

namespace {

constexpr double kPointsPerMm = 2.834645669;
constexpr int kDefaultZoom = 100;

enum : int { FOLDER_ORDINARY = 0, FOLDER_PRINT_HEAD = 1, FOLDER_ANSWER_HEAD = 2 };

// Digits only, nine at the most.
bool short_number(std::string_view text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A part name that stays inside its folder: letters, digits, "_", "-" and
// ".", not "." or "..".
bool bare_part_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// The figure's text file: the part's path with its last three characters
// replaced by "txt".
std::filesystem::path zoom_file_of(const std::filesystem::path& part) {
    std::string p = part.string();
    p.resize(p.size() - 3);
    return std::filesystem::path(p + "txt");
}

int folder_kind_of(const TiXmlElement& e) {
    for (const TiXmlNode* n = e.Parent(); n; n = n->Parent()) {
        const TiXmlElement* frame = n->ToElement();
        if (!frame || frame->ValueStr() != "frame") continue;
        const char* type = frame->Attribute("type");
        const char* show = frame->Attribute("show");
        if (type && std::string_view(type) == "ptheader") return FOLDER_PRINT_HEAD;
        if (type && std::string_view(type) == "zenkaito" && show && std::string_view(show) == "0")
            return FOLDER_ANSWER_HEAD;
        return FOLDER_ORDINARY;
    }
    return FOLDER_ORDINARY;
}

void update_object(TiXmlElement& e, const edit_env& env) {
    const char* id = e.Attribute("id");
    if (!id || std::string_view(id).find('_') == std::string_view::npos) return;
    const std::filesystem::path part = object_part_picture(id, folder_kind_of(e), env);
    if (part.empty()) return;
    int height = 0, width = 0;
    if (GetObjectPartSize(part, e.ValueStr() == "mobj" ? 0 : 1, height, width, env.format) != 0) return;
    if (e.Attribute("fh")) e.SetAttribute("fh", height);
    if (e.Attribute("fw")) e.SetAttribute("fw", width);
}

void UpdateObjectSizes(TiXmlElement& e, const edit_env& env) {
    if (e.ValueStr() == "mobj" || e.ValueStr() == "dobj") update_object(e, env);
    for (TiXmlElement* child = e.FirstChildElement(); child; child = child->NextSiblingElement()) {
        UpdateObjectSizes(*child, env);
        if (env.format && env.format->keep_progress) env.format->keep_progress();
    }
}

// The value of an attribute of a start tag (name=" … "): its offsets in the
// tag, or false when the tag has none.
bool attribute_value(std::string_view tag, std::string_view name, std::size_t& from, std::size_t& to) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t quote = at + name.size();
        if (at == 0 || tag[at - 1] != ' ' || !text_at(tag, quote, "=\"")) continue;
        from = quote + 2;
        to = tag.find('"', from);
        return to != std::string_view::npos;
    }
    return false;
}

std::string attribute_text(std::string_view tag, std::string_view name) {
    std::size_t from = 0, to = 0;
    return attribute_value(tag, name, from, to) ? std::string(tag.substr(from, to - from)) : std::string();
}

// The folder kind of an object inside the frame whose start tag is given
// (empty: outside every frame), as folder_kind_of reads the element tree.
int folder_kind_of_tag(std::string_view frame_tag) {
    const std::string type = attribute_text(frame_tag, "type");
    if (type == "ptheader") return FOLDER_PRINT_HEAD;
    if (type == "zenkaito" && attribute_text(frame_tag, "show") == "0") return FOLDER_ANSWER_HEAD;
    return FOLDER_ORDINARY;
}

// The object start tag at `at` takes the size: the height first, as the
// tree walk sets it; each value only where the tag has the attribute. The
// number of values changed.
int set_size_attributes(std::string& doc, std::size_t at, int height, int width) {
    int changed = 0;
    for (const auto& [name, value] :
         {std::pair{std::string_view("fh"), height}, std::pair{std::string_view("fw"), width}}) {
        const std::string_view now = std::string_view(doc).substr(at, doc.find('>', at) + 1 - at);
        std::size_t from = 0, to = 0;
        if (!attribute_value(now, name, from, to)) continue;
        const std::string text = std::to_string(value);
        if (now.substr(from, to - from) == text) continue;
        doc.replace(at + from, to - from, text);
        ++changed;
    }
    return changed;
}

// The column width of the page style in hundredths of a point, kept in it.
void set_column_width(page_style& ps) {
    const int64_t body = int64_t(ps.width) - ps.margin_left - ps.margin_right;
    const int64_t columns = ps.body.columns == 0 ? 1 : ps.body.columns;
    const int64_t gap = columns == 1 ? 0 : int64_t(double(ps.body.font.size) * ps.body.column_gap);
    ps.body.column_width = int32_t(std::clamp<int64_t>((body + gap) / columns - gap, INT32_MIN, INT32_MAX));
}

}  // namespace

int GetObjectPartSize(const std::filesystem::path& part, int mode, int& height, int& width,
                      const format_services* fx) {
    emf_file picture;
    std::string msg;
    if (emf_read_file(part, picture, msg) != 0) return -1;
    int32_t px = 0, py = 0;
    if (!emf_picture_pixels(picture.header, px, py)) return -1;
    double w = double(px) * 72.0 / EMF_SCREEN_DPI;
    double h = double(py) * 72.0 / EMF_SCREEN_DPI;
    if (mode == 1) {
        const std::filesystem::path zoom_file = zoom_file_of(part);
        int zoom = fx && fx->read_figure_zoom ? fx->read_figure_zoom(zoom_file) : -1;
        if (zoom < 0) {
            zoom = kDefaultZoom;
            if (fx && fx->write_figure_zoom) fx->write_figure_zoom(zoom_file, zoom);
        }
        int32_t fw = 0, fh = 0;
        if (!emf_frame_size(picture.header, fw, fh)) return -1;
        w = std::trunc(double(fw) * kPointsPerMm / 100.0 * zoom / 100.0);
        h = std::trunc(double(fh) * kPointsPerMm / 100.0 * zoom / 100.0);
    }
    if (w * 100.0 > INT32_MAX || h * 100.0 > INT32_MAX) return -1;
    height = int(h * 100.0);
    width = int(w * 100.0);
    return 0;
}

std::filesystem::path object_part_picture(std::string_view id, int folder_kind, const edit_env& env) {
    const std::size_t bar = id.find('_');
    if (bar == std::string_view::npos) return {};
    const std::string_view problem = id.substr(0, bar);
    const std::string_view name = id.substr(bar + 1);
    if (!short_number(problem) || !bare_part_name(name)) return {};
    static const part_path_view kNoView;
    const part_path_view& view = env.format ? env.format->parts : kNoView;
    const std::filesystem::path process = MakeProcessFolderPath(env.segs, view);
    const bool answer_print = view.work_mode == WORK_MODE_ANSWER_SHEET;
    std::filesystem::path folder;
    if (folder_kind == FOLDER_ORDINARY) {
        folder = MakeProblemPartsFolderPath(env.segs, view, int32_t(std::stol(std::string(problem))));
    } else if (answer_print) {
        if (folder_kind != FOLDER_PRINT_HEAD) return {};
        const print_table_entry* print = chosen_print(view);
        folder = process / "Printhead" / part_number_text(print ? print->id : view.print_choice, 3) / "AnswerSheetHead";
    } else {
        folder = process / "Printhead" / part_number_text(0, 3) /
                 (folder_kind == FOLDER_PRINT_HEAD ? "QuestHead" : "AnswerHead");
    }
    return folder / (std::string(name) + ".emf");
}

int RefreshObjectSizes(std::string& doc, const edit_env& env) {
    std::string text = doc, msg;
    if (RestoreSpaceElements(text, msg) != 0) return -1;
    TiXmlDocument xml;
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* fctext = xml.FirstChildElement("fctext");
    while (fctext && !fctext->FirstChild())
        fctext = fctext->NextSiblingElement("fctext");
    if (!fctext || !fctext->FirstChildElement()) return -1;
    page_style ps;
    if (read_page_style(ps, env.style, env.segs, env.segs.doc_mode == 1 ? 1 : 2, msg) < 0) return -1;
    set_column_width(ps);
    for (TiXmlElement* e = fctext->FirstChildElement(); e; e = e->NextSiblingElement()) {
        UpdateObjectSizes(*e, env);
        if (env.format && env.format->keep_progress) env.format->keep_progress();
    }
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    xml.Accept(&printer);
    std::string printed = printer.Str();
    replace_every(printed, "<w />", " ");
    remove_every(printed, "<pend />");
    std::string out;
    out.reserve(printed.size() + printed.size() / 16);
    for (std::size_t at = 0; at < printed.size();) {
        const std::size_t next = printed.find('<', at + 1);
        const std::size_t end = next == std::string::npos ? printed.size() : next;
        if (text_at(printed, at, "<fctext>") || text_at(printed, at, "<frame ") || text_at(printed, at, "</fctext>"))
            out.append("\r\n");
        out.append(printed, at, end - at);
        at = end;
    }
    if (out.size() > kDocumentCapacity) return -1;
    doc = std::move(out);
    return 0;
}

int RefreshObjectSizesInPlace(std::string& doc, const edit_env& env) {
    int changed = 0;
    std::string frame_tag;  // of the frame the walk is in
    for (std::size_t at = doc.find('<'); at != std::string::npos; at = doc.find('<', at + 1)) {
        const bool frame = text_at(doc, at, "<frame ") || text_at(doc, at, "<frame>");
        const bool formula = text_at(doc, at, "<mobj ");
        if (!frame && !formula && !text_at(doc, at, "<dobj ")) {
            if (text_at(doc, at, "</frame>")) frame_tag.clear();
            continue;
        }
        const std::size_t gt = doc.find('>', at);
        if (gt == std::string::npos) break;
        if (frame) {
            frame_tag = doc.substr(at, gt + 1 - at);
            continue;
        }
        const std::string_view tag = std::string_view(doc).substr(at, gt + 1 - at);
        const std::string id = attribute_text(tag, "id");
        if (id.find('_') == std::string::npos) continue;
        const std::filesystem::path part = object_part_picture(id, folder_kind_of_tag(frame_tag), env);
        int height = 0, width = 0;
        if (part.empty() || GetObjectPartSize(part, formula ? 0 : 1, height, width, env.format) != 0) continue;
        changed += set_size_attributes(doc, at, height, width);
        if (env.format && env.format->keep_progress) env.format->keep_progress();
    }
    return changed;
}

object_part_size NarrowToColumn(object_part_size size, int column_mm) {
    // Whole points, as the re-import hands its narrowed size to the element.
    const double column = double(float(column_mm) * 2.8457f);
    const double width = size.width / 100.0, height = size.height / 100.0;
    if (!(column > 0.0) || !(column < width)) return size;
    return {int(column) * 100, int(height * (column / width)) * 100};
}

int WriteObjectSizesInPlace(std::string& doc, const std::map<std::string, object_part_size>& sizes) {
    int changed = 0;
    if (sizes.empty()) return 0;
    // Only an object inside a table cell looks back for its column.
    int cells = 0;
    for (std::size_t at = doc.find('<'); at != std::string::npos; at = doc.find('<', at + 1)) {
        if (text_at(doc, at, "<entry") && at + 6 < doc.size() && (doc[at + 6] == ' ' || doc[at + 6] == '>')) {
            const std::size_t gt = doc.find('>', at);
            if (gt != std::string::npos && doc[gt - 1] != '/') ++cells;
            continue;
        }
        if (text_at(doc, at, "</entry>")) {
            cells = std::max(cells - 1, 0);
            continue;
        }
        if (!text_at(doc, at, "<mobj ") && !text_at(doc, at, "<dobj ")) continue;
        const std::size_t gt = doc.find('>', at);
        if (gt == std::string::npos) break;
        const auto it = sizes.find(attribute_text(std::string_view(doc).substr(at, gt + 1 - at), "id"));
        if (it == sizes.end()) continue;
        const object_part_size size =
            cells > 0 ? NarrowToColumn(it->second, range_column_width(std::string_view(doc).substr(0, at)))
                      : it->second;
        changed += set_size_attributes(doc, at, size.height, size.width);
    }
    return changed;
}

bool ReadPicturePixels(const std::filesystem::path& path, int32_t& width, int32_t& height) {
    width = height = 0;
    std::string msg, extension = path.extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (extension == ".emf") {
        emf_file picture;
        if (emf_read_file(path, picture, msg) != 0 || !emf_picture_pixels(picture.header, width, height)) return false;
    } else {
        gdi_bitmap bitmap;
        if (image_load(path, bitmap, msg) != 0) return false;
        width = bitmap.width;
        height = bitmap.height;
    }
    return width > 0 && height > 0;
}

namespace {

constexpr int32_t kPoint = 100;
constexpr double kMinimumHeight = 283.4645669;  // 1 mm in 1/100 pt
constexpr int32_t kPrintTitleOwners = 92100000, kAllAnswersOwners = 92200000, kOwnersPerHead = 100000;

// What the walk knows of the frame an object stands in.
struct fit_frame {
    bool spanning = false;
    std::string tag;        // its start tag
    int32_t head_kind = 0;  // 0 a problem's frame, 1 a print title, 2 an all-answers heading
    int32_t ordinal = 0;    // of a heading: the print it heads, counted as the page drawing counts them
};

int32_t integer_of(std::string_view text, bool& ok) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    ok = ec == std::errc() && end == text.data() + text.size();
    return v;
}

// A picture's length in points ("244.680000pt", the unit optional) in
// 1/100 pt; -1 when it is no such length.
double picture_length(std::string_view text) {
    if (text.ends_with("pt")) text.remove_suffix(2);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > 1e7) return -1;
    return v * kPoint;
}

// The folder of a part of the print heads by the print its owner id names
// (a print title's owners are 92,100,000 plus the print id, an all-answers
// heading's 92,200,000 plus it); empty for any other owner.
std::filesystem::path head_part_folder(std::string_view id, const edit_env& env) {
    bool ok = false;
    const int32_t owner = integer_of(id.substr(0, id.find('_')), ok);
    if (!ok) return {};
    for (const int32_t base : {kPrintTitleOwners, kAllAnswersOwners}) {
        if (owner <= base || owner >= base + kOwnersPerHead) continue;
        static const part_path_view kNoView;
        const part_path_view& view = env.format ? env.format->parts : kNoView;
        return MakeProcessFolderPath(env.segs, view) / "Printhead" / part_number_text(owner - base, 3) /
               (base == kPrintTitleOwners ? "QuestHead" : "AnswerHead");
    }
    return {};
}

// The picture of a part object of the frame.
std::filesystem::path part_picture_of(std::string_view id, const fit_frame& frame, const edit_env& env) {
    const std::size_t bar = id.find('_');
    if (bar == std::string_view::npos) return {};
    const std::filesystem::path head = head_part_folder(id, env);
    const std::string name(id.substr(bar + 1));
    if (!head.empty()) return bare_part_name(name) ? head / (name + ".emf") : std::filesystem::path();
    return object_part_picture(id, folder_kind_of_tag(frame.tag), env);
}

// The file of a picture of the frame: in its problem's parts folder, or in
// the folder of the print its heading heads.
std::filesystem::path picture_file_of(std::string_view src, const fit_frame& frame, const edit_env& env) {
    const std::string name(src);
    if (!bare_part_name(name) || name == "mondai.gif" || name == "kaito.gif" || name == "kotae.gif") return {};
    static const part_path_view kNoView;
    const part_path_view& view = env.format ? env.format->parts : kNoView;
    if (frame.head_kind == 0) {
        bool ok = false;
        const int32_t problem = integer_of(attribute_text(frame.tag, "mondai-id"), ok);
        if (!ok) return {};
        return MakeProblemPartsFolderPath(env.segs, view, problem) / name;
    }
    if (frame.ordinal < 1 || std::size_t(frame.ordinal) > view.prints.size()) return {};
    return MakeProcessFolderPath(env.segs, view) / "Printhead" /
           part_number_text(view.prints[std::size_t(frame.ordinal - 1)].id, 3) /
           (frame.head_kind == 1 ? "QuestHead" : "AnswerHead") / name;
}

// A picture's width and height in points as the insert command writes them.
int set_picture_size(std::string& doc, std::size_t at, double height, double width) {
    int changed = 0;
    for (const auto& [name, value] : {std::pair{std::string_view("height"), height}, std::pair{std::string_view("width"), width}}) {
        const std::string_view now = std::string_view(doc).substr(at, doc.find('>', at) + 1 - at);
        std::size_t from = 0, to = 0;
        if (!attribute_value(now, name, from, to)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.6fpt", value / kPoint);
        if (now.substr(from, to - from) == text) continue;
        doc.replace(at + from, to - from, text);
        ++changed;
    }
    return changed;
}

}  // namespace

int FitObjectsToColumnWidth(std::string& doc, const edit_env& env, object_fit_widths was, object_fit_widths now) {
    int changed = 0;
    fit_frame frame;
    int tables = 0;
    int titles = 0, headings = 0;
    const bool problems_printed = !env.style || env.style->show_mondai != 0;
    for (std::size_t at = doc.find('<'); at != std::string::npos; at = doc.find('<', at + 1)) {
        const std::string_view rest = std::string_view(doc).substr(at);
        if (rest.starts_with("</frame>")) {
            frame = fit_frame();
            continue;
        }
        if (rest.starts_with("</table>")) {
            tables = std::max(tables - 1, 0);
            continue;
        }
        const std::size_t gt = doc.find('>', at);
        if (gt == std::string::npos) break;
        const std::string_view tag = std::string_view(doc).substr(at, gt + 1 - at);
        if (tag.starts_with("<table ") || tag.starts_with("<table>")) {
            if (!tag.ends_with("/>")) ++tables;
            continue;
        }
        if (tag.starts_with("<frame ") || tag.starts_with("<frame>")) {
            frame = fit_frame();
            frame.tag = std::string(tag);
            frame.spanning = attribute_text(tag, "multicol") == "true";
            const std::string type = attribute_text(tag, "type");
            if (type == "ptheader") ++titles;
            if (type == "zenkaito") ++headings;
            if (type == "ptheader" || type == "zenkaito") {
                frame.head_kind = type == "ptheader" ? 1 : 2;
                frame.ordinal = problems_printed ? titles : headings;
            }
            continue;
        }
        const bool part = tag.starts_with("<mobj ") || tag.starts_with("<dobj ");
        if ((!part && !tag.starts_with("<figure ")) || tables > 0) continue;
        const int32_t room = frame.spanning ? now.body : now.column;
        const int32_t before = frame.spanning ? was.body : was.column;
        if (room <= 0) continue;
        double width = 0, height = 0;
        if (part) {
            bool w_ok = false, h_ok = false;
            width = integer_of(attribute_text(tag, "fw"), w_ok);
            height = integer_of(attribute_text(tag, "fh"), h_ok);
            if (!w_ok || !h_ok) continue;
        } else {
            width = picture_length(attribute_text(tag, "width"));
            height = picture_length(attribute_text(tag, "height"));
        }
        if (!(width > 0) || !(height > 0)) continue;
        const bool wider = width > room;
        const bool fitted_before = before > 0 && room > before && std::abs(width - before) <= kPoint;
        if (!wider && !fitted_before) continue;
        // The object's own size.
        double own_width = 0, own_height = 0;
        if (part) {
            const std::filesystem::path picture = part_picture_of(attribute_text(tag, "id"), frame, env);
            int h = 0, w = 0;
            if (picture.empty() || GetObjectPartSize(picture, tag.starts_with("<mobj ") ? 0 : 1, h, w, env.format) != 0)
                continue;
            own_width = w;
            own_height = h;
        } else {
            const std::filesystem::path file = picture_file_of(attribute_text(tag, "src"), frame, env);
            int32_t px = 0, py = 0;
            if (file.empty() || !ReadPicturePixels(file, px, py)) continue;
            own_width = double(px) * 7200.0 / 96.0;
            own_height = double(py) * 7200.0 / 96.0;
        }
        if (!(own_width > 0) || !(own_height > 0)) continue;
        // Fitted before, it grows back only when it was made smaller.
        if (!wider && !(own_width > width + kPoint)) continue;
        double fit_width = own_width, fit_height = own_height;
        if (own_width > room) {
            fit_width = room;
            fit_height = own_height * room / own_width;
            // Parts take whole points, as their re-import gives them.
            if (part) {
                fit_width = std::trunc(fit_width / kPoint) * kPoint;
                fit_height = std::trunc(fit_height / kPoint) * kPoint;
            }
        }
        // Never below the smallest size a picture is placed at.
        if (fit_height < kMinimumHeight) fit_height = part ? std::ceil(kMinimumHeight / kPoint) * kPoint : kMinimumHeight;
        const int n = part ? set_size_attributes(doc, at, int(fit_height), int(fit_width))
                           : set_picture_size(doc, at, fit_height, fit_width);
        if (n > 0) ++changed;
        if (env.format && env.format->keep_progress) env.format->keep_progress();
    }
    return changed;
}
