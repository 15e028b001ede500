#include "Morvane/CFB/CFBFile.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBError.h"
#include "Morvane/CFB/CFBFileByteSource.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace morvane {
namespace {

// `count` little-endian numbers from `bytes` into `into`: one copy where the host is little-endian.
void loadU32sLE(const std::uint8_t* bytes, std::size_t count, std::uint32_t* into) {
    if constexpr (std::endian::native == std::endian::little) {
        if (count > 0) std::memcpy(into, bytes, 4 * count);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            into[i] = loadU32LE(bytes + 4 * i);
    }
}

void cutTo(Bytes& bytes, std::uint64_t size) {
    if (bytes.size() > size) bytes.resize(static_cast<std::size_t>(size));
}

// Whether following parents from some entry comes back to it: a storage that is its own child, or
// storages that hold each other, would make every walk of the tree endless. An entry reached down
// the children lists from one without a parent has a finite chain of parents; an entry not reached
// has a parent not reached either, so its chain never ends. Each entry is listed once at most.
bool hasParentLoop(const CFBDirectoryIndex& index, std::size_t count) {
    const auto start = index.childStart();
    const auto list = index.childList();
    const auto listed = std::make_unique<bool[]>(count);
    for (const auto c : list)
        listed[static_cast<std::size_t>(c)] = true;
    const auto reached = std::make_unique_for_overwrite<std::int32_t[]>(count);
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!listed[i]) reached[size++] = static_cast<std::int32_t>(i);
    for (std::size_t k = 0; k < size; ++k) {
        const auto at = static_cast<std::size_t>(reached[k]);
        for (auto c = start[at]; c < start[at + 1]; ++c) reached[size++] = list[static_cast<std::size_t>(c)];
    }
    return size < count;
}

// Whether a stream of regular size, `regularFrom` bytes or more, starts at a regular sector from
// `firstPast` on. Most records are storages, of no size, or streams in the mini stream: their
// size rules them out first.
bool startsPastEnd(const CFBDirectoryRecord::Facts& entry, std::uint64_t regularFrom, std::uint64_t firstPast) {
    if (entry.byteSize < regularFrom) return false;
    const auto start = entry.startSector;
    return entry.type == CFBDirectoryEntry::EntryType::stream && start >= firstPast
           && start <= cfbMaxRegularSector;
}

} // namespace

CFBFile::CFBFile(std::shared_ptr<const CFBByteSource> source, CancellationCheck checkCancelled)
    : source_(std::move(source)), whole_(source_->contents()) {
    if (static_cast<std::int64_t>(whole_.size()) != source_->count()) whole_ = {};
    const auto cancelPoint = [&] {
        if (checkCancelled) checkCancelled();
    };
    header_ = CFBHeader(source_->bytes(0, std::min<std::int64_t>(source_->count(), CFBHeader::byteCount)));
    maxValidSid_ = source_->count() / header_.sectorSize - 2;
    sectorShift_ = static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(header_.sectorSize)));
    if (header_.miniSectorSize > 0)
        miniShift_ = static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(header_.miniSectorSize)));
    fatSectors_ = buildDIFAT();
    fat_ = readU32Sectors(fatSectors_);
    requireSectorsWithinFile();
    cancelPoint();
    loadDirectory();
    if (directory_.empty() || directory_.record(0).type() != CFBDirectoryEntry::EntryType::root)
        throwCFBFailure(CFBFailure::corruptDirectory);
    cancelPoint();
    // One pass over the records lists the children and finds any stream past the end, so that
    // every reader of the file meets the same verdict, whichever streams it reads. An empty stream
    // has no sectors, whatever its start says.
    const auto regularFrom = static_cast<std::uint64_t>(std::max<std::int64_t>(header_.miniStreamCutoff, 1));
    const auto firstPast = static_cast<std::uint64_t>(std::max<std::int64_t>(maxValidSid_ + 1, 0));
    bool pastEnd = false;
    index_ = CFBDirectoryIndex(directory_, [&](std::size_t, const CFBDirectoryRecord::Facts& facts) {
        pastEnd |= startsPastEnd(facts, regularFrom, firstPast);
    });
    if (pastEnd) throwCFBFailure(CFBFailure::truncated);
    if (index_.listsBackward() && hasParentLoop(index_, directory_.size()))
        throwCFBFailure(CFBFailure::corruptDirectory);
    cancelPoint();
    loadMiniStream();
}

