/*
 * Reads the cell values of an .xlsx workbook from memory. The zip package is opened and indexed
 * under caps on entries and inflated bytes. The root relationships lead to the workbook part,
 * whose own relationships and sheet list give the shared strings and each worksheet part. Shared
 * strings enter the workbook's text pool before any sheet is read, so shared index i is pool text
 * i. Then a token-driven reader walks each worksheet's <sheetData> and appends cells to the sheet
 * just added. Each part is fully inflated into a string before an XML pull reader walks it, and
 * the first failure ends the whole read with a reason from the reader texts.
 */
#include "spreadsheet/readxlsx.h"

#include "spreadsheet/celladdress.h"
#include "spreadsheet/readertexts.h"
#include "spreadsheet/xmlpullreader.h"

#include <zip.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace normativ {

namespace rl = readlimits;

namespace {

using Token = XmlPullReader::Token;

// Wraps a specific reason into the common "damaged file" text, so every structural refusal reads
// the same way to the user.
QString damaged(const QString& why) {
    return readerTexts().xlsxDamaged.arg(why);
}

Status damagedStatus(const QString& why) {
    return Status::failure(damaged(why));
}

QString partName(const std::string& part) {
    return QString::fromStdString(part);
}

// Relationship types are full URIs, so they are matched by their last segment whatever namespace
// precedes it.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Only ASCII letters are folded; other bytes, including those of UTF-8 letters, stay as they are,
// so part lookups ignore only Latin case.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Strips the XML whitespace characters (space, tab, LF, CR) from both ends; values such as " 12 "
// or a row number with a newline still parse.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The zip container over the caller's buffer, with the caps counted on bytes inflated.
class Package {
  public:
    // zip_discard closes the archive without writing anything back, which fits a package opened
    // read-only over a borrowed buffer.
    ~Package() {
        if (archive_ != nullptr) {
            zip_discard(archive_);
        }
    }

    // The buffer source is created with freep 0, so libzip never frees `data`; the caller's
    // QByteArray must outlive this Package. Every entry is checked and indexed here, before any
    // part is read.
    Status open(const QByteArray& data) {
        const ReaderTexts& t = readerTexts();
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(
            data.constData(), static_cast<zip_uint64_t>(data.size()), 0, &error);
        if (source == nullptr) {
            zip_error_fini(&error);
            return damagedStatus(t.archiveUnreadable);
        }
        // Once the archive is open it holds the source; only when opening fails is the source
        // still left to free, which the next branch does.
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (archive_ == nullptr) {
            zip_source_free(source);
            return damagedStatus(t.archiveUnreadable);
        }
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        // A negative count is a libzip error; the entry cap is checked before indexing, so a
        // directory with huge numbers of names is refused without walking it.
        if (count < 0 || count > rl::kMaxZipEntries) {
            return damagedStatus(t.tooManyParts);
        }
        for (zip_int64_t i = 0; i < count; ++i) {
            if (Status s = indexEntry(static_cast<zip_uint64_t>(i)); !s) {
                return s;
            }
        }
        return Status::success();
    }

    // Lookups go through the same lower-casing as the index, so "XL/Workbook.xml" finds
    // "xl/workbook.xml".
    bool contains(const std::string& part) const { return index_.count(lowerAscii(part)) != 0; }

    // The inflated bytes of a part.
    Result<std::string> read(const std::string& part) {
        using R = Result<std::string>;
        const ReaderTexts& t = readerTexts();
        // A name the index lacks yields missingPart, which is how a workbook without, for example,
        // a .rels part for its workbook is refused.
        const auto it = index_.find(lowerAscii(part));
        if (it == index_.end()) {
            return R::failure(damaged(t.missingPart.arg(partName(part))));
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, it->second, 0, &st) != 0) {
            return R::failure(damaged(t.archiveUnreadable));
        }
        // An unknown compressed size counts as 0, which the ratio check below turns into 1 byte.
        const std::int64_t compressed =
            (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<std::int64_t>(st.comp_size) : 0;
        std::string out;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > 0) {
            // Only a hint for the first allocation; what counts is what inflates.
            out.reserve(static_cast<std::size_t>(
                std::min<zip_uint64_t>(st.size, static_cast<zip_uint64_t>(rl::kMaxPartSize))));
        }
        zip_file_t* file = zip_fopen_index(archive_, it->second, 0);
        if (file == nullptr) {
            return R::failure(damaged(t.partUnreadable.arg(partName(part))));
        }
        // The guard closes the entry on every return path, including the failures inside the loop.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> guard(file, zip_fclose);
        char chunk[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
            if (n < 0) {
                return R::failure(damaged(t.partUnreadable.arg(partName(part))));
            }
            if (n == 0) {
                break;
            }
            // All three caps are checked before appending, so `out` never grows past kMaxPartSize.
            // `inflated_` is counted on every read of this Package, even one that fails, so the
            // total cap spans all parts.
            const auto size = static_cast<std::int64_t>(out.size()) + n;
            inflated_ += n;
            if (size > rl::kMaxPartSize) {
                return R::failure(damaged(t.partTooLarge.arg(partName(part))));
            }
            if (inflated_ > rl::kMaxInflatedTotal) {
                return R::failure(damaged(t.inflatedTooLarge));
            }
            // The ratio is checked only once a part has inflated past kRatioCheckedFrom bytes, so
            // small parts compress as well as they like. For example, a part with a compressed
            // size of 1000 is refused once it passes kMaxInflationRatio × 1000 bytes.
            if (size > rl::kRatioCheckedFrom &&
                size > rl::kMaxInflationRatio * std::max<std::int64_t>(compressed, 1)) {
                return R::failure(damaged(t.partOverCompressed.arg(partName(part))));
            }
            out.append(chunk, static_cast<std::size_t>(n));
        }
        return R::success(std::move(out));
    }

