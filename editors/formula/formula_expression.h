// The numeric expression of a function graph's formula. A formula is a tree
// of parts; a graph plots numbers. The formula's parts append nodes to an
// expression (CEPart::AppendToExpression): numbers and digits, variables,
// signs, the equals sign, and containers for sums, parentheses, absolute
// values, fractions, powers, roots, logarithms and the angle functions.
// CZExTop::IsValid then restructures that flat sequence in place into sums of
// terms, each term a product of operands with powers, function arguments and
// the implicit multiplications of "2x" made explicit, so that the tree can be
// checked for its variables and evaluated for given values many times.
//
// Evaluation fails (0) on a denominator or divisor below 0.001 in absolute
// value, a tangent where the cosine is 0, and whenever the run-time library
// reports an error: errno or the floating-point exceptions invalid, divide by
// zero and overflow, which Reset clears. Both are the evaluating thread's own,
// so a worker thread evaluates its tree on its own. The constants are those
// of the school formulas: π 3.141592, e 2.718281, degree π / 180.
//
// Nodes are class-library objects; only CZExTop is stored (with no data of
// its own: a stored graph rebuilds its expression from its formula).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

class CZExContainer;

// The constants of the expressions.
constexpr double kZExPi = 3.141592;
constexpr double kZExE = 2.718281;
constexpr double kZExDegree = 0.01745328888888889;  // 3.141592 / 180
constexpr double kZExDivisorLimit = 0.001;
constexpr double kZExAngleTolerance = 0.001;

// The name no variable has: a formula checked with it may use no variable.
constexpr char kZExNoVariable = ' ';

class CZExPart : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override { (void)ar; }

    CZExPart() = default;
    // A node leaves its parent's list when it is deleted.
    ~CZExPart() override;
    CZExPart(const CZExPart&) = delete;
    CZExPart& operator=(const CZExPart&) = delete;

    CZExContainer* GetParent() const { return parent_; }
    double GetNumber() const { return number_; }
    int IsOperator() const { return operator_; }

    // ---- the node operations ----
    virtual void CopyTo(CZExPart* target) { target->parent_ = parent_; }
    virtual void Delete() { delete this; }
    virtual int CheckVariables(char x, char y) {
        (void)x, (void)y;
        return 1;
    }
    virtual int CheckVariable(char x) {
        (void)x;
        return 1;
    }
    virtual int EvaluateTwo(char x, double vx, char y, double vy) {
        (void)x, (void)vx, (void)y, (void)vy;
        return 1;
    }
    virtual int EvaluateOne(char x, double v) {
        (void)x, (void)v;
        return 1;
    }
    virtual void Reset() { evaluated_ = 0; }
    virtual void SetEvaluated(int flag) { evaluated_ = flag; }
    virtual int IsEvaluated() { return evaluated_; }
    // 2 when the node holds a power of a variable, else 1.
    virtual int GetOrder() { return 1; }
    virtual int HasVariable() { return 0; }
    virtual int ResolveEquation() { return 1; }
    virtual int BuildTerms() { return 1; }
    virtual int MergeDigits() { return 1; }
    virtual int InsertMultiplications() { return 1; }
    virtual int AttachPowerBases() { return 1; }
    virtual int AttachArguments() { return 1; }

    // The operator character of a sign ('+', '-', '*', '/'), 0 for any other
    // node: the sums and products read their signs through it.
    virtual char SignOp() const { return 0; }
    // The container operations answer for containers only.
    virtual CZExContainer* AsContainer() { return nullptr; }

  protected:
    friend class CZExContainer;
    CZExContainer* parent_ = nullptr;
    int32_t evaluated_ = 0;
    double number_ = 0;
    int32_t operator_ = 0;
};

// ---- leaves ----

class CZExValue : public CZExPart {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    explicit CZExValue(double v) { number_ = v; }
    // A digit: the number the merging of digit runs reads.
    virtual bool IsDigit() const { return true; }
};

// A constant that the merging of digits leaves alone (π, e).
class CZExFixedValue : public CZExValue {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    explicit CZExFixedValue(double v) : CZExValue(v) {}
    bool IsDigit() const override { return false; }
};

class CZExDegree : public CZExFixedValue {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExDegree() : CZExFixedValue(kZExDegree) {}
};

class CZExVariable : public CZExPart {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    explicit CZExVariable(char name) : name_(name) {}
    char Name() const { return name_; }
    int CheckVariables(char x, char y) override { return name_ == x || name_ == y ? 1 : 0; }
    int CheckVariable(char x) override { return name_ == x ? 1 : 0; }
    int EvaluateTwo(char x, double vx, char y, double vy) override;
    int EvaluateOne(char x, double v) override;
    int HasVariable() override { return 1; }

  private:
    char name_;
};

class CZExSign : public CZExPart {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    // `implied`: a "*" the restructuring put between two operands written
    // side by side (2x), which the checks look through.
    explicit CZExSign(char op, bool implied = false) : op_(op), implied_(implied) { operator_ = 1; }
    char SignOp() const override { return op_; }
    bool Implied() const { return implied_; }

  private:
    char op_;
    bool implied_;
};

class CZExEqual : public CZExPart {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExEqual() { operator_ = 1; }
};

