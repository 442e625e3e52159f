/*
 * Turns a flat list of typed symbols into a tree that can be evaluated, and computes its value.
 * CZExTop::IsValid rebuilds the tree in place with a fixed series of passes: the equation becomes
 * a difference, digits become numbers, sums are split into terms, functions and powers take their
 * operands, and missing multiplication signs are put in. EvaluateWith and EvaluateWithXY then
 * reset the tree and evaluate it from the leaves up, each container combining the numbers of its
 * children in Compute. A container owns its children, and a node has at most one parent, which the
 * list methods keep true when nodes move between containers. Failure travels up as 0, while errors
 * of the math library are collected in errno and the floating-point flags and read once at the
 * end.
 */
#include "editors/formula/formula_expression.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

const arc_class CZExPart::klass{"CZExPart", 0, nullptr, nullptr};
const arc_class CZExValue::klass{"CZExValue", 0, &CZExPart::klass, nullptr};
const arc_class CZExFixedValue::klass{"CZExFixedValue", 0, &CZExValue::klass, nullptr};
const arc_class CZExDegree::klass{"CZExDegree", 0, &CZExFixedValue::klass, nullptr};
const arc_class CZExVariable::klass{"CZExVariable", 0, &CZExPart::klass, nullptr};
const arc_class CZExSign::klass{"CZExSign", 0, &CZExPart::klass, nullptr};
const arc_class CZExEqual::klass{"CZExEqual", 0, &CZExPart::klass, nullptr};
const arc_class CZExPoint::klass{"CZExPoint", 0, &CZExPart::klass, nullptr};
const arc_class CZExContainer::klass{"CZExContainer", 0, &CZExPart::klass, nullptr};
const arc_class CZExExpression::klass{"CZExExpression", 0, &CZExContainer::klass, nullptr};
// The root is the one class here with a function that creates it.
const arc_class CZExTop::klass{"CZExTop", 100, &CZExExpression::klass, []() -> arc_object* { return new CZExTop; }};
const arc_class CZExParentheses::klass{"CZExParentheses", 0, &CZExExpression::klass, nullptr};
const arc_class CZExAbsolute::klass{"CZExAbsolute", 0, &CZExExpression::klass, nullptr};
const arc_class CZExAngle::klass{"CZExAngle", 0, &CZExExpression::klass, nullptr};
const arc_class CZExSin::klass{"CZExSin", 0, &CZExAngle::klass, nullptr};
const arc_class CZExCos::klass{"CZExCos", 0, &CZExAngle::klass, nullptr};
const arc_class CZExTan::klass{"CZExTan", 0, &CZExAngle::klass, nullptr};
const arc_class CZExTerm::klass{"CZExTerm", 0, &CZExContainer::klass, nullptr};
const arc_class CZExFraction::klass{"CZExFraction", 0, &CZExContainer::klass, nullptr};
const arc_class CZExPower::klass{"CZExPower", 0, &CZExContainer::klass, nullptr};
const arc_class CZExRoot::klass{"CZExRoot", 0, &CZExContainer::klass, nullptr};
const arc_class CZExLog::klass{"CZExLog", 0, &CZExContainer::klass, nullptr};

const arc_class& zex_stored_class() {
    return CZExTop::klass;
}

namespace {

// The run-time library's error state of the evaluating thread: errno and
// the exceptions that mean an error (an inexact or underflowing result is
// none). The state is sticky until cleared, so a computation that raised an
// error is found when the evaluation ends; clearing it only when it is set
// saves reloading the floating-point environment on every sample.
constexpr int kMathErrors = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void clear_math_errors() {
    errno = 0;
    if (std::fetestexcept(kMathErrors)) std::feclearexcept(kMathErrors);
}

// Catches what Compute does not report itself: the logarithm of a negative number or a pow that
// overflows still returns 1 from Compute but leaves an error here.
bool math_failed() {
    return errno != 0 || std::fetestexcept(kMathErrors) != 0;
}

bool is_equals(const CZExPart* p) {
    return dynamic_cast<const CZExEqual*>(p) != nullptr;
}

// Implied signs are those InsertMultiplications put in, as opposed to signs that were in the list
// before.
bool is_implied_sign(const CZExPart* p) {
    auto* sign = dynamic_cast<const CZExSign*>(p);
    return sign && sign->Implied();
}

bool is_degree(const CZExPart* p) {
    return dynamic_cast<const CZExDegree*>(p) != nullptr;
}

bool is_angle(const CZExPart* p) {
    return dynamic_cast<const CZExAngle*>(p) != nullptr;
}

}  // namespace

