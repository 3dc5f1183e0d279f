/*
 * Formats and reads the numbers the estimates show: a non-finite value is shown as zero, and text
 * that does not parse reads as 0.
 */
#include "estimates/shownnumbers.h"

#include "model/numbers.h"

#include <cmath>

namespace normativ::estimates {

QString shown(double value, int decimals, const QLocale& locale) {
    return formatFixed(std::isfinite(value) ? value : 0.0, decimals, locale);
}

QString shownPlain(double value, const QLocale& locale) {
    return plainText(std::isfinite(value) ? value : 0.0, locale);
}

double readShown(const QString& text, const QLocale& locale) {
    return parseNumber(text, locale).value_or(0.0);
}

}  // namespace normativ::estimates
