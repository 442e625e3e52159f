#include "main/app/ui/startup_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/startup.h"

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
    if (text == "高校" || text == "中学") SharedStyleName() = text.toStdU16String();
    QDialog::accept();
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
