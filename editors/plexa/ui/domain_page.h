// The region page of the property bar, shown while the region tool is
// current: the five inequality regions the tool draws on its number line,
// each with its bounds a and b, the two relations ("＜", "≦" or none), the
// slant switches and 表示. A change in a region is applied to the tool at
// once and read back; a bound that is not an integer shows the data
// exchange's message and applies nothing past it.
#pragma once

#include <array>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/edit_page_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class ZvEditDomainPropertyDialog : public ZvControllerPropertyDialog {
  public:
    static constexpr int kTemplateId = 559;
    explicit ZvEditDomainPropertyDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;

    // The controls of region i (0 to 4).
    QLineEdit* LeftBound(int i) const { return regions_[size_t(i)].a; }
    QLineEdit* RightBound(int i) const { return regions_[size_t(i)].b; }
    QComboBox* LeftRelation(int i) const { return regions_[size_t(i)].left; }
    QComboBox* RightRelation(int i) const { return regions_[size_t(i)].right; }
    QCheckBox* Show(int i) const { return regions_[size_t(i)].show; }
    QCheckBox* LeftSlant(int i) const { return regions_[size_t(i)].left_slant; }
    QCheckBox* RightSlant(int i) const { return regions_[size_t(i)].right_slant; }
    const zv_domain_region& Region(int i) const { return values_[size_t(i)]; }

    // A change in region i: read, applied to the tool, read back.
    void OnRegionChanged(int i);

  private:
    struct controls {
        QLineEdit* a = nullptr;
        QLineEdit* b = nullptr;
        QComboBox* left = nullptr;
        QComboBox* right = nullptr;
        QCheckBox* show = nullptr;
        QCheckBox* left_slant = nullptr;
        QCheckBox* right_slant = nullptr;
    };
    // The members to the controls, with the enabling.
    void WriteControls(int i);
    std::array<controls, kZvDomainRegions> regions_{};
    std::array<zv_domain_region, kZvDomainRegions> values_{};
    zv_domain_access* tool_ = nullptr;
    bool writing_ = false;
};
