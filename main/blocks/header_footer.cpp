// ヘッダを追加する and フッタを追加する: a header frame in front of a problem,
// explanation or answer block (or of the problem a footer belongs to), a
// footer frame behind one (behind a large problem's whole group: after its
// small problems); and 削除 of the image pop-up: an anchored picture out of
// its paragraph. All three rewrite the work text through the edit engine's
// block-level entry into the block text.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "main/blocks/block_operations.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/editengine/block_update.h"

namespace {

struct header_rule {
    int32_t target = -1;  // -1: the frame takes no header or footer
    int32_t question = 0, large = 0, answer_kind = 0;
};

std::string points(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.2fpt", double(value));
    return text;
}

}  // namespace

// The block-edit context of a header or footer (after the edit kind and the
// target are set) and the engine's run; 0 or -1.
static int run_block_edit(CBlockOperations& ops, const varno_style& st) {
    block_env* env = ops.env();
    if (!env || !env->doc || !env->view || !ops.workText) return -1;
    const float line = st.size + st.gyokan;
    ops.blockEditCtx.space_text_1 = points(st.size - 1.0f);
    ops.blockEditCtx.space_text_2 = points(line * st.shomon_gap);
    ops.blockEditCtx.space_text_3 = points(line * st.daimon_gap2);
    ops.blockText.clear();
    std::string msg;
    const edit_env e = DocumentEditEnv(*env->doc, *env->view, env->style);
    if (fcmini_update_text_block(env->mid_file, *ops.workText, ops.blockText, ops.blockEditCtx, env->fin_file, msg,
                                 e) != 0) {
        ops.blockText.clear();
        return -1;
    }
    return 0;
}

static void clear_block_edit(fcmini_edit_ctx& ctx, int32_t op) {
    ctx = fcmini_edit_ctx{};
    ctx.start_frame = -1;
    ctx.end_frame = -1;
    ctx.block_op = op;
}

int CBlockOperations::AddHeader(int32_t block) {
    if (env_ && env_->reset_format_toolbar) env_->reset_format_toolbar();
    const block_index_walk w = blocks();
    const block_info S = w.at(block);
    const int32_t P = S.parent;
    const int32_t large = S.whole == 1 ? 1 : 0;
    header_rule r;
    switch (S.type) {
        case FRAME_MONDAI: r = {block, 1, large, 0}; break;
        case FRAME_KAITO: r = {block, 0, large, FRAME_KAITO}; break;
        case FRAME_KOTAE: r = {block, 0, large, FRAME_KOTAE}; break;
        case FRAME_B_QU_FOOTER: r = {P, 1, 1, 0}; break;
        case FRAME_S_QU_FOOTER: r = {P, 1, 0, 0}; break;
        case FRAME_B_AN_FOOTER: r = {P, 0, 1, FRAME_KAITO}; break;
        case FRAME_S_AN_FOOTER: r = {P, 0, 0, FRAME_KAITO}; break;
        case FRAME_B_KO_FOOTER: r = {P, 0, 1, FRAME_KOTAE}; break;
        case FRAME_S_KO_FOOTER: r = {P, 0, 0, FRAME_KOTAE}; break;
        default: return -1;
    }
    if (r.target < 1) return -1;
    clear_block_edit(blockEditCtx, BLOCK_ADD_HEADER);
    blockEditCtx.ins_frame = r.target;
    blockEditCtx.block_is_problem = r.question;
    blockEditCtx.block_is_big = r.large;
    blockEditCtx.block_frame_type = r.answer_kind;
    if (run_block_edit(*this, style()) != 0) return -1;
    // The new header takes the number of the frame it stands in front of.
    return r.target;
}

