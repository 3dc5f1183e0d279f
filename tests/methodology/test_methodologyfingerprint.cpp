/*
 * Checks methodologyFingerprint and canonicalMethodologyText. The example methodology's
 * fingerprint is pinned, and its canonical text must hold a fixed number of lines with unique keys
 * and exactly written values. Every single-value change built by everyValueChange must make the
 * methodology unequal to the example and give a fingerprint not seen before, while the name and
 * note leave the fingerprint as it is. Changes are closures over member pointers and indices, each
 * applied to a fresh copy of the example.
 */
#include "methodologies.h"
#include "methodology/methodologyfingerprint.h"

#include <QSet>
#include <QtTest>

#include <functional>

using namespace normativ;

namespace {

// The label names the changed value in failure messages, and apply makes exactly that one change.
struct Change {
    QString what;
    std::function<void(Methodology&)> apply;
};

// Zero becomes 0.5 because 0 × 0.75 would stay 0; any other finite value × 0.75 differs from
// itself.
void changed(float& v) {
    v = v == 0 ? 0.5f : v * 0.75f;
}
// Same rule as the float overload, for double members.
void changed(double& v) {
    v = v == 0 ? 0.5 : v * 0.75;
}

/// One change for every value of the methodology, each alone.
std::vector<Change> everyValueChange() {
    std::vector<Change> changes;
    auto add = [&changes](QString what, std::function<void(Methodology&)> apply) {
        changes.push_back({std::move(what), std::move(apply)});
    };
    const Methodology& example = *Methodology::example();
    // Three changes per planning year: the year moves by 50, the index is scaled, or the precision
    // flag flips.
    for (std::size_t i = 0; i < example.planningYears.size(); ++i) {
        add(QStringLiteral("year %1").arg(i),
            [i](Methodology& m) { m.planningYears[i].year += 50; });
        // A single-precision index is scaled in float, so it keeps a value a float can hold.
        add(QStringLiteral("index %1").arg(i), [i](Methodology& m) {
            PlanningYear& y = m.planningYears[i];
            y.index =
                y.singlePrecision ? double(static_cast<float>(y.index) * 0.75f) : y.index * 0.75;
        });
        // Rounding through float leaves an index that is already a float value as it is, so for
        // such years only the flag changes.
        add(QStringLiteral("precision %1").arg(i), [i](Methodology& m) {
            PlanningYear& y = m.planningYears[i];
            y.index = double(static_cast<float>(y.index));
            y.singlePrecision = !y.singlePrecision;
        });
    }
    // Appends the same single-precision year that modifiedExample adds.
    add(QStringLiteral("a year added"), [](Methodology& m) {
        m.planningYears.push_back({2013, double(1.4f), true});
    });
    // Removes the last year, which requires the example to have at least one.
    add(QStringLiteral("a year removed"), [](Methodology& m) { m.planningYears.pop_back(); });

    // Member-pointer tables let one loop per type build a change for each scalar, with the name as
    // its label.
    const std::pair<const char*, float Methodology::*> singles[] = {
        {"salaryFactor", &Methodology::salaryFactor},
        {"monthlyShare", &Methodology::monthlyShare},
        {"supportShare", &Methodology::supportShare},
        {"villageCoefficient", &Methodology::villageCoefficient},
        {"villageSupportCoefficient", &Methodology::villageSupportCoefficient},
        {"kindCoefficient", &Methodology::kindCoefficient},
        {"sixDayWeekCoefficient", &Methodology::sixDayWeekCoefficient},
        {"payrollShareA", &Methodology::payrollShareA},
        {"payrollShareB", &Methodology::payrollShareB},
        {"manyGroupsCoefficient", &Methodology::manyGroupsCoefficient},
        {"taxTermFactor", &Methodology::taxTermFactor},
        {"salaryShare", &Methodology::salaryShare},
        {"estimateSixDayWeekFactor", &Methodology::estimateSixDayWeekFactor},
        {"yearRoundFactor", &Methodology::yearRoundFactor},
    };
    for (const auto& [name, member] : singles) {
        add(QString::fromLatin1(name), [member](Methodology& m) { changed(m.*member); });
    }
    const std::pair<const char*, double Methodology::*> doubles[] = {
        {"salaryAddend", &Methodology::salaryAddend},
        {"longYearCoefficient", &Methodology::longYearCoefficient},
        {"longYearMonths", &Methodology::longYearMonths},
        {"staffSixDayWeekCoefficient", &Methodology::staffSixDayWeekCoefficient},
        {"heatShare", &Methodology::heatShare},
        {"electricityShare", &Methodology::electricityShare},
        {"electricityTaxShare", &Methodology::electricityTaxShare},
        {"repairAreaShare", &Methodology::repairAreaShare},
    };
    for (const auto& [name, member] : doubles) {
        add(QString::fromLatin1(name), [member](Methodology& m) { changed(m.*member); });
    }
    // Payroll defaults sit in a nested struct, so the pointer is applied to m.payrollDefaults.
    const std::pair<const char*, float PayrollDefaults::*> defaults[] = {
        {"minTeacherSalary", &PayrollDefaults::minTeacherSalary},
        {"teacherPayrollFund", &PayrollDefaults::teacherPayrollFund},
        {"teacherCompensationFund", &PayrollDefaults::teacherCompensationFund},
        {"teacherIncentiveFund", &PayrollDefaults::teacherIncentiveFund},
    };
    for (const auto& [name, member] : defaults) {
        add(QString::fromLatin1(name),
            [member](Methodology& m) { changed(m.payrollDefaults.*member); });
    }

    const std::pair<const char*, WeightSet Methodology::*> sets[] = {
        {"E1", &Methodology::educationLoad},    {"E2", &Methodology::educationSupportLoad},
        {"M1", &Methodology::maintenanceLoadA}, {"M2", &Methodology::maintenanceLoadB},
        {"M3", &Methodology::serviceItemLoad},
    };
    // For each set, 3 age and 6 orientation weights are changed, plus 9 stay weights when the
    // example has them.
    for (const auto& [name, set] : sets) {
        const QString n = QString::fromLatin1(name);
        for (std::size_t i = 0; i < 3; ++i) {
            add(n + QStringLiteral(" age %1").arg(i),
                [set, i](Methodology& m) { changed((m.*set).age[i]); });
        }
        // A set with stay weights also gets a change that removes them; a set without gets an
        // all-zero array, so presence alone must change the fingerprint.
        if ((example.*set).stay) {
            for (std::size_t i = 0; i < 9; ++i) {
                add(n + QStringLiteral(" stay %1").arg(i),
                    [set, i](Methodology& m) { changed((*(m.*set).stay)[i]); });
            }
            add(n + QStringLiteral(" without stay"),
                [set](Methodology& m) { (m.*set).stay.reset(); });
        } else {
            add(n + QStringLiteral(" with stay"),
                [set](Methodology& m) { (m.*set).stay = std::array<float, 9>{}; });
        }
        for (std::size_t i = 0; i < 6; ++i) {
            add(n + QStringLiteral(" orientation %1").arg(i),
                [set, i](Methodology& m) { changed((m.*set).orientation[i]); });
        }
    }
    // One change per group-count coefficient, with labels numbered from 1.
    for (std::size_t i = 0; i < kGroupCountLines; ++i) {
        add(QStringLiteral("groups %1").arg(i + 1),
            [i](Methodology& m) { changed(m.groupCountCoefficients[i]); });
    }
    for (std::size_t i = 0; i < kServiceItemCount; ++i) {
        add(QStringLiteral("service item %1").arg(i + 1),
            [i](Methodology& m) { changed(m.serviceItemBase[i]); });
    }
    // The salary gets +1 rather than changed, which also alters rows whose default salary is 0.
    for (std::size_t i = 0; i < kPayrollPositionRows; ++i) {
        add(QStringLiteral("salary %1").arg(i + 1),
            [i](Methodology& m) { m.positions[i].defaultSalary += 1; });
        add(QStringLiteral("salary coefficient %1").arg(i + 1),
            [i](Methodology& m) { changed(m.positions[i].salaryCoefficient); });
    }
    for (std::size_t s = 0; s < kStaffWeightSets; ++s) {
        const QString n = QStringLiteral("staff set %1 ").arg(s + 1);
        // Setting the row to 5 counts as a change only where the example's row is not already 5;
        // the inequality check in everyValueChangesTheFingerprint confirms this.
        add(n + QStringLiteral("row"), [s](Methodology& m) { m.staffWeights[s].row = 5; });
        add(n + QStringLiteral("scale"), [s](Methodology& m) { changed(m.staffWeights[s].scale); });
        add(n + QStringLiteral("currency"), [s](Methodology& m) {
            m.staffWeights[s].currencyOrientation = !m.staffWeights[s].currencyOrientation;
        });
        for (std::size_t i = 0; i < 3; ++i) {
            add(n + QStringLiteral("age %1").arg(i),
                [s, i](Methodology& m) { changed(m.staffWeights[s].age[i]); });
        }
        for (std::size_t i = 0; i < 9; ++i) {
            add(n + QStringLiteral("stay %1").arg(i),
                [s, i](Methodology& m) { changed(m.staffWeights[s].stay[i]); });
        }
        for (std::size_t i = 0; i < 6; ++i) {
            add(n + QStringLiteral("orientation %1").arg(i),
                [s, i](Methodology& m) { changed(m.staffWeights[s].orientation[i]); });
        }
    }
    // Each administrative line gets a change to its fromGroups threshold and to each of its 8
    // units.
    for (std::size_t l = 0; l < kAdministrativeLines; ++l) {
        add(QStringLiteral("administrative line %1 from").arg(l + 1),
            [l](Methodology& m) { m.administrativeStaff[l].fromGroups += 1; });
        for (std::size_t i = 0; i < 8; ++i) {
            add(QStringLiteral("administrative line %1 unit %2").arg(l + 1).arg(i + 1),
                [l, i](Methodology& m) { changed(m.administrativeStaff[l].units[i]); });
        }
    }
    return changes;
}

}  // namespace

