// The estimate workbook: cells read back by our reader from the copies the estimate
// windows keep, and its formats, merge and hidden columns in the package's XML.

#include "calc/normativecalculation.h"
#include "estimates/payrollestimate.h"
#include "estimates/servicesestimate.h"
#include "model/numbers.h"
#include "packageview.h"
#include "reports/estimateworkbook.h"
#include "reportstores.h"
#include "spreadsheet/openworkbook.h"
#include "spreadsheet/savexlsx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace normativ;
using packagetest::Package;

namespace {

/// A text of the estimate as the workbook should hold it: a number when it is one.
CellValue typed(const QString& text) {
    if (const auto n = parseNumber(text, formatstest::russian())) return CellValue::number(*n);
    return text.isEmpty() ? CellValue() : CellValue::text(text);
}

// Opening can fail, and then this gives empty bytes, so openWorkbook receives empty input and the
// test's own checks report the failure.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

namespace normativ {
// QTest finds this overload for CellValue in the type's own namespace, so a failing QCOMPARE
// prints each cell's debugString; QTest frees the returned string with delete[], which is why it
// is copied with qstrdup.
char* toString(const CellValue& v) {
    return qstrdup(v.debugString().toUtf8().constData());
}
}  // namespace normativ

// Each test builds the estimate workbook from a test store, usually through saveWorkbook, and then
// inspects it. It checks either the cells read back with openWorkbook or the raw package XML
// through Package.
class TestEstimateWorkbook : public QObject {
    Q_OBJECT

  private slots:
    // Every saved file goes into this one temporary directory, so the whole run stops if it could
    // not be created.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Both rows run values(): false builds the store the standard way, and true builds it with the
    // institution's own figures.
    void values_data() {
        QTest::addColumn<bool>("ownData");
        QTest::newRow("standard way") << false;
        QTest::newRow("own figures") << true;
    }

    // Every figure of both estimates in its cell, numbers as numbers.
    void values() {
        QFETCH(bool, ownData);
        const Store store = formatstest::estimateStore(ownData);
        const LoadedWorkbook book = saveAndRead(store, QStringLiteral("values.xlsx"));
        QCOMPARE(book.sheetCount(), 1);
        const SavedPayrollEstimateText& payroll = store.estimateCopies.payroll;
        const SavedServicesEstimateText& services = store.estimateCopies.services;
        for (int r = 1; r <= SavedPayrollEstimateText::kRows; ++r) {
            // Payroll row r lands on sheet row 4 + r, below the headers in row 4, so r = 1 is row
            // 5 and the last row follows from kRows.
            const int row = 4 + r;
            const QString at = QStringLiteral("row %1").arg(row);
            // Column B holds the payroll grid's column 1, and it must be a real number rather than
            // text that merely looks like one.
            QVERIFY2(book.cell(1, row, 2) == typed(payroll.at(r, 1)), qPrintable(at));
            QVERIFY2(book.cell(1, row, 2).isNumber(), qPrintable(at));
            // Column C is not copied from the grid. It must equal exactly 45 times the number read
            // back from B, so a B of 0.5 needs a C of 22.5.
            QVERIFY2(
                book.cell(1, row, 3) == CellValue::number(45 * book.cell(1, row, 2).toNumber()),
                qPrintable(at));
            // Grid columns 3 to 5 shift one place right into D to F, because C sits between them
            // and B.
            for (int column = 3; column <= 5; ++column) {
                QVERIFY2(book.cell(1, row, column + 1) == typed(payroll.at(r, column)),
                         qPrintable(at));
            }
        }
        // The service staff row runs right to left in the grid (Text120 ... Text116) and
        // left to right in the workbook.
        const auto box = [&](int number) {
            // The box number is turned into an index into the flat texts list.
            return payroll.texts[SavedPayrollEstimateText::indexOfBox(number)];
        };
        QCOMPARE(book.cell(1, u"B28"), typed(box(120)));
        QCOMPARE(book.cell(1, u"F28"), typed(box(116)));
        // The service lines in rows 30 to 37 have no staff figures, so columns B to D hold a dash
        // as text.
        for (int row = 30; row <= 37; ++row) {
            for (int column = 2; column <= 4; ++column) {
                QCOMPARE(book.cell(1, row, column), CellValue::text(QStringLiteral("-")));
            }
        }
        for (int line = 1; line <= 7; ++line) {
            QCOMPARE(book.cell(1, 29 + line, 5), typed(services.box(121 + 2 * (line - 1))));
        }
        // Even boxes 122 to 132 fill F30 to F35 only, because F36 takes the services grand total
        // checked next.
        for (int line = 1; line <= 6; ++line) {
            QCOMPARE(book.cell(1, 29 + line, 6), typed(services.box(122 + 2 * (line - 1))));
        }
        QCOMPARE(book.cell(1, u"F36"), CellValue::number(services.grandTotal.toDouble()));
        // F37 adds the payroll total, taken from grid row 25 column 5 and parsed with the store's
        // locale, to the services grand total. E37 is that sum divided by 45.
        const double total =
            parseNumber(payroll.at(25, 5), store.locale).value() + services.grandTotal.toDouble();
        QCOMPARE(book.cell(1, u"F37"), CellValue::number(total));
        QCOMPARE(book.cell(1, u"E37"), CellValue::number(total / 45));
        const CellValue seeOther = CellValue::text(QStringLiteral("см. пр. расх."));
        // The "see other expenses" text must appear in these four cells exactly when the store
        // uses its own figures, and never in the standard way.
        for (const char16_t* address : {u"E31", u"F31", u"E33", u"F33"}) {
            QCOMPARE(book.cell(1, address) == seeOther, ownData);
        }
    }