// ---- nodes and lists ----

CZExPart::~CZExPart() {
    // Unlinks itself, so a plain delete is enough to take a node out of the tree. It also means
    // that a delete changes the parent's child list.
    if (parent_) parent_->Remove(this);
}

// A name that matches neither variable counts as 0 and does not make the evaluation fail. If both
// names are the same, the first value wins.
int CZExVariable::EvaluateTwo(char x, double vx, char y, double vy) {
    number_ = name_ == x ? vx : name_ == y ? vy : 0;
    evaluated_ = 1;
    return 1;
}

int CZExVariable::EvaluateOne(char x, double v) {
    number_ = name_ == x ? v : 0;
    evaluated_ = 1;
    return 1;
}

CZExContainer::~CZExContainer() {
    RemoveAll();
}

// The list is emptied and each parent link cleared before the delete; otherwise the child's
// destructor would call Remove on the list during the walk.
void CZExContainer::RemoveAll() {
    std::vector<CZExPart*> doomed;
    doomed.swap(children_);
    for (CZExPart* c : doomed) {
        c->parent_ = nullptr;
        delete c;
    }
}

// Only unlinks: the node is not deleted, and from here on the caller has to place or delete it. A
// node that is not a child is ignored.
void CZExContainer::Remove(CZExPart* node) {
    auto it = std::find(children_.begin(), children_.end(), node);
    if (it == children_.end()) return;
    children_.erase(it);
    node->parent_ = nullptr;
}

void CZExContainer::AddHead(CZExPart* node) {
    InsertBefore(size_t(0), node);
}

// Taking the node from its former parent first keeps it in one list only. A node already in this
// container moves to the end.
void CZExContainer::AddTail(CZExPart* node) {
    if (node->parent_) node->parent_->Remove(node);
    children_.push_back(node);
    node->parent_ = this;
}

// The position counts after the node has been taken out, which matters within one container: in a,
// b, c, moving a before position 2 gives b, c, a. A position past the end appends.
void CZExContainer::InsertBefore(size_t position, CZExPart* node) {
    if (node->parent_) node->parent_->Remove(node);
    position = std::min(position, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(position), node);
    node->parent_ = this;
}

// The node is unlinked before the child is looked up, so that the index found is still right when
// the insertion is made. If the child is not in the list, the node goes to the end.
void CZExContainer::InsertBefore(CZExPart* child, CZExPart* node) {
    if (node->parent_) node->parent_->Remove(node);
    auto it = std::find(children_.begin(), children_.end(), child);
    InsertBefore(size_t(it - children_.begin()), node);
}

void CZExContainer::InsertAfter(size_t position, CZExPart* node) {
    InsertBefore(position + 1, node);
}

void CZExContainer::InsertAfter(CZExPart* child, CZExPart* node) {
    if (node->parent_) node->parent_->Remove(node);
    auto it = std::find(children_.begin(), children_.end(), child);
    InsertBefore(it == children_.end() ? children_.size() : size_t(it - children_.begin()) + 1, node);
}

// ---- checks ----

int CZExContainer::CheckStructure(bool allow_equals) {
    // An operator sign needs an operand on both sides. A leading minus that BuildTerms has handled
    // is no longer a sign here, as it has become the factor -1.
    if (!children_.empty() && (children_.front()->SignOp() || children_.back()->SignOp())) return 0;
    // A degree sign needs something before it to apply to.
    if (!children_.empty() && is_degree(children_.front())) return 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        const CZExPart* c = children_[i];
        if (!allow_equals && is_equals(c)) return 0;
        if (i == 0) continue;
        const CZExPart* prev = children_[i - 1];
        if (c->SignOp() && prev->SignOp()) return 0;
        // Degree signs are compared as they were typed: 30°° holds a "*"
        // between them once the multiplications are in.
        if (i >= 2 && is_implied_sign(prev)) prev = children_[i - 2];
        if (is_degree(c) && is_degree(prev)) return 0;
    }
    return 1;
}

