// Runs the built normativ-calc on statistical forms and saved reports: the same results as
// the equivalent answers document, the editor's refusal in "error", refused files.

#include "calcprocess.h"
#include "mixedfolder.h"
#include "reports/savedreport.h"
#include "spreadsheet/savexlsx.h"
#include "spreadsheet/workbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace normativ;

using namespace calctest;

namespace {

// The folder given at build time through NORMATIV_FORMAT_FIXTURES; the tests take fixture files
// from its statforms/ and reports/ subfolders.
const QString kFixtures = QStringLiteral(NORMATIV_FORMAT_FIXTURES);
// refusedFiles expects this message on standard error for every refused workbook, whatever the
// reason.
const QString kWrongFile =
    QStringLiteral("Указанный Вами файл не является требуемой формой статистической отчетности");

/// The statistical form fixtures as an answers document: the same answers, choices and
/// records, with the modes given, typed in English or in Russian.
QByteArray fixtureAsDocument(int ownPayroll, int ownServices, bool russian = false) {
    // The two %1 and %2 are replaced in turn with the mode flags by the chained arg() calls.
    // Decimals are typed with a point, which fits the English locale.
    QString document = QStringLiteral(R"({"locale": "en", "PlanningYear": "2010",
        "UseOwnPayrollData": %1, "UseOwnServicesData": %2,
        "answers": {"PupilCount": "120", "GroupCount": "6", "MinTeacherSalary": "15000.5",
            "TeacherPayrollFund": "9800000", "TeacherCompensationFund": "1200000",
            "TeacherIncentiveFund": "850000.25", "MonthsOfOperation": "11",
            "ParentFeePerMonth": "1800", "ServiceStaffPayrollFund": "2500000",
            "ColdWaterVolume": "3500.5", "SewageVolume": "3400", "HotWaterVolume": "1200",
            "HeatedWaterVolume": "800", "HeatEnergyVolume": "950.75", "PriceGrowthPercent": "6.5",
            "ElectricityVolume": "120000", "SecurityAlarmCosts": "36000",
            "FireSafetyCosts": "48000.8", "BuildingArea": "1250.5", "TerritoryCosts": "150000",
            "MovablePropertyCosts": "80000", "InsuranceCosts": "12000",
            "PropertyValueJan1": "15000000", "PropertyValueDec1": "14000000",
            "LandCadastralValue": "9000000", "FoodAndServicesCosts": "3600000",
            "OtherCosts": "250000", "ColdWaterTariff": "25.4", "SewageTariff": "18.2",
            "HotWaterTariff": "110.5", "WaterHeatingTariff": "95", "HeatTariff": "1450.3",
            "ElectricityTariff": "4.25", "RepairCostPerM2": "350", "PropertyTaxRate": "2.2",
            "LandTaxRate": "1.5"},
        "flags": {"SettlementIsVillage": 1, "SettlementIsCity": 0, "KindPreschoolSenior": 0,
                  "KindDevelopmentCentre": 0, "KindOther": 1, "FiveDayWeek": 0, "SixDayWeek": 1},
        "records": [{"age": 1, "stay": 8, "orientation": 1, "pupils": 15},
                    {"age": 2, "stay": 5, "orientation": 2, "pupils": 40},
                    {"age": 3, "stay": 7, "orientation": 4, "pupils": 50},
                    {"age": 3, "stay": 3, "orientation": 5, "pupils": 15}]})")
                           .arg(ownPayroll)
                           .arg(ownServices);
    // Turns the document into Russian typing: the locale becomes "ru" and each quoted
    // "digits.digits" becomes "digits,digits", e.g. "15000.5" becomes "15000,5". Quoted whole
    // numbers such as "120" and the unquoted record pupils do not match and stay as they are.
    if (russian) {
        document.replace(QStringLiteral(R"("locale": "en")"), QStringLiteral(R"("locale": "ru")"));
        document.replace(QRegularExpression(QStringLiteral("\"(\\d+)\\.(\\d+)\"")),
                         QStringLiteral("\"\\1,\\2\""));
    }
    return document.toUtf8();
}

