// One input to its outcome (status, error text, summary row), folders to inputs, many
// inputs in parallel, and the summary workbook: the library normativ-calc is made of.

#include "batch/batch.h"
#include "batch/batchtexts.h"
#include "batch/calcinput.h"
#include "batch/summaryworkbook.h"

#include "mixedfolder.h"

#include "reports/savedreport.h"
#include "reports/workbookloader.h"
#include "spreadsheet/savexlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace normativ;

namespace {

// Every calculation in these tests gets this locale, so all status texts and error texts are
// compared against Russian strings, even though the record declares "en" as its own locale.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
// Root of the fixture workbooks, taken from the NORMATIV_FORMAT_FIXTURES macro, which has to be
// defined when this file is compiled.
const QString kFixtures = QStringLiteral(NORMATIV_FORMAT_FIXTURES);

/// The standard record of 45 pupils typed in English, with `answers` and `extra`
/// members spliced in.
QByteArray document(const QByteArray& answers = {}, const QByteArray& extra = {},
                    int ownPayroll = 0) {
    // `extra` goes right after PlanningYear as more top-level members, so it must end with a comma
    // (as in `"Region": "north",`). `answers` replaces the '@' after TeacherIncentiveFund, so it
    // must start with a comma, as withGroups' output does.
    QByteArray json = R"({"locale": "en", "PlanningYear": "2011", )" + extra +
                      R"( "InstitutionName": "Детский сад №5", "UseOwnPayrollData": )" +
                      QByteArray::number(ownPayroll) + R"(, "UseOwnServicesData": 0,
        "answers": {"PupilCount": "45", "MonthsOfOperation": "12", "ParentFeePerMonth": "1500.5",
                    "MinTeacherSalary": "8700", "TeacherPayrollFund": "8700",
                    "TeacherCompensationFund": "0", "TeacherIncentiveFund": "0" @},
        "flags": {"SettlementIsCity": 1, "KindPreschoolSenior": 1, "FiveDayWeek": 1},
        "records": [{"age": 2, "stay": 5, "orientation": 1, "pupils": "12.5"},
                    {"age": 3, "stay": 7, "orientation": 2, "pupils": 20},
                    {"age": 1, "stay": 9, "orientation": 6, "pupils": "12.5"}]})";
    // With empty `answers` the placeholder simply disappears, and the record has no GroupCount at
    // all. The "a cause of both stages told once" row relies on this.
    return json.replace('@', answers);
}

// Builds the GroupCount answer, with a leading comma because it follows the last member of
// "answers". The rows pass the quoted values "3" (complete), "" (empty), "2.5" (not whole) and
// "NotEntered".
QByteArray withGroups(const QByteArray& groups = R"("3")") {
    return R"(, "GroupCount": )" + groups;
}

}  // namespace

class TestCalcInput : public QObject {
    Q_OBJECT

  private slots:
    // Columns: the input's bytes, and whether the payroll and services modes count as given on the
    // command line. Then the expected status (0 computed, 1 refused with a document, 2 no
    // document), the full error, and a fragment that the single-input message must contain; the
    // fragment is checked only for status 2.
    void outcomes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("modesGiven");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");  // part of the single-file message

