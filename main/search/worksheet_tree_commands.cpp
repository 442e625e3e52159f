/*
 * Carries out the edits a user makes on the worksheet tree: moving a problem or sub-question up or
 * down, dropping it elsewhere, deleting it, clearing the sheet and joining a print to the one
 * before. The tree nodes and the problem array are changed together, tied by the node data
 * (problem index times 1000 plus sub-question number) and by print_header_index, which holds a
 * print's table index on the problem that opens it and -1 on those behind it. A problem command
 * checks the move, may ask the user, marks the affected answer prints and has them rebuilt, then
 * passes print_header_index on and copies and deletes nodes. Commands that change something end by
 * setting flags in the shared environment for the print list and tree to be refreshed, and some
 * moves across prints rely on that refresh instead of moving the node.
 */
#include "main/search/worksheet_tree_commands.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "main/document/answer_merge.h"
#include "main/document/print_headers.h"
#include "main/search/result_tree.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// Decodes node data to the problem it belongs to: 2000 and 2003 both give entry 2. The root and
// the prints carry negative data and give null, as does an index beyond the array, so callers use
// null to mean "not a problem or sub-question".
Mondai* entry(tree_command_env& env, const worksheet_tree& t, tree_handle item) {
    if (item == kTreeNone || !env.problems) return nullptr;
    const int32_t data = t.GetItemData(item);
    if (data < 0) return nullptr;
    const std::size_t i = std::size_t(data / 1000);
    return i < env.problems->entries.size() ? &env.problems->entries[i] : nullptr;
}

bool is_print(const worksheet_tree& t, tree_handle item) {
    return item != kTreeNone && is_print_node_data(t.GetItemData(item));
}

// Problems and sub-questions both have data of 0 or more, so the parent decides: a problem hangs
// under a print, a sub-question under a problem.
bool is_problem(const worksheet_tree& t, tree_handle item) {
    return item != kTreeNone && t.GetItemData(item) >= 0 && is_print(t, t.GetParentItem(item));
}

tree_handle last_child(const worksheet_tree& t, tree_handle item) {
    tree_handle last = kTreeNone;
    for (tree_handle c = t.GetChildItem(item); c != kTreeNone; c = t.GetNextSiblingItem(c)) last = c;
    return last;
}

// Print ids and table indexes are different numbers: nodes and answer folders go by id,
// print_header_index by index. Gives -1 without a table or a match.
int32_t print_index_of_id(const PrintTable* prints, int32_t id) {
    if (!prints) return -1;
    for (int32_t i = 0; i < prints->count; ++i)
        if (prints->records[std::size_t(i)].print_id == id) return i;
    return -1;
}

// The print table index of a print item; the first print stands for -3.
int32_t print_index_of_item(const tree_command_env& env, const worksheet_tree& t, tree_handle print) {
    const int32_t found = print_index_of_id(env.prints, print_id_of_node(t.GetItemData(print)));
    if (found >= 0) return found;
    return t.GetItemData(print) == -3 ? 0 : -1;
}

std::u16string print_name(const tree_command_env& env, int32_t index) {
    if (!env.prints || index < 0 || index >= env.prints->count) return std::u16string(u"プリントNo.1");
    return SjisToWideString(env.prints->records[std::size_t(index)].print_name);
}

// With no callback set the answer counts as yes, so commands run unattended.
bool ask(tree_command_env& env, int message, const std::vector<std::u16string>& names) {
    return !env.ask || env.ask(message, names);
}

// Takes a table index and reports the print's id. An index out of range, such as the -1 of a
// failed search, is ignored, so callers pass search results on unchecked.
void mark_print(tree_command_env& env, int32_t index) {
    if (env.mark_answer_print && env.prints && index >= 0 && index < env.prints->count)
        env.mark_answer_print(env.prints->records[std::size_t(index)].print_id);
}

void rebuild_answers(tree_command_env& env) {
    if (env.rebuild_answer_prints) env.rebuild_answer_prints();
}

void follow_up(tree_command_env& env) {
    env.print_list_changed = true;
    env.tree_refresh = true;
}

// True for an only child; moving such a problem away leaves its print empty.
bool alone(const worksheet_tree& t, tree_handle item) {
    return t.GetPrevSiblingItem(item) == kTreeNone && t.GetNextSiblingItem(item) == kTreeNone;
}

