// Loading a statistical form or a saved report into the store: every field of both kinds,
// the number and text forms of the choices and record kinds, stored formula results, and
// the refusals that leave the store untouched.

#include "reports/savedreport.h"
#include "reports/workbookloader.h"
#include "reportstores.h"
#include "spreadsheet/openworkbook.h"
#include "spreadsheet/savexlsx.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace normativ;
using formatstest::russian;

using Mutation = std::function<void(Workbook&)>;
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(normativ::CellValue)
Q_DECLARE_METATYPE(normativ::FieldValue)

namespace {

const QString kFixtures = QStringLiteral(NORMATIV_FORMAT_FIXTURES);

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CellValue text(const char* s) {
    return CellValue::text(QString::fromUtf8(s));
}

/// A small statistical form: 10 pupils in one record, the markers and the six sheets.
Workbook statForm() {
    Workbook book;
    Sheet& first = book.addSheet();
    // EH17 on the first sheet holds the form's marker. The refused rows show that a blank or
    // non-exact value there is refused with EH17 named in the error.
    first.setNumber(u"EH17", 11123545);
    first.setText(u"L17", QStringLiteral("ДОУ №1"));
    first.setText(u"BI9", QStringLiteral("2011"));
    // F23 holds the pupil count. The accepted tests change this cell and compare it against
    // Answer::PupilCount.
    first.setNumber(u"F23", 10);
    first.setNumber(u"Y23", 1);
    first.setNumber(u"CS23", 12);
    // CC23, BJ23 and AR23 hold the three choices: settlement, kind and week. formChoices
    // overwrites them to test each way they can be written.
    first.setText(u"CC23", QStringLiteral("город"));
    first.setNumber(u"BJ23", 3);
    first.setNumber(u"AR23", 1);
    Sheet& second = book.addSheet();
    // A4 on the second sheet holds the record count. Row 7 holds record 1: B7 is the age, AB7 the
    // stay, BF7 the orientation and CU7 the pupils. These are columns 2, 28 and 58, the same
    // numbers formRecordKinds_data uses.
    second.setNumber(u"A4", 1);
    second.setNumber(u"B7", 3);
    second.setNumber(u"AB7", 5);
    second.setNumber(u"BF7", 1);
    second.setNumber(u"CU7", 10);
    // Pads the book to six sheets. The "form of five sheets" row shows that a shorter form is
    // refused.
    for (int i = 3; i <= 6; ++i) book.addSheet();
    return book;
}

/// A store with something in every part, so that a refused load can be seen to change
/// nothing and a good one to leave alone what the workbook doesn't hold.
Store filledStore() {
    // Records are given as {age, stay, orientation, raw pupils}. So the fifth record below has
    // stay 6 and raw pupils 50000, which statisticalFormFixtures checks after the load.
    Store store = formatstest::reportStore();
    store.record.useOwnPayrollData = FieldValue::integer(1);
    store.record.useOwnServicesData = FieldValue::integer(0);
    // Step 30 is far from the first step, so a load that restarts the wizard at 1 shows up as a
    // change.
    store.record.wizardStep = 30;
    // Records 6 and 7 lie beyond every count loaded here.
    formatstest::setRecords(store, {{1, 1, 1, 10000},
                                    {2, 2, 2, 20000},
                                    {3, 3, 3, 30000},
                                    {1, 4, 4, 40000},
                                    {2, 6, 5, 50000},
                                    {3, 9, 6, 60000},
                                    {1, 2, 3, 70000}});
    // The count is 5 here so that a form declaring 4 records visibly lowers it, while record 5's
    // data stays behind the new count.
    store.distribution.recordCount = FieldValue::integer(5);
    return store;
}

// Returns the one item whose cell equals a whole 1. It returns 0 if no item matches and -1 if
// several do. Example: items 2 and 5 both hold 1. The first match sets chosen to 2; the second
// finds chosen non-zero and sets it to -1, and any later match keeps it at -1.
int chosenItem(const DistributionTable& table, int record, Kind kind) {
    int chosen = 0;
    for (int i = 1; i <= kItemCount; ++i) {
        if (table.cell(record, kind, i) == Currency::fromWhole(1)) chosen = chosen ? -1 : i;
    }
    return chosen;
}

}  // namespace

namespace normativ {
// QCOMPARE finds this overload through argument-dependent lookup and prints a CellValue when a
// comparison fails. QTest frees the string with delete[], which is why it is copied with qstrdup.
char* toString(const CellValue& v) {
    return qstrdup(v.debugString().toUtf8().constData());
}
}  // namespace normativ

