/*
 * Reads a compound file held wholly in memory and returns the streams directly under its root
 * storage. open checks the header, then runs readFat, readDirectory and readMiniStream in that
 * order: the directory chain is followed through the FAT, and the mini stream's place and size
 * come from the directory's root entry. Streams of 4096 bytes or more are read from regular
 * sectors through fat_, smaller ones from miniStream_ in 64-byte units through miniFat_. A sector
 * number maps to the file offset (sector + 1) * sectorSize_, because the header fills the first
 * sector-sized block.
 */
#include "spreadsheet/compoundfile.h"

#include "spreadsheet/xlsbytes.h"

#include "spreadsheet/loadedworkbook.h"
#include "spreadsheet/readertexts.h"

#include <cstring>

namespace normativ {

namespace {

// Chain markers as the FAT stores them; kMaxRegularSector is the largest value either chain reader
// accepts as a real sector number.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
// Unit of the mini stream; readChain steps through miniStream_ by this many bytes per mini sector.
constexpr int kMiniSectorSize = 64;
// Only its first 8 bytes are compared, against the start of the data.
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

using xls::damaged;
using xls::u16;
using xls::u32;

// Wraps a reason in the damaged-file text, for the readers that return a Status.
Status damagedStatus(const QString& why) {
    return Status::failure(damaged(why));
}

}  // namespace

Result<CompoundFile> CompoundFile::open(const QByteArray& data) {
    using R = Result<CompoundFile>;
    const ReaderTexts& t = readerTexts();
    // 512 bytes is the smallest size that holds the whole header, so every fixed-offset read below
    // stays inside the data.
    if (data.size() < 512 || std::memcmp(data.constData(), kSignature, 8) != 0) {
        return R::failure(t.notXls);
    }
    if (data.size() > readlimits::kMaxFileSize) {
        return R::failure(t.fileTooLarge);
    }
    const char* h = data.constData();
    CompoundFile cf;
    cf.data_ = data;
    // Version 3 must use 512-byte sectors (shift 9) and version 4 must use 4096-byte sectors
    // (shift 12); the mini sector shift at offset 32 must be 6, giving 64-byte mini sectors.
    const std::uint16_t major = u16(h + 26);
    const std::uint16_t shift = u16(h + 30);
    if (u16(h + 28) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12)) ||
        u16(h + 32) != 6) {
        return R::failure(damaged(t.badHeader));
    }
    cf.version3_ = major == 3;
    cf.sectorSize_ = 1u << shift;
    // The header fills one sector-sized block, so a file no larger than that has no sectors at
    // all.
    if (static_cast<std::uint64_t>(data.size()) <= cf.sectorSize_) {
        return R::failure(damaged(t.fileCutShort));
    }
    // A last sector cut short still counts; reads past the file's end are refused.
    cf.sectorCount_ = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(data.size()) - cf.sectorSize_ + cf.sectorSize_ - 1) /
        cf.sectorSize_);
    // With the count above, a 1600-byte file with 512-byte sectors has (1600 - 512 + 511) / 512 =
    // 3 sectors, the third only 64 bytes long. The mini cutoff must be 4096, the value readStream
    // compares stream sizes against.
    cf.miniCutoff_ = u32(h + 56);
    if (cf.miniCutoff_ != 4096) {
        return R::failure(damaged(t.badHeader));
    }
    // The order matters: the directory is found through fat_, and the mini stream through the
    // directory's root entry.
    if (Status s = cf.readFat(); !s) {
        return R::failure(s.error());
    }
    if (Status s = cf.readDirectory(); !s) {
        return R::failure(s.error());
    }
    if (Status s = cf.readMiniStream(); !s) {
        return R::failure(s.error());
    }
    return R::success(std::move(cf));
}