std::shared_ptr<const CFBFile> CFBFile::open(const std::filesystem::path& url,
                                             CancellationCheck checkCancelled) {
    return std::make_shared<const CFBFile>(std::make_shared<const CFBFileByteSource>(url),
                                           std::move(checkCancelled));
}

std::vector<std::uint32_t> CFBFile::buildDIFAT() const {
    // A file never needs more FAT sectors than it has sectors; the cap keeps a hostile DIFAT from
    // sizing the FAT beyond the file.
    const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(maxValidSid_ + 1, 0));
    std::vector<std::uint32_t> out;
    const auto take = [&](std::uint32_t sid) {
        if (sid > cfbMaxRegularSector) return;
        if (static_cast<std::int64_t>(sid) > maxValidSid_) throwCFBFailure(CFBFailure::truncated);
        if (out.size() < cap) out.push_back(sid);
    };
    for (const auto sid : header_.headerDIFAT)
        take(sid);
    if (header_.firstDIFATSector > cfbMaxRegularSector) return out;
    std::unordered_set<std::uint32_t> read;
    const auto perSector = static_cast<std::size_t>(header_.sectorSize / 4 - 1);
    Bytes sector(static_cast<std::size_t>(header_.sectorSize));
    for (std::uint32_t sid = header_.firstDIFATSector;
         static_cast<std::int64_t>(read.size()) < header_.difatSectorCount;) {
        if (static_cast<std::int64_t>(sid) > maxValidSid_) throwCFBFailure(CFBFailure::truncated);
        if (!read.insert(sid).second) break;
        source_->read(sector, (static_cast<std::int64_t>(sid) + 1) * header_.sectorSize);
        for (std::size_t i = 0; i < perSector; ++i)
            take(loadU32LE(sector.data() + 4 * i));
        sid = loadU32LE(sector.data() + 4 * perSector);
        if (sid > cfbMaxRegularSector) break;
    }
    return out;
}

void CFBFile::requireSectorsWithinFile() const {
    // A file cut short keeps a FAT that still marks the lost sectors as used, or points at them:
    // an entry of a sector inside the file may not point past its end, and the lost sectors'
    // entries must be free.
    const auto last = static_cast<std::uint64_t>(std::max<std::int64_t>(maxValidSid_, -1) + 1);
    const auto within = static_cast<std::size_t>(std::min<std::uint64_t>(last, fat_.size()));
    bool pastEnd = false;
    for (std::size_t sid = 0; sid < within; ++sid)
        pastEnd |= (fat_[sid] >= last) & (fat_[sid] <= cfbMaxRegularSector);
    const auto used = [](std::uint32_t next) { return next != cfbFreeSector; };
    if (pastEnd || std::any_of(fat_.begin() + static_cast<std::ptrdiff_t>(within), fat_.end(), used))
        throwCFBFailure(CFBFailure::truncated);
}

