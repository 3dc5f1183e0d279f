/*
 * Compares the pupils summed over the distribution's used records with the PupilCount answer and
 * picks the finishing message from the shared texts.
 */
#include "model/distributioncheck.h"

namespace normativ {

std::optional<QString> distributedTotalProblem(const Store& store) {
    const DistributionTable& table = store.distribution;
    double total = 0;
    if (const auto sum = table.distributedPupilTotal()) {
        total = sum->toDouble();
    } else {
        for (int r = 1; r <= table.usedRecords(); ++r) total += table.pupils(r).toDouble();
    }
    const FieldValue& pupilCount = store.record[Answer::PupilCount];
    // The pupil count is read in the store's locale, so an Empty value or unparsable text counts
    // as 0 here.
    const double difference = total - pupilCount.toDouble(store.locale);
    const DistributionCheckTexts& texts = distributionCheckTexts();
    if (difference > 0) return texts.totalAbovePupilCount;
    if (difference == 0) return std::nullopt;
    // Below, or not comparable at all: never a match.
    return pupilCount.isNotEnteredMarker(store.locale) ? texts.pupilCountNotEntered
                                                       : texts.totalBelowPupilCount;
}

}  // namespace normativ