// FAT sector numbers: the first 109 in the header, the rest in the DIFAT chain.
Status CompoundFile::readFat() {
    const ReaderTexts& t = readerTexts();
    const char* h = data_.constData();
    // The count of FAT sectors can't exceed the sectors the file has, and at least one is
    // required.
    const std::uint32_t fatSectors = u32(h + 44);
    if (fatSectors == 0 || fatSectors > sectorCount_) {
        return damagedStatus(t.badFatSectorCount);
    }
    std::vector<std::uint32_t> fatList;
    // The header's list starts at offset 76, with 4 bytes per sector number; slots beyond
    // fatSectors are ignored.
    for (std::uint32_t i = 0; i < 109 && fatList.size() < fatSectors; ++i) {
        fatList.push_back(u32(h + 76 + 4 * i));
    }
    std::uint32_t difat = u32(h + 68);
    // Each DIFAT sector holds sectorSize_ / 4 - 1 FAT sector numbers (127 for 512-byte sectors),
    // and its last 4 bytes give the next DIFAT sector.
    const std::uint32_t perDifat = sectorSize_ / 4 - 1;
    std::uint32_t steps = 0;
    while (fatList.size() < fatSectors) {
        // steps bounds the walk by the sector count, so a DIFAT chain that loops fails instead of
        // running forever.
        if (difat >= sectorCount_ || ++steps > sectorCount_) {
            return damagedStatus(t.badDifatChain);
        }
        const std::uint64_t offset = (static_cast<std::uint64_t>(difat) + 1) * sectorSize_;
        if (offset + sectorSize_ > static_cast<std::uint64_t>(data_.size())) {
            return damagedStatus(t.badDifatChain);
        }
        const char* s = h + offset;
        for (std::uint32_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i) {
            fatList.push_back(u32(s + 4 * i));
        }
        difat = u32(s + 4 * perDifat);
    }
    // fat_ ends with fatSectors * sectorSize_ / 4 entries, indexed by sector number; two 512-byte
    // FAT sectors give 256 entries.
    fat_.reserve(static_cast<std::size_t>(fatSectors) * (sectorSize_ / 4));
    for (const std::uint32_t sector : fatList) {
        const std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
        if (sector >= sectorCount_ ||
            offset + sectorSize_ > static_cast<std::uint64_t>(data_.size())) {
            return damagedStatus(t.fatSectorOutsideFile);
        }
        for (std::uint32_t i = 0; i < sectorSize_ / 4; ++i) {
            fat_.push_back(u32(h + offset + 4 * i));
        }
    }
    return Status::success();
}

Status CompoundFile::readDirectory() {
    const ReaderTexts& t = readerTexts();
    // Offset 48 holds the first directory sector. The chain is read whole and each 128 bytes is
    // one entry, so a 512-byte sector gives 4 entries and a trailing partial entry is dropped.
    const auto directory = readFatChain(u32(data_.constData() + 48));
    if (!directory) {
        return Status::failure(directory.error());
    }
    const auto entryCount = static_cast<std::size_t>(directory->size() / 128);
    if (entryCount == 0) {
        return damagedStatus(t.emptyDirectory);
    }
    entries_.reserve(entryCount);
    for (std::size_t i = 0; i < entryCount; ++i) {
        const char* e = directory->constData() + i * 128;
        Entry entry;
        const std::uint16_t nameBytes = u16(e + 64);
        // The stored length counts bytes including the terminating null: 18 bytes give 18 / 2 - 1
        // = 8 UTF-16 characters. Lengths outside 2..64 give an empty name.
        const int chars = (nameBytes >= 2 && nameBytes <= 64) ? nameBytes / 2 - 1 : 0;
        for (int k = 0; k < chars; ++k) {
            entry.name += QChar(static_cast<char16_t>(u16(e + 2 * k)));
        }
        entry.type = static_cast<unsigned char>(e[66]);
        entry.left = u32(e + 68);
        entry.right = u32(e + 72);
        entry.child = u32(e + 76);
        entry.start = u32(e + 116);
        // Version 3 stores only the low 32 bits of the size; version 4 adds the high half at
        // offset 124.
        entry.size = version3_ ? u32(e + 120)
                               : (static_cast<std::uint64_t>(u32(e + 124)) << 32) | u32(e + 120);
        entries_.push_back(entry);
    }
    // Entry 0 must be the root (type 5); readMiniStream and the walk below read it as such.
    if (entries_[0].type != 5) {
        return damagedStatus(t.noRootStorage);
    }

    // The root's children: a tree through left and right siblings, walked with a guard
    // against loops.
    std::vector<bool> seen(entryCount, false);
    std::vector<std::uint32_t> pending{entries_[0].child};
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoStream) {
            continue;
        }
        // Id 0 is the root itself and can't be its own child, and an id seen twice means the
        // sibling links loop. Only the root's direct children are collected; their own child links
        // are never followed.
        if (id == 0 || id >= entryCount || seen[id]) {
            return damagedStatus(t.badDirectory);
        }
        seen[id] = true;
        rootChildren_.push_back(id);
        pending.push_back(entries_[id].left);
        pending.push_back(entries_[id].right);
    }
    return Status::success();
}

// The mini stream (in regular sectors, held by the root entry) and its allocation table.
Status CompoundFile::readMiniStream() {
    const Entry& root = entries_[0];
    // With no mini stream, miniStream_ and miniFat_ stay empty, so any nonempty stream under 4096
    // bytes then fails to read.
    if (root.size == 0) {
        return Status::success();
    }
    if (root.size > static_cast<std::uint64_t>(data_.size())) {
        return damagedStatus(readerTexts().badMiniStreamSize);
    }
    // The mini stream is itself read through the regular FAT and trimmed to the root's size,
    // before miniFat_ can point into it.
    auto stream = readChain(fat_, root.start, root.size, false);
    if (!stream) {
        return Status::failure(stream.error());
    }
    miniStream_ = std::move(*stream);
    const char* h = data_.constData();
    // Offset 64 holds the number of mini FAT sectors and offset 60 its first sector; when there
    // are none, miniFat_ stays empty.
    if (u32(h + 64) == 0) {
        return Status::success();
    }
    const auto miniFat = readFatChain(u32(h + 60));
    if (!miniFat) {
        return Status::failure(miniFat.error());
    }
    // Each 4 bytes gives the mini sector that follows the entry's index; a trailing partial entry
    // is skipped.
    for (qsizetype i = 0; i + 4 <= miniFat->size(); i += 4) {
        miniFat_.push_back(u32(miniFat->constData() + i));
    }
    return Status::success();
}

