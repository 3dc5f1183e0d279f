#include "estimates/payrollestimate.h"

#include "model/methodology.h"

#include "estimates/shownnumbers.h"
#include "model/store.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace normativ {

using estimates::readShown;
using estimates::shown;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Units of the administrative positions for a group count. A count that is not a
/// whole number of at least 1 has no line: no administrative staff.
std::array<double, 8> administrativeUnits(const Methodology& m, double groups) {
    if (!(groups >= 1) || groups != std::floor(groups)) return {};
    const AdministrativeLine* found = &m.administrativeStaff.front();
    for (const auto& line : m.administrativeStaff) {
        if (groups >= line.fromGroups) found = &line;
    }
    return found->units;
}

double cellValue(const DistributionTable& table, int record, Kind kind, int item) {
    return table.cell(record, kind, item).toDouble();
}

/// The pupil-weighted sum of the group weights of a position over the distribution
/// records: each record weighs (age sum × stay sum) × orientation sum, rounded to
/// currency, and adds (pupils × weight, a currency product) / pupils of the
/// institution. NaN when a currency value overflows.
double loadFactor(const DistributionTable& table, double pupils, const StaffWeights& w,
                  std::array<Currency, kMaxDistributionRecords>& groupWeights) {
    double load = 0.0;
    for (int r = 1; r <= table.usedRecords(); ++r) {
        double age = 0.0;
        for (int i = 1; i <= 3; ++i) {
            age += double(w.age[i - 1]) * cellValue(table, r, Kind::AgeClass, i);
        }
        double stay = 0.0;
        for (int i = 1; i <= 9; ++i) {
            stay += double(w.stay[i - 1]) * cellValue(table, r, Kind::StayMode, i);
        }
        double orientation = 0.0;
        if (w.currencyOrientation) {
            Currency sum;
            for (int i = 1; i <= 6; ++i) {
                const auto term = Currency::fromDouble(double(w.orientation[i - 1]) *
                                                       cellValue(table, r, Kind::Orientation, i));
                const auto next = term ? sum.plus(*term) : std::nullopt;
                if (!next) return kNaN;
                sum = *next;
            }
            orientation = sum.toDouble();
        } else {
            for (int i = 1; i <= 6; ++i) {
                orientation +=
                    double(w.orientation[i - 1]) * cellValue(table, r, Kind::Orientation, i);
            }
        }
        const auto weight = Currency::fromDouble(age * stay * orientation);
        const auto weighted = weight ? weight->times(table.pupils(r)) : std::nullopt;
        if (!weighted) return kNaN;
        groupWeights[r - 1] = *weight;
        load += weighted->toDouble() / pupils;
    }
    return load;
}

/// Rounds to currency (four decimals, halves to even); NaN when it cannot.
double toCurrencyValue(double value) {
    const auto c = Currency::fromDouble(value);
    return c ? c->toDouble() : kNaN;
}

/// The currency sum of shown texts; nothing when a text is too large for currency.
std::optional<Currency> currencySum(std::initializer_list<const QString*> texts,
                                    const QLocale& locale) {
    Currency sum;
    for (const QString* text : texts) {
        const auto value = Currency::fromDouble(readShown(*text, locale));
        const auto next = value ? sum.plus(*value) : std::nullopt;
        if (!next) return std::nullopt;
        sum = *next;
    }
    return sum;
}

/// 1 + the compensation and incentive funds, each as a share of the base payroll fund
/// (the payroll fund less both).
double accrualFactor(double payrollFund, double compensation, double incentive) {
    const double base = payrollFund - compensation - incentive;
    return 1 + (incentive / base + compensation / base);
}

/// One computation of the payroll estimate: the answers and kept coefficients it reads,
/// the staff units per pupil of every row, and the grid it fills. The blocks run in row
/// order, rates first: a subtotal and the institution total read back the texts that the
/// rows above them show.
class PayrollComputation {
  public:
    explicit PayrollComputation(const Store& store);

    /// Staff units per pupil: from the weighting passes for the rows that have a weight
    /// set (row 14's rounded to currency), from the administrative staff table for rows
    /// 15 to 22. Fills the estimate's group weights.
    void computeRates();
    /// Rows 1 to 12 and their subtotal, row 13, whose salary is the average that its
    /// shown cost and units imply.
    void writePedagogicalStaff();
    /// Row 14: the salary with the accrual only; its cost counts the salary share but
    /// neither the kind and village coefficients nor the addend.
    void writeEducationalSupportStaff();
    /// Rows 15 to 22 and their subtotal, row 23, whose salary is the average that its
    /// shown cost and units imply.
    void writeAdministrativeStaff();
    /// Row 24: from the institution's own service staff payroll fund, or from the
    /// standard cost of the first service item.
    void writeServiceStaff();
    /// Row 25: staff units and cost per pupil as currency sums of the shown subtotals.
    void writeInstitutionTotal();