int CZExContainer::CheckVariables(char x, char y) {
    if (!CheckStructure(true)) return 0;
    for (CZExPart* c : children_)
        if (!c->CheckVariables(x, y)) return 0;
    return 1;
}

// An equals sign is refused here, while the check for two variables lets it pass.
int CZExContainer::CheckVariable(char x) {
    if (!CheckStructure(false)) return 0;
    for (CZExPart* c : children_)
        if (!c->CheckVariable(x)) return 0;
    return 1;
}

// The highest order among the children and at least 1; orders of neighbouring factors are not
// added. Cosine and Sine choose their way of rounding by it.
int CZExContainer::GetOrder() {
    int order = 1;
    for (CZExPart* c : children_)
        order = std::max(order, c->GetOrder());
    return order;
}

int CZExContainer::HasVariable() {
    for (CZExPart* c : children_)
        if (c->HasVariable()) return 1;
    return 0;
}

// ---- evaluation ----

int CZExContainer::EvaluateTwo(char x, double vx, char y, double vy) {
    // Children come first because Compute reads their numbers. The first child that fails ends the
    // evaluation, and this container is then not marked as evaluated.
    for (CZExPart* c : children_)
        if (!c->EvaluateTwo(x, vx, y, vy)) return 0;
    return Finish();
}

int CZExContainer::EvaluateOne(char x, double v) {
    for (CZExPart* c : children_)
        if (!c->EvaluateOne(x, v)) return 0;
    return Finish();
}

int CZExContainer::Finish() {
    if (!Compute()) return 0;
    evaluated_ = 1;
    return 1;
}

void CZExContainer::Reset() {
    for (CZExPart* c : children_)
        c->Reset();
    evaluated_ = 0;
}

void CZExContainer::SetEvaluated(int flag) {
    for (CZExPart* c : children_)
        c->SetEvaluated(flag);
    evaluated_ = flag;
}

// Expects operands and signs in turn, so the count must be odd: 2 + 3 - 4 has five children and
// gives 1. An empty list, an even count or a sign other than plus and minus fails and leaves out
// untouched.
bool CZExContainer::Sum(double& out) const {
    size_t n = children_.size();
    if (n == 0 || n % 2 == 0) return false;
    double x = children_[0]->GetNumber();
    for (size_t i = 1; i + 1 < n; i += 2) {
        double v = children_[i + 1]->GetNumber();
        switch (children_[i]->SignOp()) {
            case '+': x += v; break;
            case '-': x -= v; break;
            default: return false;
        }
    }
    out = x;
    return true;
}

int CZExExpression::Compute() {
    return Sum(number_) ? 1 : 0;
}

int CZExAbsolute::Compute() {
    double s = 0;
    if (!Sum(s)) return 0;
    number_ = std::fabs(s);
    return 1;
}

// Works strictly from left to right, so 6 / 2 * 3 is 9. The layout is the same as in Sum: an odd
// count, with signs at the odd positions.
int CZExTerm::Compute() {
    size_t n = children_.size();
    if (n == 0 || n % 2 == 0) return 0;
    double x = children_[0]->GetNumber();
    for (size_t i = 1; i + 1 < n; i += 2) {
        double v = children_[i + 1]->GetNumber();
        switch (children_[i]->SignOp()) {
            case '*': x *= v; break;
            case '/':
                // A divisor this close to zero fails the whole evaluation instead of giving an
                // infinite or huge value.
                if (std::fabs(v) < kZExDivisorLimit) return 0;
                x /= v;
                break;
            default: return 0;
        }
    }
    number_ = x;
    return 1;
}

int CZExFraction::Compute() {
    if (children_.size() < 2) return 0;
    double d = Last()->GetNumber();
    if (std::fabs(d) < kZExDivisorLimit) return 0;
    number_ = First()->GetNumber() / d;
    return 1;
}

