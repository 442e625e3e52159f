/*
 * Moves a drawing between the model manager's object database and the bytes of the "Contents"
 * stream. An open reads into a scratch group, puts it in place of the drawing and then refreshes
 * the objects in AfterTransfer; a save turns the root group into bytes, refreshes in the same way
 * and writes the stream. The close runs a save, adds the picture and the text, and empties the
 * database last. The document registers with the model manager when it is constructed and reaches
 * the drawing through it.
 */
#include "editors/figure/figure_document.h"

#include <charconv>
#include <cmath>

#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/figure_transfer.h"
#include "editors/formula/formula_root.h"
#include "platform/files/file_io.h"
#include "platform/storage/storage.h"

namespace {

constexpr const char* kMagic = "ZQH";
constexpr int kAxisTypeId = 28;

std::string version_text(int version) {
    return "VER " + std::to_string(version);
}

}  // namespace

bool zqd_version_number(const std::string& text, int& out) {
    // The first three characters are skipped unread. The spaces are skipped by hand because
    // from_chars accepts none, and it stops at the first character that is no digit, so "VER 114x"
    // still gives 114. A minus sign parses, hence the test for a negative result.
    if (text.size() <= 3) return false;
    const char* p = text.data() + 3;
    const char* end = text.data() + text.size();
    while (p < end && *p == ' ')
        ++p;
    auto r = std::from_chars(p, end, out);
    return r.ec == std::errc() && out >= 0;
}

int zqd_read_contents(ZmGroup& scratch, const std::vector<uint8_t>& contents, bool opening, int& version,
                      std::string& msg, std::string* why) {
    msg.clear();
    // Constructed before the character attributes are deleted below, so that a failure after that
    // point can restore them. The early returns for magic, version and item count come before the
    // deletion.
    zm_formula_state state;
    zm_store_context ctx;
    ctx.document = true;
    ctx.opening = opening;
    try {
        arc_archive ar(contents, zm_registry());
        ar.context = static_cast<formula_store_context*>(&ctx);
        std::string magic = ar.get_string();
        ar.get_string();  // the separator
        std::string ver = ar.get_string();
        if (magic != kMagic) {
            msg = kZqdMsgWrongFormat;
            return -1;
        }
        if (!zqd_version_number(ver, version)) {
            msg = kZqdMsgBroken;
            return -1;
        }
        // Tested before anything behind the header is read, so a newer layout is reported as newer
        // and not as broken.
        if (version > kZmProgramVersion) {
            msg = kZqdMsgNewer;
            return -1;
        }
        // The archive holds a pointer to ctx, so the version set here reaches the objects read
        // below.
        ctx.version = version;
        if (ar.get_u32() != 0) {
            msg = kZqdMsgOleItems;
            return -1;
        }
        // The numeric strings read next make fresh character attributes.
        CECharacterAttributeManager::GetInstance().DeleteAllAttributes();
        CECharacterAttributeManager::DeleteAttributes();
        if (!zm_read_tree(ar, scratch, ctx)) {
            state.restore();
            msg = kZqdMsgBroken;
            if (why) *why = "Objects of the archive are not a figure tree";
            return -1;
        }
    } catch (const zm_ole_item_error&) {
        // An embedded item met inside the tree gives the same message as a nonzero count in the
        // header; why is left untouched.
        state.restore();
        msg = kZqdMsgOleItems;
        return -1;
    } catch (const arc_error& e) {
        state.restore();
        msg = kZqdMsgBroken;
        if (why) *why = e.what();
        return -1;
    }
    return 0;
}

std::vector<uint8_t> zqd_contents(ZmGroup& root, int version) {
    zm_store_context ctx;
    ctx.document = true;
    ctx.version = version;
    std::vector<uint8_t> out;
    arc_archive ar(&out, zm_registry());
    ar.context = static_cast<formula_store_context*>(&ctx);
    // The order must match the reads in zqd_read_contents: magic, separator, version, item count,
    // root group.
    ar.put_string(kMagic);
    ar.put_string(" ");
    ar.put_string(version_text(version));
    ar.put_u32(0);  // no embedded client items
    root.Serialize(ar);
    return out;
}

// ---- ZmDocument ----

ZmDocument::ZmDocument() {
    ZmModelManager* m = ZmModelManager::GetInstance();
    m->SetDocument(this);
    m->GetDatabase()->AddReceiver(this);
}

ZmDocument::~ZmDocument() {
    if (!ZpSingleton<ZmModelManager>::Exists()) return;
    ZmModelManager* m = ZmModelManager::GetInstance();
    m->GetDatabase()->RemoveReceiver(this);
    // A document constructed later may have taken this place; its registration stays.
    if (m->GetDocument() == this) m->SetDocument(nullptr);
}

ZmDocument* ZmDocument::GetCurrent() {
    if (!ZpSingleton<ZmModelManager>::Exists()) return nullptr;
    return ZmModelManager::GetInstance()->GetDocument();
}

int ZmDocument::FileVersionNumber() const {
    int v = 0;
    return zqd_version_number(file_version_, v) ? v : 0;
}

int ZmDocument::OnNewDocument() {
    DeleteContents();
    // Cleared after the deletion, because a removal reported to this observer sets it.
    modified_ = false;
    open_failed_ = false;
    file_version_ = version_text(kZmProgramVersion);
    return 1;
}

void ZmDocument::DeleteContents() {
    if (closing_) return;
    // The tools let go first, while the objects they may refer to still exist.
    zm_tools().reset();
    ZmModelManager::GetInstance()->DeleteAllObjects();
}

