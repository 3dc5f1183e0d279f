/*
 * Supplies the fixed message texts of the distribution check, which are shown to the user in
 * Russian.
 */
#include "model/distributionchecktexts.h"

namespace normativ {

const DistributionCheckTexts& distributionCheckTexts() {
    // A function-local static, built once on the first call and then shared by reference with
    // every caller.
    static const DistributionCheckTexts texts{
        .incompleteRecord = QStringLiteral("Проверьте правильность и полноту ввода данных"),
        .totalAbovePupilCount = QStringLiteral(
            "Общее количество воспитанников, указанное ранее, меньше суммарного количества "
            "воспитанников по группам"),
        .totalBelowPupilCount = QStringLiteral(
            "Общее количество воспитанников, указанное ранее, больше суммарного количества "
            "воспитанников по группам"),
        .pupilCountNotEntered = QStringLiteral(
            "Не введено общее количество воспитанников ДОУ, необходимо вернуться на первый шаг"),
    };
    return texts;
}

}  // namespace normativ