class TestMethodologyFingerprint : public QObject {
    Q_OBJECT
  private slots:
    void exampleFingerprintIsFixed();
    void canonicalTextHasEveryValueOnce();
    void canonicalTextWritesValuesExactly_data();
    void canonicalTextWritesValuesExactly();
    void everyValueChangesTheFingerprint();
    void nameAndNoteDoNot();
};

void TestMethodologyFingerprint::exampleFingerprintIsFixed() {
    // The first 12 hex digits of sha256sum over the canonical text written to a file.
    QCOMPARE(methodologyFingerprint(*Methodology::example()), QStringLiteral("876c1dbf987d"));
}

// Empty lines are skipped, so a trailing newline adds no line. The expected count comes to 422 in
// all.
void TestMethodologyFingerprint::canonicalTextHasEveryValueOnce() {
    const QStringList lines = canonicalMethodologyText(*Methodology::example())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The format line, the year count, then the values: 9 of the years, 4 payroll
    // defaults, 21 scalars, E1 18, E2 10, M1 18, M2 10, M3 18, 31 group coefficients,
    // 8 service items, 48 of the positions, 6 × 21 staff weights, 11 × 9 administrative.
    QCOMPARE(lines.size(), 2 + 9 + 4 + 21 + 18 + 10 + 18 + 10 + 18 + 31 + 8 + 48 + 126 + 99);
    QSet<QString> keys;
    for (const QString& line : lines) {
        // The key is the text before '=', and a repeated key fails with that key in the message.
        const QString key = line.section(QLatin1Char('='), 0, 0);
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
    }
}

