#include "main/commands/object_edit.h"

#include <cmath>
#include <cstdio>

#include "main/builder/problem_parts.h"
#include "main/commands/edit_commands.h"
#include "main/commands/insert_env.h"
#include "main/compose/caret_stops.h"
#include "main/compose/page_style.h"
#include "main/document/edit_blocks.h"
#include "main/document/files/figure_zoom.h"
#include "main/editengine/insert_object.h"
#include "main/editengine/object_replace.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/view/figure_launch.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDuplicateName = 145, kObjectEditUnreadable = 85, kFigureTooLarge = 268, kFormulaTooLarge = 269;
constexpr int kObjectEditDeleteFailed = 297;
constexpr double kPointsPerMm = 2.834645669;

std::string three(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", int(n));
    return text;
}

bool eight_digits(std::string_view s) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string element_start(int32_t kind, const std::string& id) {
    return std::string(kind == OBJECT_KIND_FIGURE ? "<dobj id=\"" : "<mobj id=\"") + id + "\"";
}

// The caret behind the object's element (every other caret removed): the
// re-import leaves the teacher behind what was edited.
void put_caret_behind(std::string& text, int32_t kind, const std::string& id) {
    const std::string start = element_start(kind, id);
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return;
    const std::size_t end = text.find("/>", at);
    if (end == std::string::npos) return;
    std::string before = text.substr(0, end + 2), after = text.substr(end + 2);
    for (std::string* part : {&before, &after})
        for (std::size_t c; (c = part->find("<caret />")) != std::string::npos;) part->erase(c, 9);
    text = before + "<caret />" + after;
}

// The stored text without the object's element; false when it has none.
bool without_object(std::string& text, int32_t kind, const std::string& id) {
    const std::size_t at = text.find(element_start(kind, id));
    if (at == std::string::npos) return false;
    const std::size_t end = text.find("/>", at);
    if (end == std::string::npos) return false;
    text.erase(at, end + 2 - at);
    for (std::size_t c; (c = text.find("<caret />")) != std::string::npos;) text.erase(c, 9);
    text.insert(at, "<caret />");
    return true;
}

// A teacher's own problem under edit keeps a second copy of its parts:
// the part's files (regular files only) go into the problem's Parts2
// folder, whose book folder is eight digits.
void copy_to_second_parts(const object_edit_env& env, int32_t owner, const fs::path& metafile, int32_t kind) {
    const part_path_view& paths = env.parts.paths;
    if (paths.work_mode != WORK_MODE_MYDB || env.parts.display_state != 2 || !paths.problems) return;
    const std::string* folder = FindMondaiFolderName(paths, owner);
    if (!folder || !eight_digits(*folder) || !env.parts.segs) return;
    const std::string id = part_number_text(owner, 8);
    const fs::path target = MakeProcessFolderPath(*env.parts.segs, paths) / *folder / "Parts2" / (id + "_D");
    std::error_code ec;
    fs::create_directories(target, ec);
    std::string stem = metafile.string();
    stem.resize(stem.size() > 4 ? stem.size() - 4 : 0);
    for (const char* ext : {".emf", kind == OBJECT_KIND_FIGURE ? ".zqd" : ".zqe", ".txt"}) {
        const fs::path from = stem + ext;
        std::string bytes, msg;
        if (path_kind_nofollow(from) != PATH_FILE || read_file_nofollow(from, bytes, msg) != 0) continue;
        write_file_atomic(target / from.filename(), bytes, msg);
    }
}

// A formula whose placement text (beside its picture) places no
// character: everything typed was deleted again before the edit ended.
bool formula_left_empty(const fs::path& metafile) {
    fs::path placement = metafile;
    placement.replace_extension(".txt");
    std::string text, msg;
    if (path_kind_nofollow(placement) != PATH_FILE || read_file_nofollow(placement, text, msg) != 0) return false;
    return !text.starts_with("Char ") && text.find("\nChar ") == std::string::npos;
}

