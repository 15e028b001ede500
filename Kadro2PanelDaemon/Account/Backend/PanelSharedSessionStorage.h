#pragma once
// The account back end's session store: one file per key in a private folder, values as opaque bytes.
// Writes go through a fresh temporary that is synced and renamed over the key's file, so a reader sees
// either the old or the new value. The folder must be a real folder of the user's; it is kept at 0700.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class PanelSharedSessionStorage {
public:
    // "Norvi/PanelSession" in the user's application-support folder (the maker's, not the product's).
    static std::filesystem::path defaultDirectory();

    // The folder need not exist yet; temporaries left by an interrupted write are removed.
    explicit PanelSharedSessionStorage(std::filesystem::path directory);

    // Throws std::filesystem::filesystem_error: the folder's own error, or a generic write error.
    void store(std::string_view key, std::string_view value);
    std::optional<std::string> retrieve(std::string_view key) const;
    void remove(std::string_view key);

    const std::filesystem::path& directory() const { return directory_; }
    // The key's file: letters, marks, numbers, "-", "_" and "." kept, every other scalar one "_".
    std::filesystem::path url(std::string_view key) const;
    static std::string fileName(std::string_view key);

private:
    void sweepTemporaries() const;

    const std::filesystem::path directory_;
    mutable std::mutex mutex_;
};

} // namespace kadro