int CZExPower::Compute() {
    // The two children are base and exponent; a power that never got its base from
    // AttachPowerBases has one child and fails.
    if (children_.size() != 2) return 0;
    double base = First()->GetNumber(), exponent = Last()->GetNumber();
    // A square, the common power of the school formulas, needs no pow.
    number_ = exponent == 2 ? base * base : std::pow(base, exponent);
    return 1;
}

int CZExRoot::Compute() {
    if (children_.size() < 2) return 0;
    double n = First()->GetNumber(), r = Last()->GetNumber();
    // The index is judged by its printed form, so a value that prints without a decimal point
    // counts as whole.
    std::string index = zex_format(n, 'g');
    if (index.find('.') != std::string::npos) {
        number_ = std::pow(r, 1 / n);
        return 1;
    }
    // A whole odd index takes the real root of a negative radicand.
    long long k = 0;
    std::from_chars(index.data(), index.data() + index.size(), k);
    // For the cube root of -8, k is 3 and the result is -pow(8, 1/3), about -2; pow itself gives
    // no real result for a negative base with a fractional exponent. An even index with a negative
    // radicand takes the other branch, where the resulting error flag makes EvaluateWith return
    // false.
    if (k > 0 && k % 2 == 1 && r < 0)
        number_ = -std::pow(-r, 1 / n);
    else
        number_ = std::pow(r, 1 / n);
    return 1;
}

int CZExLog::Compute() {
    if (children_.empty()) return 0;
    // The argument is the last child and the base, where there is one, the first. A zero or
    // negative argument is not tested here; the logarithm raises the flags that math_failed reads.
    double v = Last()->GetNumber();
    switch (kind_) {
        case kNatural: number_ = std::log(v); break;
        case kCommon: number_ = std::log10(v); break;
        default: {
            if (children_.size() < 2) return 0;
            double b = First()->GetNumber();
            // Base 2 with the argument 8 gives log10(8) / log10(2), about 3.
            number_ = b == 10 ? std::log10(v) : std::log10(v) / std::log10(b);
        }
    }
    return 1;
}

// The angle functions give the exact values of the angles a teacher writes:
// with a power of the variable in the argument the angle is taken in whole
// degrees, otherwise the multiples of π/2 within the tolerance.
double CZExAngle::Cosine(double s) {
    if (GetOrder() > 1) {
        // The radians are turned into whole degrees: 1.570796 becomes 90. fmod keeps the sign, but
        // as the cosine is even the absolute value is enough. Angles other than the quarter turns
        // use the unrounded s.
        double r = std::fmod(std::round(s * 360 / 6.283184), 360.0);
        double a = std::fabs(r);
        if (a == 0) return 1;
        if (a == 90 || a == 270) return 0;
        if (a == 180) return -1;
        return std::cos(s);
    }
    // The order of the tests matters: a multiple of the full turn is also a multiple of the half
    // and quarter turns, so the widest period has to be tried first. 3.141592 fails the first test
    // and gives -1 at the second.
    if (std::fabs(std::fmod(s, 6.283184)) < kZExAngleTolerance) return 1;
    if (std::fabs(std::fmod(s, 3.141592)) < kZExAngleTolerance) return -1;
    if (std::fabs(std::fmod(s, 1.570796)) < kZExAngleTolerance) return 0;
    return std::cos(s);
}

double CZExAngle::Sine(double s) {
    if (GetOrder() > 1) {
        // Unlike in Cosine the sign counts here, so each quarter turn is listed in both
        // directions: 270 and -90 both give -1.
        double r = std::fmod(std::round(s * 360 / 6.283184), 360.0);
        if (r == 0 || r == 180 || r == -180) return 0;
        if (r == 90 || r == -270) return 1;
        if (r == 270 || r == -90) return -1;
        return std::sin(s);
    }
    if (std::fabs(std::fmod(s, 3.141592)) < kZExAngleTolerance) return 0;
    // The shift by a quarter turn moves the peak to zero: s = 1.570796 leaves 0 and gives 1. The
    // next line does the same for the trough, where -1.570796 gives -1.
    if (std::fabs(std::fmod(s - 1.570796, 6.283184)) < kZExAngleTolerance) return 1;
    if (std::fabs(std::fmod(s + 1.570796, 6.283184)) < kZExAngleTolerance) return -1;
    return std::sin(s);
}

