// `CPrintDoc`, the worksheet held in memory: the worksheet document text
// (`fctext`, UTF-8) with its internal per-character form for the composer,
// the print state in two halves (the stored half that save texts are read
// into and written from, the working half that composing and editing use),
// the bookkeeping of the open worksheet package, and the block index of the
// composed worksheet.
//
// `Recompose` is the compose entry of the whole program: every command that
// changes the worksheet stores the new text with `SetXmlText` and then calls
// `Recompose`, which prepares the text, converts it to the internal form and
// fills the composition context's segment array.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/compose/id_set.h"
#include "main/compose/segments.h"
#include "main/document/doc_env.h"
#include "main/document/package_files.h"
#include "main/document/records/doc_limits.h"
#include "main/document/records/print_style.h"
#include "main/document/worksheet_doc_fields.h"
#include "main/editengine/internal_form.h"
#include "main/search/records/mydb_quest.h"
#include "main/search/records/tree_rec.h"
#include "platform/files/file_lock.h"

// The largest document text the document stores, in bytes: 8 MiB, held
// with its terminator in a buffer of 8 MiB + 1 (the builders stop one byte
// short of it).
constexpr std::size_t kDocumentTextLimit = kDocumentCapacity;

// One book of the worksheet's book table: the book folder number and its
// title.
struct book_table_entry {
    int32_t number = 0;
    std::u16string title;
};

// One half of the print state.
struct print_state {
    varno_style style;
    std::vector<std::u16string> legacy_names;  // the stored half only: the old save texts' name list
    std::vector<book_table_entry> books;       // in order of first use
    id_set ids;                                // the counter set
    CTreeRec tree;                             // the worksheet tree
};

// An object of a print header of an old package.
struct OldPrintObj {
    int32_t value = 0;
    std::u16string text;
};

// One entry of the block index.
struct tagMapFsegBlockItem {
    int32_t block_id = -1;
    int32_t first_segment = -1;
    int32_t prev_block_id = -1;
    int32_t next_block_id = -1;
    int32_t flag = 0;  // a question, explanation, short-answer or text frame opening its problem
};

struct file_closer {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
// A file kept open for reading while the worksheet is open.
using held_file = std::unique_ptr<std::FILE, file_closer>;

class CPrintDoc : public worksheet_doc_fields {
  public:
    CPrintDoc();
    CPrintDoc(const CPrintDoc&) = delete;
    CPrintDoc& operator=(const CPrintDoc&) = delete;

    print_doc_env env;

    // Composition-width bookkeeping.
    int32_t m_lastFirstProblemId = -1;  // of the last composition; -1 before the first
    int32_t m_firstProblemId = 0;       // found by PrepareNumberMarks now
    int32_t m_wideTrial = 0;
    int32_t m_savedSelectedWidth = 0, m_savedLastWidth = 0;
    int32_t m_widthDecided = 0;
    // The style of the composition in progress, which the retries compose
    // with again, and how deep the retries have gone.
    const varno_style* m_retryStyle = nullptr;
    int m_retryDepth = 0;

    std::optional<std::string> m_xmlText;      // none before the first text
    std::optional<std::string> m_saveXmlText;  // the regenerated text while a package is written
    // The internal form of the last composition. Code that writes it other
    // than through take_internal_form calls forget_internal_change().
    std::string m_internalXml;
    std::string m_composeMessage;              // the composer's message of a failed composition
    print_state m_storedState, m_workingState;
    std::u16string m_bookList;  // ",folder" per book, most recently added first
    int32_t m_bookCount = 0;
    varno_style m_composeStyle;
    int32_t m_treeRefreshPending = 0;
    std::u16string m_packagePath;
    int32_t m_textSnapshotTaken = 0;
    int32_t m_opening = 1;
    int32_t m_problemsMissing = 0;
    // The shared locks kept on the open package and, after a backup, on the
    // backup.
    file_lock m_packageFile, m_backupFile;
    // A backup beside the opened package with work later than the package
    // that this document does not hold (the teacher opened the package
    // instead, or another window holds that backup): no save, backup or
    // close of this document replaces or deletes it while it lies there
    // unchanged.
    backup_stamp m_keptBackup;
    int32_t m_modified = 0;  // the document's modified flag
    std::string m_packagePathUtf8;  // at most 1,023 bytes
    int32_t m_fileBookCategory = -1, m_currentBookCategory = -1;
    int32_t m_firstComposePending = 0;
    int32_t m_saveTextVersion = 0;
    std::vector<OldPrintObj> m_oldPrintObjects;
    // The user-problem records of the own problems of the opened package,
    // by their new ids (the search window reads them).
    std::vector<tagFcminiMydbQuestInfo> m_ownProblems;
    // The composed document shows its questions (taken from the style at each
    // Recompose): prints are delimited by print titles, else by all-answers
    // headings.
    int32_t m_questionDisplay = 1;

    // The block index.
    fseg m_emptySegment;
    int32_t m_blockIndexDirty = 1;
    std::vector<int32_t> m_blockOrder;
    std::unordered_map<int32_t, tagMapFsegBlockItem> m_blockMap;

    // The internal form's frames of the last composition by content, so that
    // a Recompose after an edit converts only the frames that changed.
    int_xml_frame_cache m_internalFrames;

