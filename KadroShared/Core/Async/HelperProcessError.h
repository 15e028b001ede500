#pragma once
#include <exception>
#include <filesystem>

namespace kadro {

// Why a child process could not be run. Carries no text of its own: the caller words it.
class HelperProcessError : public std::exception {
public:
    enum class Case {
        // The executable is missing, not executable by this user, or refused by the system at launch.
        notLaunchable,
    };

    // `url` is the executable, or "/" when the runner has none.
    static HelperProcessError notLaunchable(std::filesystem::path url) {
        return HelperProcessError(Case::notLaunchable, std::move(url));
    }

    Case kind() const noexcept { return kind_; }
    const std::filesystem::path& url() const noexcept { return url_; }
    const char* what() const noexcept override;

    friend bool operator==(const HelperProcessError& a, const HelperProcessError& b) {
        return a.kind_ == b.kind_ && a.url_ == b.url_;
    }

private:
    HelperProcessError(Case kind, std::filesystem::path url) : kind_(kind), url_(std::move(url)) {}
    Case kind_;
    std::filesystem::path url_;
};

} // namespace kadro
