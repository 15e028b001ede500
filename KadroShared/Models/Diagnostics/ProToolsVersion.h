#pragma once
// The version of Pro Tools, read from the running application or from the installed one.
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace kadro {

struct ProToolsVersion {
    enum class Source { running, installed };

    std::string shortVersion;
    std::optional<std::string> bundleVersion;
    Source source = Source::installed;

    // Texts compare as Unicode texts: canonically equivalent texts are equal.
    bool operator==(const ProToolsVersion& other) const;

    // "Pro Tools 2024.10 (build 123, running)"; without a build only the source stands in the parentheses.
    std::string logDescription() const;
};

template <> struct EnumTexts<ProToolsVersion::Source> {
    static constexpr auto table = textTable<ProToolsVersion::Source>(
        {{ProToolsVersion::Source::running, "running"}, {ProToolsVersion::Source::installed, "installed"}});
};

// "shortVersion" and "source" required; "bundleVersion" left out when absent.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsVersion>& r);

} // namespace kadro