int CBlockOperations::AddFooter(int32_t block) {
    if (env_ && env_->reset_format_toolbar) env_->reset_format_toolbar();
    const block_index_walk w = blocks();
    const block_info S = w.at(block);
    if (S.none()) return -1;
    const bool special = order() == ALTERNATE && style().alternate_shomon == 1;
    // The last block of the walk from start: with group, the blocks of the
    // caret's problem and that group; without one (0), every block of the
    // caret's problem. The special walk stops at the stop types.
    auto walk = [&](int32_t start, int32_t group, std::initializer_list<int32_t> stops) {
        int32_t target = start;
        for (block_info b = w.at(start); !b.none(); b = w.next(b)) {
            if (b.mondai < 1 || b.type == 0) continue;
            if (special && group != 0) {
                if (b.mondai != S.mondai) break;
                bool stop = false;
                for (int32_t t : stops) stop = stop || b.type == t;
                if (stop) break;
            } else if (b.mondai != S.mondai || (group != 0 && FrameKindGroup(b.type) != group)) {
                break;
            }
            target = b.id;
        }
        return target;
    };
    const bool big = S.whole == 1;
    header_rule r;
    switch (S.type) {
        case FRAME_MONDAI:
            r = big ? header_rule{walk(block, FRAME_MONDAI, {FRAME_B_KO_FOOTER, FRAME_B_AN_FOOTER}), 1, 1, 0}
                    : header_rule{block, 1, 0, 0};
            break;
        case FRAME_KAITO:
            r = big ? header_rule{walk(block, 0, {}), 0, 1, FRAME_KAITO} : header_rule{block, 0, 0, FRAME_KAITO};
            break;
        case FRAME_KOTAE:
            r = big ? header_rule{walk(block, FRAME_KOTAE, {FRAME_B_AN_FOOTER}), 0, 1, FRAME_KOTAE}
                    : header_rule{block, 0, 0, FRAME_KOTAE};
            break;
        case FRAME_B_QU_HEADER:
            r = {walk(S.parent, FRAME_MONDAI, {FRAME_B_KO_FOOTER, FRAME_B_AN_FOOTER}), 1, 1, 0};
            break;
        case FRAME_S_QU_HEADER: r = {S.parent, 1, 0, 0}; break;
        case FRAME_B_AN_HEADER: r = {walk(S.parent, FRAME_KAITO, {}), 0, 1, FRAME_KAITO}; break;
        case FRAME_S_AN_HEADER: r = {S.parent, 0, 0, FRAME_KAITO}; break;
        case FRAME_B_KO_HEADER: r = {walk(S.parent, FRAME_KOTAE, {FRAME_B_AN_FOOTER}), 0, 1, FRAME_KOTAE}; break;
        case FRAME_S_KO_HEADER: r = {S.parent, 0, 0, FRAME_KOTAE}; break;
        default: return -1;
    }
    if (r.target < 1) return -1;
    clear_block_edit(blockEditCtx, BLOCK_ADD_FOOTER);
    blockEditCtx.ins_frame = r.target;
    blockEditCtx.block_is_problem = r.question;
    blockEditCtx.block_is_big = r.large;
    blockEditCtx.block_frame_type = r.answer_kind;
    if (run_block_edit(*this, style()) != 0) return -1;
    // The new footer follows the frame it was written behind.
    return r.target + 1;
}

int CBlockOperations::DeleteAnchoredImage(int32_t segment) {
    if (!env_ || !env_->doc || !env_->doc->env.ctx || !workText) return 0;
    const fcmini_ctx& ctx = *env_->doc->env.ctx;
    const int n = std::min<int>(ctx.seg_count, int(ctx.segs.size()));
    if (segment < 0 || segment >= n) return 0;
    const fseg& clicked = ctx.segs[std::size_t(segment)];
    // Only a picture that floats beside the lines is anchored.
    if (fseg_base_kind(clicked.kind) != FSEG_IMAGE || clicked.float_side <= 0) return 0;
    const int32_t key = clicked.image.image_key;
    if (key < 0 || std::size_t(key) >= ctx.style_keys.size() || ctx.style_keys[std::size_t(key)].key.empty()) return 0;
    const int32_t block = clicked.owner_frame;
    const int first = env_->doc->GetBlockFirstSegmentIndex(block);
    if (first < 0 || first > segment) return 0;
    // The clicked picture is the nth picture of its file in the frame, and
    // so the nth figure element that names the file in the frame text.
    int nth = 0;
    for (int i = first; i < segment; ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        if (s.owner_frame == block && fseg_base_kind(s.kind) == FSEG_IMAGE && s.image.image_key == key) ++nth;
    }
    std::string src;
    for (const char c : ctx.style_keys[std::size_t(key)].key) {
        if (c == '&') src += "&amp;";
        else if (c == '"') src += "&quot;";
        else if (c == '<') src += "&lt;";
        else src += c;
    }
    const std::string name = " src=\"" + src + "\"";

    std::string text = *workText;
    char id[16];
    std::snprintf(id, sizeof id, "\"f%03d\"", int(block));
    const std::size_t frame = text.find(id);
    if (frame == std::string::npos) return 0;
    const std::size_t frame_end = text.find("</frame>", frame);
    if (frame_end == std::string::npos) return 0;
    bool removed = false;
    for (std::size_t at = text.find("<figure", frame); at < frame_end && !removed; at = text.find("<figure", at + 1)) {
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos || close > frame_end) break;
        const std::string_view tag(text.data() + at, close + 1 - at);
        if (tag.find(name) == std::string_view::npos || nth-- > 0) continue;
        std::size_t end = close + 1;
        if (!tag.ends_with("/>")) {
            const std::size_t closing = text.find("</figure>", close);
            if (closing == std::string::npos || closing > frame_end) break;
            end = closing + 9;
        }
        text.erase(at, end - at);
        removed = true;
    }
    // Nothing matched: nothing is stored.
    if (!removed || text.empty()) return 0;
    workText = std::move(text);
    clear_block_edit(blockEditCtx, BLOCK_RESTORE);
    return run_block_edit(*this, style()) == 0 ? 1 : 0;
}