/// A small statistical form: `pupils` pupils in the institution, one record of 10.
Workbook statForm(double pupils) {
    // The first sheet holds the cells the loader reads: EH17, which refusedFiles clears to make a
    // workbook without a marker; the year as text in BI9; and the pupil count in F23. A4 on the
    // second sheet is the count of records (refusedFiles sets it to 43 for "a form of 43
    // records"), and row 7 holds the one record, with 10 in CU7.
    Workbook book;
    Sheet& first = book.addSheet();
    first.setNumber(u"EH17", 11123545);
    first.setText(u"BI9", QStringLiteral("2011"));
    first.setNumber(u"F23", pupils);
    first.setNumber(u"Y23", 1);
    first.setNumber(u"CS23", 12);
    first.setNumber(u"BJ23", 3);
    first.setNumber(u"AR23", 1);
    Sheet& second = book.addSheet();
    second.setNumber(u"A4", 1);
    second.setNumber(u"B7", 3);
    second.setNumber(u"AB7", 5);
    second.setNumber(u"BF7", 1);
    second.setNumber(u"CU7", 10);
    // Sheets three to six are added empty, so the book has six sheets in all.
    for (int i = 3; i <= 6; ++i) book.addSheet();
    return book;
}

}  // namespace

class TestNormativCalcWorkbooks : public QObject {
    Q_OBJECT

