#include "main/commands/edit_commands.h"

#include <algorithm>
#include <optional>

#include "platform/files/file_io.h"

#include "main/document/records/work_modes.h"
#include "main/editengine/markup_tags.h"
#include "main/text/messages.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kUndoFailed = 99;
constexpr int kRedoFailed = 100;

std::size_t count_of(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The print heads of the stored and the restored text differ in number (the
// all-answers headings when the stored text has no print head).
bool print_heads_differ(std::string_view stored, std::string_view restored) {
    for (std::string_view type : {std::string_view("type=\"ptheader\""), std::string_view("type=\"zenkaito\"")}) {
        const std::size_t n = count_of(stored, type);
        if (n > 0) return n != count_of(restored, type);
    }
    return false;
}

// Each part file back as the state has it: written, or removed when the
// state has none. Failures leave the file as it is.
void write_part_files(const std::vector<undo_part_file>& parts) {
    std::string msg;
    for (const undo_part_file& f : parts) {
        if (f.present) {
            write_file_atomic(f.path, f.bytes, msg);
        } else {
            std::error_code ec;
            std::filesystem::remove(f.path, ec);
        }
    }
}

// The files of `more` replace those of `into` with the same path.
void merge_part_files(std::vector<undo_part_file>& into, const std::vector<undo_part_file>& more) {
    for (const undo_part_file& f : more) {
        auto it = std::find_if(into.begin(), into.end(), [&](const undo_part_file& g) { return g.path == f.path; });
        if (it == into.end()) into.push_back(f);
        else *it = f;
    }
}

// Whether the files of two readings of the same paths stand alike.
bool same_part_files(const std::vector<undo_part_file>& a, const std::vector<undo_part_file>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].present != b[i].present || a[i].bytes != b[i].bytes) return false;
    return a.size() == b.size();
}

// Whether any of the files stands on the disk otherwise than the state
// has it.
bool part_files_differ_from_disk(const std::vector<undo_part_file>& parts) {
    std::vector<std::filesystem::path> paths;
    for (const undo_part_file& f : parts) paths.emplace_back(f.path);
    return !same_part_files(CEditCommands::ReadPartFiles(paths), parts);
}

// The file names of the image elements ("<figure src=\"NAME\"") of a
// piece of text, apart from the markers the composer finds elsewhere.
std::vector<std::string> picture_names(std::string_view text) {
    std::vector<std::string> names;
    constexpr std::string_view element = "<figure ", src = "src=\"";
    for (std::size_t at = text.find(element); at != std::string_view::npos; at = text.find(element, at + 1)) {
        const std::size_t end = text.find('>', at);
        const std::size_t name = text.find(src, at);
        if (end == std::string_view::npos || name == std::string_view::npos || name > end) continue;
        const std::size_t quote = text.find('"', name + src.size());
        if (quote == std::string_view::npos || quote > end) continue;
        std::string n(text.substr(name + src.size(), quote - name - src.size()));
        if (n.empty() || n.find('/') != std::string::npos || n == "mondai.gif" || n == "kaito.gif" || n == "kotae.gif")
            continue;
        names.push_back(std::move(n));
    }
    return names;
}

}  // namespace

