/*
 * Reads an .xls workbook from memory. The compound file yields the Workbook (or Book) stream, and
 * Records splits that stream into length-checked records. GlobalsReader walks the globals up to
 * their EOF, collecting worksheet names with their stream offsets and putting the shared strings
 * into the pool first. SheetReader then reads each worksheet from its offset, following the
 * BOF/EOF nesting and turning cell records into appended cells, with data continued across
 * CONTINUE records read through Segments. One cell counter shared by all sheets enforces the cell
 * cap, and the workbook is finished only after every sheet has been read.
 */
#include "spreadsheet/readxls.h"

#include "spreadsheet/xlsbytes.h"

#include "spreadsheet/celladdress.h"
#include "spreadsheet/compoundfile.h"
#include "spreadsheet/readertexts.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace normativ {

namespace rl = readlimits;

namespace {

enum RecordType : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kBof = 0x0809,
    kShrFmla = 0x04BC,
    kArray = 0x0221,
    kTable = 0x0236,
};

using xls::damaged;
using xls::u16;
using xls::u32;

// Assembles the eight little-endian bytes from last to first, so p[7] ends up in the top byte,
// then reinterprets the bits as a double.
double f64(const char* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | static_cast<unsigned char>(p[i]);
    }
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// With bit 1 set, the upper 30 bits are a signed integer; otherwise they become the top 30 bits of
// a double whose low 34 bits are zero. Bit 0 then divides by 100. For example, 0x197 has both bits
// set and 0x197 >> 2 = 101, giving 1.01.
double rkValue(std::uint32_t rk) {
    double v = 0;
    if (rk & 2u) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1u) ? v / 100.0 : v;
}

QString errorText(unsigned code) {
    switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        // Any other code, including ones not listed, reads as #N/A.
        default:
            return QStringLiteral("#N/A");
    }
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
};

Status damagedStatus(const QString& why) {
    return Status::failure(damaged(why));
}

// Records of a stream, each length checked against what is left of the stream.
class Records {
  public:
    explicit Records(std::string_view stream, std::size_t at = 0) : s_(stream), pos_(at) {}
    [[nodiscard]] bool atEnd() const { return pos_ >= s_.size(); }
    // The record at the position, when not atEnd(); refused when it runs past the stream.
    Result<Record> next() {
        using R = Result<Record>;
        // The position stays within the stream, so this subtraction cannot wrap; fewer than four
        // bytes left cannot hold a type and a length.
        if (s_.size() - pos_ < 4) {
            return R::failure(damaged(readerTexts().recordCutShort));
        }
        Record r;
        r.type = u16(s_.data() + pos_);
        const std::size_t len = u16(s_.data() + pos_ + 2);
        // Comparing the length with what is left, rather than adding it to the position, keeps the
        // check free of overflow.
        if (s_.size() - pos_ - 4 < len) {
            return R::failure(damaged(readerTexts().recordOverStream));
        }
        r.data = s_.substr(pos_ + 4, len);
        pos_ += 4 + len;
        return R::success(r);
    }
    [[nodiscard]] std::uint16_t peekType() const {
        // Returns 0 near the end, which matches none of the record types above, so a CONTINUE loop
        // stops there.
        return s_.size() - pos_ >= 4 ? u16(s_.data() + pos_) : std::uint16_t(0);
    }

  private:
    std::string_view s_;
    std::size_t pos_;
};

