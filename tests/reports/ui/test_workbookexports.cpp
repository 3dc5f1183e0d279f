/*
 * Runs the whole program (Program) through the wizard to check the report and estimate exports and
 * loading a written report back. Dialogs hooks stand in for file dialogs and message boxes:
 * setNextFileName gives the path the next save receives, setNextAnswer answers messages ahead, and
 * takeShownMessages returns what was shown. WorkbookSaver::setOpener replaces opening the written
 * file, recording each path in opened_ and returning openerSucceeds_. filesWritten lists every
 * file under the temporary folder so tests can prove nothing else was written, and readBack parses
 * a file with the program's own reader.
 */
#include "app/program.h"
#include "common/ui/closeguard.h"
#include "common/ui/dialogs.h"
#include "guitest.h"
#include "info/infowindows.h"
#include "reports/ui/form3.h"
#include "reports/ui/workbooksaver.h"
#include "spreadsheet/openworkbook.h"
#include "wizard/form0.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

using namespace normativ;
using namespace normativ::test;

namespace {

QPushButton* button(QWidget* window, const char* name) {
    return control<QPushButton>(window, name);
}

void click(QWidget* window, const char* name) {
    QTest::mouseClick(button(window, name), Qt::LeftButton);
}

/// The workbook at `path` as our reader sees it.
std::optional<LoadedWorkbook> readBack(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    auto workbook = openWorkbook(file.readAll());
    if (!workbook) return std::nullopt;
    return std::move(workbook.value());
}

}  // namespace

/// "создать отчет" and "Сформировать сметы в формате Excel" of a real run, and loading
/// the written report back through the loading window.
class TestWorkbookExports : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void reportIsWrittenAndShown_data();
    void reportIsWrittenAndShown();
    void cancelledReportWritesNothing();
    void failedReportIsToldAndCanBeRetried_data();
    void failedReportIsToldAndCanBeRetried();
    void estimatesAreWrittenOncePerVisit();
    void estimatesNotWrittenCanBeAskedAgain_data();
    void estimatesNotWrittenCanBeAskedAgain();
    void writtenReportLoadsBackThroughTheWindows();
    void closingTheLoaderKeepsTheProgramRunning();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Program> program_;
    // Paths handed to the opener hook, in call order.
    QStringList opened_;
    // Returned by the hook; tests use false for a machine without a spreadsheet program.
    bool openerSucceeds_ = true;

    QString path(const QString& name) const { return dir_->filePath(name); }
    // Recursive and including hidden files, with paths relative to the temporary folder, so a
    // stray file anywhere below it fails the comparisons.
    QStringList filesWritten() const {
        QStringList found;
        QDirIterator it(dir_->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QDir(dir_->path()).relativeFilePath(it.next());
        return found;
    }
    // Starts a fresh program and leaves its welcome window with Command1, ending on the start
    // window.
    std::unique_ptr<Program> newRun();
    QWidget* form0() { return &program_->mainWindow(); }
    // Replaces the box's text and presses the wizard's next button.
    void answer(const QString& text) {
        retype(control<QLineEdit>(form0(), "TextBox1"), text);
        click(form0(), "CommandButton1");
    }
    // Clicks radio button OptionN, then next.
    void choose(int n) {
        const QByteArray name = "Option" + QByteArray::number(n);
        QTest::mouseClick(control<QRadioButton>(form0(), name.constData()), Qt::LeftButton);
        click(form0(), "CommandButton1");
    }
    /// Walks the wizard as a user does, up to the results.
    void answerUpToResult();
    /// "Сформировать смету", then "Смета по приобретению услуг".
    QWidget* openServicesEstimate();
};

std::unique_ptr<Program> TestWorkbookExports::newRun() {
    auto run = std::make_unique<Program>(QLocale(QLocale::Russian, QLocale::Russia));
    run->start();
    click(&run->welcomeWindow(), "Command1");
    return run;
}

void TestWorkbookExports::init() {
    // Cleared here so cleanup's zero check counts only this test's requests.
    resetEndProgramRequests();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    Dialogs::resetHooks();
    // Any message is answered at once: none may wait for a person.
    for (int i = 0; i < 4; ++i) Dialogs::setNextAnswer(QMessageBox::Ok);
    opened_.clear();
    openerSucceeds_ = true;
    // Captures this; cleanup clears the hook before the fixture can outlive it.
    WorkbookSaver::setOpener([this](const QString& p) {
        opened_ << p;
        return openerSucceeds_;
    });
    // Created last, so every hook is in place before any window appears.
    program_ = newRun();
}

void TestWorkbookExports::cleanup() {
    // The program goes before the hooks are reset; cleanup then fails the test if anything asked
    // the program to end.
    program_.reset();
    WorkbookSaver::setOpener({});
    Dialogs::resetHooks();
    QCOMPARE(endProgramRequests(), 0);
}

