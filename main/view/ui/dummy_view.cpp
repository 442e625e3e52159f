#include "main/view/ui/dummy_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/app/zoom.h"
#include "main/text/messages.h"
#include "main/builder/preview_doc.h"
#include "main/builder/print_header_harvest.h"
#include "main/builder/worksheet_builder.h"
#include "main/compose/compose_driver.h"
#include "main/compose/frame_changes.h"
#include "main/compose/hit_testing.h"
#include "main/document/compose_width.h"
#include "main/document/files/figure_zoom.h"
#include "main/editengine/format_env.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/object_sizes.h"
#include "main/text/units.h"
#include "main/view/ui/doc_space.h"
#include "main/view/ui/view_scroll_bar.h"
#include "main/view/ui/zentrel.h"
#include "main/view/view_parts.h"
#include "platform/text/encoding.h"

int32_t DummyView::busy = 0;

namespace {

// The 答 and 解 switches as the builder and the composer read them: the
// builder hides the all-answers heading when both are off, so it must see
// the switches as they stand now, not as the last composition left them.
void take_shown_toggles(fcmini_ctx& ctx, int32_t answers_hidden, int32_t explanations_hidden) {
    ctx.show_answers = answers_hidden ? 0 : 1;
    ctx.show_explanation = explanations_hidden ? 0 : 1;
}

// The document limit of the worksheet builders and of the document object.
constexpr std::size_t kDocumentLimit = 8388608;

bool is_school_level(const std::string& name) {
    return name.empty() || name == "高校" || name == "中学" || name == "大学入試";
}

// The view's buttons: id, text, tool tip and the picture of the program's
// image folder.
struct button_def {
    int id;
    const char* text;
    const char* picture;
    int width;
};
constexpr button_def kButtons[] = {
    {CMD_VIEW_SHOW_PRINT, "プリントビューへ", "btn_mview.png", 174},
    {CMD_VIEW_SHOW_PROBLEM, "問題ビューへ", "btn_pview.png", 174},
    {CMD_VIEW_SHOW_PROBLEM_IN_SEARCH, "問題ビューへ", "btn_pview_insearch.png", 174},
    {CMD_VIEW_SHOW_EDIT_IN_SEARCH, "編集ビューへ", "btn_mview_insearch.png", 174},
    {CMD_VIEW_FULL_WIDTH_ON, "◀", "btn_full_on.png", 20},
    {CMD_VIEW_FULL_WIDTH_OFF, "▶", "btn_full_off.png", 20},
    {CMD_VIEW_BLOCKS_ON, "B", "btn_block_on.png", 20},
    {CMD_VIEW_BLOCKS_OFF, "B", "btn_block_off.png", 20},
    {CMD_VIEW_ANSWERS_SHOWN, "答", "btn_answer_on.png", 20},
    {CMD_VIEW_ANSWERS_HIDDEN, "答", "btn_answer_off.png", 20},
    {CMD_VIEW_EXPLANATIONS_SHOWN, "解", "btn_explanation_on.png", 20},
    {CMD_VIEW_EXPLANATIONS_HIDDEN, "解", "btn_explanation_off.png", 20},
    {CMD_VIEW_CLEAR_ANSWER_SHEET, "×", "btn_clear.png", 20},
    {CMD_VIEW_MYDB_EDIT, "編集", "btn_mydb_edit.png", 87},
    {CMD_VIEW_MYDB_EDIT_PROBLEM, "編集", "btn_mydb_edit.png", 87},
    {CMD_VIEW_MYDB_REGISTER, "登録", "btn_mydb_register.png", 87},
    {CMD_VIEW_MYDB_CANCEL, "キャンセル", "btn_mydb_cancel.png", 87},
};

}  // namespace

