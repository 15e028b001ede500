/*
 * Holds the knowledge-base document in the shape of its JSON, with optional keys as std::optional
 * members, so that a missing key can be told from an empty text or list.
 */
#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::rename {

struct RawInstrument {
    std::string category;
    std::optional<std::string> instrument;
    std::optional<std::string> keep;
    // Still plain text here; the compiled Entry holds an enum value instead.
    std::optional<std::string> option;
    std::optional<std::vector<std::string>> alternatives;
    std::optional<bool> wholeWord;
};

// Differs from RawInstrument in having a type in place of instrument and option.
struct RawGeneralInfo {
    std::string category;
    std::optional<std::string> type;
    std::optional<std::string> keep;
    std::optional<std::vector<std::string>> alternatives;
    std::optional<bool> wholeWord;
};

// The knowledge-base document as decoded, before compilation.
struct RawKnowledgeBase {
    std::int64_t version = 0;
    std::vector<RawInstrument> instruments;
    std::vector<RawGeneralInfo> generalInfo;
    // std::map iterates in sorted key order, so the order of the keys in the document is not kept.
    std::optional<std::map<std::string, std::vector<std::string>>> adjectives;

    // Throws kadro::DecodingError for malformed JSON, a missing required key or a value of the wrong type.
    static RawKnowledgeBase decode(std::string_view json);
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RawInstrument>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RawGeneralInfo>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RawKnowledgeBase>& r);

} // namespace norvi::rename