    // The rows are named for the quirks of the captions, such as the doubled space, the missing
    // space and the small letter, and they must be kept verbatim. The last rows expect unused
    // cells to read as empty text.
    void captions_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        QTest::newRow("title") << "A2"
                               << "Рекомендуемая смета дошкольного образовательного учреждения";
        QTest::newRow("B4") << "B4"
                            << "Количество ставок на воспитанника";
        QTest::newRow("C4") << "C4"
                            << "Количество ставок (всего)";
        QTest::newRow("D4") << "D4"
                            << "Средняя зп на ставку, рублей";
        QTest::newRow("E4") << "E4"
                            << "Объем расходов на воспитанника, рублей";
        QTest::newRow("F4") << "F4"
                            << "Объем расходов (всего), рублей";
        QTest::newRow("first row") << "A5"
                                   << "Воспитатели";
        QTest::newRow("doubled space") << "A8"
                                       << "Инструктора  методисты";
        QTest::newRow("missing space") << "A20"
                                       << "Зам.заведующего по воспитательной работе";
        QTest::newRow("with a space") << "A21"
                                      << "Зам. заведующего по хозяйственной работе";
        QTest::newRow("small letter") << "A26"
                                      << "кассир";
        QTest::newRow("service staff") << "A28"
                                       << "Обслуживающий персонал (всего)";
        QTest::newRow("payroll total") << "A29"
                                       << "Оплата труда персонала ДОУ (всего)";
        QTest::newRow("property") << "A34"
                                  << "Расходы на содержание имущества учреждения, включая аренду "
                                     "имущества";
        QTest::newRow("last row") << "A37"
                                  << "Расходы учреждения (всего)";
        QTest::newRow("nothing in A1") << "A1"
                                       << "";
        QTest::newRow("nothing in A4") << "A4"
                                       << "";
        QTest::newRow("nothing in A38") << "A38"
                                        << "";
        // The example's fingerprint, checked with sha256sum in the methodology's tests.
        QTest::newRow("the methodology under the table")
            << "A39"
            << "Методика расчета: пример (встроенная) (отпечаток 876c1dbf987d)";
    }

    void captions() {
        QFETCH(QString, address);
        QFETCH(QString, caption);
        // The workbook is read once and kept in book_ for all data rows and for everyRowCaption.
        // Whichever test runs first writes captions.xlsx.
        if (!book_)
            book_ = saveAndRead(formatstest::estimateStore(false), QStringLiteral("captions.xlsx"));
        QCOMPARE(book_->cell(1, address).toText(), caption);
    }

