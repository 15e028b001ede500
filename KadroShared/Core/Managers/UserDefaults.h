#pragma once
// A small store of user defaults: one JSON object in "<identifier>.defaults.json" in the product's
// folder, mode 0600, replaced by rename on every change. Dates stay dates ({"$date": ISO 8601 text}
// on disk, date values in memory). Thread-safe.
#include "KadroShared/Core/Coding/Coding.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class UserDefaults {
public:
    // Reads `file` once; a missing or unreadable file starts empty (and is replaced on the first change).
    explicit UserDefaults(std::filesystem::path file);

    // The running program's store, named after its bundle identifier.
    static UserDefaults& standard();
    static std::filesystem::path fileFor(std::string_view identifier);

    const std::filesystem::path& file() const { return file_; }

    std::optional<Json> object(std::string_view key) const;
    // The stored value when it is a date.
    std::optional<Date> date(std::string_view key) const;
    // The stored value when it is a Boolean, else false.
    bool boolean(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;

    // A failed write is logged; the value stays in memory for this process.
    void set(std::string_view key, const Json& value);
    void set(std::string_view key, Date value) { set(key, Coder<Date>::encode(value)); }
    void remove(std::string_view key);

private:
    void save() const; // under the lock

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    Json values_;
};

} // namespace kadro
