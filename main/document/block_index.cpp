// The block index of the composed worksheet: which blocks (frames, by the
// frame number the internal form gave them) exist, in which order, where
// each one's first segment lies and which blocks come before and after it.
// Rebuilt lazily, in one pass over the segment array, after each
// composition.
#include <new>

#include "main/compose/frame_types.h"
#include "main/document/print_doc.h"

namespace {

// Sequence number 0 is required, so a block whose recorded segment is a later piece of its frame
// does not get the flag.
bool opens_problem_part(const fseg& s) {
    const int32_t t = s.frame.frame_type;
    return (t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE || t == FRAME_TEXT) && s.frame.seq == 0;
}

}  // namespace

// Scans into a local list first, then fills the order and the map from it. It returns 0 without a
// context, without a frame or when memory runs out; none of these clears the dirty mark, so a
// dirty index is tried again at the next query.
int CPrintDoc::RebuildBlockIndex() {
    m_blockOrder.clear();
    m_blockMap = {};
    if (!env.ctx) return 0;
    const std::vector<fseg>& segs = env.ctx->segs;
    // The smaller of the two counts is used, so the scan does not run past the array.
    const int count = std::min<int>(env.ctx->seg_count, static_cast<int>(segs.size()));
    std::vector<tagMapFsegBlockItem> entries;
    try {
        int32_t last = -1;
        for (int i = 0; i < count; ++i) {
            const fseg& s = segs[static_cast<std::size_t>(i)];
            // Neighbouring segments with the same frame number form one block. Frames numbered 5,
            // 5 and 7 at indices 0, 1 and 3 give block 5 at 0 and block 7 at 3. Segments skipped
            // in between do not end a block, because last keeps its value.
            if (s.kind != FSEG_FRAME || s.frame.frame_type <= 0 || s.frame.frame_no == last) continue;
            // The following block is known only now, so the entry before it is completed here; the
            // final entry keeps -1.
            if (!entries.empty()) entries.back().next_block_id = s.frame.frame_no;
            entries.push_back({s.frame.frame_no, i, last, -1, opens_problem_part(s) ? 1 : 0});
            last = s.frame.frame_no;
        }
        if (entries.empty()) return 0;
        m_blockOrder.reserve(entries.size());
        m_blockMap.reserve(entries.size());
        // For the run 5, 7, 5 the order holds three positions but the map two entries, and block 5
        // is then looked up at its second place.
        for (const tagMapFsegBlockItem& e : entries) {
            m_blockOrder.push_back(e.block_id);
            m_blockMap[e.block_id] = e;  // a block that comes back: the map keeps the last entry
        }
    } catch (const std::bad_alloc&) {
        m_blockOrder.clear();
        m_blockMap = {};
        return 0;
    }
    // Cleared only once both containers are filled, so a built index is never half complete.
    m_blockIndexDirty = 0;
    return 1;
}

// A query costs a scan only while the index is marked dirty; false means that there is no index to
// ask.
bool CPrintDoc::ensure_block_index() {
    return m_blockIndexDirty != 1 || RebuildBlockIndex() == 1;
}

// The pointer leads into the map, so it must not be kept across a rebuild.
const tagMapFsegBlockItem* CPrintDoc::FindBlock(int block_id) {
    if (!ensure_block_index()) return nullptr;
    auto it = m_blockMap.find(block_id);
    return it == m_blockMap.end() ? nullptr : &it->second;
}

// Counts positions in the order, so a block that comes back is counted again. GetBlockIdAt takes
// positions from 0 up to one less than this.
int CPrintDoc::GetBlockCount() {
    return ensure_block_index() ? static_cast<int>(m_blockOrder.size()) : 0;
}

int CPrintDoc::GetBlockIdAt(int position) {
    if (!ensure_block_index() || position < 0 || static_cast<std::size_t>(position) >= m_blockOrder.size())
        return -1;
    return m_blockOrder[static_cast<std::size_t>(position)];
}

int CPrintDoc::GetBlockFirstSegmentIndex(int block_id) {
    const tagMapFsegBlockItem* e = FindBlock(block_id);
    return e ? e->first_segment : -1;
}

// Hands out a copy. The range is tested again because the index holds only a position in the
// array, not the segment itself.
fseg CPrintDoc::GetBlockSegment(int block_id) {
    const tagMapFsegBlockItem* e = FindBlock(block_id);
    if (!e || !env.ctx || e->first_segment < 0 ||
        static_cast<std::size_t>(e->first_segment) >= env.ctx->segs.size())
        return m_emptySegment;
    return env.ctx->segs[static_cast<std::size_t>(e->first_segment)];
}

// The first block has -1 as its predecessor; that id is looked up like the others and, when not
// found, gives the empty segment.
fseg CPrintDoc::GetPrevBlockSegment(int block_id) {
    const tagMapFsegBlockItem* e = FindBlock(block_id);
    return e ? GetBlockSegment(e->prev_block_id) : m_emptySegment;
}

fseg CPrintDoc::GetNextBlockSegment(int block_id) {
    const tagMapFsegBlockItem* e = FindBlock(block_id);
    return e ? GetBlockSegment(e->next_block_id) : m_emptySegment;
}

// An unknown block also gives 0, so the result does not tell whether the block exists.
int CPrintDoc::GetBlockFlag(int block_id) {
    const tagMapFsegBlockItem* e = FindBlock(block_id);
    return e ? e->flag : 0;
}

// Checks the index as it stands and does not rebuild it. Returns 0 when it is consistent, or -1
// with the first problem found in msg.
int CPrintDoc::validate_block_index(std::string& msg) const {
    if (m_blockIndexDirty == 1) {
        if (!m_blockOrder.empty() || !m_blockMap.empty()) {
            msg = "a dirty index holds entries";
            return -1;
        }
        return 0;
    }
    // A rebuild that finds no blocks leaves the index dirty, so an empty order must not occur in a
    // built one.
    if (!env.ctx || m_blockOrder.empty()) {
        msg = "a built index without blocks";
        return -1;
    }
    const std::vector<fseg>& segs = env.ctx->segs;
    // Notes the final position of each id, since only there do the map's neighbours have to agree
    // with the order. In 5, 7, 5 the chain test passes over position 0 and checks block 5 at
    // position 2.
    std::unordered_map<int32_t, std::size_t> last_position;
    for (std::size_t k = 0; k < m_blockOrder.size(); ++k)
        last_position[m_blockOrder[k]] = k;
    int32_t prev = -1;
    for (std::size_t k = 0; k < m_blockOrder.size(); ++k) {
        const int32_t id = m_blockOrder[k];
        auto it = m_blockMap.find(id);
        if (it == m_blockMap.end()) {
            msg = "block " + std::to_string(id) + " is not in the map";
            return -1;
        }
        const tagMapFsegBlockItem& e = it->second;
        const int32_t next = k + 1 < m_blockOrder.size() ? m_blockOrder[k + 1] : -1;
        // The map keeps the last entry of a block that comes back.
        if (last_position[id] == k && (e.prev_block_id != prev || e.next_block_id != next)) {
            msg = "block " + std::to_string(id) + " is chained wrongly";
            return -1;
        }
        if (e.first_segment < 0 || static_cast<std::size_t>(e.first_segment) >= segs.size() ||
            segs[static_cast<std::size_t>(e.first_segment)].kind != FSEG_FRAME ||
            segs[static_cast<std::size_t>(e.first_segment)].frame.frame_no != id) {
            msg = "block " + std::to_string(id) + " does not begin at a frame segment of its own";
            return -1;
        }
        prev = id;
    }
    return 0;
}
