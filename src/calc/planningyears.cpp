/*
 * Reads the methodology's planning years: their numbers as texts in list order, and the index that
 * applies to a record's year.
 */
#include "calc/planningyears.h"

namespace normativ {

QStringList planningYearTexts(const Methodology& methodology) {
    QStringList years;
    for (const PlanningYear& y : methodology.planningYears) years << QString::number(y.year);
    return years;
}

FieldValue planningYearIndex(const Methodology& methodology, double year) {
    const PlanningYear& y = methodology.planningYearFor(year);
    // A single-precision year gives its index as a float field value, so the precision the
    // methodology stores is kept.
    return y.singlePrecision ? FieldValue::single(static_cast<float>(y.index))
                             : FieldValue::number(y.index);
}

}  // namespace normativ
