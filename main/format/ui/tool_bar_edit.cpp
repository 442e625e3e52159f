/*
 * Builds the character bar and the paragraph bar from lists of command numbers, and passes presses
 * on as command(id) signals. The number sits in each action's data, and buttons are later found by
 * it, so a control that takes over a button's place must carry the same number. On the character
 * bar the constructor makes plain buttons, SetUp turns some into labels and lists and hangs menus
 * on two others, and LoadMenus may then replace the menus' entries. The entry vectors are the
 * state the menus, the colour button and the chosen values are read from, matched by position.
 */
#include "main/format/ui/tool_bar_edit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "main/app/ui/common/owner_drawn.h"
#include "main/compose/fonts.h"
#include "main/format/format_bars.h"
#include "main/format/typing_format.h"
#include "platform/fonts/font_aliases.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

// The starting menu entries, used until LoadMenus brings others. A colour row is a name and its
// red, green and blue in decimal; the first row of each table starts as the chosen one.
const char* const kColours[][2] = {{"黒", "0,0,0"}, {"赤", "255,0,0"}, {"青", "0,0,255"}, {"緑", "0,128,0"}};
const char* const kUnderlines[] = {"細線", "二重線", "点線", "破線", "波線"};

// An id of 0 makes a separator that gets no data. Any other id is stored as the action's data,
// which find_button searches, and as its object name.
void add_buttons(QToolBar& bar, const std::vector<int>& ids) {
    for (int id : ids) {
        if (id == 0) {
            bar.addSeparator();
            continue;
        }
        QAction* a = bar.addAction(format_button_icon(id), QString());
        a->setData(id);
        a->setObjectName(QString::number(id));
    }
}

// Returns the first action whose data equals the command, or null. An action without data reads as
// 0, so 0 finds a separator and not a button.
QAction* find_button(const QToolBar& bar, int command) {
    for (QAction* a : bar.actions())
        if (a->data().toInt() == command) return a;
    return nullptr;
}

}  // namespace

// Takes the first target of the alias entry and falls back to the name itself when there is no
// entry or its first target is empty.
QString bar_face_name() {
    const face_alias* alias = find_face_alias("ＭＳ Ｐゴシック");
    if (alias && !alias->targets[0].empty())
        return QString::fromUtf8(alias->targets[0].data(), qsizetype(alias->targets[0].size()));
    return QStringLiteral("ＭＳ Ｐゴシック");
}

// Draws the command's mark centred on a transparent 16 by 16 pixmap. A command without a mark gets
// an empty icon; its action is still made and can be found by number.
QIcon format_button_icon(int command) {
    struct mark {
        int id;
        const char* text;
        bool bold, italic, underline;
    };
    static const mark marks[] = {
        {CMD_FORMAT_BOLD, "B", true, false, false},        {CMD_FORMAT_UNDERLINE, "U", false, false, true},
        {CMD_FORMAT_ITALIC, "I", false, true, false},      {CMD_FORMAT_SUPERSCRIPT, "x²", false, false, false},
        {CMD_FORMAT_SUBSCRIPT, "x₂", false, false, false}, {CMD_FORMAT_BORDER_TOGGLE, "枠", false, false, false},
        {CMD_FORMAT_ENCLOSED_BAR, "囲", false, false, false}, {CMD_FORMAT_JUSTIFY_BAR, "均", false, false, false},
        {CMD_FORMAT_COLOUR, "A", true, false, false},      {CMD_ALIGN_LEFT, "≡←", false, false, false},
        {CMD_ALIGN_CENTRE, "≡", false, false, false},     {CMD_ALIGN_RIGHT, "→≡", false, false, false},
        {CMD_ALIGN_JUSTIFY, "☰", false, false, false},    {CMD_VALIGN_TOP, "⊤", false, false, false},
        {CMD_VALIGN_MIDDLE, "⊝", false, false, false},    {CMD_VALIGN_BOTTOM, "⊥", false, false, false},
        {CMD_INDENT_DECREASE, "⇤", false, false, false},  {CMD_INDENT_INCREASE, "⇥", false, false, false},
        {CMD_SPACE_BEFORE_INCREASE, "↑+", false, false, false}, {CMD_SPACE_BEFORE_DECREASE, "↑−", false, false, false},
        {CMD_SPACE_AFTER_INCREASE, "↓+", false, false, false},  {CMD_SPACE_AFTER_DECREASE, "↓−", false, false, false},
    };
    for (const mark& m : marks) {
        if (m.id != command) continue;
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        QFont f(bar_face_name());
        // The length is counted in UTF-16 units: "x²" has 2 and is drawn at 9 pixels to fit, "B"
        // or "枠" has 1 and is drawn at 13.
        f.setPixelSize(QString::fromUtf8(m.text).size() > 1 ? 9 : 13);
        f.setBold(m.bold);
        f.setItalic(m.italic);
        f.setUnderline(m.underline);
        painter.setFont(f);
        painter.setPen(command == CMD_FORMAT_COLOUR ? QColor(200, 0, 0) : QColor(0, 0, 0));
        painter.drawText(p.rect(), Qt::AlignCenter, QString::fromUtf8(m.text));
        return QIcon(p);
    }
    return {};
}

