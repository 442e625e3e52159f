// The print-level harvest of the current worksheet document that the view
// keeps between regenerations: per print its print break and title frame,
// the all-answers headings, and the flat list of the document's frames. The
// builder writes the kept texts back in place of its defaults. The set and
// the flat frame list stand below the builder so that the answer-print
// merge of the print table can use them; the harvest that fills the rest
// (BuildPrintHeaders and its kin) belongs to the builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One print: the `ptbreak` element in front of it (empty for the first print)
// and its "ptheader" title frame, with the break's two reset settings.
struct PrintHeader {
    std::u16string breakTag;
    std::u16string frameXml;
    int32_t resetDaimon = 0;  // restart the problem numbers at this print
    int32_t resetPage = 0;    // restart the page numbers at this print
};

// One all-answers heading frame; keep marks a text to survive a harvest.
struct ZenkaitoHeader {
    std::u16string frameXml;
    int32_t keep = 0;
};

// One frame of a document, with a column or page break directly behind it.
struct ProcessXML {
    std::u16string frameXml;
    int32_t kind = 0;      // FrameKind
    int32_t mondaiId = 0;  // numeric mondai-id, 0 when absent
    int32_t seq = 0;       // numeric seq, 0 when absent
};

struct SelectedMondaiInfo {
    int32_t problemIndex = 0;
    uint8_t inTree = 0;
};

struct PrintHeaderSet {
    std::vector<PrintHeader> titles;
    std::vector<PrintHeader> titlesScratch;
    std::vector<ZenkaitoHeader> answerHeadings;
    std::vector<ProcessXML> frames;
    int32_t treeEdited = 0;
    int32_t spacingMode = 0;
    int32_t lastFrameKind = -1;
    int32_t leadHeaderSeen = 0;
};

// Refills frames from a UTF-8 document: one entry per "<frame " ... first
// "</frame>" in document order, a "<cbreak />" or "<pgbreak />" written
// directly behind the end tag included. A text that is not UTF-8 gives none.
void CollectDocumentFrames(PrintHeaderSet& set, std::string_view document);

// The kind of a frame text by its first type="…" (0 when it has none or an
// empty one), and the kind of a type name, compared after lower-casing (any
// other name is a question frame, 2).
int GetFrameKind(std::u16string_view frame);
int FrameKindFromName(std::u16string_view name);
// The leading decimal value of the first mondai-id="…" or seq="…", 0 when
// absent or empty.
int GetFrameMondaiId(std::u16string_view frame);
int GetFrameSeq(std::u16string_view frame);
