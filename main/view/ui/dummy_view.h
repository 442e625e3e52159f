// `DummyView`, the worksheet view: the right pane of the main window. It
// regenerates the worksheet document when the problems, the style or the
// display state change, composes it, places every page (the segments' drawn
// places, without drawing), draws the pages it shows into page bitmaps of
// their own (the page cache, at most 100 pages, fewer at a high zoom: the
// others are drawn again on demand), and paints the visible parts of those
// bitmaps into the page area with the selection, the object marker and the
// block frames over them; the info bar above the pages holds the view's own
// buttons and selectors, the rulers lie along the page area. The caret is an
// overlay over the cached page images.
//
// After every recomposition the caller runs `RefreshView` (the places of all
// pages, the held page bitmaps marked stale, and a repaint, which draws the
// stale pages it shows); commands that change what is shown set `m_bRebuildNeeded`
// and invalidate, so that the next paint rebuilds the worksheet.
#pragma once

#include <QBasicTimer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/commands/problem_search.h"
#include "main/compose/id_set.h"
#include "main/compose/segments.h"
#include "main/document/print_doc.h"
#include "main/document/records/work_modes.h"
#include "main/editengine/internal_form.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "main/view/caret_format.h"
#include "main/view/caret_restore.h"
#include "main/view/formula_host.h"
#include "main/view/formula_restyle.h"
#include "main/view/page_bands.h"
#include "main/view/page_cache.h"
#include "main/view/page_fonts.h"
#include "main/view/view_state.h"
#include "main/view/ui/base_view.h"
#include "main/view/ui/view_host.h"
#include "platform/gdi/qt/qt_font_engine.h"

class QComboBox;
class QCheckBox;
class QPainter;
class QScrollBar;
class QToolButton;
class CDocSpace;
class CZentrel;
class WidthComboPair;

// The view's controls by their ids.
enum : int {
    VIEW_ID_HSCROLL = 1032,
    VIEW_ID_VSCROLL = 1033,
};

class DummyView : public BaseView {
    Q_OBJECT
  public:
    DummyView(view_host& host, fcmini_ctx& ctx, mondai_array& problems, QWidget* parent = nullptr);
    ~DummyView() override;

    // --- The document (the current worksheet document's text and style).
    // Stores a worksheet document and composes it as the display state's
    // kind. 0, or -1 after the message of a failed composition.
    int StoreDocument(const std::string& text);
    // The same for a command that names a failed composition itself: no
    // message of the view's; 0, or the composer's error code (-1 when the
    // text could not be composed at all).
    int StoreDocumentForCommand(const std::string& text);
    const std::optional<std::string>& document_text() const { return m_xmlText; }
    // A number that changes with every text the view takes, so that a
    // holder of a copy of document_text() can tell it is still the same.
    uint64_t document_text_serial() const { return m_xmlTextSerial; }
    // The internal form the last composition composed (of document_text()),
    // until it is handed over.
    const std::string& internal_form() const { return m_internalXml; }
    // Hands the internal form of the last composition over to the
    // document, with what its conversion told of it; the document's buffer
    // is the one the next composition's conversion writes into: the view
    // holds no internal form until then (it converts the text anew at every
    // composition), and a keystroke copies no megabytes of it.
    // The internal form handed over last, as its holder keeps it, with its
    // serial: the stores until it is taken back (null) keep the frames an
    // edit left from it as they stand. A store's conversion takes the form
    // itself (the holder's string then holds the view's spare buffer) and
    // writes the new form into it in place, so that the frames behind the
    // edit are not copied; the holder gets it back, changed, with
    // hand_over_internal_form after a store that succeeded, and as it was
    // from the store itself after one that failed. The holder leaves its
    // string alone meanwhile.
    void lend_internal_form(std::string* form, uint64_t serial) {
        m_lentOwner = form;
        m_lentSerial = serial;
    }
    // The runs the text of the next store is made of, as its maker told
    // them (text_change.h), or null: the marking of the changed frames
    // takes the bytes the runs of the text held and of that text name
    // alike without comparing them. The lender keeps them meanwhile.
    void lend_text_runs(const text_runs* runs) { m_lentRuns = runs; }
    // What the marking of the last store took as told and what it found.
    struct store_marking {
        std::size_t known_head = 0, known_tail = 0, head = 0, tail = 0;
    };
    store_marking last_store_marking() const {
        return {m_storedKnownHead, m_storedKnownTail, m_storedScan.head, m_storedScan.tail};
    }
    void hand_over_internal_form(CPrintDoc& doc) {
        doc.take_internal_form(m_internalXml, m_internalFrames.last_change);
        m_internalXml.clear();
        m_formTaken = nullptr;
    }
    // The last store changed only the contents of frames: the frames, their
    // start tags and the text around them stayed (what lists the problems
    // of the worksheet stays as it was).
    bool stored_contents_only() const { return m_storedContentsOnly; }
    // The composer's message of the last composition.
    std::string compose_message;
    varno_style& document_style() { return m_style; }
    varno_style& edited_style() { return m_editedStyle; }
    varno_style& saved_style() { return m_savedStyle; }
    // The answer sheet's style: the selected print's page settings with the
    // document's style (answer-sheet editing composes with it).
    varno_style& answer_style() { return m_answerStyle; }
    // The print settings' start number, pending until applied or cancelled.
    pending_start_number& pending_start() { return m_pendingStart; }
    // The builder's neighbours (the head set and document fields the block
    // commands' number marks read).
    builder_env& builder() { return *m_env; }
    // The numbers-as-text and sources-as-text flags the builder keeps.
    run_flags& builder_runs() { return m_builderView.runs; }
    // The kind of the document shown: 1 a problem, 2 the worksheet, 3 an
    // answer sheet.
    int32_t shown_kind() const { return m_shownKind; }