CToolBarEdit::CToolBarEdit(QWidget* parent) : QToolBar(QStringLiteral("フォント"), parent) {
    setObjectName("193");
    setIconSize(QSize(16, 16));
    label_font_ = QFont(bar_face_name());
    label_font_.setPixelSize(13);
    combo_font_ = QFont(bar_face_name());
    combo_font_.setPixelSize(14);
    // Labels and lists also start as ordinary buttons here. These mark the places where SetUp
    // later inserts the real controls.
    add_buttons(*this, character_bar_buttons());
    for (int id : character_bar_buttons()) {
        const format_tip tip = character_bar_tip(id);
        QAction* a = button(id);
        if (!a) continue;
        if (!tip.text.empty()) a->setToolTip(QString::fromStdString(tip.text));
        // The style commands are treated as one run of numbers, so any id between these two
        // becomes a toggle button.
        const bool toggle = id >= CMD_FORMAT_BOLD && id <= CMD_FORMAT_BORDER_TOGGLE;
        a->setCheckable(toggle);
        // Uses triggered and not toggled, so setChecked from the code, as in ResetFormatToolbar,
        // sends no command.
        connect(a, &QAction::triggered, this, [this, id] { emit command(id); });
    }
}

QAction* CToolBarEdit::button(int command) const {
    return find_button(*this, command);
}

void CToolBarEdit::ResetFormatToolbar(const QString& first_font, TypingFormat& typing) {
    // The list's select-by-text takes the first entry that begins with the
    // name and leaves the choice as it was when none does.
    for (QComboBox* list : {jfont_, lfont_}) {
        // Every text begins with an empty string, so without this test an empty font name would
        // choose the first entry of both lists.
        if (!list || first_font.isEmpty()) continue;
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).startsWith(first_font, Qt::CaseInsensitive)) {
                list->setCurrentIndex(i);
                break;
            }
    }
    // Chosen by position: index 5, the sixth entry, is "10.5" in the size list. A list with fewer
    // than six entries keeps its choice.
    if (size_ && size_->count() > 5) size_->setCurrentIndex(5);
    typing.font_changed = 1;
    const std::pair<int, int32_t TypingFormat::*> released[] = {
        {CMD_FORMAT_BOLD, &TypingFormat::bold},           {CMD_FORMAT_COLOUR, &TypingFormat::underline},
        {CMD_FORMAT_ITALIC, &TypingFormat::italic},       {CMD_FORMAT_UNDERLINE, &TypingFormat::underline},
        {CMD_FORMAT_SUPERSCRIPT, &TypingFormat::superscript}, {CMD_FORMAT_SUBSCRIPT, &TypingFormat::subscript},
    };
    // The field is cleared even when the bar has no button for the id.
    for (const auto& [id, field] : released) {
        if (QAction* a = button(id)) a->setChecked(false);
        typing.*field = 0;
    }
    typing.script_state = 0;
}

// The caller's pointer tells whether the box was already made; a second call for it returns 1
// without looking for a button. On failure the pointer stays null.
int CToolBarEdit::CreateComboAt(int command, QComboBox*& combo, int width) {
    if (combo) return 1;
    QAction* a = button(command);
    if (!a) return 0;
    combo = new QComboBox(this);
    combo->setObjectName(QString::number(command));
    combo->setEditable(false);
    combo->setFixedWidth(width - 1);
    combo->setMaxVisibleItems(8);
    combo->setFont(combo_font_);
    // The old button is the anchor for the insertion, so it can be removed only afterwards. The
    // new action takes over the command number, so button(command) now finds the box. The old
    // action's connection goes with it, which is why SetUp connects the boxes again.
    QAction* w = insertWidget(a, combo);
    w->setData(command);
    removeAction(a);
    a->deleteLater();
    return 1;
}

