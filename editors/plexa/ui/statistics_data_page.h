// The property page of the statistics data figure: its series by name,
// 追加 (a new series, while it holds fewer than 30), 変更 (also a double
// click or Enter in the list) and 削除, the first two through the data
// entry dialog. The page also tells data figures which of their charts are
// selected, so the figure shows that its data are in use.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "editors/figureui/ui/property_dialog_bar.h"

class ZmStatisticsData;
class ZpStatisticsData;
class ZcDrawStatisticsDataController;
class ZvDrawStatisticsDataInputDialog;

class ZvDrawStatisticsDataDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplate = 587;
    ZvDrawStatisticsDataDialog();
    ~ZvDrawStatisticsDataDialog() override;
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;

    // The data figure: the last selected when every selected figure is one.
    ZmStatisticsData* GetDataFigure() const;
    void FillList();
    void UpdateButtons();
    void Add();
    void Change();
    void Delete();

    // Runs the data entry dialog; its exec unless a test gives another.
    static std::function<int(ZvDrawStatisticsDataInputDialog&)> run_input;

    QListWidget* List() const { return list_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* ChangeButton() const { return change_; }
    QPushButton* DeleteButton() const { return delete_; }

    // ---- the selected charts: every figure entering or leaving the
    // selection marks the data figures of the charts it stands for ----
    void OnSelecting(ZmObject* figure) { MarkGraphs(figure, true); }
    void OnDeselected(ZmObject* figure) { MarkGraphs(figure, false); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Run(ZpStatisticsData* series);
    void MarkGraphs(ZmObject* figure, bool selected);

    ZcDrawStatisticsDataController* tool_ = nullptr;
    std::vector<ZmObject*> figures_;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    // The page's receiver of the selection's figure by figure reports.
    struct marker : ZcSelectionEventReceiver {
        ZvDrawStatisticsDataDialog* page = nullptr;
        void OnSelecting(ZmObject* f) override { page->OnSelecting(f); }
        void OnDeselected(ZmObject* f) override { page->OnDeselected(f); }
    } marker_;
    bool registered_ = false;
};