// The size of the edited part in points.
bool part_size(const fs::path& metafile, int32_t kind, float& width, float& height) {
    emf_file picture;
    std::string msg;
    if (emf_read_file(metafile, picture, msg) != 0) return false;
    if (kind != OBJECT_KIND_FIGURE) {
        int32_t px = 0, py = 0;
        if (!emf_picture_pixels(picture.header, px, py)) return false;
        width = float(px) * 72.0f / 96.0f;
        height = float(py) * 72.0f / 96.0f;
        return true;
    }
    int32_t fw = 0, fh = 0;
    if (!emf_frame_size(picture.header, fw, fh)) return false;
    std::string txt = metafile.string();
    txt.resize(txt.size() > 3 ? txt.size() - 3 : 0);
    int zoom = ReadFigureZoom(txt + "txt");
    if (zoom < 0) zoom = 100;
    width = float(fw) * float(kPointsPerMm) / 100.0f * float(zoom) / 100.0f;
    height = float(fh) * float(kPointsPerMm) / 100.0f * float(zoom) / 100.0f;
    return true;
}

// The edited part does not fit: the worksheet stays as it was before the
// edit, and the teacher edits the part again (fits 0) or lets the object go
// (fits 1): the object of that id leaves the worksheet, and the history
// with it. 0, as the re-import took nothing.
int does_not_fit(const object_edit_env& env, int32_t kind, const std::string& id) {
    ObjectEditState& st = *env.state;
    CEditCommands& commands = *env.commands;
    st.fits = 0;
    if (kind != OBJECT_KIND_FIGURE && kind != OBJECT_KIND_FORMULA) return 0;
    if (env.ui.ask_yes(kind == OBJECT_KIND_FIGURE ? kFigureTooLarge : kFormulaTooLarge)) return 0;
    std::string stored = commands.env().doc->m_xmlText.value_or(std::string());
    // Only the object goes, also when the whole block was selected.
    if (without_object(stored, kind, id)) {
        if (commands.ApplyEdit(stored, kObjectEditDeleteFailed) != 1) return 0;
        commands.ClearUndo();
    }
    st.fits = 1;
    return 0;
}

}  // namespace

std::string ObjectPartId(int32_t owner_id, int32_t part_number) {
    char id[48];
    std::snprintf(id, sizeof id, "%08d_frm%03d", int(owner_id), int(part_number + 1));
    return id;
}

int32_t CaretObjectOwner(const fcmini_ctx& segs, int32_t caret_print_id, int32_t& head_kind) {
    const caret_frame f = FindCaretFrame(segs);
    head_kind = f.frame_class;
    return TargetProblemId(f, caret_print_id);
}

// --- The figure editor's job.

FigureEditJob::FigureEditJob(const part_folder_place& place, const CaretInfo& info) : place_(place) {
    ownerId = info.part_problem_id;
    partNumber = info.part_number;
    headKind = info.part_location;
    printId = info.head_number;
    place_.caret_print_id = printId;
}

FigureEditJob FigureEditJob::InitNewPart(const part_folder_place& place, int32_t owner_id, int32_t head_kind,
                                         int32_t print_id) {
    FigureEditJob job;
    job.place_ = place;
    job.place_.caret_print_id = print_id;
    job.ownerId = owner_id;
    job.headKind = head_kind;
    job.printId = print_id;
    return job;
}

fs::path FigureEditJob::GetPartsFolder() const {
    return BuildPartsFolderPath(place_, ownerId, headKind);
}

void FigureEditJob::AssignPartNumber() {
    // The highest part file number of the folder is one past the highest
    // zero-based part number.
    partNumber = NextPartNumber(GetPartsFolder());
}

int FigureEditJob::MakePartsFolder() const {
    const fs::path folder = GetPartsFolder();
    if (folder.empty()) return -1;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return path_kind_nofollow(folder) == PATH_FOLDER ? 0 : -1;
}

fs::path FigureEditJob::GetPartPath() const {
    return GetPartsFolder() / MakeFigurePartName(partNumber);
}

fs::path FigureEditJob::GetMetafilePath() const {
    return ReplaceExtensionWithEmf(GetPartPath());
}

bool FigureEditJob::Run(const std::function<int(const FigureEditJob&)>& runner) const {
    if (!runner || runner(*this) != 0) return false;
    part_image_size size;
    return path_kind_nofollow(GetMetafilePath()) == PATH_FILE && ReadPartImageSize(size, GetMetafilePath());
}

bool FigureEditJob::RunNewPart(const std::function<int(const FigureEditJob&)>& runner) {
    AssignPartNumber();
    if (MakePartsFolder() != 0) return false;
    return Run(runner);
}