std::vector<std::uint32_t> CFBFile::followChain(std::uint32_t start) const {
    if (start > cfbMaxRegularSector) return {};
    // A chain that starts past the file's end lies in bytes the file no longer holds.
    if (static_cast<std::int64_t>(start) > maxValidSid_) throwCFBFailure(CFBFailure::truncated);
    // A chain that repeats a sector goes round for ever, so one that ends repeats none: it is
    // measured, then copied, with no look for repeats. One still going after as many steps as the
    // FAT has entries repeats one, and is followed again by the walk that stops at the repeat.
    const auto* const fat = fat_.data();
    const std::size_t entries = fat_.size();
    // A chain ends at a number that is no regular sector, lies past the file's end or the FAT's.
    const auto bound = std::min<std::uint64_t>(
        {std::uint64_t{cfbMaxRegularSector} + 1, static_cast<std::uint64_t>(std::max<std::int64_t>(maxValidSid_ + 1, 0)),
         entries});
    std::size_t length = 0;
    for (std::uint32_t sid = start; sid < bound; sid = fat[sid])
        if (++length > entries) return followRepeatingChain(start);
    std::vector<std::uint32_t> chain(length);
    std::uint32_t sid = start;
    for (auto& at : chain) {
        at = sid;
        sid = fat[sid];
    }
    return chain;
}

std::vector<std::uint32_t> CFBFile::followRepeatingChain(std::uint32_t start) const {
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(fat_.size(), false);
    for (std::uint32_t sid = start; static_cast<std::int64_t>(sid) <= maxValidSid_;) {
        if (sid >= fat_.size() || seen[sid]) break;
        seen[sid] = true;
        chain.push_back(sid);
        sid = fat_[sid];
        if (sid > cfbMaxRegularSector) break;
    }
    return chain;
}

Bytes CFBFile::readSectors(const std::vector<std::uint32_t>& sectors, std::uint64_t reserve) const {
    Bytes out;
    out.reserve(static_cast<std::size_t>(reserve));
    const auto size = header_.sectorSize;
    for (std::size_t i = 0; i < sectors.size();) {
        std::size_t run = 1;
        while (i + run < sectors.size() && sectors[i + run] == sectors[i] + run)
            ++run;
        const auto at = (static_cast<std::int64_t>(sectors[i]) + 1) * size;
        if (!whole_.empty()) {
            const auto length = run * static_cast<std::uint64_t>(size);
            const auto* first = inMemory(at, length);
            if (!first) throwCFBFailure(CFBFailure::truncated);
            out.insert(out.end(), first, first + length);
            i += run;
            continue;
        }
        const auto before = out.size();
        out.resize(before + run * static_cast<std::size_t>(size));
        // A chain lies inside the file as it was opened: a read that fails here means the file
        // was cut short since, or cannot be read, and fails as `truncated`.
        source_->read(std::span(out).subspan(before), at);
        i += run;
    }
    return out;
}

const std::uint8_t* CFBFile::inMemory(std::int64_t at, std::uint64_t length) const {
    if (at < 0 || static_cast<std::uint64_t>(at) > whole_.size() ||
        whole_.size() - static_cast<std::uint64_t>(at) < length)
        return nullptr;
    return whole_.data() + at;
}

std::vector<std::uint32_t> CFBFile::readU32Sectors(const std::vector<std::uint32_t>& sectors, std::size_t limit) const {
    const auto size = static_cast<std::uint64_t>(header_.sectorSize);
    const auto perSector = static_cast<std::size_t>(size / 4);
    std::vector<std::uint32_t> out(std::min(sectors.size() * perSector, limit));
    if (whole_.empty()) {
        const auto bytes = readSectors(sectors, sectors.size() * size);
        loadU32sLE(bytes.data(), out.size(), out.data());
        return out;
    }
    for (std::size_t k = 0; k < sectors.size(); ++k) {
        const auto* first = inMemory((static_cast<std::int64_t>(sectors[k]) + 1) * header_.sectorSize, size);
        if (!first) throwCFBFailure(CFBFailure::truncated);
        const auto at = k * perSector;
        if (at < out.size()) loadU32sLE(first, std::min(perSector, out.size() - at), out.data() + at);
    }
    return out;
}

