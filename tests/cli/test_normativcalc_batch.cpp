// Runs the built normativ-calc on folders and several inputs: the array, its order, the
// "file" and "error" of each item, the exit status, and the summary workbook read back.

#include "batch/batch.h"
#include "batch/batchtexts.h"
#include "batch/summaryworkbook.h"
#include "calcprocess.h"
#include "methodology/defaultmethodology.h"
#include "mixedfolder.h"
#include "reports/savedreport.h"
#include "reports/workbookloader.h"
#include "spreadsheet/openworkbook.h"
#include "spreadsheet/savexlsx.h"
#include "spreadsheet/workbook.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace normativ;

using namespace calctest;

namespace {

// The error text expected for the fifth workbook of the mixed folder, 5-editor.xlsx.
const QString kIncomplete = QStringLiteral("Проверьте правильность и полноту ввода данных");

// An answers document in JSON with three records, in the English locale with decimal points,
// giving pupils both as strings and as a number. Its derived figures must equal those of
// 1-report.xlsx.
QByteArray answersDocument() {
    return R"({"locale": "en", "PlanningYear": "2011", "UseOwnPayrollData": 0,
        "UseOwnServicesData": 0,
        "answers": {"PupilCount": "45", "GroupCount": "3", "MonthsOfOperation": "12",
                    "ParentFeePerMonth": "1500.5"},
        "flags": {"SettlementIsCity": 1, "KindPreschoolSenior": 1, "FiveDayWeek": 1},
        "records": [{"age": 2, "stay": 5, "orientation": 1, "pupils": "12.5"},
                    {"age": 3, "stay": 7, "orientation": 2, "pupils": 20},
                    {"age": 1, "stay": 9, "orientation": 6, "pupils": "12.5"}]})";
}

}  // namespace

// Each test starts the built program through runCalc and checks the Run it returns: standard
// output, standard error and exit status.
class TestNormativCalcBatch : public QObject {
    Q_OBJECT

