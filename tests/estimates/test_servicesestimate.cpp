/*
 * Checks computeServicesEstimate, which takes a store and the payroll grid's grand-total text and
 * yields fourteen texts for boxes 121 to 134: a per-pupil and a total text for each of seven
 * lines, the last pair being the grand total. Full lists are compared for three fixtures. The
 * grand total is then checked independently as subsidy plus parents' payments less payroll.
 * Further tests cover the shown subsidy text, whole-number per-pupil rounding, zero pupils, and
 * the workbook copy, which keeps the texts and parses the grand total into a Currency.
 */
#include "estimatefixtures.h"
#include "estimates/estimatetexts.h"
#include "estimates/servicesestimate.h"
#include "model/numbers.h"

#include <QtTest>

using namespace normativ;
using namespace normativ::fixtures;

namespace {

// Same name mapping as in the payroll tests; unknown names fall back to the English store.
Store storeOf(const QString& name) {
    if (name == "standard") return standardStore();
    if (name == "own") return ownFiguresStore();
    return englishStore();
}

// Copies the fixed-size box array into a QStringList, so a single QCOMPARE checks all fourteen
// texts and prints both lists on mismatch.
QStringList texts(const ServicesEstimate& estimate) {
    QStringList out;
    for (const QString& t : estimate.texts) out << t;
    return out;
}

}  // namespace

class TestServicesEstimate : public QObject {
    Q_OBJECT
  private slots:
    void fullEstimate_data();
    void fullEstimate();
    void totalSubsidyAsShown_data();
    void totalSubsidyAsShown();
    void perPupilFromTotalWithDecimalComma();
    void noPupilsShowsZero();
    void copyForTheWorkbook_data();
    void copyForTheWorkbook();
};

// Each list alternates a per-pupil and a total text for one line. Per-pupil figures are the totals
// divided by the pupils and shown whole, and the marker text stands in for both figures of lines
// counted under other expenses.
void TestServicesEstimate::fullEstimate_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("payrollTotal");  // Text225 of the payroll grid
    QTest::addColumn<QStringList>("expected");  // Text121 … Text134
    // Figures derived independently by derive_expected.py from the fixtures' answers.
    QTest::newRow("standard amounts, other expenses positive")
        << "standard"
        << "10001600" << QStringList{"9039",       "858714,97",  "307",     "29190,13", "19784",
                                     "1879471,46", "27",         "2577,66", "4077",     "387354,12",
                                     "30931",      "2938445,45", "63831",   "6063986"};
    QTest::newRow("own figures: communications and transport in other expenses, negative rest")
        << "own"
        << "16887924"
        << QStringList{"13293",      "1568612,18",    "см. пр. расх.", "см. пр. расх.", "22320",
                       "2633750,54", "см. пр. расх.", "см. пр. расх.", "7575",          "893869,25",
                       "-73285",     "-8647584,97",   "-30096",        "-3551353"};
    QTest::newRow("standard amounts, English")
        << "english"
        << "4352700" << QStringList{"8552",      "376267.87", "291",     "12790.40", "18717",
                                    "823538.37", "26",        "1129.47", "3857",     "169729.09",
                                    "17663",     "777158.67", "48789",   "2146694"};
}

// The payroll total is given as text, just as the grid cell shows it.
void TestServicesEstimate::fullEstimate() {
    QFETCH(QString, fixture);
    QFETCH(QString, payrollTotal);
    QFETCH(QStringList, expected);
    const Store store = storeOf(fixture);
    const ServicesEstimate estimate = computeServicesEstimate(store, payrollTotal);
    QCOMPARE(texts(estimate), expected);

    // Other expenses are the rest: the grand total is the subsidy and the parents'
    // payments less the payroll, up to the cents of the shown totals.
    const QLocale& loc = store.locale;
    const double pupils = store.record[Answer::PupilCount].toDouble(loc);
    // Recomputes the grand total as shown subsidy + pupils × months × monthly fee − payroll. The
    // 0.05 tolerance allows for the cents lost when totals are shown.
    const double rest = *parseNumber(shownTotalSubsidyText(store), loc) +
                        pupils * store.record[Answer::MonthsOfOperation].toDouble(loc) *
                            store.record[Answer::ParentFeePerMonth].toDouble(loc) -
                        *parseNumber(payrollTotal, loc);
    QVERIFY(qAbs(*parseNumber(estimate.box(134), loc) - rest) < 0.05);
}

