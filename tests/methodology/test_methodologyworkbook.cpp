/*
 * Tests that a methodology written as a spreadsheet, either on its own sheets or stacked on one
 * sheet after a report's sheets, reads back equal to what was written. It also checks that the
 * saved workbook shows the expected captions and values in named cells, and that the reader
 * refuses a bad cell, file or path with one exact message. Nearly every case saves through
 * saveWorkbook into a temporary folder and reads the file's bytes, so the xlsx writer and the
 * methodology reader are exercised together. Float cases check that cellNumberOf gives a double
 * that converts back to the very same float.
 */
#include "methodologies.h"
#include "methodology/methodologyfingerprint.h"
#include "methodology/methodologynumbers.h"
#include "methodology/methodologyworkbook.h"
#include "spreadsheet/openworkbook.h"
#include "spreadsheet/savexlsx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cstring>

using namespace normativ;

// These declarations let QTest data columns and QFETCH carry CellValue and Methodology values.
Q_DECLARE_METATYPE(normativ::CellValue)
Q_DECLARE_METATYPE(normativ::Methodology)

namespace {

// Saves the workbook under a Cyrillic name in a fresh temporary folder and returns the file's
// bytes. A failed save only warns, and an unopenable file gives an empty array, so the reader
// under test meets the failure itself. The folder is removed when dir goes out of scope, after
// readAll has already copied the bytes.
QByteArray saved(const Workbook& book) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("методика.xlsx"));
    const Status status = saveWorkbook(book, path);
    if (!status) qWarning("not saved: %s", qPrintable(status.error()));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sheets are numbered from 1 to sheetCount; this returns the first sheet with exactly that name,
// or null when none matches, which callers must check.
Sheet* sheetNamed(Workbook& book, const QString& name) {
    for (int i = 1; i <= book.sheetCount(); ++i) {
        if (book.sheet(i).name() == name) return &book.sheet(i);
    }
    return nullptr;
}

/// A report: two sheets of its own, then the methodology stacked on one.
Workbook reportWith(const Methodology& m) {
    // The report's own text and number come first, so the reader has to find the methodology past
    // unrelated sheets and cells.
    Workbook book;
    Sheet& report = book.addSheet(QStringLiteral("Отчет"));
    report.setText(QStringLiteral("A1"), QStringLiteral("Норматив на образование"));
    report.setNumber(QStringLiteral("B1"), 41651.91);
    book.addSheet(QStringLiteral("Смета"));
    addMethodologySheet(book, m);
    return book;
}

/// Where two methodologies differ, for a failure's message: the name, the note or the
/// first line of the canonical text that differs.
QString difference(const Methodology& a, const Methodology& b) {
    // Name and note are compared directly; the rest is compared line by line in canonical text.
    // Only lines up to the shorter text's length are checked, so texts differing only by extra
    // trailing lines still give the "agree" message.
    if (a.name != b.name) return QStringLiteral("name: ") + a.name;
    if (a.note != b.note) return QStringLiteral("note: ") + a.note;
    const QStringList left = canonicalMethodologyText(a).split(QLatin1Char('\n'));
    const QStringList right = canonicalMethodologyText(b).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        if (left[i] != right[i]) return left[i] + QStringLiteral(" instead of ") + right[i];
    }
    return QStringLiteral("the canonical texts agree");
}

}  // namespace

class TestMethodologyWorkbook : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip_data();
    void roundTrip();
    void exampleCells_data();
    void exampleCells();
    void floatsReadBackExactly();
    void everyNumberShowsAllItsDigits_data();
    void everyNumberShowsAllItsDigits();
    void refusedCell_data();
    void refusedCell();
    void refusedFile_data();
    void refusedFile();
    void refusedPath();
};