void ZmDocument::AfterTransfer(int version) {
    // Every top-level object is updated, selected and deselected, so the
    // observers see each of them.
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    zm_tool_services& tools = zm_tools();
    tools.clear_selection();
    std::vector<ZmObject*> objects;
    db->GetObjects(objects);
    for (ZmObject* o : objects) {
        o->Update();
        tools.select(o);
    }
    tools.clear_selection();
    // A file of version 111 gets the fix-up and one of 112 does not. The hook is optional.
    if (version < 112 && zm_hooks().old_axis_fixup)
        for (ZmObject* o : objects)
            if (o->GetTypeId() == kAxisTypeId) zm_hooks().old_axis_fixup(o);
    // Paints inside groups too, once every figure is in.
    db->RefreshPaints();
    // A later save writes the program's format, so the version of the file that was read is
    // dropped here.
    file_version_ = version_text(kZmProgramVersion);
}

int ZmDocument::OnOpenDocument(const std::filesystem::path& path, std::string& msg) {
    msg.clear();
    zm_wait_cursor cursor;
    std::string name = path.filename().string();
    // The last dot counts, so "a.b.zqd" gives "zqd". The comparison below respects case and
    // refuses "ZQD".
    size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    std::vector<uint8_t> contents;
    std::string why;
    if (ext != "zqe" && ext != "zqd") {
        msg = kZqdMsgWrongFormat;
    } else if (stg_read_stream(path, "Contents", contents, why) != 0) {
        // The storage's text is what tells a file that cannot be opened from a damaged one, so
        // this literal must match it exactly.
        msg = why == "Cannot open file(stg_read_stream)" ? kZqdMsgCannotOpen : kZqdMsgBroken;
    }
    if (!msg.empty()) {
        open_failed_ = true;
        return 0;
    }
    return OpenContents(contents, msg);
}

int ZmDocument::OpenContents(const std::vector<uint8_t>& contents, std::string& msg) {
    msg.clear();
    zm_wait_cursor cursor;
    ZmGroup scratch;
    int version = kZmProgramVersion;
    loading_ = true;
    int r = zqd_read_contents(scratch, contents, true, version, msg);
    loading_ = false;
    if (r != 0) {
        open_failed_ = true;
        return 0;
    }
    // The load is whole: it replaces the drawing.
    zm_tools().reset();
    // Holds the file's own version until AfterTransfer puts the program's in its place.
    file_version_ = version_text(version);
    ZmModelManager::GetObjectDatabase()->ReplaceDrawing(scratch);
    AfterTransfer(version);
    ZmModelManager::GetObjectDatabase()->SetSchoolType(GetCurrentSchoolType());
    modified_ = true;
    open_failed_ = false;
    return 1;
}

int ZmDocument::OnSaveDocument(const std::filesystem::path& path, std::string& msg) {
    msg.clear();
    zm_wait_cursor cursor;
    std::vector<uint8_t> contents = zqd_contents(ZmModelManager::GetObjectDatabase()->Root());
    // Runs after the bytes are made, so the refresh has no effect on what is saved.
    AfterTransfer(kZmProgramVersion);
    if (stg_write_stream(path, "Contents", contents, msg) != 0) return 0;
    // Comes after the refresh, which may report changes, and after the write, so a failed save
    // does not pass for a saved drawing.
    modified_ = false;
    return 1;
}

void ZmDocument::SerializeObject(ZmGroup& group, arc_archive& ar) {
    zm_wait_cursor cursor;
    ZmModelManager::GetObjectDatabase()->LoadOrStoreGroup(group, ar);
}

int ZmDocument::WriteHandOffInfo(const std::filesystem::path& path, double zoom, std::string& msg) {
    int school = GetCurrentSchoolType();
    int code = school == 2 ? 1 : school == 3 ? 2 : 3;
    // A zoom of 1.5 with school type 3 gives "zoom=150" and "school=2".
    std::string text = "zoom=" + std::to_string(int(float(zoom) * 100.0f)) + "\r\n" + "school=" +
                       std::to_string(code) + "\r\n";
    return write_file_atomic(path, text, msg);
}

int ZmDocument::OnCloseDocument(const zm_close_request& request, std::string& msg) {
    msg.clear();
    // After a failed open the edit's files stay as the worksheet gave them.
    if (!request.batch && !request.parent_gone && !request.edit_path.empty() && !open_failed_) {
        const std::filesystem::path& path = request.edit_path;
        // This return and the two below come before the tools and the drawing are touched, so the
        // user can go on after a failed write.
        if (OnSaveDocument(path, msg) != 1) return 0;
        std::string name = path.string();
        size_t dot = name.rfind('.');
        size_t slash = name.rfind('/');
        // The dot must follow the last slash, or a folder's dot would be taken for the extension:
        // "/tmp/a.b/frm001" gets no picture or text, "/tmp/a.b/frm001.zqd" gives the stem
        // "/tmp/a.b/frm001".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            std::string stem = name.substr(0, dot);
            std::vector<uint8_t> emf;
            // An empty drawing still replaces the picture of an earlier edit.
            if (ExportFigureMetafile(emf) != 1) RenderBlankMetafile(emf);
            if (write_file_atomic(stem + ".emf",
                                  std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()), msg) != 0)
                return 0;
            if (WriteHandOffInfo(stem + ".txt", request.zoom, msg) != 0) return 0;
        }
    }
    zm_tools().drop_hover_highlight();
    zm_tools().reset();
    ZmModelManager::GetInstance()->DeleteAllObjects();
    // From here on DeleteContents returns at once and leaves the tools and the model manager
    // alone.
    closing_ = true;
    return 1;
}