int CEditCommands::ApplyDeletion(std::string& text, int fail_message) {
    std::vector<undo_part_file> dropped;
    if (caret_parts_folder && env_.doc && env_.doc->m_xmlText) {
        // What the deletion took: the old text between the beginning and
        // the end both texts share, widened to whole elements.
        const std::string& old = *env_.doc->m_xmlText;
        const std::size_t limit = std::min(old.size(), text.size());
        std::size_t front = 0, back = 0;
        while (front < limit && old[front] == text[front]) ++front;
        while (back < limit - front && old[old.size() - 1 - back] == text[text.size() - 1 - back]) ++back;
        std::size_t from = old.rfind('<', front);
        if (from == std::string::npos) from = 0;
        std::size_t to = old.find('>', old.size() - back);
        to = to == std::string::npos ? old.size() : to + 1;
        std::vector<std::filesystem::path> files;
        std::filesystem::path folder;
        for (const std::string& name : picture_names(std::string_view(old).substr(from, to - from))) {
            if (text.find("src=\"" + name + "\"") != std::string::npos) continue;
            if (folder.empty()) folder = caret_parts_folder();
            if (folder.empty()) break;
            files.push_back(folder / name);
        }
        dropped = ReadPartFiles(files);
        for (const undo_part_file& f : dropped) {
            if (!f.present) continue;
            std::error_code ec;
            std::filesystem::remove(f.path, ec);
        }
        merge_part_files(keptParts_, dropped);
    }
    const int applied = ApplyEdit(text, fail_message);
    if (applied != 1 && !dropped.empty()) {
        write_part_files(dropped);
        std::erase_if(keptParts_, [&](const undo_part_file& k) {
            return std::any_of(dropped.begin(), dropped.end(), [&](const undo_part_file& d) { return d.path == k.path; });
        });
    }
    return applied;
}

std::vector<undo_part_file> CEditCommands::ReadPartFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<undo_part_file> out;
    std::string msg;
    for (const std::filesystem::path& p : files) {
        undo_part_file f;
        f.path = p.string();
        f.present = path_kind_nofollow(p) == PATH_FILE && read_file_nofollow(p, f.bytes, msg) == 0;
        if (!f.present) f.bytes.clear();
        out.push_back(std::move(f));
    }
    return out;
}

void CEditCommands::FilePartFiles(const std::vector<undo_part_file>& before) {
    if (before.empty()) return;
    std::vector<std::filesystem::path> paths;
    for (const undo_part_file& f : before) paths.emplace_back(f.path);
    const std::vector<undo_part_file> now = ReadPartFiles(paths);
    // An object's picture or document the edit changed is a change of the
    // worksheet also where its text stayed the same (a figure redrawn at
    // its size).
    if (!same_part_files(now, before)) MarkTextChanged();
    merge_part_files(history_.current_flags().parts, now);
    if (history_.undo_count() > 0) merge_part_files(history_.undo_flags().parts, before);
}

void CEditCommands::KeepPartFiles(const std::filesystem::path& part) {
    std::vector<std::filesystem::path> files;
    for (const char* extension : {".zqe", ".zqd", ".emf", ".txt"}) {
        std::filesystem::path p = part;
        files.push_back(p.replace_extension(extension));
    }
    // An edit opened again on the same part (after a picture that did not
    // fit) keeps the files the first opening found.
    for (undo_part_file& f : ReadPartFiles(files))
        if (std::none_of(keptParts_.begin(), keptParts_.end(), [&](const undo_part_file& g) { return g.path == f.path; }))
            keptParts_.push_back(std::move(f));
}

void StripRangeMarkers(std::string& text) {
    for (std::string_view m : {kMarkPend, kMarkRepS, kMarkRepE}) {
        std::size_t from = text.find(m);
        if (from == std::string::npos) continue;
        std::size_t to = from;
        while (from < text.size()) {
            if (text.compare(from, m.size(), m) == 0) {
                from += m.size();
                continue;
            }
            text[to++] = text[from++];
        }
        text.resize(to);
    }
}

void CEditCommands::attach(const edit_commands_env& env) {
    env_ = env;
    if (env_.doc) env_.doc->env.worksheet_text_copy = &seed_;
}

void CEditCommands::ShowMessage(int number) const {
    const std::string text(message_text(number));
    if (env_.show)
        env_.show(text);
    else if (env_.doc)
        env_.doc->show(text);
}

void CEditCommands::take_seed() {
    if (seed_.empty()) return;
    if (history_.current_empty()) history_.set_current(ucs2_to_utf8(seed_));
    seed_.clear();
}

void CEditCommands::file(std::string_view text) {
    std::string copy(text);
    file_taking(copy);
}