  private slots:
    // The input folder gets a Cyrillic name so that paths outside ASCII are exercised. It is
    // filled with the five mixed workbooks, and the Russian locale that summaryReadBack needs is
    // prepared here.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
        folder_ = dir_.filePath(QStringLiteral("детские сады"));
        QVERIFY(QDir().mkpath(folder_));
        test::fillMixedFolder(folder_);
        makeRussianLocale();
    }

    // A folder: an item per workbook in byte order of the names, each with its file and,
    // unless computed, its error; exit status 1 as some were refused. The summary written
    // into the folder itself is not taken as an input by the next run.
    void mixedFolder() {
        // The summary path lies inside the scanned folder; the second run below shows it is not
        // picked up as a sixth input.
        const QString summary = folder_ + QStringLiteral("/сводка.xlsx");
        const Run r = run({QStringLiteral("--summary"), summary, folder_});
        QCOMPARE(r.status, 1);
        // Refused inputs are reported in the array, not on standard error.
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        const QJsonArray items = r.items();
        const QStringList names{"1-report.xlsx", "2-statform.xls", "3-refused.xlsx", "4-wrong.xlsx",
                                "5-editor.xlsx"};
        QCOMPARE(items.size(), names.size());
        for (int i = 0; i < items.size(); ++i) {
            // Files come in byte order of their names, and each path is the folder as passed
            // joined with a slash.
            QCOMPARE(items[i]["file"].toString(), folder_ + QLatin1Char('/') + names[i]);
        }
        QVERIFY(!items[0].toObject().contains("error"));
        QVERIFY(!items[1].toObject().contains("error"));
        QCOMPARE(items[2]["error"].toString(),
                 QStringLiteral("неверный ввод: количество групп — не введено"));
        QCOMPARE(items[2]["results"]["Text2"].toString(), QStringLiteral("неверный ввод"));
        // A workbook that cannot be read gets the loader's wrong-file text followed by a detail in
        // parentheses, and, as the key check next shows, no results.
        QVERIFY2(items[3]["error"].toString().startsWith(loaderTexts().wrongFile + " ("),
                 qPrintable(items[3]["error"].toString()));
        QCOMPARE(items[3].toObject().keys(), (QStringList{"error", "file"}));
        QCOMPARE(items[4]["error"].toString(), kIncomplete);

        // Each item is the document its file gives alone (with "file" and "error").
        QJsonObject alone =
            QJsonDocument::fromJson(run({items[0]["file"].toString()}).out).object();
        alone.insert("file", items[0]["file"]);
        QCOMPARE(items[0].toObject(), alone);
        alone = QJsonDocument::fromJson(run({items[2]["file"].toString()}).out).object();
        alone.insert("file", items[2]["file"]);
        alone.insert("error", items[2]["error"]);
        QCOMPARE(items[2].toObject(), alone);

        // Byte-identical output on a rerun, with the summary now present in the folder, shows that
        // the summary target is left out of the inputs.
        const Run again = run({QStringLiteral("--summary"), summary, folder_});
        QCOMPARE(again.out, r.out);
        // Removed so that later runs over the folder, such as summaryReadBack whose summary goes
        // elsewhere, still see five inputs.
        QVERIFY(QFile::remove(summary));
    }

    // The summary workbook, written under a Russian C locale (a decimal comma), read back
    // with our reader: a row per input, the figures of the computed ones exactly as the
    // JSON gives them, the totals over the computed rows only, the status texts.
    void summaryReadBack() {
        const QString summary = dir_.filePath(QStringLiteral("summary.xlsx"));
        // Run under ru_RU.UTF-8, so a decimal comma printed by the C library would reach the file
        // if the writer used it; the status is 1 again because three inputs are refused.
        const Run r = run({QStringLiteral("--summary"), summary, folder_}, russianEnvironment());
        QCOMPARE(r.status, 1);
        const QJsonArray items = r.items();
        QCOMPARE(items.size(), 5);
        QFile file(summary);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The workbook is opened from its bytes with the project's own reader.
        const auto book = openWorkbook(file.readAll());
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book->sheetCount(), 1);
        QCOMPARE(book->sheetName(1), batchTexts().summarySheet);

        using namespace summary;
        const auto cell = [&](int row, int column) { return book->cell(1, row, column); };
        // Row 1 holds headers, and the inputs follow from kFirstInputRow in the array's order.
        QCOMPARE(cell(1, kFileColumn), CellValue::text(QStringLiteral("Файл")));
        double pupils = 0;
        double groups = 0;
        double education = 0;
        double maintenance = 0;
        double total = 0;
        for (int i = 0; i < items.size(); ++i) {
            const int row = kFirstInputRow + i;
            const QJsonObject item = items[i].toObject();
            QCOMPARE(cell(row, kFileColumn).toText(),
                     QFileInfo(item["file"].toString()).fileName());
            const QString error = item["error"].toString();
            QCOMPARE(cell(row, kStatusColumn).toText(),
                     error.isEmpty() ? QStringLiteral("рассчитано") : error);
            // A refused row has its status equal to the error and every figure column from pupils
            // to total subsidy blank.
            if (!error.isEmpty()) {
                for (int column = kPupilsColumn; column <= kTotalSubsidyColumn; ++column) {
                    QVERIFY(cell(row, column).isEmpty());
                }
                continue;
            }
            const QJsonObject derived = item["derived"].toObject();
            // Norms and subsidies must equal the JSON numbers with ==, not within a tolerance, so
            // the numbers written to the sheet must read back to the same doubles.
            const std::pair<int, double> figures[] = {
                {kEducationNormColumn, item["education"]["norm"].toDouble()},
                {kMaintenanceNormColumn, item["maintenance"]["norm"].toDouble()},
                {kTotalNormColumn, derived["TotalNorm"].toDouble()},
                {kEducationSubsidyColumn, derived["EducationSubsidy"].toDouble()},
                {kMaintenanceSubsidyColumn, derived["MaintenanceSubsidy"].toDouble()},
                {kTotalSubsidyColumn, derived["TotalSubsidy"].toDouble()}};
            for (const auto& [column, value] : figures) {
                QVERIFY2(cell(row, column).toNumber() == value,
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
            }
            // Pupils and groups are summed from the sheet and the three subsidies from the JSON,
            // so the totals row is checked against both.
            pupils += cell(row, kPupilsColumn).toNumber();
            groups += cell(row, kGroupsColumn).toNumber();
            education += figures[3].second;
            maintenance += figures[4].second;
            total += figures[5].second;
        }
        // Row 2 is 1-report.xlsx with 45 pupils and row 3 the statistical form with 120; the
        // totals row adds only these two computed rows: 45 + 120 = 165.
        QCOMPARE(cell(2, kInstitutionColumn), CellValue::text(QStringLiteral("Детский сад №1")));
        QCOMPARE(cell(2, kYearColumn), CellValue::number(2011));
        QCOMPARE(cell(2, kPupilsColumn), CellValue::number(45));
        QCOMPARE(cell(3, kPupilsColumn), CellValue::number(120));  // the statistical form
        QCOMPARE(cell(4, kInstitutionColumn), CellValue::text(QStringLiteral("Детский сад №3")));

        // The totals row directly follows the last input row: with five items, kFirstInputRow + 5.
        const int totals = kFirstInputRow + static_cast<int>(items.size());
        QCOMPARE(cell(totals, kFileColumn), CellValue::text(QStringLiteral("Итого")));
        QCOMPARE(cell(totals, kPupilsColumn), CellValue::number(165));
        QCOMPARE(cell(totals, kPupilsColumn).toNumber(), pupils);
        QCOMPARE(cell(totals, kGroupsColumn).toNumber(), groups);
        QVERIFY(cell(totals, kEducationSubsidyColumn).toNumber() == education);
        QVERIFY(cell(totals, kMaintenanceSubsidyColumn).toNumber() == maintenance);
        QVERIFY(cell(totals, kTotalSubsidyColumn).toNumber() == total);
        // The totals status counts the computed inputs out of all of them.
        QCOMPARE(cell(totals, kStatusColumn),
                 CellValue::text(QStringLiteral("рассчитано: 2 из 5")));
        // One blank row, then the methodology line two rows below the totals.
        QVERIFY(cell(totals + 1, kFileColumn).isEmpty());
        // The example's fingerprint, checked with sha256sum in the methodology's tests.
        QCOMPARE(cell(totals + 2, kFileColumn),
                 CellValue::text(QStringLiteral(
                     "Методика расчета: пример (встроенная) (отпечаток 876c1dbf987d)")));
    }

    // Several arguments: items in argument order, a folder's files joined to its path as
    // given, a file as given; the modes apply to the workbooks and refuse the document.
    void severalArguments() {
        // Inputs are one file, the same folder with a trailing slash, a missing file and the JSON
        // document, giving 1 + 5 + 1 + 1 = 8 items in that order.
        const QString document = write(QStringLiteral("answers.json"), answersDocument());
        const QString good = folder_ + QStringLiteral("/1-report.xlsx");
        const QString missing = dir_.filePath(QStringLiteral("нет такого.xlsx"));
        Run r = run({good, folder_ + QLatin1Char('/'), missing, document});
        QCOMPARE(r.status, 1);
        const QJsonArray items = r.items();
        QCOMPARE(items.size(), 8);
        QCOMPARE(items[0]["file"].toString(), good);
        // Item 1, the folder's first file, has the same path as item 0: the trailing slash is not
        // doubled when the file name is joined.
        QCOMPARE(items[1]["file"].toString(), good);
        QCOMPARE(items[5]["file"].toString(), folder_ + QStringLiteral("/5-editor.xlsx"));
        QCOMPARE(items[6]["file"].toString(), missing);
        // A missing file becomes an item with an error rather than a usage failure, so the status
        // is 1, not 2.
        QCOMPARE(items[6]["error"].toString(), QStringLiteral("файл не найден"));
        QCOMPARE(items[7]["file"].toString(), document);
        QVERIFY(!items[7].toObject().contains("error"));
        QCOMPARE(items[7]["derived"], items[0]["derived"]);

        // With both inputs computed the status is 0.
        r = run({good, document});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.items().size(), 2);

        // A mode option applies to the workbook, while the JSON document refuses it and names the
        // option in its error, so the status is 1.
        r = run({QStringLiteral("--own-payroll"), good, document});
        QCOMPARE(r.status, 1);
        const QJsonArray withModes = r.items();
        QVERIFY(!withModes[0].toObject().contains("error"));
        QVERIFY2(withModes[1]["error"].toString().contains("--own-payroll"),
                 qPrintable(withModes[1]["error"].toString()));
    }

    // One file with --summary: the document it has always printed, and a summary of one.
    void oneFileWithSummary() {
        const QString good = folder_ + QStringLiteral("/1-report.xlsx");
        const QString summary = dir_.filePath(QStringLiteral("one.xlsx"));
        // The --summary=FILE form is accepted as well as the separate argument.
        const Run r = run({QStringLiteral("--summary=") + summary, good});
        QCOMPARE(r.status, 0);
        // Adding --summary leaves standard output for a single file unchanged.
        QCOMPARE(r.out, run({good}).out);
        QFile file(summary);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto book = openWorkbook(file.readAll());
        QVERIFY(book.ok());
        // A summary of one input has the file name on A2 and the totals label directly on A3.
        QCOMPARE(book->cell(1, u"A2"), CellValue::text(QStringLiteral("1-report.xlsx")));
        QCOMPARE(book->cell(1, u"A3"), CellValue::text(QStringLiteral("Итого")));
    }

    // Slow inputs (large workbooks) among fast ones (missing files, small wrong ones): the
    // threads finish them out of order, yet the array, the exit status and the summary's
    // rows are those of the same inputs computed on one thread, byte for byte.
    void slowAndFastMixed() {
        QTemporaryDir mixed;
        QVERIFY(mixed.isValid());
        // A report workbook enlarged with a 600 by 100 sheet of numbers, 60000 cells, so that it
        // loads more slowly than the other inputs.
        Workbook large = test::report(QStringLiteral("Детский сад №7"));
        Sheet& filler = large.addSheet(QStringLiteral("Данные"));
        for (int row = 1; row <= 600; ++row) {
            for (int column = 1; column <= 100; ++column) filler.setNumber(row, column, row * 0.5);
        }
        const QString slow = mixed.filePath(QStringLiteral("large.xlsx"));
        QVERIFY(saveWorkbook(large, slow).ok());
        // A file with a workbook extension whose bytes are not a workbook, refused quickly.
        const QString wrong = writeFile(mixed, QStringLiteral("wrong.xlsx"), "not a workbook");
        QStringList args;
        // Three blocks of the slow file, the good report, then six pairs of a distinct missing
        // file and the wrong file: 14 inputs per block, 42 in all.
        for (int block = 0; block < 3; ++block) {
            args << slow << folder_ + QStringLiteral("/1-report.xlsx");
            for (int i = 0; i < 6; ++i) {
                args << mixed.filePath(QStringLiteral("missing-%1-%2.xlsx").arg(block).arg(i))
                     << wrong;
            }
        }
        const QString summaryPath = mixed.filePath(QStringLiteral("summary.xlsx"));
        const Run r = run(QStringList{QStringLiteral("--summary"), summaryPath} + args);

        // The reference run happens in this process with the default methodology and the same
        // C.UTF-8 locale that run() gives the program. It uses one thread, so results come in
        // input order.
        CalcModes modes;
        modes.methodology = loadDefaultMethodology()->methodology;
        const auto serial = calculateInputs(normativ::expandInputs(args, summaryPath), modes,
                                            QLocale(QStringLiteral("C.UTF-8")), 1);
        // The document and exit status must match the reference byte for byte, even though threads
        // finish in other orders.
        QCOMPARE(r.out, batchDocument(serial));
        QCOMPARE(r.status, batchExitStatus(serial));
        QVERIFY2(r.err.isEmpty(), r.err.constData());

        const auto book = openWorkbook(readAll(summaryPath));
        QVERIFY2(book.ok(), qPrintable(book.error()));
        // No argument is a folder, so row kFirstInputRow + i of the summary belongs to args[i].
        for (int i = 0; i < args.size(); ++i) {
            const int row = summary::kFirstInputRow + i;
            QCOMPARE(book->cell(1, row, summary::kFileColumn).toText(),
                     QFileInfo(args[i]).fileName());
            QCOMPARE(book->cell(1, row, summary::kStatusColumn).toText(), serial[i].row.status);
        }
    }

    // Each row lists the arguments and a fragment that standard error must contain.
    void badUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        const QString good = QStringLiteral("GOOD");
        QTest::newRow("--summary without a file name")
            << QStringList{good, "--summary"} << "--summary";
        QTest::newRow("--summary twice")
            << QStringList{"--summary", "a.xlsx", "--summary=b.xlsx", good} << "дважды";
        QTest::newRow("an unknown option") << QStringList{"--all", good} << "--all";
        QTest::newRow("no input") << QStringList{"--own-payroll"} << "использование";
        // Even with two valid inputs, a summary path that can't be written makes the whole run a
        // usage failure.
        QTest::newRow("a summary that can't be written")
            << QStringList{"--summary", "/nonexistent-folder/s.xlsx", good, good} << "s.xlsx";
    }

    // Bad usage, or a summary that can't be written: status 2 and nothing on standard
    // output, whatever the inputs would give.
    void badUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        // Every GOOD argument becomes the path of 1-report.xlsx in the folder.
        args.replaceInStrings(QStringLiteral("GOOD"), folder_ + QStringLiteral("/1-report.xlsx"));
        const Run r = run(args);
        // Status 2 comes with empty standard output: no partial array is printed.
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(QString::fromUtf8(r.err).contains(named), r.err.constData());
    }

  private:
    // Returns empty bytes when the file can't be opened.
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An empty environment selects the default, the C.UTF-8 environment from localeEnvironment, so
    // an empty environment itself can't be passed through.
    Run run(const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment()) {
        return runCalc(args, environment.isEmpty() ? localeEnvironment(QStringLiteral("C.UTF-8"))
                                                   : environment);
    }

    // Writes into the test's temporary directory and returns the new file's path.
    QString write(const QString& name, const QByteArray& contents) {
        return writeFile(dir_, name, contents);
    }

    // A Russian C locale for the program (a decimal comma for printf, which the
    // spreadsheet writer would otherwise put into the file): generated with localedef
    // when the system has none.
    void makeRussianLocale() {
        // locale -a lists the installed locales; the list is lowercased before looking for
        // ru_ru.utf8, and the check waits at most 10 seconds.
        QProcess check;
        check.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        if (check.waitForFinished(10000) &&
            check.readAllStandardOutput().toLower().contains("ru_ru.utf8")) {
            return;
        }
        // Otherwise the locale is compiled from its ru_RU source with the UTF-8 charset into
        // locales_, waiting up to a minute.
        QProcess localedef;
        localedef.start(
            QStringLiteral("localedef"),
            {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
             QStringLiteral("UTF-8"), locales_.filePath(QStringLiteral("ru_RU.UTF-8"))});
        // On failure localePath_ stays empty, and the summary is then written under the C locale,
        // as the warning says.
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
            qWarning("no Russian C locale: the summary is written under the C locale");
            return;
        }
        // Set only on success, and russianEnvironment adds LOCPATH only when it is set.
        localePath_ = locales_.path();
    }

    QProcessEnvironment russianEnvironment() const {
        // Starts from the full system environment, unlike run's default, and then forces LC_ALL.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        // LOCPATH makes the C library look for the locale compiled in makeRussianLocale.
        if (!localePath_.isEmpty()) env.insert(QStringLiteral("LOCPATH"), localePath_);
        return env;
    }

    // Holds the input folder, the summaries and the answers document, and is removed with the test
    // object.
    QTemporaryDir dir_;
    // Holds the locale compiled by makeRussianLocale.
    QTemporaryDir locales_;
    // Empty unless a locale was compiled.
    QString localePath_;
    // Set in initTestCase and used by every test.
    QString folder_;
};

QTEST_GUILESS_MAIN(TestNormativCalcBatch)
#include "test_normativcalc_batch.moc"
