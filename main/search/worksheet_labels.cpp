/*
 * Rewrites the numbers at the head of the worksheet tree's labels, working from the text each
 * label already has. The tree walk counts the ticked problems and passes their labels to the
 * relabelling functions, which strip the old prefix before they add a new one. Because a label is
 * both input and result, every prefix written here must be one the prefix search recognises, or a
 * second pass would stack numbers. Text blocks bypass this and get their whole label anew.
 */
#include "main/search/worksheet_labels.h"

#include <algorithm>

#include "platform/text/encoding.h"

namespace {

std::u16string worksheet_labels_wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

std::u16string number(int32_t n) {
    return worksheet_labels_wide(std::to_string(n));
}

bool digit19(char16_t c) {
    return c >= u'1' && c <= u'9';
}

std::u16string strip(const std::u16string& label, bool sub, bool& rewritable) {
    std::size_t end = 0;
    rewritable = FindLabelPrefix(label, sub, end);
    if (!rewritable) return label;
    // In "[12] 問題" end is 3, so the rest is " 問題" with its space, and the callers add none of
    // their own.
    return end > 0 ? label.substr(end + 1) : label;
}

}  // namespace

bool FindLabelPrefix(const std::u16string& label, bool sub_question, std::size_t& end) {
    end = 0;
    if (label.empty()) return false;
    if (sub_question) {
        std::size_t p = label.find(u')');
        if (p == std::u16string::npos) p = label.find(u'.');
        if (p != std::u16string::npos) end = p;
        return true;
    }
    const char16_t first = label[0];
    if (first == u'[') {
        // A label such as "[改]問題" has no digit after the bracket, so the bracket is kept as text
        // and end stays 0.
        if (label.size() > 1 && digit19(label[1])) {
            const std::size_t p = label.find(u']');
            if (p != std::u16string::npos) end = p;
        }
        return true;
    }
    if (digit19(first)) {
        const std::size_t p = label.find(u'.');
        if (p != std::u16string::npos) end = p;
        return true;
    }
    // A leading space is what remains once a number has been removed, so an unticked label can be
    // numbered again.
    return first == u' ';
}

std::u16string RelabelProblem(const std::u16string& label, bool numbering, int32_t n, int32_t style) {
    bool rewritable = false;
    const std::u16string rest = strip(label, false, rewritable);
    if (!rewritable) return label;
    if (!numbering) return rest;
    return (style == 1 ? number(n) + u"." : u"[" + number(n) + u"]") + rest;
}

std::u16string RelabelSubQuestion(const std::u16string& label, bool numbering, int32_t counter, int32_t n,
                                  int32_t style) {
    bool rewritable = false;
    const std::u16string rest = strip(label, true, rewritable);
    if (!rewritable) return label;
    if (!numbering) return rest;
    const std::u16string head = style == 1 ? number(counter) + u"." : u"(" + number(counter) + u")";
    // Tested before 問題, since a label with this mark can contain both and would lose the mark in
    // the next branch.
    if (rest.find(u"[改]") != std::u16string::npos) return head + u"[改]問題 " + number(n);
    if (rest.find(u"問題") != std::u16string::npos) return head + u" 問題 " + number(n);
    return head + u" オリジナル " + number(n);
}

void UpdateItemLabels(worksheet_tree& tree, const item_label_env& env) {
    const tree_handle root = tree.GetRootItem();
    if (root == kTreeNone) return;
    auto restarts = [&](int32_t print_index) {
        return print_index >= 0 && print_index < int32_t(env.numbering_kinds.size()) &&
               env.numbering_kinds[std::size_t(print_index)] == 1;
    };
    auto entry = [&](int32_t data) -> const Mondai* {
        if (!env.problems || data < 0) return nullptr;
        const std::size_t i = std::size_t(data / 1000);
        return i < env.problems->entries.size() ? &env.problems->entries[i] : nullptr;
    };
    int32_t counter = 0, blocks = 0;
    for (tree_handle pn = tree.GetChildItem(root); pn != kTreeNone; pn = tree.GetNextSiblingItem(pn)) {
        const int32_t id = print_id_of_node(tree.GetItemData(pn));
        const auto at = std::find(env.print_ids.begin(), env.print_ids.end(), id);
        int32_t print_index = at == env.print_ids.end() ? -1 : int32_t(at - env.print_ids.begin());
        if (restarts(print_index)) counter = 0;
        for (tree_handle p = tree.GetChildItem(pn); p != kTreeNone; p = tree.GetNextSiblingItem(p)) {
            const Mondai* m = entry(tree.GetItemData(p));
            const bool ticked = tree.GetCheck(p) != 0;
            // Text blocks leave the loop before counter is touched, so they use up no problem
            // number. Their own count runs on across the prints.
            if (m && m->id.starts_with("91")) {
                tree.SetItemText(p, ticked ? u"テキストブロック" + number(++blocks) : u"テキストブロック");
                continue;
            }
            if (ticked) {
                // An unticked opener never gets here, which is why the restart is also made at the
                // print node above.
                if (m && m->print_header_index >= 0) {
                    print_index = m->print_header_index;
                    if (restarts(print_index)) counter = 0;
                }
                ++counter;
                const bool own_start = print_index >= 0 && print_index < int32_t(env.numbering_kinds.size()) &&
                                       env.numbering_kinds[std::size_t(print_index)] == 0;
                // With a start of 5 the third ticked problem gets 5 + 3 - 1 = 7. The global start
                // needs both the flag and a print of kind 0; an unknown print falls back to
                // start_number.
                const int32_t start = env.global_numbering && own_start ? env.global_start_number : env.start_number;
                tree.SetItemText(p, RelabelProblem(tree.GetItemText(p), true, start + counter - 1, env.number_style));
            } else {
                tree.SetItemText(p, RelabelProblem(tree.GetItemText(p), false, 0, env.number_style));
            }
            int32_t subs = 0;
            for (tree_handle s = tree.GetChildItem(p); s != kTreeNone; s = tree.GetNextSiblingItem(s)) {
                const int32_t n = tree.GetItemData(s) % 1000;
                const bool st = tree.GetCheck(s) != 0;
                // The head counts ticked sub-questions only, while n is the fixed number from the
                // item data: 3005 gives 5, so the first ticked one can read "(1) 問題 5".
                tree.SetItemText(s, RelabelSubQuestion(tree.GetItemText(s), st, st ? ++subs : 0, n, env.number_style));
            }
        }
    }
}