void CEditCommands::file_taking(std::string& text, const undo_text_runs* runs) {
    take_seed();
    const bool filed = !history_.current_empty();
    if (runs)
        history_.file_taking(text, *runs);
    else
        history_.file_taking(text);
    if (env_.print_env && env_.print_env->undo) PrintUndoOnCommit(*env_.print_env->undo);
    if (!filed) return;
    // A state filed over the one before is a change of the worksheet,
    // whichever command made it and however it stored its text: the title
    // shows the mark and closing asks before the change is lost. A state
    // that holds the same worksheet (the caret moved, a frame written out
    // anew) leaves the mark as it was, so that the question at closing is
    // never about nothing. (A command rolled back keeps the mark: a
    // question too many loses nothing.)
    if (!history_.newest_undo_keeps_current()) MarkTextChanged();
    if (skipAnswerPrintRebuild == 1)
        skipAnswerPrintRebuild = 0;
    else if (env_.rebuild_answer_print)
        env_.rebuild_answer_print();
}

int CEditCommands::PushUndo(std::string& text, std::string& msg) {
    msg.clear();
    EscapeUnknownTags(text);
    if (text.empty()) return 0;
    file(text);
    return 0;
}

void CEditCommands::MarkCurrentSnapshot(std::string_view text, const undo_snapshot_marks& marks) {
    take_seed();
    history_.set_current(text);
    history_.current_flags().marks = marks;
}

void CEditCommands::MarkTextChanged() {
    MarkWorksheetChanged();
    if (env_.text_changed) env_.text_changed();
}

void CEditCommands::ClearUndo() {
    // The states the history lets go marked the worksheet when they were
    // filed, and a save since took that mark away: a new history is no
    // change of the worksheet.
    if (env_.doc) env_.doc->m_textSnapshotTaken = 0;
    history_.clear();
    seed_.clear();
    treeUndo_.clear();
    PushTreeSnapshot(env_.doc ? env_.doc->m_workingState.tree : CTreeRec{});
    if (env_.print_env && env_.print_env->undo) PrintUndoOnClear(*env_.print_env->undo);
}

void CEditCommands::PushTreeSnapshot(const CTreeRec& record) {
    treeRedo_.clear();
    if (currentTree_) treeUndo_.push_back(currentTree_);
    currentTree_ = std::make_shared<CTreeRec>();
    currentTree_->Copy(record);
}

int CEditCommands::Compose() {
    if (!env_.doc) return -1;
    if (env_.compose) return env_.compose();
    const worksheet_view_state* view = env_.view;
    const bool by_view = view && (view->display_state == 3 || view->work_mode == WORK_MODE_ANSWER_SHEET);
    if (by_view && env_.recompose_view) return env_.recompose_view();
    static const varno_style no_style;
    return env_.doc->Recompose(view ? view->display_state : 2, env_.style ? *env_.style : no_style, 0);
}

int CEditCommands::StoreCommandText(std::string_view text) {
    if (!env_.doc) return 0;
    // The state before the command must be on the history for the undo
    // and the rollback, even when no composition seeded it.
    take_seed();
    if (history_.current_empty() && env_.doc->m_xmlText) history_.set_current(*env_.doc->m_xmlText);
    return env_.doc->SetXmlText(text);
}

int CEditCommands::ApplyEdit(std::string& text, int fail_message) {
    return ApplyEdit(text, [fail_message](int) { return fail_message; });
}

int CEditCommands::ApplyEdit(std::string& text, const std::function<int(int result)>& fail_message) {
    return apply_edit(text, fail_message, nullptr);
}

int CEditCommands::ApplyEdit(std::string& text, int fail_message, const typed_span& typed) {
    return apply_edit(text, [fail_message](int) { return fail_message; }, &typed);
}

