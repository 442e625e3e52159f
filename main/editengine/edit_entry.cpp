/*
 * Carries one text edit from the internal form to a new document. The marking fills a local marked
 * text, the body rewrites that into a second local text, and the caller's output is assigned as
 * the last step, so a failure at an earlier stage leaves it as it was. Dumps, when their paths are
 * set, are written between the stages, and a dump that cannot be written fails the edit.
 */
#include "main/editengine/edit_entry.h"

#include <cstdio>
#include <new>

#include "main/document/records/doc_limits.h"
#include "main/editengine/marking.h"

edit_dumps edit_dump_paths(const std::filesystem::path& work_folder, int debug) {
    if (!debug) return {};
    return {work_folder / "mid.xml", work_folder / "fin.xml"};
}

int write_edit_dump(const std::filesystem::path& path, std::string_view text, std::string& msg) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The close comes first in the condition so that the file is closed after a short write
        // too; buffered bytes may fail only here.
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) return 0;
    msg = "Can't open \"" + path.string() + "\" as output";
    return -1;
}

std::size_t edit_capacity(std::string_view marked, const fcmini_edit_ctx& ctx) {
    return marked.size() + ctx.text.size() + 1001;
}

void fit_edit_message(std::string& msg) {
    if (msg.size() <= kEditMessageLimit) return;
    // The size check above keeps msg[cut] in range. With 509 ASCII bytes and then three-byte
    // characters, byte 511 is a continuation byte, so the cut steps back to 509.
    std::size_t cut = kEditMessageLimit;
    while (cut > 0 && (static_cast<unsigned char>(msg[cut]) & 0xC0) == 0x80)
        --cut;
    msg.resize(cut);
}

int run_edit_entry(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                   fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env,
                   const edit_body& body) {
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env, body,
                          [&](std::string_view in, std::string& marked, std::string& m) {
                              return env.restored
                                         ? mark_and_restore_cached(ctx, &env.segs, in, marked, m, *env.restored)
                                         : mark_and_restore(&ctx, &env.segs, in, marked, m);
                          });
}

int run_edit_entry(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                   fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env,
                   const edit_body& body, const edit_marking& marking) {
    std::string marked;
    int result = 1;
    try {
        if (marking(internal, marked, msg) == 0 &&
            (mid.empty() || write_edit_dump(mid, marked, msg) == 0)) {
            const std::size_t capacity = edit_capacity(marked, ctx);
            std::string text;
            int r = -1;
            // An inner try gives the body its own out-of-memory text; r stays -1, so neither
            // branch below runs.
            try {
                r = body(marked, text, capacity, ctx, env, msg);
            } catch (const std::bad_alloc&) {
                msg = kBodyNoMemory;
            }
            // Tested before the final dump, so an oversized result is not dumped; a size equal to
            // the capacity is refused too.
            if (r == 0 && text.size() >= kDocumentCapacity) {
                msg = kResultTooLong;
            } else if (r == 0 && (fin.empty() || write_edit_dump(fin, text, msg) == 0)) {
                out = std::move(text);
                result = 0;
            }
        }
    } catch (const std::bad_alloc&) {
        msg = kEntryNoMemory;
        result = 1;
    }
    if (result != 0) fit_edit_message(msg);
    return result;
}
