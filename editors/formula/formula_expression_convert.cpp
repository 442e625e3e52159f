// The formula parts as numeric expression nodes (CEPart::AppendToExpression).
// Parts convert in their order and a container fails at its first child that
// fails. Parentheses, absolute values, the angle functions and the functions
// with an exponent append their node before their content is converted; the
// other constructs convert their boxes first and append their node only when
// every box converted. The nodes made for a construct that fails are deleted.
#include <memory>
#include <string>

#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_decoration.h"
#include "editors/formula/formula_expression.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_script.h"

namespace {

// A new expression holding the conversion of a box; none when it fails.
std::unique_ptr<CZExExpression> box_expression(CEPart* box) {
    auto e = std::make_unique<CZExExpression>();
    if (!box || !box->AppendToExpression(e.get())) return nullptr;
    return e;
}

std::unique_ptr<CZExExpression> value_expression(double v) {
    auto e = std::make_unique<CZExExpression>();
    e->AddTail(new CZExValue(v));
    return e;
}

// A function's argument box often holds more than the argument (sin x + 1
// typed into one box): from the first node after the first that is a sign
// or an operator, the nodes move out to the target, after the function.
void move_trailing_tokens(CZExContainer* argument, CZExContainer* target) {
    const std::vector<CZExPart*>& nodes = argument->Children();
    size_t from = 1;
    while (from < nodes.size() && !nodes[from]->SignOp() && !nodes[from]->IsOperator())
        ++from;
    std::vector<CZExPart*> moving(nodes.begin() + std::ptrdiff_t(std::min(from, nodes.size())), nodes.end());
    for (CZExPart* n : moving)
        target->AddTail(n);
}

// The kind of a named function by its name: 1 sin, 2 cos, 3 tan, 4 log (the
// natural logarithm of the school formulas), 5 the exponential e; 0 for any
// other name.
int function_type(CNfSymbol* name) {
    if (!name) return 0;
    std::string text = name->Text();
    if (text == "sin") return 1;
    if (text == "cos") return 2;
    if (text == "tan") return 3;
    if (text == "log") return 4;
    if (text == "e") return 5;
    return 0;
}

// The angle function of a type with the conversion of the argument in it;
// none for another type or a failed conversion.
std::unique_ptr<CZExAngle> angle_node(int type, CEPart* argument) {
    std::unique_ptr<CZExAngle> f;
    switch (type) {
        case 1: f = std::make_unique<CZExSin>(); break;
        case 2: f = std::make_unique<CZExCos>(); break;
        case 3: f = std::make_unique<CZExTan>(); break;
        default: return nullptr;
    }
    if (!argument || !argument->AppendToExpression(f.get())) return nullptr;
    return f;
}

// The natural logarithm of the box (a named function "log").
std::unique_ptr<CZExLog> natural_log(CEPart* argument) {
    auto arg = box_expression(argument);
    if (!arg) return nullptr;
    auto log = std::make_unique<CZExLog>(CZExLog::kNatural);
    log->AddTail(value_expression(1).release());
    log->AddTail(arg.release());
    return log;
}

// Appends a logarithm whose last child is its argument, then the tokens
// that move out of the argument.
int append_log(std::unique_ptr<CZExLog> log, CZExContainer* target) {
    CZExContainer* argument = log->Last()->AsContainer();
    target->AddTail(log.release());
    move_trailing_tokens(argument, target);
    return 1;
}

}  // namespace

int CEContainer::AppendToExpression(CZExContainer* target) {
    for (CEPart* c = FirstChild(); c; c = c->GetNext())
        if (!c->AppendToExpression(target)) return 0;
    return 1;
}

int CNfCharacter::AppendToExpression(CZExContainer* target) {
    const formula_char* record = FindFormulaCharById(id_);
    int32_t k = record ? record->code : -1;
    uint8_t c = LeadByte();
    CZExPart* node = nullptr;
    if (k == 100 || k == 315)
        node = new CZExFixedValue(kZExPi);
    else if (k == 108 || c == 'e')
        node = new CZExFixedValue(kZExE);
    else if (k == 106)
        node = new CZExDegree;
    else if (k == 180)
        node = new CZExSign('+');
    else if (k == 181)
        node = new CZExSign('-');
    else if (k == 182 || k == 903)
        node = new CZExSign('*');
    else if (k == 183)
        node = new CZExSign('/');
    else if (k == 907)
        node = new CZExEqual;
    else if (k == 160 || c == '.')
        node = new CZExPoint;
    else if (c >= '0' && c <= '9')
        node = new CZExValue(c - '0');
    else if (k == 150)
        node = new CZExValue(0);
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        node = new CZExVariable(char(c));
    else if (k >= 500 && k <= 525)
        node = new CZExVariable(char('a' + (k - 500)));
    if (!node) return 0;
    target->AddTail(node);
    return 1;
}