DummyView::DummyView(view_host& host, fcmini_ctx& ctx, mondai_array& problems, QWidget* parent)
    : BaseView(parent), m_host(host), m_ctx(ctx), m_problems(problems), m_faces(ctx), m_fonts(&m_faces) {
    setObjectName("DummyView");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setMinimumSize(100, 100);
    m_PageBitmaps.resize(kMaxRenderedPages);
    // The view places again only the pages a recomposition changed.
    m_ctx.keep_view_places = 1;
    // The segment array gets its whole capacity before the first
    // composition fills it: it never moves while it grows.
    reserve_segments(m_ctx.segs, kSegmentCapacity);
    qApp->installEventFilter(this);
    m_env = std::make_unique<builder_env>(builder_env{m_builderView, m_headers, m_docFields, m_pendingStart, {}});
    m_space = std::make_unique<CDocSpace>(*this);
    VarnoSettings& s = *m_host.settings;
    if (s.ViewScale >= kZoomMin) m_ctx.zoom = float(s.ViewScale) / 100.0f;
    if (s.SetMode >= 1 && s.SetMode <= 3) school_level = s.SetMode;
    // `OnCreate`: the start style, the menus' marks, the controls.
    std::error_code ec;
    m_optionsMissingCreate = std::filesystem::exists(m_host.program_style_folder / "options.lst", ec) ? 0 : 1;
    if (is_school_level(s.SetName)) LoadSchoolDefaultStyle();
    else LoadNamedStyle(utf8_to_ucs2(s.SetName).value_or(u""));
    std::string msg;
    copy_varno_style(m_answerStyle, m_style, msg);
    copy_varno_style(m_savedStyle, m_style, msg);
    copy_varno_style(m_editedStyle, m_style, msg);
    create_controls();
    auto check = [&](int id, bool on) {
        if (m_host.check_menu) m_host.check_menu(id, on);
    };
    check(CMD_VIEW_RULER, s.RulerViewFlg == 1);
    if (!(s.AnswerViewFlg == 1 && m_style.show_kaisetsu == 1)) s.AnswerViewFlg = 0;
    if (!(s.KotaeViewFlg == 1 && m_style.show_kotae == 1)) s.KotaeViewFlg = 0;
    check(CMD_VIEW_BLOCKS, s.BlockViewFlg == 1);
    check(CMD_VIEW_TOOLBAR_FONT, s.ToolFontViewFlg == 1);
    check(CMD_VIEW_TOOLBAR_PARAGRAPH, s.ToolLayoutViewFlg == 1);
    check(CMD_VIEW_TOOLBAR_TABLE, s.ToolTableViewFlg == 1);
    check(CMD_VIEW_TOOLBAR_ANSWER, s.ToolAnswerViewFlg == 1);
    check(CMD_VIEW_TOOLBAR_ANSWER_SETTINGS, s.ToolAnswercolumn == 1);
    check(CMD_VIEW_TOOLBAR_STANDARD, s.ToolStandardViewFlg == 1);
    check(CMD_VIEW_TOOLBAR_EDIT, s.ToolInsertViewFlg == 1);
    // Each toggle ends as the inverse of its setting: the view is not yet
    // created, so neither can refuse.
    m_bExplanationsHidden = s.AnswerViewFlg;
    OnToggleExplanation();
    m_bAnswersHidden = s.KotaeViewFlg;
    OnToggleAnswer();
    if (m_host.load_zoom_presets) m_host.load_zoom_presets();
    fill_style_combo();
    m_typingTimer.start(100, this);
    m_bCreated = 1;
}

DummyView::~DummyView() {
    qApp->removeEventFilter(this);
    FinishFormulaControl();
}

int32_t DummyView::display_state() const {
    return m_host.settings ? m_host.settings->CurrentView : 2;
}

QToolButton* DummyView::button(int id) const {
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttonIds[i] == id) return m_buttons[i];
    return nullptr;
}