// Each row gives both normatives, the typed pupil count and the expected subsidy text.
void TestServicesEstimate::totalSubsidyAsShown_data() {
    QTest::addColumn<double>("educationNorm");
    QTest::addColumn<double>("maintenanceNorm");
    QTest::addColumn<QString>("pupils");
    QTest::addColumn<QString>("expected");
    // 9001 fits 1000.4 × 3 + 2000 × 3 = 9001.2, shown whole, with the maintenance normative
    // rounded before multiplying.
    QTest::newRow("rounded maintenance normative times the pupils") << 1000.4 << 2000.4 << "3"
                                                                    << "9001";
    // 91331 is 45678.5 × 2 + (−13) × 2, so −12.5 rounds away from zero to −13.
    QTest::newRow("negative maintenance normative") << 45678.5 << -12.5 << "2"
                                                    << "91331";
}

// A bare Russian store with only pupils and the two normatives set isolates the subsidy text from
// every other answer.
void TestServicesEstimate::totalSubsidyAsShown() {
    QFETCH(double, educationNorm);
    QFETCH(double, maintenanceNorm);
    QFETCH(QString, pupils);
    QFETCH(QString, expected);
    Store store(russian());
    store.record.storeAnswer(Answer::PupilCount, pupils, store.locale);
    store.record.educationNorm = FieldValue::number(educationNorm);
    store.record.maintenanceNorm = FieldValue::number(maintenanceNorm);
    QCOMPARE(shownTotalSubsidyText(store), expected);
}

// One pupil with cold water of 1 × 1234,56 gives a total kept with its comma and cents, while the
// per-pupil figure is shown whole as 1235.
void TestServicesEstimate::perPupilFromTotalWithDecimalComma() {
    Store store(russian());
    store.record.useOwnServicesData = FieldValue::integer(1);
    setAnswers(store, {{Answer::PupilCount, "1"},
                       {Answer::ColdWaterVolume, "1"},
                       {Answer::ColdWaterTariff, "1234,56"}});
    const ServicesEstimate estimate = computeServicesEstimate(store, QStringLiteral("0"));
    QCOMPARE(estimate.total(1), QStringLiteral("1234,56"));
    QCOMPARE(estimate.perPupil(1), QStringLiteral("1235"));
    QCOMPARE(estimate.total(6), QStringLiteral("-1234,56"));
    QCOMPARE(estimate.box(134), QStringLiteral("0"));
}

void TestServicesEstimate::noPupilsShowsZero() {
    // Each fixture is copied by value, so setting zero pupils leaves the factory stores untouched.
    for (Store store : {standardStore(), ownFiguresStore()}) {
        store.record.storeAnswer(Answer::PupilCount, QStringLiteral("0"), store.locale);
        const ServicesEstimate estimate = computeServicesEstimate(store, QStringLiteral("1000"));
        for (int line = 1; line <= 7; ++line) {
            // Lines that show the marker text carry no per-pupil figure, so they are skipped.
            if (estimate.perPupil(line) == estimateTexts().seeOtherExpenses) continue;
            QCOMPARE(estimate.perPupil(line), QStringLiteral("0"));
            // Totals need not be zero, but they must still be numeric text in the store's locale.
            QVERIFY(isNumericText(estimate.total(line), store.locale));
        }
    }
}

// The raw value is the parsed grand total × 10000: "6063986" gives 60639860000 and "1234,5678"
// gives 12345678, and text that does not parse gives 0.
void TestServicesEstimate::copyForTheWorkbook_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("grandTotal");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("whole roubles") << "ru_RU"
                                   << "6063986" << Q_INT64_C(60639860000);
    QTest::newRow("negative") << "ru_RU"
                              << "-3551353" << Q_INT64_C(-35513530000);
    QTest::newRow("decimal comma") << "ru_RU"
                                   << "1234,5678" << Q_INT64_C(12345678);
    QTest::newRow("decimal point") << "en_US"
                                   << "2146694.5" << Q_INT64_C(21466945000);
    QTest::newRow("not a number counts 0") << "ru_RU"
                                           << "Text134" << Q_INT64_C(0);
}

// Labels every box "box121" to "box134", then replaces index 13, box 134, with the grand-total
// text under test.
void TestServicesEstimate::copyForTheWorkbook() {
    QFETCH(QString, locale);
    QFETCH(QString, grandTotal);
    QFETCH(qint64, raw);
    std::array<QString, ServicesEstimate::kBoxes> shown;
    for (int i = 0; i < ServicesEstimate::kBoxes; ++i)
        shown[i] = QStringLiteral("box%1").arg(121 + i);
    shown[13] = grandTotal;
    const SavedServicesEstimateText copy = servicesCopy(shown, QLocale(locale));
    QCOMPARE(copy.box(121), QStringLiteral("box121"));
    QCOMPARE(copy.box(133), QStringLiteral("box133"));
    // The other boxes are copied as text, and only the grand total is parsed with the given
    // locale.
    QCOMPARE(copy.grandTotal.raw(), raw);
}

QTEST_GUILESS_MAIN(TestServicesEstimate)
#include "test_servicesestimate.moc"