    // --- Rebuild for display.
    void RebuildPrint(const std::string& problem_id, const std::string& title, int display_state,
                      const varno_style& style);
    // Requests of the next rebuild, which it clears: file the rebuilt
    // worksheet and its tree as one undo state (the tree alone with the
    // tree-only flag), keep the print headers as they are (an all-answers
    // heading a command set), and collect the print titles from the
    // document first.
    int32_t m_undoBaselineRequest = 0, m_undoBaselineTreeOnly = 0;
    int32_t m_headersCurrent = 0;
    int32_t m_collectTitles = 0;
    // The editing commands' filing of the rebuilt worksheet (tree_only: its
    // tree alone).
    std::function<void(bool tree_only)> undo_baseline;
    // The worksheet built from the problem array as the print view would,
    // without storing it (the search window's trial before issuing): 0
    // built, -1 when the builder failed.
    int TrialBuild();
    void LoadSchoolDefaultStyle();
    void LoadNamedStyle(const std::u16string& name);
    // The start style of the first paint: the options list looked for, the
    // school default or the named style of the settings loaded into the
    // document's style. Once a view; the start-up runs it before it opens
    // the worksheets of the command line, whose own styles then replace it,
    // and a view not started so runs it at its first paint.
    void LoadStartStyle();

    // --- Saving and printing (dummy_view_print.cpp).
    // The whole worksheet built from the problem list with the style, after
    // the teacher's edits of the shown document went into the problems and
    // the print headers (mndb_make_print_xml); 0, or the builder's result.
    int BuildWorksheetText(std::string& out, varno_style& style, std::string& msg);
    // The answer sheet of the print (make_answer_sheet_xml); 0 when complete.
    int BuildAnswerSheetText(std::string& out, int32_t print_id, const varno_style& style, std::string& msg);
    // The answer sheet of the print selected in the print-name list for the
    // answer-sheet view, the sheet on screen kept in the print it belongs
    // to first (dummy_view_answer.cpp); 0, or -1 after M0288 when even the
    // reset print could not be built.
    int BuildShownAnswerSheet(std::string& out);
    // The print id of the print-name list's selection (0 none).
    int32_t selected_print_id() const;
    // Draws page n of the composed worksheet on a printer's painter at its
    // scale (dots per inch / 96), pen width unit and origin (1/100 pt); the
    // zoom is put back afterwards. 0, or -1 when the page does not exist.
    int DrawPrinterPage(QPainter& painter, int n, float scale, int32_t line_unit, int32_t origin_x, int32_t origin_y);
    // Shows an opened worksheet: its style and text composed in print
    // editing, the problems marked as built. 0, or -1 after the message.
    int ShowOpenedDocument(const std::string& text, const varno_style& style);
    // Whether an opened worksheet's text composes as ShowOpenedDocument
    // would compose it, before the worksheet is taken: composed with the
    // style and the opened problems (whose parts it names) in the print
    // view without a message, then the view is as it was (its text, style,
    // problems and composition). 0 when it composes.
    int TryOpenedDocument(const std::string& text, const varno_style& style, mondai_array& opened);

