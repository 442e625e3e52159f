/*
 * Builds three modal dialogs and passes a print style name between them and their callers through
 * the one string that `SharedStyleName()` refers to. The school-level dialog only writes that
 * string. The save dialog reads it when constructed and writes it on OK, and an empty string
 * afterwards means that no name was chosen. The version dialog only shows two fixed texts and
 * leaves the string alone.
 */
#include "main/app/ui/startup_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/app/startup.h"
#include "main/app/ui/common/edit_controls.h"
#include "main/settings/style_list.h"

CSelectDefaultStyle::CSelectDefaultStyle(QWidget* parent) : QDialog(parent) {
    setObjectName("712");
    setWindowTitle("起動時設定");
    combo_ = new QComboBox(this);
    combo_->setObjectName("1701");
    combo_->addItems({"中学", "高校"});
    combo_->setCurrentIndex(1);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSelectDefaultStyle::accept);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("メインで使用する学校区分を選択してください", this), 0, 0, 1, 3);
    grid->addWidget(new QLabel("モード", this), 1, 0);
    grid->addWidget(combo_, 1, 1);
    grid->addWidget(ok, 1, 2);
}

void CSelectDefaultStyle::accept() {
    const QString text = combo_->currentText();
    // The item text itself becomes the style name, so renaming an item in the constructor means
    // changing this test too; otherwise the dialog closes with the shared name unchanged.
    if (text == "高校" || text == "中学") SharedStyleName() = text.toStdU16String();
    QDialog::accept();
}

namespace {

// The name box takes no character a file name cannot hold.
class style_name_edit : public CVarnoEdit {
  public:
    using CVarnoEdit::CVarnoEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString t = event->text();
        // Only single-character key text is tested, so keys without text, such as the arrows, pass
        // through. Input-method text does not come this way, which is why `accept()` checks the
        // whole name again.
        if (t.size() == 1 && !style_name_char_allowed(t[0].unicode())) return;
        CVarnoEdit::keyPressEvent(event);
    }
};

}  // namespace

CSaveSettingDlg::CSaveSettingDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("187");
    setWindowTitle("VARNO　設定の保存");
    edit_ = new style_name_edit(this);
    edit_->setObjectName("1412");
    edit_->setMaxLength(kStyleNameLimit);
    edit_->setText(QString::fromStdU16String(SharedStyleName()).left(kStyleNameLimit));
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    auto* cancel = new QPushButton("キャンセル", this);
    cancel->setObjectName("2");
    // Without auto-default a focused button ignores Enter, and the key travels up to
    // `keyPressEvent` of the dialog, which tells the buttons apart by the object names "1" and
    // "2".
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CSaveSettingDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSaveSettingDlg::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("設定名称", this), 0, 0);
    grid->addWidget(edit_, 0, 1, 1, 2);
    grid->addWidget(ok, 1, 1);
    grid->addWidget(cancel, 1, 2);
}

void CSaveSettingDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is swallowed unless OK or Cancel has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* f = focusWidget();
        if (f && f->objectName() == "1") accept();
        else if (f && f->objectName() == "2") reject();
        return;
    }
    // Escape goes through here to `reject()`, so it empties the shared name just as Cancel does.
    QDialog::keyPressEvent(event);
}

void CSaveSettingDlg::accept() {
    const std::u16string name = edit_->text().left(kStyleNameLimit).toStdU16String();
    const int refused = CheckStyleName(name);
    // The result is the number of the message to show; 44 and 265 return before the shared name is
    // touched, and the dialog stays open.
    if (refused == 44) {
        ShowMessage(44, MSG_OK, {}, MSG_ICON_QUESTION);
        return;
    }
    if (refused == 265) {
        ShowMessage(265);
        return;
    }
    // Stored before the 156 case is handled, so a built-in name is already in the shared string
    // while the dialog stays open; cancelling then empties it.
    SharedStyleName() = name;
    if (refused == 156) {
        ShowMessage(156);
        return;
    }
    QDialog::accept();
}

void CSaveSettingDlg::reject() {
    SharedStyleName().clear();
    QDialog::reject();
}

std::u16string CSaveSettingDlg::AskStyleName(const std::u16string& proposed, QWidget* parent) {
    // Must precede the construction, because the constructor fills the edit box from the shared
    // name, cut to `kStyleNameLimit`.
    SharedStyleName() = proposed;
    CSaveSettingDlg dlg(parent);
    if (dlg.exec() != QDialog::Accepted) SharedStyleName().clear();
    return SharedStyleName();
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("100");
    setWindowTitle("バージョン情報 VARNO");
    auto* version = new QLabel(kProgramVersionText, this);
    version->setObjectName("1579");
    auto* notice = new QLabel(kProgramNoticeText, this);
    notice->setObjectName("1580");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(notice);
    layout->addWidget(buttons);
}
