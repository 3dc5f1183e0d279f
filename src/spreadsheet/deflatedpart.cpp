/*
 * Builds .xlsx package parts from pieces compressed ahead of time, and writes whole packages
 * without libzip's writer. A DeflatedPiece raw-deflates bytes into a scratch file as they arrive,
 * keeping the CRC-32, the byte count and the compressed count. A piece ended with a full flush can
 * be followed by another, and only the last is finished. deflatedSource hands such pieces to
 * libzip as one already-deflated entry with combined sizes and CRC. spliceSheetRows copies a shell
 * package entry by entry through PackageWriter, rebuilding the sheet and shared-texts parts around
 * pieces by way of writeSheet, writeSharedStrings and writeAround.
 */
#include "spreadsheet/deflatedpart.h"

#include "spreadsheet/scratchfile.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cerrno>

namespace normativ {

// Keeps the zlib stream out of the header. Zero initialisation leaves the allocator fields null,
// so zlib uses its own allocator.
struct DeflatedPiece::Stream {
    z_stream z{};
};

// From here the piece owns the scratch file and closes it in its destructor.
std::unique_ptr<DeflatedPiece> DeflatedPiece::open(const QString& folder) {
    std::FILE* file = openScratchFile(folder);
    if (file == nullptr) return nullptr;
    return std::unique_ptr<DeflatedPiece>(new DeflatedPiece(file));
}

DeflatedPiece::DeflatedPiece(std::FILE* file)
    : file_(file), stream_(std::make_unique<Stream>()), crc_(crc32_z(0, Z_NULL, 0)) {
    // Negative window bits give raw deflate with no zlib header or checksum, the form zip entries
    // store; memory level 8 is zlib's default. A failed init leaves ok_ false, so every later
    // write and end fails.
    ok_ = deflateInit2(&stream_->z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) ==
          Z_OK;
}

DeflatedPiece::~DeflatedPiece() {
    deflateEnd(&stream_->z);
    if (file_ != nullptr) std::fclose(file_);
}

bool DeflatedPiece::write(std::string_view bytes) {
    // Empty input returns before touching the stream, so only empty writes leave size_ at 0 and
    // empty() true.
    if (bytes.empty()) return true;
    // The CRC and the size cover the uncompressed bytes, as a zip entry's header reports them;
    // compressed_ is counted in pump.
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    size_ += bytes.size();
    return pump(bytes, Z_NO_FLUSH);
}

// With last, Z_FINISH writes the final block, and no bytes may follow it. fflush makes a failed
// write of the buffered bytes show up here rather than later.
bool DeflatedPiece::end(bool last) {
    // A full flush leaves the stream on a byte boundary without a final block, so that
    // the next piece's blocks follow on: the pieces decompress as one.
    return pump({}, last ? Z_FINISH : Z_FULL_FLUSH) && std::fflush(file_) == 0;
}

// Rewinds the file, so it moves the file position even though it is const, and hands the bytes on
// 64 KiB at a time. The compressed data is complete only after end.
bool DeflatedPiece::copyCompressed(const std::function<bool(std::string_view)>& write) const {
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    char chunk[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
        if (!write(std::string_view(chunk, n))) return false;
    }
    return std::ferror(file_) == 0;
}

// Feeds bytes to deflate and writes each output chunk. The loop repeats while deflate fills the
// whole 64 KiB buffer, since more output may be pending, and with Z_FINISH it repeats until the
// stream reports its end. A stream error sets errno to 0 to mark a failure that isn't the
// system's, and a short write keeps fwrite's errno. Either one clears ok_, so the piece refuses
// every later call.
bool DeflatedPiece::pump(std::string_view bytes, int flush) {
    if (!ok_) return false;
    z_stream& z = stream_->z;
    // zlib's input pointer is declared non-const, but deflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    unsigned char chunk[64 * 1024];
    int result = Z_OK;
    do {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) {
            errno = 0;
            return ok_ = false;
        }
        const std::size_t n = sizeof chunk - z.avail_out;
        if (std::fwrite(chunk, 1, n, file_) != n) return ok_ = false;
        compressed_ += n;
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

namespace {

// The pieces read one after the other, reported to libzip as data deflated already.
struct SourceState {
    // Owns the pieces, so their files stay open while libzip reads; they are destroyed with the
    // state on ZIP_SOURCE_FREE.
    std::vector<std::unique_ptr<DeflatedPiece>> pieces;
    // The pieces' files in order; current is the index of the one being read.
    std::vector<std::FILE*> files;
    std::size_t current = 0;
    // Totals over all pieces, reported on ZIP_SOURCE_STAT.
    zip_uint64_t size = 0;
    zip_uint64_t compressed = 0;
    unsigned long crc = 0;
    zip_error_t error{};
};

// Reads from the current file and moves to the next at its end, so one call never spans two files
// and may return fewer than length bytes. It returns 0 only once the last file is exhausted.
zip_int64_t readPieces(SourceState& state, void* data, zip_uint64_t length) {
    while (state.current < state.files.size()) {
        std::FILE* file = state.files[state.current];
        const std::size_t n = std::fread(data, 1, length, file);
        if (n > 0) return static_cast<zip_int64_t>(n);
        if (std::ferror(file)) {
            zip_error_set(&state.error, ZIP_ER_READ, errno);
            return -1;
        }
        ++state.current;
    }
    return 0;
}

zip_int64_t callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* state = static_cast<SourceState*>(userdata);
    switch (command) {
        // Each open rewinds every file, so libzip can read the part again from the start.
        case ZIP_SOURCE_OPEN:
            for (std::FILE* file : state->files) {
                if (std::fseek(file, 0, SEEK_SET) != 0) {
                    zip_error_set(&state->error, ZIP_ER_SEEK, errno);
                    return -1;
                }
            }
            state->current = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return readPieces(*state, data, length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        // Stating the deflate method, the compressed size and the CRC is what makes libzip take
        // the bytes as deflated data rather than plain bytes to compress.
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = state->size;
            st->comp_size = state->compressed;
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = static_cast<zip_uint32_t>(state->crc);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&state->error, data, length);
        // Deleting the state destroys the pieces, and with them their scratch files are closed.
        case ZIP_SOURCE_FREE:
            zip_error_fini(&state->error);
            delete state;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        // Commands outside the supported bitmap are refused with ZIP_ER_OPNOTSUPP.
        default:
            zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace

// crc32_combine joins two CRCs given the second part's length: the CRCs of "ab" and "c", joined
// with length 1, equal the CRC of "abc". The sizes simply add up. Files are read from the pieces'
// own handles, whose positions ZIP_SOURCE_OPEN resets.
zip_source_t* deflatedSource(zip_t* archive, std::vector<std::unique_ptr<DeflatedPiece>> pieces) {
    auto* state = new SourceState;
    zip_error_init(&state->error);
    state->crc = crc32_z(0, Z_NULL, 0);
    for (const auto& piece : pieces) {
        state->files.push_back(piece->file_);
        state->crc = crc32_combine(state->crc, piece->crc_, static_cast<z_off_t>(piece->size_));
        state->size += piece->size_;
        state->compressed += piece->compressed_;
    }
    state->pieces = std::move(pieces);
    zip_source_t* source = zip_source_function(archive, &callback, state);
    // When libzip refuses the callback, the state, and with it the pieces, is freed here and null
    // is returned.
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

namespace {

// The system's error number behind a failure of the archive, 0 when there is none.
int systemError(zip_t* archive) {
    zip_error_t* error = zip_get_error(archive);
    return zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
}

// The whole text of a small part as written.
std::optional<std::string> readPart(zip_t* archive, zip_uint64_t index) {
    // Opened without flags, so the bytes come out decompressed. A negative read at the end means
    // the read failed, and no partial text is returned.
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return std::nullopt;
    std::string text;
    char chunk[16 * 1024];
    zip_int64_t n = 0;
    while ((n = zip_fread(file, chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    zip_fclose(file);
    if (n < 0) return std::nullopt;
    return text;
}

}  // namespace

namespace {

// A package written entry by entry: local headers and data, then the central directory.
// libzip would write it by way of a file named with a secure random number, and its
// random source takes a millisecond to start, in every run that writes a summary.
class PackageWriter {
  public:
    // The writer doesn't own the file; the caller opens and closes it.
    explicit PackageWriter(std::FILE* file) : file_(file) {}

    // An entry whose data the caller copies next, `compressed` bytes of deflated (or
    // stored) data. libxlsxwriter dates its parts 1 January 1980; so are these.
    [[nodiscard]] bool beginEntry(const std::string& name, zip_uint16_t method, zip_uint32_t crc,
                                  zip_uint64_t compressed, zip_uint64_t size) {
        // The position before the local header is the entry's offset, which finish writes into the
        // central directory.
        const long offset = std::ftell(file_);
        // Offsets and sizes must fit 32-bit fields, and the name a 16-bit length. The entry count
        // must stay below 0xFFFF for the end record's 16-bit counts.
        if (offset < 0 || !fits(offset) || !fits(compressed) || !fits(size) ||
            name.size() > 0xFFFF || entries_.size() >= 0xFFFF) {
            return false;
        }
        Entry entry{name,
                    method,
                    crc,
                    static_cast<zip_uint32_t>(compressed),
                    static_cast<zip_uint32_t>(size),
                    static_cast<zip_uint32_t>(offset)};
        std::string header;
        // The local header's signature. After the name, the caller must write exactly `compressed`
        // bytes, or the offsets in the directory point wrong.
        put32(header, 0x04034b50);
        putCommon(header, entry);
        put16(header, 0);  // no extra field
        header += name;
        entries_.push_back(std::move(entry));
        // The entry is recorded before the write, so a failed write still leaves it in entries_;
        // the caller gives up on false.
        return write(header);
    }

    [[nodiscard]] bool write(std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }

    [[nodiscard]] bool finish() {
        // The central directory starts right after the last entry's data.
        const long start = std::ftell(file_);
        if (start < 0 || !fits(start)) return false;
        std::string directory;
        for (const Entry& entry : entries_) {
            put32(directory, 0x02014b50);
            put16(directory, kVersion);  // made by
            putCommon(directory, entry);
            put16(directory, 0);  // no extra field
            put16(directory, 0);  // no comment
            put16(directory, 0);  // disk
            put16(directory, 0);  // internal attributes
            put32(directory, 0);  // external attributes
            put32(directory, entry.offset);
            directory += entry.name;
        }
        const std::size_t directorySize = directory.size();
        // The end record stores the directory's start and size in 32 bits, so the end record's own
        // offset must fit too.
        if (!fits(static_cast<zip_uint64_t>(start) + directorySize)) return false;
        put32(directory, 0x06054b50);
        // The disk numbers are 0, and the entry count appears twice: once for this disk and once
        // in total.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, static_cast<zip_uint16_t>(entries_.size()));
        put16(directory, static_cast<zip_uint16_t>(entries_.size()));
        put32(directory, static_cast<zip_uint32_t>(directorySize));
        put32(directory, static_cast<zip_uint32_t>(start));
        put16(directory, 0);  // no comment
        return write(directory) && std::fflush(file_) == 0;
    }

  private:
    static constexpr zip_uint16_t kVersion = 20;
    static constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
    struct Entry {
        std::string name;
        zip_uint16_t method;
        zip_uint32_t crc;
        zip_uint32_t compressed;
        zip_uint32_t size;
        zip_uint32_t offset;
    };
    // Without the extensions for packages of 4 GiB.
    template <typename T>
    static bool fits(T value) {
        // For an unsigned T the first test always holds. 0xFFFFFFFF itself is refused, so any
        // stored value stays below it.
        return value >= 0 && static_cast<zip_uint64_t>(value) < 0xFFFFFFFFu;
    }
    static void put16(std::string& out, zip_uint16_t value) {
        // Little-endian, low byte first: 0x0403 is written as 0x03, then 0x04; put32 writes its
        // low half first the same way.
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    }
    static void put32(std::string& out, zip_uint32_t value) {
        put16(out, static_cast<zip_uint16_t>(value & 0xFFFF));
        put16(out, static_cast<zip_uint16_t>(value >> 16));
    }
    // What the local header and the directory say alike, up to the name's length.
    static void putCommon(std::string& out, const Entry& entry) {
        put16(out, kVersion);  // needed
        put16(out, 0);         // flags
        put16(out, entry.method);
        put16(out, 0);  // time
        put16(out, kDosDate);
        put32(out, entry.crc);
        put32(out, entry.compressed);
        put32(out, entry.size);
        put16(out, static_cast<zip_uint16_t>(entry.name.size()));
    }

    std::FILE* file_;
    std::vector<Entry> entries_;
};

// The part of `name` made of `head`, the pieces written, and `tail`: the head and the tail
// compressed around the pieces compressed as they came.
std::optional<int> writeAround(PackageWriter& package, const std::string& name,
                               const std::string& head, const DeflatedPiece& middle,
                               std::string_view tail, const QString& shell) {
    // The two new pieces' scratch files go in the shell's folder.
    const QString folder = QFileInfo(shell).absolutePath();
    std::unique_ptr<DeflatedPiece> first = DeflatedPiece::open(folder);
    std::unique_ptr<DeflatedPiece> last = DeflatedPiece::open(folder);
    if (!first || !last) return errno;
    // The head ends with a full flush so the middle piece's blocks follow on, and the tail is
    // finished, closing the stream after the middle. The middle piece must already be ended, but
    // not as last.
    if (!first->write(head) || !first->end(false) || !last->write(tail) || !last->end(true)) {
        return errno;
    }
    const DeflatedPiece* pieces[] = {first.get(), &middle, last.get()};
    // The size and CRC of the whole part come from the three pieces in order, without rereading
    // them; 300 head bytes, 1000 middle and 20 tail give a size of 1320.
    zip_uint32_t crc = static_cast<zip_uint32_t>(crc32_z(0, Z_NULL, 0));
    zip_uint64_t size = 0;
    zip_uint64_t compressed = 0;
    for (const DeflatedPiece* piece : pieces) {
        crc = static_cast<zip_uint32_t>(
            crc32_combine(crc, piece->crc(), static_cast<z_off_t>(piece->size())));
        size += piece->size();
        compressed += piece->compressedSize();
    }
    // The failure values returned here are errno, which is 0 when pump saw a stream error.
    if (!package.beginEntry(name, ZIP_CM_DEFLATE, crc, compressed, size)) return errno;
    for (const DeflatedPiece* piece : pieces) {
        if (!piece->copyCompressed([&](std::string_view bytes) { return package.write(bytes); })) {
            return errno;
        }
    }
    return std::nullopt;
}

// The sheet with the rows in place of what its <sheetData> holds, and its <dimension> set.
std::optional<int> writeSheet(PackageWriter& package, const std::string& name,
                              const std::string& xml, const std::string& dimension,
                              const DeflatedPiece& rows, const QString& shell) {
    // The sheet is split at the dimension's ref value and at <sheetData. A sheet lacking either,
    // or with the dimension after the data, returns 0.
    constexpr std::string_view kDimension = "<dimension ref=\"";
    constexpr std::string_view kData = "<sheetData";
    constexpr std::string_view kDataEnd = "</sheetData>";
    const std::size_t ref = xml.find(kDimension);
    const std::size_t refEnd =
        ref == std::string::npos ? ref : xml.find('"', ref + kDimension.size());
    const std::size_t data = xml.find(kData);
    if (ref == std::string::npos || refEnd == std::string::npos || data == std::string::npos ||
        refEnd > data) {
        return 0;
    }
    // "<sheetData/>", or "<sheetData>" with rows up to "</sheetData>".
    std::size_t dataEnd = std::string::npos;
    // When what follows <sheetData is neither "/>" nor ">", or the closing tag is missing, dataEnd
    // stays npos and 0 is returned.
    if (xml.compare(data + kData.size(), 2, "/>") == 0) {
        dataEnd = data + kData.size() + 2;
    } else if (xml.compare(data + kData.size(), 1, ">") == 0) {
        const std::size_t close = xml.find(kDataEnd, data);
        if (close != std::string::npos) dataEnd = close + kDataEnd.size();
    }
    if (dataEnd == std::string::npos) return 0;
    const std::string_view text(xml);
    // For <dimension ref="A1"/>, the head keeps everything through ref=", then `dimension`, then
    // everything from the closing quote up to <sheetData. The old ref value and the old rows are
    // dropped.
    std::string head(text.substr(0, ref + kDimension.size()));
    head += dimension;
    head += text.substr(refEnd, data - refEnd);
    // With no rows, the element is written empty, and the tail then holds only what followed the
    // old sheetData.
    if (rows.empty()) {
        head += "<sheetData/>";
    } else {
        head += "<sheetData>";
    }
    std::string tail = rows.empty() ? std::string() : std::string(kDataEnd);
    tail += text.substr(dataEnd);
    return writeAround(package, name, head, rows, tail, shell);
}

// The table of shared texts of `count` entries, those written: the shell's own head with
// the counts set, then the entries.
std::optional<int> writeSharedStrings(PackageWriter& package, const std::string& name,
                                      const std::string& xml, std::uint64_t count,
                                      const DeflatedPiece& entries, const QString& shell) {
    // The part is split at its <sst tag and at its last </sst>; the shell's own entries between
    // them are dropped.
    constexpr std::string_view kTable = "<sst ";
    constexpr std::string_view kTableEnd = "</sst>";
    const std::size_t table = xml.find(kTable);
    const std::size_t open = table == std::string::npos ? table : xml.find('>', table);
    const std::size_t close = xml.rfind(kTableEnd);
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    const std::string_view text(xml);
    std::string head(text.substr(0, table));
    // libxlsxwriter names the namespace, then the counts: the counts are written anew.
    std::string_view attributes = text.substr(table, open - table);
    // Everything from " count=" to the end of the tag is cut, so any attributes after the counts
    // are dropped too.
    if (const std::size_t counts = attributes.find(" count=\""); counts != std::string::npos) {
        attributes = attributes.substr(0, counts);
    }
    head += attributes;
    const std::string number = std::to_string(count);
    // Both counts get the same number: a count of 3 gives count="3" uniqueCount="3">.
    head += " count=\"" + number + "\" uniqueCount=\"" + number + "\">";
    return writeAround(package, name, head, entries, text.substr(close), shell);
}

}  // namespace

// libzip's integer error code is turned into a zip_error_t only to learn whether it is a system
// error. systemError is reset first, so success leaves it 0.
zip_t* openPackage(const QString& path, int flags, int& systemError) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), flags, &error);
    systemError = 0;
    if (archive == nullptr) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        if (zip_error_system_type(&e) == ZIP_ET_SYS) systemError = zip_error_code_system(&e);
        zip_error_fini(&e);
    }
    return archive;
}

namespace {
// Matched exactly against each entry name of the shell.
constexpr std::string_view kSharedStrings = "xl/sharedStrings.xml";
}  // namespace

std::optional<int> spliceSheetRows(const QString& shell, const QString& path, int sheet,
                                   const std::string& dimension,
                                   std::unique_ptr<DeflatedPiece> rows, std::uint64_t textCount,
                                   std::unique_ptr<DeflatedPiece> texts) {
    int error = 0;
    // The shell is only read; zip_discard closes it without writing anything back.
    zip_t* archive = openPackage(shell, ZIP_RDONLY, error);
    if (archive == nullptr) return error;
    const std::unique_ptr<zip_t, void (*)(zip_t*)> closer(archive, zip_discard);
    // The output is closed by fclose on any early return. On success it is released and closed
    // explicitly, so that a close error is reported.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen(QFile::encodeName(path).constData(), "wb"), std::fclose);
    if (!out) return errno;
    PackageWriter package(out.get());
    // Sheet 2, for example, is the part xl/worksheets/sheet2.xml.
    const std::string sheetPart = "xl/worksheets/sheet" + std::to_string(sheet) + ".xml";
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, index, 0, &st) != 0) return systemError(archive);
        const std::string name = st.name;
        // Entries keep the shell's order. The two rebuilt parts are written in place of the
        // originals, each compressed around its pieces.
        if (name == sheetPart || name == kSharedStrings) {
            const std::optional<std::string> xml = readPart(archive, index);
            if (!xml) return systemError(archive);
            const auto e = name == sheetPart
                               ? writeSheet(package, name, *xml, dimension, *rows, shell)
                               : writeSharedStrings(package, name, *xml, textCount, *texts, shell);
            if (e) return e;
            continue;
        }
        // Any other part as libxlsxwriter compressed it.
        if (!package.beginEntry(name, static_cast<zip_uint16_t>(st.comp_method),
                                static_cast<zip_uint32_t>(st.crc), st.comp_size, st.size)) {
            return errno;
        }
        // ZIP_FL_COMPRESSED reads the stored bytes raw, so they match the method, CRC and sizes
        // just copied into the header.
        zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
        if (file == nullptr) return systemError(archive);
        char chunk[64 * 1024];
        zip_int64_t n = 0;
        zip_uint64_t copied = 0;
        while ((n = zip_fread(file, chunk, sizeof chunk)) > 0) {
            copied += static_cast<zip_uint64_t>(n);
            if (!package.write(std::string_view(chunk, static_cast<std::size_t>(n)))) {
                zip_fclose(file);
                return errno;
            }
        }
        zip_fclose(file);
        // A read error, or a byte count unlike the header's compressed size, returns 0, since the
        // entry written no longer matches its header.
        if (n < 0 || copied != st.comp_size) return 0;
    }
    if (!package.finish()) return errno;
    // Released first so that the unique_ptr doesn't close the file a second time.
    if (std::fclose(out.release()) != 0) return errno;
    return std::nullopt;
}
}  // namespace normativ