    // --- Page cache and painting.
    void UpdateDisplay();
    void RefreshView();
    void RenderPagesAndRepaint();
    int RenderPageBitmaps();
    int EnsurePageBitmap(int n);
    void RenderPageOnDemand(int n);
    void RebuildPageBitmaps();
    void RebuildPageBitmapsNoRedraw();
    const page_cache& cache() const { return m_PageStates; }
    int page_count() const { return m_nPageCount; }
    // The index of each page's first segment, as the view noted them after
    // its last composition.
    const std::vector<int>& noted_page_starts() const { return m_pageStarts; }
    // The drawn bitmap of page n (1-based), drawn first when it is stale;
    // null when it is not cached.
    const gdi_bitmap* page_bitmap(int n);
    // The same for a paint that shows the part `shown` of it (bitmap
    // pixels): of a changed part pending, what lies outside the part shown
    // may wait, drawn when the page is used whole, shown there or in the
    // quiet spell after typing.
    const gdi_bitmap* shown_page_bitmap(int n, const gdi_rect& shown);
    // The places pass over every page (no drawing): the segments' drawn
    // places, depths, lines and page numbers as the page drawing leaves
    // them.
    void PlacePages();
    // The places of the pages a recomposition left waiting (those behind a
    // frame that grew or shrank, not shown): every reader of drawn places
    // beyond the pages shown and the caret's runs this first; the view runs
    // it before the mouse, the keys that move the caret, the commands and
    // in the quiet spell after typing.
    void PlaceWaitingPages();
    // The pages whose places wait.
    int places_waiting() const { return m_nPlacesWaiting; }
    // Page drawings, places passes and redraws of the changed part of a
    // page made since the counters were reset (for the tests and the
    // benchmarks).
    int pages_drawn = 0;
    int pages_placed = 0;
    int regions_drawn = 0;
    // Held pages drawn while the view was idle (not counted above), and the
    // held pages still to draw (stale, or with a changed part pending).
    int pages_drawn_idle = 0;
    int held_pages_to_draw() const;
    // The part of page n's bitmap (pixels) that a recomposition changed and
    // the next use draws again; empty when none.
    gdi_rect pending_redraw(int n) const;
    // What of it a paint left for later, outside what it showed: the
    // rectangle that holds it, and each of its parts with the one pending.
    gdi_rect redraw_left(int n) const;
    std::vector<gdi_rect> page_parts_to_draw(int n) const;
    // The frame entries the last composition composed (state 1), placed
    // again as they were composed before (3) or copied from the composition
    // before it (2).
    int frames_composed(int state = 1) const;

    // --- Editing an own problem in the teacher's-own-problems mode
    // (dummy_view_mydb.cpp). 編集 (1770, 1771) in the problem view shows the
    // own problem chosen in the management screen alone as a print,
    // editable, in one column at the chosen line width, the teacher's style
    // and display switches kept aside; in the print view it ends the edit.
    void OnUserProblemEdit();
    // 登録 (772): asks M0425, tells once of an element wider than one
    // column (M0441), registers the problem again and ends the edit; M0412
    // when the registration fails (the edit stays open).
    void OnUserProblemRegister();
    // キャンセル (773).
    void OnUserProblemCancel();
    // Ends the edit: M0424 when something was changed (No: 0, the edit
    // stays); the working copies of the parts made anew from the stored
    // ones when changes were dropped; the style and display switches as
    // they were before the edit. 1 when the edit ended.
    int EndProblemEdit();
    // The selection of the line-width box (1772) and of the guide box (1773).
    void OnLineWidthSelected();
    void OnGuideSelected();
    // 1 while an own problem is edited (work mode 7 in the print view).
    int IsMyDbEditState() const;
    // The width (1/100 pt) of the line-width box's layout.
    int32_t mydb_line_width() const;
    WidthComboPair& width_combos() const { return *m_pComboPair; }
    // The problem entry being edited (or last edited), -1 none.
    int32_t m_nEditedProblem = -1;
    // The last rebuild composed what it built.
    int32_t m_bSelectorOk = 0;

