/*
 * Builds the number hint's texts once, on the first call. notANumber takes the separator's name as
 * %1.
 */
#include "common/ui/numberhinttexts.h"

namespace normativ {

const NumberHintTexts& numberHintTexts() {
    static const NumberHintTexts texts{
        .notANumber = QStringLiteral("не число — ответ не будет учтен; дробную часть отделяйте %1"),
        .comma = QStringLiteral("запятой"),
        .point = QStringLiteral("точкой"),
        .otherSeparator = QStringLiteral("знаком «%1»"),
    };
    return texts;
}

}  // namespace normativ
