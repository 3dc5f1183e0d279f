/*
 * Decides the wizard's neighbouring steps from the current step and the payroll and services
 * modes. Forward from months goes to the services steps only with own services; back from months
 * goes to the last payroll step only with own payroll. After the distribution, own payroll leads
 * to the payroll steps and otherwise to months.
 */
#include "model/wizardflow.h"

#include "model/answers.h"

namespace normativ {

ForwardMove stepForward(int step, WizardModes modes) {
    if (step == Step::kKind) return {step, true};
    if (step == Step::kMonths) return {modes.ownServices ? Step::kFirstServices : Step::kParentFee};
    return {step + 1};
}

BackMove stepBack(int step, WizardModes modes) {
    if (step == Step::kMonths) {
        if (modes.ownPayroll) return {Step::kLastPayroll};
        return {step, true, true};
    }
    if (step == Step::kParentFee) return {modes.ownServices ? Step::kLastServices : Step::kMonths};
    if (step == Step::kFirstPayroll) return {step, true};
    return {step - 1};
}

int stepAfterDistribution(WizardModes modes) {
    return modes.ownPayroll ? Step::kFirstPayroll : Step::kMonths;
}

bool distributionWritesPayrollDefaults(WizardModes modes) {
    return !modes.ownPayroll;
}

}  // namespace normativ
