#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace morvane {

enum class AAFParseFailure { missingStream, unsupported, notCFB, truncated, badHeader, corruptDirectory, outOfRange };

// The error of opening an AAF: the container reader raises notCFB, truncated, badHeader and
// corruptDirectory; missingStream and unsupported are there for callers. The payload is the stream
// name of missingStream, the description of unsupported and outOfRange, empty otherwise; the text is
// for logs.
class AAFParseError : public kadro::CodedError<AAFParseFailure, std::string> {
public:
    static AAFParseError missingStream(std::string streamName) {
        return AAFParseError(Case::missingStream, std::move(streamName));
    }
    static AAFParseError unsupported(std::string description) {
        return AAFParseError(Case::unsupported, std::move(description));
    }
    static AAFParseError notCFB() { return AAFParseError(Case::notCFB, {}); }
    static AAFParseError truncated() { return AAFParseError(Case::truncated, {}); }
    static AAFParseError badHeader() { return AAFParseError(Case::badHeader, {}); }
    static AAFParseError corruptDirectory() { return AAFParseError(Case::corruptDirectory, {}); }
    // A value of the file that no real file holds (a clip ending past 64 bits): a damaged file.
    static AAFParseError outOfRange(std::string what) { return AAFParseError(Case::outOfRange, std::move(what)); }

    // For logs.
    std::string technicalDetail() const { return what(); }
    // Gives the user's-language form of an English text; empty keeps the English.
    using TextLookup = std::function<std::string(std::string_view)>;
    // For users: a sentence to show under "this file could not be read", each text passed through `localize`.
    std::string userMessage(const TextLookup& localize = {}) const;

private:
    AAFParseError(Case kind, std::string payload);
};

} // namespace morvane