void TestWorkbookExports::answerUpToResult() {
    typeText(control<QComboBox>(form0(), "Combo1")->lineEdit(), QStringLiteral("ДОУ №12"));
    control<QComboBox>(form0(), "Combo2")->setCurrentIndex(1);
    click(form0(), "CommandButton3");
    // The answers 20 and 1 are read back later from B6 and B7 of the report and from TextBox1
    // after loading.
    answer(QStringLiteral("20"));
    answer(QStringLiteral("1"));
    choose(2);
    choose(3);
    click(topLevel(QStringLiteral("Form9")), "Command1");
    QWidget* editor = topLevel(QStringLiteral("Form10"));
    QVERIFY(editor && editor->isVisible());
    control<QComboBox>(editor, "Combo1")->setCurrentIndex(2);
    control<QComboBox>(editor, "Combo2")->setCurrentIndex(6);
    control<QComboBox>(editor, "Combo3")->setCurrentIndex(0);
    retype(control<QLineEdit>(editor, "Text1"), QStringLiteral("20"));
    click(editor, "Command1");
    while (program_->store().record.wizardStep < Step::kWorkWeek) answer(QStringLiteral("12"));
    // Option 1 at the work-week step leads to the result step, where Command2 is expected.
    choose(1);
    QCOMPARE(program_->store().record.wizardStep, Step::kResult);
    QVERIFY(button(form0(), "Command2")->isVisible());
}

// Null if either window fails to appear, so the caller's QVERIFY fails instead of clicking a
// missing window.
QWidget* TestWorkbookExports::openServicesEstimate() {
    click(form0(), "Command6");
    QWidget* payroll = topLevel(QStringLiteral("Form6"));
    if (!payroll || !payroll->isVisible()) return nullptr;
    click(payroll, "Command2");
    QWidget* services = topLevel(QStringLiteral("Form7"));
    return services && services->isVisible() ? services : nullptr;
}

void TestWorkbookExports::reportIsWrittenAndShown_data() {
    QTest::addColumn<bool>("spreadsheetProgram");
    QTest::newRow("shown in the spreadsheet program") << true;
    QTest::newRow("no spreadsheet program: told where the file is") << false;
}

void TestWorkbookExports::reportIsWrittenAndShown() {
    QFETCH(bool, spreadsheetProgram);
    openerSucceeds_ = spreadsheetProgram;
    answerUpToResult();
    // No extension given; the assertions below expect "отчет.xlsx", so the save adds it.
    Dialogs::setNextFileName(path(QStringLiteral("отчет")));
    click(form0(), "Command2");

    const QString written = path(QStringLiteral("отчет.xlsx"));
    QCOMPARE(filesWritten(), QStringList{QStringLiteral("отчет.xlsx")});
    // The opener gets the written path in both rows; only when it fails is a single message shown
    // naming the file with native separators.
    QCOMPARE(opened_, QStringList{written});
    const QStringList shown = Dialogs::takeShownMessages();
    if (spreadsheetProgram) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QDir::toNativeSeparators(written)), qPrintable(shown[0]));
    }
    // The report was made: the button is not offered again.
    QVERIFY(!button(form0(), "Command2")->isEnabled());

    const auto report = readBack(written);
    QVERIFY(report);
    // The report's own two sheets, then the methodology and the calculation's trail.
    QCOMPARE(report->sheetCount(), 4);
    // Sheets are numbered from 1; cell takes a sheet number and an address.
    QCOMPARE(report->sheetName(1), QStringLiteral("Параметры ДОУ"));
    QCOMPARE(report->sheetName(2), QStringLiteral("Группы"));
    QCOMPARE(report->sheetName(3), QStringLiteral("Методика"));
    QCOMPARE(report->sheetName(4), QStringLiteral("Расчет"));
    QCOMPARE(report->cell(1, u"B4"), CellValue::text(QStringLiteral("ДОУ №12")));
    QCOMPARE(report->cell(1, u"B6"), CellValue::number(20));
    QCOMPARE(report->cell(1, u"B7"), CellValue::number(1));
    QCOMPARE(report->cell(1, u"B42"), CellValue::text(QStringLiteral("город")));
    QCOMPARE(report->cell(1, u"H124"), CellValue::number(11123546));
    QCOMPARE(report->cell(1, u"H125"), CellValue::number(1));
    QCOMPARE(report->cell(2, u"E5"), CellValue::number(20));
    QVERIFY(report->cell(1, u"B48").isNumber());
}

