/*
 * Keeps a tree of items in one vector, where a handle is an index and parents, children and
 * siblings are linked by handles. Deleted slots go on a free list and are handed out again by
 * later insertions. The accessors resolve their handle through at(), so an unknown or deleted
 * handle reads as a default and writes nothing. Inserting, deleting and sorting keep the links,
 * the top-level ends and the live count in step, and validate checks that they agree.
 */
#include "main/search/records/worksheet_tree.h"

#include <algorithm>

namespace {

const std::u16string kNoText;

}  // namespace

// The pointer is into nodes_ and holds only until an insertion grows the vector. Negative handles,
// which include kTreeNone and kTreeFirst, give null.
worksheet_tree::node* worksheet_tree::at(tree_handle item) {
    if (item < 0 || static_cast<std::size_t>(item) >= nodes_.size()) return nullptr;
    node& n = nodes_[static_cast<std::size_t>(item)];
    return n.used ? &n : nullptr;
}

const worksheet_tree::node* worksheet_tree::at(tree_handle item) const {
    return const_cast<worksheet_tree*>(this)->at(item);
}

bool worksheet_tree::IsItem(tree_handle item) const {
    return at(item) != nullptr;
}

tree_handle worksheet_tree::InsertItem(tree_handle parent, std::u16string_view text, int32_t data,
                                       tree_handle after) {
    node* p = parent == kTreeNone ? nullptr : at(parent);
    if (parent != kTreeNone && !p) return kTreeNone;
    const node* a = after == kTreeNone ? nullptr : at(after);
    // A sibling under another parent would tie two child chains together, so it is ignored and the
    // item goes to the end.
    if (a && a->parent != parent) a = nullptr, after = kTreeNone;
    if (!a && after != kTreeFirst) after = kTreeNone;  // an unknown sibling: at the end

    tree_handle h;
    if (!free_.empty()) {
        // The slot freed last is reused first, so a handle kept after its deletion can come to
        // name a different item.
        h = free_.back();
        free_.pop_back();
    } else {
        h = static_cast<tree_handle>(nodes_.size());
        nodes_.emplace_back();
    }
    p = parent == kTreeNone ? nullptr : at(parent);  // the vector may have moved
    node& n = nodes_[static_cast<std::size_t>(h)];
    n = node();
    n.used = true;
    n.parent = parent;
    n.text = std::u16string(text);
    n.data = data;
    // Top-level items have no parent node, so the class's own ends stand in for first and last;
    // the branches below then serve both cases.
    tree_handle& first = p ? p->first : top_first_;
    tree_handle& last = p ? p->last : top_last_;
    if (after == kTreeFirst) {
        n.next = first;
        if (first != kTreeNone)
            nodes_[static_cast<std::size_t>(first)].prev = h;
        else
            last = h;
        first = h;
    } else if (after == kTreeNone) {
        n.prev = last;
        if (last != kTreeNone)
            nodes_[static_cast<std::size_t>(last)].next = h;
        else
            first = h;
        last = h;
    } else {
        // Inserting 7 after 4 in the chain 4, 5 sets 4.next = 7, 7.prev = 4, 7.next = 5 and 5.prev
        // = 7; after the last child, the parent's last moves instead.
        node& before = nodes_[static_cast<std::size_t>(after)];
        n.prev = after;
        n.next = before.next;
        if (before.next != kTreeNone)
            nodes_[static_cast<std::size_t>(before.next)].prev = h;
        else
            last = h;
        before.next = h;
    }
    ++live_;
    return h;
}

// Closes the gap in the sibling chain or moves the parent's ends, and leaves the item's own
// children attached. The handle must be live, as it is not checked here.
void worksheet_tree::unlink(tree_handle item) {
    node& n = nodes_[static_cast<std::size_t>(item)];
    node* p = n.parent == kTreeNone ? nullptr : at(n.parent);
    tree_handle& first = p ? p->first : top_first_;
    tree_handle& last = p ? p->last : top_last_;
    if (n.prev != kTreeNone)
        nodes_[static_cast<std::size_t>(n.prev)].next = n.next;
    else
        first = n.next;
    if (n.next != kTreeNone)
        nodes_[static_cast<std::size_t>(n.next)].prev = n.prev;
    else
        last = n.prev;
    n.prev = n.next = kTreeNone;
}

