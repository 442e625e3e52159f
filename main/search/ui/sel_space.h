// `CSelSpace`: the search pane's problem-selection area. It owns the book
// picker (`CBookSel`) and the problem search (`CQuestMain`), made by the
// pane on first use, places them over the pane (the picker never narrower
// than 299 pixels) and writes the chosen books into the status bar.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

class CBookSel;
class CQuestMain;

class CSelSpace {
  public:
    CSelSpace();
    virtual ~CSelSpace();
    CSelSpace(const CSelSpace&) = delete;
    CSelSpace& operator=(const CSelSpace&) = delete;

    CBookSel* book_sel = nullptr;      // owned
    CQuestMain* quest_main = nullptr;  // owned
    QFont small_font, large_font;      // 9 and 14 points
    QRect rect;
    // Requests for the next update: load the chosen books' problems again,
    // refresh the condition pages after it.
    int reload = 0, refresh_panes = 0;

    // The picker at the pane's corner, as wide as the pane less 1 but at
    // least 299 pixels, as high as the pane less 1, shown.
    void PlaceBookSel(const QSize& outer);
    // The search page likewise (nothing before it exists).
    void PlaceQuestMain(const QSize& outer);
};

// The first status-bar pane's text for the chosen books:
// "　【選択されている書目】" and each name after an ideographic space.
std::u16string selected_books_status_text(const std::vector<std::u16string>& names);