    // --- View switches.
    void OnShowPrintView();
    void OnShowProblemView();
    // The search window chose a problem (item code, -1 none): the
    // single-problem view shows it, switching to that view when `to_problem`
    // (the automatic view switch); the print view stays as it is otherwise.
    void ShowProblemPreview(int32_t code, bool to_problem);
    void OnToggleExplanation();
    void OnToggleAnswer();
    void OnToggleBlockDisplay();
    void OnToggleFullWidth();
    void UpdateSearchPane();
    // The search window's worksheet tree: the saved tree of an opened
    // worksheet applied once, and the tree rebuilt after prints changed
    // (also after a print rebuild while m_bTreeDirty is set).
    void SyncWorksheetTree();
    void RebuildWorksheetTree();
    int32_t m_bTreeDirty = 0;
    // The print headers the builder keeps for the current worksheet.
    PrintHeaderSet& print_headers() { return m_headers; }

    // --- Zoom and status bar.
    void SetZoom(float zoom);
    float zoom() const { return m_ctx.zoom; }
    float ZoomToFit();
    void UpdateStatusBar(const std::u16string& print_name);

    // --- Scrolling and hit-testing.
    QPoint scroll() const { return m_ptScroll; }
    void set_scroll(QPoint p);
    // Scrolls so that page n's top is at the top of the page area.
    void scroll_to_page(int n);
    // The page area on the screen and the page rectangle of the last paint.
    QRect page_area() const;
    const page_area_geometry& area_geometry() const { return m_area; }
    // The caret put where a click at the point would put it; -1 when the
    // point hits nothing (the segment index otherwise).
    int hit_at(QPoint p);

    // --- State the Parts name.
    int32_t work_mode = WORK_MODE_PROBLEM_SELECTION;
    int32_t m_bEditEnabled = 0;
    int32_t m_bExplanationsHidden = 0;
    int32_t m_bAnswersHidden = 0;
    int32_t m_bRebuildNeeded = 1;
    int32_t m_bFirstPaint = 1;
    int32_t m_bSelecting = 0;
    int32_t m_bCreated = 0;
    int32_t m_nPaintedState = 0;
    int32_t m_bComposeRetried = 0;
    int32_t m_bDocumentOpened = 0;
    // One-shot: the next print rebuild keeps the print headers as they are
    // (a caller changed them) instead of harvesting the shown document.
    int32_t suppress_header_refresh = 0;
    int32_t search_link_state = 1;
    // The anchored (floating) picture under the last click of either
    // button: its segment index + 1, 0 for none. The image menu's 削除
    // removes it and clears the mark.
    int32_t anchored_image_click = 0;
    int32_t full_width = 0;
    int32_t zoom_changed = 0;
    int32_t worksheet_held = 0;
    int32_t current_problem_item = -1;  // the search window's current problem: index × 1000 + sub
    // `ProblemSearchTarget`: the worksheet problem the search was opened
    // for (its id, its blocks first .. end - 1, its print).
    ProblemSearchTarget problem_search_target;
    static int32_t busy;                // the process-wide busy flag
    int32_t display_state() const;

    fcmini_ctx& context() { return m_ctx; }
    mondai_array& problems() { return m_problems; }
    view_host& host() { return m_host; }
    caret_restore_view restore_state;
    CaretInfo caret_info;
    CaretContextFlags caret_flags;

    // The controls the info bar places (for the tests).
    QToolButton* button(int id) const;
    QComboBox* style_combo() const { return m_styleCombo; }
    QComboBox* print_name_combo() const { return m_printName; }
    QScrollBar* hscroll() const { return m_hScroll; }
    QScrollBar* vscroll() const { return m_vScroll; }