// Replaces the button in the same way as CreateComboAt, including handing on the command number.
int CToolBarEdit::CreateLabelAt(int command, QLabel*& label, const QString& text) {
    if (label) return 1;
    QAction* a = button(command);
    if (!a) return 0;
    label = new QLabel(text, this);
    label->setFont(label_font_);
    label->setContentsMargins(1, 4, 1, 0);
    QAction* w = insertWidget(a, label);
    w->setData(command);
    removeAction(a);
    a->deleteLater();
    return 1;
}

// Keeps the order of the font table. Filling again drops the earlier choice: the first entry is
// selected, or none (-1) when the table is empty.
void CToolBarEdit::FillJapaneseFontList(const std::vector<installed_font>& fonts) {
    if (!jfont_) return;
    jfont_->clear();
    for (const installed_font& f : fonts)
        jfont_->addItem(QString::fromStdString(f.face));
    jfont_->setCurrentIndex(jfont_->count() > 0 ? 0 : -1);
}

void CToolBarEdit::FillWesternFontList(const std::vector<installed_font>& fonts) {
    if (!lfont_) return;
    std::vector<QString> names;
    for (const installed_font& f : fonts)
        names.push_back(QString::fromStdString(f.face));
    // Sorting comes before the search for the default, since western_default is a position in the
    // sorted list. Times, Kelda Roman, Arial become Arial, Kelda Roman, Times, which gives 1. The
    // position is only recorded; the selected entry is still the first.
    std::sort(names.begin(), names.end());
    lfont_->clear();
    int widest = 0;
    const QFontMetrics m(combo_font_);
    for (const QString& n : names) {
        lfont_->addItem(n);
        widest = std::max(widest, m.horizontalAdvance(n));
    }
    const int at = lfont_->findText(QStringLiteral("Kelda Roman"));
    western_default = at < 0 ? 0 : at;
    // The box itself has a fixed width, so the drop-down view is widened to the longest name plus
    // some room.
    lfont_->view()->setMinimumWidth(widest + m.averageCharWidth() + 4 + 16);
    lfont_->setCurrentIndex(lfont_->count() > 0 ? 0 : -1);
}

void CToolBarEdit::FillSizeList() {
    if (!size_) return;
    size_->clear();
    for (const std::string& s : font_size_list())
        size_->addItem(QString::fromStdString(s));
    size_->setCurrentIndex(0);
}

