// Every persistent class of the formula model, registered by name for
// reading.
#include "editors/formula/formula_brace.h"
#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_decoration.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_script.h"
#include "editors/formula/formula_store.h"

// Builds the registry once, on the first call, and hands the same constant object to every later
// caller. The lambda adds the fixed list of class records and then those that
// formula_bracket_classes() supplies, so a new persistent class has to join one of the two before
// the registry can know it. The records are defined in other source files, and waiting for the
// first call instead of filling a namespace-scope registry avoids depending on the order in which
// those files initialise their statics.
const arc_registry& formula_registry() {
    static const arc_registry registry = [] {
        arc_registry r;
        for (const arc_class* c : {
                 &CEPart::klass,
                 &CEDummyPart::klass,
                 &CEContainer::klass,
                 &CEDummyContainer::klass,
                 &CEPartContainer::klass,
                 &CEHorizontalContainer::klass,
                 &CEVerticalContainer::klass,
                 &CEQuestionContainer::klass,
                 &CEContainerLine::klass,
                 &CELine::klass,
                 &CELayoutFrame::klass,
                 &CECharacterAttribute::klass,
                 &CECharacter::klass,
                 &CNfCharacter::klass,
                 &CNfDash::klass,
                 &CEString::klass,
                 &CEReturnChar::klass,
                 &CEEoc::klass,
                 &CESpaceChar::klass,
                 &CETabChar::klass,
                 &CENumericalFormula::klass,
                 &CNfContainer::klass,
                 &CNfUpperContainer::klass,
                 &CNfBottomContainer::klass,
                 &CNfNumericalFormula::klass,
                 &CNfSymbol::klass,
                 &CNfFraction::klass,
                 &CNfDivision::klass,
                 &CNfRoot::klass,
                 &CNfRoot2::klass,
                 &CNfRoot3::klass,
                 &CNfFitContainer::klass,
                 &CNfUpperFormula::klass,
                 &CNfBottomFormula::klass,
                 &CNfUpperBottomFormula::klass,
                 &CNfIntegral::klass,
                 &CNfSigma::klass,
                 &CNfIndefiniteIntegral::klass,
                 &CNfLimit::klass,
                 &CNfSin::klass,
                 &CNfSin2::klass,
                 &CNfSin3::klass,
                 &CNfLogarithm::klass,
                 &CNfCommonLogarithm::klass,
                 &CNfProbability::klass,
                 &CNfFunctionRange::klass,
                 &CNfLongAddition::klass,
                 &CNfLongSubtraction::klass,
                 &CNfLongMultiplication::klass,
                 &CNfLongCordMultiplication::klass,
                 &CNfLongDivision::klass,
                 &CNfAbsolute::klass,
                 &CNfMatrix::klass,
                 &CNfTable::klass,
                 &CNfPluralFormula::klass,
                 &CNfFrameContainer::klass,
                 &CNfBlankFrameContainer::klass,
                 &CNfArrowFrameContainer::klass,
                 &CNfCircleContainer::klass,
                 &CNfCancelLineContainer::klass,
                 &CNfReverseCancelLineContainer::klass,
                 &CNfUnderLineContainer::klass,
                 &CNf3Box::klass,
                 &CNfHorizonParenthesis::klass,
                 &CNfOrnamentation::klass,
                 &CNfRecurringDecimal::klass,
                 &CNfRemainderSet::klass,
                 &CNfRemainderSetContainer::klass,
                 &CNfArc::klass,
                 &CNfVector::klass,
                 &CNfVector2::klass,
                 &CNfRetio::klass,
             })
            r.add(*c);
        // The bracket classes come from their own list, so adding one there needs no change here.
        for (const arc_class* c : formula_bracket_classes())
            r.add(*c);
        return r;
    }();
    return registry;
}

namespace {

// Stands in when an archive carries no context. It has static storage, so the reference
// formula_context() returns to it stays valid after the call.
const formula_store_context kBareContext;

}  // namespace

// Gives the context attached to the archive, or the default one when the pointer is null, so
// callers need no null test. The cast is unchecked: whoever sets ar.context must point it at a
// formula_store_context that outlives the use of the archive.
const formula_store_context& formula_context(const arc_archive& ar) {
    return ar.context ? *static_cast<const formula_store_context*>(ar.context) : kBareContext;
}

// Reads the version through formula_context(), so an archive without a context reports the version
// of a default-constructed formula_store_context.
int formula_archive_version(const arc_archive& ar) {
    return formula_context(ar).version;
}
