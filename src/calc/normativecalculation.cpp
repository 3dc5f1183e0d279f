/*
 * Computes a record's education and maintenance normatives and turns them into result texts. Each
 * stage first asks the input checks whether it may run, then reads answers through Inputs by the
 * store's locale. It multiplies the methodology's constants with coefficients derived from the
 * answers and with weighting passes over a working copy of the store's group weight table, and
 * refuses if a key value is not finite. Only a stage that computes writes its coefficients, weight
 * table and normative back into the store. runNormativeCalculation runs education, then
 * maintenance, then builds the texts from both outcomes.
 */
#include "calc/normativecalculation.h"

#include "calc/inputcheck.h"
#include "calc/planningyears.h"
#include "calc/weightingpass.h"
#include "model/methodology.h"
#include "model/numbers.h"

#include <cmath>
#include <initializer_list>

namespace normativ {

namespace {

/// Reads the record by the store's locale: a typed text as the number it stands for, a
/// text that is not a number and Empty as 0.
class Inputs {
  public:
    explicit Inputs(const Store& store) : store_(store) {}

    double operator[](Answer a) const { return store_.record[a].toDouble(store_.locale); }
    double operator[](Flag f) const { return store_.record[f].toDouble(store_.locale); }

    double planningYear() const { return store_.record.planningYear.toDouble(store_.locale); }
    double useOwnPayrollData() const {
        return store_.record.useOwnPayrollData.toDouble(store_.locale);
    }
    double useOwnServicesData() const {
        return store_.record.useOwnServicesData.toDouble(store_.locale);
    }

    /// TeacherPayrollFund − TeacherCompensationFund − TeacherIncentiveFund.
    double payrollBase() const {
        const Inputs& in = *this;
        return (in[Answer::TeacherPayrollFund] - in[Answer::TeacherCompensationFund]) -
               in[Answer::TeacherIncentiveFund];
    }

