/*
 * Supplies the calculation's refusal and result texts as one static CalcTexts built on the first
 * call. The input checks use these texts as the "why" half of a problem, and the result boxes show
 * invalidInput.
 */
#include "calc/calctexts.h"

namespace normativ {

const CalcTexts& calcTexts() {
    // recordPupils takes a record number through %1, which the input check fills with arg(r).
    static const CalcTexts texts{
        .invalidInput = QStringLiteral("неверный ввод"),
        .notEntered = QStringLiteral("не введено"),
        .zero = QStringLiteral("0"),
        .notChosen = QStringLiteral("не выбран"),
        .payrollBaseIsZero = QStringLiteral("равен сумме компенсационных и стимулирующих выплат"),
        .notWholeGroupCount = QStringLiteral("не целое число от 1"),
        .resultOutOfRange = QStringLiteral("результат вне допустимого диапазона"),
        .recordPupils = QStringLiteral("количество воспитанников в записи %1"),
        .educationNorm = QStringLiteral("норматив по обучению"),
        .maintenanceNorm = QStringLiteral("норматив по содержанию"),
        .maintenanceWay = QStringLiteral("способ расчета норматива по содержанию"),
    };
    return texts;
}

}  // namespace normativ