    // --- Mouse (the press, the drag selection, the column drag, the
    // double click).
    // The press point of a column drag and its guide (client pixels).
    int32_t m_bColumnDrag = 0;
    int m_nDragTable = -1;
    int m_nDragCell = -1;  // the cell whose border the press found
    QPoint m_ptDragStart, m_ptDragLast;
    int m_nDragGuideX = 0;
    int32_t m_nMoveCount = 0;
    int32_t m_nDragScroll = 0;  // the accumulated drag-scroll offset (pixels)
    int32_t m_bInMouseMove = 0;
    int32_t m_bTracking = 0;
    // One step of a drag selection at the cursor (the typing timer calls it).
    void DragScrollStep();
    // The drag selection's step at a client point (every fifth move, or the
    // timer's step).
    void drag_select_at(QPoint client);
    // A finished column drag: the pressed cell's segment (whose border the
    // press found), the press and the guide point (client pixels). The
    // table editor fills it.
    std::function<void(int cell, QPoint start, QPoint guide)> column_width_changed;
    // The page x (1/100 pt) of a client x on the page row of client y; 0
    // outside the pages.
    int32_t page_x_at(QPoint client) const;
    // A double click on a formula (kind 11) or figure part (kind 14): the
    // formula editor's and the figure editor's hosts fill it.
    std::function<void(int kind, int index, const CaretInfo& info)> open_part;
    // The status bar's print name at the caret (the print table's lookup).
    std::function<std::u16string()> print_name_at_caret;

    // --- The formula control (dummy_view_formula.cpp; the order of its
    // calls is main/view/formula_host.h). Created once when the view enters
    // an editable state (print editing, answer-sheet editing, an own
    // problem's edit) or a formula is first opened; retried there while it
    // does not exist. 1 when it exists afterwards, 0 after the message.
    int CreateFormulaControl();
    // The control made on entering an editing state when the library is
    // installed; without it nothing is said until a formula is opened.
    int PrepareFormulaControl();
    bool HasFormulaControl() const;
    QWidget* formula_window() const;
    void BeginFormulaEdit(int32_t entry_side, int32_t caret_place, const CaretInfo& info);
    void PlaceFormulaControl(bool show);
    void HideFormulaControl();
    void EndFormulaEdit();
    void EndFormulaEditWithoutSaving();
    void CancelFormulaEdit();
    void OnFocusLost(bool need_save, int direction);
    void SetFormulaPartFontSize(const std::filesystem::path& part, float points);
    void SetFormulaPartColor(const std::filesystem::path& part, uint32_t colour);
    // The formulas of the selection given a size or colour through the
    // hidden control (main/view/formula_restyle.h); M0085 for a picture
    // that no longer loads.
    std::vector<restyled_formula_part> RestyleSelectedFormulas(const formula_restyle_request& request);
    int FindFormulaAtCaret(caret_pos& found) const;
    // The formula of segment index opened for editing (a double click, the
    // arrow keys): an existing object, its placement settled.
    void OpenFormulaAt(int index, const CaretInfo& info, int32_t entry_side, int32_t caret_place);
    // "数式を編集": the formula the right button chose (else the one at the
    // caret) opened from its start, entered on the caret's side. 1 when an
    // edit opened.
    int EditFormulaAtCaret();
    // Finalizes and destroys the control (the view's destruction).
    void FinishFormulaControl();
    bool formula_editing() const { return m_formulaEdit.editing != 0; }
    struct FormulaEditState& formula_edit_state() { return m_formulaEdit; }
    CZentrel* formula_control() const { return m_pZentrel.get(); }
    // The application's school level (1 junior high, 2 high school, 3
    // science): the control receives it minus 1 and hands it back.
    int32_t school_level = 2;
    // The main window's side: the re-import of an edited formula
    // (`ReimportEditedObject`, the placement-settled flag afterwards), the
    // deletion of the formula at a segment, and the width of the
    // answer-field settings bar that widens the placement in answer-sheet
    // editing.
    std::function<int32_t(const formula_reimport_request& request)> reimport_formula;
    // A formula edit begins on the part (its document's path): the main
    // window keeps the part's files as they are, for Undo.
    std::function<void(const std::filesystem::path& part)> formula_edit_begins;
    std::function<void(int32_t selection_position)> delete_formula;
    std::function<int()> answer_settings_bar_width;

