/*
 * Checks the problem lists that educationInputProblems and maintenanceInputProblems return for a
 * store. Each row starts from the standard or own-data record in a Russian store and applies one
 * change. Each list's texts are joined with ", " and compared with the expected Russian string,
 * where an empty string means no problems. A separate slot checks that the short names of the
 * answers in the answer table are distinct and non-empty.
 */
#include "calc/inputcheck.h"
#include "calctesthelpers.h"

#include <QtTest>
#include <functional>

using namespace normativ;
using namespace calctest;

namespace {

// An empty list joins to an empty string, which is what the rows without problems expect.
QString joined(const std::vector<InputProblem>& problems) {
    QStringList texts;
    for (const InputProblem& p : problems) texts << p.text();
    return texts.join(QStringLiteral(", "));
}

}  // namespace

/// The reasons a refusal names, one per answer, in answer order.
class TestInputCheck : public QObject {
    Q_OBJECT
  private slots:
    void problems_data();
    void problems();
    void everyAnswerHasAName();
};

using Change = std::function<void(Store&)>;
// A std::function column needs this declaration before QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Change)

void TestInputCheck::problems_data() {
    QTest::addColumn<bool>("ownData");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("education");
    QTest::addColumn<QString>("maintenance");
    // Builds a Change that stores one typed answer through the same rule as setAnswers.
    auto answer = [](Answer a, const char* text) {
        return Change([a, text](Store& s) { setAnswers(s, {{a, text}}); });
    };
    QTest::newRow("usable") << false << Change([](Store&) {}) << ""
                            << "";
    // An empty typed group count is reported as not entered, in both lists.
    QTest::newRow("groups not entered")
        << false << answer(Answer::GroupCount, "") << "количество групп — не введено"
        << "количество групп — не введено";
    // A payroll fund of 0 names the value 0 rather than "not entered".
    QTest::newRow("payroll fund 0") << true << answer(Answer::TeacherPayrollFund, "0")
                                    << "фонд оплаты труда педагогических работников — 0"
                                    << "фонд оплаты труда педагогических работников — 0";
    // Clearing both settlement flags produces a single settlement problem, not one per flag. The
    // non-numeric months text "x" is reported as not entered.
    QTest::newRow("several, in answer order")
        << false << Change([](Store& s) {
               s.record[Answer::PupilCount] = FieldValue();
               s.record[Flag::SettlementIsVillage] = FieldValue();
               s.record[Flag::SettlementIsCity] = FieldValue();
               setAnswers(s, {{Answer::MonthsOfOperation, "x"}});
           })
        << "количество воспитанников — не введено, тип населенного пункта — не выбран, "
           "количество месяцев работы — не введено"
        << "количество воспитанников — не введено, тип населенного пункта — не выбран, "
           "количество месяцев работы — не введено";
    // Education accepts 2,5 groups, while maintenance demands a whole number from 1.
    QTest::newRow("fractional groups: maintenance only")
        << false << answer(Answer::GroupCount, "2,5") << ""
        << "количество групп — не целое число от 1";
    // Tariffs are checked only on the own-data way, so only maintenance names the missing heat
    // tariff.
    QTest::newRow("own data: a tariff not entered") << true << answer(Answer::HeatTariff, "") << ""
                                                    << "тариф на тепловую энергию — не введено";
    QTest::newRow("standard way: a tariff not entered is not used")
        << false << answer(Answer::HeatTariff, "") << ""
        << "";
    // A record whose pupil text is "?" is reported with its record number, here 2, in both lists.
    QTest::newRow("a record without pupils")
        << false
        << Change([](Store& s) { s.distribution.storePupilText(2, QStringLiteral("?"), s.locale); })
        << "количество воспитанников в записи 2 — не введено"
        << "количество воспитанников в записи 2 — не введено";
}

void TestInputCheck::problems() {
    QFETCH(bool, ownData);
    QFETCH(Change, change);
    QFETCH(QString, education);
    QFETCH(QString, maintenance);
    Store store(russian());
    // The row's ownData flag chooses the starting record before its change is applied.
    if (ownData)
        fillOwnDataRecord(store);
    else
        fillStandardRecord(store);
    change(store);
    QCOMPARE(joined(educationInputProblems(store)), education);
    QCOMPARE(joined(maintenanceInputProblems(store)), maintenance);
}

// Names go into a set, which drops duplicates. The test expects kAnswerCount distinct names and no
// empty one.
void TestInputCheck::everyAnswerHasAName() {
    QSet<QString> names;
    for (const AnswerDescriptor& info : answerTable()) names.insert(answerShortName(info.answer));
    QCOMPARE(names.size(), kAnswerCount);
    QVERIFY(!names.contains(QString()));
}

QTEST_GUILESS_MAIN(TestInputCheck)
#include "test_inputcheck.moc"
