// The select bar: the stack of palette pages under the tool category bar,
// one visible at a time: eighteen tool pages (the drawing tools of a
// category as large buttons) and the six edit pages. The category bar's
// key, announced to the frame's receivers, chooses the page; a key without
// a page hides them all. The favourites bar beside it holds at most four
// buttons the teacher collected from the palettes with a button's context
// menu, kept in Plexa.ini under "Shortcut" from one start to the next.
#pragma once

#include <QDockWidget>
#include <filesystem>
#include <map>
#include <vector>

#include "editors/figureui/view_receivers.h"
#include "editors/plexa/palette_pages.h"

class ZvDrawToolTabPage;
class ZvEditTabPage;
class ZvUncloseableDialog;

class ZvSelectBar : public QDockWidget, public ZvMainFrameEventReceiver {
  public:
    static constexpr int kBarId = 547;
    ZvSelectBar(float scale, QWidget* parent = nullptr);
    ~ZvSelectBar() override;
    ZvSelectBar(const ZvSelectBar&) = delete;
    ZvSelectBar& operator=(const ZvSelectBar&) = delete;

    // Makes the pages (once) and shows the first tool page.
    void OnInitDialogBar();
    void OnPaletteSelected(int key) override;

    // The visible page, none before the initialisation.
    QWidget* CurrentPage() const { return current_; }
    const std::vector<ZvDrawToolTabPage*>& ToolPages() const { return tool_pages_; }
    ZvEditTabPage* EditPage(int key) const;
    // The current page's buttons follow their commands' states.
    void UpdateCommandStates();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PlacePages();

    QWidget* body_;
    std::vector<ZvDrawToolTabPage*> tool_pages_;
    std::map<int, ZvEditTabPage*> edit_pages_;
    QWidget* current_ = nullptr;
    bool registered_ = false;
};

class ZvShortcutBar : public QDockWidget, public ZvMainFrameEventReceiver {
  public:
    static constexpr int kBarId = 548;
    // The favourites are read from and written to the profile (none: kept
    // for the run only).
    ZvShortcutBar(float scale, std::filesystem::path profile, QWidget* parent = nullptr);
    // Writes the favourites to the profile.
    ~ZvShortcutBar() override;
    ZvShortcutBar(const ZvShortcutBar&) = delete;
    ZvShortcutBar& operator=(const ZvShortcutBar&) = delete;

    void OnInitDialogBar();
    void OnAddFavourite(int command, int icon) override;
    void OnRemoveFavourite(int command, int icon) override;
    void AddFavourite(int command, int icon);
    void RemoveFavourite(int command, int icon);
    void RebuildPage();

    const std::vector<zv_palette_entry>& Favourites() const { return favourites_; }
    ZvDrawToolTabPage* Page() const { return page_; }
    void UpdateCommandStates();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PlacePage();

    float scale_;
    std::filesystem::path profile_;
    QWidget* body_;
    ZvDrawToolTabPage* page_ = nullptr;
    std::vector<zv_palette_entry> favourites_;
    bool registered_ = false;
};

// The buttons of a page follow the frame's answers for their commands:
// enabled or greyed, checked for the current tool.
void zv_update_page_buttons(QWidget* page);