void CFBFile::loadDirectory() {
    const auto chain = followChain(header_.firstDirSector);
    const auto size = static_cast<std::uint64_t>(header_.sectorSize);
    std::vector<const std::uint8_t*> sectors(chain.size());
    if (!whole_.empty()) {
        for (std::size_t k = 0; k < chain.size(); ++k) {
            sectors[k] = inMemory((static_cast<std::int64_t>(chain[k]) + 1) * header_.sectorSize, size);
            if (!sectors[k]) throwCFBFailure(CFBFailure::truncated);
        }
        directory_ = CFBDirectory(std::move(sectors), header_.sectorSize);
        return;
    }
    // Runs of consecutive sectors, each read with one call into the directory's own copy.
    Bytes held(static_cast<std::size_t>(chain.size() * size));
    for (std::size_t i = 0; i < chain.size();) {
        std::size_t run = 1;
        while (i + run < chain.size() && chain[i + run] == chain[i] + run)
            ++run;
        const auto into = std::span(held).subspan(static_cast<std::size_t>(i * size), static_cast<std::size_t>(run * size));
        // As in readSectors: a chain lies inside the file as it was opened.
        source_->read(into, (static_cast<std::int64_t>(chain[i]) + 1) * header_.sectorSize);
        i += run;
    }
    for (std::size_t k = 0; k < chain.size(); ++k)
        sectors[k] = held.data() + k * size;
    directory_ = CFBDirectory(std::move(sectors), header_.sectorSize, std::move(held));
}

void CFBFile::loadMiniStream() {
    const auto root = directory_.record(0);
    rootChain_ = followChain(root.startSector());
    const std::uint64_t capacity = rootChain_.size() * static_cast<std::uint64_t>(header_.sectorSize);
    if (whole_.empty()) {
        miniStream_ = readSectors(rootChain_, std::min(capacity, root.byteSize()));
        cutTo(miniStream_, root.byteSize());
        miniStreamSize_ = miniStream_.size();
    } else {
        // Every sector of a chain lies inside the file, so the whole chain is readable.
        miniStreamSize_ = std::min(capacity, root.byteSize());
    }

    // Only the mini sectors wholly inside the mini stream are kept.
    const auto m = header_.miniSectorSize;
    const std::size_t whole = static_cast<std::size_t>(miniStreamSize_ / static_cast<std::uint64_t>(m <= 1 ? 1 : m));
    miniFAT_ = readU32Sectors(followChain(header_.firstMiniFATSector), whole);
    const auto* const first = miniFAT_.data();
    const auto* const last = first + miniFAT_.size();
    for (const auto* at = first; (at = std::find(at, last, cfbFreeSector)) != last; ++at)
        freeMiniSectors_.push_back(static_cast<std::uint32_t>(at - first));
}

bool CFBFile::isMiniStream(std::uint64_t byteSize) const {
    return byteSize < static_cast<std::uint64_t>(header_.miniStreamCutoff);
}

Bytes CFBFile::streamBytes(const CFBDirectoryEntry& of) const {
    if (of.byteSize == 0) return {};
    if (isMiniStream(of.byteSize)) return readMiniStream(of.startSector, of.byteSize);
    const auto chain = followChain(of.startSector);
    auto out = readSectors(
        chain, std::min(chain.size() * static_cast<std::uint64_t>(header_.sectorSize), of.byteSize));
    cutTo(out, of.byteSize);
    return out;
}

Bytes CFBFile::streamPrefix(const CFBDirectoryEntry& of, std::int64_t maxBytes) const {
    if (maxBytes < 1 || of.byteSize == 0) return {};
    const std::uint64_t wanted = std::min(static_cast<std::uint64_t>(maxBytes), of.byteSize);
    if (isMiniStream(of.byteSize)) return readMiniStream(of.startSector, wanted);
    auto chain = followChain(of.startSector);
    const auto size = static_cast<std::uint64_t>(header_.sectorSize);
    const auto sectors = (wanted + size - 1) / size;
    if (chain.size() > sectors) chain.resize(static_cast<std::size_t>(sectors));
    auto out = readSectors(chain, std::min(chain.size() * size, wanted));
    cutTo(out, wanted);
    return out;
}

std::optional<std::span<const std::uint8_t>> CFBFile::streamView(const CFBDirectoryEntry& of) const {
    return view(of.startSector, of.byteSize);
}

