/*
 * Turns a list of formula parts into archive bytes and back, in memory or through a file. Both
 * directions run the same serialize method of a short-lived list object, which holds the part
 * pointers only for the length of the call. Reading notes the formula state, builds the parts,
 * checks the tree and then the parts, and only after that appends them to the caller's list. The
 * file functions wrap the byte functions and add a size limit and messages.
 */
#include "editors/formula/input/part_lists.h"

#include "editors/figure/figure_base_string.h"
#include "editors/figure/figure_transfer.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_container.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_store.h"
#include "platform/files/file_io.h"

namespace {

// The list of parts in the class library's list form.
class part_list : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    std::vector<CEPart*> parts;
    void serialize(arc_archive& ar) override {
        if (ar.is_storing()) {
            ar.put_count(uint32_t(parts.size()));
            for (CEPart* p : parts)
                ar.put_object(p);
            return;
        }
        const uint32_t n = ar.get_count(2);
        // A null entry is skipped, so the list can end up shorter than the count that was read.
        for (uint32_t i = 0; i < n; ++i)
            if (auto* p = ar.get<CEPart>(CEPart::klass)) parts.push_back(p);
    }
    void release_owned() override { parts.clear(); }
    void owned_objects(std::vector<arc_object*>& out) const override { out.insert(out.end(), parts.begin(), parts.end()); }
};
const arc_class part_list::klass{"CObList", 0, nullptr, nullptr};

constexpr size_t kMaxPartFile = size_t(16) << 20;

// A part that may stand in a box: no end mark, no top of a tree.
bool insertable(const CEPart* p) {
    return p->GetKind() != kPartKindEndMark && p->GetSubKind() != kSubKindQuestion && !p->GetParent();
}

}  // namespace

std::vector<uint8_t> zs_store_part_list(const std::vector<CEPart*>& parts) {
    part_list list;
    list.parts = parts;
    std::vector<uint8_t> out;
    arc_archive ar(&out, formula_registry());
    list.serialize(ar);
    list.parts.clear();
    return out;
}

bool zs_read_part_list(const std::vector<uint8_t>& bytes, std::vector<CEPart*>& out) {
    // Taken before any reading: a refusal restores all of it, a success only the school type.
    zm_formula_state state;
    part_list list;
    bool ok = false;
    try {
        arc_archive ar(bytes, formula_registry());
        list.serialize(ar);
        std::vector<arc_object*> made = ar.take_created(), unreached;
        ok = arc_check_tree(&list, made, unreached);
        for (CEPart* p : list.parts)
            ok = ok && insertable(p) && formula_after_load(p);
        if (!ok) {
            // The listed parts are deleted through made, so the list drops its pointers first.
            list.release_owned();
            arc_delete_objects(made);
        } else {
            arc_delete_objects(unreached);
        }
    } catch (const arc_error&) {
        ok = false;
    }
    // The attributes the reading made and nothing took go; the school type
    // and the rest that reading may change come back.
    CECharacterAttributeManager::DeleteAttributes();
    if (!ok) {
        state.restore();
        return false;
    }
    SetCurrentSchoolType(state.school);
    // Appended, so parts the caller already had in out stay in front.
    out.insert(out.end(), list.parts.begin(), list.parts.end());
    list.parts.clear();
    return true;
}

void zs_delete_parts(std::vector<CEPart*>& parts) {
    // A part with a parent belongs to that parent and is left alone; the list is emptied either
    // way.
    for (CEPart* p : parts)
        if (p && !p->GetParent()) delete p;
    parts.clear();
}

int zs_write_part_file(const std::filesystem::path& path, const std::vector<CEPart*>& parts, std::string& msg) {
    const std::vector<uint8_t> bytes = zs_store_part_list(parts);
    return write_file_atomic(path, std::string(bytes.begin(), bytes.end()), msg);
}

bool zs_read_part_file(const std::filesystem::path& path, std::vector<CEPart*>& out, std::string& msg) {
    std::string bytes;
    msg.clear();
    if (read_file_nofollow(path, bytes, msg) != 0) return false;
    // The limit is 16 * 1,048,576 = 16,777,216 bytes, and a file of exactly that size still
    // passes. An oversized file is refused before any part is built.
    if (bytes.size() > kMaxPartFile ||
        !zs_read_part_list(std::vector<uint8_t>(bytes.begin(), bytes.end()), out)) {
        msg = kZsMsgBadPartFile;
        return false;
    }
    return true;
}