    // Every row caption of column A, as the estimate workbook's layout gives them: the
    // windows share most of these texts, so a change in a window's list must not move them.
    void everyRowCaption() {
        // There are 33 captions in sheet order, one for each row from 5 to 37, so the caption for
        // row r is expected[r - 5].
        const QStringList expected{
            "Воспитатели",
            "Музыкальные руководители",
            "Инструктора по физической культуре",
            "Инструктора  методисты",
            "Концертмейстеры",
            "Педагоги дополнительного образования",
            "Педагоги-организаторы",
            "Социальные педагоги",
            "Методисты",
            "Педагоги-психологи",
            "Руководители физического воспитания",
            "Учителя-дефектологи, учителя-логопеды (логопеды)",
            "Педагогический персонал (всего)",
            "Учебно-вспомогательный персонал (всего)",
            "Заведующий ДОУ",
            "Зам.заведующего по воспитательной работе",
            "Зам. заведующего по хозяйственной работе",
            "Заведующий хозяйством",
            "Главный бухгалтер",
            "Бухгалтер",
            "Делопроизводитель",
            "кассир",
            "Административно-управленческий персонал (всего)",
            "Обслуживающий персонал (всего)",
            "Оплата труда персонала ДОУ (всего)",
            "Расходы на приобретение коммунальных услуг",
            "Расходы на приобретение услуг связи",
            "Расходы на организацию питания воспитанников",
            "Расходы на приобретение транспортных услуг",
            "Расходы на содержание имущества учреждения, включая аренду имущества",
            "Прочие расходы",
            "Совокупные расходы на приобретение услуг",
            "Расходы учреждения (всего)",
        };
        if (!book_)
            book_ = saveAndRead(formatstest::estimateStore(false), QStringLiteral("captions.xlsx"));
        // Row 8 gives expected[3], the caption with the doubled space, which matches the A8 row of
        // captions_data.
        for (int row = 5; row <= 37; ++row) {
            QCOMPARE(book_->cell(1, QStringLiteral("A%1").arg(row)).toText(), expected[row - 5]);
        }
    }

    void layout() {
        const QString path = dir_.filePath(QStringLiteral("layout.xlsx"));
        QVERIFY(saveWorkbook(buildEstimateWorkbook(formatstest::estimateStore(false)), path).ok());
        // Package opens sheet 1 of the saved file directly, so styles, merges and column settings
        // are checked as written rather than as interpreted by a reader.
        const Package p(path, 1);
        QVERIFY(p.loaded());
        QCOMPARE(p.merges(), QStringList{QStringLiteral("A2:F2")});
        // The widths are compared as exact doubles, so a rounded width in the writer would fail
        // here.
        QCOMPARE(p.columnWidth(1), 35.71);
        for (int column = 2; column <= 6; ++column) QCOMPARE(p.columnWidth(column), 14.14);
        QVERIFY(!p.columnHidden(6));
        // Every column from G onward is hidden, up to 16384, which is the last column an xlsx
        // sheet allows.
        QVERIFY(p.columnHidden(7));
        QVERIFY(p.columnHidden(16384));

        const auto title = p.style("A2");
        QVERIFY(title.bold);
        QCOMPARE(title.horizontal, QStringLiteral("center"));
        // A missing vertical alignment is accepted, since a spreadsheet application treats it as
        // bottom.
        QVERIFY(title.vertical.isEmpty() || title.vertical == QStringLiteral("bottom"));
        QVERIFY(!title.wrap);
        for (const char* address : {"B4", "F4"}) {
            QCOMPARE(p.style(address).horizontal, QStringLiteral("center"));
            QCOMPARE(p.style(address).vertical, QStringLiteral("center"));
            QVERIFY(p.style(address).wrap);
        }
        QCOMPARE(p.style("A5").vertical, QStringLiteral("center"));
        QVERIFY(p.style("A5").horizontal.isEmpty());
        QVERIFY(p.style("A5").wrap);
        // The staff counts in B and C show three decimals, the money in E and F shows whole
        // numbers, and D is left as General.
        for (const char* address : {"B5", "C29", "B37"}) {
            QCOMPARE(p.style(address).numberFormat, QStringLiteral("0.000"));
        }
        for (const char* address : {"E5", "F29", "E37", "F37"}) {
            QCOMPARE(p.style(address).numberFormat, QStringLiteral("0"));
        }
        QCOMPARE(p.style("D5").numberFormat, QStringLiteral("General"));
        for (const char* address : {"B5", "D5", "E5"}) {
            QCOMPARE(p.style(address).horizontal, QStringLiteral("center"));
            QCOMPARE(p.style(address).vertical, QStringLiteral("center"));
            QVERIFY(!p.style(address).wrap);
        }
        // These are the total rows and their cells; the neighbouring ordinary rows checked next
        // must not be bold.
        for (const char* address : {"A17", "F18", "A27", "C28", "F29", "A36", "F37"}) {
            QVERIFY2(p.style(address).bold, address);
        }
        for (const char* address : {"A16", "F19", "A26", "A30", "F35"}) {
            QVERIFY2(!p.style(address).bold, address);
        }
        // Thin borders on all four sides run from the header corner A4 to the last cell F37. The
        // border stops before column G.
        for (const char* address : {"A4", "F4", "C20", "A37", "F37"}) {
            const auto s = p.style(address);
            QVERIFY2(s.left == QStringLiteral("thin") && s.top == QStringLiteral("thin") &&
                         s.right == QStringLiteral("thin") && s.bottom == QStringLiteral("thin"),
                     address);
        }
        // A3 may carry a thin bottom edge, because it meets A4's top border.
        QVERIFY(p.style("A3").bottom.isEmpty() || p.style("A3").bottom == QStringLiteral("thin"));
        QVERIFY(p.style("G20").left.isEmpty());
        // The long captions wrap onto more lines than the short ones.
        QVERIFY(p.rowHeight(4).value_or(0) >= 3 * 15);
        QVERIFY(p.rowHeight(34).value_or(0) > p.rowHeight(5).value_or(15));
    }

