// The guidance bar ("操作手順ｶﾞｲﾀﾞﾝｽ"): a resizable dock that tells the
// teacher, step by step, what the current drawing tool expects next. One
// tab per step ("手順①" …) marks the tool's current step; the text box
// shows the text of the step whose tab is selected, with the tool's hint.
// A click on an earlier step's tab takes the tool back to that step; the
// push-like "知っていると便利な機能" swaps the guidance for a text of handy
// operations and back. The bar refreshes itself from the current tool on
// every idle pass, at every tool change and every change of the tool's
// steps; a tool without step guidance leaves it as it was.
#pragma once

#include <QDockWidget>
#include <string>

#include "editors/figure/figure_events.h"
#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/controller.h"
#include "editors/tools/core/selection.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class ZcDrawGuidanceAttribute;

class ZvGuidanceDialogBar : public QDockWidget,
                            public ZcSelectionEventReceiver,
                            public ZcControllerEventReceiver,
                            public ZpWindowEventReceiver,
                            public ZvMainFrameEventReceiver {
  public:
    static constexpr int kBarId = 144;
    static constexpr int kTextId = 1027;
    static constexpr int kTabsId = 2606;
    static constexpr int kCaptionId = 2607;
    static constexpr int kTipsId = 2617;

    ZvGuidanceDialogBar(float scale, QWidget* parent = nullptr);
    ~ZvGuidanceDialogBar() override;
    ZvGuidanceDialogBar(const ZvGuidanceDialogBar&) = delete;
    ZvGuidanceDialogBar& operator=(const ZvGuidanceDialogBar&) = delete;

    // The receivers of the selection, the tools and the idle passes.
    void OnInitDialogBar();

    // Refreshes the text and the tabs from a tool.
    void Update(ZcController* controller);
    void OnSelectionChanged(ZmGroup* group) override;
    // A tool is asked only once its activation is over: what it announces
    // while it sets itself up (its step, before its guidance) is not yet
    // its guidance.
    void OnControllerLeaving(ZcController*) override { switching_ = true; }
    void OnControllerChanged(ZcController* controller) override {
        switching_ = false;
        Update(controller);
    }
    void OnGuidanceChanged(ZcController* controller) override {
        if (!switching_) Update(controller);
    }
    void OnIdle() override;
    // The palette page in view: the selection tool's guidance is the text
    // of the edit page the teacher looks at.
    void OnPaletteSelected(int key) override { palette_key_ = key; }
    // A step tab chosen by the teacher.
    void OnStepTabSelected(int tab);

    QPlainTextEdit* TextBox() const { return text_; }
    QTabBar* Tabs() const { return tabs_; }
    QPushButton* TipsButton() const { return tips_; }
    int ShownTextId() const { return shown_id_; }
    const std::string& ShownText() const { return shown_text_; }

  private:
    void ShowText(const std::string& text, int id);

    QWidget* body_;
    QLabel* caption_;
    QPushButton* tips_;
    QTabBar* tabs_;
    QPlainTextEdit* text_;
    int tips_flag_ = 0;
    ZcDrawGuidanceAttribute* link_ = nullptr;
    int shown_id_ = -1;
    std::string shown_text_;
    bool registered_ = false;
    bool switching_ = false;
    int palette_key_ = 0;
};
