/*
 * Turns the clipboard into plain text and pastes it into line edits, one of which also keeps a
 * weighted length limit. The paste key and the context menu both end in the virtual SendPaste(),
 * so a derived control can add its own rule in one place. Typed characters are checked before they
 * are inserted, whereas pasted and composed text is inserted first and then cut. The work folder
 * is shared by all edits and has to be set before an own block is pasted.
 */
#include "main/app/ui/common/edit_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "main/app/clipboard_text.h"
#include "main/app/control_rules.h"
#include "main/app/message_box.h"

namespace {

std::filesystem::path g_work_folder;

}  // namespace

void set_paste_work_folder(const std::filesystem::path& folder) {
    g_work_folder = folder;
}

// The program's own format wins over plain text when both are present. An empty result can mean
// that a message was shown or that there was nothing to paste.
QString GetClipboardText() {
    clipboard_content clip;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data) {
        clip.readable = true;
        if (data->hasFormat(kOwnTextMime)) {
            const QByteArray own = data->data(kOwnTextMime);
            clip.text_block = std::string(own.constData(), size_t(own.size()));
        } else if (data->hasText()) {
            const QByteArray utf8 = data->text().toUtf8();
            // The terminator counts towards the size of the block: 49,151 letters make 49,152
            // bytes.
            clip.text_block = std::string(utf8.constData(), size_t(utf8.size())) + '\0';
            clip.unicode = data->text().toStdU16String();
        }
    }
    std::u16string text;
    const int message = clipboard_plain_text(clip, g_work_folder, text);
    if (message != 0) {
        ShowMessage(message);
        return {};
    }
    return QString::fromStdU16String(text);
}

CVNEdit::CVNEdit(QWidget* parent) : QLineEdit(parent) {}

void CVNEdit::SendPaste() {
    insert(GetClipboardText());
}

void CVNEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        SendPaste();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CVNEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The standard paste would take the clipboard as it is.
    for (QAction* a : menu->actions()) {
        if (a->objectName() == "edit-paste") {
            // Dropping the standard connection keeps the text from being pasted twice. The new one
            // calls the virtual SendPaste(), so the length limit holds for the menu as well.
            a->disconnect();
            connect(a, &QAction::triggered, this, [this] { SendPaste(); });
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

CVarnoEdit::CVarnoEdit(QWidget* parent) : CVNEdit(parent) {}

int CVarnoEdit::GetWeightedLength() const {
    return weighted_length(text().toStdU16String());
}

void CVarnoEdit::cut_to_limit() {
    // A limit of 0 means no limit. setText() moves the cursor to the end and clears the undo
    // history, so it runs only when the text is too long.
    if (limit_ > 0 && GetWeightedLength() > limit_) setText(QString::fromStdU16String(CutToLimit(text().toStdU16String(), limit_)));
}

void CVarnoEdit::SendPaste() {
    CVNEdit::SendPaste();
    cut_to_limit();
}

void CVarnoEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) {
        ctrl_ = 1;
        return;
    }
    // Either sign of Ctrl is enough: the flag kept between press and release of the key, or the
    // modifier of this event.
    if (ctrl_ || (event->modifiers() & Qt::ControlModifier)) {
        switch (ctrl_key_rule(event->key())) {
        case CTRL_KEY_COPY: copy(); break;
        case CTRL_KEY_PASTE: SendPaste(); break;
        case CTRL_KEY_SWALLOW: break;
        }
        return;
    }
    const QString t = event->text();
    // Control characters such as Backspace (8) skip the check. The count covers a repeated key
    // delivered as one event.
    if (t.size() == 1 && t[0].unicode() >= 32 &&
        !edit_accepts_char(limit_, GetWeightedLength(), char16_t(t[0].unicode()), std::max(1, event->count())))
        return;
    CVNEdit::keyPressEvent(event);
}

void CVarnoEdit::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) ctrl_ = 0;
    CVNEdit::keyReleaseEvent(event);
}

void CVarnoEdit::inputMethodEvent(QInputMethodEvent* event) {
    CVNEdit::inputMethodEvent(event);
    // Composed text does not arrive through keyPressEvent(), so it is cut once committed; a
    // composition still in progress is left alone.
    if (!event->commitString().isEmpty()) cut_to_limit();
}