int CEditCommands::apply_edit(std::string& text, const std::function<int(int result)>& fail_message,
                              const typed_span* typed) {
    if (!env_.doc) return 0;
    // The text around a keystroke's typed bytes needs no escape: only they
    // (and the "<" before them, which reads into them) are looked at.
    // A keystroke typed over its frame alone tells the pieces its text is
    // made of around the typed bytes, while no escape changed it: the
    // history compares only what lies between the pieces it shares with
    // the text before.
    std::optional<undo_text_runs> runs;
    if (typed && typed->plain && typed->front + typed->back <= text.size()) {
        if (EscapeUnknownTagsIn(text, typed->front, text.size() - typed->back) == 0)
            runs = undo_text_runs{typed->front_pieces, typed->back_pieces};
    } else {
        EscapeUnknownTags(text);
    }
    if (StoreCommandText(text) != 1) return 0;
    // The view's marking of the changed frames takes the runs as the
    // history does.
    if (runs) env_.doc->tell_text_runs(*runs);
    // A keystroke's text is no use to its maker afterwards: the history
    // takes its buffer.
    if (typed) file_taking(text, runs ? &*runs : nullptr);
    else file(text);
    // A command with a message of its own shows that alone; one without
    // shows the composition's (M0115, as the view does).
    const bool own_message = bool(env_.compose_for_command);
    if (const int result = own_message ? (env_.compose_for_command() == 0 ? 0 : -1) : Compose(); result != 0) {
        if (env_.doc->env.ctx) env_.doc->env.ctx->full_recompose = 1;
        if (const int message = fail_message ? fail_message(result) : 0) ShowMessage(message);
        else if (own_message) ShowMessage(115);
        step(HISTORY_UNDO, true);
        return 0;
    }
    // An object edit's part files: the state before keeps them as the edit
    // began, this one as the edit left them.
    if (!keptParts_.empty()) {
        FilePartFiles(keptParts_);
        keptParts_.clear();
    }
    if (env_.redraw) env_.redraw();
    return 1;
}

int CEditCommands::Undo(std::string& msg) {
    msg.clear();
    return step(HISTORY_UNDO, true) == 1 ? 0 : -1;
}

int CEditCommands::Undo() {
    return step(HISTORY_UNDO, false);
}

int CEditCommands::Redo() {
    return step(HISTORY_REDO, false);
}

