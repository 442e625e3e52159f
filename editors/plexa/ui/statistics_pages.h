// The property pages of the statistics charts: the frequency table (its
// series, the classes from a start and width on the class table, the
// display switches, a histogram or a mode label made from it), the
// histogram (its series, classes, bars, tick interval, frequencies typed
// when it keeps its own data), the frequency polygons of a histogram, the
// box plot (series, scale, parts shown, statistics placed as labels), the
// scatter diagram (x and y series, points, per-axis break, minimum,
// interval and tick count) and the axis page shared by the charts drawn on
// axes. A chart on axes shows one page at a time by its settings-page
// selector (0 its own, 1 the axis page, 2 the polygon page); the pages'
// buttons switch it and select the chart again. Settings reach the chart
// on 更新 or a button that runs it first.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <map>

#include "editors/figure/statistics/statistics_axis_graph.h"
#include "editors/figureui/ui/property_dialog_bar.h"

class QBoxLayout;
class ZmBoxAndWhiskerPlot;
class ZmFrequencyTable;
class ZmHistogram;
class ZmScatterDiagram;
class ZvClassIntervalGrid;
class ZvComboBox;
class ZvDrawStatisticsClassInfoDialog;
class ZvDrawStatisticsDataNameInputDialog;
class ZvDrawStatisticsDataSelectDialog;

// The statistics pages' modal dialogs, run by exec unless a test gives
// another way; each answers QDialog's result.
struct zv_statistics_runners {
    static std::function<int(ZvDrawStatisticsDataSelectDialog&)> select;
    static std::function<int(ZvDrawStatisticsDataNameInputDialog&)> name;
    static std::function<int(ZvDrawStatisticsClassInfoDialog&)> class_info;
};

// The base of the statistics pages: the selected figures, their buttons by
// id, and the figure a button adds moved by the chart's offset.
class ZvStatisticsPage : public ZvPropertyDialog {
  public:
    using ZvPropertyDialog::ZvPropertyDialog;
    QPushButton* Button(int id) const;
    QWidget* Control(int id) const;

  protected:
    // The last selected figure when every selected one has the type.
    ZmObject* Target(int type) const;
    QPushButton* AddButton(QLayout* layout, int id, const char* text);
    void Remember(QWidget* w, int id);
    // The list of the charts' series (2941) of the height, with its 追加 and
    // 削除 buttons under it.
    QListWidget* AddSeriesList(QBoxLayout* layout, int height, int add_id, int remove_id);
    // 下の表を更新, the class grid (2948) and its 追加, 削除 and 別窓 rows
    // buttons.
    ZvClassIntervalGrid* AddClassGrid(QBoxLayout* layout);
    // Adds a figure made from the chart, moved by the offset, with undo.
    static void Place(ZmObject* figure, gdi_point offset);
    // A tool change: shown for the page's own tool, else as the selection
    // wants (the bar hides a page listed for both that answers 0).
    int AnswerTool(bool own_tool);
    // Selects the chart alone again, so the bar shows the page of its
    // selector.
    static void Reselect(ZmObject* chart);

    std::vector<ZmObject*> figures_;
    std::map<int, QWidget*> controls_;
};