    PayrollEstimate take() && { return std::move(out_); }

  private:
    double answer(Answer a) const { return rec_[a].toDouble(loc_); }
    QString& cell(int row, int column) { return out_.rows[row - 1][column - 1]; }
    double shownAt(int row, int column) const { return readShown(out_.at(row, column), loc_); }
    /// The monthly salary of a position: the institution's minimum times the position's
    /// coefficient with its own payroll data, the position's default otherwise.
    double salary(int row) const;
    /// A staff row: units per pupil and for all pupils, the monthly salary, the yearly
    /// cost per pupil and for all pupils.
    void writeStaffRow(int row, double r, const QString& salaryText, double cost);
    /// A subtotal of rows first..last: their units and their shown costs summed; the
    /// salary column is the caller's.
    void writeSubtotal(int row, int first, int last);

    const Store& store_;
    const Methodology& m_;
    const QLocale& loc_;
    const InstitutionRecord& rec_;
    const KeptCoefficients& kept_;

    const double pupils_;
    const double minSalary_;
    const double yearIndex_;
    const double village_;
    const double kind_;
    const double longYear_;
    const double sixDayWeek_;
    const bool ownPayroll_;
    const bool ownServices_;
    const double weekRegime_;
    const double yearRound_;
    const double accrual_;

    // Staff units per pupil by row; rows without a weight set have none.
    std::array<double, 25> rate_{};
    double supportRate_ = 0.0;
    PayrollEstimate out_;
};

PayrollComputation::PayrollComputation(const Store& store)
    : store_(store),
      m_(*store.methodology),
      loc_(store.locale),
      rec_(store.record),
      kept_(store.coefficients),
      pupils_(answer(Answer::PupilCount)),
      minSalary_(answer(Answer::MinTeacherSalary)),
      yearIndex_(kept_.planningYearIndex.toDouble(loc_)),
      village_(kept_.villageCoefficient.toDouble(loc_)),
      kind_(kept_.institutionKindCoefficient.toDouble(loc_)),
      longYear_(kept_.longYearCoefficient.toDouble(loc_)),
      sixDayWeek_(kept_.sixDayWeekCoefficient.toDouble(loc_)),
      ownPayroll_(!rec_.useOwnPayrollData.isZero(loc_)),
      ownServices_(rec_.useOwnServicesData.toDouble(loc_) == 1.0),
      weekRegime_(rec_[Flag::FiveDayWeek].toDouble(loc_) == 1.0
                      ? 1.0
                      : double(m_.estimateSixDayWeekFactor)),
      yearRound_(answer(Answer::MonthsOfOperation) > m_.longYearMonths ? double(m_.yearRoundFactor)
                                                                       : 1.0),
      accrual_(accrualFactor(answer(Answer::TeacherPayrollFund),
                             answer(Answer::TeacherCompensationFund),
                             answer(Answer::TeacherIncentiveFund))) {}

double PayrollComputation::salary(int row) const {
    const PayrollPosition& p = m_.positions[row - 1];
    return ownPayroll_ ? double(p.salaryCoefficient) * minSalary_ : double(p.defaultSalary);
}

void PayrollComputation::writeStaffRow(int row, double r, const QString& salaryText, double cost) {
    cell(row, 1) = shown(r, 3, loc_);
    cell(row, 2) = shown(pupils_ * r, 3, loc_);
    cell(row, 3) = salaryText;
    cell(row, 4) = shown(cost, 0, loc_);
    cell(row, 5) = shown(pupils_ * cost, 0, loc_);
}

void PayrollComputation::writeSubtotal(int row, int first, int last) {
    double rates = 0.0;
    double costs = 0.0;
    for (int r = first; r <= last; ++r) {
        rates += rate_[r - 1];
        costs += shownAt(r, 4);
    }
    cell(row, 1) = shown(rates, 3, loc_);
    cell(row, 2) = shown(pupils_ * shownAt(row, 1), 3, loc_);
    cell(row, 4) = shown(costs, 0, loc_);
    cell(row, 5) = shown(pupils_ * shownAt(row, 4), 0, loc_);
}

void PayrollComputation::computeRates() {
    for (const StaffWeights& w : m_.staffWeights) {
        const double load = loadFactor(store_.distribution, pupils_, w, out_.groupWeights);
        if (w.row == 14) {
            supportRate_ = toCurrencyValue(double(w.scale) * (load * (sixDayWeek_ * longYear_)));
            rate_[13] = supportRate_;
        } else {
            rate_[w.row - 1] = double(w.scale) * (load * (yearRound_ * weekRegime_));
        }
    }
    const auto units = administrativeUnits(m_, answer(Answer::GroupCount));
    for (int row = 15; row <= 22; ++row) rate_[row - 1] = units[row - 15] / pupils_;
}

