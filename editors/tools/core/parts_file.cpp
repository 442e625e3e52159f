#include "editors/tools/core/parts_file.h"

#include "editors/figure/figure_clipboard.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_transfer.h"
#include "editors/formula/formula_root.h"
#include "platform/archive/archive.h"
#include "platform/files/file_io.h"


std::vector<uint8_t> zc_parts_file_bytes(const std::vector<ZmObject*>& figures) {
    zm_store_context ctx;
    ctx.document = true;
    std::vector<uint8_t> out;
    arc_archive ar(&out, zm_registry());
    ar.context = static_cast<formula_store_context*>(&ctx);
    ar.put_string(kZcPartsMagic);
    ar.put_string(" ");
    ar.put_string("VER " + std::to_string(kZmProgramVersion));
    ZmObjectList holder;
    for (ZmObject* o : figures)
        if (o) holder.Add(o);
    holder.Serialize(ar);
    holder.RemoveAll();
    return out;
}

int zc_write_parts_file(const std::filesystem::path& path, const std::vector<ZmObject*>& figures, std::string& msg) {
    msg.clear();
    const std::vector<uint8_t> bytes = zc_parts_file_bytes(figures);
    return write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), msg);
}

int zc_read_parts_bytes(const std::vector<uint8_t>& bytes, std::vector<ZmObject*>& figures, std::string& msg,
                        std::string* why) {
    msg.clear();
    const int school = GetCurrentSchoolType();
    zm_formula_state state;
    zm_store_context ctx;
    ctx.document = true;
    ZmObjectList read;
    bool ok = false;
    try {
        arc_archive ar(bytes, zm_registry());
        ar.context = static_cast<formula_store_context*>(&ctx);
        const std::string magic = ar.get_string();
        ar.get_string();  // the separator
        const std::string ver = ar.get_string();
        int version = 0;
        if (magic != kZcPartsMagic) {
            if (why) *why = "Not a parts file";
        } else if (!zqd_version_number(ver, version) || version < 0 || version > kZmProgramVersion) {
            if (why) *why = "No version this program reads: " + ver;
        } else {
            ctx.version = version;
            ok = zm_read_tree(ar, read, ctx);
            if (!ok && why) *why = "Objects of the file are not figures";
        }
    } catch (const arc_error& e) {
        if (why) *why = e.what();
        ok = false;
    }
    CECharacterAttributeManager::DeleteAttributes();
    if (!ok) {
        state.restore();
        SetCurrentSchoolType(school);
        msg = kZcMsgPartsFormat;
        return -1;
    }
    SetCurrentSchoolType(school);
    for (ZmObject* o : read.Children())
        figures.push_back(o);
    read.RemoveAll();
    return 0;
}

int zc_read_parts_file(const std::filesystem::path& path, std::vector<ZmObject*>& figures, std::string& msg) {
    std::string text;
    const int r = read_file_nofollow(path, text, msg);
    if (r == 1) msg = "ﾌｧｲﾙが見つかりません: " + path.string();
    if (r != 0) return -1;
    if (text.size() > kZcPartsMaxFile) {
        msg = kZcMsgPartsFormat;
        return -1;
    }
    return zc_read_parts_bytes(std::vector<uint8_t>(text.begin(), text.end()), figures, msg);
}
