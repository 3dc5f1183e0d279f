// Cell addresses and ranges as the workbook formats write them.

#include "spreadsheet/celladdress.h"

#include <QtTest>

using namespace normativ;

class TestCellAddress : public QObject {
    Q_OBJECT

  private slots:
    void cells_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("row");  // 0: refused
        QTest::addColumn<int>("column");

        QTest::newRow("B4") << "B4" << 4 << 2;
        // Columns count from A = 1, so EH is 5·26 + 8 = 138.
        QTest::newRow("lower case") << "eh17" << 17 << 138;
        QTest::newRow("absolute") << "$H$124" << 124 << 8;
        // XFD is 24·676 + 6·26 + 4 = 16384, and there are 1048576 rows; one past either is refused
        // in the next rows.
        QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384;
        QTest::newRow("column past XFD") << "XFE1" << 0 << 0;
        QTest::newRow("row past the last") << "A1048577" << 0 << 0;
        QTest::newRow("row 0") << "A0" << 0 << 0;
        // A leading zero in the row is refused, like text left after the row.
        QTest::newRow("leading zero") << "A01" << 0 << 0;
        QTest::newRow("14 letters") << "ABCDEFGHIJKLMN1" << 0 << 0;
        QTest::newRow("no row") << "AB" << 0 << 0;
        QTest::newRow("no column") << "12" << 0 << 0;
        QTest::newRow("Cyrillic letter") << u"А1"_qs << 0 << 0;
        QTest::newRow("trailing text") << "A1x" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }

    void cells() {
        QFETCH(QString, address);
        QFETCH(int, row);
        QFETCH(int, column);
        const auto parsed = parseCellRef(QStringView(address));
        if (row == 0) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(parsed->row, row);
        QCOMPARE(parsed->column, column);
        // cellAddress writes capitals without $, so the round trip compares against the input
        // after the same changes; refused rows returned earlier with nothing to write back.
        QCOMPARE(cellAddress(row, column), address.toUpper().remove(u'$'));
    }

    void ranges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");

        QTest::newRow("block") << "A2:C53" << true << 2 << 1 << 53 << 3;
        // Corners are ordered so that the first row and column are the smaller ones, whichever
        // order they are written in.
        QTest::newRow("reversed corners") << "C53:A2" << true << 2 << 1 << 53 << 3;
        QTest::newRow("one cell") << "B48" << true << 48 << 2 << 48 << 2;
        // A columns-only range spans rows 1 to kMaxRows; IV is 9·26 + 22 = 256.
        QTest::newRow("whole columns") << "D:IV" << true << 1 << 4 << kMaxRows << 256;
        QTest::newRow("to the last column") << "G:XFD" << true << 1 << 7 << kMaxRows << kMaxColumns;
        // A rows-only range spans every column up to kMaxColumns.
        QTest::newRow("whole rows") << "54:65536" << true << 54 << 1 << 65536 << kMaxColumns;
        // A cell and a bare column can't be mixed in one range.
        QTest::newRow("mixed") << "A1:B" << false << 0 << 0 << 0 << 0;
        QTest::newRow("past XFD") << "A:XFE" << false << 0 << 0 << 0 << 0;
    }

    void ranges() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto range = parseRange(text);
        QCOMPARE(range.has_value(), valid);
        if (!valid) {
            return;
        }
        QFETCH(int, firstRow);
        QFETCH(int, firstColumn);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        // The braced RangeRef is in parentheses because its commas would otherwise split the
        // macro's arguments.
        QCOMPARE(*range, (RangeRef{firstRow, firstColumn, lastRow, lastColumn}));
    }
};

QTEST_GUILESS_MAIN(TestCellAddress)
#include "test_celladdress.moc"
