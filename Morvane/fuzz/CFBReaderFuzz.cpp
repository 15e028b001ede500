// libFuzzer target: opens arbitrary bytes as a compound file and reads everything it lists.
// Only the library's parse error may escape the opener; nothing may crash or read out of bounds.
#include "Morvane/CFB/CFBReader.h"
#include "Morvane/Models/AAFParseError.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace {

class SpanSource final : public morvane::CFBByteSource {
public:
    SpanSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::int64_t count() const override { return static_cast<std::int64_t>(size_); }
    void read(std::span<std::uint8_t> into, std::int64_t at) const override {
        if (at < 0 || static_cast<std::uint64_t>(at) > size_ || into.size() > size_ - static_cast<std::size_t>(at))
            morvane::throwCFBFailure(morvane::CFBFailure::truncated);
        if (!into.empty()) std::memcpy(into.data(), data_ + at, into.size());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void readEverything(const morvane::CFBFile& file) {
    const auto count = static_cast<std::int64_t>(file.entries().size());
    for (std::int64_t i = -1; i <= count; ++i) {
        for (const auto& kid : file.children(i)) {
            if (kid.entry.type != morvane::CFBDirectoryEntry::EntryType::stream) continue;
            (void)file.streamPrefix(kid.entry, 64);
            (void)file.streamBytes(kid.entry);
            (void)file.physicalRanges(kid.entry, {0, 16});
        }
        (void)file.childrenInTreeOrder(i);
        (void)file.child(i, "");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const morvane::CFBFile file(std::make_shared<SpanSource>(data, size));
        readEverything(file);
    } catch (const morvane::AAFParseError&) {
        // a rejected container is the expected outcome for most inputs
    }
    return 0;
}