// The data of a record and its CONTINUE records, read across their boundaries. A string's
// characters re-read the option byte that starts each continuation. Each read is false when
// the data runs out; the caller names the damage.
class Segments {
  public:
    void add(std::string_view data) { segs_.push_back(data); }
    [[nodiscard]] bool atEnd() {
        skipEmpty();
        return seg_ >= segs_.size();
    }
    // Reads n bytes across segment ends; with out null the bytes are only skipped, as a string's
    // runs and extension are.
    [[nodiscard]] bool bytes(std::size_t n, std::string* out) {
        while (n > 0) {
            skipEmpty();
            if (seg_ >= segs_.size()) {
                return false;
            }
            const std::size_t take = std::min(n, segs_[seg_].size() - off_);
            if (out != nullptr) {
                out->append(segs_[seg_].data() + off_, take);
            }
            off_ += take;
            n -= take;
        }
        return true;
    }
    [[nodiscard]] bool u8(unsigned& v) {
        std::string b;
        if (!bytes(1, &b)) {
            return false;
        }
        v = static_cast<unsigned char>(b[0]);
        return true;
    }
    [[nodiscard]] bool u16v(unsigned& v) {
        std::string b;
        if (!bytes(2, &b)) {
            return false;
        }
        v = u16(b.data());
        return true;
    }
    [[nodiscard]] bool u32v(std::uint32_t& v) {
        std::string b;
        if (!bytes(4, &b)) {
            return false;
        }
        v = u32(b.data());
        return true;
    }
    // `count` characters, 8-bit (Latin-1) or UTF-16 as the option byte says; at each
    // record boundary inside them a new option byte comes first.
    [[nodiscard]] bool chars(unsigned count, bool highByte, QString& out) {
        out.reserve(static_cast<qsizetype>(count));
        while (count > 0) {
            // Reaching the end of a segment while characters remain means the next CONTINUE starts
            // with a fresh option byte, whose bit 0 picks the width for the rest of the
            // characters.
            if (seg_ < segs_.size() && off_ >= segs_[seg_].size()) {
                ++seg_;
                off_ = 0;
                unsigned flags = 0;
                if (seg_ >= segs_.size() || segs_[seg_].empty()) {
                    return false;
                }
                flags = static_cast<unsigned char>(segs_[seg_][0]);
                off_ = 1;
                highByte = (flags & 1u) != 0;
            }
            if (seg_ >= segs_.size()) {
                return false;
            }
            const std::string_view seg = segs_[seg_];
            const std::size_t width = highByte ? 2 : 1;
            const std::size_t available = (seg.size() - off_) / width;
            // With UTF-16 and one byte left, no whole character fits, so a character split by the
            // boundary fails the read.
            if (available == 0) {
                return false;
            }
            const std::size_t take = std::min<std::size_t>(count, available);
            for (std::size_t i = 0; i < take; ++i) {
                const char* p = seg.data() + off_ + i * width;
                out += highByte ? QChar(static_cast<char16_t>(u16(p)))
                                : QChar(static_cast<char16_t>(static_cast<unsigned char>(*p)));
            }
            off_ += take * width;
            count -= static_cast<unsigned>(take);
        }
        return true;
    }

  private:
    void skipEmpty() {
        while (seg_ < segs_.size() && off_ >= segs_[seg_].size()) {
            ++seg_;
            off_ = 0;
        }
    }
    std::vector<std::string_view> segs_;
    std::size_t seg_ = 0;
    std::size_t off_ = 0;
};

// An XLUnicodeRichExtendedString (the SST's strings, LABEL, STRING): 16-bit length,
// option byte, optional run count and extension size, characters, then runs and
// extension skipped.
Result<QString> readUnicodeString(Segments& in) {
    using R = Result<QString>;
    const ReaderTexts& t = readerTexts();
    unsigned cch = 0;
    unsigned flags = 0;
    if (!in.u16v(cch) || !in.u8(flags)) {
        return R::failure(damaged(t.stringCutShort));
    }
    // The length is checked before any character is read, so a declared count never sizes the
    // reserve in chars() beyond the text cap.
    if (cch > static_cast<unsigned>(kMaxCellTextLength)) {
        return R::failure(damaged(t.textTooLong.arg(kMaxCellTextLength)));
    }
    unsigned runs = 0;
    std::uint32_t extension = 0;
    // Bit 3 adds a run count and bit 2 an extension size; both are read before the characters and
    // used only to skip their bytes afterwards.
    if (((flags & 0x08u) && !in.u16v(runs)) || ((flags & 0x04u) && !in.u32v(extension))) {
        return R::failure(damaged(t.stringCutShort));
    }
    QString out;
    if (!in.chars(cch, (flags & 1u) != 0, out) ||
        !in.bytes(static_cast<std::size_t>(runs) * 4, nullptr) || !in.bytes(extension, nullptr)) {
        return R::failure(damaged(t.stringCutShort));
    }
    return R::success(std::move(out));
}

