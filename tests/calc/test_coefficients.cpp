/*
 * Checks the coefficients that the normative calculation keeps in the store's KeptCoefficients.
 * The group-count table is queried straight from the example methodology with whole, fractional,
 * out-of-range and NaN counts. Kept coefficients are checked per case: a Russian store gets the
 * standard record, one change is applied, the full calculation runs and the named field is read
 * through a member pointer. Two more slots check that the standard-way maintenance stage leaves
 * unit factors for every service item and keeps a preset staff cost index, and that stages refused
 * on a later run leave the earlier coefficients and normatives as they were.
 */
#include "calc/normativecalculation.h"
#include "calctesthelpers.h"
#include "model/methodology.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace normativ;
using namespace calctest;

// Registers FieldValue with Qt's meta-type system so it can travel inside a QVariant.
Q_DECLARE_METATYPE(normativ::FieldValue)

class TestCoefficients : public QObject {
    Q_OBJECT
  private slots:
    void groupCountTable_data();
    void groupCountTable();
    void keptCoefficient_data();
    void keptCoefficient();
    void standardWayKeepsUnitServiceFactors();
    void refusedStageKeepsEarlierCoefficients();
};

// Whole counts from 1 to 30 read the table directly. Any larger count gets the same value as 31,
// as the 500-groups row shows. Counts that are not positive whole numbers give no coefficient at
// all.
void TestCoefficients::groupCountTable_data() {
    QTest::addColumn<double>("groups");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<float>("coefficient");
    QTest::newRow("1 group") << 1.0 << true << 3.0f;
    QTest::newRow("2 groups") << 2.0 << true << 1.5f;
    QTest::newRow("3 groups") << 3.0 << true << 1.0f;
    // Together with the 16-groups row, this pins values inside the table where it does not fall
    // steadily with the group count.
    QTest::newRow("12 groups") << 12.0 << true << 0.5825123f;
    QTest::newRow("16 groups, the table is not monotonic") << 16.0 << true << 0.48860836f;
    QTest::newRow("30 groups") << 30.0 << true << 0.37044334f;
    QTest::newRow("31 groups") << 31.0 << true << 0.35849357f;
    QTest::newRow("500 groups") << 500.0 << true << 0.35849357f;
    // 30.5 shows that a fraction is refused even above the range where larger counts share the
    // value for 31.
    QTest::newRow("0 groups") << 0.0 << false << 0.0f;
    QTest::newRow("negative") << -2.0 << false << 0.0f;
    QTest::newRow("fraction") << 2.5 << false << 0.0f;
    QTest::newRow("fraction above 30") << 30.5 << false << 0.0f;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << 0.0f;
}

// The coefficient is a float, and QCOMPARE compares floats fuzzily, so these rows allow tiny
// differences in the last digits.
void TestCoefficients::groupCountTable() {
    QFETCH(double, groups);
    QFETCH(bool, exists);
    QFETCH(float, coefficient);
    const auto result = Methodology::example()->groupCountCoefficient(groups);
    QCOMPARE(result.has_value(), exists);
    // The value is read only when one is expected, because an empty optional must not be
    // dereferenced.
    if (exists) QCOMPARE(*result, coefficient);
}

