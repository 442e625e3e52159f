// For the tests of the formula editing tools: the control's drawing view on
// a document offscreen, with the control's tools and the view's services
// installed, a control that records the caret leaving the formula, and the
// formula's top box written as text.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "editors/control/control_tools.h"
#include "editors/control/formula_control_document.h"
#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_test_support.h"
#include "editors/formula/input/edit_windows.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"

// Stands in for the control's host and keeps every report in order, so that a test can check how
// many there were as well as their values.
struct lost_site : ZvControlSite {
    std::vector<std::pair<bool, int>> lost;
    void FireFocusLost(bool need_save, int direction) override { lost.push_back({need_save, direction}); }
};

// A part as text: a character its bytes (ASCII as itself, others in hex),
// a formula part its construct's boxes in brackets.
inline std::string edit_part_text(const CEPart* p) {
    if (!p) return "";
    // End marks leave no text, which is why an empty box prints as a bare pair of parentheses.
    if (p->GetKind() == kPartKindEndMark) return "";
    // Tested before the plain character, so that a formula character shows its table code: code
    // 180 gives #180. Codes up to 3, and ids without a table entry, go on to the tests below.
    if (auto* t = dynamic_cast<const CNfCharacter*>(p))
        if (const formula_char* r = FindFormulaCharById(t->TableId()); r && r->code > 3)
            return "#" + std::to_string(r->code);
    if (auto* c = dynamic_cast<const CECharacter*>(p)) {
        // A backslash and the letter n, two visible characters, so a line break can be read in a
        // failure message.
        if (p->GetSubKind() == kSubKindReturn) return "\\n";
        if (p->GetSubKind() == kSubKindSpace) return "_";
        std::string s;
        for (unsigned char b : c->Code()) {
            // Bytes 21 to 7E in hex print as themselves, so 61 gives a, while 82 gives <82>. A
            // double-byte character becomes two such groups.
            if (b >= 0x21 && b < 0x7F) {
                s += char(b);
            } else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "<%02X>", b);
                s += buf;
            }
        }
        return s;
    }
    if (auto* k = dynamic_cast<const CEContainer*>(p)) {
        std::string s;
        const bool wrapper = dynamic_cast<const CENumericalFormula*>(p) != nullptr;
        if (wrapper) {
            auto* construct = static_cast<const CENumericalFormula*>(p)->GetConstruct();
            // The first three letters of the class name are cut off, which leaves a readable name
            // such as Fraction in front of the bracket.
            s += std::string(construct ? construct->runtime_class().name : "?").substr(3) + "[";
            // The boxes follow in child order, each in parentheses: a fraction with 12 above and
            // nothing below gives Fraction[(12)()].
            for (const CEPart* b = construct ? construct->FirstChild() : nullptr; b; b = b->GetNext()) {
                if (b->GetKind() == kPartKindEndMark) continue;
                s += "(" + edit_part_text(b) + ")";
            }
            return s + "]";
        }
        // Other containers add no brackets of their own; their children's texts are simply joined.
        for (const CEPart* q = k->FirstChild(); q; q = q->GetNext())
            s += edit_part_text(q);
        return s;
    }
    return "?";
}

class EditWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        widgets_test_app();
        formula_register_fonts();
        // The managers live for the whole process, so those of an earlier test are destroyed
        // before the control's tools are installed.
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        CZsShortcutManager::DestroyInstance();
        // Fixed values, so that layouts and caret positions do not depend on what an earlier test
        // set.
        SetCurrentSchoolType(3);
        SetSideSpace(0);
        SetLinesMargin(0);
        zc_install_control_tools();
        doc = std::make_unique<ZmControlDocument>();
        view = std::make_unique<ZvView>(*ZvViewManager::GetInstance(), doc.get());
        view->SetFontEngine(&fonts);
        // From here on the caret leaving the formula is recorded in site.
        view->control = &site;
        services = std::make_unique<zv_view_services>(*view);
        services->Install();
        view->resize(700, 400);
        view->show();
        // A failure here ends the setup, and GoogleTest then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ZcControllerManager::GetInstance()->Initialize();
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        view->SetFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The tools are finalised while the view and the document still exist. After that the
        // services go before the view they were built on, and the view before its document.
        ZcControllerManager::GetInstance()->Finalize();
        services.reset();
        view.reset();
        doc.reset();
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        CZsShortcutManager::DestroyInstance();
        // Puts the default variants back, so managers created later in the same process are not
        // made for the control.
        ZcControllerManager::next_variant = zc_variant::figure_editor;
        ZvViewManager::next_variant = zv_variant::figure_editor;
    }
    ZcEditNumericStringController* tool() const {
        // Null whenever another tool, or none, is current. caret() uses the result without a test,
        // so it needs the editing tool to be active.
        return dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController());
    }
    // The formula's top box as text.
    std::string formula() const { return edit_part_text(doc->Formula()->TopBox()); }
    // The caret's place in the tree.
    std::string caret() const { return formula_path_of(tool()->Caret()->CurrentPart()); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(view.get(), k, m); }
    void type(const std::string& ascii) {
        // Sends one character event per byte and bypasses the key handling; the cast keeps bytes
        // from 80 hex up from turning negative.
        for (char c : ascii)
            ZvViewManager::GetInstance()->FireChar(uint8_t(c), 1, 0, nullptr);
    }
    void code(int input_code) { ZvViewManager::GetInstance()->FireInputCode(input_code); }
    void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        // sendEvent delivers at once, so the formula can be checked directly after the call.
        QApplication::sendEvent(view.get(), &e);
    }
    // A folder per test, so that tests run side by side; the benchmarks drive
    // the fixture outside any test.
    static std::string folder_name() {
        // Null outside a running test, which gives the folder name edit_window_bench.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("edit_window_") + (info ? info->name() : "bench");
    }
    // Declared before the environment settings because their paths are built from dir.root, and
    // members are initialised in order of declaration.
    scratch_folder dir{folder_name()};
    scoped_env data{"XDG_DATA_HOME", (dir.root / "share").string()}, vndb{"VNdb", std::nullopt},
        config{"XDG_CONFIG_HOME", (dir.root / "config").string()};
    formula_face_resolver resolver;
    // Keeps a pointer to the resolver, which is therefore declared first and destroyed later.
    gdi_qt_font_engine fonts{&resolver};
    lost_site site;
    std::unique_ptr<ZmControlDocument> doc;
    std::unique_ptr<ZvView> view;
    std::unique_ptr<zv_view_services> services;
};

// The bars and dialogs as the tests answer them: what was shown is noted,
// the dialogs answer with what the test put in.
struct recording_windows : zs_format_bar, zs_edit_windows {
    // Each call to the bar is noted as a word and its value, in order of arrival, for example zoom
    // 125.
    std::vector<std::string> calls;
    // Answers.
    bool colour_ok = false;
    gdi_color colour = 0;
    std::filesystem::path file;
    bool settings_ok = false;
    int font_type = 2, school_type = 3, lines_margin = 0;
    bool frame_ok = false;
    zs_blank_frame_format frame;
    zs_blank_frame_format frame_shown;
    // Stays at -1, -1 until a context menu is asked for, so a test can tell whether one was.
    gdi_point menu_at{-1, -1};
    void SelectFontSize(int t) override { calls.push_back("size " + std::to_string(t)); }
    void SelectFontType(int t) override { calls.push_back("face " + std::to_string(t)); }
    void SelectSchoolType(int t) override { calls.push_back("school " + std::to_string(t)); }
    void SelectZoom(int p) override { calls.push_back("zoom " + std::to_string(p)); }
    void SetColorButton(gdi_color c) override { calls.push_back("colour " + std::to_string(c)); }
    bool ChooseColour(gdi_color, gdi_color& out) override {
        // The colour is handed out even when the answer is a refusal, so the caller has to go by
        // the result.
        out = colour;
        return colour_ok;
    }
    std::filesystem::path ChooseFile(zs_file_dialog) override { return file; }
    bool VariousSettings(int& f, int& s, int& m, int) override {
        // A refusal leaves the caller's three values as they were.
        if (!settings_ok) return false;
        f = font_type;
        s = school_type;
        m = lines_margin;
        return true;
    }
    bool BlankFrameFormat(zs_blank_frame_format& f) override {
        // Notes the format the dialog was opened with before the answer below can overwrite it.
        frame_shown = f;
        if (frame_ok) f = frame;
        return frame_ok;
    }
    void FormulaContextMenu(gdi_point at) override { menu_at = at; }
    // Matches the whole text, so zoom 12 is not found in zoom 125.
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};
