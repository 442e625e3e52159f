/*
 * Builds part paths in layers: the work root, the process number, the problem's sub-folder, the
 * parts folder and the file name, each builder calling the one for the level above and adding its
 * own piece. The view's work mode is tested again at several levels, since answer-sheet editing
 * has its own branch of folders. Folders for edited parts are picked by location kind in a helper
 * shared by the figure jobs and the formula edits, which joins the layered builders for ordinary
 * problem parts. No state is kept between calls, so the same context and view must be passed to
 * get matching paths.
 */
#include "main/compose/part_paths.h"

#include <unistd.h>
#include <cstdio>

#include "main/compose/data_folders.h"
#include "main/compose/segments.h"
#include "main/search/records/mondai.h"
#include "platform/text/encoding.h"

namespace {

bool answer_sheet(const part_path_view& view) {
    return view.work_mode == WORK_MODE_ANSWER_SHEET;
}

}  // namespace

int32_t part_process_id(const part_path_view& view) {
    // An id of 0 is resolved at each call, so such a view read in another process leads to that
    // process's folder.
    return view.process_id != 0 ? view.process_id : int32_t(getpid());
}

// The width is a minimum and a minus sign counts towards it: with width 3, 7 gives "007", 1234
// gives "1234" and -1 gives "-01". The buffer limits the result to 31 characters.
std::string part_number_text(int32_t value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, int(value));
    return buf;
}

// The result points into the view's own table, so it must not outlive the view or a change to that
// vector.
const print_table_entry* chosen_print(const part_path_view& view) {
    for (const print_table_entry& p : view.prints)
        if (p.id == view.print_choice) return &p;
    return view.prints.empty() ? nullptr : &view.prints.front();
}

std::filesystem::path GetWorkRoot(const fcmini_ctx& ctx) {
    if (!ctx.temp_root.empty()) return std::filesystem::path(ctx.temp_root);
    // The data root of the per-user data folder, as make_user_data_dir
    // builds it, without creating anything.
    std::filesystem::path base;
    bool vndb_missing = false;
    // On failure the result is a relative path, which then depends on the current directory.
    if (data_root_base(base, vndb_missing) < 0) return "Temp";
    return base / "Brennholt" / "VARNO" / "1.1" / "Temp";
}

std::filesystem::path MakeProcessFolderPath(const fcmini_ctx& ctx, const part_path_view& view) {
    return GetWorkRoot(ctx) / part_number_text(part_process_id(view), 4);
}

// The name returned belongs to the problem array and lasts no longer than its entry. An empty name
// still comes back as a non-null pointer, so callers have to test for both.
const std::string* FindMondaiFolderName(const part_path_view& view, int32_t problem_id) {
    if (!view.problems) return nullptr;
    // Ids are matched as text: problem 42 is looked up as "00000042".
    int32_t index = find_mondai(*view.problems, part_number_text(problem_id, 8));
    if (index < 0) return nullptr;
    const std::string& folder = view.problems->entries[size_t(index)].folder_name;
    return folder == "00000000" ? nullptr : &folder;
}

// The problem folder: the per-process work folder and the problem's work
// sub-folder; without one "AnswerPrint" in answer-sheet editing, "Original"
// for a problem written in the worksheet and "00000000" for problem id 0.
std::filesystem::path MakeProblemFolderPath(const fcmini_ctx& ctx, const part_path_view& view,
                                            int32_t problem_id) {
    std::filesystem::path p = MakeProcessFolderPath(ctx, view);
    const std::string* folder = FindMondaiFolderName(view, problem_id);
    // Appending an empty name would leave the path at the process folder itself, so it counts as
    // having no folder. A real name wins even in answer-sheet editing.
    if (folder && !folder->empty()) return p / *folder;
    if (answer_sheet(view)) return p / "AnswerPrint";
    return p / (problem_id != 0 ? "Original" : "00000000");
}

// "Parts" below the problem folder; in answer-sheet editing the chosen
// print's number ("%03d") comes between them.
std::filesystem::path MakePartsFolderPath(const fcmini_ctx& ctx, const part_path_view& view,
                                          int32_t problem_id) {
    std::filesystem::path p = MakeProblemFolderPath(ctx, view, problem_id);
    if (answer_sheet(view)) {
        const print_table_entry* print = chosen_print(view);
        // With prints 3 and 5 and a choice of 9, the first entry is taken and the folder is "003";
        // the choice itself is used only when the table is empty.
        p /= part_number_text(print ? print->id : view.print_choice, 3);
    }
    return p / "Parts";
}