class TestWorkbookLoader : public QObject {
    Q_OBJECT

  private slots:
    // Every workbook bytesOf writes, and the round-trip report, goes into dir_. If the directory
    // is invalid, every later save would fail.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The two fixtures store the year and the months with opposite types. The expected values show
    // that each field keeps the type its cell had, number or text, and is not converted.
    void statisticalFormFixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<FieldValue>("year");
        QTest::addColumn<FieldValue>("months");
        QTest::newRow("xlsx") << "statforms/statform.xlsx" << FieldValue::number(2010)
                              << FieldValue::text(QStringLiteral("11"));
        QTest::newRow("xls") << "statforms/statform.xls" << FieldValue::text(QStringLiteral("2010"))
                             << FieldValue::number(11);
    }

    // Every field of the form from its cell, totals that are formulas by their stored
    // result, choices and record kinds by their numbers and by their texts.
    void statisticalFormFixtures() {
        QFETCH(QString, file);
        QFETCH(FieldValue, year);
        QFETCH(FieldValue, months);
        // Starts from a full store so the test can check two things: fields the form holds are
        // overwritten, and fields it lacks keep their prior values.
        Store store = filledStore();
        const WorkbookLoadResult result =
            loadWorkbookIntoStore(readAll(kFixtures + QLatin1Char('/') + file), store);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result.value(), LoadedWorkbookKind::StatisticalForm);

        const InstitutionRecord& r = store.record;
        QCOMPARE(r.institutionName,
                 FieldValue::text(QStringLiteral("МДОУ детский сад № 7 «Солнышко»")));
        QCOMPARE(r.planningYear, year);
        QCOMPARE(r[Answer::MonthsOfOperation], months);
        // Several expected values have fractions. They must come back as exactly these numbers,
        // without rounding or conversion to text.
        const std::pair<Answer, double> numbers[] = {
            {Answer::PupilCount, 120},
            {Answer::GroupCount, 6},
            {Answer::MinTeacherSalary, 15000.5},
            {Answer::TeacherPayrollFund, 9800000},
            {Answer::TeacherCompensationFund, 1200000},
            {Answer::TeacherIncentiveFund, 850000.25},
            {Answer::ServiceStaffPayrollFund, 2500000},
            {Answer::ColdWaterVolume, 3500.5},
            {Answer::SewageVolume, 3400},
            {Answer::HotWaterVolume, 1200},
            {Answer::HeatedWaterVolume, 800},
            {Answer::HeatEnergyVolume, 950.75},
            {Answer::PriceGrowthPercent, 6.5},
            {Answer::ElectricityVolume, 120000},
            {Answer::SecurityAlarmCosts, 36000},
            {Answer::FireSafetyCosts, 48000.8},
            {Answer::BuildingArea, 1250.5},
            {Answer::TerritoryCosts, 150000},
            {Answer::MovablePropertyCosts, 80000},
            {Answer::InsuranceCosts, 12000},
            {Answer::PropertyValueJan1, 15000000},
            {Answer::PropertyValueDec1, 14000000},
            {Answer::LandCadastralValue, 9000000},
            {Answer::FoodAndServicesCosts, 3600000},
            {Answer::OtherCosts, 250000},
            {Answer::ColdWaterTariff, 25.4},
            {Answer::SewageTariff, 18.2},
            {Answer::HotWaterTariff, 110.5},
            {Answer::WaterHeatingTariff, 95},
            {Answer::HeatTariff, 1450.3},
            {Answer::ElectricityTariff, 4.25},
            {Answer::RepairCostPerM2, 350},
            {Answer::PropertyTaxRate, 2.2},
            {Answer::LandTaxRate, 1.5},
            {Answer::ParentFeePerMonth, 1800},
        };
        // The answer's name is the failure message, so a mismatch names the field instead of only
        // its position in the table.
        for (const auto& [answer, value] : numbers) {
            QVERIFY2(r[answer] == FieldValue::number(value), answerInfo(answer).name);
        }
        const auto flag = [&](Flag f) { return r[f]; };
        // The fixture's choices resolve to a village, the "other" kind and a six-day week. Every
        // opposite flag must be cleared to 0, not left at its previous value.
        QCOMPARE(flag(Flag::SettlementIsVillage), FieldValue::integer(1));
        QCOMPARE(flag(Flag::SettlementIsCity), FieldValue::integer(0));
        QCOMPARE(flag(Flag::KindPreschoolSenior), FieldValue::integer(0));
        QCOMPARE(flag(Flag::KindDevelopmentCentre), FieldValue::integer(0));
        QCOMPARE(flag(Flag::KindOther), FieldValue::integer(1));
        QCOMPARE(flag(Flag::FiveDayWeek), FieldValue::integer(0));
        QCOMPARE(flag(Flag::SixDayWeek), FieldValue::integer(1));
        // Loading a form restarts the wizard at step 1, coming from the step 30 that filledStore
        // set.
        QCOMPARE(r.wizardStep, 1);
        // Not in a workbook: the modes and the normatives stay as they were.
        QCOMPARE(r.useOwnPayrollData, FieldValue::integer(1));
        // Compared against a fresh filledStore because the form carries no normatives, so the
        // value must match the store's starting one.
        QCOMPARE(r.educationNorm, filledStore().record.educationNorm);

        const DistributionTable& t = store.distribution;
        // The form declares 4 records, which replaces the 5 the store had.
        QCOMPARE(t.recordCount, FieldValue::integer(4));
        // Each row is {age, stay, orientation, whole pupils} for records 1 to 4 as read from the
        // fixture.
        const int expected[4][4] = {{1, 8, 1, 15}, {2, 5, 2, 40}, {3, 7, 4, 50}, {3, 3, 5, 15}};
        for (int i = 1; i <= 4; ++i) {
            const auto* e = expected[i - 1];
            QCOMPARE(chosenItem(t, i, Kind::AgeClass), e[0]);
            QCOMPARE(chosenItem(t, i, Kind::StayMode), e[1]);
            QCOMPARE(chosenItem(t, i, Kind::Orientation), e[2]);
            QCOMPARE(t.pupils(i), Currency::fromWhole(e[3]));
        }
        // Record 5 lies below the count in the form: as it was.
        QCOMPARE(chosenItem(t, 5, Kind::StayMode), 6);
        QCOMPARE(t.pupils(5), Currency::fromRaw(50000));
    }

    // The three cells go into CC23, BJ23 and AR23. The flags column lists every flag expected to
    // be 1; all other flags in flagTable must be 0.
    void formChoices_data() {
        QTest::addColumn<CellValue>("settlement");
        QTest::addColumn<CellValue>("kind");
        QTest::addColumn<CellValue>("week");
        QTest::addColumn<QList<int>>("flags");
        // Cells written as numbers, so each row can contrast number cells with text cells holding
        // the same choice.
        const auto n = [](double v) { return CellValue::number(v); };
        const auto flags = [](Flag a, Flag b, Flag c) {
            return QList<int>{int(a), int(b), int(c)};
        };
        // Number 3 gives a village, kind 3 the preschool-senior kind, and week 1 the five-day
        // week.
        QTest::newRow("numbers 3, 3, 1")
            << n(3) << n(3) << n(1)
            << flags(Flag::SettlementIsVillage, Flag::KindPreschoolSenior, Flag::FiveDayWeek);
        QTest::newRow("texts")
            << text("село")
            << text("детский сад для детей предшкольного (старшего дошкольного) возраста")
            << text("пятидневный")
            << flags(Flag::SettlementIsVillage, Flag::KindPreschoolSenior, Flag::FiveDayWeek);
        QTest::newRow("numbers typed as text")
            << text("3") << text("8") << text("1")
            << flags(Flag::SettlementIsVillage, Flag::KindDevelopmentCentre, Flag::FiveDayWeek);
        // Settlement 1 gives a city, kind 8 the development centre, and week 2 the six-day week.
        QTest::newRow("development centre by number, others by other numbers")
            << n(1) << n(8) << n(2)
            << flags(Flag::SettlementIsCity, Flag::KindDevelopmentCentre, Flag::SixDayWeek);
        QTest::newRow("development centre by text")
            << text("город") << text("центр развития ребенка - детский сад") << text("шестидневный")
            << flags(Flag::SettlementIsCity, Flag::KindDevelopmentCentre, Flag::SixDayWeek);
        // A kind number that is neither 3 nor 8 falls to KindOther; week 6 gives the six-day week.
        QTest::newRow("another number is the other kind")
            << n(3) << n(5) << n(6)
            << flags(Flag::SettlementIsVillage, Flag::KindOther, Flag::SixDayWeek);
        // Blank cells give the defaults: city, the other kind and a six-day week.
        QTest::newRow("blanks") << CellValue() << CellValue() << CellValue()
                                << flags(Flag::SettlementIsCity, Flag::KindOther, Flag::SixDayWeek);
        // A capital letter, an en dash in place of the hyphen and a trailing space each fail the
        // exact match. All three choices therefore fall to their defaults.
        QTest::newRow("texts compared exactly")
            << text("Село") << text("центр развития ребенка – детский сад") << text("пятидневный ")
            << flags(Flag::SettlementIsCity, Flag::KindOther, Flag::SixDayWeek);
        // 3.0000001 is not 3, 8.5 is not 8, and a boolean TRUE is not taken as 1. Each falls to
        // the default.
        QTest::newRow("near numbers")
            << n(3.0000001) << n(8.5) << CellValue::boolean(true)
            << flags(Flag::SettlementIsCity, Flag::KindOther, Flag::SixDayWeek);
    }

    void formChoices() {
        QFETCH(CellValue, settlement);
        QFETCH(CellValue, kind);
        QFETCH(CellValue, week);
        QFETCH(QList<int>, flags);
        // Sheets are numbered from 1 here: sheet(1) is the first sheet, where statForm put CC23.
        Workbook book = statForm();
        book.sheet(1).setValue(u"CC23", settlement);
        book.sheet(1).setValue(u"BJ23", kind);
        book.sheet(1).setValue(u"AR23", week);
        // A fresh store, so that only the loaded choices decide the flags.
        Store store(russian());
        const WorkbookLoadResult result = loadWorkbookIntoStore(bytesOf(book), store);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // Walks every flag in the table, not only the three listed. This catches a choice that
        // sets a flag it should leave at 0.
        for (const FlagDescriptor& info : flagTable()) {
            const int expected = flags.contains(int(info.flag)) ? 1 : 0;
            QVERIFY2(store.record[info.flag] == FieldValue::integer(expected), info.name);
        }
    }

    void formRecordKinds_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<CellValue>("value");
        QTest::addColumn<int>("item");
        // Column numbers of the three kind cells in row 7 of the second sheet: B, AB and BF.
        const int age = 2;
        const int stay = 28;
        const int orientation = 58;
        const auto n = [](double v) { return CellValue::number(v); };
        QTest::newRow("age by number") << age << n(1) << 1;
        QTest::newRow("age by text") << age << text("от 2-х месяцев до 1-го года") << 1;
        // The expected 3 is the age the record held before loading. So an age number of 4, or the
        // fraction below, leaves the record unchanged rather than clearing it.
        QTest::newRow("age number out of range keeps the age") << age << n(4) << 3;
        QTest::newRow("age fraction keeps the age") << age << n(1.5) << 3;
        QTest::newRow("age blank keeps the age") << age << CellValue() << 3;
        QTest::newRow("stay 9 by number") << stay << n(9) << 9;
        QTest::newRow("stay by text") << stay << text("краткосрочные группы (до 4-х часов)") << 2;
        QTest::newRow("stay by number typed as text") << stay << text("7") << 7;
        QTest::newRow("stay unknown text keeps the stay") << stay << text("круглосуточно") << 5;
        // Stay 0 is not an item, so the record keeps stay 5.
        QTest::newRow("stay 0 keeps the stay") << stay << n(0) << 5;
        QTest::newRow("orientation 6 by number") << orientation << n(6) << 6;
        // This text matches item 4 only when written with the en dash. The next row, using a plain
        // hyphen, keeps orientation 1.
        QTest::newRow("orientation with an en dash")
            << orientation
            << text(
                   "группы для детей с нарушением слуха (слабослышащих), опорно \u2013 "
                   "двигательного аппарата, с умственной отсталостью средней и тяжелой степени")
            << 4;
        QTest::newRow("orientation with a hyphen keeps the orientation")
            << orientation
            << text(
                   "группы для детей с нарушением слуха (слабослышащих), опорно - двигательного "
                   "аппарата, с умственной отсталостью средней и тяжелой степени")
            << 1;
        // Orientation 6 is accepted above while 7 is not, so 6 is the highest orientation number
        // read.
        QTest::newRow("orientation 7 keeps the orientation") << orientation << n(7) << 1;
    }

    // A record kind matches an item by its text or its number; anything else keeps what the
    // record held before (age 3, stay 5, orientation 1).
    void formRecordKinds() {
        QFETCH(int, column);
        QFETCH(CellValue, value);
        QFETCH(int, item);
        Workbook book = statForm();
        // Row 7 is record 1; the column picks which of its three kinds gets the value.
        book.sheet(2).setValue(7, column, value);
        Store store(russian());
        // One record with age 3, stay 5 and orientation 1. A value the loader does not accept must
        // leave these unchanged.
        formatstest::setRecords(store, {{3, 5, 1, 0}});
        const WorkbookLoadResult result = loadWorkbookIntoStore(bytesOf(book), store);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // Maps the column number back to the kind it stands for, so chosenItem reads the right
        // block of the table.
        const Kind kind = column == 2    ? Kind::AgeClass
                          : column == 28 ? Kind::StayMode
                                         : Kind::Orientation;
        QCOMPARE(chosenItem(store.distribution, 1, kind), item);
    }

    // Each row changes a good form and then expects the load to succeed. The expected columns are
    // the pupil-count field, record 1's pupils and the record count.
    void accepted_data() {
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<FieldValue>("pupilCount");
        QTest::addColumn<Currency>("recordPupils");
        QTest::addColumn<int>("records");
        const auto f23 = [](CellValue v) {
            return Mutation([v](Workbook& b) { b.sheet(1).setValue(u"F23", v); });
        };
        // A blank pupil count is accepted and loads as an empty FieldValue.
        QTest::newRow("pupil count blank")
            << f23(CellValue()) << FieldValue() << Currency::fromWhole(10) << 1;
        // A decimal-comma text is kept as the text itself, not turned into a number. Contrast the
        // refused "сорок" row.
        QTest::newRow("pupil count typed as text")
            << f23(text("10,5")) << FieldValue::text(QStringLiteral("10,5"))
            << Currency::fromWhole(10) << 1;
        QTest::newRow("pupil count only blanks")
            << f23(text("  ")) << FieldValue::text(QStringLiteral("  ")) << Currency::fromWhole(10)
            << 1;
        QTest::newRow("record pupils blank")
            << Mutation([](Workbook& b) { b.sheet(2).setValue(u"CU7", CellValue()); })
            << FieldValue::number(10) << Currency() << 1;
        // The group space is dropped and the comma read as the decimal point, giving 1000.25. The
        // expected raw value 10002500 equals 1000.25 × 10000.
        QTest::newRow("record pupils typed with a group separator")
            << Mutation([](Workbook& b) { b.sheet(2).setText(u"CU7", QStringLiteral("1 000,25")); })
            << FieldValue::number(10) << Currency::fromRaw(10002500) << 1;
        // This exact number loads as the table's not-entered value rather than as a count of
        // pupils.
        QTest::newRow("record pupils not entered")
            << Mutation([](Workbook& b) { b.sheet(2).setNumber(u"CU7", 79265830346); })
            << FieldValue::number(10) << DistributionTable::notEnteredPupils() << 1;
        QTest::newRow("record count typed as text")
            << Mutation([](Workbook& b) { b.sheet(2).setText(u"A4", QStringLiteral("2")); })
            << FieldValue::number(10) << Currency::fromWhole(10) << 2;
        // 42 records are accepted while 43 are refused in refused_data, so 42 is the highest
        // record count.
        QTest::newRow("42 records")
            << Mutation([](Workbook& b) { b.sheet(2).setNumber(u"A4", 42); })
            << FieldValue::number(10) << Currency::fromWhole(10) << 42;
        QTest::newRow("marker typed as text") << Mutation([](Workbook& b) {
            b.sheet(1).setText(u"EH17", QStringLiteral("11123545"));
        }) << FieldValue::number(10) << Currency::fromWhole(10)
                                              << 1;
        // A report marker set in H124 and H125 alongside the form marker in EH17 still loads as a
        // statistical form.
        QTest::newRow("both markers: the form wins") << Mutation([](Workbook& b) {
            b.sheet(1).setNumber(u"H124", 11123546);
            b.sheet(1).setNumber(u"H125", 7);
        }) << FieldValue::number(10) << Currency::fromWhole(10)
                                                     << 1;
    }

    void accepted() {
        QFETCH(Mutation, mutation);
        QFETCH(FieldValue, pupilCount);
        QFETCH(Currency, recordPupils);
        QFETCH(int, records);
        Workbook book = statForm();
        mutation(book);
        Store store(russian());
        const WorkbookLoadResult result = loadWorkbookIntoStore(bytesOf(book), store);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result.value(), LoadedWorkbookKind::StatisticalForm);
        QCOMPARE(store.record[Answer::PupilCount], pupilCount);
        QCOMPARE(store.distribution.pupils(1), recordPupils);
        QCOMPARE(store.distribution.recordCount, FieldValue::integer(records));
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Captures this because bytesOf is a member that writes into dir_.
        const auto form = [this](const Mutation& m) {
            Workbook book = statForm();
            m(book);
            return bytesOf(book);
        };
        const auto report = [this](const Mutation& m) {
            // A saved report built from the reference store and then changed. This shows which
            // report cells the loader checks.
            Workbook book = buildSavedReport(formatstest::reportStore());
            m(book);
            return bytesOf(book);
        };
        const QByteArray good = bytesOf(statForm());
        QTest::newRow("empty file") << QByteArray() << "пуст";
        QTest::newRow("plain text") << QByteArray("PupilCount;45\n") << "не является книгой";
        QTest::newRow("answers document")
            << QByteArray(R"({"PlanningYear": "2011"})") << "не является книгой";
        // Half of a valid file. The empty reason matches any error text, so this row checks only
        // that the file is refused and the store left unchanged.
        QTest::newRow("cut short") << good.left(good.size() / 2) << "";
        QTest::newRow("no marker")
            << form([](Workbook& b) { b.sheet(1).setValue(u"EH17", {}); }) << "EH17";
        // The report's marker in the form's cell alone is not enough. The error points at H124,
        // where a report keeps its marker.
        QTest::newRow("report marker in EH17, nothing in H124")
            << form([](Workbook& b) { b.sheet(1).setNumber(u"EH17", 11123546); }) << "H124";
        // A marker only close to the expected value is refused, so the comparison is exact.
        QTest::newRow("marker near the value")
            << form([](Workbook& b) { b.sheet(1).setNumber(u"EH17", 11123545.5); }) << "EH17";
        // A form marker with only five sheets is refused, and the error names the sheet count.
        QTest::newRow("form of five sheets") << [this] {
            Workbook book;
            book.addSheet().setNumber(u"EH17", 11123545);
            for (int i = 2; i <= 5; ++i) book.addSheet().setNumber(u"A4", 1);
            return bytesOf(book);
        }() << "5 лист";
        // Sets A4 to each value below. Whole counts from 1 to 42 are the only ones accepted, as
        // the accepted rows and these refusals show together.
        const auto count = [&](CellValue v) {
            return form([v](Workbook& b) { b.sheet(2).setValue(u"A4", v); });
        };
        QTest::newRow("record count 0") << count(CellValue::number(0)) << "записей";
        QTest::newRow("record count 43") << count(CellValue::number(43)) << "записей";
        QTest::newRow("record count 2.5") << count(CellValue::number(2.5)) << "записей";
        QTest::newRow("record count negative") << count(CellValue::number(-1)) << "записей";
        QTest::newRow("record count blank") << count(CellValue()) << "записей";
        QTest::newRow("record count in words") << count(text("три")) << "записей";
        // Unlike a blank or "10,5" in F23, which are accepted, words, TRUE and an error text are
        // refused with F23 named.
        QTest::newRow("pupil count in words")
            << form([](Workbook& b) { b.sheet(1).setText(u"F23", QStringLiteral("сорок")); })
            << "F23";
        QTest::newRow("pupil count TRUE")
            << form([](Workbook& b) { b.sheet(1).setValue(u"F23", CellValue::boolean(true)); })
            << "F23";
        QTest::newRow("pupil count an error value")
            << form([](Workbook& b) { b.sheet(1).setText(u"F23", QStringLiteral("#DIV/0!")); })
            << "F23";
        QTest::newRow("record pupils in words")
            << form([](Workbook& b) { b.sheet(2).setText(u"CU7", QStringLiteral("много")); })
            << "CU7";
        // A number too large for Currency is refused instead of being clipped.
        QTest::newRow("record pupils beyond the currency range")
            << form([](Workbook& b) { b.sheet(2).setNumber(u"CU7", 1e300); }) << "CU7";
        // With three records, record 3 sits on row 9 (record number plus 6). A bad cell in any
        // declared record refuses the whole load.
        QTest::newRow("a later record's pupils in words") << form([](Workbook& b) {
            b.sheet(2).setNumber(u"A4", 3);
            b.sheet(2).setText(u"CU9", QStringLiteral("x"));
        }) << "CU9";
        // Hostile packages: the readers' caps refuse them like any wrong file.
        {
            // The smallest sheet content that still carries the form's marker. Only the sheet part
            // is then replaced in the two packages below.
            const QByteArray marker = "<row r=\"17\"><c r=\"EH17\"><v>11123545</v></c></row>";
            const QByteArray sheet = "xl/worksheets/sheet1.xml";
            std::vector<testsupport::ZipEntry> bomb = testsupport::packageEntries(marker);
            std::vector<testsupport::ZipEntry> doctype = bomb;
            for (auto& e : bomb) {
                if (e.name != sheet) continue;
                // Seventeen MiB of zeros compressed with method 8, zip's deflate. The reader must
                // stop on the bytes it has inflated, not on the size the entry declares.
                e.data = testsupport::deflateZeros(17 * 1024 * 1024);
                e.method = 8;
                e.compressedSize = static_cast<std::uint32_t>(e.data.size());
                e.size = 1000;  // declared small: the inflated bytes count
            }
            for (auto& e : doctype) {
                if (e.name != sheet) continue;
                // The sheet is stored uncompressed but with a DOCTYPE carrying an entity
                // declaration. The error must name the DOCTYPE.
                e = testsupport::storedEntry(
                    sheet, "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x \"y\">]>" +
                               testsupport::sheetXml(marker));
            }
            QTest::newRow("a part inflating past its cap")
                << testsupport::buildZip(bomb) << "sheet1.xml";
            QTest::newRow("XML with a DOCTYPE") << testsupport::buildZip(doctype) << "DOCTYPE";
        }
        // A report marker and a count on a book of one sheet. The error names the sheet count, as
        // the five-sheet form row does.
        QTest::newRow("report without its second sheet") << [this] {
            Workbook book;
            Sheet& s = book.addSheet();
            s.setNumber(u"H124", 11123546);
            s.setNumber(u"H125", 1);
            return bytesOf(book);
        }() << "1 лист";
        // The report's count in H125 shares the form's limit of 42.
        QTest::newRow("report of 43 records")
            << report([](Workbook& b) { b.sheet(1).setNumber(u"H125", 43); }) << "H125";
        QTest::newRow("report without a record count")
            << report([](Workbook& b) { b.sheet(1).setValue(u"H125", {}); }) << "H125";
        // B6 holds the report's pupil count and E7 a record's pupils; words in either refuse the
        // report.
        QTest::newRow("report pupil count in words")
            << report([](Workbook& b) { b.sheet(1).setText(u"B6", QStringLiteral("нет")); })
            << "B6";
        QTest::newRow("report record pupils in words")
            << report([](Workbook& b) { b.sheet(2).setText(u"E7", QStringLiteral("двадцать")); })
            << "E7";
    }

    // A refused file leaves every field and every record as it was and gives the loading
    // window's wrong-file message.
    void refused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Store store = filledStore();
        // A copy taken before the load, so the comparisons below can prove that nothing was
        // written, even partly.
        const Store before = store;
        QElapsedTimer timer;
        timer.start();
        const WorkbookLoadResult result = loadWorkbookIntoStore(bytes, store);
        // The two-second bound shows that the size caps end hostile input quickly rather than
        // after reading all of it.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!result.ok());
        QCOMPARE(loaderTexts().wrongFile,
                 QStringLiteral("Указанный Вами файл не является требуемой "
                                "формой статистической отчетности"));
        // Each row's reason must appear in the error, so the test checks which cell or check
        // refused the file, not only that it was refused.
        QVERIFY2(result.error().contains(reason), qPrintable(result.error()));
        // Compares the record and the distribution separately, so a failure shows which part of
        // the store changed.
        QVERIFY(formatstest::sameRecord(store.record, before.record));
        QVERIFY(formatstest::sameDistribution(store.distribution, before.distribution));
    }

    void savedReportRoundTrip_data() {
        QTest::addColumn<QString>("path");
        // An empty path makes the test write a report itself, from the same reference store it
        // later compares against.
        QTest::newRow("written by the program") << QString();
        QTest::newRow("re-saved by another program")
            << kFixtures + QStringLiteral("/reports/report_openpyxl.xlsx");
    }

    // A saved report gives back every answer of B4..B41 (typed numbers as numbers, the
    // marker as the marker), the three choices and every record; the wizard restarts at
    // step 1 showing the pupil count.
    void savedReportRoundTrip() {
        QFETCH(QString, path);
        if (path.isEmpty()) {
            path = dir_.filePath(QStringLiteral("roundtrip.xlsx"));
            QVERIFY(saveWorkbook(buildSavedReport(formatstest::reportStore()), path).ok());
        }
        Store store(russian());
        // The store starts at the result step, so the restart at step 1 can be seen.
        store.record.wizardStep = Step::kResult;
        // Six records: five that the report overwrites, and a sixth beyond the report's count of 5
        // whose values must survive.
        formatstest::setRecords(store, {{1, 1, 1, 10000},
                                        {1, 1, 1, 10000},
                                        {1, 1, 1, 10000},
                                        {1, 1, 1, 10000},
                                        {1, 1, 1, 10000},
                                        {2, 2, 2, 20000}});
        // A normative the report also contains. Keeping 1 shows that the report's results are not
        // loaded.
        store.record.educationNorm = FieldValue::number(1);

        const WorkbookLoadResult result = loadWorkbookFileIntoStore(path, store);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result.value(), LoadedWorkbookKind::SavedReport);
        const InstitutionRecord& r = store.record;
        QCOMPARE(r.institutionName,
                 FieldValue::text(QStringLiteral("дошкольное образовательное учреждение №7")));
        QCOMPARE(r.planningYear, FieldValue::number(2011));
        // reportAnswers gives the value each answer should have after loading. On failure the
        // message shows the answer's name and what was actually loaded.
        for (const auto& a : formatstest::reportAnswers()) {
            QVERIFY2(r[a.answer] == a.loaded,
                     qPrintable(QStringLiteral("%1: %2").arg(
                         QLatin1String(answerInfo(a.answer).name),
                         QString::fromUtf8(QTest::toString(r[a.answer])))));
        }
        const Store written = formatstest::reportStore();
        QCOMPARE(r.flags, written.record.flags);
        QCOMPARE(r.wizardStep, 1);
        QCOMPARE(r.shownText(Answer::PupilCount, store.locale), QStringLiteral("45"));
        // This answer shows no text after loading. So a report can leave a field with nothing to
        // show, which B6's "45" is compared against.
        QCOMPARE(r.shownText(Answer::HeatedWaterVolume, store.locale), QString());
        QCOMPARE(r.educationNorm, FieldValue::number(1));  // the results are not read

        const DistributionTable& t = store.distribution;
        QCOMPARE(t.recordCount, FieldValue::integer(5));
        for (int i = 1; i <= 5; ++i) {
            for (Kind kind :
                 {Kind::AgeClass, Kind::StayMode, Kind::Orientation, Kind::GroupPupilCount}) {
                if (i == 4 && kind == Kind::AgeClass) continue;  // saved without one
                for (int item = 1; item <= kItemCount; ++item) {
                    QVERIFY2(t.cell(i, kind, item) == written.distribution.cell(i, kind, item),
                             qPrintable(QStringLiteral("record %1").arg(i)));
                }
            }
        }
        // Record 4 was saved without an age: it keeps the one it had.
        QCOMPARE(chosenItem(t, 4, Kind::AgeClass), 1);
        // Record 5 was saved with its pupils not entered and must load in that state, not as zero.
        QVERIFY(t.pupilsNotEntered(5));
        // Record 6 lies beyond the loaded count and keeps the age 2 and raw pupils 20000 it
        // started with.
        QCOMPARE(chosenItem(t, 6, Kind::AgeClass), 2);
        QCOMPARE(t.pupils(6), Currency::fromRaw(20000));
    }

    void files() {
        Store store = filledStore();
        const Store before = store;
        // Each refusal must leave the store equal to the snapshot. The same store is reused for
        // every path, so one bad load would spoil all later checks.
        const auto refusedWithStoreKept = [&](const QString& path) {
            const WorkbookLoadResult result = loadWorkbookFileIntoStore(path, store);
            return !result.ok() && formatstest::sameRecord(store.record, before.record) &&
                   formatstest::sameDistribution(store.distribution, before.distribution);
        };
        QVERIFY(refusedWithStoreKept(dir_.filePath(QStringLiteral("missing.xlsx"))));
        // A directory path is refused like a missing file.
        QVERIFY(refusedWithStoreKept(dir_.path()));

        // A file over 20 MiB is refused before it is read.
        QFile big(dir_.filePath(QStringLiteral("big.xlsx")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Only the zip signature is written. resize then extends the file past 21 MiB, so the size
        // alone must decide the refusal.
        big.write("PK\x03\x04");
        QVERIFY(big.resize(21 * 1024 * 1024));
        big.close();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(refusedWithStoreKept(big.fileName()));
        QVERIFY(timer.elapsed() < 2000);

        // After all the refusals, the same store still takes a good load, proving the refused
        // paths left nothing in a bad state.
        const WorkbookLoadResult good =
            loadWorkbookFileIntoStore(kFixtures + QStringLiteral("/statforms/statform.xls"), store);
        QVERIFY2(good.ok(), qPrintable(good.error()));
        QCOMPARE(store.record[Answer::PupilCount], FieldValue::number(120));
    }

  private:
    // Each call saves to a new numbered file, so workbooks built for different data rows never
    // overwrite each other. A failed save only warns, and the loader then gets whatever readAll
    // returns.
    QByteArray bytesOf(const Workbook& book) {
        const QString path = dir_.filePath(QStringLiteral("book%1.xlsx").arg(++files_));
        const Status saved = saveWorkbook(book, path);
        if (!saved.ok()) qWarning("%s", qPrintable(saved.error()));
        return readAll(path);
    }

    QTemporaryDir dir_;
    // Counter that gives each bytesOf file its own name within dir_.
    int files_ = 0;
};

// Runs the tests with a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TestWorkbookLoader)
#include "test_workbookloader.moc"