void PayrollComputation::writePedagogicalStaff() {
    for (int row = 1; row <= 12; ++row) {
        const double r = rate_[row - 1];
        const double s = salary(row);
        const double cost =
            yearIndex_ * 12 * r *
            (m_.salaryAddend + kind_ * village_ * accrual_ * double(m_.salaryShare) * s);
        writeStaffRow(row, r,
                      row >= 2 && r == 0.0 ? QStringLiteral("0")
                                           : shown(kind_ * village_ * accrual_ * s, 0, loc_),
                      cost);
    }
    writeSubtotal(13, 1, 12);
    cell(13, 3) =
        shown(shownAt(13, 4) / (double(m_.salaryShare) * yearIndex_ * 12 * shownAt(13, 1)) -
                  m_.salaryAddend,
              0, loc_);
}

void PayrollComputation::writeEducationalSupportStaff() {
    const double s = salary(14);
    writeStaffRow(14, supportRate_, shown(accrual_ * s, 0, loc_),
                  yearIndex_ * 12 * supportRate_ * accrual_ * double(m_.salaryShare) * s);
}

void PayrollComputation::writeAdministrativeStaff() {
    for (int row = 15; row <= 22; ++row) {
        const double r = rate_[row - 1];
        const double s = salary(row);
        writeStaffRow(row, r, shown(accrual_ * s, 0, loc_), yearIndex_ * 12 * r * accrual_ * s);
    }
    writeSubtotal(23, 15, 22);
    cell(23, 3) = shown(shownAt(23, 4) / (yearIndex_ * 12 * shownAt(23, 1)), 0, loc_);
}

void PayrollComputation::writeServiceStaff() {
    const double s = accrual_ * salary(24);
    const double yearly = yearIndex_ * 12 * s;
    if (ownServices_) {
        const double perPupil =
            kept_.serviceStaffCostIndex.toDouble(loc_) * answer(Answer::ServiceStaffPayrollFund);
        cell(24, 5) = shown(pupils_ * perPupil, 0, loc_);
        cell(24, 4) = shown(shownAt(24, 5) / pupils_, 0, loc_);
        cell(24, 3) = shown(s, 0, loc_);
        cell(24, 2) = shown(pupils_ * perPupil / yearly, 3, loc_);
        cell(24, 1) = shown(perPupil / yearly, 3, loc_);
    } else {
        const double norm = double(m_.serviceItemBase[0]) *
                            kept_.serviceItemMonthsFactor[0].toDouble(loc_) *
                            kept_.serviceItemWeekFactor[0].toDouble(loc_) *
                            kept_.serviceItemSettlementFactor[0].toDouble(loc_) *
                            kept_.serviceItemKindFactor[0].toDouble(loc_) *
                            kept_.serviceItemLoadFactor[0].toDouble(loc_);
        cell(24, 4) = shown(norm, 0, loc_);
        cell(24, 5) = shown(pupils_ * norm, 0, loc_);
        cell(24, 3) = shown(s, 0, loc_);
        cell(24, 2) = shown(pupils_ * norm / yearly, 3, loc_);
        cell(24, 1) = shown(norm / yearly, 3, loc_);
    }
}

void PayrollComputation::writeInstitutionTotal() {
    const auto unitSum =
        currencySum({&out_.at(13, 2), &out_.at(14, 2), &out_.at(23, 2), &out_.at(24, 2)}, loc_);
    cell(25, 2) = unitSum ? unitSum->toFixedText(2, loc_) : shown(0.0, 2, loc_);
    cell(25, 1) = shown(shownAt(25, 2) / pupils_, 3, loc_);
    const auto costSum =
        currencySum({&out_.at(13, 4), &out_.at(14, 4), &out_.at(23, 4), &out_.at(24, 4)}, loc_);
    cell(25, 4) = costSum ? costSum->toText(loc_) : shown(0.0, 0, loc_);
    cell(25, 5) = shown(pupils_ * shownAt(25, 4), 0, loc_);
    cell(25, 3) = shown(shownAt(25, 4) / (yearIndex_ * 12 * shownAt(25, 1)), 0, loc_);
}

}  // namespace

SavedPayrollEstimateText PayrollEstimate::boxTexts() const {
    SavedPayrollEstimateText copy;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            copy.texts[SavedPayrollEstimateText::indexOfBox(
                SavedPayrollEstimateText::boxNumber(r, c))] = at(r, c);
        }
    }
    return copy;
}

PayrollEstimate computePayrollEstimate(const Store& store) {
    PayrollComputation estimate(store);
    estimate.computeRates();
    estimate.writePedagogicalStaff();
    estimate.writeEducationalSupportStaff();
    estimate.writeAdministrativeStaff();
    estimate.writeServiceStaff();
    estimate.writeInstitutionTotal();
    return std::move(estimate).take();
}

}  // namespace normativ
