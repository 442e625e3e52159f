/*
 * Gives the block commands their guarded access to block_env and the text copies they work on.
 * Without an environment the readers fall back to an empty index, the default style and no
 * message. Running out of memory during a copy ends in a message and a failure result, not an
 * exception.
 */
#include "main/blocks/block_operations.h"

#include <new>

#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"

namespace {

// Static because style() returns a reference, which must outlive the call.
const varno_style kNoStyle{};

}  // namespace

void CBlockOperations::show(int number) const {
    if (env_ && env_->show) env_->show(number);
}

block_index_walk CBlockOperations::blocks() const {
    return block_index_walk(env_ ? env_->doc : nullptr);
}

const varno_style& CBlockOperations::style() const {
    return env_ && env_->style ? *env_->style : kNoStyle;
}

int32_t CBlockOperations::order() const {
    const int32_t o = style().order;
    return o == 0 ? MONDAITHENKAITO : o;
}

int CBlockOperations::SetWorkText(std::string_view text) {
    workText.reset();
    try {
        workText = std::string(text);
    } catch (const std::bad_alloc&) {
        workText.reset();
        show(43);
        return 0;
    }
    return 1;
}

// The block text buffer takes a copy of the current document's text; M0008
// when it cannot be had.
bool CBlockOperations::load_document_text() {
    blockText.clear();
    hiddenCache_.reset();
    // A missing document fails without a message; only the failed copy below shows one.
    if (!env_ || !env_->doc || !env_->doc->m_xmlText) return false;
    try {
        blockText = *env_->doc->m_xmlText;
    } catch (const std::bad_alloc&) {
        blockText.clear();
        show(8);
        return false;
    }
    return true;
}

void CBlockOperations::clear_merge_state() {
    selectedProblems.clear();
    mergeProblems.clear();
    seqMap.clear();
    partNumberMap.clear();
}