void DummyView::create_controls() {
    const QString images = QString::fromStdString(m_host.marker_folder.string()) + "/ui/";
    for (const button_def& b : kButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(b.id));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        const QString picture = images + b.picture;
        if (QFile::exists(picture)) {
            button->setIcon(QIcon(picture));
            button->setIconSize(QSize(b.width, 20));
        } else {
            button->setText(b.text);
        }
        button->setToolTip(b.text);
        button->hide();
        const int id = b.id;
        connect(button, &QToolButton::clicked, this, [this, id] {
            switch (id) {
            case CMD_VIEW_SHOW_PRINT: OnShowPrintView(); break;
            case CMD_VIEW_SHOW_PROBLEM: OnShowProblemView(); break;
            case CMD_VIEW_FULL_WIDTH_ON:
            case CMD_VIEW_FULL_WIDTH_OFF: OnToggleFullWidth(); break;
            case CMD_VIEW_BLOCKS_ON:
            case CMD_VIEW_BLOCKS_OFF: OnToggleBlockDisplay(); break;
            case CMD_VIEW_ANSWERS_SHOWN:
            case CMD_VIEW_ANSWERS_HIDDEN: OnToggleAnswer(); break;
            case CMD_VIEW_EXPLANATIONS_SHOWN:
            case CMD_VIEW_EXPLANATIONS_HIDDEN: OnToggleExplanation(); break;
            case CMD_VIEW_MYDB_EDIT:
            case CMD_VIEW_MYDB_EDIT_PROBLEM: OnUserProblemEdit(); break;
            case CMD_VIEW_MYDB_REGISTER: OnUserProblemRegister(); break;
            case CMD_VIEW_MYDB_CANCEL: OnUserProblemCancel(); break;
            default:
                if (m_host.commands) m_host.commands->execute(id);
                break;
            }
        });
        m_buttons[m_buttonCount] = button;
        m_buttonIds[m_buttonCount++] = b.id;
    }
    m_explanationCheck = new QCheckBox(this);
    m_explanationCheck->setGeometry(0, 0, 0, 0);
    m_fullWidthCheck = new QCheckBox(this);
    m_fullWidthCheck->setGeometry(0, 0, 0, 0);
    QFont large("ＭＳ Ｐゴシック");
    large.setPointSize(9);
    m_styleCombo = new QComboBox(this);
    m_styleCombo->setObjectName(QString::number(CMD_VIEW_STYLE_COMBO));
    m_styleCombo->setFont(large);
    m_styleCombo->hide();
    m_printName = new QComboBox(this);
    m_printName->setObjectName(QString::number(CMD_VIEW_PRINT_NAME));
    m_printName->setFont(large);
    m_printName->addItem("PrintName1");
    m_printName->addItem("PrintName2");
    m_printName->hide();
    m_pComboPair = std::make_unique<WidthComboPair>();
    m_pComboPair->Create(this, large, std::max(1, m_host.settings->MydbLineWidth), m_host.settings->MydbGuide);
    // The teacher's choice only (not a selection set by the program).
    connect(m_pComboPair->line_width(), &QComboBox::activated, this, [this] { OnLineWidthSelected(); });
    connect(m_pComboPair->guide(), &QComboBox::activated, this, [this] { OnGuideSelected(); });
    m_hScroll = new view_scroll_bar(Qt::Horizontal, this);
    m_hScroll->setObjectName(QString::number(VIEW_ID_HSCROLL));
    m_vScroll = new view_scroll_bar(Qt::Vertical, this);
    m_vScroll->setObjectName(QString::number(VIEW_ID_VSCROLL));
    connect(m_hScroll, &QScrollBar::actionTriggered, this, [this](int a) { on_scroll(0, a); });
    connect(m_vScroll, &QScrollBar::actionTriggered, this, [this](int a) { on_scroll(1, a); });
}

void DummyView::fill_style_combo() {
    // The program's styles in brackets, then the teacher's own.
    m_styleCombo->clear();
    int selected = 0;
    const std::string current = m_host.settings->SetName;
    auto add_folder = [&](const std::filesystem::path& folder, bool own) {
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".vnsty") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            if (m_styleCombo->count() >= 100) return;
            if (n == current) selected = m_styleCombo->count();
            m_styleCombo->addItem(own ? QString::fromStdString(n) : "[" + QString::fromStdString(n) + "]");
        }
    };
    add_folder(m_host.program_style_folder, false);
    add_folder(m_host.user_style_folder, true);
    m_styleCombo->setCurrentIndex(m_styleCombo->count() ? selected : -1);
    FitDroppedWidth(m_styleCombo);
}

bool DummyView::read_school_style(const std::u16string& name, varno_style& into) {
    std::string msg;
    return read_varno_style(into, m_host.program_style_folder, name, msg) == 1;
}

void DummyView::LoadSchoolDefaultStyle() {
    const std::string name = m_host.settings->SetName;
    if (name == "高校" || name == "中学" || name == "大学入試") {
        if (read_school_style(*utf8_to_ucs2(name), m_style)) {
            m_style.name = *utf8_to_ucs2(name);
            return;
        }
    }
    const bool high = read_school_style(u"高校", m_style);
    if (!high) m_style.name = u"中学";
    const bool junior = read_school_style(u"中学", m_style);
    if (!junior) m_style.name = u"高校";
    if (!high || !junior) {
        if (!m_optionsMissingCreate && !m_optionsMissingPaint) ShowMessage(3);
        else if (m_optionsMissingCreate && !m_optionsMissingPaint) {
            ShowMessage(3);
            m_optionsMissingCreate = 0;
        }
    }
}

void DummyView::LoadNamedStyle(const std::u16string& name) {
    std::string msg;
    if (read_varno_style(m_style, m_host.user_style_folder, name, msg) != 1) {
        if (!m_optionsMissingPaint) {
            std::string text = std::string(message_text(377));
            const std::size_t at = text.find("@1");
            if (at != std::string::npos) text.replace(at, 2, ucs2_to_utf8(name));
            ShowMessageText(text, MSG_OK, 377);
        }
        LoadSchoolDefaultStyle();
        if (m_host.settings->SetMode == 2) m_host.settings->SetName = "高校";
        if (m_host.settings->SetMode == 1) m_host.settings->SetName = "中学";
        m_optionsMissingPaint = 0;
    }
    m_style.name = name;
    m_namedStyle = 1;
}

