// The clip-art palette: one tab per page of science.int for the current
// mode and school type, the page's items as 64 x 64 pictures with their
// captions; OK is enabled while an item is chosen and the chosen parts file
// is what the dialog answers.
#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "editors/plexa/plexa_clip_art.h"

class QDialogButtonBox;
class QListWidget;
class QTabBar;

class ZvPasteTemplateDialog : public QDialog {
  public:
    ZvPasteTemplateDialog(const std::filesystem::path& science_int, int app_mode, int school,
                          QWidget* parent = nullptr);
    void ShowPage(int index);
    const std::filesystem::path& ChosenPath() const { return chosen_; }
    const std::vector<std::string>& Refused() const { return refused_; }
    QTabBar* Tabs() const { return tabs_; }
    QListWidget* List() const { return list_; }
    bool OkEnabled() const;

  private:
    void OnSelection();
    std::vector<plexa_clip_page> pages_;
    std::vector<std::string> refused_;
    std::filesystem::path chosen_;
    QTabBar* tabs_ = nullptr;
    QListWidget* list_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