    // --- Keyboard, typed text and the input method.
    static constexpr std::size_t kPendingLimit = 1000;  // UTF-16 units
    // The gate every key and character passes (G1 to G5); true when open.
    bool InputGate() const;
    bool CanEditInPrint() const;
    // A typed character (or a committed text) into the pending buffer.
    void OnChar(char16_t c);
    void AppendTyped(const std::u16string& text);
    // Applies the pending text in one edit (pieces of the engine's limit).
    void FlushTypedText();
    // How page n is drawn: the view's switches, display state and columns.
    page_view make_page_view(int n) const;
    void ScrollCaretIntoView();
    // An edit or command moved the caret (its composition through the
    // view, the caret put where the recomposition left it): the caret is
    // scrolled into view once the event that ran it has returned, where
    // whatever settles the caret after the edit (the end of a formula edit,
    // a key's own steps) has placed it, and before the repaint the edit
    // asked for. Several requests in one event scroll once.
    void FollowCaret();
    const std::u16string& pending_text() const { return m_pending; }
    // The input method's pre-edit text and its cursor (UTF-16 index).
    const QString& preedit() const { return m_preedit; }
    // The caret's rectangle on the screen of the last paint (client pixels).
    QRect caret_rect() const { return m_rcCaret; }
    // The typed text's edit (the editing commands fill it): the UTF-8 text
    // at the view's selection; 1 stored.
    std::function<int(const std::string& text)> apply_typed_text;
    // Backspace (true) and Delete by the delete command; 1 deleted.
    std::function<int(bool backspace)> delete_key;
    // The edit-engine checks of the gate: the block operations' edit test
    // (1 refuses) at the selection. Unset: editable.
    std::function<int()> block_edit_refused;
    int32_t m_bFlushing = 0;
    bool m_bFollowCaret = false;
    int32_t m_bBackspace = 0;
    int32_t m_bForwardDelete = 0;
    int32_t m_bAfterOverlay = 0;
    int32_t current_key = 0;

