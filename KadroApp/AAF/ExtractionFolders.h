#pragma once
// The job folders of extracted audio this daemon run made and still keeps for the panels. Each new one
// is kept; a panel that is handed it holds it, and it goes once every holder has let it go. When the
// import temporary folder then holds more than the cap, the oldest of this run's folders go first (never
// the newest). All of them go at the daemon's exit. Only folders recorded here are ever removed, through
// ImportTempFiles::discardJob. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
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
    // `holder` now uses the kept folder that is or holds `within`; false when no kept folder does.
    bool hold(const std::filesystem::path& within, std::uint64_t holder);
    // `holder` no longer uses the kept folders that are or hold one of `paths`; a folder no holder is left
    // using goes. A folder the holder does not hold stays as it is. The number removed.
    std::size_t release(std::uint64_t holder, const std::vector<std::filesystem::path>& paths);
    // Lets go of every folder `holder` holds, as release() does; the number removed.
    std::size_t releaseAll(std::uint64_t holder);
    // Removes every folder kept; the number removed.
    std::size_t removeAll();
    std::vector<std::filesystem::path> kept() const;

private:
    struct Kept {
        std::filesystem::path folder;
        std::set<std::uint64_t> holders;
    };

    static std::uintmax_t sizeOf(const std::filesystem::path& folder);
    static bool holds(const std::filesystem::path& folder, const std::filesystem::path& path);
    // Takes `holder` off each kept folder `which` picks; removes those left with no holder.
    template <class Which> std::size_t letGo(std::uint64_t holder, Which which);

    const std::uintmax_t cap_;
    mutable std::mutex lock_;
    std::vector<Kept> folders_; // oldest first
};

} // namespace kadro