  private:
    const Store& store_;
};

// Example: fund 100, compensation 20 and incentive 30 give a base of 50 and a factor of 20/50 +
// 30/50 + 1 = 2, which equals fund/base. A base of 0 gives a non-finite factor, which the stages'
// finiteness checks refuse.
double payrollAccrualFactor(const Inputs& in) {
    const double base = in.payrollBase();
    return in[Answer::TeacherCompensationFund] / base + in[Answer::TeacherIncentiveFund] / base + 1;
}

bool allFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Methodology constants are widened explicitly where they enter a product, so each product is
// computed in double.
double widen(float v) {
    return static_cast<double>(v);
}

}  // namespace

// Only strictly more months than the methodology's threshold apply its coefficient; equal or fewer
// months give the integer 1.
FieldValue longYearCoefficient(const Methodology& m, double monthsOfOperation) {
    return monthsOfOperation > m.longYearMonths ? FieldValue::number(m.longYearCoefficient)
                                                : FieldValue::integer(1);
}

StageOutcome runEducationStage(Store& store) {
    const Inputs in(store);
    const Methodology& m = *store.methodology;
    // This check comes before any computing, so a refusal leaves the kept coefficients and the
    // normative untouched.
    if (!educationInputProblems(store).empty()) return StageOutcome::Refused;
    const QLocale& locale = store.locale;

    const FieldValue yearIndex = planningYearIndex(m, in.planningYear());
    const double accrualFactor = payrollAccrualFactor(in);
    // The annual teacher cost is the minimum salary times the accrual factor, scaled and shifted
    // by the methodology, taken at the monthly share, then multiplied by 12 months and the
    // planning-year index.
    const double teacherAnnualCost =
        ((((accrualFactor * in[Answer::MinTeacherSalary]) * widen(m.salaryFactor) +
           m.salaryAddend) *
          widen(m.monthlyShare)) *
         12) *
        yearIndex.toDouble(locale);

    // A flag counts as set only when it reads exactly 1.
    const bool village = in[Flag::SettlementIsVillage] == 1;
    const FieldValue villageCoefficient =
        village ? FieldValue::single(m.villageCoefficient) : FieldValue::integer(1);
    const FieldValue villageSupportCoefficient =
        village ? FieldValue::single(m.villageSupportCoefficient) : FieldValue::integer(1);
    // The kind coefficient applies only when the kind is not "other" and the institution's own
    // payroll figures are not used.
    const FieldValue kindCoefficient = in[Flag::KindOther] == 1 || in.useOwnPayrollData() == 1
                                           ? FieldValue::integer(1)
                                           : FieldValue::single(m.kindCoefficient);
    const FieldValue longYear = longYearCoefficient(m, in[Answer::MonthsOfOperation]);
    const FieldValue sixDayWeek = in[Flag::FiveDayWeek] == 1
                                      ? FieldValue::integer(1)
                                      : FieldValue::single(m.sixDayWeekCoefficient);

    // Both passes take the same copy in order, and the copy is written back only once the stage
    // computes, so a refusal midway leaves the store's table as it was.
    GroupWeights weights = store.coefficients.groupWeightTable;
    const auto loadFactor = weightingPass(store, m.educationLoad, weights);
    if (!loadFactor) return StageOutcome::Refused;
    const auto supportLoadFactor = weightingPass(store, m.educationSupportLoad, weights);
    if (!supportLoadFactor) return StageOutcome::Refused;

    // Example for the bracket: a support share of 0.2, a village support coefficient of 1 and a
    // support load of 1.5 give 1 + 0.2 × 1 × 1.5 = 1.3.
    const double norm = teacherAnnualCost * villageCoefficient.toDouble(locale) *
                        kindCoefficient.toDouble(locale) * *loadFactor * longYear.toDouble(locale) *
                        sixDayWeek.toDouble(locale) *
                        (1 + widen(m.supportShare) * villageSupportCoefficient.toDouble(locale) *
                                 *supportLoadFactor);
    // The subsidy product is tested as well, so a finite norm whose product with the pupil count
    // overflows still refuses.
    if (!allFinite({accrualFactor, teacherAnnualCost, norm, norm * in[Answer::PupilCount]})) {
        return StageOutcome::Refused;
    }

    KeptCoefficients& kept = store.coefficients;
    kept.planningYearIndex = yearIndex;
    kept.payrollAccrualFactor = FieldValue::number(accrualFactor);
    kept.teacherAnnualCost = FieldValue::number(teacherAnnualCost);
    kept.villageCoefficient = villageCoefficient;
    kept.villageSupportCoefficient = villageSupportCoefficient;
    kept.institutionKindCoefficient = kindCoefficient;
    kept.longYearCoefficient = longYear;
    kept.sixDayWeekCoefficient = sixDayWeek;
    kept.educationLoadFactor = FieldValue::number(*loadFactor);
    kept.educationSupportLoadFactor = FieldValue::number(*supportLoadFactor);
    kept.groupWeightTable = weights;
    store.record.educationNorm = FieldValue::number(norm);
    return StageOutcome::Computed;
}

StageOutcome runMaintenanceStage(Store& store) {
    const Inputs in(store);
    const Methodology& m = *store.methodology;
    // A way other than 0 or 1 means the stage does not run at all, which differs from a refusal:
    // resultTexts then sets none of the maintenance texts.
    const double way = in.useOwnServicesData();
    if (way != 0 && way != 1) return StageOutcome::NotRun;
    const bool ownData = way == 1;

    if (!maintenanceInputProblems(store).empty()) return StageOutcome::Refused;
    // A not-entered or zero count passes the input checks, so the coefficient lookup can still
    // fail here.
    const auto groupCoefficient = m.groupCountCoefficient(in[Answer::GroupCount]);
    if (!groupCoefficient) return StageOutcome::Refused;
    const QLocale& locale = store.locale;
    const double pupils = in[Answer::PupilCount];
    const double minSalary = in[Answer::MinTeacherSalary];

    // Derived from the answers here rather than taken from the education stage, which
    // may have refused and left older values behind.
    const double yearIndex = planningYearIndex(m, in.planningYear()).toDouble(locale);
    const double longYear = longYearCoefficient(m, in[Answer::MonthsOfOperation]).toDouble(locale);
    const double accrualFactor = payrollAccrualFactor(in);
    const FieldValue staffWeek = in[Flag::FiveDayWeek] == 1
                                     ? FieldValue::integer(1)
                                     : FieldValue::number(m.staffSixDayWeekCoefficient);

    GroupWeights weights = store.coefficients.groupWeightTable;
    const auto loadFactorA = weightingPass(store, m.maintenanceLoadA, weights);
    if (!loadFactorA) return StageOutcome::Refused;
    const auto loadFactorB = weightingPass(store, m.maintenanceLoadB, weights);
    if (!loadFactorB) return StageOutcome::Refused;

    // Part B uses the group coefficient and no week factor, while part A uses the staff week
    // coefficient instead.
    const double payrollPartB = longYear * *loadFactorB * widen(m.payrollShareB) *
                                widen(*groupCoefficient) * accrualFactor * widen(m.salaryFactor) *
                                minSalary * 12 * yearIndex;
    const double payrollPartA =
        longYear * staffWeek.toDouble(locale) * *loadFactorA * widen(m.payrollShareA) *
        (accrualFactor * minSalary * widen(m.salaryFactor)) * 12 * yearIndex;

    // The yearly parent payment is the monthly fee times the months of operation, and both ways
    // subtract it.
    const double parentPayment = in[Answer::ParentFeePerMonth] * in[Answer::MonthsOfOperation];
    double norm = 0;
    std::optional<double> staffCostIndex;
    // The terms of the own figures, kept so that the report can show them.
    double utilitiesTerm = 0;
    double indexedCostsTerm = 0;
    double taxesTerm = 0;
    std::array<double, kServiceItemCount> itemLoadFactors{};
    std::array<double, kServiceItemCount> itemAmounts{};
    if (ownData) {
        // Example: 5 percent growth and 100 pupils give (1 + 0.05) / 100 = 0.0105. Zero pupils
        // make this and the per-pupil terms infinite, which the finiteness check refuses.
        staffCostIndex = (1 + in[Answer::PriceGrowthPercent] / 100) / pupils;
        const double heat = m.heatShare * in[Answer::HeatEnergyVolume] * in[Answer::HeatTariff];
        const double utilities =
            in[Answer::ColdWaterVolume] * in[Answer::ColdWaterTariff] +
            in[Answer::SewageVolume] * in[Answer::SewageTariff] +
            in[Answer::HotWaterVolume] * in[Answer::HotWaterTariff] +
            in[Answer::HeatedWaterVolume] * in[Answer::WaterHeatingTariff] + heat +
            m.electricityShare * in[Answer::ElectricityVolume] * in[Answer::ElectricityTariff] +
            in[Answer::BuildingArea] * m.repairAreaShare * in[Answer::RepairCostPerM2];
        const double indexedCosts = in[Answer::ServiceStaffPayrollFund] +
                                    in[Answer::SecurityAlarmCosts] + in[Answer::FireSafetyCosts] +
                                    in[Answer::TerritoryCosts] + in[Answer::MovablePropertyCosts] +
                                    in[Answer::InsuranceCosts] + in[Answer::FoodAndServicesCosts] +
                                    in[Answer::OtherCosts];
        // Property tax uses the mean of the two values: (a + b) / 200 × rate equals the mean ×
        // rate / 100. The heat amount enters both utilities and taxes.
        const double taxes =
            in[Answer::LandCadastralValue] * in[Answer::LandTaxRate] / 100 +
            (in[Answer::PropertyValueJan1] + in[Answer::PropertyValueDec1]) / 200 *
                in[Answer::PropertyTaxRate] +
            heat +
            m.electricityTaxShare * in[Answer::ElectricityVolume] * in[Answer::ElectricityTariff];
        // Utilities and taxes are divided per pupil here, while the indexed costs are scaled by
        // the staff cost index, which already divides by pupils.
        norm = ((((payrollPartB + payrollPartA) + utilities / pupils) +
                 indexedCosts * *staffCostIndex) -
                parentPayment) +
               widen(m.taxTermFactor) * (taxes / pupils);
        utilitiesTerm = utilities;
        indexedCostsTerm = indexedCosts;
        taxesTerm = taxes;
    } else {
        // Each service item runs its own pass with the same load description over the shared copy,
        // in item order, and any refusal ends the stage.
        for (double& itemLoad : itemLoadFactors) {
            const auto loadFactor = weightingPass(store, m.serviceItemLoad, weights);
            if (!loadFactor) return StageOutcome::Refused;
            itemLoad = *loadFactor;
        }
        // The months, week, settlement and kind factors of every item are 1 in every case.
        norm = payrollPartB + payrollPartA;
        for (int k = 0; k < kServiceItemCount; ++k) {
            itemAmounts[k] =
                widen(m.serviceItemBase[k]) * 1.0 * 1.0 * 1.0 * 1.0 * itemLoadFactors[k];
            norm += itemAmounts[k];
        }
        norm -= parentPayment;
    }
    if (!allFinite({payrollPartA, payrollPartB, norm, norm * pupils})) {
        return StageOutcome::Refused;
    }

    KeptCoefficients& kept = store.coefficients;
    kept.groupCountCoefficient = FieldValue::single(*groupCoefficient);
    kept.staffWeekCoefficient = staffWeek;
    kept.payrollAccrualFactor = FieldValue::number(accrualFactor);
    kept.maintenanceLoadFactorA = FieldValue::number(*loadFactorA);
    kept.maintenanceLoadFactorB = FieldValue::number(*loadFactorB);
    kept.maintenancePayrollPartA = FieldValue::number(payrollPartA);
    kept.maintenancePayrollPartB = FieldValue::number(payrollPartB);
    kept.parentPayment = FieldValue::number(parentPayment);
    // Only the way that ran writes its terms. The fields of the other way keep whatever an earlier
    // run left in them.
    if (staffCostIndex) kept.serviceStaffCostIndex = FieldValue::number(*staffCostIndex);
    if (ownData) {
        kept.utilitiesTerm = FieldValue::number(utilitiesTerm);
        kept.indexedCostsTerm = FieldValue::number(indexedCostsTerm);
        kept.taxesTerm = FieldValue::number(taxesTerm);
    } else {
        for (int k = 0; k < kServiceItemCount; ++k) {
            kept.serviceItemLoadFactor[k] = FieldValue::number(itemLoadFactors[k]);
            kept.serviceItemAmount[k] = FieldValue::number(itemAmounts[k]);
            kept.serviceItemMonthsFactor[k] = FieldValue::integer(1);
            kept.serviceItemWeekFactor[k] = FieldValue::integer(1);
            kept.serviceItemSettlementFactor[k] = FieldValue::integer(1);
            kept.serviceItemKindFactor[k] = FieldValue::integer(1);
        }
    }
    kept.groupWeightTable = weights;
    store.record.maintenanceNorm = FieldValue::number(norm);
    return StageOutcome::Computed;
}

// Reads the stored normatives whatever this run's outcome, so the amounts are meaningful only
// after both stages computed, which resultTexts checks before calling. Unlike the boxes, these
// amounts use the unrounded maintenance normative.
DerivedAmounts derivedAmounts(const Store& store) {
    const double pupils = store.record[Answer::PupilCount].toDouble(store.locale);
    const double education = store.record.educationNorm.toDouble(store.locale);
    const double maintenance = store.record.maintenanceNorm.toDouble(store.locale);
    DerivedAmounts amounts;
    amounts.totalNorm = education + maintenance;
    amounts.educationSubsidy = pupils * education;
    amounts.maintenanceSubsidy = pupils * maintenance;
    amounts.totalSubsidy = pupils * (education + maintenance);
    return amounts;
}

// Six boxes: 0 to 2 hold the education, maintenance and total normatives, and 3 to 5 the matching
// subsidies, each formatted with no decimals.
ResultTexts resultTexts(const Store& store, StageOutcome education, StageOutcome maintenance) {
    const QLocale& locale = store.locale;
    // A non-finite value shows the invalid-input text instead of a number.
    auto shown = [&](double value) {
        return std::isfinite(value) ? formatFixed(value, 0, locale) : calcTexts().invalidInput;
    };
    auto readBack = [&](const QString& text) { return parseNumber(text, locale).value_or(0.0); };
    const double pupils = store.record[Answer::PupilCount].toDouble(locale);
    const double educationNorm = store.record.educationNorm.toDouble(locale);

    ResultTexts out;
    out.education = education;
    out.maintenance = maintenance;
    auto& t = out.texts;
    const bool educationComputed = education == StageOutcome::Computed;
    if (educationComputed) {
        t[0] = shown(educationNorm);
        t[3] = shown(educationNorm * pupils);
    } else {
        // The totals would otherwise take an education normative of an earlier run.
        t[0] = t[3] = t[2] = t[5] = calcTexts().invalidInput;
    }
    if (maintenance == StageOutcome::Computed) {
        t[1] = shown(store.record.maintenanceNorm.toDouble(locale));
        // The totals use the normative as the box shows it, rounded.
        const double shownNorm = readBack(*t[1]);
        // Example: a maintenance normative shown as 1235 with 10 pupils gives 12350, not the 12346
        // that the unrounded 1234.6 would give.
        t[4] = shown(shownNorm * pupils);
        if (educationComputed) {
            t[2] = shown(shownNorm + educationNorm);
            // The total adds the unrounded education subsidy to the maintenance subsidy as it is
            // shown.
            t[5] = shown(educationNorm * pupils + readBack(*t[4]));
        }
    } else if (maintenance == StageOutcome::Refused) {
        t[1] = t[2] = t[4] = t[5] = calcTexts().invalidInput;
    }
    out.buttonsVisible = educationComputed && maintenance == StageOutcome::Computed;
    if (out.buttonsVisible) out.derived = derivedAmounts(store);
    return out;
}

ResultTexts runNormativeCalculation(Store& store) {
    // Maintenance runs even after education refused. The order still matters, because a computed
    // education stage writes back the weight table that maintenance then copies.
    const StageOutcome education = runEducationStage(store);
    const StageOutcome maintenance = runMaintenanceStage(store);
    return resultTexts(store, education, maintenance);
}

}  // namespace normativ
