#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace morvane {

// The error of opening an AAF: the container reader raises notCFB, truncated, badHeader and
// corruptDirectory; missingStream and unsupported are there for callers.
class AAFParseError : public std::exception {
public:
    enum class Case { missingStream, unsupported, notCFB, truncated, badHeader, corruptDirectory };

    static AAFParseError missingStream(std::string streamName) {
        return {Case::missingStream, std::move(streamName)};
    }
    static AAFParseError unsupported(std::string description) {
        return {Case::unsupported, std::move(description)};
    }
    static AAFParseError notCFB() { return {Case::notCFB, {}}; }
    static AAFParseError truncated() { return {Case::truncated, {}}; }
    static AAFParseError badHeader() { return {Case::badHeader, {}}; }
    static AAFParseError corruptDirectory() { return {Case::corruptDirectory, {}}; }

    Case errorCase() const noexcept { return case_; }
    // The stream name of missingStream, the description of unsupported, empty otherwise.
    const std::string& payload() const noexcept { return payload_; }

    // For logs.
    const std::string& technicalDetail() const noexcept { return technicalDetail_; }
    // Gives the user's-language form of an English text; empty keeps the English.
    using TextLookup = std::function<std::string(std::string_view)>;
    // For users: a sentence to show under "this file could not be read", each text passed through `localize`.
    std::string userMessage(const TextLookup& localize = {}) const;

    const char* what() const noexcept override { return technicalDetail_.c_str(); }

    friend bool operator==(const AAFParseError& a, const AAFParseError& b) {
        return a.case_ == b.case_ && a.payload_ == b.payload_;
    }

private:
    AAFParseError(Case errorCase, std::string payload);

    Case case_;
    std::string payload_;
    std::string technicalDetail_;
};

} // namespace morvane