int DummyView::compose_current(int kind, const varno_style& style, int32_t width) {
    if (!m_xmlText) return -1;
    std::string msg;
    // Through the frame cache: after an edit only the frames it changed are
    // converted again, and those a store found unchanged (against the text
    // the view last composed, and so converted) are taken without comparing
    // their bytes.
    const std::vector<uint8_t>* changed = m_ctx.edited_frames.empty() ? nullptr : &m_ctx.edited_frames;
    // The marking of the store tells the conversion what changed against
    // the text it converted last (the one composed before), and the frames
    // of the text; the conversion tells the composer how the internal form
    // changed.
    int_xml_hint hint;
    const bool scanned = m_storedScanned;
    m_storedScanned = false;
    if (scanned) {
        hint.was_size = m_storedAfterSize;
        hint.head = m_storedScan.head;
        hint.tail = m_storedScan.tail;
        hint.spans = &m_storedScan.spans;
        hint.previous_serial = m_lentSerial;
        if (m_lentOwner) hint.previous_form = *m_lentOwner;
        // The conversion writes the new form into the lent one in place:
        // the view takes the holder's string and lends it its spare buffer.
        if (m_lentOwner && !m_formTaken && m_internalFrames.holds_previous_form(hint)) {
            m_internalXml.clear();
            m_internalXml.swap(*m_lentOwner);
            m_formTaken = m_lentOwner;
        }
    }
    if (fcmini_int_xml(*m_xmlText, m_internalXml, m_xmlText->size() * 10 + kDocumentLimit, msg,
                       &m_internalFrames, changed, scanned ? &hint : nullptr) != 0) {
        // A conversion that took the lent form left it as it was.
        if (m_formTaken) {
            m_formTaken->swap(m_internalXml);
            m_formTaken = nullptr;
        }
        m_composedSerial = 0;
        m_ctx.edited_frames.clear();  // they were this text's against the last composed
        if (!m_trying) ShowMessageText(message_for_display(msg.empty() ? "M0115" : msg));
        return -1;
    }
    if (scanned) {
        m_xmlFrames.swap(m_storedScan.spans);
        m_xmlFramesKnown = true;
    }
    // A frame whose text changed but whose form did not (the line ends an
    // edit takes out) composes as it did.
    if (!m_ctx.edited_frames.empty()) m_internalFrames.unmark_kept_frames(m_ctx.edited_frames);
    m_ctx.document_change = m_internalFrames.last_change;
    m_ctx.doc_mode = kind;
    take_shown_toggles(m_ctx, m_bAnswersHidden, m_bExplanationsHidden);
    // The composer and the page drawing find the parts in the per-process
    // work folder below the work root, where the issuing and the editors
    // put them.
    m_ctx.temp_root = m_host.work_root.string();
    m_ctx.marker_folder = m_host.marker_folder.string();
    const bool styled = !style.paper_size.empty();
    // An own problem being edited is composed at its line width.
    const bool own_width = width < 0 && kind == 2 && IsMyDbEditState();
    // The single-problem view composes at the view's width, not at the
    // narrow column of its built-in page.
    if (width < 0 && kind == 1)
        width = SingleProblemWidth(this->width(), m_vScroll ? m_vScroll->sizeHint().width() : 0, zoom());
    if (width < 0) width = own_width ? mydb_line_width() : 0;
    if (own_width) m_ctx.cell_error = 0;
    m_builderView.selected_width = IsMyDbEditState() ? mydb_line_width() : 0;
    // A kept bulk line spacing stands in for the style's of its side.
    varno_style kept;
    const bool keeps = styled && m_host.kept_spacing && m_host.kept_spacing->any();
    if (keeps) {
        copy_varno_style(kept, style, msg);
        m_host.kept_spacing->apply(kept);
    }
    const int r = fcmini_make_fsegs(m_ctx, styled ? (keeps ? &kept : &style) : nullptr, kSegmentCapacity, kKeyCopyCapacity,
                                    kFontCopyCapacity, m_internalXml, kind == 1 ? 1 : 2, width, msg, m_problems, 0);
    compose_message = msg;
    m_composedSerial = r == FSEGS_FAILED ? 0 : m_ctx.composition_serial;
    if (r == FSEGS_FAILED) {
        if (own_width && m_ctx.cell_error != 0 && compose_own_problem_wider(style) == 0) return 0;
        m_entryPages.clear();
        m_recomposed = {};
        return -1;
    }
    note_composition();
    if (kind == 2 && width == 0) {
        m_objectColumnWidth = m_ctx.column_width;
        m_objectBodyWidth = m_ctx.body_width;
    }
    return 0;
}

