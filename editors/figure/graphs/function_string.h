// The function numeric string (type id 30): an editable formula text of a
// function group. Its text is built around one formula construct, a fixed
// left-hand side and a body the teacher fills in: the formula of a graph
// (f(x) =, y =, x(t) =, r(t) =), a domain (a ≦ x ≦ b), a parameter range
// (−2π ≦ t ≦ 2π), the resolution of an implicit curve (two labelled lines),
// the two points of a vector, or a point's name and coordinates. A formula
// string keeps the compiled expression of its body, which the graphs
// evaluate; a range string gives the numbers of its two value boxes.
//
// Kinds (the graph kinds): 1 explicit, 2 inverse, 3 x(t), 4 y(t), 5 polar,
// 6 vector, 7 implicit, 8 line equation, 9 point. Modes: 0 a formula; for a
// domain 1 no restriction, 2 both bounds, 3 the lower bound only, 4 the
// upper only; kinds 7 and 9 use 1 and 2 as the line shown.
//
// Stored after the numeric string's part: kind, mode, the two values
// (doubles), the construct and the expression as objects (from version
// 101), the four vector values (from 105) and the left-hand form (from
// 107). The construct is a part of the string's own text.
#pragma once

#include <string>

#include "editors/figure/figure_numeric_string.h"
#include "editors/formula/formula_expression.h"
#include "editors/formula/formula_function.h"

class ZmFunctionNumericString : public ZmNumericString {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 30;
    ZmFunctionNumericString();
    ~ZmFunctionNumericString() override;

    // The fields the group and the graphs set and read.
    int32_t kind = 0;
    int32_t mode = 0;
    double value1 = 0;
    double value2 = 0;

    CNfFunctionRange* GetConstruct() const { return construct_; }
    CZExTop* GetExpression() const { return expression_; }

    // ---- operations ----
    // 0 f(x) =, 1 y =, 2 x =: the left-hand side of kinds 1 and 2.
    virtual void SetForm(int form);
    virtual int GetForm() const { return form_; }

    // The body is well formed and uses only the kind's variables; the
    // expression is rebuilt from it.
    bool CompileFormula();
    bool Evaluate(double v, double& out);
    bool EvaluateXY(double x, double y, double& out);
    // The numbers of the lower and upper value boxes (the x and y lines of a
    // resolution); false when a box is not a plain number.
    bool EvaluateLower(double& out);
    bool EvaluateUpper(double& out);
    void GetVectorPoints(double& x1, double& y1, double& x2, double& y2) const;
    void SetVectorPoints(double x1, double y1, double x2, double y2);
    void SetDomainMode(int m);
    // The value as "%.2f" typed before the insertion place.
    void AppendNumber(float value);
    // A plain numeric string copy of the text (the caller owns it).
    ZmNumericString* CloneAsNumericString();
    // The label name(x, y) of a point, composed into this fresh string.
    void ComposePointLabel(ZmFunctionNumericString* name, ZmFunctionNumericString* x, ZmFunctionNumericString* y);

    // The default left-hand forms of kinds 1 and 2, for the whole program.
    static void SetDefaultForm(int kind, int form);
    static int GetDefaultForm(int kind);

    // ---- the text figure's contract ----
    void BuildText() override;
    CEPart* GetInsertionPart() override;
    CEPart* GetEndPart() override;

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    void ComputeBoundingRect() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

    // The body box of the construct (the box after its fixed parts).
    CNfContainer* Body() const;

  private:
    // A domain string without a restriction is shown as a grey area.
    bool IsUnrestrictedDomain() const { return mode == 1 && kind != 7 && kind != 9; }
    // The number of a value box as a variable-free expression.
    bool EvaluateBox(CNfContainer* box, double& out);
    // The fixed left-hand parts give way to new ones; laid out again.
    void ReplaceLeftHandSide(const std::vector<CEPart*>& parts);
    CNfFunctionRange* construct_ = nullptr;
    CZExTop* expression_ = nullptr;
    double vector_[4] = {};
    int32_t form_ = 0;
};

// The character parts of the function texts, each of a record of the formula
// character table at 10.5 pt: the record named (the bytes drawn default to
// its glyph), and numbers, a "-" as the minus sign and every other character
// of the digit class.
CEPart* zm_function_char(ZmNumericString& s, std::string_view record_name, std::string_view bytes = {});
std::vector<CEPart*> zm_function_number(ZmNumericString& s, const std::string& text);
