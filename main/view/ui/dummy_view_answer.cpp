// The answer-sheet view: the answer sheet of the print chosen in the
// print-name list, built from the print's answer-column layout or taken
// from the sheet the teacher last edited. The sheet that was on screen goes
// back into its own print first, so that switching prints or rebuilding
// never loses an edit.
#include <QComboBox>

#include "main/app/message_box.h"
#include "main/builder/answer_sheet.h"
#include "main/builder/print_header_harvest.h"
#include "main/document/print_headers.h"
#include "main/view/ui/dummy_view.h"

int32_t DummyView::selected_print_id() const {
    if (!m_printName || m_printName->currentIndex() < 0) return 0;
    return m_printName->currentData().toInt();
}

int DummyView::BuildShownAnswerSheet(std::string& out) {
    if (!m_host.prints) return -1;
    PrintTable& table = *m_host.prints;
    const int32_t id = selected_print_id();
    if (m_xmlText && m_shownKind == 3) {
        SyncComboSelection(*m_xmlText, table, m_builderView, id);
    } else {
        // The worksheet on screen is left: the teacher's edits go into the
        // print headers and the problems, from which it is built again.
        if (m_xmlText && m_shownKind == 2) {
            harvest_env harvest{*m_env, m_problems, m_style, nullptr, nullptr, {}};
            harvest.show_message = [](const std::string& text) { ShowMessageText(text); };
            BuildPrintHeaders(*m_xmlText, m_style, harvest, 0);
        }
        m_builderView.current_print = id;
    }
    PrintRecord* print = nullptr;
    for (int32_t i = 0; i < table.count; ++i)
        if (table.records[std::size_t(i)].print_id == id) print = &table.records[std::size_t(i)];
    if (!print) return -1;
    // The sheet's frames are collected apart from the worksheet's.
    worksheet_doc_fields fields;
    PrintHeaderSet sheet_frames;
    answer_sheet_env env{m_builderView, sheet_frames, fields, m_answerStyle.shomon_size, nullptr, &m_headers.titles};
    std::string msg;
    if (make_answer_sheet_xml(out, table, m_answerStyle, id, env, msg) == ANSWER_SHEET_DONE) {
        m_bComposeRetried = 0;
        return 0;
    }
    if (m_bComposeRetried) return -1;
    // The print's answer sheet back to its defaults, built once more.
    m_bComposeRetried = 1;
    print->answer_text.reset();
    print->answer_row_count = 0;
    print->answer_rebuild_flg = 1;
    if (m_host.answer_print_reset) m_host.answer_print_reset(id);
    const int r = make_answer_sheet_xml(out, table, m_answerStyle, id, env, msg);
    ShowMessage(288, MSG_OK, {}, -1, true);
    return r == ANSWER_SHEET_DONE ? 0 : -1;
}