int CZExSin::Compute() {
    double s = 0;
    if (!Sum(s)) return 0;
    number_ = Sine(s);
    return 1;
}

int CZExCos::Compute() {
    double s = 0;
    if (!Sum(s)) return 0;
    number_ = Cosine(s);
    return 1;
}

int CZExTan::Compute() {
    double s = 0;
    if (!Sum(s)) return 0;
    double c = Cosine(s);
    // This test relies on Cosine returning an exact 0 at odd quarter turns; std::cos would leave a
    // tiny remainder there and the tangent would come out huge.
    if (c == 0) return 0;
    number_ = Sine(s) / c;
    return 1;
}

// ---- restructuring ----
//
// Every pass runs over a container's children first, in order, then over
// the container itself.

namespace {

// The walk uses a copy of the pointers, so a pass that relinks nodes cannot upset it. The copy
// does not keep nodes alive: a pass must not delete a sibling that is still to be visited. The
// first failure stops the walk.
template <class Pass>
int children_pass(const std::vector<CZExPart*>& children, Pass pass) {
    std::vector<CZExPart*> copy = children;
    for (CZExPart* c : copy)
        if (!pass(c)) return 0;
    return 1;
}

}  // namespace

int CZExContainer::ResolveEquation() {
    if (!children_pass(children_, [](CZExPart* c) { return c->ResolveEquation(); })) return 0;
    // An equals sign at either end has an empty side and fails, as does a second one below. No
    // equals sign at all is accepted; only the root insists on one.
    if (!children_.empty() && (is_equals(children_.front()) || is_equals(children_.back()))) return 0;
    CZExPart* equals = nullptr;
    for (CZExPart* c : children_)
        if (is_equals(c)) {
            if (equals) return 0;
            equals = c;
        }
    if (!equals) return 1;
    // lhs = rhs becomes lhs - (rhs).
    auto it = std::find(children_.begin(), children_.end(), equals);
    // The right side is copied before the delete, because deleting the sign removes it from
    // children_ and makes the iterator invalid.
    std::vector<CZExPart*> right(it + 1, children_.end());
    delete equals;
    // The parentheses keep the minus acting on the whole right side: x = y - 1 becomes x - (y -
    // 1). AddTail moves each node out of this container.
    auto* rhs = new CZExParentheses;
    for (CZExPart* c : right)
        rhs->AddTail(c);
    AddTail(new CZExSign('-'));
    AddTail(rhs);
    return 1;
}

int CZExTop::ResolveEquation() {
    // Must be read before the pass, which deletes the equals sign.
    bool has_equals = std::any_of(children_.begin(), children_.end(), is_equals);
    if (!CZExContainer::ResolveEquation()) return 0;
    // The root must be an equation.
    return has_equals ? 1 : 0;
}