// The data of a record and the CONTINUE records right after it.
Result<Segments> withContinues(const Record& first, Records& records) {
    Segments segments;
    segments.add(first.data);
    // Only CONTINUE records directly after the first belong to it; any other record ends the chain
    // and is left for the caller.
    while (records.peekType() == kContinue) {
        const auto r = records.next();
        if (!r) {
            return Result<Segments>::failure(r.error());
        }
        segments.add(r->data);
    }
    return Result<Segments>::success(std::move(segments));
}

struct SheetInfo {
    QString name;
    std::uint32_t offset = 0;
};

// The workbook globals up to their EOF: the worksheets in order, and the shared strings
// straight into the pool as texts 0, 1, ...
class GlobalsReader {
  public:
    GlobalsReader(Records& records, LoadedWorkbook& book) : records_(records), book_(book) {}

    Status read() {
        while (!records_.atEnd()) {
            const auto r = records_.next();
            if (!r) {
                return Status::failure(r.error());
            }
            // Stops at the first EOF; the records after it are reached only through the sheets'
            // offsets.
            if (r->type == kEof) {
                break;
            }
            if (Status s = onRecord(*r); !s) {
                return s;
            }
        }
        return Status::success();
    }

    const std::vector<SheetInfo>& sheets() const { return sheets_; }
    std::uint32_t stringCount() const { return sstCount_; }

  private:
    Status onRecord(const Record& r) {
        switch (r.type) {
            case kFilePass:
                // Refused with its own text rather than a damaged-file reason, and nothing after
                // it is read.
                return Status::failure(readerTexts().xlsPasswordProtected);
            case kBoundSheet:
                return onBoundSheet(r);
            case kSst:
                return onSst(r);
            default:
                return Status::success();
        }
    }

    Status onBoundSheet(const Record& r) {
        const ReaderTexts& t = readerTexts();
        // Every BOUNDSHEET counts toward the cap, including the non-worksheets that are not kept.
        if (++sheetRecords_ > rl::kMaxSheets) {
            return damagedStatus(t.tooManySheets);
        }
        // Eight bytes cover the offset (0–3), bytes 4 and 5, and the name's length and option byte
        // at 6 and 7.
        if (r.data.size() < 8) {
            return damagedStatus(t.shortSheetRecord);
        }
        Segments name;
        name.add(r.data.substr(6));
        unsigned cch = 0;
        unsigned flags = 0;
        QString text;
        if (!name.u8(cch) || !name.u8(flags) || !name.chars(cch, flags & 1u, text)) {
            return damagedStatus(t.badSheetName);
        }
        // Only worksheets are numbered; chart, macro and module sheets are not.
        if (static_cast<unsigned char>(r.data[5]) == 0) {
            // The first four bytes give the stream position at which SheetReader expects the
            // sheet's BOF.
            sheets_.push_back({text, u32(r.data.data())});
        }
        return Status::success();
    }

    Status onSst(const Record& r) {
        const ReaderTexts& t = readerTexts();
        auto segments = withContinues(r, records_);
        if (!segments) {
            return Status::failure(segments.error());
        }
        // The total count is read only to step past it.
        std::uint32_t total = 0;
        std::uint32_t unique = 0;
        if (!segments->u32v(total) || !segments->u32v(unique)) {
            return damagedStatus(t.shortStringTable);
        }
        // The declared count is only an upper bound: strings are read while there is
        // data, never reserved from it.
        while (sstCount_ < unique && !segments->atEnd()) {
            if (sstCount_ >= static_cast<std::uint32_t>(rl::kMaxSharedStrings)) {
                return damagedStatus(t.tooManyStrings);
            }
            auto text = readUnicodeString(*segments);
            if (!text) {
                return Status::failure(text.error());
            }
            // Nothing else has been added to the pool yet, so string i lands at pool index i,
            // which LABELSST indices rely on.
            book_.addText(std::move(*text));
            ++sstCount_;
        }
        return Status::success();
    }

