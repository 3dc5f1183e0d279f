/*
 * Tests how an answers document is read into a Store and how a calculation's outcome is written
 * back as a result document. The answers document is a JSON object with the start-screen fields,
 * wizard answers, option flags and distribution records. A data-driven test feeds malformed
 * documents and checks that the refusal message names the field at fault. The other tests compare
 * the loaded Store field by field with what the wizard and the editor store. documentWith and load
 * let each case state only what differs from a minimal valid document.
 */
#include "batch/answersdocument.h"
#include "calc/normativecalculation.h"
#include "model/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace normativ;

namespace {

// The Russian locale writes decimals with a comma and the US English one with a point; the locale
// tests rely on that difference.
QLocale russian() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
QLocale english() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

/// A document with the required fields and `members` (a JSON fragment) after them; a
/// member named again replaces the earlier one.
QByteArray documentWith(const char* members) {
    QByteArray json = R"({"PlanningYear": "2011", "UseOwnPayrollData": 1, "UseOwnServicesData": 0)";
    // The comma is added only when members are given, so documentWith("") yields just the three
    // required fields and still valid JSON.
    if (*members) json += ", " + QByteArray(members);
    return json + "}";
}

// A refused document logs its reason and yields an empty Store in the C locale instead of taking
// value() from a refused result. The test's comparisons then fail, with the reason in the log.
Store load(const QByteArray& json, const QLocale& defaultLocale = russian()) {
    Result<Store> doc = loadAnswersDocument(json, defaultLocale);
    if (!doc) qWarning("refused: %s", qPrintable(doc.error()));
    return doc ? doc.value() : Store(QLocale::c());
}

}  // namespace

class TestAnswersDocument : public QObject {
    Q_OBJECT
  private slots:
    void refusedDocument_data();
    void refusedDocument();
    void answersAreStoredAsTheWizardStoresThem();
    void payrollDefaultsReplaceThePayrollAnswers();
    void recordsAreStoredAsTheEditorStoresThem();
    void localeOfTheDocumentOrTheDefault();
    void resultDocumentReadsBackExactly();
    void refusedResultDocument();
};

// Each row gives a document and a piece of text the refusal message must contain. Usually that is
// the path of the field at fault, such as answers.PupilCnt or records[1].group.
void TestAnswersDocument::refusedDocument_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("named");
    QTest::newRow("not JSON") << QByteArray("{\"PlanningYear\": ") << "не документ JSON";
    QTest::newRow("empty input") << QByteArray() << "не документ JSON";
    QTest::newRow("an array") << QByteArray("[]") << "документ JSON не является объектом";
    QTest::newRow("unknown top-level field") << documentWith(R"("Pupils": 5)") << "«Pupils»";
    QTest::newRow("planning year missing")
        << QByteArray(R"({"UseOwnPayrollData": 0, "UseOwnServicesData": 0})") << "PlanningYear";
    // The planning year must be a string the loader accepts: "2011" passes in the accepted
    // documents, while "2013" and the number 2011 are refused.
    QTest::newRow("planning year 2013")
        << documentWith(R"("PlanningYear": "2013")") << "PlanningYear";
    QTest::newRow("planning year as a number")
        << documentWith(R"("PlanningYear": 2011)") << "PlanningYear";
    QTest::newRow("payroll mode missing")
        << QByteArray(R"({"PlanningYear": "2011", "UseOwnServicesData": 0})")
        << "UseOwnPayrollData";
    // Mode fields take the integers 0 and 1 used in the base document; 2 and JSON true are
    // refused.
    QTest::newRow("services mode 2")
        << documentWith(R"("UseOwnServicesData": 2)") << "UseOwnServicesData";
    QTest::newRow("services mode true")
        << documentWith(R"("UseOwnServicesData": true)") << "UseOwnServicesData";
    QTest::newRow("locale de") << documentWith(R"("locale": "de")") << "locale";
    QTest::newRow("institution name a number")
        << documentWith(R"("InstitutionName": 5)") << "InstitutionName";
    QTest::newRow("answers an array") << documentWith(R"("answers": [])") << "answers";
    QTest::newRow("unknown answer")
        << documentWith(R"("answers": {"PupilCnt": "5"})") << "answers.PupilCnt";
    QTest::newRow("answer true") << documentWith(R"("answers": {"PupilCount": true})")
                                 << "answers.PupilCount";
    QTest::newRow("answer an object")
        << documentWith(R"("answers": {"GroupCount": {}})") << "answers.GroupCount";
    // Flags must have known names and take the integers 0 and 1 or null; the text "1" is refused
    // like 2.
    QTest::newRow("unknown flag") << documentWith(R"("flags": {"Village": 1})") << "flags.Village";
    QTest::newRow("flag 2") << documentWith(R"("flags": {"FiveDayWeek": 2})")
                            << "flags.FiveDayWeek";
    QTest::newRow("flag as text") << documentWith(R"("flags": {"KindOther": "1"})")
                                  << "flags.KindOther";
    QTest::newRow("records an object") << documentWith(R"("records": {})") << "records";
    QTest::newRow("record a number") << documentWith(R"("records": [5])") << "records[0]";
    // The index in the message is zero-based and names the record at fault, here the second one,
    // while the first passes.
    QTest::newRow("unknown record field")
        << documentWith(R"("records": [{"age": 1}, {"group": 1}])") << "records[1].group";
    // Record fields are checked by value and type: age 4, stay 0 and 10, orientation 7 and the
    // fraction 1.5 are refused, as are text and true where a number is due.
    QTest::newRow("age 4") << documentWith(R"("records": [{"age": 4}])") << "records[0].age";
    QTest::newRow("stay 0") << documentWith(R"("records": [{"stay": 0}])") << "records[0].stay";
    QTest::newRow("stay 10") << documentWith(R"("records": [{"stay": 10}])") << "records[0].stay";
    QTest::newRow("orientation 7")
        << documentWith(R"("records": [{"orientation": 7}])") << "records[0].orientation";
    QTest::newRow("orientation 1.5")
        << documentWith(R"("records": [{"orientation": 1.5}])") << "records[0].orientation";
    QTest::newRow("age as text") << documentWith(R"("records": [{"age": "1"}])")
                                 << "records[0].age";
    QTest::newRow("pupils true") << documentWith(R"("records": [{"pupils": true}])")
                                 << "records[0].pupils";
    QTest::newRow("pupils beyond any amount")
        << documentWith(R"("records": [{"pupils": 1e300}])") << "records[0].pupils";
    // One record plus 42 more from the loop makes 43 empty records, one over the cap of 42 that
    // the message states.
    QByteArray many = "\"records\": [{}";
    for (int i = 1; i < 43; ++i) many += ", {}";
    many += "]";
    QTest::newRow("43 records") << documentWith(many.constData()) << "не более 42";
}

