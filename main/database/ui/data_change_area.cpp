/*
 * Fills an edit with the base folder in use, lets the user type or browse for another, and on OK
 * hands the edit's text to the data root's override store; cancelling stores nothing.
 */
#include "main/database/ui/data_change_area.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main/document/files/data_root.h"

CDataChangeArea::CDataChangeArea(database_manage_env& env, QWidget* parent) : QDialog(parent), env_(env) {
    setObjectName("625");
    setWindowTitle("データ領域変更");
    edit_ = new QLineEdit(this);
    edit_->setObjectName("1411");
    edit_->setMinimumWidth(354);
    browse_ = new QPushButton("参照", this);
    browse_->setObjectName("1258");
    // Push buttons in a QDialog are auto-default, and one with the focus would take Enter; turning
    // it off leaves Enter to OK.
    browse_->setAutoDefault(false);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("キャンセル", this);
    cancel->setObjectName("2");
    cancel->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("パス", this), 0, 0);
    grid->addWidget(edit_, 0, 1, 1, 2);
    grid->addWidget(browse_, 0, 3);
    grid->addWidget(ok, 1, 2);
    grid->addWidget(cancel, 1, 3);
    connect(browse_, &QPushButton::clicked, this, &CDataChangeArea::OnBrowse);
    connect(ok, &QPushButton::clicked, this, &CDataChangeArea::accept);
    connect(cancel, &QPushButton::clicked, this, &CDataChangeArea::reject);
    // The base folder in use: the override when it names a folder, else the
    // user's data folder; nothing when neither can be found.
    std::filesystem::path base;
    if (GetDataRootBase(base) == 0) edit_->setText(QString::fromStdString(base.string()));
}

void CDataChangeArea::OnBrowse() {
    // A chooser set in the env stands in for the system's folder dialog. An empty answer means the
    // choice was cancelled, and the edit keeps its text.
    const QString folder = env_.choose_data_folder ? env_.choose_data_folder() : QFileDialog::getExistingDirectory(this);
    if (!folder.isEmpty()) edit_->setText(folder);
}

void CDataChangeArea::accept() {
    std::string msg;
    StoreDataRootOverride(edit_->text().toStdString(), msg);
    QDialog::accept();
}