// "%08d_D" of the problem id below the parts folder, except in answer-sheet
// editing, where the answer print's parts lie in the parts folder itself.
std::filesystem::path MakeProblemPartsFolderPath(const fcmini_ctx& ctx, const part_path_view& view,
                                                 int32_t problem_id) {
    std::filesystem::path p = MakePartsFolderPath(ctx, view, problem_id);
    if (answer_sheet(view)) return p;
    // Problem 42 without a work folder of its own ends in "Original/Parts/00000042_D".
    return p / (part_number_text(problem_id, 8) + "_D");
}

std::filesystem::path MakeProblemPartsPath(const fcmini_ctx& ctx, const part_path_view& view,
                                           int32_t problem_id) {
    // Joining an empty path adds the separator; a file name joined afterwards does not get a
    // second one.
    return MakeProblemPartsFolderPath(ctx, view, problem_id) / "";
}

std::string MakePartStem(int32_t part_number) {
    // Part numbers count from 0 while file names count from 1, so part 0 is "frm001".
    return "frm" + part_number_text(part_number + 1, 3);
}

std::string MakeFormulaPartName(int32_t part_number) {
    return MakePartStem(part_number) + ".zqe";
}

std::string MakeFigurePartName(int32_t part_number) {
    return MakePartStem(part_number) + ".zqd";
}

std::filesystem::path MakeFormulaPartPath(const fcmini_ctx& ctx, const part_path_view& view,
                                          int32_t problem_id, int32_t part_number) {
    return MakeProblemPartsPath(ctx, view, problem_id) / MakeFormulaPartName(part_number);
}

std::filesystem::path MakeFigurePartPath(const fcmini_ctx& ctx, const part_path_view& view,
                                         int32_t problem_id, int32_t part_number) {
    return MakeProblemPartsPath(ctx, view, problem_id) / MakeFigurePartName(part_number);
}

std::filesystem::path ReplaceExtensionWithEmf(const std::filesystem::path& path) {
    // Characters, not bytes: a UTF-8 path loses whole characters.
    std::u16string units = utf8_to_ucs2(path.string()).value_or(u"");
    // The cut goes by length and never looks for a dot: "frm001.zqe" has 10 units, keeps 6 and
    // becomes "frm001.emf", while a shorter extension would cost the stem its last characters.
    // Text that fails to convert is empty here and gives just ".emf".
    units.resize(units.size() > 4 ? units.size() - 4 : 0);
    return std::filesystem::path(ucs2_to_utf8(units) + ".emf");
}

namespace {

// The folder of an edited part by its part-location kind, below the
// per-process work folder given; empty for a kind without one.
std::filesystem::path edited_part_folder(const std::filesystem::path& process, const fcmini_ctx& ctx,
                                         const part_path_view& view, int32_t problem_id, int32_t kind,
                                         int32_t head_number) {
    if (answer_sheet(view)) {
        // The choice is not looked up in the print table here, so a choice of 9 gives "009" even
        // when no print has that id.
        const std::string print = part_number_text(view.print_choice, 3);
        if (kind == PART_LOCATION_PROBLEM) return process / "AnswerPrint" / print / "Parts";
        if (kind == PART_LOCATION_QUESTION_HEAD) return process / "Printhead" / print / "AnswerSheetHead";
        return {};
    }
    const std::string head = part_number_text(head_number, 3);
    switch (kind) {
        case PART_LOCATION_PROBLEM:
            return MakeProblemPartsFolderPath(ctx, view, problem_id);
        case PART_LOCATION_QUESTION_HEAD:
            return process / "Printhead" / head / "QuestHead";
        case PART_LOCATION_ANSWER_HEAD:
            return process / "Printhead" / head / "AnswerHead";
        default:
            return {};
    }
}

}  // namespace

std::filesystem::path MakeFigureJobPartPath(const fcmini_ctx& job, const part_path_view& view,
                                            int32_t problem_id, int32_t part_number, int32_t kind,
                                            int32_t head_number) {
    const std::filesystem::path process =
        std::filesystem::path(job.temp_root) / part_number_text(part_process_id(view), 4);
    const std::filesystem::path folder = edited_part_folder(process, job, view, problem_id, kind, head_number);
    // The empty folder is passed on as it is, because joining the file name to it would give a
    // bare relative name that callers could no longer tell from a real part.
    return folder.empty() ? folder : folder / MakeFigurePartName(part_number);
}

std::filesystem::path MakeFormulaEditFolder(const fcmini_ctx& ctx, const part_path_view& view, int32_t problem_id,
                                            int32_t kind, int32_t head_number) {
    return edited_part_folder(MakeProcessFolderPath(ctx, view), ctx, view, problem_id, kind, head_number);
}
