/*
 * Turns a formula document into the bytes of its part file and back. An open checks the file name,
 * takes the stream from the storage and has the header checked before the objects are read into a
 * group of their own, which replaces the document's objects only after the last check. A save
 * writes the same header and tree in the same order. Both directions share one class registry and
 * a store context that carries the version. Reading also changes shared formula settings, which a
 * guard puts back on failure.
 */
#include "editors/control/formula_document.h"

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_transfer.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_store.h"
#include "platform/storage/storage.h"

namespace {

// The classes of a part file: the formula model's, and of the figure
// model's the formula figure with its group.
const arc_registry& part_file_registry() {
    static const arc_registry registry = [] {
        arc_registry r;
        r.add_all(formula_registry());
        r.add(ZmGroup::klass);
        r.add(ZmNumericString::klass);
        return r;
    }();
    return registry;
}

}  // namespace

formula_document::formula_document() {
    root.Add(ZmNumericString::New());
}

// Null when the root holds no formula, which a successful read can leave, since an empty root
// group is accepted.
ZmNumericString* formula_document::Formula() const {
    for (ZmObject* o : root.Children())
        if (auto* f = dynamic_cast<ZmNumericString*>(o)) return f;
    return nullptr;
}

int zqe_read_contents(formula_document& doc, const std::vector<uint8_t>& contents, bool opening,
                      std::string& msg) {
    msg.clear();
    // Must be taken before the attributes are deleted. Only failures after that point call
    // restore(); the header checks return with the shared state untouched.
    zm_formula_state guard;
    zm_store_context ctx;
    ctx.control_form = true;
    ctx.document = true;
    ctx.opening = opening;
    ctx.version = kFormulaFormatVersion;
    ZmGroup loaded;
    try {
        arc_archive ar(contents, part_file_registry());
        ar.context = static_cast<formula_store_context*>(&ctx);
        std::string tag = ar.get_string();
        ar.get_string();  // the separator
        std::string version = ar.get_string();
        int format = kZqeFormatVersion;
        // A bare "ZQE" counts as format 400. "ZQE401" is refused as newer, and so is a tag whose
        // number cannot be read, which is given 401.
        if (tag.size() > 3) {
            if (!zqd_version_number(tag, format)) format = kZqeFormatVersion + 1;
            tag.resize(3);
        }
        if (tag != "ZQE") {
            msg = kZqeMsgWrongFormat;
            return -1;
        }
        if (format > kZqeFormatVersion) {
            msg = kZqeMsgNewer;
            return -1;
        }
        if (!zqd_version_number(version, ctx.version)) {
            msg = kZqeMsgBroken;
            return -1;
        }
        if (ar.get_u32() != 0) {
            msg = kZqeMsgOleItems;
            return -1;
        }
        auto& manager = CECharacterAttributeManager::GetInstance();
        manager.DeleteAllAttributes();
        CECharacterAttributeManager::DeleteAttributes();
        if (!zm_read_tree(ar, loaded, ctx)) {
            guard.restore();
            msg = kZqeMsgBroken;
            return -1;
        }
    } catch (const arc_error&) {
        guard.restore();
        msg = kZqeMsgBroken;
        return -1;
    }
    if (!loaded.Children().empty() && !dynamic_cast<ZmNumericString*>(loaded.Children().front())) {
        loaded.DestroyChildren();
        guard.restore();
        msg = kZqeMsgBroken;
        return -1;
    }
    // No check can refuse the file from here on, so the old formula is let go only now.
    doc.root.DestroyChildren();
    doc.root.TakeChildren(loaded);
    return 0;
}

int zqe_open(formula_document& doc, const std::filesystem::path& path, std::string& msg) {
    msg.clear();
    std::string name = path.filename().string();
    // The comparison is case-sensitive and uses the last dot: "frm001.ZQE" is refused, while a
    // name without a dot is its own extension, so "zqe" passes.
    size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    if (ext != "zqe") {
        msg = kZqeMsgWrongFormat;
        return -1;
    }
    std::vector<uint8_t> contents;
    // The storage's text is compared word for word below; if its wording changed, a missing file
    // would be reported as broken.
    std::string why;
    if (stg_read_stream(path, "Contents", contents, why) != 0) {
        // A file that cannot be opened fails without a message; a compound
        // file without its stream is not a part file.
        if (why != "Cannot open file(stg_read_stream)") msg = kZqeMsgBroken;
        return -1;
    }
    return zqe_read_contents(doc, contents, true, msg);
}

std::vector<uint8_t> zqe_contents(const formula_document& doc, int version) {
    zm_store_context ctx;
    ctx.control_form = true;
    ctx.document = true;
    ctx.version = version;
    std::vector<uint8_t> out;
    arc_archive ar(&out, part_file_registry());
    ar.context = static_cast<formula_store_context*>(&ctx);
    // The tag stays at 400 for every version; only the "VER" string and the context's version
    // vary. For 110 the header takes 7 + 2 + 8 + 4 = 21 bytes.
    ar.put_string("ZQE400");
    ar.put_string(" ");
    ar.put_string("VER " + std::to_string(version));
    ar.put_u32(0);
    const_cast<ZmGroup&>(doc.root).Serialize(ar);
    return out;
}

int zqe_save(const formula_document& doc, const std::filesystem::path& path, std::string& msg, int version) {
    return stg_write_stream(path, "Contents", zqe_contents(doc, version), msg);
}