// --- The re-import.

int ReimportEditedObject(const object_edit_env& env, const fs::path& metafile, const std::string& part_name,
                         const std::string& part_file, int32_t kind, int32_t replace) {
    if (!env.commands || !env.commands->env().doc || !env.state || (replace != 0 && replace != 1)) return 0;
    CEditCommands& commands = *env.commands;
    CPrintDoc& doc = *commands.env().doc;
    if (!doc.env.ctx) return 0;
    fcmini_ctx& segs = *doc.env.ctx;
    ObjectEditState& st = *env.state;
    // An emptied new formula is not placed: nothing would show of it. Its
    // files go, as nothing names them.
    if (kind == OBJECT_KIND_FORMULA && replace == 0 && formula_left_empty(metafile)) {
        for (const char* extension : {".zqe", ".emf", ".txt"}) {
            fs::path p = metafile;
            std::error_code ec;
            fs::remove(p.replace_extension(extension), ec);
        }
        st.fits = 1;
        return 0;
    }
    if (doc.m_xmlText && doc.m_xmlText->find(part_file) != std::string::npos) {
        env.ui.show(kDuplicateName);
        return 0;
    }
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    fcmini_edit_ctx ctx = InsertSelectionContext(segs, flags);
    if (ctx.start_frame < 0) return 0;
    int32_t head_kind = 0;
    int32_t owner = CaretObjectOwner(segs, env.parts.caret_print_id, head_kind);
    // The object replaced keeps the id it has: a print head's part names its
    // print, which the print found at the caret need not be.
    if (replace == 1) {
        const fseg* o = caret_seg(segs, segs.caret_rec.seg);
        const int32_t k = o ? fseg_base_kind(o->kind) : 0;
        const int32_t named = k == FSEG_FIGURE ? o->figure.problem_no : k == FSEG_FORMULA ? o->formula.problem_no : 0;
        const int32_t part = k == FSEG_FIGURE ? o->figure.part_index : k == FSEG_FORMULA ? o->formula.part_index : -1;
        if (k == kind && named > 0 && part_name == "frm" + three(part + 1)) owner = named;
    }
    ctx.object_kind = kind;
    char id[64];
    std::snprintf(id, sizeof id, "%08d_%s", int(owner), part_name.c_str());
    ctx.text = id;
    page_style ps;
    std::string msg;
    if (read_page_style(ps, commands.env().style, segs, segs.doc_mode == 1 ? 1 : 2, msg) < 0) return 0;
    float width = 0, height = 0;
    if (!part_size(metafile, kind, width, height)) {
        env.ui.show(kObjectEditUnreadable);
        return 0;
    }
    worksheet_view_state view = InsertViewState(commands, flags);
    edit_env edit = DocumentEditEnv(doc, view, commands.env().style);
    insert_command_env answers_env;
    const edit_view_answers answers = InsertViewAnswers(segs, info, answers_env);
    edit.answers = &answers;
    if (flags.in_cell) {
        fcmini_edit_ctx probe = ctx;
        std::string marked;
        const float column = float(fcmini_get_range_column_width(doc.m_internalXml, marked, probe, msg, edit)) * 2.8457f;
        if (column > 0.0f && column < width) {
            height = height * (column / width);
            width = column;
        }
        ctx.range_at_table = 1;
    } else {
        // Wider than the text column, the part is scaled down to it (its
        // height in proportion), so that it never stands over the column rule
        // in the next column.
        const float column = float(page_column_width(ps)) / 100.0f;
        if (column > 0.0f && width > column) {
            height = height * (column / width);
            width = column;
        }
    }
    // Fitted below the smallest size a picture is placed at (1 mm either
    // way) the part would not show: it does not fit, as a part that the
    // worksheet refuses.
    if (double(width) < kPointsPerMm || double(height) < kPointsPerMm) return does_not_fit(env, kind, ctx.text);
    char w_text[64], h_text[64];
    std::snprintf(w_text, sizeof w_text, "%.6f", double(width));
    std::snprintf(h_text, sizeof h_text, "%.6f", double(height));
    ctx.image_width = w_text;
    ctx.image_height = h_text;
    const edit_dumps& dumps = commands.env().dumps;
    std::string out;
    const int r = replace == 1 ? fcmini_update_text_object(dumps.mid, doc.m_internalXml, out, ctx, dumps.fin, msg,
                                                           int(width), int(height), edit)
                               : fcmini_update_text_insert_object(dumps.mid, ctx, out, doc.m_internalXml, dumps.fin,
                                                                  msg, int(width), int(height), edit);
    if (r != 0) return 0;

    // The part folders of the owner, and the second copy of a teacher's own
    // problem's parts.
    const std::string owner_text = part_number_text(owner, 8);
    if (owner_text.compare(0, 2, "90") == 0 || owner_text.compare(0, 2, "91") == 0) {
        const fs::path folder = BuildPartsFolderPath(env.parts, owner, head_kind);
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
    } else {
        copy_to_second_parts(env, owner, metafile, kind);
    }

    std::string text = out;
    put_caret_behind(text, kind, ctx.text);
    StripRangeMarkers(text);
    if (env.recorded_kind) *env.recorded_kind = kind;
    if (commands.ApplyEdit(text, 0) == 1) {
        st.fits = 1;
        return 1;
    }
    // The worksheet is back as it was before the edit.
    return does_not_fit(env, kind, ctx.text);
}