// Asks M0267 for a problem alone in its print when its print index is at
// least `from`; false on Cancel.
bool confirm_lone(tree_command_env& env, tree_handle item, int32_t from, bool refresh_when_last) {
    worksheet_tree& t = *env.worksheet;
    Mondai* m = entry(env, t, item);
    // Nothing to ask: not a problem, not alone, or an index below `from`. With `from` 1 the opener
    // of print 0 goes without a question, with 0 it is asked about too; a problem holding -1 is
    // not asked about in either case.
    if (!m || !is_problem(t, item) || !alone(t, item) || m->print_header_index < from) return true;
    if (!ask(env, 267, {print_name(env, FindPrintOfItem(t, *env.problems, item))})) return false;
    if (refresh_when_last && t.GetNextSiblingItem(t.GetParentItem(item)) == kTreeNone) env.tree_refresh = true;
    return true;
}

// Recreates everything below `from` under `to`, with ticks, images, colours and expansion. The
// copies have new handles, so handles into the old subtree must not be kept once it is deleted.
void copy_subtree(worksheet_tree& t, tree_handle from, tree_handle to) {
    for (tree_handle c = t.GetChildItem(from); c != kTreeNone; c = t.GetNextSiblingItem(c)) {
        const tree_handle n = t.InsertItem(to, t.GetItemText(c), t.GetItemData(c));
        t.SetCheck(n, t.GetCheck(c));
        t.SetImage(n, t.GetImage(c));
        t.SetItemColor(n, t.GetItemColor(c));
        copy_subtree(t, c, n);
        t.Expand(n, t.IsExpanded(c));
    }
}

// Resets the texts but leaves the sub-question in its vector, so the numbers of the others, which
// the node data refers to, stay valid.
void free_sub_texts(mondai_sub& s) {
    for (frame_text* x : {&s.sub_q_header_text, &s.sub_q_body_text, &s.sub_q_footer_text, &s.sub_p_header_text,
                          &s.sub_p_body_text, &s.sub_p_footer_text, &s.sub_c_header_text, &s.sub_c_body_text,
                          &s.sub_c_footer_text})
        x->reset();
}

// Empties a problem's working parts folder (never following a link).
void empty_parts_folder(const tree_command_env& env, const Mondai& m) {
    const fs::path folder = problem_parts_folder(env.process_folder, m);
    // An empty path means the id or book did not yield a folder; stopping here keeps the deletion
    // below from running on it.
    if (folder.empty()) return;
    std::error_code ec;
    if (fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec)) return;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

// The entry of a problem leaving the worksheet.
void release_entry(tree_command_env& env, Mondai& m) {
    m.print_header_index = m.tree_order = m.print_position = -1;
    // Its line index goes: the next use reads the problem again.
    m.first_line = m.last_line = 0;
    m.frames_loaded = 0;
    // Must come before the id is cleared below, since the folder path is built from the id.
    empty_parts_folder(env, m);
    if (m.id.starts_with("90") || m.id.starts_with("91")) {
        m.id.clear();
    } else {
        m.doc_flag = m.doc_value_a = m.doc_value_b = 0;
    }
    FreeSubProblemBuffers(m);
}

// An object id of the form eight digits, "_frm", three digits: the only
// form whose part files are touched.
bool part_object_id(const char* id) {
    // The length test comes first so that the fixed positions below exist. "01000011_frm002"
    // passes: digits at 0 to 7, "_frm" at 8 to 11, digits at 12 to 14.
    if (!id || std::strlen(id) != 15 || std::strncmp(id + 8, "_frm", 4) != 0) return false;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14})
        if (id[i] < '0' || id[i] > '9') return false;
    return true;
}

