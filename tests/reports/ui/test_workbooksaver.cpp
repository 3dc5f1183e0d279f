/*
 * Runs WorkbookSaver::save end to end against a fresh temporary folder for each test. Dialogs
 * hooks supply the file dialog's answer and the message boxes, and a recording lambda replaces the
 * desktop opener. Each test queues the name the dialog will return and any answers, then calls
 * save. It then checks the return value, the cells written (read back through openWorkbook), the
 * paths handed to the opener, the messages shown, and that the folder holds nothing else. init
 * must run before each test so the folder, hooks and opener start clean, and cleanup clears the
 * opener and hooks.
 */
#include "common/ui/dialogs.h"
#include "guitest.h"
#include "reports/ui/workbooksaver.h"
#include "spreadsheet/openworkbook.h"
#include "spreadsheet/workbook.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <unistd.h>

using namespace normativ;

namespace {

// One sheet with a text in A1 and a number in B2; the write tests read both cells back to prove
// the saved file holds the workbook's content.
Workbook smallWorkbook() {
    Workbook workbook;
    Sheet& sheet = workbook.addSheet(QStringLiteral("Лист1"));
    sheet.setText(u"A1", QStringLiteral("Проверка"));
    sheet.setNumber(u"B2", 12.5);
    return workbook;
}

// Reads one cell of sheet 1 from a saved file. When the file can't be opened or parsed, it returns
// a text value carrying the reason, so a failed QCOMPARE shows why instead of an empty cell.
CellValue readBack(const QString& path, QStringView address) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CellValue::text(QStringLiteral("<не открыт>"));
    const auto workbook = openWorkbook(file.readAll());
    return workbook ? workbook->cell(1, address) : CellValue::text(workbook.error());
}

}  // namespace

/// Saving a created workbook: the dialog, the file name, the write, the desktop opener.
class TestWorkbookSaver : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void writesChosenFileAndOpensIt_data();
    void writesChosenFileAndOpensIt();
    void cancelWritesNothing();
    void addedEndingAsksBeforeReplacing_data();
    void addedEndingAsksBeforeReplacing();
    void failedWriteIsToldAndNothingIsLeft_data();
    void failedWriteIsToldAndNothingIsLeft();
    void noSpreadsheetProgramTellsWhereTheFileIs();
    void proposedPathIsInTheDocumentsFolder();

  private:
    // Recreated in init, so each test starts in an empty folder and the previous QTemporaryDir is
    // destroyed with its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    // Every path the saver asked the opener to open, in order.
    QStringList opened_;
    // What the fake opener reports; set to false to act as if no program can open the file.
    bool openerSucceeds_ = true;
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Hidden entries are listed too, so a leftover temporary file beside the saved one makes the
    // comparisons fail.
    QStringList entries() const {
        return QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

void TestWorkbookSaver::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Hooks are reset before answers are queued, so nothing left from another test is answered
    // first.
    Dialogs::resetHooks();
    // Any message is answered at once: none may wait for a person.
    for (int i = 0; i < 3; ++i) Dialogs::setNextAnswer(QMessageBox::Ok);
    opened_.clear();
    openerSucceeds_ = true;
    // The lambda records the path and reports openerSucceeds_, so no real program is started.
    WorkbookSaver::setOpener([this](const QString& p) {
        opened_ << p;
        return openerSucceeds_;
    });
}

void TestWorkbookSaver::cleanup() {
    // The opener lambda holds this, so it is cleared rather than kept past the test.
    WorkbookSaver::setOpener({});
    Dialogs::resetHooks();
}

void TestWorkbookSaver::writesChosenFileAndOpensIt_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The ending .xlsx is added unless the name already ends in it, compared without case.
    // Anything else, even .xls or a trailing dot, gets it appended, so "г." becomes "г..xlsx".
    QTest::newRow("name with the ending") << "отчет.xlsx"
                                          << "отчет.xlsx";
    QTest::newRow("ending in capitals kept") << "ОТЧЕТ.XLSX"
                                             << "ОТЧЕТ.XLSX";
    QTest::newRow("ending added") << "отчет"
                                  << "отчет.xlsx";
    QTest::newRow("old format's ending is not this format's") << "отчет.xls"
                                                              << "отчет.xls.xlsx";
    QTest::newRow("a dot inside the name") << "Отчет ДОУ №1 2011 г."
                                           << "Отчет ДОУ №1 2011 г..xlsx";
}

void TestWorkbookSaver::writesChosenFileAndOpensIt() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Dialogs::setNextFileName(path(chosen));
    QVERIFY(WorkbookSaver::save(nullptr, smallWorkbook(), QStringLiteral("Сохранение"),
                                QStringLiteral("книга.xlsx")));
    // The file is looked for under the expected name, not under the chosen one.
    QCOMPARE(readBack(path(written), u"A1"), CellValue::text(QStringLiteral("Проверка")));
    QCOMPARE(readBack(path(written), u"B2"), CellValue::number(12.5));
    // On success there is exactly one open request, for the written path, and no message.
    QCOMPARE(opened_, QStringList{path(written)});
    QVERIFY(Dialogs::takeShownMessages().isEmpty());
    // The folder holds only the written file: no temporary file, and nothing under the chosen name
    // when an ending was added.
    QCOMPARE(entries(), QStringList{written});
}

