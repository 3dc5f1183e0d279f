// How every workbook the program writes prints: the page setup in the model, its mapping to
// the package (pageSetup, fitToPage, margins, footer, print area and print titles as defined
// names), and the page setup of the estimate, the saved report, the summary and the
// methodology workbook. With NORMATIV_PRINT_DIR set, writes those workbooks there for
// scripts/check-printing to print to PDF.

#include "batch/summaryworkbook.h"
#include "calc/normativecalculation.h"
#include "estimates/payrollestimate.h"
#include "estimates/servicesestimate.h"
#include "methodology/methodologyworkbook.h"
#include "packageview.h"
#include "reports/estimateworkbook.h"
#include "reports/savedreport.h"
#include "reportstores.h"
#include "spreadsheet/savexlsx.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace normativ;

namespace {

// Gives one computed row with figures and one refused row with no name, year or figures
// (std::nullopt), so the summary sheet holds both kinds of line. The print test expects these two
// rows in sheet rows 2 and 3.
std::vector<SummaryRow> summaryRows() {
    SummaryRow computed{QStringLiteral("доу7.xlsx"), QStringLiteral("ДОУ №7"),
                        QStringLiteral("2011"), SummaryRow::Figures{45, 3, 1, 2, 3, 4, 5, 9},
                        QStringLiteral("рассчитано")};
    SummaryRow refused{
        QStringLiteral("пусто.xls"), {}, {}, std::nullopt, QStringLiteral("не распознан")};
    return {computed, refused};
}

/// The page setup of one sheet as the package records it.
struct Printed {
    QString paper;        // pageSetup paperSize
    QString orientation;  // pageSetup orientation
    bool fitToPage = false;
    int fitWide = 1;  // the spreadsheet's defaults when absent
    int tall = 1;
    // -1 stands for a margin the package does not write, because as_double falls back to it when
    // the attribute is absent.
    double left = -1, right = -1, top = -1, bottom = -1;
    QString footer;
    QString printArea;    // without the sheet name's quotes
    QString printTitles;  // the same
};

// Removes every single quote, so 'Итог'!$A$1 becomes Итог!$A$1; a quote inside a sheet name would
// go as well.
QString unquoted(QString s) {
    return s.remove(u'\'');
}

// Reads the sheet's own XML through packagetest::Package, then the defined names from
// xl/workbook.xml. Attributes that are absent leave empty strings, the fit defaults of 1, or
// margins of -1.
Printed printedSheet(const QString& file, int sheetNumber) {
    const packagetest::Package package(file, sheetNumber);
    const pugi::xml_node ws = package.sheet();
    Printed p;
    const pugi::xml_node setup = ws.child("pageSetup");
    p.paper = QString::fromUtf8(setup.attribute("paperSize").value());
    p.orientation = QString::fromUtf8(setup.attribute("orientation").value());
    p.fitToPage = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    p.fitWide = setup.attribute("fitToWidth").as_int(1);
    p.tall = setup.attribute("fitToHeight").as_int(1);
    const pugi::xml_node m = ws.child("pageMargins");
    p.left = m.attribute("left").as_double(-1);
    p.right = m.attribute("right").as_double(-1);
    p.top = m.attribute("top").as_double(-1);
    p.bottom = m.attribute("bottom").as_double(-1);
    p.footer = QString::fromUtf8(ws.child("headerFooter").child("oddFooter").text().get());

    const QByteArray workbookXml = packagetest::partOf(file, "xl/workbook.xml");
    pugi::xml_document book;
    book.load_buffer(workbookXml.constData(), static_cast<std::size_t>(workbookXml.size()));
    // localSheetId counts sheets from 0, so sheet number 1 matches "0". A name without
    // localSheetId gives an empty value and is skipped.
    const QString sheetId = QString::number(sheetNumber - 1);
    for (pugi::xml_node name :
         book.child("workbook").child("definedNames").children("definedName")) {
        if (QString::fromUtf8(name.attribute("localSheetId").value()) != sheetId) continue;
        const QString which = QString::fromUtf8(name.attribute("name").value());
        const QString value = unquoted(QString::fromUtf8(name.text().get()));
        // These are the built-in names a spreadsheet uses for the print area and the repeated
        // rows. If either name occurs twice for a sheet, the later one wins.
        if (which == u"_xlnm.Print_Area") p.printArea = value;
        if (which == u"_xlnm.Print_Titles") p.printTitles = value;
    }
    return p;
}

/// The range of the cells holding a value, as the package records them ("A1:F39").
QString valueRangeInPackage(const QString& file, int sheetNumber) {
    // Only cells with a stored value (<v>) or an inline string (<is>) count, so cells carrying
    // only a style don't widen the range. The range always starts at A1: values in B2 and F39 give
    // "A1:F39".
    const packagetest::Package package(file, sheetNumber);
    int lastRow = 0;
    int lastColumn = 0;
    for (pugi::xml_node row : package.sheet().child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            if (c.child("v").empty() && c.child("is").empty()) continue;
            const auto ref = parseCellRef(std::string_view(c.attribute("r").value()));
            if (!ref) continue;
            lastRow = std::max(lastRow, ref->row);
            lastColumn = std::max(lastColumn, ref->column);
        }
    }
    return QStringLiteral("A1:") + cellAddress(lastRow, lastColumn);
}

