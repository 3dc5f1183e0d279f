/*
 * Supplies the workbook tests with raw inputs: fixture bytes, an address-space cap, and byte-level
 * builders for zip packages and for BIFF8 streams wrapped in a compound file. The zip path runs
 * from ZipEntry values, whose CRC and sizes are written exactly as given, through packageEntries
 * into buildZip. The binary path runs from record, bof and numberRecord into biffStream and then
 * compoundFile. Every multi-byte value goes through put16, put32 or set32, all little-endian. Only
 * deflateZeros compresses anything, producing raw deflate data that can serve as the data of a
 * method 8 entry.
 */
#pragma once

// Helpers of the workbook tests: fixtures, a memory cap, and builders of small zip and
// compound files, honest or crafted.

#include <sys/resource.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under ASan; Clang reports it through __has_feature instead.
#define NORMATIV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORMATIV_TEST_ASAN 1
#endif
#endif

namespace testsupport {

// A file that is missing or unreadable gives an empty array, the same as an empty fixture.
inline QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(NORMATIV_WB_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

/// Caps the process's address space at 256 MiB, so that a reader building anything from
/// a declared size fails the test instead of the machine. Not under ASan, whose shadow
/// memory needs far more address space.
inline bool limitAddressSpace() {
#ifdef NORMATIV_TEST_ASAN
    return false;
#else
    // getrlimit reads back the current hard limit before the soft limit is set, since an
    // unprivileged process may lower but not raise it; if the hard limit is already below 256 MiB,
    // setrlimit fails and the function returns false.
    rlimit limit{};
    limit.rlim_cur = 256ull * 1024 * 1024;
    limit.rlim_max = RLIM_INFINITY;
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = 256ull * 1024 * 1024;
    return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

inline std::uint32_t crc32(const QByteArray& data) {
    // The table is built once, on the first call; table[1] stays zero only until then, so it
    // serves as the built marker.
    static std::uint32_t table[256] = {};
    if (table[1] == 0) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[i] = c;
        }
    }
    // Starting from all ones and inverting at the end gives the CRC-32 that zip headers store, so
    // storedEntry's crc matches its data.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void put16(QByteArray& b, std::uint32_t v) {
    // Low byte first; only the low 16 bits of v are written.
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

inline void put32(QByteArray& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

inline void set32(QByteArray& b, qsizetype at, std::uint32_t v) {
    // Overwrites four bytes in place, so at + 4 must not exceed the array's size.
    qToLittleEndian<std::uint32_t>(v, b.data() + at);
}

/// A raw deflate stream of `size` zero bytes: a literal and then matches of 258 bytes at
/// distance 1 in fixed Huffman codes, 13 bits each (about 1:1280).
inline QByteArray deflateZeros(std::int64_t size) {
    QByteArray out;
    std::uint32_t acc = 0;
    int bits = 0;
    const auto put = [&](std::uint32_t value, int count) {  // LSB first
        acc |= value << bits;
        bits += count;
        while (bits >= 8) {
            out.append(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    const auto putCode = [&](std::uint32_t code, int count) {  // Huffman codes MSB first
        // Huffman codes are defined most significant bit first but put packs bits from the lowest
        // up, so each code is bit-reversed before packing.
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) {
            reversed |= ((code >> i) & 1u) << (count - 1 - i);
        }
        put(reversed, count);
    };
    put(1, 1);         // final block
    put(1, 2);         // fixed Huffman
    putCode(0x30, 8);  // literal 0
    // Each match at distance 1 repeats the byte before it. Worked example: size 1000 leaves 999
    // after the first literal, three matches cover 774 and 225 literals end the stream.
    std::int64_t left = size - 1;
    while (left >= 258) {
        putCode(0xC5, 8);  // length 258
        putCode(0, 5);     // distance 1
        left -= 258;
    }
    while (left-- > 0) {
        putCode(0x30, 8);
    }
    putCode(0, 7);  // end of block
    // Flushes the last partial byte, its unused high bits zero.
    if (bits > 0) {
        out.append(static_cast<char>(acc & 0xFF));
    }
    return out;
}

/// One entry of a zip file as it is written, declared sizes and CRC included, so that a
/// test can make them lie.
struct ZipEntry {
    QByteArray name;
    // buildZip copies crc, compressedSize and size unchanged into both headers, with nothing tying
    // them to data.
    QByteArray data;  // as stored (deflated when method is 8)
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint16_t flags = 0;
};

// An uncompressed entry with method 0, no flags, and its CRC and both sizes taken from data.
inline ZipEntry storedEntry(const QByteArray& name, const QByteArray& data) {
    return {name,
            data,
            0,
            crc32(data),
            static_cast<std::uint32_t>(data.size()),
            static_cast<std::uint32_t>(data.size()),
            0};
}

// Writes each entry's local header, name and data in order while collecting a matching central
// directory record, then appends the central directory and an end record giving its entry count,
// size and offset; no entry gets extra fields, comments or a timestamp.
inline QByteArray buildZip(const std::vector<ZipEntry>& entries) {
    QByteArray out;
    QByteArray central;
    for (const ZipEntry& e : entries) {
        // The local header's position, stored in the central record so a reader can reach the
        // entry from the directory.
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, e.method);
        put32(out, 0);  // time, date
        put32(out, e.crc);
        put32(out, e.compressedSize);
        put32(out, e.size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, e.flags);
        put16(central, e.method);
        put32(central, 0);
        put32(central, e.crc);
        put32(central, e.compressedSize);
        put32(central, e.size);
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    // Worked example: one entry named a.xml with 10 bytes of data puts the central directory at 30
    // + 5 + 10 = 45.
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// Root relationships pointing the package at xl/workbook.xml.
inline const char* const kRootRels =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// Sheets are named S1, S2 and so on, each with r:id rId1, rId2 and so on, matching the ids
// workbookRels writes.
inline QByteArray workbookXml(int sheets) {
    QByteArray xml =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    for (int i = 1; i <= sheets; ++i) {
        xml += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) +
               "\" r:id=\"rId" + QByteArray::number(i) + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

// firstTarget lets a test point rId1 away from worksheets/sheet1.xml while the other sheets keep
// their regular targets.
inline QByteArray workbookRels(int sheets,
                               const QByteArray& firstTarget = "worksheets/sheet1.xml") {
    QByteArray xml =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= sheets; ++i) {
        const QByteArray target =
            i == 1 ? firstTarget : "worksheets/sheet" + QByteArray::number(i) + ".xml";
        xml += "<Relationship Id=\"rId" + QByteArray::number(i) +
               "\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "worksheet\" Target=\"" +
               target + "\"/>";
    }
    // The shared strings relationship is always added, under the id rIdS, which no sheet id from
    // the loop can equal.
    xml +=
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    return xml + "</Relationships>";
}

inline QByteArray sheetXml(const QByteArray& sheetData) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           sheetData + "</sheetData></worksheet>";
}

/// The entries of a one-sheet package; tests replace or add entries before building.
inline std::vector<ZipEntry> packageEntries(
    const QByteArray& sheetData, const QByteArray& sharedStrings =
                                     "<sst xmlns=\"http://schemas.openxmlformats.org/"
                                     "spreadsheetml/2006/main\"><si><t>a</t></si></sst>") {
    // Each part is stored uncompressed with a matching CRC and sizes; the default shared strings
    // hold one string, a, at index 0.
    return {storedEntry("_rels/.rels", kRootRels), storedEntry("xl/workbook.xml", workbookXml(1)),
            storedEntry("xl/_rels/workbook.xml.rels", workbookRels(1)),
            storedEntry("xl/sharedStrings.xml", sharedStrings),
            storedEntry("xl/worksheets/sheet1.xml", sheetXml(sheetData))};
}

// A one-sheet package built with no entry replaced.
inline QByteArray package(const QByteArray& sheetData) {
    return buildZip(packageEntries(sheetData));
}

// ---------------------------------------------------------------- BIFF8 and compound files

inline QByteArray record(std::uint16_t type, const QByteArray& data) {
    // A record is its 16-bit type and 16-bit data length, then the data itself.
    QByteArray r;
    put16(r, type);
    put16(r, static_cast<std::uint32_t>(data.size()));
    return r + data;
}

// A 16-byte body: a version value, the kind, then twelve zero bytes; biffStream passes one kind
// for the globals and another for each sheet.
inline QByteArray bof(std::uint16_t kind) {
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put32(d, 0);
    put32(d, 0);
    put32(d, 0);
    return record(0x0809, d);
}

inline QByteArray eofRecord() {
    return record(0x000A, {});
}

// Row and column as 16-bit values, then the same format index of 15 for every cell.
inline QByteArray cellHeader(int row, int column) {
    QByteArray d;
    put16(d, static_cast<std::uint32_t>(row));
    put16(d, static_cast<std::uint32_t>(column));
    put16(d, 15);
    return d;
}

// The value follows the header as an 8-byte little-endian double.
inline QByteArray numberRecord(int row, int column, double value) {
    QByteArray d = cellHeader(row, column);
    QByteArray v(8, '\0');
    qToLittleEndian<double>(value, v.data());
    return record(0x0203, d + v);
}

/// A workbook stream: globals with one BOUNDSHEET per sheet body (each a list of cell
/// records) and the given extra globals records (an SST ...), then the sheets.
inline QByteArray biffStream(const std::vector<QByteArray>& sheetBodies,
                             const QByteArray& extraGlobals = {}) {
    // The offset is written as 0 here and patched below once the sheets' positions are known; the
    // name follows as single bytes after its length byte.
    const auto boundSheet = [](std::uint32_t offset, int i) {
        QByteArray d;
        put32(d, offset);
        d.append('\0');
        d.append('\0');
        const QByteArray name = "S" + QByteArray::number(i);
        d.append(static_cast<char>(name.size()));
        d.append('\0');
        return record(0x0085, d + name);
    };
    QByteArray globals = bof(0x0005);
    for (std::size_t i = 0; i < sheetBodies.size(); ++i) {
        globals += boundSheet(0, static_cast<int>(i) + 1);
    }
    globals += extraGlobals + eofRecord();
    QByteArray stream = globals;
    // boundAt walks the BOUNDSHEET records in order from just after the globals BOF, and +4 skips
    // each record's type and length to its offset field. Worked example: one sheet and no extra
    // globals give a 20-byte BOF, a 14-byte BOUNDSHEET for S1 and a 4-byte EOF, so 38 is written
    // at byte 24 and the sheet's BOF starts there.
    qsizetype boundAt = bof(0x0005).size();
    for (std::size_t i = 0; i < sheetBodies.size(); ++i) {
        set32(stream, boundAt + 4, static_cast<std::uint32_t>(stream.size()));
        boundAt += boundSheet(0, static_cast<int>(i) + 1).size();
        stream += bof(0x0010) + sheetBodies[i] + eofRecord();
    }
    return stream;
}

/// Offsets of the parts of a compound file made by compoundFile().
struct CompoundLayout {
    // Sectors are 512 bytes and the header fills the first 512, so sector n starts at 512 * (n +
    // 1).
    static constexpr qsizetype kFatSector = 512;   // sector 0
    static constexpr qsizetype kDirectory = 1024;  // sector 1
    static constexpr qsizetype kStream = 1536;     // sectors 2...
};

/// A version 3 compound file holding one stream "Workbook" in regular sectors (padded to
/// 4096 bytes, the smallest size kept out of the mini stream): header, one FAT sector,
/// one directory sector, then the stream.
inline QByteArray compoundFile(QByteArray stream) {
    if (stream.size() < 4096) {
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    }
    // Worked example: the minimum 4096 bytes fill 8 sectors, numbered 2 to 9 after the FAT and
    // directory sectors.
    const auto streamSectors = static_cast<std::uint32_t>((stream.size() + 511) / 512);
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x3E);
    put16(header, 3);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);  // directory sectors
    put32(header, 1);  // FAT sectors
    put32(header, 1);  // first directory sector
    put32(header, 0);
    put32(header, 4096);
    put32(header, 0xFFFFFFFE);  // no mini FAT
    put32(header, 0);
    put32(header, 0xFFFFFFFE);  // no DIFAT
    put32(header, 0);
    put32(header, 0);  // FAT in sector 0
    // The header has 109 slots listing FAT sectors; only the first is used and the rest are filled
    // with all-ones.
    for (int i = 1; i < 109; ++i) {
        put32(header, 0xFFFFFFFF);
    }
    // The first two FAT entries cover the FAT sector itself and the one-sector directory chain;
    // each stream sector n then points to n + 1 and the last ends the chain, so with 8 sectors,
    // sector 2 points to 3 and sector 9 ends. One FAT sector holds 128 entries, so this layout
    // fits streams of up to 126 sectors.
    QByteArray fat;
    put32(fat, 0xFFFFFFFD);
    put32(fat, 0xFFFFFFFE);
    for (std::uint32_t i = 0; i < streamSectors; ++i) {
        put32(fat, i + 1 < streamSectors ? 3 + i : 0xFFFFFFFE);
    }
    while (fat.size() < 512) {
        put32(fat, 0xFFFFFFFF);
    }
    // A 128-byte directory entry: the UTF-16 name with its terminator padded to 64 bytes, the
    // name's byte length, the type, sibling links set to none, the child link, 36 zeroed bytes,
    // start sector, size and a zero high size.
    const auto entry = [](const QString& name, int type, std::uint32_t child, std::uint32_t start,
                          std::uint32_t size) {
        QByteArray e;
        for (QChar c : name) {
            put16(e, c.unicode());
        }
        put16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, static_cast<std::uint32_t>((name.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append('\1');
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    // The root's child is entry 1, the Workbook stream, which starts at sector 2 and declares the
    // padded stream size.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                           entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2,
                                 static_cast<std::uint32_t>(stream.size()));
    directory.append(QByteArray(512 - directory.size(), '\0'));
    // Pads the stream to whole sectors so that the file ends on a sector boundary.
    stream.append(QByteArray(static_cast<qsizetype>(streamSectors) * 512 - stream.size(), '\0'));
    return header + fat + directory + stream;
}

}  // namespace testsupport