void TestWorkbookExports::cancelledReportWritesNothing() {
    answerUpToResult();
    // An empty name acts as a cancelled dialog: nothing written, opened or shown, and the button
    // stays enabled.
    Dialogs::setNextFileName(QString());
    click(form0(), "Command2");
    QVERIFY(filesWritten().isEmpty());
    QVERIFY(opened_.isEmpty());
    QVERIFY(Dialogs::takeShownMessages().isEmpty());
    QVERIFY(button(form0(), "Command2")->isEnabled());
}

void TestWorkbookExports::failedReportIsToldAndCanBeRetried_data() {
    QTest::addColumn<QString>("target");
    // A path inside a missing folder, and a path taken by a folder that the test creates for both
    // rows.
    QTest::newRow("folder that doesn't exist") << "нет папки/отчет.xlsx";
    QTest::newRow("a folder where the file should be") << "занято.xlsx";
}

void TestWorkbookExports::failedReportIsToldAndCanBeRetried() {
    QFETCH(QString, target);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("занято.xlsx")));
    answerUpToResult();
    // Copied so the failed save can be shown to change neither the step nor the pupil count.
    const InstitutionRecord before = program_->store().record;
    Dialogs::setNextFileName(path(target));
    click(form0(), "Command2");

    const QStringList shown = Dialogs::takeShownMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(path(target))), qPrintable(shown[0]));
    QVERIFY(filesWritten().isEmpty());
    QVERIFY(opened_.isEmpty());
    QVERIFY(form0()->isVisible());
    QVERIFY(button(form0(), "Command2")->isEnabled());
    QCOMPARE(program_->store().record.wizardStep, Step::kResult);
    QCOMPARE(program_->store().record[Answer::PupilCount], before[Answer::PupilCount]);

    // The user tries again elsewhere.
    Dialogs::setNextFileName(path(QStringLiteral("отчет.xlsx")));
    // The retry succeeds and the button becomes disabled.
    click(form0(), "Command2");
    QCOMPARE(filesWritten(), QStringList{QStringLiteral("отчет.xlsx")});
    QVERIFY(!button(form0(), "Command2")->isEnabled());
}

void TestWorkbookExports::estimatesAreWrittenOncePerVisit() {
    answerUpToResult();
    QWidget* services = openServicesEstimate();
    QVERIFY(services);
    QPushButton* exportButton = button(services, "Command2");
    QCOMPARE(exportButton->text(), QStringLiteral("Сформировать сметы в формате Excel"));

    Dialogs::setNextFileName(path(QStringLiteral("смета.xlsx")));
    click(services, "Command2");
    QCOMPARE(filesWritten(), QStringList{QStringLiteral("смета.xlsx")});
    QCOMPARE(opened_, QStringList{path(QStringLiteral("смета.xlsx"))});
    // One workbook disables the button, while the estimate window stays open.
    QVERIFY(!exportButton->isEnabled());
    QVERIFY(services->isVisible());

    const auto estimates = readBack(path(QStringLiteral("смета.xlsx")));
    QVERIFY(estimates);
    QCOMPARE(estimates->cell(1, u"A2"),
             CellValue::text(
                 QStringLiteral("Рекомендуемая смета дошкольного образовательного учреждения")));
    QCOMPARE(estimates->cell(1, u"A5"), CellValue::text(QStringLiteral("Воспитатели")));
    QCOMPARE(estimates->cell(1, u"B30"), CellValue::text(QStringLiteral("-")));
    // Row 5 (teachers): the total is the shown payroll figure of the estimate window.
    const QString teachersTotal = program_->store().estimateCopies.payroll.at(1, 5);
    // The shown figure is text in the store's locale, so it is parsed with that locale before
    // comparing with the numeric cell.
    QCOMPARE(estimates->cell(1, u"F5"),
             CellValue::number(program_->store().locale.toDouble(teachersTotal)));
    QVERIFY(estimates->cell(1, u"F37").isNumber());

    // Back through "Смета по оплате труда" and forward again: one more workbook.
    click(services, "Command1");
    QVERIFY(!services->isVisible());
    click(topLevel(QStringLiteral("Form6")), "Command2");
    QVERIFY(services->isVisible());
    // Reopening through Form6 enables the button again: one workbook per visit.
    QVERIFY(exportButton->isEnabled());
    Dialogs::setNextFileName(path(QStringLiteral("смета 2.xlsx")));
    click(services, "Command2");
    QCOMPARE(filesWritten().size(), 2);
    // The opener succeeds, so the second save shows no message.
    QVERIFY(Dialogs::takeShownMessages().isEmpty());
}

void TestWorkbookExports::estimatesNotWrittenCanBeAskedAgain_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("messages");
    // Cancelling shows nothing; a missing folder shows one message naming the path.
    QTest::newRow("cancelled") << QString() << 0;
    QTest::newRow("folder that doesn't exist") << "нет папки/смета.xlsx" << 1;
}

