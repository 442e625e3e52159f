// `CToolBarEdit`, the character bar: the Japanese and Western font lists,
// the size list and their labels "和文" and "欧文" in place of buttons, the
// colour and underline drop-down buttons and the style toggles, with the
// tool tips of the program's strings and icons drawn from its own set.
// `CLockBar`, the bar class of the paragraph bar: a floating one has no
// close button.
#pragma once

#include <QFont>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/format/border_kinds.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class CColorListMenu;
class CUnderlineListMenu;
struct installed_font;
struct TypingFormat;

class CToolBarEdit : public QToolBar {
    Q_OBJECT
  public:
    explicit CToolBarEdit(QWidget* parent = nullptr);

    // Turns the button of the command into the combo box (width in pixels,
    // a drop-down list without an edit field; the Western list sorted): 1,
    // or 0 when the command has no button. A combo box that exists stays.
    int CreateComboAt(int command, QComboBox*& combo, int width);
    // Puts the label over the button of the command: 1, or 0.
    int CreateLabelAt(int command, QLabel*& label, const QString& text);
    // Builds the lists, labels and menus and fills them from the font
    // tables; selects each list's first entry. 0 when a control cannot be
    // made.
    int SetUp(const std::vector<installed_font>& jfonts, const std::vector<installed_font>& lfonts);
    // Fills the lists again (the font tables are built after the window).
    void FillJapaneseFontList(const std::vector<installed_font>& fonts);
    void FillWesternFontList(const std::vector<installed_font>& fonts);
    void FillSizeList();

    // The colour and underline menus from the options file's lists
    // ("font_color", "underline_type"): 0, or bit 1 when the colour list
    // failed, bit 2 when the underline list failed (their menus stay as
    // they were).
    int LoadMenus(const std::filesystem::path& options_file);
    // Marks the entry of each menu as the chosen one (-1 none).
    void ChooseColour(int index);
    // Draws the colour (red + green·256 + blue·65536) into the colour
    // button's image.
    void UpdateColorButton(int32_t colour);
    void ChooseUnderline(int index);
    // The chosen underline entry's kind, 0 when none is chosen.
    int32_t chosen_underline_kind() const;
    // The colour of an entry (the custom colour for "その他").
    int32_t entry_colour(int index) const;

    // `ResetFormatToolbar`: the default character format for the empty
    // paragraph of a new block: the font (the composer's first font) chosen
    // in both font lists, "10.5" in the size list, the style buttons and the
    // colour button released, and the typing format's pressed styles
    // cleared (its font marked to be shown again).
    void ResetFormatToolbar(const QString& first_font, TypingFormat& typing);

    QAction* button(int command) const;
    QComboBox* japanese_list() const { return jfont_; }
    QComboBox* western_list() const { return lfont_; }
    QComboBox* size_list() const { return size_; }
    QLabel* japanese_label() const { return jlabel_; }
    QLabel* western_label() const { return llabel_; }
    QMenu* colour_menu() const;
    QMenu* underline_menu() const;
    // The Western list's position of "Kelda Roman" (0 when absent).
    int western_default = 0;
    // The colour menu's checked entry.
    int colour_index = 0;
    // The menus' entries, in menu order, and the colour chosen for "その他".
    std::vector<ColourEntry> colours;
    std::vector<BorderKindEntry> underlines;
    int32_t custom_colour = 0;
    // Asks the custom colour ("その他"): true with the colour chosen. The
    // default opens the colour dialog.
    std::function<bool(int32_t& colour)> ask_colour;

  signals:
    void command(int id);

  private:
    void fill_colour_menu();
    void fill_underline_menu();

    QComboBox* jfont_ = nullptr;
    QComboBox* lfont_ = nullptr;
    QComboBox* size_ = nullptr;
    QLabel* jlabel_ = nullptr;
    QLabel* llabel_ = nullptr;
    // The drop-downs draw their items themselves: a swatch before each
    // colour's name, a sample line after each underline's.
    CColorListMenu* colour_menu_ = nullptr;
    CUnderlineListMenu* underline_menu_ = nullptr;
    QFont combo_font_, label_font_;
    bool set_up_ = false;
};

class CLockBar : public QToolBar {
    Q_OBJECT
  public:
    CLockBar(const QString& title, QWidget* parent = nullptr);
    QAction* button(int command) const;
    // The buttons of the commands (0 a separator), each pressing emits
    // command(id).
    void AddButtons(const std::vector<int>& ids);

  signals:
    void command(int id);

  private:
    void on_floating(bool floating);
};

// The font of the bar's lists and labels: "ＭＳ Ｐゴシック" through the face
// aliases (the installed font that stands for it).
QString bar_face_name();
// The icon of a formatting bar button, drawn from the program's own marks.
QIcon format_button_icon(int command);
