/*
 * Loads the vocabulary from a file, from memory or from the library's own resource, all through
 * fromJson. That function derives a key from the document's bytes and tries the cached compilation
 * under that key. Failing that, it decodes, compiles and serialises the document. Both paths end
 * in CompiledKB::validating, so a fresh compilation is read back from its buffer just as a cached
 * one is.
 */
#include "NorviRenameKit/Internal/KnowledgeBase.h"

#include "NorviRenameKit/Internal/CompiledKB.h"
#include "NorviRenameKit/Internal/KBCompiler.h"
#include "NorviRenameKit/Internal/KBSerializer.h"
#include "NorviRenameKit/Internal/RawKnowledgeBase.h"
#include "NorviRenameKit/Internal/ResourceLocator.h"
#include "NorviRenameKit/Internal/Sha256.h"
#include "NorviRenameKit/Models/NorviRenameError.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace norvi::rename {

namespace fs = std::filesystem;

namespace {

std::string readWholeFile(const fs::path& url) {
    std::ifstream in(url, std::ios::binary);
    // A failed open throws here, with errno as the reason.
    if (!in) throw fs::filesystem_error("cannot read knowledge base", url, std::error_code(errno, std::generic_category()));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set badbit, so only a real read error throws; an empty
    // file gives an empty string.
    if (in.bad()) throw fs::filesystem_error("cannot read knowledge base", url, std::make_error_code(std::errc::io_error));
    return data;
}

} // namespace

KnowledgeBase::KnowledgeBase(CompiledKB compiled, KBCache::Outcome outcome)
    : entries_(std::move(compiled.entries)), patternOwners_(std::move(compiled.patternOwners)),
      formCategoryCount_(std::move(compiled.formCategoryCount)), automaton_(std::move(compiled.automaton)),
      version_(compiled.version), cacheOutcome_(outcome) {}

KnowledgeBase KnowledgeBase::contentsOf(const fs::path& url) {
    // fromJson takes a view; the temporary string lives until the call returns.
    return fromJson(readWholeFile(url), KBCache::defaultDirectory());
}

KnowledgeBase KnowledgeBase::fromData(std::string_view json) { return fromJson(json, std::nullopt); }

KnowledgeBase KnowledgeBase::bundled() {
    auto location = locateResource();
    if (!location) throw NorviRenameError::resourceNotFound("knowledge_base.json");
    return fromJson(readWholeFile(*location), KBCache::defaultDirectory());
}

std::optional<fs::path> KnowledgeBase::locateResource() { return ResourceLocator::locateDefault(); }

// The digest plays no part in the compilation. It goes into the buffer's header, where validation
// can compare it with the expected key.
Bytes KnowledgeBase::compile(std::string_view json, std::span<const std::uint8_t> sha256) {
    auto tables = KBCompiler::compile(RawKnowledgeBase::decode(json));
    return KBSerializer::serialize(tables.version, sha256, tables.entries, tables.patternOwners,
                                   tables.formCategoryCount, tables.automaton);
}

KnowledgeBase KnowledgeBase::fromJson(std::string_view json, const std::optional<fs::path>& cacheDirectory) {
    const Sha256Digest key = cacheKey(json);
    std::optional<fs::path> cacheFile;
    if (cacheDirectory) {
        cacheFile = KBCache::fileURL(key, *cacheDirectory);
        if (auto cached = KBCache::read(*cacheFile)) {
            auto buffer = std::make_shared<const Bytes>(std::move(*cached));
            // A cached buffer that fails validation is not an error: control falls through to a
            // fresh compilation, which is then stored under the same file name.
            if (auto kb = CompiledKB::validating(buffer, std::span<const std::uint8_t>(key)))
                return KnowledgeBase(std::move(*kb), KBCache::Outcome::hit);
        }
    }

    auto buffer = std::make_shared<const Bytes>(compile(json, key));
    auto kb = CompiledKB::validating(buffer, std::span<const std::uint8_t>(key));
    // A failure here means that compiler, serialiser and validator disagree, not that the document
    // is bad; a bad document has already thrown while being decoded.
    if (!kb) throw std::logic_error("NorviRenameKit: a freshly compiled knowledge base failed validation");
    if (!cacheFile) return KnowledgeBase(std::move(*kb), KBCache::Outcome::disabled);
    // Stored only after validation, so a buffer that was rejected above never reaches the cache.
    KBCache::store(*buffer, *cacheFile);
    return KnowledgeBase(std::move(*kb), KBCache::Outcome::miss);
}

} // namespace norvi::rename
