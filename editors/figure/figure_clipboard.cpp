/*
 * Copies figures to a clipboard and back as serialized bytes under one registered format name.
 * Copy and Paste both pass through a ZmObjectList, which stores a count followed by the objects,
 * and both go to the port that zp_clipboard returns. Until Register has set a name, nothing is
 * copied or pasted.
 */
#include "editors/figure/figure_clipboard.h"

#include "editors/figure/figure_group.h"
#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/figure_transfer.h"
#include "editors/formula/formula_root.h"

namespace {

// Null selects the in-memory clipboard. The port is not owned, so it must outlive its use here.
zp_clipboard_port* g_port = nullptr;

}  // namespace

void ZmObjectList::Serialize(arc_archive& ar) {
    if (ar.is_storing()) {
        ar.put_count(uint32_t(children_.size()));
        for (ZmObject* o : children_)
            ar.put_object(o);
        return;
    }
    // Each object takes two bytes at least: a count beyond the bytes left
    // is damage, not a reason to allocate.
    uint32_t n = ar.get_count(2);
    // An object that reads as null is skipped, so the list may end up shorter than n.
    for (uint32_t i = 0; i < n; ++i)
        if (auto* o = ar.get<ZmObject>(ZmObject::klass)) children_.push_back(o);
}

bool zp_memory_clipboard::get(const std::string& name, std::vector<uint8_t>& out) {
    if (!has_format(name)) return false;
    out = bytes_;
    return true;
}

bool zp_memory_clipboard::set(const std::string& name, const std::vector<uint8_t>& bytes) {
    // There is a single slot: a new set replaces the earlier bytes even under another name.
    name_ = name;
    bytes_ = bytes;
    return true;
}

zp_clipboard_port& zp_clipboard() {
    static zp_memory_clipboard memory;
    return g_port ? *g_port : memory;
}

void zp_set_clipboard(zp_clipboard_port* port) {
    g_port = port;
}

int ZpClipboard::Register(const std::string& name) {
    // The first non-empty name stays; later calls return 0 and change nothing.
    if (!format_.empty()) return 0;
    format_ = name;
    return format_.empty() ? 0 : 1;
}

int ZpClipboard::GetFormatName(std::string& out) const {
    if (format_.empty()) return 0;
    out = format_;
    return 1;
}

int ZpClipboard::FillDataSource(std::vector<uint8_t>& out, const std::vector<ZmObject*>& list) const {
    if (format_.empty() || list.empty()) return 0;
    bool any_figure = false;
    for (ZmObject* o : list)
        if (o && o->GetTypeId() != ZmOleObject::kTypeId) any_figure = true;
    // Embedded objects alone would go as their client items' own data,
    // which this build has none of.
    if (!any_figure) return 0;
    zm_wait_cursor cursor;
    ZmObjectList holder;
    for (ZmObject* o : list)
        holder.Add(o);
    out = zm_store_object(holder, zm_bare_transfer_context());
    // The figures are only lent to the holder, so they are taken out before it is destroyed.
    holder.RemoveAll();
    return 1;
}

int ZpClipboard::Copy(const std::vector<ZmObject*>& list) {
    std::vector<uint8_t> bytes;
    if (FillDataSource(bytes, list) != 1) return 0;
    return zp_clipboard().set(format_, bytes) ? 1 : 0;
}

int ZpClipboard::CanPaste() const {
    return !format_.empty() && zp_clipboard().has_format(format_) ? 1 : 0;
}

int ZpClipboard::Paste(std::vector<ZmObject*>& list) {
    // Having nothing to paste returns 1 with the list unchanged, so 1 does not prove that figures
    // were added.
    if (format_.empty() || !zp_clipboard().has_format(format_)) return 1;
    std::vector<uint8_t> bytes;
    if (!zp_clipboard().get(format_, bytes)) return 0;
    int school = GetCurrentSchoolType();
    ZmObjectList read;
    bool ok = zm_load_object(read, bytes, zm_bare_transfer_context());
    // This cleanup and the return to the saved school type come before ok is tested, so they also
    // happen after a failed load.
    CECharacterAttributeManager::DeleteAttributes();
    SetCurrentSchoolType(school);
    if (!ok) return 0;
    for (ZmObject* o : read.Children())
        list.push_back(o);
    // The caller now holds these pointers, so the temporary list has to let go of them before it
    // is destroyed.
    read.RemoveAll();
    return 1;
}