/// The part of the range after the sheet name, without the dollars.
QString rangeOnly(const QString& definedName) {
    // lastIndexOf returns -1 when there is no '!', so mid(0) keeps the whole string.
    // "Итог!$A$1:$F$39" becomes "A1:F39", "$4:$4" becomes "4:4", and an empty string stays empty.
    return definedName.mid(definedName.lastIndexOf(u'!') + 1).remove(u'$');
}

/// The scale a fit to one page across and `pagesTall` down gives, from the written widths and
/// heights: Calibri 11 columns are 7 pixels a character plus 5 (the file's width already holds the
/// padding), 96 pixels an inch; rows without a height are 15 points; A4 is 8.27 × 11.69 inches.
double onePageScale(const QString& file, int sheetNumber, const Printed& p, int lastRow,
                    int lastColumn, double defaultRowHeight, int pagesTall) {
    // The scale is the smallest of three values: 1, the printable width over the content width,
    // and pagesTall pages of printable height over the content height. Hidden columns add no
    // width.
    const packagetest::Package package(file, sheetNumber);
    double widthInches = 0;
    for (int c = 1; c <= lastColumn; ++c) {
        if (package.columnHidden(c)) continue;
        const pugi::xml_node col = package.column(c);
        // A column without a width counts as 9.140625 characters. 9.140625 × 7 = 63.98, which
        // rounds to 64 pixels, and 64 / 96 = 0.667 inches.
        widthInches += std::round(col.attribute("width").as_double(9.140625) * 7) / 96.0;
    }
    double heightPoints = 0;
    for (int r = 1; r <= lastRow; ++r) {
        // Example: 39 rows at the 15-point default come to 585 points. 585 / 72 = 8.125 inches,
        // which is set against 11.69 inches less the top and bottom margins.
        heightPoints += package.rowHeight(r).value_or(defaultRowHeight);
    }
    const bool landscape = p.orientation == u"landscape";
    const double pageWide = (landscape ? 11.69 : 8.27) - p.left - p.right;
    const double pageTall = (landscape ? 8.27 : 11.69) - p.top - p.bottom;
    // Example: portrait with left and right margins of 0.5 leaves 8.27 − 1 = 7.27 inches. Content
    // 8 inches wide then gives 7.27 / 8 = 0.909.
    return std::min({1.0, pageWide / widthInches, pagesTall * pageTall / (heightPoints / 72.0)});
}

