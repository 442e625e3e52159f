/*
 * Sizes and shows the two selection pages from the same corner, each only once it exists, and
 * deletes both at the end; the status text is built independently of them.
 */
#include "main/search/ui/sel_space.h"

#include <algorithm>

#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"

CSelSpace::CSelSpace() : small_font(QStringLiteral("ＭＳ Ｐゴシック"), 9), large_font(QStringLiteral("ＭＳ Ｐゴシック"), 14) {}

CSelSpace::~CSelSpace() {
    delete book_sel;
    delete quest_main;
}

void CSelSpace::PlaceBookSel(const QSize& outer) {
    if (!book_sel) return;
    // An outer width of 200 gives 299, one of 800 gives 799.
    const int width = std::max(outer.width(), 300) - 1;
    book_sel->setGeometry(0, 0, width, std::max(outer.height() - 1, 0));
    book_sel->show();
}

void CSelSpace::PlaceQuestMain(const QSize& outer) {
    if (!quest_main) return;
    // Clamped, so an outer size of 0 gives 0 and not -1.
    quest_main->setGeometry(0, 0, std::max(outer.width() - 1, 0), std::max(outer.height() - 1, 0));
    quest_main->show();
}

std::u16string selected_books_status_text(const std::vector<std::u16string>& names) {
    std::u16string text = u"　【選択されている書目】";
    for (const std::u16string& n : names) text += u"　" + n;
    return text;
}