std::optional<std::span<const std::uint8_t>> CFBFile::view(std::uint32_t start, std::uint64_t size) const {
    if (whole_.empty()) return std::nullopt;
    if (size == 0) return std::span<const std::uint8_t>{};
    return isMiniStream(size) ? miniView(start, size) : regularView(start, size);
}

CFBFile::Content CFBFile::streamContent(const CFBDirectoryEntry& of) const {
    Content content;
    content.view_ = streamView(of);
    if (!content.view_) content.copy_ = streamBytes(of);
    return content;
}

CFBFile::Content CFBFile::streamContent(std::int32_t entry) const {
    const auto facts = index_.facts(entry);
    Content content;
    content.view_ = view(facts.startSector, facts.byteSize);
    if (!content.view_) content.copy_ = streamBytes(directory_[static_cast<std::size_t>(entry)]);
    return content;
}

// A chain whose first sectors, as many as `size` needs, follow one another; chains that end early
// or jump are left to streamBytes.
std::optional<std::span<const std::uint8_t>> CFBFile::regularView(std::uint32_t start, std::uint64_t size) const {
    const std::uint64_t needed = size == 0 ? 0 : ((size - 1) >> sectorShift_) + 1;
    if (start > cfbMaxRegularSector || needed > fat_.size()) return std::nullopt;
    for (std::uint64_t k = 0; k < needed; ++k) {
        const auto sid = static_cast<std::uint64_t>(start) + k;
        if (static_cast<std::int64_t>(sid) > maxValidSid_ || sid >= fat_.size()) return std::nullopt;
        if (k + 1 < needed && fat_[static_cast<std::size_t>(sid)] != sid + 1) return std::nullopt;
    }
    const auto* first = inMemory((static_cast<std::int64_t>(start) + 1) * header_.sectorSize, size);
    if (!first) return std::nullopt;
    return std::span<const std::uint8_t>(first, static_cast<std::size_t>(size));
}

// Consecutive mini sectors, as many as readMiniStream takes, lying in consecutive sectors of the
// root's chain.
std::optional<std::span<const std::uint8_t>> CFBFile::miniView(std::uint32_t start, std::uint64_t size) const {
    if (header_.miniSectorSize <= 0) return std::span<const std::uint8_t>{};
    const std::uint64_t wanted = std::min<std::uint64_t>(size, miniStreamSize_);
    if (wanted == 0) return std::span<const std::uint8_t>{};
    const std::uint64_t limit = ((wanted - 1) >> miniShift_) + 1;
    const std::uint64_t whole = miniStreamSize_ >> miniShift_;
    if (start > cfbMaxRegularSector || static_cast<std::uint64_t>(start) + limit > whole) return std::nullopt;
    // Each mini sector but the last points at the next.
    if (limit > 1 && static_cast<std::uint64_t>(start) + limit - 1 > miniFAT_.size()) return std::nullopt;
    const auto* const links = miniFAT_.data();
    for (std::uint64_t s = start; s + 1 < start + limit; ++s)
        if (links[s] != s + 1) return std::nullopt;
    const std::uint64_t offset = static_cast<std::uint64_t>(start) << miniShift_;
    const auto firstSector = static_cast<std::size_t>(offset >> sectorShift_);
    const auto lastSector = static_cast<std::size_t>((offset + wanted - 1) >> sectorShift_);
    for (std::size_t i = firstSector + 1; i <= lastSector; ++i)
        if (rootChain_[i] != rootChain_[firstSector] + (i - firstSector)) return std::nullopt;
    const auto within = offset & (static_cast<std::uint64_t>(header_.sectorSize) - 1);
    const auto* first = whole_.data() + ((static_cast<std::uint64_t>(rootChain_[firstSector]) + 1) << sectorShift_) + within;
    return std::span<const std::uint8_t>(first, static_cast<std::size_t>(wanted));
}