// One state back (HISTORY_UNDO) or forward. The state is stored and
// composed before anything else changes; when it does not compose the
// text of the press comes back, except for a rollback, which keeps the
// state before the failed command (the last that composed).
int CEditCommands::step(int mode, bool rollback) {
    take_seed();
    const bool back = mode == HISTORY_UNDO;
    if ((back ? history_.undo_count() : history_.redo_count()) == 0 || !env_.doc) return 0;
    // Files kept by an object edit that was not applied belong to the
    // state being left: an edit begun after this step keeps its own.
    if (!rollback) keptParts_.clear();
    CPrintDoc& doc = *env_.doc;
    const undo_state_flags entered = back ? history_.undo_flags() : history_.redo_flags();
    const bool left_tree = history_.current_flags().tree_changed;
    const bool left_print_table = history_.current_flags().print_table_changed;

    // The state as it was filed; the history steps onto exactly this text,
    // whose neighbours are kept as their differences to it.
    std::string restored = back ? history_.previous_text() : history_.next_text();
    const worksheet_view_state* view = env_.view;
    const bool answer_states = view && (view->display_state == 3 || view->work_mode == WORK_MODE_ANSWER_SHEET);
    if (!answer_states && env_.update_number_runs) env_.update_number_runs(restored, mode, entered.marks);
    // The formula and figure objects are fitted on a copy: the document
    // stores and composes the fitted text, the history keeps the state.
    // The part files of the state first: the objects are fitted to their
    // pictures.
    const bool parts_change = !entered.parts.empty() && part_files_differ_from_disk(entered.parts);
    write_part_files(entered.parts);
    std::string stored = restored;
    const bool has_objects = restored.find("<mobj") != std::string::npos || restored.find("<dobj") != std::string::npos;
    if (env_.fit_objects && has_objects) env_.fit_objects(stored);

    std::string pressed = doc.m_xmlText.value_or(std::string());
    const bool heads_changed = print_heads_differ(pressed, stored);
    const int failed = back ? kUndoFailed : kRedoFailed;
    if (doc.SetXmlText(stored) != 1) {
        write_part_files(history_.current_flags().parts);
        ShowMessage(failed);
        return 0;
    }
    // The restored state is no edit of the one shown: its frames' edit flags
    // do not tell which frames differ, so the document's own composition
    // keeps no frame's layout. A composition through the view compares the
    // restored text with the one it shows frame by frame and composes the
    // frames that differ.
    if (doc.env.ctx && !env_.compose) doc.env.ctx->full_recompose = 1;
    if (Compose() != 0) {
        if (doc.env.ctx) doc.env.ctx->full_recompose = 1;
        if (!rollback) {
            write_part_files(history_.current_flags().parts);
            doc.SetXmlText(pressed);
            Compose();
            ShowMessage(failed);
            return 0;
        }
    }

    // Stored and composed: the history, the print table and the tree follow.
    if (back)
        history_.step_back();
    else
        history_.step_forward();
    // Undo and Redo change the worksheet as any command does, unless the
    // step left it as it was (over a command that changed nothing of it).
    const bool kept = back ? history_.newest_redo_keeps_current() : history_.newest_undo_keeps_current();
    if (!kept || parts_change) MarkTextChanged();
    else if (entered.print_table_changed || left_print_table || entered.tree_changed || left_tree)
        MarkWorksheetChanged();
    step_print_table(mode);
    step_tree(mode, left_tree, entered.tree_changed);
    if (heads_changed && env_.print_heads_changed) env_.print_heads_changed();
    if (fcmini_ctx* ctx = doc.env.ctx) {
        ctx->anchor_rec.x = ctx->anchor_rec.y = 0;
        ctx->caret_rec.x = ctx->caret_rec.y = 0;
    }
    if (env_.redraw) env_.redraw();
    // A picture put back may differ from the one shown while the text is
    // the same (a figure edited at its size): no page recomposes for it, so
    // the pages are drawn again from the pictures.
    if (!entered.parts.empty() && env_.repaint) env_.repaint();
    return 1;
}

void CEditCommands::step_print_table(int mode) {
    if (!env_.prints || !env_.print_env || !env_.print_env->undo) return;
    // The state just left is the newest of the other side.
    undo_state_flags& left = mode == HISTORY_UNDO ? history_.redo_flags() : history_.undo_flags();
    undo_state_flags& entered = history_.current_flags();
    if (mode == HISTORY_UNDO)
        PrintUndoOnUndo(*env_.prints, *env_.print_env->undo, entered.print_table_changed, left.print_table_changed,
                        *env_.print_env);
    else
        PrintUndoOnRedo(*env_.prints, *env_.print_env->undo, entered.print_table_changed, left.print_table_changed,
                        *env_.print_env);
}

void CEditCommands::step_tree(int mode, bool left_tree, bool entered_tree) {
    bool moved = false;
    if (mode == HISTORY_UNDO) {
        if (left_tree && !treeUndo_.empty()) {
            if (currentTree_) treeRedo_.push_back(currentTree_);
            currentTree_ = treeUndo_.back();
            treeUndo_.pop_back();
        }
        moved = left_tree || entered_tree;
    } else {
        if (entered_tree && !treeRedo_.empty() && currentTree_) {
            treeUndo_.push_back(currentTree_);
            currentTree_ = treeRedo_.back();
            treeRedo_.pop_back();
        }
        moved = entered_tree;
    }
    if (moved && currentTree_) {
        if (env_.doc) env_.doc->m_workingState.tree.Copy(*currentTree_);
        if (env_.restore_tree) env_.restore_tree(*currentTree_, mode);
    }
}
