/*
 * Lets the user give one command a keyboard shortcut, or put one or all bindings back to their
 * defaults. For a given command, exec first fills the controls from the shortcut manager and opens
 * the dialog only if that succeeds. Changes in the combo boxes only decide whether OK can be
 * pressed; the manager's bindings change when OK or a restore button is pressed, after any
 * question about a conflict. The entries of the modifier box are rows of one table, so a row
 * number stands for the same flags when filling and when storing.
 */
#include "editors/formula/ui/shortcut_setting_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/tools/core/editor_messages.h"

namespace {

struct modifier {
    const char* text;
    int ctrl, alt, shift;
};
// The order is tied to modifier_index, which returns row numbers, and to accept, which reads the
// row of the chosen entry. A dialog kind shows the first modifier_count rows, so that count must
// not exceed 6.
constexpr modifier kModifiers[6] = {
    {"Ctrl", 1, 0, 0}, {"Alt", 0, 1, 0}, {"Ctrl+Alt", 1, 1, 0}, {"Ctrl+Shift", 1, 0, 1}, {"Alt+Shift", 0, 1, 1},
    {"Ctrl+Alt+Shift", 1, 1, 1},
};

// The list entry of a binding's flags ("Ctrl" for Ctrl alone, Shift alone
// and none).
int modifier_index(const CZsShortcutItem& item, int count) {
    int index = 0;
    // All three flags are tested first because the pair tests would also match them:
    // Ctrl+Alt+Shift would end as row 2 instead of 5.
    if (item.ctrl && item.alt && item.shift)
        index = 5;
    else if (item.ctrl && item.alt)
        index = 2;
    else if (item.alt && item.shift)
        index = 4;
    else if (item.alt)
        index = 1;
    else if (item.ctrl && item.shift)
        index = 3;
    // A kind with a shorter list falls back to Ctrl: with a count of 3, Alt+Shift has row 4 and
    // becomes 0.
    return index < count ? index : 0;
}

}  // namespace

const std::vector<CZvShortcutSettingDialog::key_entry>& CZvShortcutSettingDialog::KeyList() {
    static const std::vector<key_entry> list = [] {
        static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* const letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        std::vector<key_entry> v;
        // The codes run in order from 0x30 for the digits and from 0x41 for the letters, so "7" is
        // 0x37 and "C" is 0x43.
        for (int i = 0; i < 10; ++i)
            v.push_back({digits[i], 0x30 + i});
        for (int i = 0; i < 26; ++i)
            v.push_back({letters[i], 0x41 + i});
        for (key_entry e : {key_entry{"-", 0xBD}, {"^", 0xDE}, {"\\", 0xDC}, {"@", 0xC0}, {"[", 0xDB}, {";", 0xBB},
                            {":", 0xBA}, {"]", 0xDD}, {",", 0xBC}, {".", 0xBE}, {"/", 0xBF}, {"Enter", 0x0D}})
            v.push_back(e);
        return v;
    }();
    return list;
}

CZvShortcutSettingDialog::CZvShortcutSettingDialog(CZsShortcutManager& manager, QWidget* parent,
                                                   zs_shortcut_dialog_kind kind)
    : QDialog(parent), manager_(manager), kind_(kind) {
    setWindowTitle(QString::fromUtf8("ショートカットキー登録"));
    // Template 615 gives the controls the second id of each pair; OK and Cancel keep 1 and 2 in
    // both cases.
    const bool figure = kind_.template_id == 615;
    auto id = [&](QWidget* w, int formula_id, int figure_id) {
        ZvUncloseableDialog::SetControlId(w, figure ? figure_id : formula_id);
    };
    auto* grid = new QGridLayout(this);
    name = new QLabel;
    picture = new QLabel;
    text = new QLabel;
    modifiers = new QComboBox;
    keys = new QComboBox;
    id(name, 2618, 1056);
    id(picture, 2614, 1057);
    id(text, 2658, 1058);
    id(modifiers, 2616, 1059);
    id(keys, 2617, 1060);
    ok = new QPushButton(QString::fromUtf8("OK"));
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"));
    restore_one = new QPushButton(QString::fromUtf8("初期状態に戻す"));
    restore_all = new QPushButton(QString::fromUtf8("全て初期状態に戻す"));
    ZvUncloseableDialog::SetControlId(ok, 1);
    ZvUncloseableDialog::SetControlId(cancel, 2);
    id(restore_one, 3, 1061);
    id(restore_all, 4, 1062);
    auto* label_row = new QHBoxLayout;
    label_row->addWidget(new QLabel(QString::fromUtf8("登録する機能 : ")));
    label_row->addWidget(name, 1);
    label_row->addWidget(picture);
    label_row->addWidget(text);
    grid->addLayout(label_row, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QString::fromUtf8("ショートカットキー割当 : ")), 1, 0);
    grid->addWidget(modifiers, 1, 1);
    grid->addWidget(new QLabel("+"), 1, 2);
    grid->addWidget(keys, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restore_one);
    buttons->addWidget(restore_all);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 4);
    ok->setDefault(true);
    // The signal reaches the accept() override below, which can refuse to close.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(restore_one, &QPushButton::clicked, this, [this] { RestoreThisDefault(); });
    connect(restore_all, &QPushButton::clicked, this, [this] { RestoreAllDefaults(); });
    connect(modifiers, &QComboBox::currentIndexChanged, this, [this] { Exchange(); });
    connect(keys, &QComboBox::currentIndexChanged, this, [this] { Exchange(); });
}

