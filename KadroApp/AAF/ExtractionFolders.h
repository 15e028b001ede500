#pragma once
// The job folders of extracted audio this daemon run made and still keeps for the panel. Each new one
// is kept; when the import temporary folder then holds more than the cap, the oldest of this run's
// folders go first (never the newest). All of them go at the daemon's exit. Only folders recorded
// here are ever removed, through ImportTempFiles::discardJob. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace kadro {

class ExtractionFolders {
public:
    static constexpr std::uintmax_t defaultCap = std::uintmax_t(2) << 30;

    explicit ExtractionFolders(std::uintmax_t cap = defaultCap) : cap_(cap) {}

    // The process's registry, which the session reader fills and the daemon's exit empties.
    static ExtractionFolders& shared();

    // Records `folder` (just filled) and removes older ones while the folders kept hold more than the cap.
    void keep(const std::filesystem::path& folder);
    // Removes every folder kept; the number removed.
    std::size_t removeAll();
    std::vector<std::filesystem::path> kept() const;

private:
    static std::uintmax_t sizeOf(const std::filesystem::path& folder);

    const std::uintmax_t cap_;
    mutable std::mutex lock_;
    std::vector<std::filesystem::path> folders_; // oldest first
};

} // namespace kadro