class CZExPoint : public CZExPart {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
};

// ---- containers ----

class CZExContainer : public CZExPart {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExContainer() = default;
    // Deletes the children.
    ~CZExContainer() override;
    CZExContainer* AsContainer() override { return this; }

    const std::vector<CZExPart*>& Children() const { return children_; }
    size_t Count() const { return children_.size(); }
    bool IsEmpty() const { return children_.empty(); }
    CZExPart* First() const { return children_.empty() ? nullptr : children_.front(); }
    CZExPart* Last() const { return children_.empty() ? nullptr : children_.back(); }
    // Deletes every child.
    void RemoveAll();
    // Takes a child out of the list (the node is not deleted).
    void Remove(CZExPart* node);
    // 1 when BuildTerms groups this container's own children into terms.
    int StructureFlag() const { return structure_; }

    // A node that has a parent leaves it first.
    virtual void AddHead(CZExPart* node);
    virtual void AddTail(CZExPart* node);
    virtual void InsertBefore(size_t position, CZExPart* node);
    virtual void InsertBefore(CZExPart* child, CZExPart* node);
    virtual void InsertAfter(size_t position, CZExPart* node);
    virtual void InsertAfter(CZExPart* child, CZExPart* node);
    // Computes the node's number from its children's; 0 on failure.
    virtual int Compute() { return 1; }

    int CheckVariables(char x, char y) override;
    int CheckVariable(char x) override;
    int EvaluateTwo(char x, double vx, char y, double vy) override;
    int EvaluateOne(char x, double v) override;
    void Reset() override;
    void SetEvaluated(int flag) override;
    int GetOrder() override;
    int HasVariable() override;
    int ResolveEquation() override;
    int BuildTerms() override;
    int MergeDigits() override;
    int InsertMultiplications() override;
    int AttachPowerBases() override;
    int AttachArguments() override;

  protected:
    // The computing step after every child was evaluated: Compute, then the
    // run-time library's error state decides.
    int Finish();
    // The structure checks of a container (signs, degree signs, equals).
    int CheckStructure(bool allow_equals);
    // Sum of term, sign, term, ...; false for another sign.
    bool Sum(double& out) const;
    std::vector<CZExPart*> children_;
    int32_t structure_ = 1;
};

// A sum of terms.
class CZExExpression : public CZExContainer {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    int Compute() override;
};

// The root. Its Reset also clears the run-time library's error state.
class CZExTop : public CZExExpression {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    // Runs the restructuring passes (with the equation resolved first when
    // it is one); true when the tree is ready to be checked and evaluated.
    bool IsValid(bool equation);
    void Reset() override;
    int ResolveEquation() override;
    // Reset, then evaluate with one variable bound; the value is GetValue.
    bool EvaluateWith(char variable, double value);
    bool EvaluateWithXY(char x, double vx, char y, double vy);
    double GetValue() const { return number_; }
    bool CheckVariableName(char name) { return CheckVariable(name) == 1; }
    bool CheckVariableNames(char x, char y) { return CheckVariables(x, y) == 1; }
};

class CZExParentheses : public CZExExpression {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
};

class CZExAbsolute : public CZExExpression {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    int Compute() override;
};

// The angle functions hold their argument as a sum.
class CZExAngle : public CZExExpression {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExAngle() { operator_ = 1; }
    // The cosine and sine with the exact values of the school angles.
    double Cosine(double s);
    double Sine(double s);
};

class CZExSin : public CZExAngle {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    int Compute() override;
};

class CZExCos : public CZExAngle {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    int Compute() override;
};

class CZExTan : public CZExAngle {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    int Compute() override;
};

// A product: operand, sign, operand, ...
class CZExTerm : public CZExContainer {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    int Compute() override;
    int InsertMultiplications() override;
    int AttachPowerBases() override;
    int AttachArguments() override;
};

// The containers of two fixed operands: the first child is the first
// operand, the last child the second.
class CZExFraction : public CZExContainer {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExFraction() { structure_ = 0; }
    int Compute() override;
};

class CZExPower : public CZExContainer {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExPower() { structure_ = 0; }
    int Compute() override;
    int GetOrder() override { return HasVariable() ? 2 : 1; }
};

class CZExRoot : public CZExContainer {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    CZExRoot() { structure_ = 0; }
    int Compute() override;
};

class CZExLog : public CZExContainer {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    enum : int32_t { kGeneral = 0, kCommon = 1, kNatural = 2 };
    explicit CZExLog(int32_t kind = kGeneral) : kind_(kind) {
        structure_ = 0;
        operator_ = 1;
    }
    int32_t Kind() const { return kind_; }
    int Compute() override;

  private:
    int32_t kind_;
};

// The expression classes the figure documents read by name (the root).
const arc_class& zex_stored_class();

// Numbers as the C library's "%g", "%+g", "%.Nf" and "%d" write them,
// whatever the locale: conversion 'g' (precision 6) or 'f'.
std::string zex_format(double v, char conversion, int precision = 6, bool plus = false);
// The leading decimal number of a text as strtod reads it in the C locale
// (blanks and a sign before it, the rest ignored); 0 without one.
double zex_parse(std::string_view text);