void TestWorkbookSaver::cancelWritesNothing() {
    // An empty name from the dialog counts as a cancel: save returns false with no message, no
    // opening and no write.
    Dialogs::setNextFileName(QString());
    QVERIFY(!WorkbookSaver::save(nullptr, smallWorkbook(), QStringLiteral("Сохранение"),
                                 QStringLiteral("книга.xlsx")));
    QVERIFY(opened_.isEmpty());
    QVERIFY(Dialogs::takeShownMessages().isEmpty());
    QVERIFY(entries().isEmpty());
}

void TestWorkbookSaver::addedEndingAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("replaced when the user agrees") << true;
    QTest::newRow("kept when the user declines") << false;
}

// The chosen name lacks the ending, so the file that would be replaced, отчет.xlsx, is one the
// user didn't name. Save must ask once, naming its full native path, and returns whether it went
// ahead.
void TestWorkbookSaver::addedEndingAsksBeforeReplacing() {
    QFETCH(bool, replace);
    const QString existing = path(QStringLiteral("отчет.xlsx"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("прежний файл");
    }
    // The three Ok answers queued by init are dropped so that the replace question takes this Yes
    // or No.
    Dialogs::resetHooks();
    Dialogs::setNextAnswer(replace ? QMessageBox::Yes : QMessageBox::No);
    Dialogs::setNextFileName(path(QStringLiteral("отчет")));
    QCOMPARE(WorkbookSaver::save(nullptr, smallWorkbook(), QStringLiteral("Сохранение"),
                                 QStringLiteral("книга.xlsx")),
             replace);
    const QStringList shown = Dialogs::takeShownMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(existing)), qPrintable(shown[0]));
    if (replace) {
        QCOMPARE(readBack(existing, u"A1"), CellValue::text(QStringLiteral("Проверка")));
    } else {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("прежний файл"));
        QVERIFY(opened_.isEmpty());
    }
    // Either way, no second file and no temporary file remain.
    QCOMPARE(entries(), QStringList{QStringLiteral("отчет.xlsx")});
}

// Each row names a target that can't be written and the reason the message must give.
void TestWorkbookSaver::failedWriteIsToldAndNothingIsLeft_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder that doesn't exist") << "нет такой папки/отчет.xlsx"
                                               << "папка не существует";
    QTest::newRow("folder instead of the file") << "папка.xlsx"
                                                << "по этому пути находится папка";
    QTest::newRow("folder without the right to write") << "только чтение/отчет.xlsx"
                                                       << "нет прав на запись";
}

void TestWorkbookSaver::failedWriteIsToldAndNothingIsLeft() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // Made for every row, though only the folder-instead-of-file row targets it. The leftover
    // check below lists files only, so this folder never counts.
    QDir(dir_->path()).mkdir(QStringLiteral("папка.xlsx"));
    if (target.startsWith(QStringLiteral("только чтение"))) {
        // Permission bits don't stop the superuser, so the write would succeed and the row is
        // skipped.
        if (::geteuid() == 0) QSKIP("the superuser writes into any folder");
        QDir(dir_->path()).mkdir(QStringLiteral("только чтение"));
        // The owner may list and enter the folder but not create files in it.
        QFile::setPermissions(path(QStringLiteral("только чтение")),
                              QFile::ReadOwner | QFile::ExeOwner);
    }
    Dialogs::setNextFileName(path(target));
    QVERIFY(!WorkbookSaver::save(nullptr, smallWorkbook(), QStringLiteral("Сохранение"),
                                 QStringLiteral("книга.xlsx")));
    const QStringList shown = Dialogs::takeShownMessages();
    QCOMPARE(shown.size(), 1);
    // The one message must carry the native path, the reason and the hint to try again.
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(path(target))), qPrintable(shown[0]));
    QVERIFY2(shown[0].contains(reason), qPrintable(shown[0]));
    QVERIFY2(shown[0].contains(QStringLiteral("попробуйте еще раз")), qPrintable(shown[0]));
    QVERIFY(opened_.isEmpty());
    // Neither the file nor a temporary file beside it.
    QDirIterator files(dir_->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
}

void TestWorkbookSaver::noSpreadsheetProgramTellsWhereTheFileIs() {
    // The file is written but the opener fails. Save still returns true, the file stays, and one
    // message quotes the native path in «» so the user can find it.
    openerSucceeds_ = false;
    Dialogs::setNextFileName(path(QStringLiteral("смета.xlsx")));
    QVERIFY(WorkbookSaver::save(nullptr, smallWorkbook(), QStringLiteral("Сохранение"),
                                QStringLiteral("книга.xlsx")));
    QVERIFY(QFile::exists(path(QStringLiteral("смета.xlsx"))));
    const QStringList shown = Dialogs::takeShownMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QStringLiteral("«%1»").arg(
                 QDir::toNativeSeparators(path(QStringLiteral("смета.xlsx"))))),
             qPrintable(shown[0]));
}

void TestWorkbookSaver::proposedPathIsInTheDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Expects the Documents location when that folder exists, and otherwise the home folder,
    // joined with the suggested name.
    const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
    QCOMPARE(WorkbookSaver::proposedPath(QStringLiteral("Отчет ДОУ.xlsx")),
             QDir(folder).filePath(QStringLiteral("Отчет ДОУ.xlsx")));
}

QTEST_MAIN(TestWorkbookSaver)
#include "test_workbooksaver.moc"