void worksheet_tree::release(tree_handle item) {
    // Iteratively, so that a deep tree cannot exhaust the stack.
    std::vector<tree_handle> stack{item};
    while (!stack.empty()) {
        tree_handle h = stack.back();
        stack.pop_back();
        node& n = nodes_[static_cast<std::size_t>(h)];
        // The children are collected before the slot is reset, because the reset wipes the link to
        // them.
        for (tree_handle c = n.first; c != kTreeNone; c = nodes_[static_cast<std::size_t>(c)].next)
            stack.push_back(c);
        n = node();
        free_.push_back(h);
        --live_;
    }
}

void worksheet_tree::DeleteItem(tree_handle item) {
    if (!at(item)) return;
    // Unlinking comes first: release resets the item's own links, and the neighbours would keep
    // pointing at a freed slot.
    unlink(item);
    release(item);
}

// Handles start again from 0 after this, so none from before may be kept.
void worksheet_tree::DeleteAllItems() {
    nodes_.clear();
    free_.clear();
    top_first_ = top_last_ = kTreeNone;
    live_ = 0;
}

tree_handle worksheet_tree::GetRootItem() const {
    return top_first_;
}

// kTreeNone gives no child here; the top level is reached through GetRootItem.
tree_handle worksheet_tree::GetChildItem(tree_handle item) const {
    const node* n = at(item);
    return n ? n->first : kTreeNone;
}

tree_handle worksheet_tree::GetNextSiblingItem(tree_handle item) const {
    const node* n = at(item);
    return n ? n->next : kTreeNone;
}

tree_handle worksheet_tree::GetPrevSiblingItem(tree_handle item) const {
    const node* n = at(item);
    return n ? n->prev : kTreeNone;
}

tree_handle worksheet_tree::GetParentItem(tree_handle item) const {
    const node* n = at(item);
    return n ? n->parent : kTreeNone;
}

bool worksheet_tree::ItemHasChildren(tree_handle item) const {
    return GetChildItem(item) != kTreeNone;
}

// An unknown handle gives 0, which is also the data of entry 0 without a sub-number; IsItem tells
// them apart.
int32_t worksheet_tree::GetItemData(tree_handle item) const {
    const node* n = at(item);
    return n ? n->data : 0;
}

void worksheet_tree::SetItemData(tree_handle item, int32_t data) {
    if (node* n = at(item)) n->data = data;
}

// The reference can point into nodes_, so copy the text before inserting items.
const std::u16string& worksheet_tree::GetItemText(tree_handle item) const {
    const node* n = at(item);
    return n ? n->text : kNoText;
}

void worksheet_tree::SetItemText(tree_handle item, std::u16string_view text) {
    if (node* n = at(item)) n->text = std::u16string(text);
}

int32_t worksheet_tree::GetCheck(tree_handle item) const {
    const node* n = at(item);
    return n ? n->check : 0;
}

// Only this item's mark changes; parents and children are not updated.
void worksheet_tree::SetCheck(tree_handle item, int32_t check) {
    if (node* n = at(item)) n->check = check;
}

int32_t worksheet_tree::GetImage(tree_handle item) const {
    const node* n = at(item);
    return n ? n->image : 0;
}

void worksheet_tree::SetImage(tree_handle item, int32_t image) {
    if (node* n = at(item)) n->image = image;
}

bool worksheet_tree::IsExpanded(tree_handle item) const {
    const node* n = at(item);
    return n && n->expanded;
}

void worksheet_tree::Expand(tree_handle item, bool expanded) {
    if (node* n = at(item)) n->expanded = expanded;
}

uint32_t worksheet_tree::GetItemColor(tree_handle item) const {
    const node* n = at(item);
    return n ? n->colour : 0;
}

void worksheet_tree::SetItemColor(tree_handle item, uint32_t colour) {
    if (node* n = at(item)) n->colour = colour;
}