// Each of the three methodologies yields two rows, one on its own sheets and one stacked in a
// report, six rows in all.
void TestMethodologyWorkbook::roundTrip_data() {
    QTest::addColumn<Methodology>("methodology");
    QTest::addColumn<bool>("stacked");
    const std::pair<const char*, Methodology> methodologies[] = {
        {"example", *Methodology::example()},
        {"modified example", testmethodologies::modifiedExample()},
        {"every value distinct", testmethodologies::distinctValues()},
    };
    for (const auto& [name, m] : methodologies) {
        QTest::addRow("%s, own sheets", name) << m << false;
        QTest::addRow("%s, stacked in a report", name) << m << true;
    }
}

// The workbook is saved and read back from bytes, not from memory, so the check covers the whole
// xlsx round trip.
void TestMethodologyWorkbook::roundTrip() {
    QFETCH(Methodology, methodology);
    QFETCH(bool, stacked);
    const QByteArray bytes =
        saved(!stacked ? buildMethodologyWorkbook(methodology) : reportWith(methodology));
    const Result<Methodology> read = readMethodologyWorkbook(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // On a mismatch, difference reports the read value's line first and the expected one after
    // "instead of".
    QVERIFY2(read.value() == methodology, qPrintable(difference(read.value(), methodology)));
}

void TestMethodologyWorkbook::exampleCells_data() {
    // The example's values (methodology.cpp) beside their captions, as a user sees them.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<CellValue>("value");
    // The lambdas turn UTF-8 literals and doubles into CellValue, keeping the table below short.
    const auto text = [](const char* s) { return CellValue::text(QString::fromUtf8(s)); };
    const auto number = [](double v) { return CellValue::number(v); };
    // An unnamed struct array keeps each sheet, cell and expected value together; rows are named
    // "sheet!cell".
    const struct {
        const char* sheet;
        const char* cell;
        CellValue value;
    } cells[] = {
        {"Описание", "A3", text("пример (встроенная)")},
        {"Годы планирования", "A4", number(2011)},
        {"Годы планирования", "B4", number(1.342)},
        {"Годы планирования", "C4", text("да")},
        {"Годы планирования", "B3", number(1.262)},
        {"Годы планирования", "C3", text("нет")},
        {"Оплата по умолчанию", "A5", text("Фонд компенсационных выплат, рублей")},
        {"Оплата по умолчанию", "B5", number(2900)},
        {"Коэффициенты", "A19",
         text("Доля расходов на электроэнергию, учитываемая в "
              "коммунальных услугах")},
        {"Коэффициенты", "B19", number(0.9)},
        {"Коэффициенты", "A20", text("Доля расходов на электроэнергию, учитываемая в налогах")},
        {"Коэффициенты", "B20", number(0.1)},
        {"Коэффициенты", "B6", number(0.12149407)},
        {"Коэффициенты", "B12", number(11)},
        {"Коэффициенты", "B26", number(1.0909091)},
        {"Веса E1", "A23",
         text("группы для детей со сложным дефектом (2 и более дефекта), "
              "аутизмом")},
        {"Веса E1", "B23", number(7.154225)},
        {"Веса E1", "B19", number(1.3333334)},
        {"Веса E2", "A7", text("Направленность групп")},
        {"Веса E2", "B9", number(0.92142856)},
        {"Веса M3", "B16", number(1.3217875)},
        {"Коэффициенты групп", "B32", number(0.37044334)},
        {"Коэффициенты групп", "A33", text("более 30")},
        {"Коэффициенты групп", "B33", number(0.35849357)},
        {"Услуги", "B10", number(3564.1536)},
        {"Должности", "A15", text("14. Учебно-вспомогательный персонал (всего)")},
        {"Должности", "B15", number(7985)},
        {"Должности", "C16", number(3.4418824)},
        {"Должности", "A24", text("24. Обслуживающий персонал (всего)")},
        {"Штатные нормативы", "G3", number(14)},
        {"Штатные нормативы", "G5", number(0.0859375)},
        {"Штатные нормативы", "F22", number(0)},
        {"Штатные нормативы", "B27", text("да")},
        {"АУП", "A13", number(28)},
        {"АУП", "C13", number(3)},
        {"АУП", "I3", number(0.25)},
    };
    for (const auto& c : cells) {
        QTest::addRow("%s!%s", c.sheet, c.cell)
            << QString::fromUtf8(c.sheet) << QString::fromLatin1(c.cell) << c.value;
    }
}

void TestMethodologyWorkbook::exampleCells() {
    QFETCH(QString, sheet);
    QFETCH(QString, cell);
    QFETCH(CellValue, value);
    // Static, so the example workbook is built, saved and opened once and then shared by every row
    // of this test.
    static const Result<LoadedWorkbook> book =
        openWorkbook(saved(buildMethodologyWorkbook(*Methodology::example())));
    QVERIFY(book.ok());
    int number = 0;
    // The last sheet with a matching name wins; number stays 0 when none matches, and the next
    // check fails.
    for (int i = 1; i <= book->sheetCount(); ++i) {
        if (book->sheetName(i) == sheet) number = i;
    }
    QVERIFY(number > 0);
    // Values are compared through their debug strings rather than with operator==.
    QCOMPARE(book->cell(number, cell).debugString(), value.debugString());
}

void TestMethodologyWorkbook::floatsReadBackExactly() {
    // The cell shows the methodology's digits and converts back to the same float (exact
    // comparisons: QCOMPARE of doubles is fuzzy).
    QVERIFY(methodologynumbers::cellNumberOf(1.3333334f) == 1.3333334);
    QVERIFY(methodologynumbers::cellNumberOf(0.12149407f) == 0.12149407);
    // And that shorter double rounds back to the same float, so showing fewer digits loses
    // nothing.
    QVERIFY(static_cast<float>(1.3333334) == 1.3333334f);
    // Any float of a sane size, a sample spread over its bits: it reads back exactly, and
    // but for a rare double rounding the cell shows its shortest digits.
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    const float from = 1e-7f;
    const float to = 1e9f;
    std::memcpy(&first, &from, sizeof first);
    std::memcpy(&last, &to, sizeof last);
    int samples = 0;
    int fallbacks = 0;
    // The range spans about 53 binary exponents of 2^23 patterns each, roughly 445 million, so a
    // step of 997 gives about 446,000 samples; last lies far below the integer maximum, so bits
    // cannot wrap.
    for (std::uint32_t bits = first; bits <= last; bits += 997, ++samples) {
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        const double cell = methodologynumbers::cellNumberOf(f);
        // Every sample must convert back to the identical float; the message prints both with 9
        // significant digits, enough to tell any two floats apart.
        if (static_cast<float>(cell) != f) {
            QFAIL(qPrintable(QStringLiteral("%1 reads back as %2")
                                 .arg(double(f), 0, 'g', 9)
                                 .arg(double(static_cast<float>(cell)), 0, 'g', 9)));
        }
        // Where the cell's shortest text differs from the float's, the cell must be the float's
        // exact widened value; those cases are counted as fallbacks.
        if (methodologynumbers::shortestText(cell) != methodologynumbers::shortestText(f)) {
            QVERIFY(cell == double(f));
            ++fallbacks;
        }
    }
    // Guards against a loop that ran too few times, for example after a change to the range or
    // step.
    QVERIFY(samples > 400000);
    // Fewer than one sample in a thousand may fall back, that is, under about 446 of the roughly
    // 446,000.
    QVERIFY2(fallbacks * 1000 < samples, qPrintable(QString::number(fallbacks)));
}

void TestMethodologyWorkbook::everyNumberShowsAllItsDigits_data() {
    QTest::addColumn<bool>("stacked");
    QTest::newRow("own sheets") << false;
    QTest::newRow("stacked") << true;
}

void TestMethodologyWorkbook::everyNumberShowsAllItsDigits() {
    QFETCH(bool, stacked);
    const Methodology m = testmethodologies::distinctValues();
    // In the stacked case the methodology goes into an empty workbook, with no report sheets
    // before it.
    Workbook book = stacked ? Workbook() : buildMethodologyWorkbook(m);
    if (stacked) addMethodologySheet(book, m);
    int numbers = 0;
    for (int i = 1; i <= book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        for (const auto& [key, cell] : sheet.cells()) {
            // Only number cells are checked; each is counted so the final check can tell the loop
            // saw enough of them.
            if (!cell.value.isNumber()) continue;
            ++numbers;
            const CellFormat format = sheet.format(key.first, key.second);
            // A spreadsheet shows at most 15 significant digits.
            const double value = QString::number(cell.value.toNumber(), 'g', 15).toDouble();
            char text[64];
            // to_chars with only a format gives the shortest fixed text that reads back as the
            // same double, so its digits after the point are the ones a user must see.
            const auto end =
                std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
            const std::string shown(text, end);
            const auto point = shown.find('.');
            const int decimals =
                point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
            // Everything after the first point in the number format counts as a decimal place, so
            // "0.0000000" gives 7, enough for 0.0859375.
            const qsizetype formatPoint = format.numberFormat.indexOf(QLatin1Char('.'));
            const int formatDecimals =
                formatPoint < 0 ? 0
                                : static_cast<int>(format.numberFormat.size() - formatPoint - 1);
            const QString where =
                sheet.name() + QLatin1Char('!') + cellAddress(key.first, key.second);
            // An empty number format is reported as General, which may hide digits.
            QVERIFY2(!format.numberFormat.isEmpty(),
                     qPrintable(where + QStringLiteral(": General")));
            QVERIFY2(
                formatDecimals >= decimals,
                qPrintable(where + QStringLiteral(": %1 in %2")
                                       .arg(QString::fromStdString(shown), format.numberFormat)));
            const auto width = sheet.columnSettings(key.second).width;
            // The column width must be set and exceed the shown text's length by at least one;
            // "3564.1536" has 9 characters, so it needs a width of at least 10.
            QVERIFY2(width && *width >= static_cast<double>(shown.size()) + 1,
                     qPrintable(where + QStringLiteral(": column too narrow for ") +
                                QString::fromStdString(shown)));
            QCOMPARE(format.fontName, QStringLiteral("Times New Roman"));
            QCOMPARE(format.fontSize, 12.0);
        }
    }
    // distinctValues must yield more than 350 number cells, so an empty or shrunken sheet cannot
    // pass unnoticed.
    QVERIFY(numbers > 350);
}

void TestMethodologyWorkbook::refusedCell_data() {
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("message");
    // own marks rows that edit the methodology on its own sheets; the last two rows use true and
    // address cells on the single stacked sheet.
    const bool own = false;
    const auto text = [](const char* s) { return CellValue::text(QString::fromUtf8(s)); };
    const auto number = [](double v) { return CellValue::number(v); };

    QTest::newRow("blank weight") << own << "Веса E1"
                                  << "B5" << CellValue()
                                  << "лист «Веса E1», ячейка B5: нет значения";
    QTest::newRow("text instead of a number")
        << own << "Коэффициенты"
        << "B4" << text("1,1472942")
        << "лист «Коэффициенты», ячейка B4: ожидается число, а не текст";
    QTest::newRow("inf typed as text")
        << own << "Услуги"
        << "B3" << text("inf") << "лист «Услуги», ячейка B3: ожидается число, а не текст";
    QTest::newRow("true instead of a number")
        << own << "Веса M3"
        << "B4" << CellValue::boolean(true)
        << "лист «Веса M3», ячейка B4: ожидается число, а не логическое значение";
    // 1e300 is far above the cap of 1000000000 named in the message.
    QTest::newRow("huge number")
        << own << "Коэффициенты групп"
        << "B10" << number(1e300)
        << "лист «Коэффициенты групп», ячейка B10: слишком большое число: допускается не больше "
           "1000000000";
    QTest::newRow("zero weight") << own << "Веса E1"
                                 << "B23" << number(0)
                                 << "лист «Веса E1», ячейка B23: ожидается положительное число";
    // 1e-50 is positive as a double but below the smallest float, so it becomes 0 as a float and
    // is refused as not positive.
    QTest::newRow("weight zero as a float")
        << own << "Веса M1"
        << "B4" << number(1e-50) << "лист «Веса M1», ячейка B4: ожидается положительное число";
    QTest::newRow("negative payroll default")
        << own << "Оплата по умолчанию"
        << "B6" << number(-1)
        << "лист «Оплата по умолчанию», ячейка B6: ожидается неотрицательное число";
    QTest::newRow("negative staff weight")
        << own << "Штатные нормативы"
        << "C7" << number(-0.5)
        << "лист «Штатные нормативы», ячейка C7: ожидается неотрицательное число";
    QTest::newRow("share above 1")
        << own << "Коэффициенты"
        << "B18" << number(1.5)
        << "лист «Коэффициенты», ячейка B18: ожидается доля: число больше 0 и не больше 1";
    QTest::newRow("13 months") << own << "Коэффициенты"
                               << "B12" << number(13)
                               << "лист «Коэффициенты», ячейка B12: ожидается число месяцев от 0 "
                                  "до 12";
    // A4 of the example already holds 2011, so putting it in A5 repeats a year.
    QTest::newRow("duplicate year")
        << own << "Годы планирования"
        << "A5" << number(2011)
        << "лист «Годы планирования», ячейка A5: год 2011 уже указан в ячейке A4";
    QTest::newRow("year before 2000")
        << own << "Годы планирования"
        << "A3" << number(1999)
        << "лист «Годы планирования», ячейка A3: ожидается год: целое число от 2000 до 2100";
    QTest::newRow("fractional year")
        << own << "Годы планирования"
        << "A3" << number(2010.5)
        << "лист «Годы планирования», ячейка A3: ожидается год: целое число от 2000 до 2100";
    QTest::newRow("index above 5") << own << "Годы планирования"
                                   << "B4" << number(5.5)
                                   << "лист «Годы планирования», ячейка B4: ожидается индекс от "
                                      "0,5 до 5";
    QTest::newRow("precision neither yes nor no")
        << own << "Годы планирования"
        << "C4" << text("может быть")
        << "лист «Годы планирования», ячейка C4: ожидается «да» или «нет»";
    QTest::newRow("fractional salary")
        << own << "Должности"
        << "B3" << number(10092.5)
        << "лист «Должности», ячейка B3: ожидается целое неотрицательное число";
    QTest::newRow("staff weights for an administrative row")
        << own << "Штатные нормативы"
        << "C3" << number(15)
        << "лист «Штатные нормативы», ячейка C3: ожидается номер строки сметы: от 1 до 12 или 14";
    // The message says B3 already sets estimate row 1, so writing 1 into D3 names that row twice.
    QTest::newRow("staff weights for a row twice")
        << own << "Штатные нормативы"
        << "D3" << number(1)
        << "лист «Штатные нормативы», ячейка D3: строка сметы 1 уже задана в ячейке B3";
    QTest::newRow("administrative lines not increasing")
        << own << "АУП"
        << "A5" << number(4)
        << "лист «АУП», ячейка A5: ожидается целое число больше 4 (строки выше)";
    QTest::newRow("first administrative line not from 1")
        << own << "АУП"
        << "A3" << number(2)
        << "лист «АУП», ячейка A3: ожидается 1: первая строка начинается с одной группы";
    QTest::newRow("blank name") << own << "Описание"
                                << "A3" << text("   ")
                                << "лист «Описание», ячейка A3: нет значения";
    // 201 characters, one past the 200-character limit in the message.
    QTest::newRow("name too long") << own << "Описание"
                                   << "A3" << CellValue::text(QString(201, QChar(u'я')))
                                   << "лист «Описание», ячейка A3: текст длиннее 200 знаков";
    QTest::newRow("stay section renamed")
        << own << "Веса E1"
        << "A7" << text("Длительность")
        << "лист «Веса E1», ячейка A7: ожидается «Режим пребывания воспитанников» или "
           "«Направленность групп»";
    QTest::newRow("stacked: negative weight")
        << true << "Методика"
        << "B69" << number(-2) << "лист «Методика», ячейка B69: ожидается положительное число";
    QTest::newRow("stacked: a table's title changed")
        << true << "Методика"
        << "A47" << text("Веса")
        << "лист «Методика», ячейка A47: ожидается заголовок таблицы «Веса E1: норматив на "
           "образование, основная нагрузка»";
}

void TestMethodologyWorkbook::refusedCell() {
    QFETCH(bool, stacked);
    QFETCH(QString, sheet);
    QFETCH(QString, cell);
    QFETCH(CellValue, value);
    QFETCH(QString, message);
    const Methodology& example = *Methodology::example();
    Workbook book = stacked ? reportWith(example) : buildMethodologyWorkbook(example);
    Sheet* edited = sheetNamed(book, sheet);
    QVERIFY(edited);
    // The new value must differ from the example's, or the row would test an unchanged workbook
    // that reads back fine.
    QVERIFY(edited->value(cell) != value);
    edited->setValue(cell, value);
    // The edited workbook is saved and read from bytes; a single edit means the expected message
    // is the only error the reader may report.
    const Result<Methodology> read = readMethodologyWorkbook(saved(book));
    QVERIFY(!read.ok());
    QCOMPARE(read.error(), message);
}

void TestMethodologyWorkbook::refusedFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Semicolon-separated text is not a spreadsheet file at all.
    QTest::newRow("not a workbook")
        << QByteArray("Год;Индекс\n2010;1,262\n")
        << "файл не является книгой электронных таблиц (.xlsx или .xls)";
    {
        // A valid workbook without a "Описание" or "Методика" sheet is not taken for a
        // methodology.
        Workbook book;
        book.addSheet(QStringLiteral("Лист1")).setNumber(QStringLiteral("A1"), 1);
        QTest::newRow("a workbook of something else")
            << saved(book)
            << "это не книга методики: в ней нет ни листа «Описание», ни листа "
               "«Методика»";
    }
    {
        Workbook book = buildMethodologyWorkbook(*Methodology::example());
        // Renaming the sheet rather than deleting it leaves the other sheets in place, so only the
        // name lookup fails; setName's result is checked too.
        QVERIFY(sheetNamed(book, QStringLiteral("Веса M2"))
                    ->setName(QStringLiteral("Веса M2 (старые)")));
        QTest::newRow("a sheet missing") << saved(book) << "в книге нет листа «Веса M2»";
    }
}