// --- The commands.

namespace {

// The print of a print head's part: its id is 92,100,000 (a print title)
// or 92,200,000 (an all-answers heading) plus the print id, and the
// composer reads the part from that print's folder whatever print the
// caret is found in; the caret's print for any other id.
int32_t head_part_print(int32_t part_id, int32_t caret_print_id) {
    for (const int32_t base : {92100000, 92200000})
        if (part_id > base && part_id < base + 100000) return part_id - base;
    return caret_print_id;
}

// The caret on the object the view chose (when it chose one), and the
// caret information there with the head kind and print of its frame.
fcmini_ctx* caret_at_chosen_object(const object_edit_env& env, CaretInfo& info) {
    if (!env.commands || !env.commands->env().doc || !env.commands->env().doc->env.ctx || !env.state) return nullptr;
    fcmini_ctx& segs = *env.commands->env().doc->env.ctx;
    if (env.selected_object && *env.selected_object > 0 && *env.selected_object < segs.seg_count)
        segs.caret_rec.seg = *env.selected_object;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return nullptr;
    int32_t head_kind = 0;
    CaretObjectOwner(segs, env.parts.caret_print_id, head_kind);
    info.part_location = head_kind;
    info.head_number = head_kind != 0 ? head_part_print(info.part_problem_id, env.parts.caret_print_id) : 0;
    return &segs;
}

}  // namespace

int EditFormulaObject(const object_edit_env& env, const formula_edit_host& host) {
    CaretInfo info;
    fcmini_ctx* found = caret_at_chosen_object(env, info);
    if (!found) return 0;
    fcmini_ctx& segs = *found;
    env.state->objectSegment = segs.caret_rec.seg;
    if (info.kind != OBJECT_KIND_FORMULA) return 0;
    env.state->replaceExisting = 1;
    env.state->fits = 1;
    const int32_t side = segs.caret_rec.side;
    if (host.begin_edit) host.begin_edit(side, info);
    segs.caret_rec.side = side;
    return 1;
}

int StartFormulaEditMode(const object_edit_env& env, const formula_edit_host& host) {
    if (!env.commands || !env.commands->env().doc || !env.commands->env().doc->env.ctx || !env.state) return 0;
    CEditCommands& commands = *env.commands;
    fcmini_ctx& segs = *commands.env().doc->env.ctx;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    if (r.first_index < 0 || r.first_index >= segs.seg_count) return 0;
    commands.editCtx = InsertSelectionContext(segs, CaretContextFlags{});
    info.kind = OBJECT_KIND_FORMULA;
    if (!(info.size > 0.0f)) info.size = 10.5f;
    int32_t head_kind = 0;
    const caret_frame frame = FindCaretFrame(segs);
    CaretObjectOwner(segs, env.parts.caret_print_id, head_kind);
    const int32_t owner = frame.frame_id > 0 ? frame.problem_id : -1;
    const int32_t print_id = head_kind != 0 ? env.parts.caret_print_id : 0;
    FigureEditJob job = FigureEditJob::InitNewPart(env.parts, owner, head_kind, print_id);
    job.AssignPartNumber();
    info.part_problem_id = owner;
    info.part_number = job.partNumber;
    info.part_location = head_kind;
    info.head_number = print_id;
    env.state->replaceExisting = 0;
    const int32_t side = segs.caret_rec.side;
    if (host.begin_edit) host.begin_edit(1, info);
    segs.caret_rec.side = side;
    if (host.has_control && host.has_control() && host.invoke) {
        host.invoke(6, int32_t(info.size * 10.0f));
        host.invoke(10, int16_t(env.school_type - 1));
        host.invoke(17, uint32_t(info.colour));
    }
    return 1;
}