class ZvDrawStatisticsAxisDialog : public ZvStatisticsPage {
  public:
    static constexpr int kTemplate = 594;
    ZvDrawStatisticsAxisDialog() : ZvStatisticsPage(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    bool Apply();
    void Back();
    void ChangeFont();
    ZmStatisticsAxisGraph* Graph() const;
    QCheckBox* Check(int id) const { return static_cast<QCheckBox*>(Control(id)); }
    QComboBox* Combo(int id) const { return static_cast<QComboBox*>(Control(id)); }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

  private:
    int previous_ = 0;
    zm_logfont font_{};
    gdi_color font_colour_ = 9;
};

class ZvDrawHistgramDialog : public ZvStatisticsPage {
  public:
    static constexpr int kTemplate = 590;
    ZvDrawHistgramDialog() : ZvStatisticsPage(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    bool Apply();
    void OnDataChanged();
    void OnCellEdited();
    void BuildClasses();
    void InsertClass();
    void DeleteClass();
    void SeparateWindow();
    void PlaceCaption();
    void PlaceMode();
    void PlaceTable();
    void SwitchTo(int selector);
    ZmHistogram* Histogram() const;
    ZpStatisticsData* ChosenSeries() const;
    ZvClassIntervalGrid* Grid() const { return grid_; }
    QComboBox* DataChooser() const { return data_; }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

  private:
    void Enable();
    bool frequency_entry_ = false;
    ZcController* tool_ = nullptr;
    QComboBox* data_ = nullptr;
    ZvClassIntervalGrid* grid_ = nullptr;
    ZvComboBox* colour_ = nullptr;
    QCheckBox* shown_ = nullptr;
    bool loading_ = false;
};

class ZvDrawFrequencyLineDialog : public ZvStatisticsPage {
  public:
    static constexpr int kTemplate = 591;
    ZvDrawFrequencyLineDialog() : ZvStatisticsPage(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    void AddPolygons();
    void DeletePolygon();
    void Apply();
    void SwitchTo(int selector);
    ZmHistogram* Histogram() const;
    QListWidget* List() const { return list_; }

    struct record {
        ZpStatisticsData* series = nullptr;
        gdi_color colour = 0;
        int width = 0, style = 0, marker = 0;
    };
    const std::vector<record>& Records() const { return records_; }

  private:
    void Show(bool store);
    void Enable();
    std::vector<record> records_;
    int shown_ = -1;
    QListWidget* list_ = nullptr;
    ZvComboBox* colour_ = nullptr;
    QComboBox* width_ = nullptr;
    QComboBox* style_ = nullptr;
    QCheckBox* marker_ = nullptr;
    bool loading_ = false;
};

class ZvDrawBoxAndWhiskerPlotDialog : public ZvStatisticsPage {
  public:
    static constexpr int kTemplate = 592;
    ZvDrawBoxAndWhiskerPlotDialog() : ZvStatisticsPage(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    bool Apply();
    void AddSeries();
    void DeleteSeries();
    void PlaceValue(int button);
    void PlaceCaption();
    void SwitchToAxis();
    ZmBoxAndWhiskerPlot* Plot() const;
    QListWidget* List() const { return list_; }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

  private:
    void FillList();
    void Enable();
    QListWidget* list_ = nullptr;
};

class ZvDrawScatterDiagramDialog : public ZvStatisticsPage {
  public:
    static constexpr int kTemplate = 593;
    ZvDrawScatterDiagramDialog() : ZvStatisticsPage(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    bool Apply();
    void OnSeriesChosen();
    void PlaceCaption(bool x);
    void SwitchToAxis();
    ZmScatterDiagram* Diagram() const;
    QComboBox* XChooser() const { return x_; }
    QComboBox* YChooser() const { return y_; }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

  private:
    void Enable();
    QComboBox* x_ = nullptr;
    QComboBox* y_ = nullptr;
    QComboBox* size_ = nullptr;
    bool loading_ = false;
};

class ZvDrawFrequencyTableDialog : public ZvStatisticsPage {
  public:
    static constexpr int kTemplate = 589;
    ZvDrawFrequencyTableDialog() : ZvStatisticsPage(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    bool Apply();
    void GenerateClasses();
    void InsertClass();
    void DeleteClass();
    void AddSeries();
    void DeleteSeries();
    void SeparateWindow();
    void OnSeriesChosen();
    void OnCellEdited();
    void ChangeFont();
    void PlaceHistogram();
    void PlaceMode();
    ZmFrequencyTable* Table() const;
    ZpStatisticsData* ChosenSeries() const;
    ZvClassIntervalGrid* Grid() const { return grid_; }
    QListWidget* List() const { return list_; }
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }

  private:
    void FillList(int select);
    void Enable();
    // An own-data table's grid stored for the chosen series: its list the
    // grid's classes, the others the grid's bounds with their own counts.
    void StoreGridForChosen();
    bool own_ = false;
    std::vector<std::vector<ZmClassInterval>> per_series_;
    zm_logfont font_{};
    gdi_color font_colour_ = 9;
    QListWidget* list_ = nullptr;
    ZvClassIntervalGrid* grid_ = nullptr;
    QComboBox* width_ = nullptr;
    ZcController* tool_ = nullptr;
};

// The statistics pages and the data page listed for every new frame, and
// the tools' name dialog installed.
void RegisterStatisticsPages();
