/*
 * Turns a problem record into editable controls and the controls back into one input struct. The
 * constructor creates the widgets and loads the level names into levels_, OnInitDialog then shows
 * a record in them, and Input collects what they hold at the moment of the call. The record is
 * only read here, so an edit has no effect on it until the caller uses the result of Input.
 */
#include "main/mydb/ui/basic_info_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "main/document/files/option_lists.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kTitleLimit = 128, kAuthorLimit = 128, kExplanationLimit = 256;

// The size is passed along, so the length comes from the string itself and not from a terminating
// zero.
QString q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

}  // namespace

CMydbQuestBasicInfo::CMydbQuestBasicInfo(const std::filesystem::path& options_file, QWidget* parent)
    : QWidget(parent) {
    setObjectName("721");
    setWindowTitle("基本情報");
    auto* layout = new QVBoxLayout(this);
    auto boxed = [&](const char* label, QWidget* w) {
        auto* g = new QGroupBox(QString::fromUtf8(label), this);
        auto* l = new QVBoxLayout(g);
        l->addWidget(w);
        layout->addWidget(g);
    };
    title_ = new QLineEdit(this);
    title_->setObjectName("1713");
    title_->setMaxLength(kTitleLimit);
    boxed("タイトル", title_);
    author_ = new QLineEdit(this);
    author_->setObjectName("1716");
    author_->setMaxLength(kAuthorLimit);
    boxed("作成者", author_);
    auto* info = new QGroupBox("問題情報", this);
    auto* form = new QFormLayout(info);
    level_ = new QComboBox(info);
    level_->setObjectName("1594");
    date_ = new QDateEdit(info);
    date_->setObjectName("1714");
    date_->setDisplayFormat("yyyy/MM/dd");
    date_->setAlignment(Qt::AlignRight);
    date_->setCalendarPopup(true);
    explanation_ = new QPlainTextEdit(info);
    explanation_->setObjectName("1486");
    // The description holds at most 256 characters.
    connect(explanation_, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText raises textChanged again, so this handler runs a second time inside itself.
        // A pasted text of 300 is cut to 256, and the nested run then ends at the size test. The
        // size counts UTF-16 units, so a character outside the basic plane takes two. Replacing
        // the text also sends the cursor to the start, which is why it is moved to the end.
        const QString t = explanation_->toPlainText();
        if (t.size() <= kExplanationLimit) return;
        explanation_->setPlainText(t.left(kExplanationLimit));
        explanation_->moveCursor(QTextCursor::End);
    });
    form->addRow("レベル", level_);
    form->addRow("登録日", date_);
    form->addRow("説明", explanation_);
    layout->addWidget(info);
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    // A result of zero or less leaves levels_ empty, and the level box then offers no entries.
    if (read_option_list(entries, kMaxLevelEntries, default_index, options_file, "level_code", msg) > 0)
        for (const option_entry& e : entries) levels_.push_back(e.text);
}

void CMydbQuestBasicInfo::OnInitDialog(const tagFcminiMydbQuestInfo* record) {
    if (!record) return;
    title_->setText(q(record->QuestTitle));
    author_->setText(q(record->RegistrationName));
    level_->clear();
    for (const std::u16string& l : levels_) level_->addItem(QString::fromStdU16String(l));
    // The entries have to be in the box before this, since an index can only select an entry that
    // exists.
    level_->setCurrentIndex(level_position(record->LevelCode));
    int y = 0, m = 0, d = 0;
    // The parts start at 0, and 0/0/0 is no valid QDate, so a date that yields no usable parts
    // leaves the date control at the value it already had.
    parse_registration_date(record->RegistrationDate, y, m, d);
    const QDate date(y, m, d);
    if (date.isValid()) date_->setDate(date);
    explanation_->setPlainText(q(record->QuestExplanation));
}

// Only a text of length zero counts as empty; a title made of blanks gives 0.
int CMydbQuestBasicInfo::IsTitleEmpty() const {
    return title_->text().isEmpty() ? 1 : 0;
}

basic_info_input CMydbQuestBasicInfo::Input() const {
    basic_info_input in;
    in.title = title_->text().toStdString();
    in.author = author_->text().toStdString();
    in.explanation = explanation_->toPlainText().toStdString();
    // The level goes out as its displayed text together with the whole list of names, not as a
    // code.
    in.level_text = level_->currentText().toStdString();
    in.level_entries = levels_;
    const QDate d = date_->date();
    in.year = d.year();
    in.month = d.month();
    in.day = d.day();
    return in;
}