  private:
    // Entry `index` into the index by its lower-case name, once it is checked.
    Status indexEntry(zip_uint64_t index) {
        const ReaderTexts& t = readerTexts();
        // The raw name is taken undecoded, so the checks below see the bytes as stored in the
        // archive.
        const char* rawName = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
        zip_stat_t st;
        zip_stat_init(&st);
        if (rawName == nullptr || zip_stat_index(archive_, index, ZIP_FL_ENC_RAW, &st) != 0) {
            return damagedStatus(t.archiveUnreadable);
        }
        // Encryption gets its own reason instead of the damaged-file text, since the file is
        // intact but unreadable.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            return Status::failure(t.xlsxEncrypted);
        }
        const std::string_view name(rawName);
        if (!safeName(name)) {
            return damagedStatus(t.badPartName.arg(
                QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
        }
        // Names are keyed lower-case, so two entries differing only in case are refused as
        // duplicates rather than one silently shadowing the other.
        if (!index_.emplace(lowerAscii(name), index).second) {
            return damagedStatus(t.duplicatePart);
        }
        return Status::success();
    }

    // Refuses absolute names (leading / or \), drive-letter names such as "C:x", and any ".."
    // segment split by either slash. For example, "xl/../../a" fails on its second segment.
    static bool safeName(std::string_view name) {
        if (name.empty() || name.front() == '/' || name.front() == '\\' ||
            (name.size() >= 2 && name[1] == ':')) {
            return false;
        }
        std::size_t start = 0;
        // The `<=` lets the last segment, after the final slash or with no slash at all, be
        // checked too.
        while (start <= name.size()) {
            auto end = name.find_first_of("/\\", start);
            if (end == std::string_view::npos) {
                end = name.size();
            }
            if (name.substr(start, end - start) == "..") {
                return false;
            }
            start = end + 1;
        }
        return name.find('\0') == std::string_view::npos;
    }

    zip_t* archive_ = nullptr;
    std::unordered_map<std::string, zip_uint64_t> index_;
    std::int64_t inflated_ = 0;
};

struct Relationship {
    std::string type;
    // Targets are stored already resolved, so sheet and string parts are looked up directly by
    // them.
    std::string target;  // a part name inside the package; empty when it points outside
};

// Resolves a relationship target against the folder of the part that holds it; empty when
// it leaves the package.
std::string resolveTarget(const std::string& sourceFolder, std::string_view target) {
    // Percent escapes are decoded first, so "sheet%201.xml" names the part "sheet 1.xml". A '%'
    // not followed by two hex digits is kept literally.
    std::string decoded;
    for (std::size_t i = 0; i < target.size(); ++i) {
        const auto hex = [](char c) {
            return (c >= '0' && c <= '9')   ? c - '0'
                   : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                   : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                            : -1;
        };
        if (target[i] == '%' && i + 2 < target.size() && hex(target[i + 1]) >= 0 &&
            hex(target[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hex(target[i + 1]) * 16 + hex(target[i + 2])));
            i += 2;
        } else {
            decoded.push_back(target[i]);
        }
    }
    // A leading '/' makes the target package-absolute; otherwise it is relative to the source
    // folder. For example, folder "xl/" with target "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml".
    std::string path =
        (!decoded.empty() && decoded.front() == '/') ? decoded.substr(1) : sourceFolder + decoded;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string segment = path.substr(start, end - start);
        // ".." pops one folder; with none left the target leaves the package, and the empty result
        // marks that. For example, folder "" with "../x.xml" returns "". Empty and "." segments
        // are dropped, so "xl//./a" gives "xl/a".
        if (segment == "..") {
            if (segments.empty()) {
                return {};
            }
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        out += (out.empty() ? "" : "/") + s;
    }
    return out;
}

// Keeps the trailing slash, so resolveTarget can append a relative target directly; a part at the
// root gives "".
std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty root part gives
// "_rels/.rels", which is how readXlsx reaches the package relationships.
std::string relationshipsPartOf(const std::string& part) {
    const auto slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return folderOf(part) + "_rels/" + name + ".rels";
}

using Relationships = std::map<std::string, Relationship>;

// A part's reader, refused as damage when it is not UTF-8. The XML must outlive it.
Result<XmlPullReader> xmlReader(const std::string& xml) {
    // The reader works over `xml` without owning it, hence the lifetime rule above; its own errors
    // are rewrapped as damage.
    auto reader = XmlPullReader::open(xml, rl::kMaxXmlDepth);
    if (!reader) {
        return Result<XmlPullReader>::failure(damaged(reader.error()));
    }
    return reader;
}

// Calls `onElement` at every start of an element `name` at `depth`, in document order,
// to the end of the document; the first failure ends the walk.
template <typename OnElement>
Status forEachElement(XmlPullReader& reader, std::string_view name, int depth,
                      OnElement onElement) {
    // Elements of the same name at other depths are skipped, so a matching name nested inside
    // something else never calls `onElement`.
    for (;;) {
        const auto t = reader.next();
        if (!t) {
            return damagedStatus(t.error());
        }
        if (*t == Token::EndOfDocument) {
            return Status::success();
        }
        if (*t != Token::StartElement || reader.name() != name || reader.depth() != depth) {
            continue;
        }
        if (Status handled = onElement(); !handled) {
            return handled;
        }
    }
}

// The relationships of a part, by id, their targets resolved against the part's folder.
Result<Relationships> readRelationships(Package& package, const std::string& part) {
    using R = Result<Relationships>;
    // A part without a relationships part fails here as a missing part; callers treat that as
    // damage.
    const auto xml = package.read(relationshipsPartOf(part));
    if (!xml) {
        return R::failure(xml.error());
    }
    auto reader = xmlReader(*xml);
    if (!reader) {
        return R::failure(reader.error());
    }
    const std::string folder = folderOf(part);
    Relationships rels;
    // The attribute strings are reused across elements to avoid reallocating for each
    // relationship.
    std::string id, type, target, mode;
    int count = 0;
    const Status read = forEachElement(*reader, "Relationship", 2, [&] {
        // The relationship count is capped at four times the zip entry cap, bounding the map even
        // for a .rels part listing far more links than the package has parts.
        if (++count > rl::kMaxZipEntries * 4) {
            return damagedStatus(readerTexts().tooManyRelationships);
        }
        // A relationship lacking Id, Type or Target is ignored rather than refused.
        if (!reader->attribute("Id", id) || !reader->attribute("Type", type) ||
            !reader->attribute("Target", target)) {
            return Status::success();
        }
        // External targets, such as web links, get an empty target, and so does an internal one
        // that resolves outside the package. Callers refuse either when they need the part. A
        // duplicate Id keeps its first entry, since emplace does not overwrite.
        const bool external = reader->attribute("TargetMode", mode) && mode == "External";
        rels.emplace(id,
                     Relationship{type, external ? std::string() : resolveTarget(folder, target)});
        return Status::success();
    });
    if (!read) {
        return R::failure(read.error());
    }
    return R::success(std::move(rels));
}

// The length in UTF-16 units `utf8` has once its "_xHHHH_" escapes are decoded: what
// decodeXmlEscapes(QString::fromUtf8(utf8)).size() gives, without building the string.
std::size_t decodedLength(std::string_view utf8) {
    // Each byte that starts a character counts one unit, and a lead byte of 0xF0 or above counts
    // two. For example, "aé" is 3 bytes but 2 units.
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing; a four-byte character takes two units.
        units += (byte & 0xC0) == 0x80 ? 0 : (byte >= 0xF0 ? 2 : 1);
    }
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // The escapes are ASCII, found as decodeXmlEscapes finds them: left to right, each
    // seven characters becoming one.
    for (std::size_t i = utf8.find("_x"); i != std::string_view::npos; i = utf8.find("_x", i)) {
        // A match needs the closing '_' seven characters on and four hex digits between. For
        // example, "_x0041_b" is 8 units less 6, giving 2, matching "Ab". A matched escape is
        // skipped whole, so its closing '_' cannot start another.
        if (i + 6 < utf8.size() && utf8[i + 6] == '_' && isHex(utf8[i + 2]) && isHex(utf8[i + 3]) &&
            isHex(utf8[i + 4]) && isHex(utf8[i + 5])) {
            units -= 6;
            i += 7;
        } else {
            ++i;
        }
    }
    return units;
}