// A style that changes the widths of the text fits the objects fitted to
// the old widths again, from their own sizes, before the worksheet is
// composed with it: none stands over a column rule or off the paper, and
// each grows back when its column widens again.
void DummyView::fit_objects_to_style(std::string& text, const varno_style& style) {
    if (m_objectColumnWidth <= 0) return;
    object_fit_widths now;
    if (style_text_widths(style.paper_size.empty() ? nullptr : &style, now.column, now.body) < 0) return;
    const object_fit_widths was{m_objectColumnWidth, m_objectBodyWidth};
    if (now == was) return;
    format_services services;
    services.parts = make_page_view(1).paths;
    services.read_figure_zoom = [](const std::filesystem::path& file) { return ReadFigureZoom(file); };
    worksheet_view_state state = m_builderView;
    edit_env env{m_ctx, state, nullptr, &style};
    env.format = &services;
    FitObjectsToColumnWidth(text, env, was, now);
}

// The form taken from its holder goes back as it was before the
// conversion wrote into it (a composition of it failed).
void DummyView::give_back_taken_form() {
    if (!m_formTaken) return;
    // (A conversion that took the form noted what it replaced in it.)
    m_internalFrames.put_back_replaced(m_internalXml);
    m_formTaken->swap(m_internalXml);
    m_formTaken = nullptr;
    m_internalXml.clear();
}

int DummyView::StoreDocument(const std::string& text) {
    return store_document(text, true);
}

int DummyView::StoreDocumentForCommand(const std::string& text) {
    return store_document(text, false);
}

int DummyView::store_document(const std::string& text, bool report) {
    if (text.size() > kDocumentLimit) {
        ShowMessage(179);
        return -1;
    }
    // An edit recomposes what it changed: the frames that differ from the
    // composition the view holds are marked edited and the composer copies
    // the others from it. The composition must be the view's own of the
    // text held (nothing else composed into the context since), which is
    // also the text the view's conversion converted last. Its text then
    // becomes the new one in place: only the bytes between those both
    // begin and end with are written (the text may be the view's own,
    // document_text()). Any other text held is kept aside as the previous
    // one.
    const bool follows = m_xmlText && m_composedSerial != 0 && m_composedSerial == m_ctx.composition_serial;
    std::optional<std::string> previous;
    if (!follows) {
        previous.emplace(text);
        previous.swap(m_xmlText);
    }
    ++m_xmlTextSerial;
    const bool frames_known = m_xmlFramesKnown;
    m_xmlFramesKnown = false;
    // The runs told of the text and of the text held before: the bytes
    // they name alike are alike.
    const text_runs* told = m_lentRuns && runs_fit(*m_lentRuns, text.size()) ? m_lentRuns : nullptr;
    const bool runs_known = m_xmlRunsKnown && told;
    m_storedKnownHead = runs_known ? runs_alike_front(m_xmlRuns.front, told->front) : 0;
    m_storedKnownTail = runs_known ? runs_alike_back(m_xmlRuns.back, told->back) : 0;
    m_xmlRunsKnown = told != nullptr;
    if (told) m_xmlRuns = *told;
    const int kind = display_state() == 1 ? 1 : display_state() == 3 ? 3 : 2;
    m_storedContentsOnly = false;
    m_storedScanned = false;
    // The bytes of the text held that the new text's replaced, to put back.
    std::size_t rewritten_at = 0, rewritten_length = 0;
    std::string rewritten;
    if (follows) {
        std::string& held = *m_xmlText;
        m_storedContentsOnly = mark_changed_frames(held, text, m_ctx.edited_frames, frames_known ? &m_xmlFrames : nullptr,
                                                   &m_storedScan, m_storedKnownHead, m_storedKnownTail);
        m_storedAfterSize = held.size();
        m_storedScanned = true;
        const std::size_t head = m_storedScan.head, tail = m_storedScan.tail;
        if (head + tail <= std::min(held.size(), text.size())) {
            rewritten_at = head;
            rewritten_length = text.size() - head - tail;
            rewritten.assign(held, head, held.size() - head - tail);
            held.replace(head, held.size() - head - tail, text, head, rewritten_length);
        } else {
            rewritten_length = text.size();
            rewritten = held;
            held = text;
        }
    } else {
        m_ctx.full_recompose = 1;
    }
    const varno_style& style = kind == 3 ? m_answerStyle : m_style;
    m_ctx.last_error = 0;
    if (compose_current(kind, style) < 0) {
        // The composer's code, before the previous text composes again.
        const int code = m_ctx.last_error > 0 ? m_ctx.last_error : -1;
        m_storedContentsOnly = false;
        give_back_taken_form();
        if (report) ShowMessage(115, MSG_OK, {}, -1, true);
        if (follows) m_xmlText->replace(rewritten_at, rewritten_length, rewritten);
        else m_xmlText = previous;
        ++m_xmlTextSerial;
        m_xmlFramesKnown = m_storedScanned = m_xmlRunsKnown = false;
        if (m_xmlText) compose_current(kind, style);
        return report ? -1 : code;
    }
    m_shownKind = kind;
    if (!m_trying) emit document_stored();
    return 0;
}

