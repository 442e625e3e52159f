#include "main/document/print_doc.h"

#include <new>

#include "main/text/messages.h"

CPrintDoc::CPrintDoc() {
    m_emptySegment.kind = 0;
    m_emptySegment.frame.frame_no = -1;
    m_emptySegment.frame.frame_type = 0;
}

void CPrintDoc::show(const std::string& text) const {
    if (env.show_message) env.show_message(text);
}

int CPrintDoc::set_text(std::optional<std::string>& slot, std::string_view text) {
    if (&slot == &m_xmlText) ++m_textSerial;
    if (text.size() > kDocumentTextLimit) {
        show(std::string(message_text(179)));
        return 0;
    }
    try {
        // Into the text held: its buffer is taken again (a keystroke's text
        // is as long as the one before), and a text that is a view of the
        // held one is copied correctly.
        if (slot)
            slot->assign(text);
        else
            slot.emplace(text);
    } catch (const std::bad_alloc&) {
        // The previous text stays: a document without any text cannot be
        // composed, undone or saved.
        show(std::string(message_text(43)));
        return 0;
    }
    return 1;
}

void CPrintDoc::take_internal_form(std::string& form, const text_change& change) {
    m_internalXml.swap(form);
    m_internalChange = change;
    m_internalData = m_internalXml.data();
    m_internalSize = m_internalXml.size();
}

text_change CPrintDoc::internal_change() const {
    if (m_internalData != m_internalXml.data() || m_internalSize != m_internalXml.size()) return {};
    return m_internalChange;
}

int CPrintDoc::SetXmlText(std::string_view text) {
    return set_text(m_xmlText, text);
}

int CPrintDoc::SetSaveXmlText(std::string_view text) {
    return set_text(m_saveXmlText, text);
}

void CPrintDoc::ReleaseSaveXmlText() {
    m_saveXmlText.reset();
}

namespace {

void copy_half(print_state& to, const print_state& from) {
    std::string msg;
    copy_varno_style(to.style, from.style, msg);
    to.books = from.books;
    to.ids = from.ids;
    to.tree.Copy(from.tree);
}

}  // namespace

void CPrintDoc::CopyStoredToWorking() {
    copy_half(m_workingState, m_storedState);
}

void CPrintDoc::CopyWorkingToStored() {
    copy_half(m_storedState, m_workingState);
}

int IsEmptySegment(const fseg& segment) {
    return segment.frame.frame_no == -1 && segment.frame.frame_type == 0 ? 1 : 0;
}