    Records& records_;
    LoadedWorkbook& book_;
    std::vector<SheetInfo> sheets_;
    std::uint32_t sstCount_ = 0;
    int sheetRecords_ = 0;
};

// One worksheet substream into the workbook's last sheet: a dispatcher over its records
// and a handler per cell record. Shared string i is text i of the pool.
class SheetReader {
  public:
    SheetReader(std::string_view stream, const SheetInfo& info, std::uint32_t sstCount,
                LoadedWorkbook& book, int& cellTotal)
        : stream_(stream),
          info_(info),
          records_(stream, info.offset),
          sstCount_(sstCount),
          book_(book),
          cellTotal_(cellTotal) {}

    Status read() {
        const ReaderTexts& t = readerTexts();
        // Checked before the first next(), since Records assumes its position lies inside the
        // stream.
        if (info_.offset >= stream_.size()) {
            return damagedStatus(t.sheetOutsideStream.arg(info_.name));
        }
        const auto bof = records_.next();
        if (!bof) {
            return Status::failure(bof.error());
        }
        if (bof->type != kBof || bof->data.size() < 4) {
            return damagedStatus(t.noSheetStart.arg(info_.name));
        }
        // Depth counts BOF/EOF nesting: records of embedded substreams at depth 2 or more are
        // skipped, and the EOF that brings depth back to 0 ends the sheet.
        int depth = 1;
        while (!records_.atEnd()) {
            const auto r = records_.next();
            if (!r) {
                return Status::failure(r.error());
            }
            if (r->type == kBof) {
                ++depth;  // an embedded chart's substream
                continue;
            }
            if (r->type == kEof) {
                if (--depth == 0) {
                    return Status::success();
                }
                continue;
            }
            if (depth != 1) {
                continue;
            }
            if (Status s = onRecord(*r); !s) {
                return s;
            }
        }
        // The stream ran out before the sheet's own EOF.
        return damagedStatus(t.sheetCutShort.arg(info_.name));
    }

  private:
    struct Position {
        unsigned row = 0;
        unsigned column = 0;
    };

    Status onRecord(const Record& r) {
        switch (r.type) {
            case kFormula:
                return onFormula(r);
            case kString:
                return onString(r);
            case kShrFmla:
            case kArray:
            case kTable:
            case kContinue:
                return Status::success();  // may stand between a FORMULA and its STRING
            default:
                break;
        }
        // A text formula's STRING comes before any other record: past one, none is coming.
        pendingString_.reset();
        // Every record reaching this point has already cleared a waiting formula cell, so a later
        // STRING is parsed but stored nowhere.
        switch (r.type) {
            case kLabelSst:
                return onLabelSst(r);
            case kNumber:
                return onNumber(r);
            case kRk:
                return onRk(r);
            case kMulRk:
                return onMulRk(r);
            case kBoolErr:
                return onBoolErr(r);
            case kLabel:
            case kRString:
                return onLabel(r);
            default:
                return Status::success();
        }
    }

    static Status tooShort() { return damagedStatus(readerTexts().shortCellRecord); }
    static Position positionOf(const Record& r) {
        // Row and column are 0-based 16-bit fields at the start of every cell record; callers add
        // 1 when storing.
        return {u16(r.data.data()), u16(r.data.data() + 2)};
    }

    Status onLabelSst(const Record& r) {
        // Ten bytes: position, format index, then the 32-bit string index at offset 6.
        if (r.data.size() < 10) {
            return tooShort();
        }
        const std::uint32_t index = u32(r.data.data() + 6);
        // Only indices of strings actually read are accepted, so a cell never points at a text
        // added later by another sheet.
        if (index >= sstCount_) {
            return damagedStatus(readerTexts().missingString);
        }
        const Position at = positionOf(r);
        // This cell bypasses store(), so the bounds check and the cell count are repeated here; a
        // text needs no finiteness check.
        if (Status s = within(at); !s) {
            return s;
        }
        if (Status s = countCell(); !s) {
            return s;
        }
        book_.appendTextCell(static_cast<int>(at.row) + 1, static_cast<int>(at.column) + 1, index);
        return Status::success();
    }