int DummyView::TrialBuild() {
    std::string out, msg;
    varno_style build_style;
    copy_varno_style(build_style, m_style, msg);
    m_builderView.work_mode = work_mode;
    m_builderView.display_state = 2;
    take_shown_toggles(m_ctx, m_bAnswersHidden, m_bExplanationsHidden);
    const int r = mndb_make_print_xml("", "", out, build_style, m_problems, m_ids, msg, m_ctx, *m_env);
    return r == 0 || r == 2 ? 0 : -1;
}

void DummyView::SyncWorksheetTree() {
    if (m_host.sync_worksheet_tree) m_host.sync_worksheet_tree();
}

void DummyView::RebuildWorksheetTree() {
    if (m_host.rebuild_worksheet_tree) m_host.rebuild_worksheet_tree();
}

void DummyView::RebuildPrint(const std::string& problem_id, const std::string& title, int state,
                             const varno_style& style) {
    busy = 1;
    m_bSelectorOk = 0;
    std::string out, msg;
    int kind = 2;
    bool built = true;
    if (state == 1 && work_mode != WORK_MODE_ANSWER_SHEET) {
        kind = 1;
        std::string id = problem_id;
        if (id.empty() && current_problem_item >= 0) {
            const int index = current_problem_item / 1000;
            if (index < int(m_problems.entries.size())) id = m_problems.entries[size_t(index)].id;
        }
        if (mndb_make_mondai_xml(msg, m_problems, out, id) == 0) {
            busy = 0;
            ShowMessage(9, MSG_OK, {}, -1, true);
            return;
        }
    } else if (state == 3 || work_mode == WORK_MODE_ANSWER_SHEET) {
        kind = 3;
        built = BuildShownAnswerSheet(out) == 0;
    } else {
        // Every problem of the print has its parts in the work folder.
        const std::filesystem::path process = process_work_folder(m_host.work_root);
        for (const Mondai& m : m_problems.entries) {
            if (m.print_position < 0 || m.id.rfind("90", 0) == 0 || m.id.rfind("91", 0) == 0 ||
                m.id.rfind("800", 0) == 0)
                continue;
            std::string parts_msg;
            const int r = m.id.rfind("8", 0) == 0
                              ? prepare_user_parts(m_host.data_root, process, m.folder_name, m.id, parts_msg)
                              : prepare_package_parts(m_host.data_root, process, m.folder_name, m.id, parts_msg);
            if (r < 0) ShowMessageText(parts_msg);
        }
        varno_style build_style;
        copy_varno_style(build_style, style, msg);
        m_builderView.work_mode = work_mode;
        m_builderView.display_state = 2;
        // The teacher's edits of the current document go into the print
        // headers and the problems, where the builder takes them; an
        // answer sheet on screen goes back into its print instead.
        if (m_xmlText && m_shownKind == 3) {
            if (m_host.prints) SyncComboSelection(*m_xmlText, *m_host.prints, m_builderView, selected_print_id());
        } else if (m_xmlText && !suppress_header_refresh && m_shownKind != 1) {
            // (A single problem on screen is no print: nothing of it is
            // harvested, the heads and problems stay as the worksheet left
            // them.)
            if (m_collectTitles && !m_headersCurrent) CollectTitleFrames(*m_xmlText, m_headers, 0);
            harvest_env harvest{*m_env, m_problems, style};
            harvest.show_message = [this](const std::string& text) { ShowMessageText(text); };
            BuildPrintHeaders(*m_xmlText, m_style, harvest, 0);
        }
        m_collectTitles = 0;
        m_headersCurrent = 0;
        suppress_header_refresh = 0;
        take_shown_toggles(m_ctx, m_bAnswersHidden, m_bExplanationsHidden);
        const int r = mndb_make_print_xml(title, "", out, build_style, m_problems, m_ids, msg, m_ctx, *m_env);
        m_builderView.loaded_document = 0;
        if (r == 0 || r == 2) fit_objects_to_style(out, style);
        if (r != 0 && r != 2) {
            built = false;
            if (!m_bComposeRetried) {
                m_bComposeRetried = 1;
                for (Mondai& m : m_problems.entries) m.print_position = -1;
                ShowMessage(179, MSG_OK, {}, -1, true);
            }
        } else {
            m_bComposeRetried = 0;
        }
    }
    if (m_host.step_progress) m_host.step_progress(1);
    bool composed = false;
    if (built) {
        const std::optional<std::string> previous = m_xmlText;
        m_xmlText = out;
        ++m_xmlTextSerial;
        m_xmlFramesKnown = m_storedScanned = m_xmlRunsKnown = false;
        m_ctx.full_recompose = 1;
        const int32_t shown = m_shownKind;
        m_shownKind = kind;
        if (compose_current(kind, style) < 0) {
            ShowMessage(kind == 3 ? 289 : 115, MSG_OK, {}, -1, true);
            m_xmlText = previous;
            ++m_xmlTextSerial;
            m_xmlFramesKnown = m_storedScanned = m_xmlRunsKnown = false;
            m_shownKind = shown;
            if (previous) compose_current(shown == 3 ? 3 : kind, shown == 3 ? m_answerStyle : m_style);
        } else {
            composed = true;
            // The worksheet shown is what the problems' places build: the
            // next paint must not build it once more, which would also start
            // the undo history again.
            if (kind == 2)
                for (Mondai& m : m_problems.entries) m.doc_value_a = m.print_position;
        }
    }
    m_bSelectorOk = composed ? 1 : 0;
    busy = 0;
    if (m_bTreeDirty && kind == 2) {
        m_bTreeDirty = 0;
        RebuildWorksheetTree();
    }
    // The baseline is the worksheet as rebuilt, with the tree it now has.
    if (m_undoBaselineRequest && composed && undo_baseline) undo_baseline(m_undoBaselineTreeOnly != 0);
    m_undoBaselineRequest = m_undoBaselineTreeOnly = 0;
    if (problem_id.empty()) UpdateDisplay();
    if (m_host.step_progress) m_host.step_progress(1);
}