// Text of <t> elements under the current element (<si> or <is>), rich text runs joined
// and phonetic runs (<rPh>) skipped, in UTF-8 with its "_xHHHH_" escapes (the workbook
// decodes them when the text is read); the reader is left after the element's end.
Result<std::string> readRichText(XmlPullReader& reader) {
    using R = Result<std::string>;
    // This is the depth at which the <si> or <is> start was just read. Its own end is the first
    // end token reported below it, which the break below relies on.
    const int baseDepth = reader.depth();
    std::string text;
    int skipFrom = 0;  // depth of an <rPh> being skipped
    bool inT = false;
    for (;;) {
        const auto t = reader.next();
        if (!t) {
            return R::failure(damaged(t.error()));
        }
        if (*t == Token::EndOfDocument) {
            // The element's end comes first.
            return R::failure(damaged(readerTexts().xmlCutShort));
        }
        if (*t == Token::StartElement) {
            // Only the outermost <rPh> is recorded, so nested elements inside it do not restart
            // the skip; the skip ends with the first end token shallower than that depth.
            if (skipFrom == 0 && reader.name() == "rPh") {
                skipFrom = reader.depth();
            }
            // Each start recomputes `inT`, so text directly inside <r> or <rPr> is not collected;
            // only <t> content outside a phonetic run is.
            inT = skipFrom == 0 && reader.name() == "t";
        } else if (*t == Token::EndElement) {
            if (reader.depth() < baseDepth) {
                break;
            }
            if (skipFrom != 0 && reader.depth() < skipFrom) {
                skipFrom = 0;
            }
            inT = false;
        } else if (inT) {
            text += reader.text();
            // The raw byte cap bounds memory while collecting, since a UTF-8 byte count can run
            // well past the character count. The exact cap on decoded length is applied once the
            // element ends.
            if (text.size() > static_cast<std::size_t>(kMaxCellTextLength) * 4) {
                return R::failure(damaged(readerTexts().textTooLong.arg(kMaxCellTextLength)));
            }
        }
    }
    // The decoded length is what the workbook will hold, so this is the check that matches
    // kMaxCellTextLength in UTF-16 units.
    if (decodedLength(text) > static_cast<std::size_t>(kMaxCellTextLength)) {
        return R::failure(damaged(readerTexts().textTooLong.arg(kMaxCellTextLength)));
    }
    return R::success(std::move(text));
}