// Follows a regular chain to its end marker and returns whole sectors, for the directory and the
// mini FAT, whose lengths aren't stored. visited marks each sector once, so a loop fails; sectors
// beyond the FAT or the file's sector count fail too.
Result<QByteArray> CompoundFile::readFatChain(std::uint32_t start) const {
    using R = Result<QByteArray>;
    QByteArray out;
    std::vector<bool> visited(fat_.size(), false);
    std::uint32_t sector = start;
    while (sector != kEndOfChain) {
        if (sector > kMaxRegularSector || sector >= sectorCount_ || sector >= fat_.size() ||
            visited[sector]) {
            return R::failure(damaged(readerTexts().badSectorChain));
        }
        visited[sector] = true;
        const std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
        if (offset + sectorSize_ > static_cast<std::uint64_t>(data_.size())) {
            return R::failure(damaged(readerTexts().sectorOutsideFile));
        }
        out.append(data_.constData() + offset, sectorSize_);
        sector = fat_[sector];
    }
    return R::success(std::move(out));
}

// Reads exactly size bytes along a chain, from the file in regular sectors or from miniStream_ in
// mini sectors. Regular offsets skip the header block, while mini offsets start at 0, so mini
// sector 3 lies at bytes 192..255. The last unit is cut to what remains: a 700-byte stream with
// 512-byte sectors takes 512 bytes, then 188. An end marker met before size bytes is an error.
Result<QByteArray> CompoundFile::readChain(const std::vector<std::uint32_t>& table,
                                           std::uint32_t start, std::uint64_t size,
                                           bool mini) const {
    using R = Result<QByteArray>;
    const std::uint64_t unit = mini ? kMiniSectorSize : sectorSize_;
    const QByteArray& source = mini ? miniStream_ : data_;
    const std::uint64_t base = mini ? 0 : sectorSize_;
    // No chain can be longer than the sectors there are.
    const std::uint64_t maxSteps = (static_cast<std::uint64_t>(source.size()) + unit - 1) / unit;
    if (size > static_cast<std::uint64_t>(source.size())) {
        return R::failure(damaged(readerTexts().streamOverFile));
    }
    QByteArray out;
    out.reserve(static_cast<qsizetype>(size));
    std::vector<bool> visited(table.size(), false);
    std::uint32_t sector = start;
    std::uint64_t steps = 0;
    while (static_cast<std::uint64_t>(out.size()) < size) {
        if (sector == kEndOfChain || sector == kFreeSector || sector > kMaxRegularSector ||
            sector >= table.size() || visited[sector] || ++steps > maxSteps) {
            return R::failure(damaged(readerTexts().badSectorChain));
        }
        visited[sector] = true;
        const std::uint64_t offset = base + static_cast<std::uint64_t>(sector) * unit;
        const std::uint64_t want =
            std::min<std::uint64_t>(unit, size - static_cast<std::uint64_t>(out.size()));
        if (offset + want > static_cast<std::uint64_t>(source.size())) {
            return R::failure(damaged(readerTexts().sectorOutsideFile));
        }
        out.append(source.constData() + offset, static_cast<qsizetype>(want));
        sector = table[sector];
    }
    return R::success(std::move(out));
}

// Only stream entries (type 2) are listed, in the order the sibling walk in readDirectory reached
// them; storages are skipped.
QStringList CompoundFile::streamNames() const {
    QStringList names;
    for (const std::uint32_t id : rootChildren_) {
        if (entries_[id].type == 2) {
            names << entries_[id].name;
        }
    }
    return names;
}

// The first name that matches, ignoring case, is used. Sizes under miniCutoff_ come from the mini
// stream: a 4095-byte stream is read through miniFat_, a 4096-byte one through fat_.
Result<QByteArray> CompoundFile::readStream(const QString& name) const {
    using R = Result<QByteArray>;
    for (const std::uint32_t id : rootChildren_) {
        const Entry& e = entries_[id];
        if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (e.size > static_cast<std::uint64_t>(data_.size())) {
            return R::failure(damaged(readerTexts().streamOverFile));
        }
        const bool mini = e.size < miniCutoff_;
        return readChain(mini ? miniFat_ : fat_, e.start, e.size, mini);
    }
    return R::failure(damaged(readerTexts().noStream.arg(name)));
}

}  // namespace normativ