namespace {

// A row for keptCoefficient. change runs after the standard record is filled, field points at one
// member of KeptCoefficients, and expected is compared with FieldValue equality. The constructor
// chosen for expected (number, single or integer) is part of what each row states: the year 2010
// expects the double 1.262, while 2011 expects the single 1.342f.
struct CoefficientCase {
    const char* name;
    std::function<void(Store&)> change;
    FieldValue KeptCoefficients::*field;
    FieldValue expected;
};

// Stores the year as text, the same way fillStandardRecord stores 2011.
void setYear(Store& s, const char* year) {
    s.record.planningYear = FieldValue::text(QString::fromLatin1(year));
}

// The cases sit in a function-local static, so they are built once. Both keptCoefficient_data and
// keptCoefficient index the same vector by position.
const std::vector<CoefficientCase>& coefficientCases() {
    using K = KeptCoefficients;
    static const std::vector<CoefficientCase> cases{
        {"2010 plans with the double 1.262", [](Store& s) { setYear(s, "2010"); },
         &K::planningYearIndex, FieldValue::number(1.262)},
        {"2011 plans with the single 1.342", [](Store& s) { setYear(s, "2011"); },
         &K::planningYearIndex, FieldValue::single(1.342f)},
        {"2012 plans with the single 1.342", [](Store& s) { setYear(s, "2012"); },
         &K::planningYearIndex, FieldValue::single(1.342f)},
        {"12 months give 1.09",
         [](Store& s) {
             // The standard record already runs twelve months, so this row restates it to pin the
             // 1.09 result.
             setAnswers(s, {{Answer::MonthsOfOperation, "12"}});
         },
         &K::longYearCoefficient, FieldValue::number(1.09)},
        {"11 months give 1",
         [](Store& s) {
             // Exactly 11 months gives the integer 1, not a number.
             setAnswers(s, {{Answer::MonthsOfOperation, "11"}});
         },
         &K::longYearCoefficient, FieldValue::integer(1)},
        {"11,5 months give 1.09",
         [](Store& s) {
             // The store is Russian, so "11,5" reads as 11.5 with a decimal comma. That is more
             // than 11, and it gives 1.09 just like 12 does.
             setAnswers(s, {{Answer::MonthsOfOperation, "11,5"}});
         },
         &K::longYearCoefficient, FieldValue::number(1.09)},
        {"village gives 1.25", [](Store& s) { s.record.setChoice(Flag::SettlementIsVillage); },
         &K::villageCoefficient, FieldValue::single(1.25f)},
        {"village support gives 0.8428571",
         [](Store& s) { s.record.setChoice(Flag::SettlementIsVillage); },
         &K::villageSupportCoefficient, FieldValue::single(0.8428571f)},
        {"city gives 1", [](Store& s) { s.record.setChoice(Flag::SettlementIsCity); },
         &K::villageCoefficient, FieldValue::integer(1)},
        {"city support gives 1", [](Store& s) { s.record.setChoice(Flag::SettlementIsCity); },
         &K::villageSupportCoefficient, FieldValue::integer(1)},
        {"other kind gives 1 without own payroll",
         [](Store& s) { s.record.setChoice(Flag::KindOther); }, &K::institutionKindCoefficient,
         FieldValue::integer(1)},
        {"other kind gives 1 with own payroll",
         [](Store& s) {
             // An other-kind institution gives the integer 1 whether or not own payroll data is
             // used.
             s.record.setChoice(Flag::KindOther);
             s.record.useOwnPayrollData = FieldValue::integer(1);
         },
         &K::institutionKindCoefficient, FieldValue::integer(1)},
        {"older-children kindergarten gives 1.1 without own payroll",
         [](Store& s) { s.record.setChoice(Flag::KindPreschoolSenior); },
         &K::institutionKindCoefficient, FieldValue::single(1.1f)},
        {"development centre gives 1.1 without own payroll",
         [](Store& s) { s.record.setChoice(Flag::KindDevelopmentCentre); },
         &K::institutionKindCoefficient, FieldValue::single(1.1f)},
        {"development centre gives 1 with own payroll",
         [](Store& s) {
             // A development centre gives the single 1.1 on the payroll defaults but the integer 1
             // once useOwnPayrollData is 1. The payroll choice therefore decides this coefficient.
             s.record.setChoice(Flag::KindDevelopmentCentre);
             s.record.useOwnPayrollData = FieldValue::integer(1);
         },
         &K::institutionKindCoefficient, FieldValue::integer(1)},
        {"five-day week gives 1", [](Store& s) { s.record.setChoice(Flag::FiveDayWeek); },
         &K::sixDayWeekCoefficient, FieldValue::integer(1)},
        {"six-day week gives the single 1.2",
         [](Store& s) { s.record.setChoice(Flag::SixDayWeek); }, &K::sixDayWeekCoefficient,
         FieldValue::single(1.2f)},
        {"no week answer counts as six days",
         [](Store& s) {
             // Both week flags become empty FieldValues, so neither week is chosen. The stages
             // still compute, and the week coefficient matches the six-day choice.
             s.record[Flag::FiveDayWeek] = FieldValue();
             s.record[Flag::SixDayWeek] = FieldValue();
         },
         &K::sixDayWeekCoefficient, FieldValue::single(1.2f)},
        {"six-day staff week gives the double 1.2",
         [](Store& s) { s.record.setChoice(Flag::SixDayWeek); }, &K::staffWeekCoefficient,
         FieldValue::number(1.2)},
        {"five-day staff week gives 1", [](Store& s) { s.record.setChoice(Flag::FiveDayWeek); },
         &K::staffWeekCoefficient, FieldValue::integer(1)},
        {"31 groups",
         [](Store& s) {
             // These group rows expect the same values that groupCountTable gets from the table
             // directly. This ties the kept coefficient to the table lookup.
             setAnswers(s, {{Answer::GroupCount, "31"}});
         },
         &K::groupCountCoefficient, FieldValue::single(0.35849357f)},
        {"30 groups",
         [](Store& s) {
             setAnswers(s, {{Answer::GroupCount, "30"}});
         },
         &K::groupCountCoefficient, FieldValue::single(0.37044334f)},
        {"3 groups",
         [](Store& s) {
             // Three groups is the point where the table gives exactly 1.0.
             setAnswers(s, {{Answer::GroupCount, "3"}});
         },
         &K::groupCountCoefficient, FieldValue::single(1.0f)},
        {"payroll defaults accrue 1.5", [](Store&) {}, &K::payrollAccrualFactor,
         FieldValue::number(1.5)},
    };
    // The last case changes nothing. Its 1.5 comes from the payroll defaults that
    // fillStandardRecord writes.
    return cases;
}

}  // namespace

