/*
 * Runs a modal two-page dialog that edits the session's current record and registers it on OK. The
 * constructor first settles which session and record are in use, then hands that record to both
 * pages. OnOK gathers the input of the basic page into `reg_`, passes it to RegisterQuest and lets
 * the result decide whether the dialog stays open. UpdateEditedQuest goes to the update routine
 * directly, without the pages' input.
 */
#include "main/mydb/ui/property_sheet.h"

#include <QDate>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/mydb/ui/basic_info_page.h"
#include "main/mydb/ui/class_info_page.h"

CMydbQuestProperty::CMydbQuestProperty(const mydb_sheet_env& env, QWidget* parent) : QDialog(parent), env_(env) {
    setObjectName("CMydbQuestProperty");
    setWindowTitle("My D.B.の問題プロパティ");
    setModal(true);
    reg_.session = env_.session;
    reg_.save = env_.save;
    reg_.tree = env_.tree;
    // A new registration starts from the last one's values and today.
    if (env_.session && env_.session->mode == 2) {
        // The previous current record is freed here, so this has to happen before the pages are
        // given a reference to the current one.
        env_.session->current = std::make_unique<tagFcminiMydbQuestInfo>();
        CopyMydbQuestInfo(*env_.session->current, env_.session->last);
        const QDate today = QDate::currentDate();
        env_.session->current->RegistrationDate = format_registration_date(today.year(), today.month(), today.day());
    }
    // With no session from the opener the dialog's own one is used. `reg_.session` was copied
    // while still null, so it is set again below.
    if (!env_.session) env_.session = &own_session_;
    reg_.session = env_.session;
    tagFcminiMydbQuestInfo& record = env_.session->current_record();
    basic_ = new CMydbQuestBasicInfo(env_.options_file, this);
    class_ = new CMydbQuestClassInfo(record, env_.options_file, this);
    pages_list_ = new QListWidget(this);
    pages_list_->setObjectName("pages");
    pages_list_->setFixedWidth(150);
    pages_list_->addItems({"基本情報", "分類情報"});
    stack_ = new QStackedWidget(this);
    stack_->addWidget(basic_);
    stack_->addWidget(class_);
    // Connected before the first row is selected, so that this selection already reaches the
    // stack.
    connect(pages_list_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);
    pages_list_->setCurrentRow(0);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("1");
    ok_->setDefault(true);
    cancel_ = new QPushButton("キャンセル", this);
    cancel_->setObjectName("2");
    connect(ok_, &QPushButton::clicked, this, &CMydbQuestProperty::OnOK);
    connect(cancel_, &QPushButton::clicked, this, &CMydbQuestProperty::OnCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(pages_list_);
    top->addWidget(stack_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    basic_->OnInitDialog(&record);
    class_->OnInitDialog();
    resize(760, 520);
}

CMydbQuestProperty::~CMydbQuestProperty() = default;

// Result 1 leaves the dialog open for another try. Any other result calls `closed_after_ok` and
// closes it, as accepted for 0 and as rejected otherwise.
void CMydbQuestProperty::OnOK() {
    reg_.page = basic_->Input();
    reg_.title_empty = basic_->IsTitleEmpty() == 1;
    reg_.sheet = {};
    const int r = RegisterQuest(reg_);
    last_result = r;
    if (r == 1) return;
    if (r == 0) {
        // Kept as the starting values of the next new registration, before the callback runs.
        CopyMydbQuestInfo(env_.session->last, *env_.session->current);
        if (env_.registered) env_.registered(reg_);
    }
    if (env_.closed_after_ok) env_.closed_after_ok();
    if (r == 0) accept();
    else QDialog::reject();
}

int CMydbQuestProperty::UpdateEditedQuest() {
    quest_update_env env;
    env.save = env_.save;
    env.order = env_.order;
    env.problem_parts_folder = env_.problem_parts_folder;
    reg_.sheet = {};
    // The leading `::` picks the free function; without it the name would mean this method.
    return ::UpdateEditedQuest(reg_.sheet, env, env_.session->current_record(), env_.problems);
}

void CMydbQuestProperty::OnCancel() {
    // The base class is named because a plain reject() would come back here through the override
    // and ask again.
    if (ShowMessage(407, MSG_YES_NO) == ANSWER_YES) QDialog::reject();
}

void CMydbQuestProperty::reject() {
    // Escape and the window's close box ask as キャンセル does.
    OnCancel();
}