// Once set up, a call only refills the two font lists; sizes, menus and their choices stay. If a
// control cannot be made, set_up_ stays false and a later call goes on from there, because the
// controls already made report 1.
int CToolBarEdit::SetUp(const std::vector<installed_font>& jfonts, const std::vector<installed_font>& lfonts) {
    if (set_up_) {
        FillJapaneseFontList(jfonts);
        FillWesternFontList(lfonts);
        return 1;
    }
    if (!CreateLabelAt(CMD_FORMAT_LABEL_JAPANESE, jlabel_, QStringLiteral("和文"))) return 0;
    if (!CreateComboAt(CMD_FORMAT_JFONT, jfont_, 165)) return 0;
    FillJapaneseFontList(jfonts);
    if (!CreateLabelAt(CMD_FORMAT_LABEL_WESTERN, llabel_, QStringLiteral("欧文"))) return 0;
    if (!CreateComboAt(CMD_FORMAT_LFONT, lfont_, 165)) return 0;
    FillWesternFontList(lfonts);
    if (!CreateComboAt(CMD_FORMAT_SIZE, size_, 60)) return 0;
    FillSizeList();
    for (QComboBox* c : {jfont_, lfont_, size_}) {
        // CreateComboAt stored the command number as the object name. The activated signal comes
        // from the user's choice only, so filling or resetting a list sends no command.
        const int id = c->objectName().toInt();
        connect(c, &QComboBox::activated, this, [this, id](int) { emit command(id); });
    }
    if (!colour_menu_) {
        colour_menu_ = new CColorListMenu(this);
        underline_menu_ = new CUnderlineListMenu(this);
        for (int i = 0; i < int(std::size(kColours)); ++i) {
            const QStringList rgb = QString::fromUtf8(kColours[i][1]).split(',');
            ColourEntry e;
            // Red goes into the low byte, then green, then blue: "255,0,0" gives 0x0000FF and
            // "0,0,255" gives 0xFF0000.
            e.colour = rgb[0].toInt() | rgb[1].toInt() << 8 | rgb[2].toInt() << 16;
            e.name = QString::fromUtf8(kColours[i][0]).toStdU16String();
            e.selected = i == 0;
            colours.push_back(e);
        }
        for (int i = 0; i < int(std::size(kUnderlines)); ++i)
            underlines.push_back({i, QString::fromUtf8(kUnderlines[i]).toStdU16String(), i == 0});
        // The menus are built from the two vectors, so these must be filled first.
        fill_colour_menu();
        fill_underline_menu();
        for (auto [id, menu] : {std::pair<int, QMenu*>{CMD_FORMAT_COLOUR, colour_menu_},
                                 std::pair<int, QMenu*>{CMD_FORMAT_UNDERLINE, underline_menu_}})
            if (auto* tb = qobject_cast<QToolButton*>(widgetForAction(button(id)))) {
                tb->setMenu(menu);
                // With this mode the arrow opens the menu while the button itself still triggers
                // its own command.
                tb->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
    set_up_ = true;
    return 1;
}

QMenu* CToolBarEdit::colour_menu() const {
    return colour_menu_;
}

QMenu* CToolBarEdit::underline_menu() const {
    return underline_menu_;
}

// Rebuilds the menu from the colours vector, one item per entry in the same order. ChooseColour
// and the click handler rely on that match, so the menu has to be filled again whenever the vector
// is replaced.
void CToolBarEdit::fill_colour_menu() {
    colour_menu_->clear_items();
    colour_menu_->custom_colour = uint32_t(custom_colour);
    for (int i = 0; i < int(colours.size()); ++i) {
        const ColourEntry& e = colours[std::size_t(i)];
        _COLOR_SELECTION_INFO record;
        record.colour = uint32_t(e.colour);
        record.name = QString::fromStdU16String(e.name);
        record.custom = e.custom;
        record.selected = e.selected;
        QAction* c = colour_menu_->add_item(record);
        c->setCheckable(true);
        c->setChecked(e.selected != 0);
        connect(c, &QAction::triggered, this, [this, i] {
            ColourEntry& chosen = colours[std::size_t(i)];
            if (chosen.custom) {
                // The question starts from the last custom colour. A set ask_colour takes the
                // place of the colour dialog.
                int32_t picked = custom_colour;
                const bool ok = ask_colour ? ask_colour(picked) : [&] {
                    const QColor q = QColorDialog::getColor(qcolor(picked), this);
                    if (q.isValid()) picked = q.red() | q.green() << 8 | q.blue() << 16;
                    return q.isValid();
                }();
                if (ok) {
                    // Both copies and the menu's own are updated together: entry_colour reads
                    // custom_colour for a custom entry, and the menu draws from its own value.
                    custom_colour = chosen.colour = picked;
                    colour_menu_->custom_colour = uint32_t(picked);
                }
            }
            // The choice is recorded before the command goes out, so a receiver of the signal
            // already finds the new colour in colour_index.
            ChooseColour(i);
            emit command(CMD_FORMAT_COLOUR);
        });
    }
    // With no entry selected the index is 0; with several, the last one wins.
    colour_index = 0;
    for (int i = 0; i < int(colours.size()); ++i)
        if (colours[std::size_t(i)].selected) colour_index = i;
    colour_menu_->current = colour_index;
}

// Unlike the colour items, these get no handler here; a click shows as the menu's triggered
// signal, with the kind in the action's data.
void CToolBarEdit::fill_underline_menu() {
    underline_menu_->clear_items();
    for (int i = 0; i < int(underlines.size()); ++i) {
        const BorderKindEntry& e = underlines[std::size_t(i)];
        QAction* u = underline_menu_->add_item({e.kind, QString::fromStdU16String(e.name), e.is_default});
        u->setCheckable(true);
        u->setChecked(e.is_default != 0);
        u->setData(e.kind);
    }
}

// Each list is read into a local vector and moved over only on success, so a failed read leaves
// the old entries and menu whole. The lists fail independently: a file with one colour and no
// underline list returns 2, with the colours replaced and the underlines kept.
int CToolBarEdit::LoadMenus(const std::filesystem::path& options_file) {
    int failed = 0;
    std::vector<ColourEntry> c;
    if (LoadColourEntries(c, options_file) < 2) failed |= 1;
    std::vector<BorderKindEntry> u;
    if (LoadUnderlineKinds(u, options_file) < 1) failed |= 2;
    // Before SetUp there are no menus to fill, so only the result of reading is reported and the
    // entries are dropped.
    if (!colour_menu_) return failed;
    if (!(failed & 1)) {
        colours = std::move(c);
        fill_colour_menu();
    }
    if (!(failed & 2)) {
        underlines = std::move(u);
        fill_underline_menu();
    }
    return failed;
}

// Keeps the entries, the check marks and the menu's drawn records in step. With -1 all marks go,
// but colour_index and the button's image keep the last colour.
void CToolBarEdit::ChooseColour(int index) {
    for (int k = 0; k < int(colours.size()); ++k) colours[std::size_t(k)].selected = k == index;
    if (colour_menu_) {
        for (int k = 0; k < colour_menu_->actions().size(); ++k) {
            colour_menu_->actions()[k]->setChecked(k == index);
            if (const _COLOR_SELECTION_INFO* r = colour_menu_->record(k)) {
                // The menu hands out its record as read-only, so a copy is changed and given back
                // through SetItemInfo.
                _COLOR_SELECTION_INFO marked = *r;
                marked.selected = k == index;
                colour_menu_->SetItemInfo(k, marked);
            }
        }
        if (index >= 0) colour_menu_->current = index;
    }
    if (index >= 0) {
        colour_index = index;
        UpdateColorButton(entry_colour(index));
    }
}

// The colour button shows its mark over a bar of the current text colour.
void CToolBarEdit::UpdateColorButton(int32_t colour) {
    QAction* a = button(CMD_FORMAT_COLOUR);
    if (!a) return;
    // The bars follow the caret at every keystroke: a colour the button
    // already shows leaves it as it is (a new icon would lay its bar out
    // again).
    if (const QVariant shown = a->property("colour"); shown.isValid() && shown.toInt() == int(colour) && !a->icon().isNull())
        return;
    // Unpacks red from the low byte: 0x0000FF gives 255, 0, 0.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    QFont f(bar_face_name());
    f.setPixelSize(12);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
    // The letter is laid out in the top 12 rows, and the bar fills rows 13 to 15.
    painter.fillRect(QRect(1, 13, 14, 3), c);
    painter.end();
    a->setIcon(QIcon(p));
    // Remembers the colour drawn, which the test at the top compares on the next call.
    a->setProperty("colour", int(colour));
}

// With -1 no entry stays marked, and chosen_underline_kind then returns 0.
void CToolBarEdit::ChooseUnderline(int index) {
    for (int k = 0; k < int(underlines.size()); ++k) underlines[std::size_t(k)].is_default = k == index;
    if (underline_menu_) {
        for (int k = 0; k < underline_menu_->actions().size(); ++k) underline_menu_->actions()[k]->setChecked(k == index);
        underline_menu_->set_selected(index);
    }
}

int32_t CToolBarEdit::chosen_underline_kind() const {
    for (const BorderKindEntry& e : underlines)
        if (e.is_default) return e.kind < 0 ? 0 : e.kind;
    return 0;
}

int32_t CToolBarEdit::entry_colour(int index) const {
    // A position outside the list, such as -1, gives 0, which is black.
    if (index < 0 || index >= int(colours.size())) return 0;
    return colours[std::size_t(index)].custom ? custom_colour : colours[std::size_t(index)].colour;
}

CLockBar::CLockBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {
    setIconSize(QSize(16, 16));
    connect(this, &QToolBar::topLevelChanged, this, &CLockBar::on_floating);
}

QAction* CLockBar::button(int command) const {
    return find_button(*this, command);
}

// Goes through all actions on the bar, not just the new ones, so it is meant to be called once per
// bar: a second call would connect the earlier buttons again and send their commands twice.
void CLockBar::AddButtons(const std::vector<int>& ids) {
    add_buttons(*this, ids);
    for (QAction* a : actions()) {
        const int id = a->data().toInt();
        if (id == 0) continue;
        if (id >= CMD_ALIGN_LEFT && id <= CMD_ALIGN_JUSTIFY) a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, id] { emit command(id); });
    }
}

// A floating bar keeps its place on the screen until it is docked again:
// its window carries no close button (nor the menu that would hold one).
void CLockBar::on_floating(bool floating) {
    if (!floating) return;
    Qt::WindowFlags f = windowFlags();
    // CustomizeWindowHint turns off the default title bar hints, so that clearing the two below
    // takes effect.
    f |= Qt::CustomizeWindowHint;
    f &= ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    // Changing the flags of a window hides it, so its visibility is noted first and restored
    // afterwards; without this the bar would vanish when pulled off.
    const bool shown = isVisible();
    setWindowFlags(f);
    if (shown) show();
}