void TestMethodologyWorkbook::refusedFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const Result<Methodology> read = readMethodologyWorkbook(bytes);
    QVERIFY(!read.ok());
    QCOMPARE(read.error(), message);
}

void TestMethodologyWorkbook::refusedPath() {
    QTemporaryDir dir;
    // Passing a folder must be refused with its own message rather than a failed open.
    QCOMPARE(readMethodologyFile(dir.path()).error(), QStringLiteral("это папка, а не файл"));
    // Only the prefix is fixed; the rest of the message is not checked.
    QVERIFY(readMethodologyFile(dir.filePath(QStringLiteral("нет такого.xlsx")))
                .error()
                .startsWith(QStringLiteral("файл не удается открыть: ")));
    // Over the cap: refused before anything is read.
    QFile large(dir.filePath(QStringLiteral("большой.xlsx")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // 20 MiB plus one byte, 20,971,521 bytes, is the smallest size over the cap; resize fills the
    // file without writing any content.
    QVERIFY(large.resize(20 * 1024 * 1024 + 1));
    large.close();
    QCOMPARE(readMethodologyFile(large.fileName()).error(), QStringLiteral("файл больше 20 МБ"));
    // And a file that is all right loads.
    const QString path = dir.filePath(QStringLiteral("методика.xlsx"));
    // A valid saved file must load and equal the example exactly.
    QVERIFY(saveWorkbook(buildMethodologyWorkbook(*Methodology::example()), path).ok());
    const Result<Methodology> read = readMethodologyFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QVERIFY(read.value() == *Methodology::example());
}

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_GUILESS_MAIN(TestMethodologyWorkbook)
#include "test_methodologyworkbook.moc"