bool CZvShortcutSettingDialog::OnInitDialog() {
    modifiers->clear();
    keys->clear();
    for (int i = 0; i < kind_.modifier_count; ++i)
        modifiers->addItem(kModifiers[i].text);
    // The code is kept as the entry's data, so a key is looked up and stored by code, not by its
    // position.
    for (const key_entry& k : KeyList())
        keys->addItem(k.name, k.code);
    const CZsShortcutItem* item = manager_.FindById(commandId);
    if (!item) {
        if (kind_.close_for_unknown) {
            zv_show_message("このキーはショートカット登録できません。");
            return false;
        }
        name->setText("Unknown");
        // Cancel and restore_all stay usable, as they do not depend on the command.
        for (QWidget* w : std::initializer_list<QWidget*>{name, modifiers, keys, ok, restore_one})
            w->setEnabled(false);
        keys->setCurrentIndex(-1);
        Exchange();
        return true;
    }
    name->setText(QString::fromStdString(item->GetName()));
    if (!icon.isNull()) {
        picture->setPixmap(icon.pixmap(32, 32));
        picture->show();
        text->hide();
    } else {
        text->setText(buttonText);
        text->setFont(buttonFont);
        text->show();
        picture->hide();
    }
    modifiers->setCurrentIndex(modifier_index(*item, kind_.modifier_count));
    // A key that is not in the list gives -1, which leaves the box without a choice and OK
    // disabled.
    keys->setCurrentIndex(keys->findData(item->key));
    // Called directly because no change signal comes when an index already had the right value.
    Exchange();
    return true;
}

int CZvShortcutSettingDialog::exec() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

void CZvShortcutSettingDialog::Exchange() {
    if (manager_.FindById(commandId)) ok->setEnabled(keys->currentIndex() >= 0);
}

void CZvShortcutSettingDialog::accept() {
    if (keys->currentIndex() < 0 || modifiers->currentIndex() < 0) return;
    const int key = keys->currentData().toInt();
    const modifier& m = kModifiers[modifiers->currentIndex()];
    if (manager_.IsReserved(key, m.shift, m.alt, m.ctrl)) {
        zv_show_string(kind_.msg_reserved);
        return;
    }
    // Yes takes the keys from the other command before this one gets them, so the two do not end
    // with the same binding; No returns with the dialog open and nothing changed.
    if (CZsShortcutItem* other = manager_.FindConflictFor(commandId, key, m.shift, m.alt, m.ctrl)) {
        if (zv_show_string(kind_.msg_overwrite, ZV_MB_YESNO) != ZV_ID_YES) return;
        other->ClearKey();
    }
    if (CZsShortcutItem* item = manager_.FindById(commandId)) {
        item->key = key;
        item->shift = m.shift;
        item->alt = m.alt;
        item->ctrl = m.ctrl;
    }
    QDialog::accept();
}

void CZvShortcutSettingDialog::RestoreThisDefault() {
    CZsShortcutItem* item = manager_.FindById(commandId);
    const int key = item ? item->defaultKey : 0, shift = item ? item->defaultShift : 0,
              alt = item ? item->defaultAlt : 0, ctrl = item ? item->defaultCtrl : 0;
    // Here No also closes the dialog, with both bindings left as they were.
    if (CZsShortcutItem* other = manager_.FindConflictFor(commandId, key, shift, alt, ctrl)) {
        if (zv_show_string(kind_.msg_overwrite, ZV_MB_YESNO) == ZV_ID_YES) {
            other->ClearKey();
            if (item) item->ResetToDefault();
        }
    } else if (item) {
        item->ResetToDefault();
    }
    // This must be the base version: the override would store what the combo boxes still show over
    // the restored default.
    QDialog::accept();
}

// No keeps the dialog open; Yes rebuilds the manager's defaults as a whole, not just this
// command's binding.
void CZvShortcutSettingDialog::RestoreAllDefaults() {
    if (zv_show_string(kind_.msg_reset_all, ZV_MB_YESNO) != ZV_ID_YES) return;
    manager_.BuildDefaults();
    QDialog::accept();
}