    Status onNumber(const Record& r) {
        // Six bytes of position and format index, then the eight-byte double.
        if (r.data.size() < 14) {
            return tooShort();
        }
        return store(positionOf(r), CellValue::number(f64(r.data.data() + 6)));
    }

    Status onRk(const Record& r) {
        if (r.data.size() < 10) {
            return tooShort();
        }
        return store(positionOf(r), CellValue::number(rkValue(u32(r.data.data() + 6))));
    }

    // Row, first column, then an (XF index, RK value) pair per column, then the last column.
    Status onMulRk(const Record& r) {
        const std::size_t len = r.data.size();
        // The layout is 4 bytes of position, 6 per column and a 2-byte last column, so len − 6
        // must divide by 6: 18 bytes give two cells, while 6 bytes give none.
        if (len < 6 || (len - 6) % 6 != 0) {
            return tooShort();
        }
        const Position first = positionOf(r);
        const std::size_t count = (len - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) {
            const Position at{first.row, first.column + static_cast<unsigned>(i)};
            // The RK value sits 2 bytes into each 6-byte pair, after the format index; the
            // trailing last-column field is never consulted.
            const double value = rkValue(u32(r.data.data() + 4 + 6 * i + 2));
            if (Status s = store(at, CellValue::number(value)); !s) {
                return s;
            }
        }
        return Status::success();
    }

    Status onBoolErr(const Record& r) {
        if (r.data.size() < 8) {
            return tooShort();
        }
        const unsigned char value = static_cast<unsigned char>(r.data[6]);
        // When byte 7 is set, byte 6 is an error code stored as its text; otherwise byte 6 is the
        // boolean.
        const bool isError = r.data[7] != 0;
        return store(positionOf(r),
                     isError ? CellValue::text(errorText(value)) : CellValue::boolean(value != 0));
    }

    // LABEL and RSTRING: the text right in the record (an RSTRING's runs are not read).
    Status onLabel(const Record& r) {
        // Nine bytes cover the position, the format index, and the string's length and option
        // byte.
        if (r.data.size() < 9) {
            return tooShort();
        }
        Segments segments;
        segments.add(r.data.substr(6));
        auto text = readUnicodeString(segments);
        if (!text) {
            return Status::failure(text.error());
        }
        return store(positionOf(r), CellValue::text(std::move(*text)));
    }

    // The stored result: a number, or after the 0xFFFF marker a text (in the STRING
    // record to follow), a boolean, an error or an empty text.
    Status onFormula(const Record& r) {
        if (r.data.size() < 20) {
            return tooShort();
        }
        pendingString_.reset();
        const Position at = positionOf(r);
        const auto* v = reinterpret_cast<const unsigned char*>(r.data.data() + 6);
        // Only results whose top two bytes are not both 0xFF are read as doubles; store() still
        // refuses a non-finite one.
        if (v[6] != 0xFF || v[7] != 0xFF) {
            return store(at, CellValue::number(f64(r.data.data() + 6)));
        }
        switch (v[0]) {
            case 0:
                // The text comes in the next STRING record, so only the position is remembered.
                pendingString_ = at;
                return Status::success();
            case 1:
                return store(at, CellValue::boolean(v[2] != 0));
            case 2:
                return store(at, CellValue::text(errorText(v[2])));
            default:
                // Kinds 3 and above store an empty text.
                return store(at, CellValue::text(QString()));
        }
    }

    // The text result of the FORMULA before it, across CONTINUE records.
    Status onString(const Record& r) {
        auto segments = withContinues(r, records_);
        if (!segments) {
            return Status::failure(segments.error());
        }
        auto text = readUnicodeString(*segments);
        if (!text) {
            return Status::failure(text.error());
        }
        const std::optional<Position> at = pendingString_;
        pendingString_.reset();
        // A STRING with no waiting formula is still parsed, so a damaged one fails the sheet, but
        // its text is dropped.
        return at ? store(*at, CellValue::text(std::move(*text))) : Status::success();
    }