// Adds the shared strings to the workbook's text pool, counting them in `count`.
Status readSharedStrings(Package& package, const std::string& part, LoadedWorkbook& book,
                         int& count) {
    const auto xml = package.read(part);
    if (!xml) {
        return Status::failure(xml.error());
    }
    auto reader = xmlReader(*xml);
    if (!reader) {
        return Status::failure(reader.error());
    }
    return forEachElement(*reader, "si", 2, [&] {
        // `count` is readXlsx's sharedCount, so after this walk it is the number of pool texts
        // that shared indices may name.
        if (count >= rl::kMaxSharedStrings) {
            return damagedStatus(readerTexts().tooManyStrings);
        }
        auto text = readRichText(*reader);
        if (!text) {
            return Status::failure(text.error());
        }
        // Texts go in undecoded and in <si> order; since nothing else is in the pool yet, string i
        // lands at pool index i.
        book.addPackageText(std::move(*text));
        ++count;
        return Status::success();
    });
}

std::optional<double> parseNumber(std::string_view s) {
    s = trimmed(s);
    // A leading '+' is dropped because from_chars does not accept one. For example, "+1.5" reads
    // as 1.5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole trimmed string must be consumed, so "12abc" or "1,5" is refused rather than read
    // as 12 or 1.
    if (s.empty() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    // An out-of-range result with a negative exponent, such as "1e-400", is an underflow and reads
    // as 0. One without, such as "1e400", falls through and is refused.
    if (ec == std::errc::result_out_of_range &&
        (s.find("e-") != std::string_view::npos || s.find("E-") != std::string_view::npos)) {
        return 0.0;  // too small for a double: a spreadsheet shows 0 too
    }
    if (ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Accepts only plain decimal digits in 0..limit, after trimming. A sign other than '-' is not
// parsed, and "-1" fails the range.
std::optional<int> parseIndex(std::string_view s, int limit) {
    s = trimmed(s);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < 0 ||
        value > limit) {
        return std::nullopt;
    }
    return value;
}

// One worksheet's cells into the workbook's last sheet: a dispatcher over the tokens of
// <sheetData> and a handler per element (row, c, v, is) and per cell type. Shared string
// i is text sharedBase + i of the pool.
class SheetReader {
  public:
    // `cellTotal` is shared across all sheets of one workbook, so kMaxCells caps the whole file,
    // not each sheet.
    SheetReader(XmlPullReader& reader, std::uint32_t sharedBase, int sharedCount,
                LoadedWorkbook& book, int& cellTotal)
        : reader_(reader),
          sharedBase_(sharedBase),
          sharedCount_(sharedCount),
          book_(book),
          cellTotal_(cellTotal) {}

    Status read() {
        for (;;) {
            const auto token = reader_.next();
            if (!token) {
                return damagedStatus(token.error());
            }
            if (*token == Token::EndOfDocument) {
                return Status::success();
            }
            if (Status s = onToken(*token); !s) {
                return s;
            }
        }
    }

  private:
    Status onToken(Token token) {
        switch (token) {
            case Token::StartElement:
                return onStart();
            case Token::Text:
                return onText();
            case Token::EndElement:
                return onEnd();
            case Token::EndOfDocument:
                break;
        }
        return Status::success();
    }

    Status onStart() {
        const std::string_view name = reader_.name();
        // Until <sheetData> is entered, every element is ignored. Only one directly under the root
        // level (depth 2) counts, and its depth anchors the level arithmetic below.
        if (sheetDataDepth_ == 0) {
            if (name == "sheetData" && reader_.depth() == 2) {
                sheetDataDepth_ = reader_.depth();
            }
            return Status::success();
        }
        const int level = reader_.depth() - sheetDataDepth_;  // 1 row, 2 c, 3 v or is
        if (!inCell_ && name == "row" && level == 1) {
            return onRow();
        }
        if (!inCell_ && name == "c" && level == 2) {
            return onCell();
        }
        // Opening <v> marks the value as present even when it is empty, so <v/> on a shared-string
        // cell is refused as a missing string rather than skipped.
        if (inCell_ && name == "v" && level == 3) {
            inValue_ = true;
            haveValue_ = true;
            return Status::success();
        }
        // The rich text reader consumes the tokens up to </is>, so this dispatcher never sees its
        // <t> texts.
        if (inCell_ && name == "is" && level == 3) {
            return onInlineString();
        }
        return Status::success();
    }

    Status onEnd() {
        // Any end shallower than <sheetData> means it has closed; resetting the depth makes later
        // elements ignored again.
        if (sheetDataDepth_ != 0 && reader_.depth() < sheetDataDepth_) {
            sheetDataDepth_ = 0;
            return Status::success();
        }
        if (inValue_ && reader_.name() == "v") {
            inValue_ = false;
            return Status::success();
        }
        // Only the </c> of the cell being read finishes it; ends of other elements inside the cell
        // are ignored.
        if (!inCell_ || reader_.name() != "c" || reader_.depth() != sheetDataDepth_ + 1) {
            return Status::success();
        }
        inCell_ = false;
        return onCellEnd();
    }

    // A row without r follows the previous one.
    Status onRow() {
        const ReaderTexts& t = readerTexts();
        // An explicit r is range-checked by parseIndex and must be at least 1; the check below
        // catches an implicit row run past kMaxRows.
        if (reader_.attribute("r", attr_)) {
            const auto r = parseIndex(attr_, kMaxRows);
            if (!r || *r < 1) {
                return damagedStatus(t.badRowNumber);
            }
            row_ = *r;
        } else {
            ++row_;
        }
        if (row_ > kMaxRows) {
            return damagedStatus(t.rowOutsideSheet);
        }
        // Each row restarts implicit columns, so its first cell without r lands in column 1 (A).
        column_ = 0;
        return Status::success();
    }

    // A cell without r follows the previous one in its row.
    Status onCell() {
        const ReaderTexts& t = readerTexts();
        // An explicit reference sets both row and column and may name a row other than the
        // enclosing <row>. Later cells without r continue from its column but in the enclosing
        // row.
        if (reader_.attribute("r", attr_)) {
            const auto ref = parseCellRef(std::string_view(attr_));
            if (!ref) {
                return damagedStatus(t.badCellAddress.arg(
                    QString::fromUtf8(attr_.data(), qsizetype(attr_.size())).left(32)));
            }
            cellRow_ = ref->row;
            cellColumn_ = ref->column;
        } else {
            // For example, after a cell "D3", the next cell without r in row 3 is read as E3. Only
            // the implicit path checks the column against kMaxColumns here.
            cellRow_ = std::max(row_, 1);
            cellColumn_ = column_ + 1;
            if (cellColumn_ > kMaxColumns) {
                return damagedStatus(t.cellOutsideSheet);
            }
        }
        column_ = cellColumn_;
        inCell_ = true;
        // A missing t means a number, so type_ is cleared to the empty string that cellValue reads
        // as "n".
        if (!reader_.attribute("t", type_)) {
            type_.clear();
        }
        // All per-cell state is reset here, so nothing of the previous cell's value or inline text
        // carries over.
        value_.clear();
        haveValue_ = false;
        haveInline_ = false;
        inlineText_.clear();
        return Status::success();
    }

    Status onInlineString() {
        auto text = readRichText(reader_);
        if (!text) {
            return Status::failure(text.error());
        }
        inlineText_ = std::move(*text);
        haveInline_ = true;
        return Status::success();
    }

    Status onText() {
        if (!inValue_) {
            return Status::success();
        }
        // A value may arrive as several text tokens, so they are appended. The byte cap bounds
        // growth; store checks the decoded length.
        value_ += reader_.text();
        if (value_.size() > static_cast<std::size_t>(kMaxCellTextLength) * 4) {
            return damagedStatus(readerTexts().textTooLong.arg(kMaxCellTextLength));
        }
        return Status::success();
    }

    Status onCellEnd() {
        if (type_ == "s") {
            return storeSharedString();
        }
        // An inlineStr cell without <is> falls through to cellValue, which reads its <v> as text
        // instead.
        if (type_ == "inlineStr" && haveInline_) {
            return storeInlineString();
        }
        const auto cell = cellValue();
        if (!cell) {
            return Status::failure(cell.error());
        }
        return store(*cell);
    }

    // The value of a cell of any type but a shared string; Empty without a value.
    Result<CellValue> cellValue() const {
        using R = Result<CellValue>;
        if (type_ == "inlineStr") {
            // Without a value an inline-string cell is Empty and store skips it rather than
            // counting it.
            return R::success(haveValue_ ? CellValue::text(decodedValue()) : CellValue());
        }
        if (type_ == "b") {
            return booleanValue();
        }
        if (type_ == "str" || type_ == "e" || type_ == "d") {
            // A formula's text result, an error value (#DIV/0! ...) as the user sees it, or
            // an ISO date: text.
            return R::success(haveValue_ ? CellValue::text(decodedValue()) : CellValue());
        }
        if (type_.empty() || type_ == "n") {
            return numberValue();
        }
        // Any other t value refuses the file rather than guessing a type.
        return R::failure(damaged(readerTexts().unknownCellType));
    }

    QString decodedValue() const { return decodeXmlEscapes(QString::fromStdString(value_)); }

    Result<CellValue> booleanValue() const {
        using R = Result<CellValue>;
        if (!haveValue_) {
            return R::success(CellValue());
        }
        const std::string_view v = trimmed(value_);
        // Both the numeric and the word forms are accepted; anything else, such as "2", is damage.
        if (v == "1" || v == "true") {
            return R::success(CellValue::boolean(true));
        }
        if (v == "0" || v == "false") {
            return R::success(CellValue::boolean(false));
        }
        return R::failure(damaged(readerTexts().badBoolean));
    }

    Result<CellValue> numberValue() const {
        using R = Result<CellValue>;
        // A missing, empty or whitespace-only <v> gives an Empty cell, which store does not add.
        if (!haveValue_ || trimmed(value_).empty()) {
            return R::success(CellValue());
        }
        const auto number = parseNumber(value_);
        if (!number) {
            return R::failure(damaged(readerTexts().badNumber));
        }
        return R::success(CellValue::number(*number));
    }

    Status storeSharedString() {
        const ReaderTexts& t = readerTexts();
        if (!haveValue_) {
            return Status::success();
        }
        // The index is bounded twice: by the parse cap, then by the strings actually read. For
        // example, with 5 shared strings, index 5 is missing.
        const auto index = parseIndex(value_, rl::kMaxSharedStrings);
        if (!index || *index >= sharedCount_) {
            return damagedStatus(t.missingString);
        }
        // The cell count is raised before appending, so the cap is the exact number of cells
        // stored across the workbook.
        if (++cellTotal_ > rl::kMaxCells) {
            return damagedStatus(t.tooManyCells);
        }
        // The pool index is the shared base plus the string's index.
        book_.appendTextCell(cellRow_, cellColumn_,
                             sharedBase_ + static_cast<std::uint32_t>(*index));
        return Status::success();
    }

    // An inline string, kept as the package holds it (its length is checked).
    Status storeInlineString() {
        if (++cellTotal_ > rl::kMaxCells) {
            return damagedStatus(readerTexts().tooManyCells);
        }
        // addPackageText returns the new text's pool index. Inline texts are added after all
        // shared strings, so they never shift the shared ones.
        book_.appendTextCell(cellRow_, cellColumn_, book_.addPackageText(std::move(inlineText_)));
        return Status::success();
    }

    Status store(const CellValue& cell) {
        const ReaderTexts& t = readerTexts();
        // The length is checked on the decoded text in UTF-16 units, the same measure readRichText
        // uses via decodedLength.
        if (cell.isText() && cell.toText().size() > kMaxCellTextLength) {
            return damagedStatus(t.textTooLong.arg(kMaxCellTextLength));
        }
        // Empty cells are dropped before counting, so they never use up the kMaxCells budget.
        if (cell.isEmpty()) {
            return Status::success();
        }
        if (++cellTotal_ > rl::kMaxCells) {
            return damagedStatus(t.tooManyCells);
        }
        book_.appendCell(cellRow_, cellColumn_, cell);
        return Status::success();
    }

    XmlPullReader& reader_;
    const std::uint32_t sharedBase_;
    const int sharedCount_;
    LoadedWorkbook& book_;
    int& cellTotal_;
    // Zero means outside <sheetData>; otherwise it holds the depth of <sheetData>.
    int sheetDataDepth_ = 0;
    // The last row number seen, explicit or implied; it is 0 before the first row.
    int row_ = 0;
    // The column of the last cell in the current row; it is 0 at a row's start.
    int column_ = 0;
    // A scratch buffer for attribute values, reused across rows and cells.
    std::string attr_;
    // The cell being read.
    bool inCell_ = false;
    int cellRow_ = 0;
    int cellColumn_ = 0;
    std::string type_;
    std::string value_;
    // Set by the <v> start even if no text follows, as opposed to `inValue_`, which is true only
    // between <v> and </v>.
    bool haveValue_ = false;
    bool inValue_ = false;
    std::string inlineText_;
    bool haveInline_ = false;
};

// Reads one worksheet part into the workbook's last sheet, which the caller must add first.
Status readSheet(Package& package, const std::string& part, std::uint32_t sharedBase,
                 int sharedCount, LoadedWorkbook& book, int& cellTotal) {
    const auto xml = package.read(part);
    if (!xml) {
        return Status::failure(xml.error());
    }
    auto reader = xmlReader(*xml);
    if (!reader) {
        return Status::failure(reader.error());
    }
    return SheetReader(*reader, sharedBase, sharedCount, book, cellTotal).read();
}

// The sheets in workbook order: (name, relationship id).
Result<std::vector<std::pair<QString, std::string>>> readSheetList(Package& package,
                                                                   const std::string& part) {
    using R = Result<std::vector<std::pair<QString, std::string>>>;
    const ReaderTexts& texts = readerTexts();
    const auto xml = package.read(part);
    if (!xml) {
        return R::failure(xml.error());
    }
    auto reader = xmlReader(*xml);
    if (!reader) {
        return R::failure(reader.error());
    }
    std::vector<std::pair<QString, std::string>> sheets;
    std::string name;
    std::string id;
    // A <sheet> element is matched only at depth 3 under the workbook root. Its order here is the
    // order of sheets in the result.
    const Status read = forEachElement(*reader, "sheet", 3, [&] {
        if (static_cast<int>(sheets.size()) >= rl::kMaxSheets) {
            return damagedStatus(texts.tooManySheets);
        }
        // A sheet with no relationship id cannot be located, so it is refused. A missing name is
        // kept as an empty name.
        if (!reader->attribute("id", id)) {
            return damagedStatus(texts.sheetWithoutRelationship);
        }
        if (!reader->attribute("name", name)) {
            name.clear();
        }
        sheets.emplace_back(QString::fromStdString(name), id);
        return Status::success();
    });
    if (!read) {
        return R::failure(read.error());
    }
    return R::success(std::move(sheets));
}

bool isWorksheetType(std::string_view type) {
    return endsWith(type, "/worksheet");
}

// These sheet kinds are skipped without being numbered, so the next worksheet takes their place.
bool isOtherSheetType(std::string_view type) {
    return endsWith(type, "/chartsheet") || endsWith(type, "/dialogsheet") ||
           endsWith(type, "/macrosheet") || endsWith(type, "/xlMacrosheet") ||
           endsWith(type, "/xlIntlMacrosheet");
}

}  // namespace

// Decodes each "_xHHHH_" escape into one UTF-16 unit, scanning left to right. For example,
// "a_x0041_b" becomes "aAb". An underscore sequence with a non-hex digit, such as "_x00G1_", is
// copied unchanged. The code is computed even for a non-hex run but used only when all four digits
// are hex.
QString decodeXmlEscapes(const QString& text) {
    // Text without "_x" is returned unchanged, without copying character by character.
    if (!text.contains(QLatin1String("_x"))) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    const auto hexValue = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9')   ? u - u'0'
               : (u >= u'a' && u <= u'f') ? u - u'a' + 10
               : (u >= u'A' && u <= u'F') ? u - u'A' + 10
                                          : -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' &&
            text.at(i + 6) == u'_') {
            int code = 0;
            bool hex = true;
            for (int k = 2; k <= 5; ++k) {
                const int d = hexValue(text.at(i + k));
                hex = hex && d >= 0;
                code = code * 16 + d;
            }
            if (hex) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

Result<LoadedWorkbook> readXlsx(const QByteArray& data) {
    using R = Result<LoadedWorkbook>;
    const ReaderTexts& t = readerTexts();
    // Cheap checks come first: empty input, the file size cap, and the "PK" signature that every
    // zip archive starts with, before libzip is involved.
    if (data.isEmpty()) {
        return R::failure(t.emptyFile);
    }
    if (data.size() > rl::kMaxFileSize) {
        return R::failure(t.fileTooLarge);
    }
    if (!data.startsWith("PK")) {
        return R::failure(t.notXlsx);
    }
    Package package;
    if (Status s = package.open(data); !s) {
        return R::failure(s.error());
    }

    // The empty part name addresses the package root, whose relationships part is "_rels/.rels".
    const auto rootRels = readRelationships(package, std::string());
    if (!rootRels) {
        return R::failure(rootRels.error());
    }
    std::string workbookPart;
    // The map iterates by id in string order, so among several officeDocument links the one with
    // the smallest id wins; for example "rId10" sorts before "rId2".
    for (const auto& [id, rel] : *rootRels) {
        if (endsWith(rel.type, "/officeDocument") && !rel.target.empty()) {
            workbookPart = rel.target;
            break;
        }
    }
    if (workbookPart.empty() || !package.contains(workbookPart)) {
        return R::failure(damaged(t.noWorkbookPart));
    }

    const auto rels = readRelationships(package, workbookPart);
    if (!rels) {
        return R::failure(rels.error());
    }
    const auto sheets = readSheetList(package, workbookPart);
    if (!sheets) {
        return R::failure(sheets.error());
    }

    // A sharedBase of 0 holds because the shared strings are the first texts added to this new
    // workbook's pool.
    LoadedWorkbook book;
    const std::uint32_t sharedBase = 0;
    int sharedCount = 0;
    // Only the first sharedStrings relationship in id order is read. A workbook without one has
    // sharedCount 0, so any "s" cell is refused as a missing string.
    for (const auto& [id, rel] : *rels) {
        if (endsWith(rel.type, "/sharedStrings")) {
            if (rel.target.empty()) {
                return R::failure(damaged(t.relationshipLeavesPackage));
            }
            if (Status s = readSharedStrings(package, rel.target, book, sharedCount); !s) {
                return R::failure(s.error());
            }
            break;
        }
    }

    int cellTotal = 0;
    for (const auto& [name, id] : *sheets) {
        // Each listed sheet must have a relationship in the workbook part; one without is refused
        // by its name.
        const auto rel = rels->find(id);
        if (rel == rels->end()) {
            return R::failure(damaged(t.namedSheetWithoutRelationship.arg(name)));
        }
        if (isOtherSheetType(rel->second.type)) {
            continue;
        }
        if (!isWorksheetType(rel->second.type)) {
            return R::failure(damaged(t.unknownSheetKind.arg(name)));
        }
        if (rel->second.target.empty()) {
            return R::failure(damaged(t.relationshipLeavesPackage));
        }
        // The sheet is added before it is read, since SheetReader appends into the workbook's last
        // sheet.
        book.addSheet(name);
        if (Status s =
                readSheet(package, rel->second.target, sharedBase, sharedCount, book, cellTotal);
            !s) {
            return R::failure(s.error());
        }
    }
    // finish runs once after all sheets have been read and before the workbook is returned.
    book.finish();
    return R::success(std::move(book));
}

}  // namespace normativ