int CZExContainer::MergeDigits() {
    if (!children_pass(children_, [](CZExPart* c) { return c->MergeDigits(); })) return 0;
    std::vector<CZExPart*> old;
    // The children are detached and the list is built anew. With the parent links cleared,
    // deleting a used digit does not search any list.
    old.swap(children_);
    for (CZExPart* c : old)
        c->parent_ = nullptr;
    // A run of digits and points is one number: the digits before the point
    // make the whole part, each digit after it the next decimal place; a
    // further point starts the places again. The digits are read as the
    // decimal text they spell, so 1.570796 is exactly the number typed.
    std::string whole, places;
    double earlier_places = 0;
    bool digit_seen = false, point_seen = false;
    // The digits 1 2 . 5 are read as "12.5", and . 5 as "0.5". For 1.2.3 the second point puts 0.2
    // aside, and the result is 1.3 + 0.2 = 1.5. Points without any digit leave no node.
    auto flush = [&] {
        if (digit_seen)
            AddTail(new CZExValue(zex_parse((whole.empty() ? "0" : whole) + "." + places) + earlier_places));
        whole.clear();
        places.clear();
        earlier_places = 0;
        digit_seen = point_seen = false;
    };
    for (CZExPart* c : old) {
        auto* value = dynamic_cast<CZExValue*>(c);
        if (value && value->IsDigit()) {
            double d = value->GetNumber();
            // A value that is not a whole number from 0 to 9 is written as the digit 0.
            std::string digit = d >= 0 && d <= 9 && d == std::floor(d) ? std::string(1, char('0' + int(d))) : "0";
            (point_seen ? places : whole) += digit;
            digit_seen = true;
            delete c;
        } else if (dynamic_cast<CZExPoint*>(c)) {
            if (point_seen && !places.empty()) earlier_places += zex_parse("0." + places);
            places.clear();
            point_seen = true;
            delete c;
        } else {
            // The number has to be added before the node that ended it, or the order of the list
            // would change.
            flush();
            AddTail(c);
        }
    }
    // A number at the end of the list has no following node to flush it.
    flush();
    return 1;
}

int CZExContainer::BuildTerms() {
    if (!children_pass(children_, [](CZExPart* c) { return c->BuildTerms(); })) return 0;
    // Containers with another structure keep their list as it is; only their children have been
    // through the pass.
    if (structure_ != 1) return 1;
    std::vector<CZExPart*> old;
    old.swap(children_);
    for (CZExPart* c : old)
        c->parent_ = nullptr;
    // a - 2 * b + c becomes term(a), -, term(2 * b), +, term(c), the alternating form Sum reads. A
    // term stays open until a plus or minus closes it.
    auto* term = new CZExTerm;
    AddTail(term);
    int result = 1;
    for (CZExPart* c : old) {
        char op = c->SignOp();
        if (!op || result == 0) {
            // After a failure the rest is kept only to be deleted with the tree.
            term->AddTail(c);
        } else if (!term->IsEmpty()) {
            if (op == '*' || op == '/') {
                term->AddTail(c);
            } else {
                AddTail(c);
                term = new CZExTerm;
                AddTail(term);
            }
        } else if (op == '-') {
            // A leading minus: -1 times the term.
            delete c;
            // The term is empty at the start and also right after a plus or minus, so a + -b
            // becomes a + (-1 * b).
            term->AddTail(new CZExValue(-1));
            term->AddTail(new CZExSign('*'));
        } else {
            // A plus, times or divide sign with no operand before it in the term is an error.
            delete c;
            result = 0;
        }
    }
    // The last term is empty when the container was empty or ended with a plus or minus.
    if (term->IsEmpty()) return 0;
    return result;
}

// The general container only passes this on to its children, as it does in the next two passes;
// the work is done in CZExTerm, whose versions call these first.
int CZExContainer::InsertMultiplications() {
    return children_pass(children_, [](CZExPart* c) { return c->InsertMultiplications(); });
}

int CZExContainer::AttachPowerBases() {
    return children_pass(children_, [](CZExPart* c) { return c->AttachPowerBases(); });
}

int CZExContainer::AttachArguments() {
    return children_pass(children_, [](CZExPart* c) { return c->AttachArguments(); });
}

int CZExTerm::InsertMultiplications() {
    if (!CZExContainer::InsertMultiplications()) return 0;
    // In a term the odd positions belong to signs, so an operand found there lacks one: 2 x y
    // becomes 2 * x * y. The extra step skips the operand that was pushed along. The sign is
    // marked as implied so that CheckStructure can look past it.
    for (size_t i = 0; i < children_.size(); ++i)
        if (i % 2 == 1 && !children_[i]->SignOp()) {
            InsertBefore(i, new CZExSign('*', true));
            ++i;
        }
    return 1;
}

int CZExTerm::AttachPowerBases() {
    if (!CZExContainer::AttachPowerBases()) return 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        auto* power = dynamic_cast<CZExPower*>(children_[i]);
        // A power with two children already has its base; one with a single child holds just the
        // exponent.
        if (!power || power->Count() != 1) continue;
        if (i == 0) return 0;
        // Moving the base out shifts the power down one place, so the index steps back to stay on
        // it. Two powers in a row then nest: x with 2 and then 3 becomes (x^2)^3. A power at the
        // start has nothing to take and fails.
        power->AddHead(children_[i - 1]);
        --i;
    }
    return 1;
}