// Pre-order with an explicit stack: for A with child A1, followed by B, the stack holds B, A, then
// B, A1, so the visits run A, A1, B. Handles waiting on the stack are not checked again, so visit
// must not delete items.
void worksheet_tree::Walk(tree_handle parent, const std::function<void(tree_handle, int)>& visit) const {
    if (parent != kTreeNone && !at(parent)) return;
    std::vector<std::pair<tree_handle, int>> stack;
    auto push_children = [&](tree_handle first, int depth) {
        // Pushed last to first, so that the first child is visited first.
        std::size_t mark = stack.size();
        for (tree_handle c = first; c != kTreeNone; c = nodes_[static_cast<std::size_t>(c)].next)
            stack.emplace_back(c, depth);
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
    };
    push_children(parent == kTreeNone ? top_first_ : at(parent)->first, 1);
    while (!stack.empty()) {
        auto [h, depth] = stack.back();
        stack.pop_back();
        visit(h, depth);
        push_children(nodes_[static_cast<std::size_t>(h)].first, depth + 1);
    }
}

tree_handle worksheet_tree::FindItemByData(int32_t data) const {
    tree_handle found = kTreeNone;
    Walk(kTreeNone, [&](tree_handle h, int) {
        // Walk cannot be stopped early, so the test on found keeps the first match from being
        // replaced by later ones.
        if (found == kTreeNone && nodes_[static_cast<std::size_t>(h)].data == data) found = h;
    });
    return found;
}

int worksheet_tree::validate(std::string& msg) const {
    int32_t seen = 0;
    std::vector<char> visited(nodes_.size(), 0);
    // Each sibling chain: prev links mirror next links, every member names
    // the parent, the chain ends at the parent's last child.
    auto check_chain = [&](tree_handle parent, tree_handle first, tree_handle last,
                           std::vector<tree_handle>& next_level) -> bool {
        tree_handle prev = kTreeNone;
        for (tree_handle c = first; c != kTreeNone;) {
            const node* n = at(c);
            if (!n) {
                msg = "item " + std::to_string(c) + " is linked but deleted";
                return false;
            }
            // Marking each slot once also ends a chain that loops: the second arrival returns
            // before the loop goes round again.
            if (visited[static_cast<std::size_t>(c)]) {
                msg = "item " + std::to_string(c) + " is linked twice";
                return false;
            }
            visited[static_cast<std::size_t>(c)] = 1;
            ++seen;
            if (n->parent != parent || n->prev != prev) {
                msg = "item " + std::to_string(c) + " has wrong parent or sibling links";
                return false;
            }
            next_level.push_back(c);
            prev = c;
            c = n->next;
        }
        if (prev != last) {
            msg = "the last child of " + std::to_string(parent) + " is wrong";
            return false;
        }
        return true;
    };
    std::vector<tree_handle> level, next_level;
    if (!check_chain(kTreeNone, top_first_, top_last_, level)) return -1;
    while (!level.empty()) {
        next_level.clear();
        for (tree_handle h : level) {
            const node& n = nodes_[static_cast<std::size_t>(h)];
            if (!check_chain(h, n.first, n.last, next_level)) return -1;
        }
        level.swap(next_level);
    }
    // A live item that no chain reaches shows up here, as does a wrong live count.
    if (seen != live_) {
        msg = std::to_string(live_) + " items counted, " + std::to_string(seen) + " linked";
        return -1;
    }
    return 0;
}

// The order given by less must be a strict weak one, and less must not insert items, since first
// and last can refer into nodes_.
void worksheet_tree::SortChildren(tree_handle parent, const std::function<bool(tree_handle, tree_handle)>& less) {
    node* p = parent == kTreeNone ? nullptr : at(parent);
    if (parent != kTreeNone && !p) return;
    tree_handle& first = p ? p->first : top_first_;
    tree_handle& last = p ? p->last : top_last_;
    std::vector<tree_handle> children;
    for (tree_handle c = first; c != kTreeNone; c = nodes_[static_cast<std::size_t>(c)].next) children.push_back(c);
    if (children.size() < 2) return;
    std::stable_sort(children.begin(), children.end(), less);
    // The links are rebuilt from the sorted list: order 5, 3, 4 gives item 3 the neighbours prev 5
    // and next 4, and the ends become 5 and 4.
    for (std::size_t i = 0; i < children.size(); ++i) {
        node& n = nodes_[static_cast<std::size_t>(children[i])];
        n.prev = i ? children[i - 1] : kTreeNone;
        n.next = i + 1 < children.size() ? children[i + 1] : kTreeNone;
    }
    first = children.front();
    last = children.back();
}