    static Status within(Position at) {
        // Positions are 0-based, so row r is valid when r + 1 fits kMaxRows; a 16-bit value plus
        // one cannot wrap an unsigned.
        if (at.row + 1 > static_cast<unsigned>(kMaxRows) ||
            at.column + 1 > static_cast<unsigned>(kMaxColumns)) {
            return damagedStatus(readerTexts().cellOutsideSheet);
        }
        return Status::success();
    }

    Status countCell() {
        // The counter is shared by every sheet and counts before finish() drops repeated cells, so
        // duplicates also spend the cap.
        if (++cellTotal_ > rl::kMaxCells) {
            return damagedStatus(readerTexts().tooManyCells);
        }
        return Status::success();
    }

    Status store(Position at, const CellValue& value) {
        if (Status s = within(at); !s) {
            return s;
        }
        // NaN and infinities are refused here, the one check that numbers from NUMBER, RK, MULRK
        // and FORMULA records pass through.
        if (value.isNumber() && !std::isfinite(value.toNumber())) {
            return damagedStatus(readerTexts().badNumber);
        }
        if (Status s = countCell(); !s) {
            return s;
        }
        book_.appendCell(static_cast<int>(at.row) + 1, static_cast<int>(at.column) + 1, value);
        return Status::success();
    }

    std::string_view stream_;
    const SheetInfo& info_;
    Records records_;
    std::uint32_t sstCount_;
    LoadedWorkbook& book_;
    int& cellTotal_;
    // The cell of a text FORMULA waiting for its STRING record.
    std::optional<Position> pendingString_;
};

}  // namespace

Result<LoadedWorkbook> readXls(const QByteArray& data) {
    using R = Result<LoadedWorkbook>;
    const ReaderTexts& t = readerTexts();
    if (data.isEmpty()) {
        return R::failure(t.emptyFile);
    }
    auto container = CompoundFile::open(data);
    if (!container) {
        return R::failure(container.error());
    }
    const QStringList names = container->streamNames();
    // Workbook is preferred when both names exist; otherwise Book is tried, and it must exist
    // itself.
    const QString streamName = names.contains(QStringLiteral("Workbook"), Qt::CaseInsensitive)
                                   ? QStringLiteral("Workbook")
                                   : QStringLiteral("Book");
    if (!names.contains(streamName, Qt::CaseInsensitive)) {
        return R::failure(damaged(t.noWorkbookStream));
    }
    const auto streamResult = container->readStream(streamName);
    if (!streamResult) {
        return R::failure(streamResult.error());
    }
    // The records' views point into this array, which must outlive every reader built on it.
    const QByteArray& bytes = streamResult.value();
    const std::string_view stream(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    Records records(stream);
    if (records.atEnd()) {
        return R::failure(damaged(t.noWorkbookStart));
    }
    const auto bof = records.next();
    if (!bof) {
        return R::failure(bof.error());
    }
    // The first record must be a BOF of at least four bytes whose first 16-bit field is the
    // version; anything other than 0x0600 is refused as an older format, without the damaged
    // wrapper.
    if (bof->type != kBof || bof->data.size() < 4) {
        return R::failure(damaged(t.noWorkbookStart));
    }
    if (u16(bof->data.data()) != 0x0600) {
        return R::failure(t.xlsOldFormat);
    }

    LoadedWorkbook book;
    // The globals continue on the same Records cursor, right after the workbook BOF.
    GlobalsReader globals(records, book);
    if (Status s = globals.read(); !s) {
        return R::failure(s.error());
    }
    int cellTotal = 0;
    // A sheet is added before it is read so that its cells go to the last sheet; reading stops at
    // the first sheet that fails.
    for (const SheetInfo& info : globals.sheets()) {
        book.addSheet(info.name);
        SheetReader sheet(stream, info, globals.stringCount(), book, cellTotal);
        if (Status s = sheet.read(); !s) {
            return R::failure(s.error());
        }
    }
    // Sorting and dropping repeats happen once, after all sheets, and lookups are valid only from
    // here on.
    book.finish();
    return R::success(std::move(book));
}

}  // namespace normativ
