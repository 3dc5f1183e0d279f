// The .xls reader: BIFF8 records in a compound file, as another program writes them and
// as written by hand, and damaged or hostile containers and streams refused cleanly.

#include "spreadsheet/openworkbook.h"
#include "spreadsheet/readxls.h"
#include "testsupport.h"

#include <QtTest>
#include <limits>

using namespace normativ;
using namespace testsupport;

// Lets CellValue be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(normativ::CellValue)

namespace {

CellValue num(double v) {
    return CellValue::number(v);
}
CellValue txt(const QString& s) {
    return CellValue::text(s);
}

// Builds an SST record whose declared count, written into both count fields, can differ from the
// strings that follow. Each string is a 16-bit length, option byte 1 for two-byte characters, then
// UTF-16 code units. The mismatch drives the 4e9-count and out-of-range-index rows.
QByteArray sstRecord(std::uint32_t declared, const QStringList& strings) {
    QByteArray d;
    put32(d, declared);
    put32(d, declared);
    for (const QString& s : strings) {
        put16(d, static_cast<std::uint32_t>(s.size()));
        d.append('\1');
        for (QChar c : s) {
            put16(d, c.unicode());
        }
    }
    return record(0x00FC, d);
}

// A LABELSST cell: the cell header followed by a 32-bit index into the shared strings, counted
// from 0.
QByteArray labelSst(int row, int column, std::uint32_t index) {
    QByteArray d = cellHeader(row, column);
    put32(d, index);
    return record(0x00FD, d);
}

// A FORMULA record whose stored result is a text (in the STRING record to follow).
QByteArray textFormula(int row, int column) {
    QByteArray d = cellHeader(row, column);
    // Only these eight result bytes differ from numberFormula. The text must come from a following
    // STRING record, and without one the cell reads as blank.
    d += QByteArray("\0\0\0\0\0\0\xFF\xFF", 8);
    d += QByteArray(6, '\0');
    // The same trailing fields and formula bytes as numberFormula, so the two builders differ only
    // in the stored result.
    d += QByteArray("\x03\x00\x1e\x01\x00", 5);
    return record(0x0006, d);
}

// A FORMULA record (=1) whose stored result is the number `value`.
QByteArray numberFormula(int row, int column, double value) {
    QByteArray d = cellHeader(row, column);
    QByteArray v(8, '\0');
    // The result is stored as given, so inf and NaN reach the reader through a formula just as
    // through the NUMBER rows.
    qToLittleEndian<double>(value, v.data());
    d += v;
    d += QByteArray(6, '\0');
    d += QByteArray("\x03\x00\x1e\x01\x00", 5);
    return record(0x0006, d);
}

// Uses the same string layout as an SST entry, without the counts; it supplies the text of the
// formula just before it.
QByteArray stringRecord(const QString& text) {
    QByteArray d;
    put16(d, static_cast<std::uint32_t>(text.size()));
    d.append('\1');
    for (QChar c : text) {
        put16(d, c.unicode());
    }
    return record(0x0207, d);
}

// Each vector element becomes the records of one sheet, and globals goes into the workbook
// globals; the stream is then wrapped in a compound file.
QByteArray xls(const std::vector<QByteArray>& sheets, const QByteArray& globals = {}) {
    return compoundFile(biffStream(sheets, globals));
}

}  // namespace

// Each row feeds a file to the reader and checks the result. The files are fixtures from other
// programs, files built record by record, and damaged containers and streams that must be refused
// with a message.
class TestReadXls : public QObject {
    Q_OBJECT

  private slots:
    // When the limit can't be set, which the message ties to sanitizer builds, the tests still run
    // and only log it.
    void initTestCase() {
        if (!limitAddressSpace()) {
            qInfo("address space not limited (sanitizer build)");
        }
    }

    // Sheets are numbered from 1; each row names a fixture file, a sheet, a cell and the value
    // expected there.
    void fixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("address");
        QTest::addColumn<CellValue>("expected");