// A failed save returns an empty path, which every caller checks with isEmpty before reading the
// file.
QString writePackage(const QString& folder, const QString& name, const Workbook& book) {
    const QString path = folder + u'/' + name;
    const Status saved = saveWorkbook(book, path);
    return saved.ok() ? path : QString();
}

}  // namespace

class TestPrintSetup : public QObject {
    Q_OBJECT

  private slots:
    // The constructor has already written every workbook into dir_ by the time this runs, so only
    // the folder's validity is left to check.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The model keeps a valid setup and refuses one that can't print, changing nothing.
    void refusesImpossibleSetups_data() {
        QTest::addColumn<int>("what");
        QTest::newRow("print area past the last row") << 0;
        QTest::newRow("repeated rows upside down") << 1;
        QTest::newRow("negative fit") << 2;
        QTest::newRow("fit over 16 bits") << 3;
        QTest::newRow("margin not a number") << 4;
        QTest::newRow("negative margin") << 5;
        QTest::newRow("footer of 256 characters") << 6;
    }
    void refusesImpossibleSetups() {
        QFETCH(int, what);
        Workbook book;
        Sheet& sheet = book.addSheet();
        PageSetup good;
        good.paper = PageSetup::Paper::A4;
        good.fit = PageSetup::Fit{1, 0};
        good.footer = QStringLiteral("Стр. &P из &N");
        // A valid setup must leave the book's error empty and be stored as given. Each bad variant
        // below is then compared against it.
        sheet.setPageSetup(good);
        QVERIFY(book.error().isEmpty());
        QCOMPARE(sheet.pageSetup(), good);

        PageSetup bad = good;
        switch (what) {
            case 0:
                // 1048577 is one row past 1048576, the spreadsheet's last row.
                bad.printArea = RangeRef{1, 1, 1048577, 3};
                break;
            case 1:
                // The first repeated row comes after the last one.
                bad.repeatedRows = PageSetup::Rows{5, 4};
                break;
            case 2:
                bad.fit = PageSetup::Fit{-1, 0};
                break;
            case 3:
                // 32768 is one more than 32767, the largest signed 16-bit value.
                bad.fit = PageSetup::Fit{1, 32768};
                break;
            case 4:
                bad.margins = PageSetup::Margins{std::nan(""), 0.5, 0.5, 0.5};
                break;
            case 5:
                bad.margins = PageSetup::Margins{0.5, -0.1, 0.5, 0.5};
                break;
            case 6:
                // 256 characters is one more than the 255 the footer test holds every footer to.
                bad.footer = QString(256, u'ж');
                break;
        }
        sheet.setPageSetup(bad);
        QVERIFY(!book.error().isEmpty());
        // A refused setup must leave the earlier one in place, not a partly applied mix.
        QCOMPARE(sheet.pageSetup(), good);
    }