// Walks an element, its following siblings and everything nested in them, and copies the Parts2
// version of each formula or figure part over the working one.
void restore_in(const TiXmlElement* e, const tree_command_env& env) {
    for (; e; e = e->NextSiblingElement()) {
        const char* name = e->Value();
        const bool formula = std::strcmp(name, "mobj") == 0, figure = std::strcmp(name, "dobj") == 0;
        const char* id = e->Attribute("id");
        if ((formula || figure) && id && part_object_id(id) && env.problems) {
            // "01000011_frm002" splits into problem "01000011" and file stem "frm002". The owner
            // is looked up from the object's own id, not from the sub-question being deleted.
            const std::string problem(id, 8), part(id + 9);
            const int32_t at = find_mondai(*env.problems, problem);
            if (at >= 0) {
                const Mondai& m = env.problems->entries[std::size_t(at)];
                const fs::path parts = problem_parts_folder(env.process_folder, m);
                const fs::path copies = problem_parts_folder(env.process_folder, m, "Parts2");
                std::error_code ec;
                for (const char* ext : {".emf", ".txt", ".wmf", formula ? ".zqe" : ".zqd"}) {
                    const fs::path target = parts / (part + ext), source = copies / (part + ext);
                    // Both files must already exist as regular files. symlink_status does not
                    // follow links, so a link on either side is skipped, and a missing working
                    // file is not created.
                    if (parts.empty() || !fs::is_regular_file(fs::symlink_status(target, ec)) ||
                        !fs::is_regular_file(fs::symlink_status(source, ec)))
                        continue;
                    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
                }
            }
        }
        restore_in(e->FirstChildElement(), env);
    }
}

// Reads a number from at most `max` leading characters and stops at the first non-digit: "012-3"
// with max 3 gives 12. Null, empty or non-numeric text gives -1, which matches no sub-question
// number.
int32_t leading_int(const char* s, std::size_t max) {
    if (!s) return -1;
    int32_t v = 0;
    const std::size_t n = std::min(std::strlen(s), max);
    if (std::from_chars(s, s + n, v).ec != std::errc()) return -1;
    return v;
}

}  // namespace

// Problem "01000011" of book "01000001" with parts "Parts2" gives
// process/01000001/Parts2/01000011_D. Ids starting with 90 or 91 live under Original and need no
// book. An unusable id or book gives an empty path, which callers must test before touching files.
fs::path problem_parts_folder(const fs::path& process, const Mondai& m, std::string_view parts) {
    if (process.empty() || !eight_digits(m.id)) return {};
    if (m.id.starts_with("90") || m.id.starts_with("91"))
        return process / "Original" / std::string(parts) / (m.id + "_D");
    if (!eight_digits(m.book_folder)) return {};
    return process / m.book_folder / std::string(parts) / (m.id + "_D");
}