        const QString invalid = QStringLiteral("неверный ввод: ");
        const QString documentError = QStringLiteral("неверный документ ответов: ");
        // GroupCount "3" completes the record, so there is no error text at all.
        QTest::newRow("computed") << document(withGroups()) << false << 0 << ""
                                  << "";
        // Without GroupCount the missing group count is a cause in both stages, yet the expected
        // error names it only once.
        QTest::newRow("a cause of both stages told once")
            << document() << false << 1 << invalid + "количество групп — не введено"
            << "";
        // With own payroll data switched on and the payroll fund set to 0, there are two causes.
        // The group count is listed first even though GroupCount is spliced in after the payroll
        // fund in the JSON, so "answer order" is not member order.
        QTest::newRow("causes of both stages in answer order")
            << document(withGroups(R"("")"), {}, 1)
                   .replace(R"("TeacherPayrollFund": "8700")", R"("TeacherPayrollFund": "0")")
            << false << 1
            << invalid +
                   "количество групп — не введено, фонд оплаты труда педагогических "
                   "работников — 0"
            << "";
        // 2.5 groups is refused by the maintenance stage alone, with the "not a whole number from
        // 1" cause.
        QTest::newRow("a cause of the maintenance stage only")
            << document(withGroups(R"("2.5")")) << false << 1
            << invalid + "количество групп — не целое число от 1"
            << "";
        // A parent fee that does not parse as a number is treated like an unentered answer (status
        // 1), not as a broken document.
        QTest::newRow("the parent fee not a number")
            << document(withGroups()).replace(R"("1500.5")", R"("полторы тысячи")") << false << 1
            << invalid + "родительская плата — не введено"
            << "";
        // A minimum salary of 1e307 with own payroll data drives both norms out of the number
        // range. Each norm gets its own cause, and the status stays 1.
        QTest::newRow("results beyond the range of numbers")
            << document(withGroups(), {}, 1)
                   .replace(R"("MinTeacherSalary": "8700")", R"("MinTeacherSalary": "1e307")")
            << false << 1
            << invalid +
                   "норматив по обучению — результат вне допустимого диапазона, норматив по "
                   "содержанию — результат вне допустимого диапазона"
            << "";
        // An unknown top-level member makes the whole document unusable (status 2). The fragment
        // checks that the cause reaches the single-input message.
        QTest::newRow("unknown field") << document(withGroups(), R"("Region": "north",)") << false
                                       << 2 << documentError + "неизвестное поле «Region»"
                                       << "неизвестное поле «Region»";
        // PlanningYear accepts only the three quoted years, so "2013" is a document error naming
        // them.
        QTest::newRow("a planning year out of range")
            << document(withGroups()).replace(R"("2011")", R"("2013")") << false << 2
            << documentError + "PlanningYear: ожидается \"2010\", \"2011\" или \"2012\""
            << "ожидается \"2010\"";
        // Cutting the bytes to 40 leaves invalid JSON; the reported position 40 is the end of what
        // remains.
        QTest::newRow("a document cut short")
            << document(withGroups()).left(40) << false << 2
            << documentError + "не документ JSON (ошибка в позиции 40)"
            << "не документ JSON";
        // Command-line modes together with an answers document are a usage error (status 2,
        // usageError set), because the document carries UseOwnPayrollData and UseOwnServicesData
        // itself.
        QTest::newRow("the modes with a document")
            << document(withGroups()) << true << 2
            << "параметры --own-payroll и --own-services относятся только к книгам: документ "
               "ответов задает свои режимы (UseOwnPayrollData, UseOwnServicesData)"
            << "относятся только к книгам";
        // Plain text is neither a workbook nor JSON. The loader's wrong-file text is followed by
        // the reason in parentheses.
        QTest::newRow("neither a workbook nor a document")
            << QByteArray("Отчет за 2011 год\n") << false << 2
            << loaderTexts().wrongFile +
                   " (файл не является книгой электронных таблиц (.xlsx или .xls))"
            << loaderTexts().wrongFile + " (файл не является книгой";
        // Zero bytes get their own reason rather than the generic one for a file that is not a
        // workbook.
        QTest::newRow("an empty file")
            << QByteArray() << false << 2 << loaderTexts().wrongFile + " (файл пуст)"
            << loaderTexts().wrongFile + " (файл пуст)";
    }

    // Each input's status, its Russian error for a batch, and the message a single input
    // prints on standard error: the same error after the path.
    void outcomes() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, modesGiven);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, message);
        CalcModes modes;
        // One flag sets both `given` and `ownPayroll`; only the row with modesGiven true expects
        // usageError.
        modes.given = modes.ownPayroll = modesGiven;
        // The bytes are passed in directly, so "in/answers.json" need not exist. The row shows
        // only the base name, while the batch item and the message keep the full path.
        const InputOutcome out =
            calculateInputBytes(QStringLiteral("in/answers.json"), bytes, modes, kRussian);
        QCOMPARE(static_cast<int>(out.status), status);
        QCOMPARE(out.error, error);
        QCOMPARE(out.row.fileName, QStringLiteral("answers.json"));
        // The summary row's status column holds the computed text on success and otherwise exactly
        // the error text.
        QCOMPARE(out.row.status, status == 0 ? batchTexts().computed : error);
        QCOMPARE(out.row.figures.has_value(), status == 0);
        // Only unusable inputs (status 2) lack a document; refused inputs still carry one.
        QCOMPARE(out.document.isEmpty(), status == 2);
        QCOMPARE(out.usageError, modesGiven);
        if (status == 2) {
            // For status 2 the single-input message is the path, a colon and a space, then the
            // error.
            QVERIFY2(out.message().startsWith(QStringLiteral("in/answers.json: ")),
                     qPrintable(out.message()));
            QVERIFY2(out.message().contains(message), qPrintable(out.message()));
        } else {
            // Where a document exists, its "buttons" member is true only for a computed input.
            QCOMPARE(out.document.value(QStringLiteral("buttons")).toBool(), status == 0);
        }
        const QJsonObject item = out.batchItem();
        QCOMPARE(item.value(QStringLiteral("file")).toString(), QStringLiteral("in/answers.json"));
        // The batch item has an "error" member only when the input was not computed. A missing
        // member reads as an empty string, which matches the empty error of the computed row.
        QCOMPARE(item.contains(QStringLiteral("error")), status != 0);
        QCOMPARE(item.value(QStringLiteral("error")).toString(), error);
    }

    // A computed input's row holds the figures of its document, unrounded, and the
    // institution and year of the record.
    void computedRow() {
        const InputOutcome out =
            calculateInputBytes(QStringLiteral("a.json"), document(withGroups()), {}, kRussian);
        QVERIFY(out.row.figures);
        const SummaryRow::Figures& f = *out.row.figures;
        const QJsonObject derived = out.document.value(QStringLiteral("derived")).toObject();
        QCOMPARE(out.row.institution, QStringLiteral("Детский сад №5"));
        QCOMPARE(out.row.year, QStringLiteral("2011"));
        QCOMPARE(f.pupils, 45.0);
        QCOMPARE(f.groups, 3.0);
        // These are exact double comparisons: the row must keep the unrounded figures, so any
        // rounding before it is stored fails here.
        QVERIFY(f.educationNorm == 184121.85981568324);
        QVERIFY(f.maintenanceNorm == 217542.62151211553);
        // The total norm and the subsidies must be bit-for-bit the values under the document's
        // "derived" member.
        QVERIFY(f.totalNorm == derived.value(QStringLiteral("TotalNorm")).toDouble());
        QVERIFY(f.educationSubsidy == derived.value(QStringLiteral("EducationSubsidy")).toDouble());
        QVERIFY(f.maintenanceSubsidy ==
                derived.value(QStringLiteral("MaintenanceSubsidy")).toDouble());
        QVERIFY(f.totalSubsidy == 18074901.659750946);
    }

    // The error column is a prefix of the expected error; it is empty for a computed workbook.
    void workbooks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("statistical form (.xls)")
            << kFixtures + "/statforms/statform.xls" << 0 << "";
        // For a refused report the batch error is the editor's own message, which also appears
        // whole as the document's "error" member.
        QTest::newRow("report with an incomplete record: the editor's message")
            << kFixtures + "/reports/report_openpyxl.xlsx" << 1
            << "Проверьте правильность и полноту ввода данных";
        QTest::newRow("a workbook of another program: the loader's message")
            << kFixtures + "/workbooks/other_program.xlsx" << 2 << loaderTexts().wrongFile;
        // dir_ is a fresh temporary folder, so nothing named missing.xlsx exists in it.
        QTest::newRow("no such file")
            << dir_.filePath(QStringLiteral("missing.xlsx")) << 2 << "файл не найден";
        // The temporary folder itself is passed as if it were a file.
        QTest::newRow("a folder") << dir_.path() << 2 << "это папка";
    }

    // Workbooks and paths: the loader's, the editor's or our own message.
    void workbooks() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Unlike calculateInputBytes, this reads the path itself, so a missing file or a folder is
        // reported by the calculation.
        const InputOutcome out = calculateInput(path, {}, kRussian);
        QCOMPARE(static_cast<int>(out.status), status);
        QCOMPARE(out.error.isEmpty(), error.isEmpty());
        // Only the start of the error is compared, since the loader's text may be followed by
        // details in parentheses.
        QVERIFY2(out.error.startsWith(error, Qt::CaseSensitive) || error.isEmpty(),
                 qPrintable(out.error));
        QCOMPARE(out.file, path);
        if (status == 1) {
            // For a refused workbook the document's "error" member equals the expected text
            // exactly, not just as a prefix.
            QCOMPARE(out.document.value(QStringLiteral("error")).toString(), error);
        }
    }

    void expandInputs_data() {
        QTest::addColumn<QStringList>("names");  // files created in the folder
        QTest::addColumn<QStringList>("listed");
        // By the bytes of the UTF-8 names: capitals before small letters, and U+FF21
        // (EF BC A1) before U+1F600 (F0 9F 98 80), which UTF-16 order would reverse.
        QTest::newRow("byte order")
            << QStringList{"b.xlsx", "a.xls", "Z.xlsx", "я.xlsx", "Ａ.xlsx", "😀.xlsx"}
            << QStringList{"Z.xlsx", "a.xls", "b.xlsx", "я.xlsx", "Ａ.xlsx", "😀.xlsx"};
        // Only .xlsx and .xls endings are accepted, in any letter case. .xlsm, a trailing .bak,
        // .txt and a name starting with a dot are all left out.
        QTest::newRow("endings in any case, nothing else")
            << QStringList{"c.XLSX", "d.Xls", "notes.txt", "e.xlsm", "f.xlsx.bak", ".hidden.xlsx"}
            << QStringList{"c.XLSX", "d.Xls"};
        // The summary path handed to expandInputs is never listed, even though it ends in .xlsx.
        QTest::newRow("the summary being written is left out")
            << QStringList{"a.xlsx", "summary.xlsx", "z.xlsx"} << QStringList{"a.xlsx", "z.xlsx"};
        // "name->target" is a symbolic link: one to a file is listed, one to nothing, to a
        // folder or to the summary is not.
        QTest::newRow("links") << QStringList{"a.xlsx",           "summary.xlsx",
                                              "b.xlsx->a.xlsx",   "c.xlsx->nowhere.xlsx",
                                              "d.xlsx->sub.xlsx", "e.xlsx->summary.xlsx"}
                               << QStringList{"a.xlsx", "b.xlsx"};
    }

    // A folder stands for its workbooks, sorted by the bytes of their names and joined to
    // the folder's path as given; subfolders are not searched.
    void expandInputs() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        for (const QString& name : names) {
            if (name.contains(QLatin1String("->"))) {
                // For "name->target" the part after the arrow is the link's target, and the part
                // before is the link created in the folder. sub.xlsx, made below, is the folder
                // target.
                QVERIFY(QFile::link(name.section(QLatin1String("->"), 1),
                                    dir.filePath(name.section(QLatin1String("->"), 0, 0))));
                continue;
            }
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // sub.xlsx is a folder with a workbook-like name and a workbook inside it. Neither it nor
        // sub.xlsx/inner.xlsx may be listed, because subfolders are not searched.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub.xlsx/inner")));
        QFile inner(dir.filePath(QStringLiteral("sub.xlsx/inner.xlsx")));
        QVERIFY(inner.open(QIODevice::WriteOnly));

        const QString summary = dir.filePath(QStringLiteral("summary.xlsx"));
        // With and without a trailing slash, the listed paths must come out as the folder path,
        // one slash, then the name.
        for (const QString& given : {dir.path(), dir.path() + QLatin1Char('/')}) {
            // The plain file arguments keep their places around the expanded folder. They are not
            // checked here, so missing.xls passes through without an error.
            const auto inputs = normativ::expandInputs(
                {QStringLiteral("first.json"), given, QStringLiteral("missing.xls")}, summary);
            QStringList files;
            for (const InputRef& input : inputs) {
                // No entry carries an error, not even the nonexistent missing.xls.
                QVERIFY(input.error.isEmpty());
                files << input.file;
            }
            QStringList expected{QStringLiteral("first.json")};
            for (const QString& name : listed) expected << dir.path() + QLatin1Char('/') + name;
            expected << QStringLiteral("missing.xls");
            QCOMPARE(files, expected);
        }
    }

    // The outcomes keep the input order whatever the number of threads; a file that
    // fails leaves the others computed.
    void parallelKeepsOrder() {
        std::vector<InputRef> inputs;
        const QStringList paths{
            kFixtures + "/statforms/statform.xls", kFixtures + "/workbooks/other_program.xlsx",
            kFixtures + "/statforms/statform.xlsx", kFixtures + "/reports/report_openpyxl.xlsx",
            dir_.filePath(QStringLiteral("missing.xlsx"))};
        // Eight copies of five paths give 40 inputs, mixing computed, refused and unusable ones.
        for (int copy = 0; copy < 8; ++copy) {
            for (const QString& path : paths) inputs.push_back({path, {}});
        }
        // An input that arrives with an error is not read; its outcome keeps that error, and it is
        // the last item.
        inputs.push_back(
            {QStringLiteral("unlisted/"), QStringLiteral("не удалось прочитать папку")});
        const auto serial = calculateInputs(inputs, {}, kRussian, 1);
        const auto parallel = calculateInputs(inputs, {}, kRussian, 4);
        QCOMPARE(parallel.size(), inputs.size());
        // The 1-thread and 4-thread runs must produce byte-identical batch documents.
        QCOMPARE(batchDocument(parallel), batchDocument(serial));
        const QJsonArray items = QJsonDocument::fromJson(batchDocument(parallel)).array();
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i][QStringLiteral("file")].toString(), inputs[i].file);
        }
        // Indices 0 and 2 (the two statistical forms) are computed even though index 1, the other
        // program's workbook, fails.
        QCOMPARE(static_cast<int>(parallel[0].status), 0);
        QCOMPARE(static_cast<int>(parallel[2].status), 0);
        QCOMPARE(parallel.back().error, QStringLiteral("не удалось прочитать папку"));
        // The mixed run exits with 1; the two computed outcomes alone give 0.
        QCOMPARE(batchExitStatus(parallel), 1);
        QCOMPARE(batchExitStatus({parallel[0], parallel[2]}), 0);
    }

    // A streamed run hands the outcomes over in input order although the missing files
    // finish long before the statistical form ahead of them, with a window far smaller
    // than the run; a stop before the start computes nothing.
    void streamedInOrder() {
        std::vector<InputRef> inputs;
        // Six blocks of one statistical form followed by 12 missing files make 78 inputs.
        for (int block = 0; block < 6; ++block) {
            inputs.push_back({kFixtures + "/statforms/statform.xls", {}});
            for (int i = 0; i < 12; ++i)
                inputs.push_back({dir_.filePath(QStringLiteral("missing%1.xlsx").arg(i)), {}});
        }
        const auto serial = calculateInputs(inputs, {}, kRussian, 1);
        for (const int threads : {2, 4}) {
            std::vector<InputOutcome> streamed;
            std::vector<std::size_t> order;
            RunControl control;
            control.threads = threads;
            // A window of 3 against 78 inputs: outcomes still have to reach the callback in input
            // order.
            control.window = 3;
            const std::size_t delivered = streamInputs(
                inputs, {}, kRussian,
                [&](std::size_t index, InputOutcome&& outcome) {
                    order.push_back(index);
                    streamed.push_back(std::move(outcome));
                },
                control);
            // streamInputs returns how many outcomes it delivered, here all 78.
            QCOMPARE(delivered, inputs.size());
            for (std::size_t i = 0; i < order.size(); ++i) QCOMPARE(order[i], i);
            QCOMPARE(batchDocument(streamed), batchDocument(serial));
        }

        // The stop flag is already set before the run starts, so the count returned is 0 and the
        // callback never runs.
        std::atomic<bool> stop{true};
        RunControl stopped;
        stopped.stop = &stop;
        int calls = 0;
        QCOMPARE(streamInputs(
                     inputs, {}, kRussian, [&](std::size_t, InputOutcome&&) { ++calls; }, stopped),
                 std::size_t{0});
        QCOMPARE(calls, 0);
    }

    // Items printed as they are computed, without their documents, make the array
    // batchDocument makes of the documents, byte for byte: computed, refused and
    // unusable inputs, workbooks and answers documents, the editor's refusal, none.
    void printedItemsAsDocuments() {
        QTemporaryDir folder;
        test::fillMixedFolder(folder.path());
        // The refused document sets GroupCount to "NotEntered", so it is read but refused. It is
        // written into dir_, which the other tests use only for names that do not exist.
        const QString refused = dir_.filePath(QStringLiteral("refused.json"));
        QFile file(refused);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document(withGroups(R"("NotEntered")")));
        file.close();
        std::vector<InputRef> inputs = normativ::expandInputs({folder.path()});
        inputs.push_back({refused, {}});
        inputs.push_back({kFixtures + "/statforms/statform.xlsx", {}});
        inputs.push_back({dir_.filePath(QStringLiteral("missing.xlsx")), {}});
        // The whole comparison runs twice: once with standard figures, and once with both own
        // modes given on the command line.
        for (const bool ownData : {false, true}) {
            CalcModes modes;
            modes.ownPayroll = modes.ownServices = modes.given = ownData;
            const auto documents = calculateInputs(inputs, modes, kRussian);
            // With printedItems the outcomes are made to be printed as they come, without their
            // documents. The writer fed with them must still produce batchDocument's bytes.
            modes.printedItems = true;
            const auto printed = calculateInputs(inputs, modes, kRussian);
            // Prefixes of all inputs, one input and none; the empty case checks the array the
            // writer makes when finish follows no add.
            for (std::size_t count : {inputs.size(), std::size_t{1}, std::size_t{0}}) {
                const std::vector<InputOutcome> some(documents.begin(),
                                                     documents.begin() + long(count));
                QByteArray written;
                // The writer hands its bytes to the sink lambda, which collects them; finish
                // closes the array.
                BatchDocumentWriter writer([&](QByteArrayView bytes) { written += bytes; });
                for (std::size_t i = 0; i < count; ++i) writer.add(printed[i]);
                writer.finish();
                QCOMPARE(written, batchDocument(some));
            }
            // Dropping the documents must not change the status, the error or the row's status.
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                QCOMPARE(printed[i].status, documents[i].status);
                QCOMPARE(printed[i].error, documents[i].error);
                QCOMPARE(printed[i].row.status, documents[i].row.status);
            }
        }
    }

    // Values, totals over the computed rows only, and the formats of the table.
    void summaryWorkbook() {
        // Figures in field order: pupils, groups, the education, maintenance and total norms, then
        // the three subsidies. The sheet puts them in columns D–K, after the file, institution and
        // year and before the status column L.
        SummaryRow first{
            QStringLiteral("a.xlsx"), QStringLiteral("Детский сад №1"), QStringLiteral("2011"),
            SummaryRow::Figures{45, 3, 1000.125, 2000.5, 3000.625, 45005.625, 90022.5, 135028.125},
            batchTexts().computed};
        // A refused row has no figures, so D3–K3 stay blank, but its institution is still shown.
        SummaryRow refused{QStringLiteral("b.xlsx"), QStringLiteral("Детский сад №2"),
                           QStringLiteral("2012"), std::nullopt,
                           QStringLiteral("неверный ввод: количество групп — не введено, фонд "
                                          "оплаты труда педагогических работников — 0")};
        SummaryRow second{QStringLiteral("c.xls"), QString(), QStringLiteral("2010"),
                          SummaryRow::Figures{10.5, 1, 10, 20, 30, 105, 210, 315},
                          batchTexts().computed};
        // The wrong file has neither institution nor year, so B5 and C5 are blank too.
        SummaryRow wrong{QStringLiteral("d.xlsx"), QString(), QString(), std::nullopt,
                         loaderTexts().wrongFile};
        // Rows keep their given order from row 2 under the header: a, b, c, d fill rows 2–5, and
        // the totals row is 6.
        const Workbook book = buildSummaryWorkbook({first, refused, second, wrong});
        QCOMPARE(book.sheetCount(), 1);
        QVERIFY(book.error().isEmpty());
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.name(), QStringLiteral("Сводка"));

        QCOMPARE(s.value(u"A1"), CellValue::text(QStringLiteral("Файл")));
        QCOMPARE(s.value(u"L1"), CellValue::text(QStringLiteral("Результат расчета")));
        QCOMPARE(s.value(u"A2"), CellValue::text(QStringLiteral("a.xlsx")));
        QCOMPARE(s.value(u"B2"), CellValue::text(QStringLiteral("Детский сад №1")));
        // The year is written as a number, not as text.
        QCOMPARE(s.value(u"C2"), CellValue::number(2011));
        QCOMPARE(s.value(u"F2"), CellValue::number(1000.125));
        QCOMPARE(s.value(u"K2"), CellValue::number(135028.125));
        QCOMPARE(s.value(u"L2"), CellValue::text(QStringLiteral("рассчитано")));
        QCOMPARE(s.value(u"B3"), CellValue::text(QStringLiteral("Детский сад №2")));
        for (QStringView blank : {u"D3", u"E3", u"F3", u"K3", u"B5", u"C5", u"D5"}) {
            QVERIFY2(s.value(blank).isEmpty(), qPrintable(blank.toString()));
        }
        QCOMPARE(s.value(u"L3"), CellValue::text(refused.status));
        QCOMPARE(s.value(u"L5"), CellValue::text(loaderTexts().wrongFile));

        QCOMPARE(s.value(u"A6"), CellValue::text(QStringLiteral("Итого")));
        // Totals cover the computed rows only: pupils 45 + 10.5 = 55.5 and groups 3 + 1 = 4. The
        // refused and wrong rows add nothing.
        QCOMPARE(s.value(u"D6"), CellValue::number(55.5));
        QCOMPARE(s.value(u"E6"), CellValue::number(4));
        // The three norm columns get no total.
        for (QStringView blank : {u"F6", u"G6", u"H6"}) QVERIFY(s.value(blank).isEmpty());
        QCOMPARE(s.value(u"I6"), CellValue::number(45005.625 + 105));
        QCOMPARE(s.value(u"J6"), CellValue::number(90022.5 + 210));
        QCOMPARE(s.value(u"K6"), CellValue::number(135028.125 + 315));
        // The status total counts the computed rows out of all rows: 2 of 4.
        QCOMPARE(s.value(u"L6"), CellValue::text(QStringLiteral("рассчитано: 2 из 4")));
        QVERIFY(s.value(u"A7").isEmpty());

        const CellFormat header = s.format(u"C1");
        QCOMPARE(header.fontName, QStringLiteral("Times New Roman"));
        QCOMPARE(header.fontSize, 12.0);
        QVERIFY(header.bold && header.wrap);
        QCOMPARE(header.bottom, BorderStyle::Thin);
        // The "0.00" money format and the thin borders apply to figure cells of failed rows too,
        // such as I3 and J5.
        for (QStringView money : {u"F2", u"H4", u"J5", u"I3"}) {
            const CellFormat f = s.format(money);
            QCOMPARE(f.numberFormat, QStringLiteral("0.00"));
            QCOMPARE(f.fontName, QStringLiteral("Times New Roman"));
            QCOMPARE(f.left, BorderStyle::Thin);
            QVERIFY(!f.bold);
        }
        // The pupils column has no number format.
        QVERIFY(s.format(u"D2").numberFormat.isEmpty());
        QVERIFY(s.format(u"L3").wrap);
        QVERIFY(s.format(u"A6").bold && s.format(u"K6").bold);
        QCOMPARE(s.format(u"L6").right, BorderStyle::Thin);
        QCOMPARE(s.format(u"A7").bottom, BorderStyle::None);
        // The freeze is at row 2, column 1, so the header row stays in view.
        QVERIFY(s.frozenAt());
        QCOMPARE(s.frozenAt()->row, 2);
        QCOMPARE(s.frozenAt()->column, 1);
        for (int column = 1; column <= summary::kColumns; ++column) {
            QVERIFY(s.columnSettings(column).width.value_or(0) >= 10);
        }
        // The wrapped header and the long error text take more than one line.
        QVERIFY(s.rows().at(1).height.value_or(0) > 15.75);
        QVERIFY(s.rows().at(3).height.value_or(0) > s.rows().at(2).height.value_or(0));
    }

  private:
    // Kept empty except for refused.json, so paths inside it name files that do not exist.
    QTemporaryDir dir_;
};

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestCalcInput)
#include "test_calcinput.moc"