int CZExTerm::AttachArguments() {
    if (!CZExContainer::AttachArguments()) return 0;
    for (size_t i = 1; i < children_.size(); ++i) {
        CZExPart* prev = children_[i - 1];
        CZExPart* cur = children_[i];
        if (cur->SignOp() || cur->IsOperator()) continue;
        CZExContainer* target = nullptr;
        if (auto* log = dynamic_cast<CZExLog*>(prev)) {
            // The node goes into the first part of the logarithm's argument, provided that part is
            // a container; otherwise nothing moves and the node stays a factor of its own.
            CZExContainer* argument = log->Last() ? log->Last()->AsContainer() : nullptr;
            target = argument && argument->First() ? argument->First()->AsContainer() : nullptr;
        } else if (is_angle(prev)) {
            CZExContainer* f = prev->AsContainer();
            target = f->First() ? f->First()->AsContainer() : nullptr;
        } else if (auto* power = dynamic_cast<CZExPower*>(prev); power && is_angle(power->First())) {
            // A power over an angle function, as in sin^2 x: the x goes into the sine inside the
            // power, not into the power itself.
            CZExContainer* f = power->First()->AsContainer();
            target = f->First() ? f->First()->AsContainer() : nullptr;
        }
        // Only the one node after the function goes in: the walk goes on
        // from the node that followed it.
        if (target) target->AddTail(cur);
    }
    return 1;
}

// ---- the root ----

void CZExTop::Reset() {
    // The error state is sticky, so one left by an earlier evaluation or any other math in this
    // thread would make this one look failed.
    clear_math_errors();
    CZExContainer::Reset();
}

bool CZExTop::IsValid(bool equation) {
    if (children_.empty()) return false;
    if (equation && !ResolveEquation()) return false;
    // The order counts. Digits are merged first so that a function or power takes a whole number
    // and not its last or first digit. Multiplications come last, because an inserted sign would
    // stand between a function and its argument or between a power and its base. The tree is
    // changed in place, and after a failure it stays as the failing pass left it.
    return MergeDigits() && BuildTerms() && AttachArguments() && AttachPowerBases() && InsertMultiplications();
}

bool CZExTop::EvaluateWith(char variable, double value) {
    Reset();
    // The error state is read after the evaluation, so a result that is not a number or has
    // overflowed is refused even when every Compute returned 1.
    return EvaluateOne(variable, value) == 1 && !math_failed();
}

bool CZExTop::EvaluateWithXY(char x, double vx, char y, double vy) {
    Reset();
    return EvaluateTwo(x, vx, y, vy) == 1 && !math_failed();
}

// ---- numbers as text ----

std::string zex_format(double v, char conversion, int precision, bool plus) {
    char buf[400];
    char* p = buf;
    // to_chars writes a minus but never a plus. Negative zero counts as negative, and a value that
    // is not a number gets no plus.
    if (plus && !std::signbit(v) && !std::isnan(v)) *p++ = '+';
    std::to_chars_result r = conversion == 'f'
                                 ? std::to_chars(p, buf + sizeof buf, v, std::chars_format::fixed, precision)
                                 : std::to_chars(p, buf + sizeof buf, v, std::chars_format::general, precision);
    // The largest double has 309 digits before the point, so fixed notation has room for about 89
    // places with a sign. If the text does not fit, the result is empty.
    if (r.ec != std::errc()) return std::string();
    return std::string(buf, r.ptr);
}

double zex_parse(std::string_view text) {
    // The C locale keeps the point as the decimal sign whatever locale the process uses. It is
    // created at the first call and kept.
    static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    std::string s(text);
    // The copy above gives strtod_l the closing zero byte a string_view may lack. Text that does
    // not start with a number gives 0, and anything after the number is ignored.
    return strtod_l(s.c_str(), nullptr, c_locale);
}