// Each row is one full canonical line, so the key and the exact text of its value are both
// checked.
void TestMethodologyFingerprint::canonicalTextWritesValuesExactly_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("double index") << "planningYears[1].index=1.262";
    // A single-precision index is written as its float widened to double with all its digits, not
    // as the shorter 1.342.
    QTest::newRow("single index as its double") << "planningYears[2].index=1.3420000076293945";
    QTest::newRow("precision flag") << "planningYears[2].singlePrecision=1";
    QTest::newRow("payroll default") << "payrollDefaults.minTeacherSalary=8700";
    QTest::newRow("float") << "education.monthlyShare=0.12149407";
    QTest::newRow("double") << "maintenance.electricityTaxShare=0.1";
    QTest::newRow("weight") << "weights.E1.orientation[6]=7.154225";
    // A set without stay weights writes one "none" line, which is why E2 and M2 count 3 + 6 + 1 =
    // 10 lines.
    QTest::newRow("no stay weights") << "weights.M2.stay=none";
    QTest::newRow("more than 30 groups") << "groupCountCoefficients.moreThan30=0.35849357";
    QTest::newRow("service item") << "serviceItemBase[8]=3564.1536";
    QTest::newRow("total row") << "positions[13].defaultSalary=0";
    QTest::newRow("salary coefficient") << "positions[15].salaryCoefficient=3.4418824";
    QTest::newRow("staff row") << "staffWeights[6].row=14";
    QTest::newRow("currency flag") << "staffWeights[1].currencyOrientation=1";
    QTest::newRow("administrative") << "administrativeStaff[11].fromGroups=28";
    QTest::newRow("administrative unit") << "administrativeStaff[2].units[2]=0.5";
}

// No empty parts are skipped here; contains needs an exact whole-line match.
void TestMethodologyFingerprint::canonicalTextWritesValuesExactly() {
    QFETCH(QString, line);
    const QStringList lines =
        canonicalMethodologyText(*Methodology::example()).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(line), qPrintable(line));
}

// The set is seeded with the example's fingerprint, so a change that leaves it unchanged also
// fails.
void TestMethodologyFingerprint::everyValueChangesTheFingerprint() {
    const Methodology& example = *Methodology::example();
    const QString fingerprint = methodologyFingerprint(example);
    QSet<QString> seen{fingerprint};
    const std::vector<Change> changes = everyValueChange();
    // Guards against the generator yielding too few changes for the test to mean much.
    QVERIFY(changes.size() > 400);
    for (const Change& change : changes) {
        Methodology m = example;
        change.apply(m);
        // Confirms the change really altered the methodology, so a fingerprint clash cannot come
        // from a no-op change.
        QVERIFY2(!(m == example), qPrintable(change.what));
        const QString changedFingerprint = methodologyFingerprint(m);
        // Each changed fingerprint must differ from the example's and from every earlier one.
        QVERIFY2(!seen.contains(changedFingerprint), qPrintable(change.what));
        seen.insert(changedFingerprint);
    }
}

// A new name and an empty note must give the same fingerprint, so neither is part of the canonical
// text.
void TestMethodologyFingerprint::nameAndNoteDoNot() {
    Methodology m = *Methodology::example();
    m.name = QStringLiteral("Методика района");
    m.note = QString();
    QCOMPARE(methodologyFingerprint(m), methodologyFingerprint(*Methodology::example()));
}

QTEST_GUILESS_MAIN(TestMethodologyFingerprint)
#include "test_methodologyfingerprint.moc"