void DummyView::OnShowPrintView() {
    m_ctx.full_recompose = 1;
    if (busy) return;
    if (display_state() == 1) m_ptScroll = m_ptPrintScroll;
    m_host.settings->CurrentView = 2;
    m_bRebuildNeeded = 1;
    update();
}

void DummyView::OnShowProblemView() {
    m_ctx.full_recompose = 1;
    if (busy) return;
    if (m_bEditEnabled) m_ctx.caret_rec = caret_pos();
    UpdateSearchPane();
    m_ptPrintScroll = m_ptScroll;
    m_host.settings->CurrentView = 1;
    m_bRebuildNeeded = 1;
    update();
    if (work_mode != WORK_MODE_PRINT_SETTINGS && work_mode != WORK_MODE_MYDB && m_host.enter_problem_selection)
        m_host.enter_problem_selection();
}

void DummyView::ShowProblemPreview(int32_t code, bool to_problem) {
    current_problem_item = code;
    if (busy) return;
    if (display_state() != 1) {
        if (to_problem) OnShowProblemView();
        return;
    }
    m_bRebuildNeeded = 1;
    update();
}

void DummyView::UpdateSearchPane() {
    if (!m_host.show_search_column) return;
    const int columns = m_host.search_columns ? m_host.search_columns() : 2;
    if (full_width) {
        if (columns > 1) m_host.show_search_column(false);
    } else if (display_state() != 1) {
        if (columns > 1) m_host.show_search_column(false);
        m_host.show_search_column(true);
    }
}

void DummyView::OnToggleFullWidth() {
    m_ctx.full_recompose = 1;
    if (busy) return;
    if (!full_width) {
        full_width = 1;
        if (m_host.show_search_column) m_host.show_search_column(false);
    } else {
        if (m_host.show_search_column) m_host.show_search_column(true);
        if (m_bEditEnabled) {
            m_ctx.caret_rec = caret_pos();
            m_bEditEnabled = 0;
        }
        full_width = 0;
    }
    m_bRebuildNeeded = 1;
    update();
}

// Shows or hides the explanations or the answers: showing needs the style
// in use to print them (else its message), the menu mark and the setting
// follow, and the worksheet is rebuilt.
void DummyView::toggle_shown(int32_t& hidden, int command, int32_t& setting, int32_t varno_style::*printed,
                             int refused_message) {
    m_ctx.full_recompose = 1;
    if (hidden) {
        const varno_style& in_use = work_mode == WORK_MODE_PRINT_SETTINGS ? m_editedStyle : m_style;
        if (m_bCreated && in_use.*printed != 1) {
            ShowMessage(refused_message);
            return;
        }
    }
    hidden = hidden ? 0 : 1;
    if (m_host.check_menu) m_host.check_menu(command, !hidden);
    setting = hidden ? 0 : 1;
    m_bRebuildNeeded = 1;
    if (m_bCreated) UpdateDisplay();
    update();
}