  private slots:
    // Checks for the built program once, so a missing build is reported here and not by each test.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
    }

    // Each row gives the fixture file, the command-line options, the UseOwnPayrollData and
    // UseOwnServicesData values these options should set, and the LC_ALL value to run with.
    void formsAsTheirAnswersDocument_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("ownPayroll");
        QTest::addColumn<int>("ownServices");
        QTest::addColumn<QString>("locale");
        const QStringList both{QStringLiteral("--own-services"), QStringLiteral("--own-payroll")};
        QTest::newRow("xlsx, own figures") << "statform.xlsx" << both << 1 << 1 << "C.UTF-8";
        QTest::newRow("xls, own figures") << "statform.xls" << both << 1 << 1 << "C.UTF-8";
        // With a Russian locale the document is typed in Russian (decimal commas), and the form
        // must still give the same output as that document.
        QTest::newRow("xlsx, own figures, Russian user")
            << "statform.xlsx" << both << 1 << 1 << "ru_RU.UTF-8";
        QTest::newRow("xls, no options") << "statform.xls" << QStringList() << 0 << 0 << "C.UTF-8";
        QTest::newRow("xlsx, own payroll only")
            << "statform.xlsx" << QStringList{QStringLiteral("--own-payroll")} << 1 << 0
            << "C.UTF-8";
        QTest::newRow("xls, own services only")
            << "statform.xls" << QStringList{QStringLiteral("--own-services")} << 0 << 1
            << "C.UTF-8";
    }

    // A statistical form gives exactly what its answers typed into a document give: the
    // load, the walk through the wizard and the modes from the options.
    void formsAsTheirAnswersDocument() {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(int, ownPayroll);
        QFETCH(int, ownServices);
        QFETCH(QString, locale);
        // The options come before the file path.
        const Run fromForm =
            run(options + QStringList{kFixtures + QStringLiteral("/statforms/") + file}, locale);
        // The document is built with the modes the options should set, and typed in Russian when
        // the locale starts with "ru".
        const Run fromDocument =
            run({write(QStringLiteral("form.json"),
                       fixtureAsDocument(ownPayroll, ownServices,
                                         locale.startsWith(QLatin1String("ru"))))},
                locale);
        // The form run must write nothing to standard error; then the statuses and the standard
        // output are compared as bytes.
        QVERIFY2(fromForm.err.isEmpty(), fromForm.err.constData());
        QCOMPARE(fromDocument.status, fromForm.status);
        QCOMPARE(fromForm.out, fromDocument.out);
        // Only the row with both own-data modes is also checked against known figures; the other
        // rows rely on matching the document.
        if (ownPayroll == 1 && ownServices == 1) {
            QCOMPARE(fromForm.status, 0);
            const QJsonObject out = QJsonDocument::fromJson(fromForm.out).object();
            // QCOMPARE compares doubles fuzzily, so == is used to demand the exact values.
            QVERIFY(out["education"]["norm"].toDouble() == 179105.98837640416);
            QVERIFY(out["maintenance"]["norm"].toDouble() == 176457.055918032);
            QCOMPARE(out["results"]["Text6"].toString(), QStringLiteral("42667559"));
        }
    }

    // A saved report of the standard record computes as that record does.
    void savedReport() {
        const QString path = dir_.filePath(QStringLiteral("report.xlsx"));
        // Saves a saved report of the standard record, with the given institution name, as an
        // .xlsx file.
        QVERIFY(saveWorkbook(test::report(QStringLiteral("Детский сад №1")), path).ok());

        const Run r = run({path});
        QCOMPARE(r.status, 0);
        const QJsonObject out = QJsonDocument::fromJson(r.out).object();
        QVERIFY(out["education"]["norm"].toDouble() == 184121.85981568324);
        QVERIFY(out["maintenance"]["norm"].toDouble() == 217542.62151211553);
        QCOMPARE(out["results"]["Text6"].toString(), QStringLiteral("18074919"));
        // A run that succeeds has no "error" key at all.
        QVERIFY(!out.contains("error"));
    }

    // A path without '/' names a statForm variant built in editorRefusal; a path with '/' is a
    // fixture file used as it is.
    void editorRefusal_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("records below the pupil count")
            << "below"
            << "Общее количество воспитанников, указанное ранее, больше суммарного "
               "количества воспитанников по группам";
        QTest::newRow("records above the pupil count")
            << "above"
            << "Общее количество воспитанников, указанное ранее, меньше суммарного "
               "количества воспитанников по группам";
        QTest::newRow("no pupil count")
            << "blank"
            << "Не введено общее количество воспитанников ДОУ, необходимо вернуться на первый шаг";
        // A fixture report whose record is incomplete must be refused by the editor check with the
        // incompleteness message.
        QTest::newRow("report with an incomplete record (re-saved by another program)")
            << kFixtures + QStringLiteral("/reports/report_openpyxl.xlsx")
            << "Проверьте правильность и полноту ввода данных";
    }

    // The editor's refusal stops both stages: the results as for refused stages, with
    // the editor's message in "error".
    void editorRefusal() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // Builds the workbook for the short names: "below" gives the form 12 pupils against its
        // record of 10, which yields the "больше" message; "above" and "blank" give 8, which
        // yields "меньше".
        if (!path.contains(QLatin1Char('/'))) {
            Workbook book = statForm(path == QLatin1String("below") ? 12 : 8);
            // "blank" then empties F23 on the first sheet, leaving no pupil count at all.
            if (path == QLatin1String("blank")) book.sheet(1).setValue(u"F23", CellValue());
            path = dir_.filePath(path + QStringLiteral(".xlsx"));
            QVERIFY(saveWorkbook(book, path).ok());
        }
        const Run r = run({path});
        // Exit status 1 marks an editor refusal, unlike status 2 for a refused file or bad usage;
        // here the reason goes to the "error" field of the JSON output, and standard error stays
        // empty.
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.isEmpty());
        const QJsonObject out = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(out["error"].toString(), message);
        // Both stages are reported as refused: no norm, all six results null, buttons false, and
        // no derived or payroll figures.
        QCOMPARE(out["education"]["refused"], QJsonValue(true));
        QVERIFY(out["education"]["norm"].isNull());
        QCOMPARE(out["maintenance"]["refused"], QJsonValue(true));
        for (int n = 1; n <= 6; ++n) {
            QVERIFY(out["results"][QStringLiteral("Text%1").arg(n)].isNull());
        }
        QCOMPARE(out["buttons"], QJsonValue(false));
        QVERIFY(out["derived"].isNull());
        QVERIFY(out["payroll"].isNull());
    }

    // Each row gives the bytes of the file and the cell the error must name; contains("") always
    // holds, so an empty name checks nothing.
    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("named");
        QByteArray good;
        {
            // The real form fixture, read whole so that a row can cut it short.
            QFile f(kFixtures + QStringLiteral("/statforms/statform.xlsx"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            good = f.readAll();
        }
        QTest::newRow("a zip that is not a workbook")
            << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << "";
        // Dropping the last 100 bytes leaves a form that can't be read.
        QTest::newRow("a form cut short") << good.left(good.size() - 100) << "";
        QTest::newRow("a compound file of nothing")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0') << "";
        // Clearing EH17 leaves a valid workbook that must still be refused, with EH17 named.
        Workbook noMarker = statForm(10);
        noMarker.sheet(1).setValue(u"EH17", CellValue());
        QTest::newRow("a workbook without a marker") << packageBytes(noMarker) << "EH17";
        // Setting A4 to 43 must make the file refused, with A4 named in the message.
        Workbook many = statForm(10);
        many.sheet(2).setNumber(u"A4", 43);
        QTest::newRow("a form of 43 records") << packageBytes(many) << "A4";
    }

    // A refused workbook: status 2, nothing on standard output, the loading window's
    // message and the reason on standard error.
    void refusedFiles() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, named);
        // Every row is written under the same name, refused.xlsx, each one overwriting the last.
        const QString path = write(QStringLiteral("refused.xlsx"), contents);
        // --own-payroll is accepted with a workbook (it is refused only with an answers document),
        // so status 2 here comes from the file.
        const Run r = run({QStringLiteral("--own-payroll"), path});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.contains(kWrongFile), r.err.constData());
        QVERIFY2(err.contains(named), r.err.constData());
        QVERIFY(err.contains(QStringLiteral("refused.xlsx")));
    }

    // Each row gives the arguments and a text standard error must contain; "options alone" expects
    // the usage text, which contains "использование".
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        const QString json = QStringLiteral("answers.json");
        QTest::newRow("options with an answers document")
            << QStringList{QStringLiteral("--own-payroll"), json} << "--own-payroll";
        QTest::newRow("an unknown option")
            << QStringList{QStringLiteral("--own-everything"), json} << "--own-everything";
        QTest::newRow("--summary without a file name")
            << QStringList{json, QStringLiteral("--summary")} << "--summary";
        QTest::newRow("options alone")
            << QStringList{QStringLiteral("--own-services")} << "использование";
    }

    void usage() {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        // The document is written for each row, so that a run naming it finds the file.
        write(QStringLiteral("answers.json"), fixtureAsDocument(0, 0));
        // Arguments ending in ".json" are turned into paths in the temporary folder; the others
        // are passed as they are.
        for (QString& a : args) {
            if (a.endsWith(QLatin1String(".json"))) a = dir_.filePath(a);
        }
        const Run r = run(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(QString::fromUtf8(r.err).contains(named), r.err.constData());
    }

  private:
    /// The bytes of `book` as saved.
    QByteArray packageBytes(const Workbook& book) {
        // Saves to the one file package.xlsx, which is overwritten on each call, and returns its
        // bytes. QVERIFY can't be used in a function that returns a value, so failures end the
        // test run with qFatal.
        const QString path = dir_.filePath(QStringLiteral("package.xlsx"));
        if (const Status saved = saveWorkbook(book, path); !saved)
            qFatal("%s", qPrintable(saved.error()));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) qFatal("can't read %s", qPrintable(path));
        return f.readAll();
    }

    // Runs the built program with LC_ALL set to lcAll, C.UTF-8 unless a row gives another locale.
    Run run(const QStringList& args, const QString& lcAll = QStringLiteral("C.UTF-8")) {
        return runCalc(args, localeEnvironment(lcAll));
    }

    QString write(const QString& name, const QByteArray& contents) {
        return writeFile(dir_, name, contents);
    }

    // The temporary folder for every file the tests write; it is removed when the test object is
    // destroyed.
    QTemporaryDir dir_;
};

// A test main without a GUI application, which is all the tests need to run the program and save
// workbooks.
QTEST_GUILESS_MAIN(TestNormativCalcWorkbooks)
#include "test_normativcalc_workbooks.moc"
