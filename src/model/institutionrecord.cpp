/*
 * Writes typed answers, choice groups and payroll defaults into the record's FieldValue slots and
 * reads an answer back for its box.
 */
#include "model/institutionrecord.h"

namespace normativ {

void InstitutionRecord::storeAnswer(Answer a, const QString& typed, const QLocale& locale) {
    (*this)[a] = answerFromText(typed, locale);
}

void InstitutionRecord::setChoice(Flag selected) {
    // Every flag listed for the selected flag's step is rewritten, so choosing again clears the
    // step's previous choice.
    const int step = flagInfo(selected).step;
    for (const FlagDescriptor& info : flagsOfStep(step)) {
        (*this)[info.flag] = FieldValue::integer(info.flag == selected ? 1 : 0);
    }
}

void InstitutionRecord::writePayrollDefaults(const PayrollDefaults& defaults) {
    (*this)[Answer::MinTeacherSalary] = FieldValue::single(defaults.minTeacherSalary);
    (*this)[Answer::TeacherPayrollFund] = FieldValue::single(defaults.teacherPayrollFund);
    (*this)[Answer::TeacherCompensationFund] = FieldValue::single(defaults.teacherCompensationFund);
    (*this)[Answer::TeacherIncentiveFund] = FieldValue::single(defaults.teacherIncentiveFund);
}

QString InstitutionRecord::shownText(Answer a, const QLocale& locale) const {
    const FieldValue& v = (*this)[a];
    // The marker shows as an empty box rather than as its number.
    if (v.isNotEnteredMarker(locale)) return QString();
    return v.displayText(locale);
}

}  // namespace normativ