void DummyView::OnToggleExplanation() {
    toggle_shown(m_bExplanationsHidden, CMD_VIEW_EXPLANATIONS, m_host.settings->AnswerViewFlg,
                 &varno_style::show_kaisetsu, 258);
}

void DummyView::OnToggleAnswer() {
    toggle_shown(m_bAnswersHidden, CMD_VIEW_ANSWERS, m_host.settings->KotaeViewFlg, &varno_style::show_kotae, 235);
}

void DummyView::OnToggleBlockDisplay() {
    m_ctx.full_recompose = 1;
    VarnoSettings& s = *m_host.settings;
    const bool on = m_host.menu_checked ? m_host.menu_checked(CMD_VIEW_BLOCKS) : s.BlockViewFlg == 1;
    s.BlockViewFlg = on ? 0 : 1;
    if (m_host.check_menu) m_host.check_menu(CMD_VIEW_BLOCKS, !on);
    m_bRebuildNeeded = 1;
    UpdateDisplay();
    update();
}

void DummyView::SetZoom(float z) {
    if (z == m_ctx.zoom) return;
    const float old = m_ctx.zoom;
    m_ctx.zoom = z;
    m_host.settings->ViewScale = int(z * 100.0f + 0.5f);
    zoom_changed = 1;
    const double f = double(z) / double(old);
    m_ptScroll = QPoint(int(m_ptScroll.x() * f), int(m_ptScroll.y() * f));
    m_ptPrintScroll = QPoint(int(m_ptPrintScroll.x() * f), int(m_ptPrintScroll.y() * f));
    if (display_state() == 2 || display_state() == 3) UpdateDisplay();
    update();
    emit zoom_set(z);
}

float DummyView::ZoomToFit() {
    page_size paper;
    get_paper_size(paper, ucs2_to_utf8(m_style.paper_size), m_style.orientation);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const float z = zoom_to_fit(width(), height(), bar, bar, paper.width, paper.height);
    SetZoom(z);
    return z;
}

void DummyView::UpdateStatusBar(const std::u16string& name) {
    if (!m_host.status_print_name) return;
    const bool sources = m_style.src_book || m_style.src_page || m_style.src_class || m_style.src_mno ||
                         m_style.src_univ || m_style.src_pref || m_style.src_number;
    const bool state3 = display_state() == 3;
    m_host.status_print_name(name, !state3, !state3 && sources);
}

void DummyView::set_scroll(QPoint p) {
    m_ptScroll = p;
    update();
}

void DummyView::scroll_to_page(int n) {
    set_scroll(QPoint(m_ptScroll.x(), pt100_to_pixel(page_column_top(n, m_pageHeight), m_ctx.zoom)));
}

QRect DummyView::page_area() const {
    return m_space->page_area;
}

int DummyView::hit_at(QPoint p) {
    PlaceWaitingPages();
    int32_t px = 0, py = 0;
    if (!screen_to_column(m_area, p.x(), p.y() - m_nPageTopOffset, px, py)) return -1;
    caret_pos r = m_ctx.caret_rec;
    if (!hit_test_caret(r, px, py, m_ctx)) return -1;
    m_ctx.caret_rec = r;
    m_ctx.anchor_rec = caret_pos();
    update();
    return r.seg;
}

void DummyView::wheelEvent(QWheelEvent* event) {
    if (busy) return;
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        if (m_host.wheel_zoom) m_host.wheel_zoom(delta);
        return;
    }
    // The desktop's lines per notch, a line being one scroll step.
    const int steps = std::max(1, std::abs(delta) * std::max(1, QApplication::wheelScrollLines()) / 120);
    for (int i = 0; i < steps; ++i)
        m_vScroll->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

void DummyView::focusInEvent(QFocusEvent* event) {
    if (m_host.commands) m_host.commands->set_active_view("DummyView");
    QWidget::focusInEvent(event);
}

void DummyView::resizeEvent(QResizeEvent*) {
    update();
}

void DummyView::on_scroll(int bar, int action) {
    if (busy) return;
    if (m_formulaEdit.editing && m_formulaEdit.placement_settled == 1) EndFormulaEdit();
    QPoint p = m_ptScroll;
    int& v = bar == 1 ? p.ry() : p.rx();
    QScrollBar* sb = bar == 1 ? m_vScroll : m_hScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: v -= 28; break;
    case QAbstractSlider::SliderSingleStepAdd: v += 28; break;
    case QAbstractSlider::SliderPageStepSub: v = bar == 1 ? v - 1122 : 0; break;
    case QAbstractSlider::SliderPageStepAdd: v = bar == 1 ? v + 1122 : 10000; break;
    case QAbstractSlider::SliderMove: v = sb->sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum: v = 0; break;
    default: return;
    }
    m_ptScroll = p;
    update();
}
