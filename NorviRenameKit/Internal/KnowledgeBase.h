#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "NorviRenameKit/Internal/CompiledAutomaton.h"
#include "NorviRenameKit/Internal/KBCache.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::rename {

class CompiledKB;

// The recognition vocabulary: entries, the forms they own and the automaton over those forms.
// Immutable once loaded and safe to read from many threads; copies share the compiled buffer.
class KnowledgeBase {
public:
    enum class EntryKind : std::uint8_t { instrument = 0, categorizable = 1, generalInfo = 2 };
    enum class Option : std::uint8_t { main = 0, strong = 1, info = 2, weak = 3 };

    struct Entry {
        std::int32_t id = 0; // index in entries()
        EntryKind kind = EntryKind::instrument;
        std::string category; // upper-cased
        std::optional<std::string> instrument;
        std::string keep; // never empty
        std::optional<Option> option;
        bool wholeWord = false;

        bool operator==(const Entry&) const = default;
    };

    struct FormOwner {
        std::int32_t entryIndex = 0;
        bool isCanonical = false; // the form is the form of the entry's keep

        bool operator==(const FormOwner&) const = default;
    };

    // Reads the JSON file whole and loads it through the default cache directory (if any).
    // Throws std::filesystem::filesystem_error when the file cannot be read, kadro::DecodingError
    // when the document does not decode.
    static KnowledgeBase contentsOf(const std::filesystem::path& url);
    // Loads JSON bytes without a cache: cacheOutcome() is disabled.
    static KnowledgeBase fromData(std::string_view json);
    // The library's own "knowledge_base.json"; throws NorviRenameError::resourceNotFound without it.
    static KnowledgeBase bundled();
    // Library-internal: every loader ends here. Takes a valid cached compilation when there is one,
    // otherwise compiles and stores the result. Cache trouble never fails a load.
    static KnowledgeBase fromJson(std::string_view json,
                                  const std::optional<std::filesystem::path>& cacheDirectory);
    // Library-internal: decodes and compiles a document into its compiled buffer.
    static Bytes compile(std::string_view json, std::span<const std::uint8_t> sha256);
    // Library-internal: where "knowledge_base.json" ships with the library, if anywhere.
    static std::optional<std::filesystem::path> locateResource();

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<std::vector<FormOwner>>& patternOwners() const { return patternOwners_; }
    const std::vector<std::int32_t>& formCategoryCount() const { return formCategoryCount_; }
    const CompiledAutomaton& automaton() const { return automaton_; }
    std::int32_t version() const { return version_; }
    KBCache::Outcome cacheOutcome() const { return cacheOutcome_; }

private:
    KnowledgeBase(CompiledKB compiled, KBCache::Outcome outcome);

    std::vector<Entry> entries_;
    std::vector<std::vector<FormOwner>> patternOwners_;
    std::vector<std::int32_t> formCategoryCount_;
    CompiledAutomaton automaton_;
    std::int32_t version_ = 0;
    KBCache::Outcome cacheOutcome_ = KBCache::Outcome::disabled;
};

} // namespace norvi::rename

template <> struct kadro::EnumTexts<norvi::rename::KnowledgeBase::Option> {
    using O = norvi::rename::KnowledgeBase::Option;
    static constexpr auto table =
        kadro::textTable<O>({{O::main, "main"}, {O::strong, "strong"}, {O::info, "info"}, {O::weak, "weak"}});
};
