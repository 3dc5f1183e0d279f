#pragma once

#include <QString>

namespace normativ {

/// The texts of the hint under an answer box whose text is not a number.
struct NumberHintTexts {
    /// %1: the separator as named below.
    QString notANumber;
    QString comma;
    QString point;
    /// %1: any other separator.
    QString otherSeparator;
};
const NumberHintTexts& numberHintTexts();

}  // namespace normativ