void TestAnswersDocument::refusedDocument() {
    QFETCH(QByteArray, json);
    QFETCH(QString, named);
    const Result<Store> doc = loadAnswersDocument(json, russian());
    QVERIFY(!doc);
    QVERIFY2(doc.error().contains(named), qPrintable(doc.error()));
}

void TestAnswersDocument::answersAreStoredAsTheWizardStoresThem() {
    const Store store = load(documentWith(R"("InstitutionName": "Детский сад №5",
        "answers": {"PupilCount": "45", "GroupCount": "три", "MonthsOfOperation": "",
                    "ParentFeePerMonth": "NotEntered", "MinTeacherSalary": 15000.5,
                    "SewageTariff": null, "HeatTariff": "12,5"},
        "flags": {"SettlementIsVillage": 1, "SettlementIsCity": 0, "KindOther": null})"));
    const InstitutionRecord& r = store.record;
    QCOMPARE(r.institutionName, FieldValue::text(QStringLiteral("Детский сад №5")));
    QCOMPARE(r.planningYear, FieldValue::text(QStringLiteral("2011")));
    QCOMPARE(r.useOwnPayrollData, FieldValue::integer(1));
    QCOMPARE(r.useOwnServicesData, FieldValue::integer(0));
    QCOMPARE(r[Answer::PupilCount], FieldValue::text(QStringLiteral("45")));
    QCOMPARE(r[Answer::GroupCount], FieldValue::notEntered());
    QCOMPARE(r[Answer::MonthsOfOperation], FieldValue::notEntered());
    QCOMPARE(r[Answer::ParentFeePerMonth], FieldValue::notEntered());
    QCOMPARE(r[Answer::MinTeacherSalary], FieldValue::number(15000.5));
    QCOMPARE(r[Answer::SewageTariff], FieldValue());
    QCOMPARE(r[Answer::ColdWaterTariff], FieldValue());
    QCOMPARE(r[Answer::HeatTariff].toDouble(store.locale), 12.5);
    QCOMPARE(r[Flag::SettlementIsVillage], FieldValue::integer(1));
    QCOMPARE(r[Flag::SettlementIsCity], FieldValue::integer(0));
    QCOMPARE(r[Flag::KindOther], FieldValue());
    QCOMPARE(r[Flag::FiveDayWeek], FieldValue());
    QCOMPARE(r.wizardStep, Step::kResult);
}

// With UseOwnPayrollData 0 the payroll answers get fixed defaults whatever the document says.
// "15000" and null become 8700, "NotEntered" becomes 0, and the absent TeacherCompensationFund
// becomes 2900, each stored as a single-precision value.
void TestAnswersDocument::payrollDefaultsReplaceThePayrollAnswers() {
    const Store store = load(documentWith(R"("UseOwnPayrollData": 0,
        "answers": {"MinTeacherSalary": "15000", "TeacherPayrollFund": null,
                    "TeacherIncentiveFund": "NotEntered"})"));
    QCOMPARE(store.record[Answer::MinTeacherSalary], FieldValue::single(8700.0f));
    QCOMPARE(store.record[Answer::TeacherPayrollFund], FieldValue::single(8700.0f));
    QCOMPARE(store.record[Answer::TeacherCompensationFund], FieldValue::single(2900.0f));
    QCOMPARE(store.record[Answer::TeacherIncentiveFund], FieldValue::single(0.0f));
}

// Records are numbered from 1, and each given kind marks one cell with 1. Pupils "12,5" become raw
// amount 125000, which is 12.5 at four decimal places. A null stay leaves no kind text, and
// non-numeric pupils are marked not entered. Null or missing pupils read as zero, and record 5 is
// still complete.
void TestAnswersDocument::recordsAreStoredAsTheEditorStoresThem() {
    const Store store = load(documentWith(R"("records": [
        {"age": 3, "stay": 7, "orientation": 2, "pupils": "12,5"},
        {"age": 1, "stay": null, "pupils": 25},
        {"pupils": "двадцать"},
        {"age": 2, "stay": 9, "orientation": 6, "pupils": null},
        {"age": 2, "stay": 9, "orientation": 6}])"));
    const DistributionTable& t = store.distribution;
    QCOMPARE(t.recordCount, FieldValue::integer(5));
    const Currency one = Currency::fromWhole(1);
    QCOMPARE(t.cell(1, Kind::AgeClass, 3), one);
    QCOMPARE(t.cell(1, Kind::AgeClass, 1), Currency());
    QCOMPARE(t.cell(1, Kind::StayMode, 7), one);
    QCOMPARE(t.cell(1, Kind::Orientation, 2), one);
    QCOMPARE(t.pupils(1), Currency::fromRaw(125000));
    QVERIFY(t.isComplete(1));
    QCOMPARE(t.cell(2, Kind::AgeClass, 1), one);
    QVERIFY(!t.kindText(2, Kind::StayMode));
    QCOMPARE(t.pupils(2), Currency::fromWhole(25));
    QVERIFY(t.pupilsNotEntered(3));
    QCOMPARE(t.pupils(4), Currency());
    QCOMPARE(t.pupils(5), Currency());
    QVERIFY(t.isComplete(5));

    // An empty records array gives a record count of 0, not an absent one.
    const Store none = load(documentWith(R"("records": [])"));
    QCOMPARE(none.distribution.recordCount, FieldValue::integer(0));
    QCOMPARE(none.distribution.usedRecords(), 0);
}

// Answer text is read in the locale the document names, or else in the default passed to load.
// "12,5" is 12.5 under Russian but not entered under English. Locale "en" keeps "12.5" under a
// Russian default, and "ru" gives the comma under an English default.
void TestAnswersDocument::localeOfTheDocumentOrTheDefault() {
    const QByteArray commas = documentWith(R"("answers": {"PupilCount": "12,5"})");
    QCOMPARE(load(commas, russian()).record[Answer::PupilCount].toDouble(russian()), 12.5);
    // In English "12,5" is not a number a user types: the answer is not entered.
    QCOMPARE(load(commas, english()).record[Answer::PupilCount], FieldValue::notEntered());

    const Store named =
        load(documentWith(R"("locale": "en", "answers": {"PupilCount": "12.5"})"), russian());
    QCOMPARE(named.locale.decimalPoint(), QStringLiteral("."));
    QCOMPARE(named.record[Answer::PupilCount], FieldValue::text(QStringLiteral("12.5")));
    QCOMPARE(load(documentWith(R"("locale": "ru")"), english()).locale.decimalPoint(),
             QStringLiteral(","));
}

void TestAnswersDocument::resultDocumentReadsBackExactly() {
    Store store = load(documentWith(R"("locale": "ru", "UseOwnPayrollData": 0,
        "answers": {"PupilCount": "45", "GroupCount": "3", "MonthsOfOperation": "12",
                    "ParentFeePerMonth": "1500,5"},
        "flags": {"SettlementIsCity": 1, "KindPreschoolSenior": 1, "FiveDayWeek": 1},
        "records": [{"age": 2, "stay": 5, "orientation": 1, "pupils": "12,5"},
                    {"age": 3, "stay": 7, "orientation": 2, "pupils": 20},
                    {"age": 1, "stay": 9, "orientation": 6, "pupils": "12,5"}])"));
    const ResultTexts result = runNormativeCalculation(store);
    QCOMPARE(resultExitStatus(result), 0);
    const QJsonObject out = QJsonDocument::fromJson(resultDocument(result, store)).object();

    const double education = store.record.educationNorm.toDouble(store.locale);
    const double maintenance = store.record.maintenanceNorm.toDouble(store.locale);
    // The norms and derived amounts are compared with == rather than fuzzily, so the result
    // document must carry the stored doubles through JSON unchanged.
    QVERIFY(out["education"]["norm"].toDouble() == education);
    QVERIFY(out["maintenance"]["norm"].toDouble() == maintenance);
    QCOMPARE(out["education"]["refused"], QJsonValue(false));
    QCOMPARE(out["buttons"], QJsonValue(true));
    for (int n = 1; n <= 6; ++n) {
        QCOMPARE(out["results"][QStringLiteral("Text%1").arg(n)].toString(), *result.text(n));
    }
    const DerivedAmounts derived = derivedAmounts(store);
    QVERIFY(out["derived"]["TotalNorm"].toDouble() == derived.totalNorm);
    QVERIFY(out["derived"]["EducationSubsidy"].toDouble() == derived.educationSubsidy);
    QVERIFY(out["derived"]["MaintenanceSubsidy"].toDouble() == derived.maintenanceSubsidy);
    QVERIFY(out["derived"]["TotalSubsidy"].toDouble() == derived.totalSubsidy);
}

void TestAnswersDocument::refusedResultDocument() {
    // Education computes, maintenance refuses a fractional group count.
    Store store = load(documentWith(R"("locale": "en", "UseOwnPayrollData": 0,
        "answers": {"PupilCount": "20", "GroupCount": "2.5", "MonthsOfOperation": "12"},
        "flags": {"SettlementIsCity": 1, "KindOther": 1, "FiveDayWeek": 1},
        "records": [{"age": 3, "stay": 7, "orientation": 1, "pupils": "20"}])"));
    // A norm left from an earlier run is set first, so a refused maintenance stage must come out
    // as null in the document rather than repeating that 5.
    store.record.maintenanceNorm = FieldValue::number(5);  // from an earlier run
    const ResultTexts result = runNormativeCalculation(store);
    QCOMPARE(resultExitStatus(result), 1);
    const QJsonObject out = QJsonDocument::fromJson(resultDocument(result, store)).object();
    QCOMPARE(out["education"]["refused"], QJsonValue(false));
    QVERIFY(out["education"]["norm"].isDouble());
    QCOMPARE(out["maintenance"]["refused"], QJsonValue(true));
    QVERIFY(out["maintenance"]["norm"].isNull());
    QCOMPARE(out["results"]["Text2"].toString(), calcTexts().invalidInput);
    QCOMPARE(out["results"]["Text1"].toString(), *result.text(1));
    // With a refused stage the exit status is 1, the buttons are off and the derived amounts are
    // null.
    QCOMPARE(out["buttons"], QJsonValue(false));
    QVERIFY(out["derived"].isNull());

    // A maintenance stage that does not run leaves its boxes: null in the document.
    store.record.useOwnServicesData = FieldValue::integer(3);
    const ResultTexts notRun = runNormativeCalculation(store);
    const QJsonObject notRunOut = QJsonDocument::fromJson(resultDocument(notRun, store)).object();
    QVERIFY(notRunOut["results"]["Text2"].isNull());
    QCOMPARE(notRunOut["maintenance"]["refused"], QJsonValue(false));
    QVERIFY(notRunOut["maintenance"]["norm"].isNull());
    // The exit status is 1 here even though nothing was refused, because a stage did not run.
    QCOMPARE(resultExitStatus(notRun), 1);
}

// No widgets are needed, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestAnswersDocument)
#include "test_answersdocument.moc"
