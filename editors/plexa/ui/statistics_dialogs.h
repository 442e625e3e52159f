// The statistics dialogs: データ入力 (the observed values of one series,
// its twelve representative values, the series chooser with "<新規追加>",
// 適用, OK, the question on leaving with changes, CSV files), ﾃﾞｰﾀ名入力 (a
// series' name), 参照ﾃﾞｰﾀ選択 (series chosen out of a list, in list order)
// and 階級情報 (the class table in a window of its own: built from a start
// value and a width, rows inserted and deleted, frequencies typed in
// frequency-entry mode; it cannot be made smaller than it opens).
//
// The windows show UTF-8; the model's texts are Shift-JIS.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <functional>

#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/plexa/statistics_rules.h"

class ZvClassIntervalGrid;

// Model text (Shift-JIS) to a window's and back.
QString zv_from_model(const std::string& sjis);
std::string zv_to_model(const QString& text);

class ZvDrawStatisticsDataInputDialog : public ZvUncloseableDialog {
  public:
    static constexpr int kTemplate = 583;
    static constexpr int kResultOk = 2938;
    ZvDrawStatisticsDataInputDialog(ZmStatisticsData* data, int limit, ZpStatisticsData* edited,
                                    QWidget* parent = nullptr);

    // The file the teacher picks for ファイル読込; the program's open-file
    // dialog unless a test gives another. False when cancelled.
    static std::function<bool(std::filesystem::path&)> choose_file;

    void OnUpdate();
    void OnApply();
    void OnOk();
    void OnCancel();
    void OnLoadFile();
    void OnSeriesChosen(int item);

    QComboBox* Chooser() const { return chooser_; }
    QLineEdit* NameEdit() const { return name_; }
    QPlainTextEdit* ValuesEdit() const { return values_; }
    QLineEdit* Result(int i) const { return results_[size_t(i)]; }
    QPushButton* Button(int id) const;
    zv_data_entry& Entry() { return entry_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The model's state into the controls, and the fields into the model.
    void ShowEntry();
    void ShowResults();
    void ReadFields();

    zv_data_entry entry_;
    QComboBox* chooser_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* values_ = nullptr;
    std::array<QLineEdit*, 12> results_{};
    std::vector<QPushButton*> buttons_;
    bool showing_ = false;
};

class ZvDrawStatisticsDataNameInputDialog : public QDialog {
  public:
    static constexpr int kTemplate = 609;
    explicit ZvDrawStatisticsDataNameInputDialog(QWidget* parent = nullptr);
    // The name, Shift-JIS as the model keeps it.
    std::string name;
    int exec() override;
    QLineEdit* NameEdit() const { return edit_; }
    void accept() override;

  private:
    QLineEdit* edit_ = nullptr;
};

class ZvDrawStatisticsDataSelectDialog : public QDialog {
  public:
    static constexpr int kTemplate = 604;
    ZvDrawStatisticsDataSelectDialog(std::vector<ZpStatisticsData*> candidates, QWidget* parent = nullptr);
    // The chosen series, in list order (filled on OK).
    std::vector<ZpStatisticsData*> chosen;
    QListWidget* List() const { return list_; }
    void accept() override;

  private:
    std::vector<ZpStatisticsData*> candidates_;
    QListWidget* list_ = nullptr;
};

class ZvDrawStatisticsClassInfoDialog : public QDialog {
  public:
    static constexpr int kTemplate = 608;
    ZvDrawStatisticsClassInfoDialog(bool frequency_entry, const std::string& start, const std::string& width,
                                    const ZpObservedValue& maximum, std::vector<ZmClassInterval> classes,
                                    ZpStatisticsData* series, QWidget* parent = nullptr);

    std::vector<ZmClassInterval> GetClasses() const { return classes_; }
    void BuildClasses();
    void InsertClass();
    void DeleteClass();
    // After a committed cell: the table read back and shown again.
    void OnCellEdited();
    void ShowClasses();

    ZvClassIntervalGrid* Grid() const { return grid_; }
    QLineEdit* StartEdit() const { return start_; }
    QLineEdit* WidthEdit() const { return width_; }
    QPushButton* BuildButton() const { return build_; }

  private:
    void ReadClasses();

    bool frequency_entry_;
    ZpObservedValue maximum_;
    std::vector<ZmClassInterval> classes_;
    ZpStatisticsData* series_;
    ZvClassIntervalGrid* grid_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* width_ = nullptr;
    QPushButton* build_ = nullptr;
};

// The class table's column widths and alignments of the dialog and the
// histogram page, and of the frequency-table page.
extern const int kZvClassColumnWidths[4];
extern const int kZvClassPageColumnWidths[4];
extern const int kZvClassAlignments[4];
extern const int kZvClassHeadingAlignments[4];

// The name dialog installed for the histogram tool.
void InstallStatisticsDialogs();
