// Attribute pages of the property bar: the back lines of the solids (their
// colour, width and style, also made the defaults of the next solid), the
// fill of formula figures (colour and pattern) and the arrow heads of the
// figures with two or four line ends.
#pragma once

#include <QComboBox>
#include <array>
#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"

class Zm3DAttribute;
class ZmArrowHeadBase;
class ZmFigure;
class ZvArrowHeadComboBox;
class ZvComboBox;

class Zv3DAttribute : public ZvPropertyDialog {
  public:
    static constexpr int kTemplate = 619;
    Zv3DAttribute() : ZvPropertyDialog(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnColour();
    void OnStyle();
    void OnWidth();
    ZvComboBox* Colour() const { return colour_; }
    QComboBox* Width() const { return width_; }
    QComboBox* Style() const { return style_; }

  private:
    struct target {
        ZmFigure* figure;
        Zm3DAttribute* lines;
    };
    void Repaint();
    std::vector<target> targets_;
    ZvComboBox* colour_ = nullptr;
    QComboBox* width_ = nullptr;
    QComboBox* style_ = nullptr;
};

// The fill patterns of the pattern list: solid (0), then 557 to 573.
const std::vector<int32_t>& zv_fill_patterns();

class ZvFigurePropertyFill : public ZvPropertyDialog {
  public:
    static constexpr int kTemplate = 618;
    ZvFigurePropertyFill() : ZvPropertyDialog(kTemplate) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    void OnColour();
    void OnPattern();
    ZvComboBox* Colour() const { return colour_; }
    QComboBox* Pattern() const { return pattern_; }

  private:
    std::vector<ZmFigure*> targets_;
    ZvComboBox* colour_ = nullptr;
    QComboBox* pattern_ = nullptr;
};

class ZvArrowProperty : public ZvPropertyDialog {
  public:
    static constexpr int kTemplate = 551;
    explicit ZvArrowProperty(int ends) : ZvPropertyDialog(kTemplate), ends_(ends) {}
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    void OnHead(int end);
    int Ends() const { return ends_; }
    ZvArrowHeadComboBox* Head(int end) const { return heads_[size_t(end)]; }

  private:
    int ends_;
    std::vector<ZmArrowHeadBase*> targets_;
    std::array<ZvArrowHeadComboBox*, 4> heads_{};
};