int OpenFigureInEditor(const object_edit_env& env, const std::function<int(const FigureEditJob&)>& runner) {
    CaretInfo info;
    if (!caret_at_chosen_object(env, info) || info.kind != OBJECT_KIND_FIGURE) return 0;
    FigureEditJob job(env.parts, info);
    if (job.MakePartsFolder() != 0) return 0;
    ObjectEditState& st = *env.state;
    st.replaceExisting = 1;
    st.fits = 1;
    st.ownerId = info.part_problem_id;
    st.partNumber = info.part_number;
    const std::string stem = "frm" + three(info.part_number + 1);
    env.commands->KeepPartFiles(job.GetPartPath());
    for (;;) {
        if (job.Run(runner)) {
            ReimportEditedObject(env, job.GetMetafilePath(), stem, stem + ".emf", OBJECT_KIND_FIGURE, st.replaceExisting);
            if (st.fits == 1) return 1;
            continue;
        }
        if (st.fits == 1) return 0;
        if (env.ui.ask_yes(kFigureTooLarge)) continue;
        std::string stored = env.commands->env().doc->m_xmlText.value_or(std::string());
        if (without_object(stored, OBJECT_KIND_FIGURE, ObjectPartId(st.ownerId, st.partNumber)) &&
            env.commands->ApplyEdit(stored, kObjectEditDeleteFailed) == 1)
            env.commands->ClearUndo();
        st.fits = 1;
        return 1;
    }
}

int StartNewFigure(const object_edit_env& env, const std::function<int(const FigureEditJob&)>& runner) {
    if (!env.commands || !env.commands->env().doc || !env.commands->env().doc->env.ctx || !env.state) return 0;
    CEditCommands& commands = *env.commands;
    fcmini_ctx& segs = *commands.env().doc->env.ctx;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    if (r.first_index < 0 || r.first_index >= segs.seg_count) return 0;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    int32_t head_kind = 0;
    const int32_t owner = CaretObjectOwner(segs, env.parts.caret_print_id, head_kind);
    const int32_t print_id = head_kind != 0 ? env.parts.caret_print_id : 0;
    ObjectEditState& st = *env.state;
    st.replaceExisting = 0;
    st.fits = 1;
    FigureEditJob job = FigureEditJob::InitNewPart(env.parts, owner, head_kind, print_id);
    job.AssignPartNumber();
    commands.KeepPartFiles(job.GetPartPath());
    if (!job.RunNewPart(runner)) return 0;
    st.ownerId = owner;
    st.partNumber = job.partNumber;
    const std::string stem = "frm" + three(job.partNumber + 1);
    const std::string id = ObjectPartId(owner, job.partNumber);
    // Whether the object stands in the worksheet: an import that does not
    // fit is rolled back, so the next import inserts again until one has
    // been taken, and replaces from then on.
    const auto placed = [&] {
        const std::optional<std::string>& text = commands.env().doc->m_xmlText;
        return text && text->find(element_start(OBJECT_KIND_FIGURE, id)) != std::string::npos;
    };
    for (;;) {
        ReimportEditedObject(env, job.GetMetafilePath(), stem, stem + ".emf", OBJECT_KIND_FIGURE,
                             placed() ? 1 : 0);
        if (st.fits == 1) return 1;
        st.replaceExisting = 1;
        for (;;) {
            if (job.Run(runner)) break;
            if (st.fits == 1) return 1;
            if (env.ui.ask_yes(kFigureTooLarge)) continue;
            // Only the new object goes; the history stays.
            std::string stored = commands.env().doc->m_xmlText.value_or(std::string());
            if (without_object(stored, OBJECT_KIND_FIGURE, id)) commands.ApplyEdit(stored, kObjectEditDeleteFailed);
            st.fits = 1;
            return 1;
        }
    }
}