// The ratio sign is text of the formula, not an operator.
int CNfRetio::AppendToExpression(CZExContainer*) {
    return 1;
}

int CNfParentheses::AppendToExpression(CZExContainer* target) {
    auto* node = new CZExParentheses;
    target->AddTail(node);
    if (CEContainer::AppendToExpression(node)) return 1;
    delete node;
    return 0;
}

int CNfAbsolute::AppendToExpression(CZExContainer* target) {
    auto* node = new CZExAbsolute;
    target->AddTail(node);
    if (CEContainer::AppendToExpression(node)) return 1;
    delete node;
    return 0;
}

int CNfFraction::AppendToExpression(CZExContainer* target) {
    auto numerator = box_expression(numerator_), denominator = box_expression(denominator_);
    if (!numerator || !denominator) return 0;
    auto* node = new CZExFraction;
    node->AddTail(numerator.release());
    node->AddTail(denominator.release());
    target->AddTail(node);
    return 1;
}

int CNfRoot::AppendToExpression(CZExContainer* target) {
    auto index = box_expression(first_), radicand = box_expression(second_);
    if (!index || !radicand) return 0;
    auto* node = new CZExRoot;
    node->AddTail(index.release());
    node->AddTail(radicand.release());
    target->AddTail(node);
    return 1;
}

int CNfRoot2::AppendToExpression(CZExContainer* target) {
    auto radicand = box_expression(inner_);
    if (!radicand) return 0;
    auto* node = new CZExRoot;
    node->AddTail(value_expression(2).release());
    node->AddTail(radicand.release());
    target->AddTail(node);
    return 1;
}

int CNfSin::AppendToExpression(CZExContainer* target) {
    int type = function_type(name_);
    if (type == 4) {
        auto log = natural_log(argument_);
        return log ? append_log(std::move(log), target) : 0;
    }
    if (type < 1 || type > 3) return 0;
    CZExAngle* node = type == 1 ? static_cast<CZExAngle*>(new CZExSin)
                      : type == 2 ? static_cast<CZExAngle*>(new CZExCos)
                                  : static_cast<CZExAngle*>(new CZExTan);
    target->AddTail(node);
    if (!argument_ || !argument_->AppendToExpression(node)) {
        delete node;
        return 0;
    }
    move_trailing_tokens(node, target);
    return 1;
}

int CNfSin2::AppendToExpression(CZExContainer* target) {
    auto* power = new CZExPower;
    target->AddTail(power);
    auto fail = [&] {
        delete power;
        return 0;
    };
    int type = function_type(name_);
    CZExContainer* argument = nullptr;
    if (type == 4) {
        auto log = natural_log(argument_);
        if (!log) return fail();
        argument = log->Last()->AsContainer();
        power->AddTail(log.release());
    } else {
        std::unique_ptr<CZExAngle> f = angle_node(type, argument_);
        if (!f) return fail();
        argument = f.get();
        power->AddTail(f.release());
    }
    auto exponent = box_expression(exponent_);
    if (!exponent) return fail();
    power->AddTail(exponent.release());
    move_trailing_tokens(argument, target);
    return 1;
}

int CNfSin3::AppendToExpression(CZExContainer* target) {
    if (function_type(name_) != 5) return 0;
    auto exponent = box_expression(argument_);
    if (!exponent) return 0;
    auto* power = new CZExPower;
    power->AddTail(new CZExFixedValue(kZExE));
    power->AddTail(exponent.release());
    target->AddTail(power);
    return 1;
}

int CNfLogarithm::AppendToExpression(CZExContainer* target) {
    auto base = box_expression(base_), argument = box_expression(argument_);
    if (!base || !argument) return 0;
    auto log = std::make_unique<CZExLog>(CZExLog::kGeneral);
    log->AddTail(base.release());
    log->AddTail(argument.release());
    return append_log(std::move(log), target);
}

int CNfCommonLogarithm::AppendToExpression(CZExContainer* target) {
    auto argument = box_expression(argument_);
    if (!argument) return 0;
    auto log = std::make_unique<CZExLog>(CZExLog::kCommon);
    log->AddTail(argument.release());
    return append_log(std::move(log), target);
}

// A superscript becomes a power with its exponent only; the node before it
// becomes its base when the expression is restructured.
int CNfUpperFormula::AppendToExpression(CZExContainer* target) {
    auto exponent = box_expression(inner_);
    if (!exponent) return 0;
    auto* power = new CZExPower;
    power->AddTail(exponent.release());
    target->AddTail(power);
    return 1;
}