// Parses the document text into a local tree used just to find the part ids; the document itself
// is not changed. Text that does not parse, or has no fctext root, restores nothing.
void RestorePartFiles(const tree_command_env& env, std::string_view problem_id, int32_t n) {
    TiXmlDocument doc;
    doc.Parse(env.document.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.Error() ? nullptr : doc.FirstChildElement("fctext");
    if (!root) return;
    int32_t id = 0;
    std::from_chars(problem_id.data(), problem_id.data() + problem_id.size(), id);
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        if (leading_int(e->Attribute("mondai-id"), 8) == id && leading_int(e->Attribute("seq"), 3) == n)
            restore_in(e->FirstChildElement(), env);
}

// Copies the item and its subtree behind `target`, or into it as first or last child, and returns
// the new handle. The original stays: the caller deletes it, and does so after checking for
// kTreeNone, so a failed insert loses nothing.
tree_handle MoveItem(worksheet_tree& t, tree_handle item, tree_handle target, bool as_child, bool at_end) {
    if (!t.IsItem(item) || !t.IsItem(target)) return kTreeNone;
    tree_handle n;
    if (as_child)
        n = t.InsertItem(target, t.GetItemText(item), t.GetItemData(item), at_end ? kTreeNone : kTreeFirst);
    else
        n = t.InsertItem(t.GetParentItem(target), t.GetItemText(item), t.GetItemData(item), target);
    if (n == kTreeNone) return n;
    t.SetCheck(n, t.GetCheck(item));
    t.SetImage(n, t.GetImage(item));
    t.SetItemColor(n, t.GetItemColor(item));
    copy_subtree(t, item, n);
    t.Expand(n, t.IsExpanded(item));
    return n;
}

// Walks back from the item to the nearest sibling that opens a print. With indexes 1, -1, -1 the
// third problem finds 1. Started on a sub-question it sees just its own problem's entry, so
// callers wanting the print pass the problem.
int32_t FindPrintOfItem(const worksheet_tree& t, const mondai_array& a, tree_handle item) {
    for (tree_handle i = item; i != kTreeNone; i = t.GetPrevSiblingItem(i)) {
        const int32_t data = t.GetItemData(i);
        if (data < 0 || std::size_t(data / 1000) >= a.entries.size()) continue;
        const int32_t p = a.entries[std::size_t(data / 1000)].print_header_index;
        if (p >= 0) return p;
    }
    return -1;
}

// Within a print the nodes are swapped; a first problem passes to the end of the previous print by
// a change of indexes alone, and the refresh flag covers the node. Returns -1 when nothing was
// done, including on Cancel.
int MoveProblemUp(tree_command_env& env, tree_handle x) {
    if (!env.worksheet || !env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    Mondai* mx = entry(env, t, x);
    if (!mx) return -1;
    const tree_handle prev = t.GetPrevSiblingItem(x), next = t.GetNextSiblingItem(x);
    if (!is_problem(t, x)) {
        // A sub-question moves within its problem only.
        if (prev == kTreeNone) return -1;
        const tree_handle before = t.GetPrevSiblingItem(prev);
        if (before == kTreeNone) {
            // Nodes can be inserted behind a sibling but not before one, so to make x first the
            // preceding item is moved behind it instead.
            if (MoveItem(t, prev, x, false, true) != kTreeNone) t.DeleteItem(prev);
        } else if (MoveItem(t, x, before, false, true) != kTreeNone) {
            t.DeleteItem(x);
        }
        follow_up(env);
        return 0;
    }
    if (prev != kTreeNone && t.GetItemData(prev) < 0) return -1;
    const tree_handle print = t.GetParentItem(x);
    const tree_handle prev_print = t.GetPrevSiblingItem(print);
    if (prev == kTreeNone && prev_print == kTreeNone) return -1;
    if (!confirm_lone(env, x, 0, true)) return -1;
    // Marking comes before the indexes change, because FindPrintOfItem reads them to tell which
    // print x is leaving.
    mark_print(env, FindPrintOfItem(t, *env.problems, x));
    if (prev == kTreeNone && prev_print != kTreeNone)
        mark_print(env, FindPrintOfItem(t, *env.problems, t.GetChildItem(prev_print)));
    rebuild_answers(env);

    const bool within = prev != kTreeNone;
    const tree_handle a = within ? prev : last_child(t, prev_print);
    // An empty previous print has no problem to hold its index, so it is taken from the print
    // node; x will then open that print.
    const int32_t remembered = !within && a == kTreeNone ? print_index_of_item(env, t, prev_print) : -1;
    Mondai* mn = entry(env, t, next);
    Mondai* ma = entry(env, t, a);
    if (mx->print_header_index >= 0) {
        // The next problem opens the print x leaves. With A(0) B(-1) | C(1) D(-1), moving C up
        // gives D 1 and C -1, so the order reads A B C | D.
        if (mn) mn->print_header_index = mx->print_header_index;
        if (within) {
            mx->print_header_index = ma ? ma->print_header_index : -1;
            if (ma) ma->print_header_index = -1;
        } else {
            mx->print_header_index = remembered;
        }
    } else if (ma) {
        // Trades places with the problem before: B(-1) moving over A(0) takes 0 and leaves A with
        // -1, so the index stays on the first problem.
        const int32_t old = mx->print_header_index;
        mx->print_header_index = ma->print_header_index;
        ma->print_header_index = old;
    }
    if (within) {
        const tree_handle before = t.GetPrevSiblingItem(a);
        if (before == kTreeNone) {
            if (MoveItem(t, a, x, false, true) != kTreeNone) t.DeleteItem(a);
        } else if (MoveItem(t, x, before, false, true) != kTreeNone) {
            t.DeleteItem(x);
        }
    }
    follow_up(env);
    return 0;
}

// Mirrors the upward move: a last problem goes to the front of the next print by its index, and
// its node is left to the refresh.
int MoveProblemDown(tree_command_env& env, tree_handle x) {
    if (!env.worksheet || !env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    Mondai* mx = entry(env, t, x);
    if (!mx) return -1;
    const tree_handle next = t.GetNextSiblingItem(x);
    if (!is_problem(t, x)) {
        if (next == kTreeNone) return -1;
        if (MoveItem(t, x, next, false, true) != kTreeNone) t.DeleteItem(x);
        follow_up(env);
        return 0;
    }
    const tree_handle next_print = t.GetNextSiblingItem(t.GetParentItem(x));
    if (next == kTreeNone && next_print == kTreeNone) return -1;
    // Asks from index 1 on, so a lone problem of the first print moves down without a question.
    if (!confirm_lone(env, x, 1, false)) return -1;
    mark_print(env, FindPrintOfItem(t, *env.problems, x));
    const tree_handle n = next != kTreeNone ? next : t.GetChildItem(next_print);
    if (n == kTreeNone) {
        // The next print is empty: the problem opens it.
        mx->print_header_index = print_index_of_item(env, t, next_print);
    } else {
        Mondai* mn = entry(env, t, n);
        const int32_t nx = mn ? mn->print_header_index : -1;
        // Crossing into the next print from behind its opener: with A(0) B(-1) | C(1), moving B
        // down gives B 1 and C -1, so B opens the second print.
        if (mx->print_header_index < 0 && nx >= 0) {
            mx->print_header_index = nx;
            mn->print_header_index = -1;
        } else if (mx->print_header_index >= 0) {
            if (nx >= 0) {
                // x was alone in its print and opens the next one in place of n; the print it
                // leaves has no opener afterwards.
                mx->print_header_index = nx;
                mn->print_header_index = -1;
            } else if (mn) {
                // Inside one print the index passes to the problem that becomes first: A(0) B(-1)
                // turns into B(0) A(-1).
                mn->print_header_index = mx->print_header_index;
                mx->print_header_index = -1;
            }
        }
    }
    // Marks the print x ends up in. The nodes have not moved yet, so for a problem that opens
    // nothing the search still walks from x's old place.
    mark_print(env, mx->print_header_index >= 0 ? mx->print_header_index : FindPrintOfItem(t, *env.problems, x));
    rebuild_answers(env);
    if (next != kTreeNone && MoveItem(t, x, next, false, true) != kTreeNone) t.DeleteItem(x);
    follow_up(env);
    return 0;
}

// Drops behind a problem or sub-question, or as the first problem of a print. A sub-question stays
// among its siblings, and prints and the root cannot be dragged because they have no entry.
int DropItem(tree_command_env& env, tree_handle s, tree_handle target) {
    if (!env.worksheet || !env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    if (!t.IsItem(s) || !t.IsItem(target) || s == target || t.GetParentItem(s) == target) return -1;
    // Refuses a target inside s itself; the subtree would be copied into itself and then deleted
    // along with the original.
    for (tree_handle p = t.GetParentItem(target); p != kTreeNone; p = t.GetParentItem(p))
        if (p == s) return -1;
    Mondai* ms = entry(env, t, s);
    if (!ms) return -1;
    const bool problem = is_problem(t, s);
    int result = -1;
    if (t.GetItemData(target) >= 0) {
        tree_handle to = target;
        if (problem && !is_problem(t, to)) to = t.GetParentItem(to);  // behind the sub-question's problem
        if (!problem && t.GetParentItem(to) != t.GetParentItem(s)) return -1;
        if (to == s) return -1;
        if (problem) {
            Mondai* mt = entry(env, t, to);
            // The direction comes from print_position, not from the nodes, and picks when the user
            // is asked and whether a refresh is requested for a last print left empty.
            const bool down = mt && ms->print_position <= mt->print_position;
            if (!confirm_lone(env, s, down ? 1 : 0, !down)) return -1;
            mark_print(env, FindPrintOfItem(t, *env.problems, s));
            mark_print(env, FindPrintOfItem(t, *env.problems, to));
            rebuild_answers(env);
            // s lands behind another problem and so cannot open a print; its index goes to its
            // successor. Dropping A on C in A(0) B(-1) C(-1) gives B 0 and A -1, in the order B C
            // A. A receiver that already opens a print keeps its own index.
            if (ms->print_header_index >= 0) {
                tree_handle receiver = t.GetNextSiblingItem(s);
                if (receiver == kTreeNone && down) receiver = t.GetChildItem(t.GetParentItem(to));
                Mondai* mr = receiver == s ? nullptr : entry(env, t, receiver);
                if (mr && mr->print_header_index < 0) mr->print_header_index = ms->print_header_index;
                ms->print_header_index = -1;
            }
        }
        if (MoveItem(t, s, to, false, true) != kTreeNone) {
            t.DeleteItem(s);
            result = 0;
        }
    } else if (is_print(t, target) && problem) {
        if (!confirm_lone(env, s, 1, false)) return -1;
        mark_print(env, FindPrintOfItem(t, *env.problems, s));
        mark_print(env, print_index_of_item(env, t, target));
        rebuild_answers(env);
        if (ms->print_header_index >= 0) {
            Mondai* mr = entry(env, t, t.GetNextSiblingItem(s));
            if (mr && mr->print_header_index < 0) mr->print_header_index = ms->print_header_index;
        }
        // The print's former first problem gives up the index before s takes it, so that two
        // problems do not claim the same print. The index is read from the print node, which also
        // works for an empty print.
        if (Mondai* first = entry(env, t, t.GetChildItem(target))) first->print_header_index = -1;
        ms->print_header_index = print_index_of_item(env, t, target);
        if (MoveItem(t, s, target, true, false) != kTreeNone) {
            t.DeleteItem(s);
            result = 0;
        }
    }
    follow_up(env);
    return result;
}

// Sends the root to the full clearing and a print to the joining command; the rest handles one
// problem or sub-question.
int DeleteTreeItem(tree_command_env& env, tree_handle c) {
    if (!env.worksheet || !env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    if (t.GetParentItem(c) == kTreeNone) return DeleteAllProblems(env);
    if (is_print(t, c)) return ReleasePrintBreak(env, c);
    Mondai* m = entry(env, t, c);
    if (!m) return -1;
    if (!confirm_lone(env, c, 1, true)) return -1;
    // A sub-question asks through its parent, since the search does not look beyond the siblings
    // it starts among.
    const int32_t print = FindPrintOfItem(t, *env.problems, is_problem(t, c) ? c : t.GetParentItem(c));
    mark_print(env, print);
    rebuild_answers(env);
    // The remainder is the sub-question number counted from 1, and 0 for a problem: 2003 is
    // sub-question 3 of entry 2.
    const int32_t n = t.GetItemData(c) % 1000;
    if (n > 0) {
        // The state array and the loaded sub-questions have separate bounds, so each is tested on
        // its own; frames that are not loaded may leave subs shorter.
        if (n <= kMaxSubProblems) m->sub_states[std::size_t(n - 1)] = 0;
        if (n <= int32_t(m->subs.size())) {
            mondai_sub& s = m->subs[std::size_t(n - 1)];
            s.order = s.committed_order = -1;
            free_sub_texts(s);
        }
        if (env.uncheck_result) env.uncheck_result(m->id, n);
        RestorePartFiles(env, m->id, n);
    } else {
        const tree_handle next = t.GetNextSiblingItem(c);
        // The successor must take over the print before release_entry sets this index to -1.
        if (Mondai* mn = entry(env, t, next); mn && m->print_header_index >= 0 && mn->print_header_index < 0)
            mn->print_header_index = m->print_header_index;
        // Copied because release_entry may clear the entry's id, while the test and callback below
        // still need it.
        const std::string id = m->id;
        release_entry(env, *m);
        if (!(id.starts_with("90") || id.starts_with("91")) && env.uncheck_result) env.uncheck_result(id, 0);
    }
    t.DeleteItem(c);
    follow_up(env);
    return 0;
}

// Asks once, then empties the problems, headers, answer folders, print table and tree, and builds
// a new root showing zero problems.
int DeleteAllProblems(tree_command_env& env) {
    if (!env.worksheet || !env.problems) return -1;
    if (!ask(env, 31, {})) return -1;
    worksheet_tree& t = *env.worksheet;
    const tree_handle root = t.GetRootItem();
    if (root != kTreeNone)
        for (tree_handle pn = t.GetChildItem(root); pn != kTreeNone; pn = t.GetNextSiblingItem(pn))
            for (tree_handle p = t.GetChildItem(pn); p != kTreeNone; p = t.GetNextSiblingItem(p))
                if (Mondai* m = entry(env, t, p)) release_entry(env, *m);
    if (env.uncheck_result) env.uncheck_result(std::string(), 0);
    if (env.headers) env.headers->titles.clear();
    if (env.prints) {
        std::error_code ec;
        for (int32_t i = 0; i < env.prints->count; ++i) {
            char three[8];
            // Folder names are the print id padded to three digits, 7 giving 007. The ids come
            // from the table, so the folders must go before it is cleared.
            std::snprintf(three, sizeof three, "%03d", env.prints->records[std::size_t(i)].print_id);
            if (!env.process_folder.empty()) fs::remove_all(env.process_folder / "AnswerPrint" / three, ec);
        }
        ClearPrintTable(*env.prints);
        AddPrint(u"", *env.prints, true, true, false, env.print_env);
    }
    // Makes the handles gathered above invalid, so it waits until the entries have been released
    // through them.
    t.DeleteAllItems();
    const tree_handle fresh = t.InsertItem(kTreeNone, all_problems_text(0), -1);
    t.SetImage(fresh, TREE_IMAGE_PRINT);
    follow_up(env);
    return 0;
}

// Joins a print to the one before it, so the first print is refused. The nodes stay as they are
// and the refresh flag covers them; the work is in the table and the indexes.
int ReleasePrintBreak(tree_command_env& env, tree_handle p) {
    if (!env.worksheet || !env.problems) return -1;
    worksheet_tree& t = *env.worksheet;
    if (!is_print(t, p) || t.GetPrevSiblingItem(p) == kTreeNone) return -1;
    int32_t b = print_index_of_id(env.prints, print_id_of_node(t.GetItemData(p)));
    if (b < 0) b = 0;
    const tree_handle prev = t.GetPrevSiblingItem(p);
    const int32_t prev_index = print_index_of_item(env, t, prev);
    // A print with problems asks M0279, an empty one M0375; Cancel leaves everything unchanged.
    if (t.ItemHasChildren(p) ? !ask(env, 279, {print_name(env, prev_index)})
                             : !ask(env, 375, {print_name(env, b), print_name(env, prev_index)}))
        return -1;
    mondai_array& a = *env.problems;
    // Which entry opens which print, then the print at b taken out.
    int32_t slots = env.prints ? env.prints->count : 0;
    // Widens the list to the highest index in use, so that the writes below stay in range even
    // when an entry points past the table.
    for (const Mondai& m : a.entries) slots = std::max(slots, m.print_header_index + 1);
    std::vector<int32_t> opener(std::size_t(std::max(slots, 0)), -1);
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].print_header_index >= 0) opener[std::size_t(a.entries[i].print_header_index)] = int32_t(i);
    // Taking out slot b moves later prints down by one: openers 0, 3, 5 with b = 1 become 0, 5, so
    // entry 5 will open print 1 and entry 3 none.
    if (b < int32_t(opener.size())) opener.erase(opener.begin() + b);
    if (env.headers && b < int32_t(env.headers->titles.size())) {
        // A single title is blanked instead of removed, so the list does not become empty.
        if (env.headers->titles.size() == 1)
            env.headers->titles[0] = PrintHeader{};
        else
            env.headers->titles.erase(env.headers->titles.begin() + b);
    }
    if (env.prints && b >= 1 && b < env.prints->count) {
        PrintHeaderSet scratch;
        if (!env.process_folder.empty())
            MergeAnswerPrintParts(*env.prints, b, env.process_folder, env.headers ? *env.headers : scratch);
        ShiftPrintRecords(-1, b + 1, *env.prints);
        --env.prints->count;
    }
    if (Mondai* first = entry(env, t, t.GetChildItem(p))) {
        first->print_header_index = -1;
        // If the previous print is empty, the first problem joining it becomes its opener. That
        // print's slot in the list is -1, so the loop below does not overwrite this.
        if (!t.ItemHasChildren(prev) && prev_index >= 0) first->print_header_index = prev_index;
    }
    // Writes the new positions back to the remaining openers. The joined print's opener is no
    // longer in the list and keeps what was set above.
    for (std::size_t j = 0; j < opener.size(); ++j)
        if (opener[j] >= 0) a.entries[std::size_t(opener[j])].print_header_index = int32_t(j);
    follow_up(env);
    return 0;
}
