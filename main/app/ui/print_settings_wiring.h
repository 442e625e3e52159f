// The print settings wired into the main window: the print-settings pane
// that the search window shows in the print-settings mode (its pages edit
// the view's style under edit), the answer-print bar docked at the right in
// answer-sheet editing with the view's print selector and CLEAR BUTTON, the
// page settings of each print's answer sheet, the answer prints to rebuild
// after the problems changed, the print properties of a worksheet-tree
// print, and the number and source commands of the view's context menus.
#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "main/app/command_table.h"
#include "main/editengine/frame_text_apply.h"
#include "main/settings/answer_print_set.h"
#include "main/settings/ui/answer_print_env.h"
#include "main/settings/ui/style_pages_env.h"

class CMainFrame;
class CSolutionBar;
class SettingTab;
class QWidget;

class print_settings_wiring : public QObject {
    Q_OBJECT
  public:
    explicit print_settings_wiring(CMainFrame& frame);
    ~print_settings_wiring() override;

    // The bar docked (hidden) and the commands registered.
    void attach(command_table& table);
    // The main window is going: the pages and the bar reach nothing of it
    // any more (their last focus changes arrive while it is destroyed).
    void shutdown();

    // The pane, made on its first showing by the search window.
    QWidget* make_tab(QWidget* parent);
    SettingTab* tab() const { return tab_; }
    CSolutionBar* bar() const { return bar_; }
    style_pages_env& style_env() { return style_env_; }
    answer_print_env& answer_env() { return answer_env_; }

    // The search window shows the pane (print settings) or its search.
    void ShowSettingPane(bool shown);
    // `CNaviSpace::FillStyleSelector`: the view's style selector refilled.
    void FillStyleSelector();
    // `DummyView::OnStyleSelected`: the style chosen in the view's selector
    // read from its folder and, when it differs and the teacher agrees
    // (M0049), made the worksheet's style and the worksheet built with it
    // (the document before it one undo step). 1 when the style was taken.
    int OnStyleSelected();
    // `CancelPrintSettings`: 1 when the teacher confirmed and the document's
    // style came back.
    int CancelPrintSettings();
    // `ApplySelectedPrintStyle`: the selected print's page settings into its
    // slot, the answer sheet's style and the bar.
    int ApplySelectedPrintStyle();
    // The view's print selector filled with the prints (item data the print
    // id) and the print at the index selected.
    void FillPrintSelector(int32_t index);
    // The answer sheet of the print at the index into the bar (its layout
    // read from its problems while its sheet is unchanged since created).
    void LoadPrintIntoBar(int32_t index);
    // `DummyView::OnPrintNameSelected` and `DummyView::OnClearAnswerSheet`.
    void OnPrintNameSelected();
    void OnClearAnswerSheet();
    // The page settings slot of a print (made from its record).
    varno_page_style* slot(int32_t print_id);

    // The answer prints to rebuild after the worksheet's problems changed.
    void MarkAnswerPrintItem(int32_t print_id) { ::MarkAnswerPrintItem(rebuild_list_, print_id); }
    void RebuildAnswerPrintItems();
    // The current print's answer print marked as well.
    void RebuildAllAnswerPrintItems();

    // `CPrintPropsDialog` for a print of the worksheet tree.
    void OpenTreePrintProperties(int32_t print_id);

    // The number and source commands (problem numbers, source items, text
    // conversion, asterisks).
    void OnNumberStyle(int id);
    void OnSourceItem(int id);
    void OnNumbersToText();
    void OnSourcesToText();
    void OnToggleAsterisk();
    void OnToggleAllAsterisks();

  private:
    void bind_style_env();
    void bind_answer_env();
    edit_document_access document_access();
    edit_env edit_environment();
    int32_t selected_index() const;

    CMainFrame& frame_;
    style_pages_env style_env_;
    answer_print_env answer_env_;
    SettingTab* tab_ = nullptr;
    CSolutionBar* bar_ = nullptr;
    std::map<int32_t, varno_page_style> slots_;
    answer_rebuild_list rebuild_list_;
    number_command_state numbers_;
    print_table_env table_env_;
};
