/*
 * Collects the reasons the education and maintenance stages refuse a record, each as a name and a
 * cause. A Checker reads the record by the store's locale and appends problems, skipping any whose
 * name is already listed, so the first cause found for an answer wins. common() runs the checks
 * both stages share, and the maintenance entry adds its group-count and own checks before take()
 * hands the list over. The three result-problem functions build fixed causes for refusals that no
 * input check explains.
 */
#include "calc/inputcheck.h"

#include "calc/calctexts.h"
#include "model/methodology.h"

namespace normativ {

namespace {

// Each entry point uses a fresh Checker, so problems of the two stages never mix.
class Checker {
  public:
    explicit Checker(const Store& store) : store_(store) {}

    const FieldValue& field(Answer a) const { return store_.record[a]; }
    double value(Answer a) const { return field(a).toDouble(store_.locale); }
    double flag(Flag f) const { return store_.record[f].toDouble(store_.locale); }
    bool marker(Answer a) const { return field(a).isNotEnteredMarker(store_.locale); }

    /// The answer must be given and not 0.
    void required(Answer a) {
        // The marker and an answer that is not entered both count as not entered. Only a given
        // answer that reads as zero is reported with the text "0".
        if (marker(a) || field(a).isNotEntered(store_.locale))
            add(a, calcTexts().notEntered);
        else if (field(a).isZero(store_.locale))
            add(a, calcTexts().zero);
    }
    /// The answer enters a formula: the not-entered marker must not.
    void noMarker(Answer a) {
        if (marker(a)) add(a, calcTexts().notEntered);
    }
    void add(Answer a, const QString& why) { add(answerShortName(a), why); }
    // Duplicates are detected by name alone, so a second cause for the same answer is dropped and
    // the order of first discovery is kept.
    void add(const QString& what, const QString& why) {
        for (const InputProblem& p : problems_) {
            if (p.what == what) return;
        }
        problems_.push_back({what, why});
    }

    /// The answer meets what the calculation demands of it.
    void demanded(const AnswerDescriptor& info) {
        if (info.demand == Demand::Given)
            required(info.answer);
        else
            noMarker(info.answer);
    }

    /// What both stages need: the answers and choices in step order, then the payroll
    /// base and the records' pupil counts.
    void common() {
        const auto choices = choiceTable();
        auto choice = choices.begin();
        for (const AnswerDescriptor& info : answerTable()) {
            // Answers with the maintenance-only demands are left to maintenance().
            if (info.demand != Demand::Given && info.demand != Demand::NoMarker) continue;
            // Choice groups are interleaved by step: each choice whose step lies below this
            // answer's step is checked first, keeping problems in step order. A choice at or after
            // the last demanded answer's step is never reached here.
            for (; choice != choices.end() && choice->step < info.step; ++choice) {
                if (!choice->shortName.isEmpty()) chosen(*choice);
            }
            demanded(info);
        }
        const double base =
            (value(Answer::TeacherPayrollFund) - value(Answer::TeacherCompensationFund)) -
            value(Answer::TeacherIncentiveFund);
        // Example: fund 100, compensation 30 and incentive 70 give a base of 0, by which the stage
        // would divide. A fund of 0 is left to the required-answer check instead.
        if (base == 0 && !field(Answer::TeacherPayrollFund).isZero(store_.locale))
            add(Answer::TeacherPayrollFund, calcTexts().payrollBaseIsZero);
        for (int r = 1; r <= store_.distribution.usedRecords(); ++r) {
            if (store_.distribution.pupilsNotEntered(r)) {
                add(calcTexts().recordPupils.arg(r), calcTexts().notEntered);
            }
        }
    }

    /// The maintenance stage's own demands: the answers it alone reads, then those of the
    /// own services figures when they are used.
    void maintenance(bool ownServices) {
        for (const Demand demand : {Demand::NoMarkerMaintenance, Demand::NoMarkerOwnServices}) {
            // The own-services pass runs only when that way is chosen, and since it is the last
            // demand, break ends the loop.
            if (demand == Demand::NoMarkerOwnServices && !ownServices) break;
            for (const AnswerDescriptor& info : answerTable()) {
                if (info.demand == demand) noMarker(info.answer);
            }
        }
    }

    /// One flag of the choice group must be set.
    void chosen(const ChoiceDescriptor& choice) {
        double sum = 0;
        // For example, flags 0, 0 and 1 sum to 1 and pass, while all zero reports the group by its
        // short name.
        for (const FlagDescriptor& f : flagsOfStep(choice.step)) sum += flag(f.flag);
        if (sum == 0) add(choice.shortName.toString(), calcTexts().notChosen);
    }

    // Moves the list out, leaving the checker's own list valid but unspecified, so this is called
    // once and last.
    std::vector<InputProblem> take() { return std::move(problems_); }

  private:
    const Store& store_;
    std::vector<InputProblem> problems_;
};

}  // namespace

QString answerShortName(Answer answer) {
    return answerInfo(answer).shortName.toString();
}

InputProblem educationResultProblem() {
    return {calcTexts().educationNorm, calcTexts().resultOutOfRange};
}

InputProblem maintenanceResultProblem() {
    return {calcTexts().maintenanceNorm, calcTexts().resultOutOfRange};
}

InputProblem maintenanceWayProblem() {
    return {calcTexts().maintenanceWay, calcTexts().notChosen};
}

std::vector<InputProblem> educationInputProblems(const Store& store) {
    Checker check(store);
    check.common();
    return check.take();
}

std::vector<InputProblem> maintenanceInputProblems(const Store& store) {
    Checker check(store);
    check.common();
    const FieldValue& groups = store.record[Answer::GroupCount];
    // Not-entered or zero counts are skipped here, so this problem names only counts for which the
    // methodology yields no coefficient.
    if (!groups.isNotEntered(store.locale) && !groups.isZero(store.locale) &&
        !store.methodology->groupCountCoefficient(groups.toDouble(store.locale)))
        check.add(Answer::GroupCount, calcTexts().notWholeGroupCount);
    // The own-services way is checked only when the flag reads exactly 1.
    check.maintenance(store.record.useOwnServicesData.toDouble(store.locale) == 1);
    return check.take();
}

}  // namespace normativ
