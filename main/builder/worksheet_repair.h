// Repair of an opened worksheet: after its text has been tidied, the frame
// structure of the document read from a package is checked against its
// print style. For every problem (mondai-id) and sub-problem (seq) the
// repair finds which of its three main frames exist (question "mondai",
// short answer "kotae", explanation "kaito"), gathers its frames in its
// bookkeeping, removes frames that repeat the one before them exactly,
// inserts a missing title frame after the page-number frame, moves a lone
// question frame behind the question frame of the problem before it, and
// creates the main frames that a problem lacks, each with a number-mark
// paragraph. The document is parsed with TinyXML, which also prints the
// frames the repair makes; everything else is written back from the text as
// it was read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/builder/element_spans.h"
#include "main/commands/core/block_core.h"

class TiXmlDocument;
class TiXmlElement;
struct varno_style;

constexpr std::string_view kRepairedNotice =
    "[M0439] ファイルが壊れているため修復して開きます。\n修復によって，出題順序が変更される場合があります。";
// The repair leaves the text as read when it cannot read the document or
// when the repaired document would not fit; the opener tells the teacher.
constexpr std::string_view kBrokenDocument = "ファイルの内容が壊れているため，修復せずにそのまま開きます。";
constexpr std::string_view kRepairTooLarge =
    "修復した内容が文書の大きさの上限を超えるため，修復せずにそのまま開きます。";

// Which main frames are collected, and in which order, by the show flags of
// the print style and its answer order, as the builder writes them: an
// answers-only worksheet has no question frames whatever show-mondai says.
enum : int { REPAIR_NONE = 0, REPAIR_BY_QUESTION = 1, REPAIR_BY_EXPLANATION = 2, REPAIR_BY_ANSWER = 3 };
int RepairModeOf(const varno_style& style);

class CConvertXml {
  public:
    // One problem or sub-problem of the document.
    struct OriginalFrame {
        TiXmlElement* node = nullptr;  // its first frame met, or the frame created for it
        int32_t mondai_id = 0;         // above 0
        int32_t seq = 0;               // 0 for a whole problem
        int32_t show = 0;
        int32_t has_mondai = 0, has_kotae = 0, has_kaito = 0;
        int32_t single = 0;  // a whole problem without sub-problem entries
    };
    // One child element of the root, in the repair's bookkeeping.
    struct AllFrame {
        TiXmlElement* node = nullptr;
        int32_t mondai_id = -1;   // -1 without a valid mondai-id
        int32_t seq = -1;         // -1 without a valid mondai-id, else 0 when missing
        int32_t show = -1;        // likewise
        int32_t frame_kind = -1;  // FrameKind of `type`, -1 when missing
    };

    // Repairs the document text (UTF-8; its blanks behind empty elements
    // are protected in place as "<w />"). 0 with the repaired document in
    // output (UTF-16), in which every part of the text that the repair did
    // not create or remove stands byte for byte as it was read; changed is
    // set to 1 when a frame was inserted, was to be created, or repeated its
    // predecessor exactly and was removed, and is left alone otherwise. -1
    // with the output untouched when the document has no `fctext` root (msg
    // empty), cannot be read (msg kBrokenDocument with the place of the
    // fault), or would not fit the document's 8,388,608 bytes once repaired
    // (msg kRepairTooLarge).
    // file_version is the package's save-text version (major x 1000 + the
    // number after the point).
    int RepairWorksheet(int& changed, std::string& text, std::u16string& output, const varno_style& style,
                        int32_t file_version, std::string& msg);

    // Adds the frames of one kind of the root's children to the array.
    static void CollectOriginalFrames(std::vector<OriginalFrame>& frames, TiXmlElement* root, FrameKind kind);

    // After a successful repair: the frames it removed as exact
    // repetitions, and its bookkeeping (without the parsed nodes).
    int removed_frames() const { return removed_; }
    const std::vector<OriginalFrame>& original_frames() const { return original_; }
    const std::vector<AllFrame>& all_frames() const { return all_; }

  private:
    using FrameList = std::vector<AllFrame>;

    void order_original_frames();
    void gather_problem_frames();
    void remove_repeated_frames();
    void mark_single_entries();
    void insert_title_frame();
    void move_lone_question(std::size_t i, FrameList& work);
    void create_main_frame(std::size_t i, FrameKind kind, FrameList& work);
    TiXmlElement* anchor_for(std::size_t i, FrameKind kind, FrameList& work);
    TiXmlElement* fallback_anchor(FrameKind kind, FrameList& work);
    TiXmlElement* insert_after(TiXmlElement* anchor, const TiXmlElement& frame, const AllFrame& keys,
                               FrameList& work);
    int32_t last_sub_seq(int32_t mondai_id) const;
    bool map_source_spans();
    std::string_view source_of(const TiXmlElement* frame) const;
    std::string written_document() const;
    void forget_document();

    // The text as parsed, and where each child of the root read from it
    // stands there (a moved frame keeps its text).
    std::string_view source_;
    root_element_spans spans_;
    std::unordered_map<const TiXmlElement*, std::size_t> span_of_;
    TiXmlElement* root_ = nullptr;
    const varno_style* style_ = nullptr;
    int32_t version_ = 0;
    int* changed_ = nullptr;
    int removed_ = 0;
    std::vector<OriginalFrame> original_;
    FrameList all_;
};

// What opening a worksheet package does with the document read from it:
// tidy it (main/builder/problem_tidy.h; order is the current print's answer
// order) and repair it against the package's print style. -1 with
// "[M0222] …" when the tidying fails (the package is not opened; the text
// unchanged). Otherwise 0 with the text to open: the repaired document with
// notice kRepairedNotice when the repair changed it, else the tidied text;
// problem holds the repair's message when it left the text as read.
struct opened_worksheet {
    std::string notice;
    std::string problem;
    int removed_frames = 0;
};
int PrepareOpenedWorksheet(std::string& text, const varno_style& style, int32_t order, int32_t file_version,
                           opened_worksheet& result, std::string& msg);
// The same for the package opener, which keeps only the notice.
int PrepareOpenedText(std::string& text, const varno_style& style, int32_t order, int32_t file_version,
                      std::string& notice, std::string& msg);