    // The footer: captions, escaped ampersands, a long name shortened to the limit.
    void footers_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("institution and year")
            << QStringList{QStringLiteral("ДОУ №5"), QStringLiteral("2011")}
            << QStringLiteral("ДОУ №5, 2011, Стр. &P из &N");
        QTest::newRow("no year") << QStringList{QStringLiteral("Сад"), QString()}
                                 << QStringLiteral("Сад, Стр. &P из &N");
        QTest::newRow("nothing") << QStringList{QString(), QStringLiteral("  ")}
                                 << QStringLiteral("Стр. &P из &N");
        QTest::newRow("ampersand")
            << QStringList{QStringLiteral("Сад & ясли"), QStringLiteral("2012")}
            << QStringLiteral("Сад && ясли, 2012, Стр. &P из &N");
        // 255 less "…", ", ", "2011", ", " and "Стр. &P из &N" (1 + 2 + 4 + 2 + 13): 233.
        QTest::newRow("long name") << QStringList{QString(400, u'я'), QStringLiteral("2011")}
                                   << QString(233, u'я') + QStringLiteral("…, 2011, Стр. &P из &N");
        // Each ampersand takes two characters: 233 / 2 = 116 of them fit.
        QTest::newRow("long name of ampersands")
            << QStringList{QString(300, u'&'), QStringLiteral("2011")}
            << QString(232, u'&') + QStringLiteral("…, 2011, Стр. &P из &N");
    }
    void footers() {
        QFETCH(QStringList, captions);
        QFETCH(QString, expected);
        // As the rows show, blank and whitespace-only captions are dropped, the others are joined
        // with ", " before the page field, and a literal ampersand is doubled.
        const QString footer = printFooter(captions);
        QCOMPARE(footer, expected);
        QVERIFY(footer.size() <= 255);
    }

    // The setup reaches the package as a spreadsheet program reads it.
    void writesTheSetup_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("wide");
        QTest::addColumn<int>("tall");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("titles");
        // The same text is both the input, through rangeOnly and parseRange, and the expected
        // defined name. It can be compared directly because printedSheet strips the quotes.
        QTest::newRow("portrait, one page, area, no titles")
            << false << 1 << 1 << QStringLiteral("Итог!$A$1:$F$39") << QString();
        QTest::newRow("landscape, one page wide, titles")
            << true << 1 << 0 << QStringLiteral("Итог!$B$2:$L$100") << QStringLiteral("Итог!$1:$2");
    }
    void writesTheSetup() {
        QFETCH(bool, landscape);
        QFETCH(int, wide);
        QFETCH(int, tall);
        QFETCH(QString, area);
        QFETCH(QString, titles);
        Workbook book;
        Sheet& sheet = book.addSheet(QStringLiteral("Итог"));
        sheet.setText(1, 1, QStringLiteral("заголовок"));
        PageSetup setup;
        setup.paper = PageSetup::Paper::A4;
        setup.landscape = landscape;
        setup.fit = PageSetup::Fit{wide, tall};
        setup.margins = PageSetup::Margins{0.5, 0.4, 0.6, 0.75};
        // rangeOnly removes the sheet name and the dollars, so parseRange receives plain "A1:F39".
        setup.printArea = parseRange(rangeOnly(area));
        // Titles are only ever rows 1 to 2 here, which matches the "Итог!$1:$2" of the second row.
        if (!titles.isEmpty()) setup.repeatedRows = PageSetup::Rows{1, 2};
        setup.footer = QStringLiteral("Сад && ясли, Стр. &P из &N");
        sheet.setPageSetup(setup);
        const QString path = writePackage(dir_.path(), QStringLiteral("setup.xlsx"), book);
        QVERIFY(!path.isEmpty());

        const Printed p = printedSheet(path, 1);
        // In SpreadsheetML, paperSize 9 is A4.
        QCOMPARE(p.paper, QStringLiteral("9"));
        QCOMPARE(p.orientation,
                 landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        // fitToPage is written whenever a Fit is set. A tall of 0 is written as fitToHeight 0,
        // meaning no limit on the pages down.
        QVERIFY(p.fitToPage);
        QCOMPARE(p.fitWide, wide);
        QCOMPARE(p.tall, tall);
        QCOMPARE(p.left, 0.5);
        QCOMPARE(p.right, 0.4);
        QCOMPARE(p.top, 0.6);
        QCOMPARE(p.bottom, 0.75);
        // The footer is given with its ampersand already doubled and must come back unchanged, not
        // doubled a second time.
        QCOMPARE(p.footer, QStringLiteral("Сад && ясли, Стр. &P из &N"));
        QCOMPARE(p.printArea, area);
        QCOMPARE(p.printTitles, titles);
    }

    // A sheet without a setup prints as the spreadsheet's default: nothing written.
    void noSetupWritesNothing() {
        Workbook book;
        book.addSheet().setText(1, 1, QStringLiteral("x"));
        const QString path = writePackage(dir_.path(), QStringLiteral("plain.xlsx"), book);
        QVERIFY(!path.isEmpty());
        const Printed p = printedSheet(path, 1);
        // An empty paper means no pageSetup element was written at all.
        QVERIFY(p.paper.isEmpty());
        QVERIFY(!p.fitToPage);
        QVERIFY(p.footer.isEmpty());
        QVERIFY(p.printArea.isEmpty());
        QVERIFY(p.printTitles.isEmpty());
    }

    // Every workbook the program writes, sheet by sheet.
    void workbooksPrint_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("wide");
        QTest::addColumn<int>("tall");
        QTest::addColumn<QString>("area");  // "values": the cells with values, from A1
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("footer");

        // The report's footer uses the full institution name and year from
        // formatstest::reportStore, not the short name the estimate carries.
        const QString report = QStringLiteral(
            "дошкольное образовательное учреждение №7, 2011, "
            "Стр. &P из &N");
        const QString methodology =
            Methodology::example()->name + QStringLiteral(", Стр. &P из &N");
        QTest::newRow("estimate") << QStringLiteral("estimate.xlsx") << 1
                                  << QStringLiteral("portrait") << 1 << 1
                                  << QStringLiteral("A1:F39") << QString()
                                  << QStringLiteral("ДОУ №5, 2011, Стр. &P из &N");
        // Five records: the header in row 4, the records in rows 5 to 9.
        QTest::newRow("report: parameters")
            << QStringLiteral("report.xlsx") << 1 << QStringLiteral("portrait") << 1 << 2
            << QStringLiteral("A1:C53") << QString() << report;
        // The area runs from the header in row 4 to the fifth record in row 9, and the header row
        // repeats on each page.
        QTest::newRow("report: groups")
            << QStringLiteral("report.xlsx") << 2 << QStringLiteral("portrait") << 1 << 0
            << QStringLiteral("A4:E9") << QStringLiteral("4:4") << report;
        QTest::newRow("report: methodology")
            << QStringLiteral("report.xlsx") << 3 << QStringLiteral("landscape") << 1 << 0
            << QStringLiteral("values") << QString() << report;
        QTest::newRow("report: calculation")
            << QStringLiteral("report.xlsx") << 4 << QStringLiteral("portrait") << 1 << 0
            << QStringLiteral("values") << QStringLiteral("5:5") << report;
        // Two inputs in rows 2 and 3, the totals in 4, the methodology line in 6.
        QTest::newRow("summary") << QStringLiteral("summary.xlsx") << 1
                                 << QStringLiteral("landscape") << 1 << 0 << QStringLiteral("A1:L6")
                                 << QStringLiteral("1:1")
                                 << QStringLiteral("Сводка, Стр. &P из &N");
        // This reads fields the constructor filled in, which works because QTest creates the
        // object before calling any _data slot. The two named wide sheets print landscape, and
        // every methodology sheet but the first repeats rows 1 to 2.
        for (int n = 1; n <= methodologySheets_; ++n) {
            const QString name = methodologyNames_.value(n - 1);
            const bool wide = name == u"Штатные нормативы" || name == u"АУП";
            QTest::newRow(qPrintable(QStringLiteral("methodology: ") + name))
                << QStringLiteral("methodology.xlsx") << n
                << (wide ? QStringLiteral("landscape") : QStringLiteral("portrait")) << 1 << 0
                << QStringLiteral("values") << (n == 1 ? QString() : QStringLiteral("1:2"))
                << methodology;
        }
    }
    void workbooksPrint() {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(QString, orientation);
        QFETCH(int, wide);
        QFETCH(int, tall);
        QFETCH(QString, area);
        QFETCH(QString, titles);
        QFETCH(QString, footer);
        // The files are written once in the constructor. This slot only reads them, so a failed
        // write shows up as a missing file here.
        const QString path = dir_.path() + u'/' + file;
        QVERIFY(QFile::exists(path));
        const Printed p = printedSheet(path, sheet);
        QCOMPARE(p.paper, QStringLiteral("9"));
        QCOMPARE(p.orientation, orientation);
        QVERIFY(p.fitToPage);
        QCOMPARE(p.fitWide, wide);
        QCOMPARE(p.tall, tall);
        // Margins are in inches: at least 0.25 left and right, at least 0.5 top and bottom, and at
        // most 1 on every side.
        QVERIFY(p.left >= 0.25 && p.right >= 0.25 && p.top >= 0.5 && p.bottom >= 0.5);
        QVERIFY(p.left <= 1 && p.right <= 1 && p.top <= 1 && p.bottom <= 1);
        QCOMPARE(p.footer, footer);
        // "values" is resolved per sheet from the cells holding values in the written package.
        const QString expectedArea = area == u"values" ? valueRangeInPackage(path, sheet) : area;
        QCOMPARE(rangeOnly(p.printArea), expectedArea);
        QCOMPARE(rangeOnly(p.printTitles), titles);
    }

    // The estimate fits one page at a scale that keeps its 11-point text at 8 points or more;
    // the report's parameters, in 12 points, fit two pages at 8 points or more.
    void scales() {
        const QString estimate = dir_.path() + QStringLiteral("/estimate.xlsx");
        // The estimate spans A1:F39, so 39 rows and 6 columns at 15 points a row, on one page. For
        // 11-point text to stay at 8 points or more, the scale must be at least 8 / 11 = 0.727.
        const double estimateScale =
            onePageScale(estimate, 1, printedSheet(estimate, 1), 39, 6, 15, 1);
        QVERIFY2(estimateScale * 11 >= 8, qPrintable(QString::number(estimateScale)));

        const QString report = dir_.path() + QStringLiteral("/report.xlsx");
        // The report's parameters span A1:C53 over two pages. 12-point text needs a scale of at
        // least 8 / 12 = 0.667.
        const double reportScale = onePageScale(report, 1, printedSheet(report, 1), 53, 3, 15, 2);
        QVERIFY2(reportScale * 12 >= 8, qPrintable(QString::number(reportScale)));
    }

  public:
    // Builds and writes every workbook before any slot runs. The methodology's sheet names are
    // kept here because workbooksPrint_data needs them to name its rows.
    TestPrintSetup() {
        const Workbook methodology = buildMethodologyWorkbook(*Methodology::example());
        methodologySheets_ = methodology.sheetCount();
        for (int n = 1; n <= methodology.sheetCount(); ++n) {
            methodologyNames_ << methodology.sheet(n).name();
        }
        // The workbooks once, for the table above and for printing to PDF.
        QString folder = qEnvironmentVariable("NORMATIV_PRINT_DIR");
        if (folder.isEmpty()) folder = dir_.path();
        QDir().mkpath(folder);
        // With NORMATIV_PRINT_DIR set, each file is written there and copied into dir_. This way
        // the tests always read from dir_, whichever folder was used.
        const auto write = [&](const QString& name, const Workbook& book) {
            const QString path = writePackage(folder, name, book);
            if (folder != dir_.path() && !path.isEmpty()) {
                QFile::copy(path, dir_.path() + u'/' + name);
            }
        };
        write(QStringLiteral("estimate.xlsx"),
              buildEstimateWorkbook(formatstest::estimateStore(false)));
        write(QStringLiteral("report.xlsx"), buildSavedReport(formatstest::reportStore()));
        write(QStringLiteral("summary.xlsx"),
              buildSummaryWorkbook(summaryRows(), *Methodology::example()));
        write(QStringLiteral("methodology.xlsx"), methodology);
    }

  private:
    // Holds every written workbook and is removed together with the test object.
    QTemporaryDir dir_;
    int methodologySheets_ = 0;
    QStringList methodologyNames_;
};

QTEST_GUILESS_MAIN(TestPrintSetup)
#include "test_printsetup.moc"