    // A payroll total that is not a number, or no pupils, leaves the institution's totals
    // blank instead of writing a figure nobody computed.
    void totalsLeftBlankWhenUnusable() {
        Store store = formatstest::estimateStore(false);
        // Box 225 feeds F29, the payroll total. When it holds text, F29 shows that text as it is,
        // and both institution totals stay empty.
        store.estimateCopies.payroll.texts[SavedPayrollEstimateText::indexOfBox(225)] =
            QStringLiteral("неверный ввод");
        Workbook book = buildEstimateWorkbook(store);
        QVERIFY(book.sheet(1).value(u"F37").isEmpty());
        QVERIFY(book.sheet(1).value(u"E37").isEmpty());
        QCOMPARE(book.sheet(1).value(u"F29"), CellValue::text(QStringLiteral("неверный ввод")));

        store = formatstest::estimateStore(false);
        // With zero pupils, C5 becomes 0, and F37 is still summed, but the per-pupil figure E37 is
        // left blank rather than divided by zero.
        store.record[Answer::PupilCount] = FieldValue::text(QStringLiteral("0"));
        book = buildEstimateWorkbook(store);
        QVERIFY(book.sheet(1).value(u"F37").isNumber());
        QVERIFY(book.sheet(1).value(u"E37").isEmpty());
        QCOMPARE(book.sheet(1).value(u"C5"), CellValue::number(0));
    }

    void defaultFileName() {
        Store store(formatstest::russian());
        store.record.institutionName = FieldValue::text(QStringLiteral("ДОУ <Радуга>"));
        store.record.planningYear = FieldValue::text(QStringLiteral("2012"));
        // The angle brackets in the name become underscores, and the result is "Смета ДОУ ", then
        // the name, a space, the year and .xlsx.
        QCOMPARE(defaultEstimateFileName(store),
                 QStringLiteral("Смета ДОУ ДОУ _Радуга_ 2012.xlsx"));
    }

  private:
    LoadedWorkbook saveAndRead(const Store& store, const QString& name) {
        const QString path = dir_.filePath(name);
        // A failed save is only logged. The read that follows then fails, and the test's
        // comparisons show it.
        const Status saved = saveWorkbook(buildEstimateWorkbook(store), path);
        if (!saved.ok()) qWarning("%s", qPrintable(saved.error()));
        Result<LoadedWorkbook> read = openWorkbook(readAll(path));
        // On a failed read an empty workbook comes back, so the callers' checks fail rather than
        // the helper aborting.
        return read.ok() ? std::move(read.value()) : LoadedWorkbook();
    }

    QTemporaryDir dir_;
    // The captions workbook is shared between the data rows of captions() and everyRowCaption().
    // It stays empty until the first of them saves it.
    std::optional<LoadedWorkbook> book_;
};

// The tests run without a GUI application, and the moc output is included here because the class
// is declared in this file.
QTEST_GUILESS_MAIN(TestEstimateWorkbook)
#include "test_estimateworkbook.moc"