void CFBFile::appendMini(Bytes& out, std::uint64_t offset, std::uint64_t length) const {
    if (whole_.empty()) {
        const auto first = miniStream_.begin() + static_cast<std::ptrdiff_t>(offset);
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(length));
        return;
    }
    const auto size = static_cast<std::uint64_t>(header_.sectorSize);
    while (length > 0) {
        const auto within = offset & (size - 1);
        const auto take = std::min(length, size - within);
        const auto sid = rootChain_[static_cast<std::size_t>(offset >> sectorShift_)];
        const auto* first = whole_.data() + ((static_cast<std::uint64_t>(sid) + 1) << sectorShift_) + within;
        out.insert(out.end(), first, first + take);
        offset += take;
        length -= take;
    }
}

Bytes CFBFile::miniStream() const {
    Bytes out;
    out.reserve(static_cast<std::size_t>(miniStreamSize_));
    appendMini(out, 0, miniStreamSize_);
    return out;
}

Bytes CFBFile::readMiniStream(std::uint32_t start, std::uint64_t size) const {
    const auto m = header_.miniSectorSize;
    if (m <= 0) return {};
    const auto sectorBytes = static_cast<std::size_t>(m);
    const std::uint64_t wanted = std::min<std::uint64_t>(size, miniStreamSize_);
    const std::uint64_t limit = wanted == 0 ? 0 : ((wanted - 1) >> miniShift_) + 1;
    const std::size_t whole = static_cast<std::size_t>(miniStreamSize_ >> miniShift_);
    Bytes out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit * sectorBytes, miniStreamSize_)));
    // Consecutive mini sectors, the usual layout, are copied as one run.
    std::uint64_t runStart = 0, runLength = 0;
    const auto flush = [&] {
        if (runLength > 0) appendMini(out, runStart * sectorBytes, runLength * sectorBytes);
    };
    std::uint64_t appended = 0;
    for (std::uint32_t s = start; s <= cfbMaxRegularSector && appended < limit;) {
        if (s >= whole) break;
        if (runLength > 0 && s == runStart + runLength) {
            ++runLength;
        } else {
            flush();
            runStart = s;
            runLength = 1;
        }
        ++appended;
        if (s >= miniFAT_.size()) break;
        s = miniFAT_[s];
    }
    flush();
    cutTo(out, wanted);
    return out;
}

std::vector<CFBFile::Child> CFBFile::children(std::int64_t ofIndex) const {
    std::vector<Child> out;
    for (const auto i : index_.children(ofIndex))
        out.push_back({i, directory_[static_cast<std::size_t>(i)]});
    return out;
}

std::optional<CFBFile::Child> CFBFile::child(std::int64_t ofIndex, std::string_view named) const {
    if (ofIndex < INT32_MIN || ofIndex > INT32_MAX) return std::nullopt;
    const auto i = index_.child(static_cast<std::int32_t>(ofIndex), named);
    if (i < 0) return std::nullopt;
    return Child{i, directory_[static_cast<std::size_t>(i)]};
}

std::vector<CFBFile::Child> CFBFile::childrenInTreeOrder(std::int64_t ofIndex) const {
    std::vector<Child> out;
    if (ofIndex < 0 || static_cast<std::uint64_t>(ofIndex) >= directory_.size()) return out;
    const auto n = directory_.size();
    std::vector<bool> visited(n, false);
    std::vector<std::uint32_t> stack;
    const auto goLeft = [&](std::uint32_t id) {
        while (id < n && !visited[id]) {
            visited[id] = true;
            stack.push_back(id);
            id = directory_.record(id).leftID();
        }
    };
    goLeft(directory_.record(static_cast<std::size_t>(ofIndex)).childID());
    while (!stack.empty()) {
        const auto id = stack.back();
        stack.pop_back();
        out.push_back({static_cast<std::int32_t>(id), directory_[id]});
        goLeft(directory_.record(id).rightID());
    }
    return out;
}

} // namespace morvane
