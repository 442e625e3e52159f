// Putting a print-head template on the print head under the caret: the
// worksheet title frame ("ptheader") or the all-answers heading
// ("zenkaito") of the print. The template's markup takes the frame's type
// and the owner ids of the print ("921%05d" for a title, "922%05d" for an
// all-answers heading); its part files go into the print's head folder under
// names that no file of that folder has yet, with the ids and image names of
// the new head text following them, so that the old head's files stay as
// they were for an undo or a refused recomposition. The worksheet changes
// through the editing commands' frame: one undo step, M0315 and the state
// before when the new worksheet cannot be composed.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/settings/heads/head_templates.h"

class CEditCommands;
struct fcmini_ctx;

// The default all-answers heading.
extern const char* const kDefaultAnswerHeading;

// The head folder of a print in the process folder, made when missing: a
// title frame (frame kind 20) gives "Printhead/%03d/QuestHead" (in
// answer-sheet work "AnswerSheetHead"), an all-answers heading (4)
// "Printhead/%03d/AnswerHead" (none in answer-sheet work), any other block
// in answer-sheet work "AnswerPrint/%03d/Parts", else none (empty).
std::filesystem::path GetPrintHeadFolder(const std::filesystem::path& process_folder, int32_t frame_kind,
                                         int32_t print_id, bool answer_sheet_work);

// The frame kind of the block (its first frame segment's), 0 when the block
// has none.
int32_t HeadFrameKind(const fcmini_ctx& ctx, int32_t block_id);
// Whether the head block counts as empty: one content segment (the
// paragraph end), or, for an all-answers heading, its text being the
// default heading (is_default: 1 it is, 0 not, -1 not found). Any block
// that is no head is not empty.
int IsHeadEmpty(const fcmini_ctx& ctx, int32_t block_id, int is_default);

// The template's markup for a head of the kind (onto_answer_heading: an
// all-answers heading, else a title) of the print: the frame type, the
// owner ids, and for an empty markup an empty left-aligned paragraph.
std::string RewriteTemplateHead(std::string head, bool onto_answer_heading, int32_t print_id);

// Copies the template's part files (from its "Parts" folder) into the head
// folder under free names and makes the head text name them: a formula or
// figure part whose files the head folder already holds gets the next free
// part number, an image of a name the folder holds a free "%03d_" prefix.
// The files written are listed in written (for their removal when the
// worksheet refuses the new head). False when the head text names a part
// the templates may not follow (nothing copied).
bool CopyTemplatePartsToHead(std::string& head_text, const std::filesystem::path& template_parts,
                             const std::filesystem::path& head_folder, std::vector<std::filesystem::path>& written);

struct head_apply_env {
    CEditCommands* commands = nullptr;  // the worksheet and its frame
    fcmini_ctx* ctx = nullptr;          // the composed worksheet and the selection
    std::filesystem::path data_root;    // for the template's folder
    std::filesystem::path process_folder;
    int32_t print_id = 0;  // the print under the caret
    bool answer_sheet_work = false;
    // M0388 with Yes and No: true for Yes.
    std::function<bool()> confirm;
};

enum : int { HEAD_APPLY_DONE = 0, HEAD_APPLY_DECLINED = 1, HEAD_APPLY_FAILED = 2 };

// The template on the head under the caret: HEAD_APPLY_DONE (also when the
// caret's block is no head: nothing changes), HEAD_APPLY_DECLINED (the
// teacher said No to M0388), HEAD_APPLY_FAILED (the frame was not found, the
// template names a path, or the worksheet refused it: M0315, the state
// before, the copied files removed).
int ApplyTemplateToHead(head_apply_env& env, const tagPrinthead& tmpl);
// Whether the selection (the caret without one) starts in a print head: a
// title frame or an all-answers heading, the heads a template goes on.
bool SelectionInHead(const fcmini_ctx& ctx);

// "テンプレートを保存する": the head under the caret stored as a new
// template, its part files copied into the template's "Parts" folder and
// its preview written by save_preview (the picture's path and the head's
// block; no picture when it is not set or writes none).
struct head_save_env {
    CEditCommands* commands = nullptr;
    fcmini_ctx* ctx = nullptr;
    std::filesystem::path data_root;
    std::filesystem::path process_folder;
    int32_t print_id = 0;
    bool answer_sheet_work = false;
    std::tm now{};
    std::function<void(const std::filesystem::path& picture, int32_t block)> save_preview;
    // A message with its "@" fields.
    std::function<void(int number, const std::vector<std::string>& fields)> show_message;
};

// The head of the caret's block: its markup (marked in the worksheet) and
// its frame kind. False when the block is no head or cannot be marked.
bool SelectedHeadText(const head_apply_env& env, std::string& head, int32_t& kind, int32_t& block);
// 1 with the new template's id; 0 when nothing was stored (M0389 with
// "100" at 100 templates, M0079 when the database cannot be opened, or a
// block that is no head).
int SaveHeadAsTemplate(head_save_env& env, std::string& new_id);