        const QString xlwt = QStringLiteral("xlwt_plain.xls");
        QTest::newRow("xlwt: shared string")
            << xlwt << 1 << "A1" << txt(u"Количество воспитанников"_qs);
        QTest::newRow("xlwt: RK integer") << xlwt << 1 << "B1" << num(120);
        QTest::newRow("xlwt: RK hundredths") << xlwt << 1 << "B2" << num(12.34);
        QTest::newRow("xlwt: NUMBER") << xlwt << 1 << "B3" << num(1234.5678);
        QTest::newRow("xlwt: negative") << xlwt << 1 << "B4" << num(-7);
        QTest::newRow("xlwt: boolean") << xlwt << 1 << "B5" << CellValue::boolean(true);
        QTest::newRow("xlwt: same string again")
            << xlwt << 1 << "A6" << txt(u"Количество воспитанников"_qs);
        QTest::newRow("xlwt: whitespace kept") << xlwt << 1 << "C7" << txt(u"  "_qs);
        QTest::newRow("xlwt: blank") << xlwt << 1 << "A3" << CellValue();
        QTest::newRow("xlwt: second sheet") << xlwt << 2 << "D10" << txt(u"село"_qs);
        QTest::newRow("xlwt: far column") << xlwt << 2 << "EH17" << num(11123545);

