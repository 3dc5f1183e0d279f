/*
 * Computes the group weights of the distribution records and their pupil-weighted load factor. For
 * each record, the age, stay and orientation sums of its distribution cells and the weight set are
 * multiplied into one currency weight. The pass fills a caller's weights array. The run wrapper
 * copies that array into the store only when every step succeeded, so a failed pass leaves the
 * stored table as it was.
 */
#include "calc/weightingpass.h"

#include <cmath>

namespace normativ {

namespace {

double cellValue(const Store& store, int record, Kind kind, int item) {
    return store.distribution.cell(record, kind, item).toDouble();
}

/// Each term is taken to currency before it is added, so a weight counts as rounded to
/// four decimals (1.3333334 as 1.3333).
std::optional<double> orientationSum(const Store& store, int record, const WeightSet& set) {
    Currency sum;
    for (int i = 1; i <= 6; ++i) {
        const double term = cellValue(store, record, Kind::Orientation, i) *
                            static_cast<double>(set.orientation[i - 1]);
        const auto termCurrency = Currency::fromDouble(term);
        if (!termCurrency) return std::nullopt;
        const auto next = sum.plus(*termCurrency);
        if (!next) return std::nullopt;
        sum = *next;
    }
    return sum.toDouble();
}

double staySum(const Store& store, int record, const std::array<float, 9>& weights) {
    auto term = [&](int i) {
        return cellValue(store, record, Kind::StayMode, i) * static_cast<double>(weights[i - 1]);
    };
    // Terms 2 and 1 come first, then 3 to 9. Double addition is not associative, so changing this
    // order can change the last bits of the sum.
    double sum = term(2) + term(1);
    for (int i = 3; i <= 9; ++i) sum += term(i);
    return sum;
}

double ageSum(const Store& store, int record, const WeightSet& set) {
    auto term = [&](int i) {
        return cellValue(store, record, Kind::AgeClass, i) * static_cast<double>(set.age[i - 1]);
    };
    return (term(1) + term(2)) + term(3);
}

}  // namespace

std::optional<double> weightingPass(const Store& store, const WeightSet& set,
                                    GroupWeights& weights) {
    const double pupilCount = store.record[Answer::PupilCount].toDouble(store.locale);
    double loadFactor = 0.0;
    for (int r = 1; r <= store.distribution.usedRecords(); ++r) {
        const auto orientation = orientationSum(store, r, set);
        if (!orientation) return std::nullopt;
        double product = ageSum(store, r, set);
        // Without a stay weight set, the product is the age sum times the orientation sum alone.
        if (set.stay) product *= staySum(store, r, *set.stay);
        product *= *orientation;
        const auto groupWeight = Currency::fromDouble(product);
        if (!groupWeight) return std::nullopt;
        weights[static_cast<std::size_t>(r - 1)] = *groupWeight;
        const auto weighted = store.distribution.pupils(r).times(*groupWeight);
        if (!weighted) return std::nullopt;
        // Each record adds its own share divided by PupilCount. A PupilCount of 0 gives an
        // infinity or NaN that carries through the sum and is caught after the loop. With no
        // records the result is 0.
        loadFactor += weighted->toDouble() / pupilCount;
    }
    if (!std::isfinite(loadFactor)) return std::nullopt;
    return loadFactor;
}

std::optional<double> runWeightingPass(Store& store, const WeightSet& set) {
    // The pass works on a copy, so a table it wrote only in part never reaches the store.
    GroupWeights weights = store.coefficients.groupWeightTable;
    const auto loadFactor = weightingPass(store, set, weights);
    if (loadFactor) store.coefficients.groupWeightTable = weights;
    return loadFactor;
}

}  // namespace normativ