  signals:
    void painted();
    // A worksheet document was stored and composed (an edit, undo, redo).
    void document_stored();
    void zoom_set(float zoom);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are keys of the worksheet, as in a document view
    // (from cell to cell in a table): they never move the keyboard out of
    // the view to the bars.
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Input anywhere in the program that may read drawn places (a press, a
    // shortcut, a key other than typed text in the view) places the pages
    // that wait first.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // BaseView.
    const fcmini_ctx* composed() const override;
    bool client_to_page(QPoint client, int32_t& px, int32_t& py) const override;
    bool explanations_shown() const override { return !m_bExplanationsHidden; }
    bool answers_shown() const override { return !m_bAnswersHidden; }
    int view_display_state() const override { return display_state(); }
    int32_t pixels_to_units(int pixels) const override;

  private:
    friend class CDocSpace;
    formula_host_env formula_env();
    void create_controls();
    void fill_style_combo();
    void toggle_shown(int32_t& hidden, int command, int32_t& setting, int32_t varno_style::*printed,
                      int refused_message);
    void apply_work_mode_menus();
    void rebuild_if_needed();
    // The first segment of page n (-1 when there is none), with the page
    // count set in the view when it is known.
    int page_start(int n, page_view& view) const;
    // The segments [first, end) that page n's segments lie in: the page's
    // own when the view knows where its pages start, else the whole array
    // (end -1).
    std::pair<int, int> page_segments(int n) const;
    void draw_page(int n, gdi_bitmap& bitmap, bool white, page_band_recorder* bands = nullptr);
    // Draws held page n into its bitmap: current afterwards.
    void draw_held_page(int n);
    // Draws the changed part of held page n into its bitmap, and the part
    // a paint left; with `shown`, what of them lies in it, leaving the rest
    // for later when it is one rectangle.
    void draw_page_region(int n, const gdi_rect* shown = nullptr);
    void draw_region_of(int n, const gdi_rect& area);
    // The places pass of page n on the screen.
    void place_page(int n, page_band_recorder* bands = nullptr);
    // After a composition of the view's: the pages of each frame entry, and
    // the pages whose segments it changed (all when it copied nothing).
    void note_composition();
    // The places and bitmaps of only the pages the last recomposition
    // changed; false when every page must be placed again.
    bool render_changed_pages();
    // What a repaint after the last render must cover.
    QRegion changed_region() const;
    // The block display painted over page n, as BlockFramesSignature gives
    // it; whether it would paint the same now on every page shown.
    void note_painted_blocks(int n, uint64_t signature);
    // The block frames are drawn over the pages (the setting, in editing or
    // while a problem search for insertion is open).
    bool block_display_shown() const;
    bool blocks_unchanged() const;
    void on_scroll(int bar, int action);
    // width: -1 the view's own (the own problem's line width while it is
    // edited, else the page's), any other value the body width (1/100 pt).
    int compose_current(int kind, const varno_style& style, int32_t width = -1);
    // The formula and figure parts and pictures of a worksheet text about
    // to be composed with the style, fitted again to its column and body
    // widths where these differ from those the worksheet was composed at.
    void fit_objects_to_style(std::string& text, const varno_style& style);
    int store_document(const std::string& text, bool report);
    // The widest element of the shown document composed as one problem at
    // the width (1/100 pt): what the width cannot hold, else 0. The shown
    // composition is made again afterwards.
    int32_t widest_element_at(int32_t width);
    // After the own problem failed at its line width for an element that
    // width cannot hold: a trial at 420 mm, M0442 once when it holds the
    // element, then the width picked from the selected width, the last
    // successful one, 180 mm and 420 mm, shown in box 1772. 0 when one
    // composed.
    int compose_own_problem_wider(const varno_style& style);
    // The end of an edit when the teacher lets it end, and the print
    // built again.
    void end_edit_and_rebuild();
    // The own problem's parts working copies made anew from its stored ones.
    void renew_working_parts(const std::string& id);
    bool read_school_style(const std::u16string& name, varno_style& into);
    void OnKeyDown(int vk, bool shift);
    void arrow_key(int vk, bool shift);
    void backspace_key();
    void delete_forward_key();
    // Tab (Shift+Tab: back) in a table cell: the caret to the next cell.
    void tab_key(bool back);
    void caret_moved();
    bool crosses_fixed_frame() const;
    void paint_preedit(QPainter& p);
    // The screen rectangle of the caret's line from the caret to the line's
    // end (empty when the caret has no drawn line), and that part of the
    // page image drawn again `by` pixels further right, within the line.
    QRect caret_line_tail() const;
    void push_line_tail(QPainter& p, const QRect& tail, int by);

    view_host& m_host;
    fcmini_ctx& m_ctx;
    mondai_array& m_problems;

    // The document.
    std::optional<std::string> m_xmlText;
    uint64_t m_xmlTextSerial = 0;
    std::string m_internalXml;
    int_xml_frame_cache m_internalFrames;
    // The frames of m_xmlText when known (the marking of a store found
    // them), so that the next store's marking does not walk the text again.
    std::vector<frame_range> m_xmlFrames;
    bool m_xmlFramesKnown = false;
    // What the marking of the text stored last found of it against the text
    // composed before, for its conversion; consumed by that conversion.
    frame_scan m_storedScan;
    // The runs the text held is made of, when its store was told them.
    const text_runs* m_lentRuns = nullptr;
    text_runs m_xmlRuns;
    bool m_xmlRunsKnown = false;
    std::size_t m_storedKnownHead = 0, m_storedKnownTail = 0;
    std::size_t m_storedAfterSize = 0;
    bool m_storedScanned = false;
    std::string* m_lentOwner = nullptr;
    uint64_t m_lentSerial = 0;
    // The holder whose form the last conversion took (and wrote the new
    // form into), until it is handed over or given back.
    std::string* m_formTaken = nullptr;
    void give_back_taken_form();
    // The context's composition serial after the view's last composition
    // (0 after a failed one): a store after an edit recomposes from it.
    uint64_t m_composedSerial = 0;
    bool m_storedContentsOnly = false;
    // An opened worksheet tried (TryOpenedDocument): no message, and no one
    // told of a stored worksheet.
    bool m_trying = false;
    varno_style m_style, m_answerStyle, m_editedStyle, m_savedStyle;
    int32_t m_namedStyle = 0;
    int32_t m_shownKind = 0;
    // The column and body widths (1/100 pt) the worksheet's objects stand
    // in: those of its last composition at its style's own widths.
    int32_t m_objectColumnWidth = 0, m_objectBodyWidth = 0;
    int32_t m_optionsMissingCreate = 0, m_optionsMissingPaint = 0;

    // The builder's neighbours.
    worksheet_view_state m_builderView;
    PrintHeaderSet m_headers;
    worksheet_doc_fields m_docFields;
    pending_start_number m_pendingStart;
    std::unique_ptr<builder_env> m_env;
    id_set m_ids;

    // The page cache.
    std::vector<gdi_bitmap> m_PageBitmaps;
    page_cache m_PageStates;
    // The bands each held bitmap was drawn with (none when not known) and
    // the part of it to draw again.
    std::vector<std::vector<page_band>> m_pageBands;
    std::vector<gdi_rect> m_pageRedraw;
    // What paints left of those parts, outside what they showed.
    std::vector<std::vector<gdi_rect>> m_pageRedrawLeft;
    // The first and last page of every frame entry of the composition held
    // (0 for an entry without segments on a page).
    std::vector<std::pair<int, int>> m_entryPages;
    // Their first and last segment, and every page's start, for the
    // composition serial given.
    std::vector<std::pair<int, int>> m_entryRanges;
    std::vector<int> m_pageStarts;
    uint64_t m_pageStartsSerial = 0;
    // The pages the view's last composition changed, for the serial it
    // left (the render after it places and draws only those), and whether a frame was composed on each (else only frames
    // placed again as they were composed moved over it).
    struct recomposed_pages {
        uint64_t serial = 0;
        std::vector<int> pages;
        std::vector<bool> composed;
    } m_recomposed;
    // By page, 1 while its places wait; how many do.
    std::vector<uint8_t> m_placesWaiting;
    int m_nPlacesWaiting = 0;
    // The page of segment i by the view's page starts (0 when unknown).
    int page_of_segment(int i) const;
    void wait_for_places(int n);
    void note_placed(int n);
    void clear_waiting_places();
    // The caret and the anchor on pages whose places waited: placed, and
    // their records read again from their segments.
    void place_caret_pages();
    bool m_lastRenderPartial = false;
    // The last partial render found pages added or taken at the end.
    bool m_lastRenderRecounted = false;
    bool m_bPaintedOverlays = false;  // the last paint showed pre-edit text
    QRegion m_paintedSelection;       // where the last paint drew the selection and object markers
    std::vector<uint64_t> m_paintedBlocks;  // by page, 0 when not painted
    int m_nPageCount = 0;
    int32_t m_pageWidth = 0, m_pageHeight = 0;
    int m_nPageTopOffset = 0;
    page_face_resolver m_faces;
    gdi_qt_font_engine m_fonts;

    // Geometry.
    QPoint m_ptScroll, m_ptPrintScroll;
    page_area_geometry m_area;
    QRect m_rcCaret;

    // Typing and the input method.
    std::u16string m_pending;
    QString m_preedit;
    int m_preeditCursor = 0;
    int m_preeditClauseStart = 0, m_preeditClauseLength = 0;
    QBasicTimer m_typingTimer;
    // Draws the held pages a render left to draw while the teacher does
    // nothing (a quiet spell after the render, then one page a turn).
    QBasicTimer m_idleDrawTimer;
    void on_idle_draw();

    std::unique_ptr<CDocSpace> m_space;
    std::unique_ptr<CZentrel> m_pZentrel;
    struct FormulaEditState m_formulaEdit;
    std::unique_ptr<WidthComboPair> m_pComboPair;
    // What an own problem's edit keeps aside while it is open: the style
    // and the saved style as they were, and the answer and explanation
    // display settings.
    struct mydb_edit_entry {
        varno_style style, saved;
        int32_t kotae_view = 0, answer_view = 0;
        bool taken = false;
    } m_editEntry;
    std::string m_lastEditedId;
    // Set while a retry has taken the width the element needs, until a
    // composition succeeds or another problem is edited.
    int32_t m_widthDecided = 0;
    QToolButton* m_buttons[20] = {};
    int m_buttonIds[20] = {};
    int m_buttonCount = 0;
    QCheckBox* m_explanationCheck = nullptr;
    QCheckBox* m_fullWidthCheck = nullptr;
    QComboBox* m_styleCombo = nullptr;
    QComboBox* m_printName = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
};