    // Takes the internal form the view composed, by swapping buffers, with
    // what its conversion told of it (text_change.h): its serial and how it
    // differs from the form the view made before it.
    void take_internal_form(std::string& form, const text_change& change);
    // The change told with the form held, while the form is the one taken
    // (else none).
    text_change internal_change() const;
    void forget_internal_change() { m_internalChange = {}; }

    // Stores the text. 1, or 0 with the previous text kept: M0179 for a text
    // longer than 8,388,608 bytes, M0043 when no memory can be had.
    int SetXmlText(std::string_view text);
    int SetSaveXmlText(std::string_view text);
    // A number that changes with every change of the document text: every
    // store counts, and code that rewrites m_xmlText in place calls
    // note_text_rewritten afterwards. Equal numbers (with the same buffer
    // and size) mean the same text, so that a holder of a copy can tell
    // that it still holds the document text without comparing the bytes.
    uint64_t text_serial() const { return m_textSerial; }
    void note_text_rewritten() { ++m_textSerial; }
    // The runs the text held is made of, as the command that stored it
    // told them (text_change.h); null when none were told of this text.
    void tell_text_runs(const text_runs& runs) {
        m_textRuns = runs;
        m_textRunsSerial = m_textSerial;
    }
    const text_runs* told_text_runs() const {
        return m_textSerial != 0 && m_textRunsSerial == m_textSerial ? &m_textRuns : nullptr;
    }
    void ReleaseSaveXmlText();

    // Composes the document (mode: the view's display state, 1 single
    // problem; style: the print style to compose with; width: 1/100 pt for
    // single-problem composing, 0 the page's or the compose-width step's).
    // 0 composed; -1 after a message shown here; 1 or 2 as the composer or
    // the single-problem retry returned.
    int Recompose(int mode, const varno_style& style, int32_t width);

    // The print state between the halves.
    void CopyStoredToWorking();
    void CopyWorkingToStored();

    // Opens an old single-file save file (its path). 1 opened, 0 failed
    // with the converter's or the reader's message shown.
    int OpenLegacySaveFile(const std::filesystem::path& path);
    // Orders the problems as the stored worksheet tree lists them, loading
    // those not loaded.
    void RebuildProblemOrder();

    // The block index (rebuilt when dirty before every query).
    int RebuildBlockIndex();
    int GetBlockCount();
    // -1 when the index is empty or the position lies outside it.
    int GetBlockIdAt(int position);
    int GetBlockFirstSegmentIndex(int block_id);
    fseg GetBlockSegment(int block_id);
    fseg GetPrevBlockSegment(int block_id);
    fseg GetNextBlockSegment(int block_id);
    int GetBlockFlag(int block_id);
    // The entry of the block, or null.
    const tagMapFsegBlockItem* FindBlock(int block_id);
    // 0 when the index agrees with the segment array, else -1 with the
    // first fault.
    int validate_block_index(std::string& msg) const;

    // Saving a package (main/document/package_save.cpp): the driver, the
    // tree written in the work folder's "vnxml" and the archive put in
    // place. SavePackage gives 1 when the file was written; on 0 the
    // target keeps what it held and the modified flags stay set.
    int SavePackage(const std::filesystem::path& target, bool silent);
    int WritePackageTree(bool silent);
    int ZipPackageTree(const std::filesystem::path& target, bool silent);
    // The backup timer's save: ".x.vnbk" beside the package, silent. 0 when
    // nothing was written (no path yet, M0253 for a backup, a backup kept
    // for the teacher, a failure).
    int BackupPackage();
    // True when the backup at this path is the one m_keptBackup keeps.
    bool KeepsBackup(const std::filesystem::path& backup) const;
    // Opens a worksheet package or an old save file
    // (main/document/package_open.cpp). 1 opened; 0 with the message shown
    // and the previous worksheet, prints, style and lock as they were.
    int Open(const std::filesystem::path& path);

    // Shows a message through the view's hook.
    void show(const std::string& text) const;

  private:
    int set_text(std::optional<std::string>& slot, std::string_view text);
    // The change told with the form taken, and the buffer and size it had,
    // so that a form written over since is not taken for it.
    text_change m_internalChange;
    const char* m_internalData = nullptr;
    std::size_t m_internalSize = 0;
    uint64_t m_textSerial = 0;
    text_runs m_textRuns;
    uint64_t m_textRunsSerial = 0;
    bool ensure_block_index();
    int recompose_body(int mode, const varno_style& style, int32_t width);
};

// 1 when the segment stands for no block (block id -1, frame type 0).
int IsEmptySegment(const fseg& segment);

// The print that holds the problem: walks the problems on the worksheet in
// print order up to the one with that id and takes the last print index of
// 0 or more. 1 with it, else 0 with index 0.
int FindPrintIndexOfProblem(const mondai_array& problems, int32_t& index, int32_t problem_id);

// Removes `edit-flg="1"` (with the blanks around it) from every frame start
// tag of the text, in place; the text never grows.
void StripEditFlags(std::string& text);

// Post-compose pass over the segment array: table cells point at their
// table, an object's nested block points at its object and its characters
// follow, and a nested block takes the object link of the last nested
// frame whose first object names it. One pass each, linear in the array.
void FixupSegmentLinks(fcmini_ctx& ctx);