void TestWorkbookExports::estimatesNotWrittenCanBeAskedAgain() {
    QFETCH(QString, target);
    QFETCH(int, messages);
    answerUpToResult();
    QWidget* services = openServicesEstimate();
    QVERIFY(services);
    // An empty target stays an empty name, a cancel, instead of becoming the temporary folder's
    // own path.
    Dialogs::setNextFileName(target.isEmpty() ? QString() : path(target));
    click(services, "Command2");
    QVERIFY(filesWritten().isEmpty());
    const QStringList shown = Dialogs::takeShownMessages();
    QCOMPARE(shown.size(), messages);
    if (messages) {
        QVERIFY2(shown[0].contains(QDir::toNativeSeparators(path(target))), qPrintable(shown[0]));
    }
    QVERIFY(button(services, "Command2")->isEnabled());
    QVERIFY(services->isVisible());

    // In both rows the button is still enabled, and a second try writes the file.
    Dialogs::setNextFileName(path(QStringLiteral("смета.xlsx")));
    click(services, "Command2");
    QCOMPARE(filesWritten(), QStringList{QStringLiteral("смета.xlsx")});
}

void TestWorkbookExports::writtenReportLoadsBackThroughTheWindows() {
    answerUpToResult();
    Dialogs::setNextFileName(path(QStringLiteral("отчет.xlsx")));
    click(form0(), "Command2");
    QCOMPARE(filesWritten(), QStringList{QStringLiteral("отчет.xlsx")});

    // A new run loads it from the start screen.
    program_ = newRun();
    // Check1 is set before opening; the record after loading is expected to have useOwnPayrollData
    // 1.
    control<QCheckBox>(form0(), "Check1")->setChecked(true);
    click(form0(), "Command4");
    Form3& loader = program_->loaderWindow();
    QVERIFY(loader.isVisible());
    QVERIFY(!form0()->isVisible());
    // The loader is pointed at the folder explicitly instead of relying on where it starts.
    loader.showDirectory(dir_->path());
    auto* files = control<QListWidget>(&loader, "File1");
    const QList<QListWidgetItem*> found =
        files->findItems(QStringLiteral("отчет.xlsx"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(found[0]).center());
    click(&loader, "Command1");

    QVERIFY(!loader.isVisible());
    QVERIFY(form0()->isVisible());
    const Store& store = program_->store();
    // The loaded report puts the wizard at step 1 with the saved institution name and the answer
    // 20 in the box.
    QCOMPARE(store.record.wizardStep, 1);
    QCOMPARE(store.record.institutionName, FieldValue::text(QStringLiteral("ДОУ №12")));
    QCOMPARE(store.record.useOwnPayrollData, FieldValue::integer(1));
    QCOMPARE(control<QLabel>(form0(), "Label1")->text(),
             QStringLiteral("Введите количество воспитанников ДОУ"));
    QCOMPARE(control<QLineEdit>(form0(), "TextBox1")->text(), QStringLiteral("20"));
    QVERIFY(control<QWidget>(form0(), "Check1")->isHidden());
    // The next question shows its loaded answer too.
    click(form0(), "CommandButton1");
    QCOMPARE(store.record.wizardStep, 2);
    QCOMPARE(control<QLineEdit>(form0(), "TextBox1")->text(), QStringLiteral("1"));
}

void TestWorkbookExports::closingTheLoaderKeepsTheProgramRunning() {
    click(form0(), "Command4");
    Form3& loader = program_->loaderWindow();
    QVERIFY(loader.isVisible());
    // The close box, while the loader is the only window shown: the program must not take
    // it for its last window closing.
    bool stillRunning = false;
    // Closed through the window handle, as the title-bar close box does, queued so it runs inside
    // exec below.
    QTimer::singleShot(0, &loader, [&loader] { loader.windowHandle()->close(); });
    // After 200 ms the program is marked as still running and the loop is left; had closing the
    // loader quit the application, exec would return first and stillRunning would stay false.
    QTimer::singleShot(200, qApp, [&stillRunning] {
        stillRunning = true;
        QCoreApplication::exit(0);  // quit() would close the windows first
    });
    QApplication::exec();
    QVERIFY(stillRunning);
    QVERIFY(!loader.isVisible());
    QVERIFY(form0()->isVisible());
    // Closing the loader shows Check1 and Command5 on the start window again.
    QVERIFY(control<QWidget>(form0(), "Check1")->isVisible());
    QVERIFY(control<QWidget>(form0(), "Command5")->isVisible());
}

QTEST_MAIN(TestWorkbookExports)
#include "test_workbookexports.moc"