        // Both fixtures are held to the same expectations, so one set runs against each, with the
        // file name prefixed to keep row names unique.
        for (const QString& file :
             {QStringLiteral("biff_records.xls"), QStringLiteral("biff_mini.xls")}) {
            // Returns the QTestData reference so that values can be streamed onto the new row.
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(file + QStringLiteral(": ") + QLatin1String(what)));
            };
            row("wide shared string") << file << 1 << "A1" << txt(u"Режим работы"_qs);
            // Five Latin pieces then five Cyrillic ones, 40 characters, so the string is split by
            // a CONTINUE and changes character width.
            row("string across CONTINUE, width changing")
                << file << 1 << "B1"
                << txt(QString(u"Norm"_qs).repeated(5) + QString(u"атив"_qs).repeated(5));
            row("string after the split one") << file << 1 << "C1" << txt(u"пятидневный"_qs);
            row("RK integer") << file << 1 << "A2" << num(-42);
            row("RK integer hundredths") << file << 1 << "B2" << num(12.34);
            row("RK float") << file << 1 << "C2" << num(2.5);
            row("RK float hundredths") << file << 1 << "D2" << num(0.015);
            row("MULRK first") << file << 1 << "A3" << num(1);
            row("MULRK last") << file << 1 << "C3" << num(3);
            row("NUMBER") << file << 1 << "A4" << num(79265830346.0);
            row("LABEL") << file << 1 << "B4" << txt(u"город"_qs);
            row("BOOLERR true") << file << 1 << "C4" << CellValue::boolean(true);
            row("BOOLERR error") << file << 1 << "D4" << txt(u"#DIV/0!"_qs);
            row("FORMULA number") << file << 1 << "A5" << num(11123545);
            row("FORMULA text from STRING") << file << 1 << "B5" << txt(u"итого"_qs);
            row("FORMULA boolean") << file << 1 << "C5" << CellValue::boolean(true);
            row("FORMULA error") << file << 1 << "D5" << txt(u"#N/A"_qs);
            row("FORMULA empty text") << file << 1 << "E5" << txt(QString());
            // The chart sheet isn't counted, so sheet 2 is the next worksheet.
            row("chart sheet not numbered") << file << 2 << "EH17" << num(11123546);
        }
        // Only biff_records.xls has this 14000-character text, long enough that its STRING record
        // is continued.
        QTest::newRow("STRING across CONTINUE records")
            << QStringLiteral("biff_records.xls") << 1 << "A6"
            << txt(QString(u"Длинный текст "_qs).repeated(1000));
    }

    void fixtures() {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(QString, address);
        QFETCH(CellValue, expected);
        const auto book = openWorkbook(fixture(file));
        QVERIFY2(book.ok(), qPrintable(book.error()));
        const CellValue actual = book->cell(sheet, address);
        // Both values are cut to 80 characters so the long-text rows still give a readable failure
        // message.
        QVERIFY2(actual == expected, qPrintable(actual.debugString().left(80) +
                                                " != " + expected.debugString().left(80)));
    }

    void sheetOrderAndNames() {
        const auto book = readXls(fixture(QStringLiteral("biff_records.xls")));
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book->sheetCount(), 2);
        QCOMPARE(book->sheetName(1), u"Данные"_qs);
        QCOMPARE(book->sheetName(2), u"Второй"_qs);
        QCOMPARE(book->sheetCount(), 2);
    }

    // Cases built record by record.
    void crafted_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<CellValue>("expected");

        QTest::newRow("text formula without its STRING record is blank")
            << xls({textFormula(0, 0) + numberRecord(0, 1, 2)}) << "A1" << CellValue();
        QTest::newRow("STRING after a shared formula record")
            << xls({textFormula(0, 0) + record(0x04BC, QByteArray(10, '\0')) +
                    stringRecord(u"да"_qs)})
            << "A1" << txt(u"да"_qs);
        QTest::newRow("shared-string count of 4e9 declared, one string there")
            << xls({labelSst(0, 0, 0)}, sstRecord(4000000000u, {u"один"_qs})) << "A1"
            << txt(u"один"_qs);
        QTest::newRow("embedded chart substream skipped")
            << xls({bof(0x0020) + numberRecord(0, 0, 1) + eofRecord() + numberRecord(0, 0, 2)})
            << "A1" << num(2);
        QTest::newRow("last BIFF8 column")
            << xls({numberRecord(65535, 255, 3)}) << "IV65536" << num(3);
    }

    void crafted() {
        QFETCH(QByteArray, file);
        QFETCH(QString, address);
        QFETCH(CellValue, expected);
        const auto book = readXls(file);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        const CellValue actual = book->cell(1, address);
        QVERIFY2(actual == expected,
                 qPrintable(actual.debugString() + " != " + expected.debugString()));
    }

    void hostile_data() {
        QTest::addColumn<QByteArray>("file");

        // The unpatched file must read, so each row fails only because of its own change.
        const QByteArray good = xls({numberRecord(0, 0, 1)});
        QVERIFY(readXls(good).ok());
        using L = CompoundLayout;
        // Copies the good file and overwrites one 32-bit value at a byte offset. The small offsets
        // below are compound-file header fields, each named by its row label.
        const auto patched = [&](qsizetype at, std::uint32_t value) {
            QByteArray f = good;
            set32(f, at, value);
            return f;
        };

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("signature only") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        QTest::newRow("truncated") << good.left(1200);
        QTest::newRow("bad byte order") << patched(28, 0x1234FFFE);
        QTest::newRow("huge FAT sector count") << patched(44, 0x7FFFFFFF);
        QTest::newRow("FAT sector outside the file") << patched(76, 5000);
        QTest::newRow("directory sector outside the file") << patched(48, 5000);
        // FAT entries are four bytes each, so this is the next-sector entry of sector 3.
        QTest::newRow("FAT loop") << patched(L::kFatSector + 4 * 3, 2);  // sector 3 back to 2
        QTest::newRow("FAT points outside") << patched(L::kFatSector + 4 * 2, 100000);
        // The entry of sector 1 points to itself, so the directory chain never ends.
        QTest::newRow("directory chain loop") << patched(L::kFatSector + 4 * 1, 1);
        // The second 128-byte directory entry is the workbook stream, as the renaming below shows;
        // offsets 120 and 68 patch the fields the labels name.
        QTest::newRow("stream size over the file")
            << patched(L::kDirectory + 128 + 120, 0x7FFFFFF0);
        QTest::newRow("stream size beyond its chain") << patched(L::kDirectory + 128 + 120, 8192);
        QTest::newRow("directory sibling loop") << patched(L::kDirectory + 128 + 68, 1);
        // A size small enough to be looked up in the mini stream, which this file doesn't have.
        QTest::newRow("small stream without a mini stream")
            << patched(L::kDirectory + 128 + 120, 100);
        {
            QByteArray f = good;
            f[L::kDirectory + 128] = 'X';  // "Xorkbook"
            QTest::newRow("no workbook stream") << f;
        }
        {
            QByteArray f = good;
            for (qsizetype i = L::kStream; i < f.size(); ++i) {
                // Every byte from the stream's start on is overwritten with a fixed pattern, so
                // the row gives the same bytes on each run.
                f[i] = static_cast<char>((i * 7919) & 0xFF);
            }
            QTest::newRow("corrupt stream") << f;
        }
        {
            QByteArray f = good;
            set32(f, L::kStream + bof(0x0005).size(), 0xFFF00085);  // BOUNDSHEET, 65,520 bytes
            QTest::newRow("lying record length") << f;
        }
        // A cell record cut to six bytes, a MULRK whose length doesn't fit its layout, and a LABEL
        // whose declared text runs past the end of its record.
        QTest::newRow("cell record too short") << xls({record(0x0203, QByteArray(6, '\0'))});
        QTest::newRow("MULRK with a ragged length") << xls({record(0x00BD, QByteArray(9, '\0'))});
        QTest::newRow("LABEL longer than its record")
            << xls({record(0x0204, cellHeader(0, 0) + QByteArray("\x10\x00\x01"
                                                                 "ab",
                                                                 5))});
        // Index 1, with only string 0 present.
        QTest::newRow("shared-string index out of range")
            << xls({labelSst(0, 0, 1)}, sstRecord(1, {u"один"_qs}));
        QTest::newRow("shared string over 32,767 characters")
            << xls({}, record(0x00FC, QByteArray("\1\0\0\0\1\0\0\0\xFF\x9F\0", 11)));
        // Column 16384 counted from 0 is one past XFD, which is 16383.
        QTest::newRow("column past XFD") << xls({numberRecord(0, 16384, 1)});
        {
            QByteArray n = numberRecord(0, 0, 0);
            // Only the last eight bytes, the value, are replaced.
            n.replace(n.size() - 8, 8, QByteArray("\0\0\0\0\0\0\xF8\x7F", 8));  // NaN
            QTest::newRow("NaN number") << xls({n});
        }
        // Sixty-five empty sheets are expected to be refused.
        QTest::newRow("65 sheets") << xls(std::vector<QByteArray>(65, QByteArray()));
        // Lambdas called on the spot build streams the xls helper can't express, patching them
        // before wrapping.
        QTest::newRow("sheet offset outside the stream") << [&] {
            QByteArray s = biffStream({QByteArray()});
            // Four bytes past the BOF is the first field of the next record, which points at the
            // sheet; it is moved far past the stream's end.
            set32(s, bof(0x0005).size() + 4, 0x00FFFFFF);
            return compoundFile(s);
        }();
        QTest::newRow("sheet without its end") << [&] {
            QByteArray s = biffStream({numberRecord(0, 0, 1)});
            // The last four bytes are cut off, so the stream no longer ends as written.
            s.chop(4);
            return compoundFile(s);
        }();
        // The password record goes into the globals; a protected file is refused, not read.
        QTest::newRow("password protected") << xls({}, record(0x002F, QByteArray(6, '\0')));
        QTest::newRow("older BIFF version") << [&] {
            QByteArray s = biffStream({});
            // Bytes 4 and 5 follow the BOF record's 4-byte header and hold its version, here set
            // to an older one.
            s[4] = 0x00;
            s[5] = 0x05;
            return compoundFile(s);
        }();
    }

    // Goes through openWorkbook, so a damaged .xls must be refused on that path too, and always
    // with a message.
    void hostile() {
        QFETCH(QByteArray, file);
        const auto book = openWorkbook(file);
        QVERIFY2(!book.ok(), "a hostile file was accepted");
        QVERIFY(!book.error().isEmpty());
    }

    // A cell is refused for the same reason whether a NUMBER or a FORMULA's stored result
    // holds it: a formula's cell is no way around the checks.
    void refusedCells_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");

        // Messages are compared exactly, so a change of wording fails these rows.
        const QString badNumber = u"файл .xls повреждён: неверное число в ячейке"_qs;
        const QString outside = u"файл .xls повреждён: ячейка за пределами листа"_qs;
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("NUMBER inf") << xls({numberRecord(0, 0, inf)}) << badNumber;
        QTest::newRow("NUMBER NaN") << xls({numberRecord(0, 0, nan)}) << badNumber;
        QTest::newRow("FORMULA result inf") << xls({numberFormula(0, 0, inf)}) << badNumber;
        QTest::newRow("FORMULA result -inf") << xls({numberFormula(0, 0, -inf)}) << badNumber;
        QTest::newRow("FORMULA result NaN") << xls({numberFormula(0, 0, nan)}) << badNumber;
        // One bad cell among good ones refuses the whole file, not only that cell.
        QTest::newRow("FORMULA result NaN among good cells")
            << xls({numberRecord(0, 0, 1) + numberFormula(1, 0, nan) + numberRecord(2, 0, 3)})
            << badNumber;
        QTest::newRow("NUMBER past XFD") << xls({numberRecord(0, 16384, 1)}) << outside;
        QTest::newRow("FORMULA past XFD") << xls({numberFormula(0, 16384, 1)}) << outside;
        // A text result carries no number to check, yet the cell's column alone refuses it.
        QTest::newRow("text FORMULA past XFD, with its STRING")
            << xls({textFormula(0, 16384) + stringRecord(u"итого"_qs)}) << outside;
    }

    void refusedCells() {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const auto book = readXls(file);
        QVERIFY2(!book.ok(), "a damaged cell was accepted");
        QCOMPARE(book.error(), reason);
    }
};

QTEST_GUILESS_MAIN(TestReadXls)
#include "test_readxls.moc"