// Each row is tagged with its case name and carries only the index into coefficientCases().
void TestCoefficients::keptCoefficient_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < coefficientCases().size(); ++i) {
        QTest::newRow(coefficientCases()[i].name) << static_cast<int>(i);
    }
}

// Each row gets a fresh Russian store, so changes never leak between cases.
void TestCoefficients::keptCoefficient() {
    QFETCH(int, index);
    const CoefficientCase& c = coefficientCases()[static_cast<std::size_t>(index)];
    Store store(russian());
    fillStandardRecord(store);
    c.change(store);
    const ResultTexts result = runNormativeCalculation(store);
    // Both stages must compute before the field is compared, so a value left over from a refusal
    // cannot pass as a kept coefficient.
    QCOMPARE(result.education, StageOutcome::Computed);
    QCOMPARE(result.maintenance, StageOutcome::Computed);
    QCOMPARE(store.coefficients.*c.field, c.expected);
}

// Only the maintenance stage runs, on the standard way.
void TestCoefficients::standardWayKeepsUnitServiceFactors() {
    Store store(russian());
    fillStandardRecord(store);
    // A marker value is stored before the run, so the test can see that the standard way does not
    // write this index.
    store.coefficients.serviceStaffCostIndex = FieldValue::number(7);
    QCOMPARE(runMaintenanceStage(store), StageOutcome::Computed);
    const KeptCoefficients& kept = store.coefficients;
    // For every service item, the four months, week, settlement and kind factors are the integer
    // 1, and each load factor equals the first item's.
    for (int k = 0; k < kServiceItemCount; ++k) {
        QCOMPARE(kept.serviceItemMonthsFactor[k], FieldValue::integer(1));
        QCOMPARE(kept.serviceItemWeekFactor[k], FieldValue::integer(1));
        QCOMPARE(kept.serviceItemSettlementFactor[k], FieldValue::integer(1));
        QCOMPARE(kept.serviceItemKindFactor[k], FieldValue::integer(1));
        QCOMPARE(kept.serviceItemLoadFactor[k], kept.serviceItemLoadFactor[0]);
    }
    // Only the own-data way computes the staff cost index.
    QCOMPARE(kept.serviceStaffCostIndex, FieldValue::number(7));
}

// The own-data record is used so that both stages compute first and fill every coefficient
// compared below.
void TestCoefficients::refusedStageKeepsEarlierCoefficients() {
    Store store(russian());
    fillOwnDataRecord(store);
    QCOMPARE(runEducationStage(store), StageOutcome::Computed);
    QCOMPARE(runMaintenanceStage(store), StageOutcome::Computed);
    // Copies are taken here so the refused run can be compared against them field by field.
    const KeptCoefficients before = store.coefficients;
    const InstitutionRecord recordBefore = store.record;

    // A later run with a changed year and no pupil count refuses both stages.
    store.record.planningYear = FieldValue::text(QStringLiteral("2010"));
    // An empty pupil count refuses both stages. The year 2010 and 31 groups would change
    // planningYearIndex and groupCountCoefficient if a refused stage still wrote them.
    setAnswers(store, {{Answer::PupilCount, ""}, {Answer::GroupCount, "31"}});
    QCOMPARE(runEducationStage(store), StageOutcome::Refused);
    QCOMPARE(runMaintenanceStage(store), StageOutcome::Refused);
    // Each of these coefficients, and both normatives, must equal the copy taken before the
    // refused run.
    QCOMPARE(store.coefficients.planningYearIndex, before.planningYearIndex);
    QCOMPARE(store.coefficients.groupCountCoefficient, before.groupCountCoefficient);
    QCOMPARE(store.coefficients.educationLoadFactor, before.educationLoadFactor);
    QCOMPARE(store.coefficients.serviceStaffCostIndex, before.serviceStaffCostIndex);
    QCOMPARE(store.coefficients.groupWeightTable, before.groupWeightTable);
    QCOMPARE(store.record.educationNorm, recordBefore.educationNorm);
    QCOMPARE(store.record.maintenanceNorm, recordBefore.maintenanceNorm);
}

// Builds main() around a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCoefficients)
#include "test_coefficients.moc"
