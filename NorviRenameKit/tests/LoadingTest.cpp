/*
 * Loads knowledge bases from files, from text and from the bundled resource, and checks what the
 * on-disk cache does: a first load compiles and writes a file, a later load of the same text reads
 * it, and an unusable file is ignored and replaced. The fixture gives each test its own scratch
 * cache folder, which contentsOf uses without being passed it, while fromData runs without a
 * cache. cacheOutcome tells the cases apart, and version shows which document the tables came
 * from.
 */
#include "NorviRenameKit/Internal/KBBinaryFormat.h"
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include "NorviRenameKit/Internal/Sha256.h"
#include "NorviRenameKit/Models/NorviRenameError.h"
#include "NorviRenameKit/tests/CacheHomeScratch.h"

#include "KadroShared/Core/Coding/DecodingError.h"

#include <gtest/gtest.h>

#include <functional>

namespace norvi::rename {
namespace {

namespace fs = std::filesystem;
using Outcome = KBCache::Outcome;
using testing::CacheHomeScratch;

const std::string kDoc = R"({"version": 7, "instruments": [
    {"category": "drums", "instrument": "Kick", "keep": "kick", "alternatives": ["bd", "kick drum"], "option": "main"},
    {"category": "strings", "keep": "str", "wholeWord": true}],
  "generalInfo": [{"category": "dx", "type": "fx", "keep": "boom"}]})";
// Its version 2 differs from kDoc's 7, so tables taken from the wrong document show up in version.
const std::string kOtherDoc = R"({"version": 2, "instruments": [{"category": "x", "keep": "pad"}], "generalInfo": []})";

std::vector<PatternMatch> search(const KnowledgeBase& kb, std::string_view text) {
    return kb.automaton().search({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Compares the automata by pattern lengths and by searching a text that holds every form of kDoc.
void expectSameContents(const KnowledgeBase& a, const KnowledgeBase& b) {
    EXPECT_EQ(a.entries(), b.entries());
    EXPECT_EQ(a.patternOwners(), b.patternOwners());
    EXPECT_EQ(a.formCategoryCount(), b.formCategoryCount());
    EXPECT_EQ(a.automaton().patternLengths(), b.automaton().patternLengths());
    EXPECT_EQ(a.version(), b.version());
    EXPECT_EQ(search(a, "kick drum bd boom str"), search(b, "kick drum bd boom str"));
}

class LoadingTest : public ::testing::Test {
protected:
    fs::path writeDoc(const std::string& json, const std::string& name = "kb.json") {
        CacheHomeScratch::write(scratch.path() / name, json);
        return scratch.path() / name;
    }
    fs::path cacheDir() const { return scratch.cacheHome() / "NorviRenameKit"; }
    // The file name comes from a key of the document's text, so the same text leads to the same
    // file.
    fs::path cacheFile(const std::string& json) const { return KBCache::fileURL(cacheKey(json), cacheDir()); }
    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code, a missing folder gives an empty list instead of an exception.
        for (const auto& e : fs::directory_iterator(cacheDir(), ec)) out.push_back(e.path());
        return out;
    }

    CacheHomeScratch scratch;
};

TEST_F(LoadingTest, compilesOnceThenLoadsFromTheCache) {
    const fs::path doc = writeDoc(kDoc);
    auto first = KnowledgeBase::contentsOf(doc);
    EXPECT_EQ(first.cacheOutcome(), Outcome::miss);
    // Exactly one file, so no temporary file may stay behind.
    EXPECT_EQ(cacheFiles(), std::vector<fs::path>{cacheFile(kDoc)});
    auto second = KnowledgeBase::contentsOf(doc);
    EXPECT_EQ(second.cacheOutcome(), Outcome::hit);
    expectSameContents(first, second);
    EXPECT_EQ(second.version(), 7);
    // Patterns are numbered kick 0, bd 1, kick drum 2; overlapping matches are both reported.
    EXPECT_EQ(search(second, "kick drum"), (std::vector<PatternMatch>{{0, 0, 4}, {2, 0, 9}}));

    auto fromBytes = KnowledgeBase::fromData(kDoc);
    EXPECT_EQ(fromBytes.cacheOutcome(), Outcome::disabled);
    expectSameContents(first, fromBytes);
}

TEST_F(LoadingTest, withoutACacheNothingIsReadOrWritten) {
    fs::create_directories(cacheDir());
    CacheHomeScratch::write(cacheFile(kDoc), "garbage that would fail validation");
    auto kb = KnowledgeBase::fromData(kDoc);
    EXPECT_EQ(kb.cacheOutcome(), Outcome::disabled);
    EXPECT_EQ(kb.version(), 7);
    EXPECT_EQ(CacheHomeScratch::contents(cacheFile(kDoc)), "garbage that would fail validation");
    EXPECT_EQ(cacheFiles().size(), 1u);
}

TEST_F(LoadingTest, unusableCacheFilesAreIgnoredAndRebuilt) {
    const fs::path doc = writeDoc(kDoc);
    KnowledgeBase::contentsOf(doc);
    const std::string good = CacheHomeScratch::contents(cacheFile(kDoc));
    // Has to run after good is read, since it deletes that file. It leaves kOtherDoc's file in the
    // folder, which the first rebuild below must clear away for the cacheFiles check to hold.
    const std::string foreign = [&] {
        fs::remove(cacheFile(kDoc));
        KnowledgeBase::fromJson(kOtherDoc, cacheDir());
        return CacheHomeScratch::contents(cacheFile(kOtherDoc));
    }();
    // The fail section is second in the directory, so its little-endian offset sits at 48 + 8 =
    // 56, and each link takes 4 bytes.
    auto failOf = [&](std::string& b, std::size_t node) { // offset of fail[node]
        std::uint32_t at = 0;
        for (int i = 0; i < 4; ++i) at |= std::uint32_t{static_cast<std::uint8_t>(b[56 + i])} << (8 * i);
        return at + 4 * node;
    };
    const std::vector<std::pair<const char*, std::function<std::string()>>> damaged{
        {"cut short by one byte", [&] { return good.substr(0, good.size() - 1); }},
        {"empty", [] { return std::string(); }},
        {"another document's compilation", [&] { return foreign; }},
        {"a failure link that loops", [&] {
             std::string b = good;
             // Sets the low byte alone; the link was 0, the root, because no form starts with i,
             // so the higher bytes are already zero.
             b[failOf(b, 2)] = 2; // node 2 ("ki") fails to itself: a search would never end
             return b;
         }},
    };
    for (const auto& [what, make] : damaged) {
        SCOPED_TRACE(what);
        CacheHomeScratch::write(cacheFile(kDoc), make());
        auto kb = KnowledgeBase::contentsOf(doc);
        EXPECT_EQ(kb.cacheOutcome(), Outcome::miss);
        EXPECT_EQ(kb.version(), 7);
        // The rebuild must give the same bytes, so compiling a document has to be repeatable.
        EXPECT_EQ(CacheHomeScratch::contents(cacheFile(kDoc)), good);
        EXPECT_EQ(cacheFiles(), std::vector<fs::path>{cacheFile(kDoc)});
    }
}

TEST_F(LoadingTest, tablesCachedUnderTheBareDocumentDigestAreNotReused) {
    // A compilation whose key lacks the format revision, as older rules would have left it.
    const Sha256Digest bare = sha256(kDoc);
    fs::create_directories(cacheDir());
    const fs::path stale = KBCache::fileURL(bare, cacheDir());
    // Compiled from kOtherDoc but stored with the digest of its file name, so reuse of this file
    // would show as version 2.
    const Bytes old = KnowledgeBase::compile(kOtherDoc, bare);
    CacheHomeScratch::write(stale, std::string(old.begin(), old.end()));
    ASSERT_NE(stale, cacheFile(kDoc));

    auto kb = KnowledgeBase::contentsOf(writeDoc(kDoc));
    EXPECT_EQ(kb.cacheOutcome(), Outcome::miss);
    EXPECT_EQ(kb.version(), 7);
    // Storing the new compilation also clears the stale file from the folder.
    EXPECT_FALSE(fs::exists(stale));
}

TEST_F(LoadingTest, unusableCacheFolderDisablesTheCache) {
    CacheHomeScratch::write(cacheDir(), "a plain file");
    auto kb = KnowledgeBase::contentsOf(writeDoc(kDoc));
    EXPECT_EQ(kb.cacheOutcome(), Outcome::disabled);
    EXPECT_EQ(kb.version(), 7);
}

TEST_F(LoadingTest, failedCacheWriteStillLoads) {
    CacheHomeScratch::write(cacheFile(kDoc) / "blocker", ""); // the file's name is taken by a folder
    auto kb = KnowledgeBase::contentsOf(writeDoc(kDoc));
    // A folder with content cannot be replaced by a file, so nothing is stored. The cache folder
    // itself is usable, which makes the outcome miss and not disabled.
    EXPECT_EQ(kb.cacheOutcome(), Outcome::miss);
    EXPECT_EQ(kb.entries().size(), 3u);
}

TEST_F(LoadingTest, badDocumentsAndMissingFilesThrowAndWriteNothing) {
    const std::string broken = R"({"version": 7, "instruments": [)";
    const fs::path doc = writeDoc(broken);
    EXPECT_THROW(KnowledgeBase::contentsOf(doc), kadro::DecodingError);
    EXPECT_THROW(KnowledgeBase::fromData(broken), kadro::DecodingError);
    EXPECT_THROW(KnowledgeBase::fromJson(broken, cacheDir()), kadro::DecodingError);
    EXPECT_THROW(KnowledgeBase::fromData(R"({"version": 7, "instruments": []})"), kadro::DecodingError);
    // Decoding fails before anything is stored, even by fromJson with a cache folder.
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_THROW(KnowledgeBase::contentsOf(scratch.path() / "absent.json"), fs::filesystem_error);
}

TEST_F(LoadingTest, bundledDocumentOrResourceNotFound) {
    // Takes whichever branch fits the surroundings: with a bundled document the scratch cache
    // starts empty, so the first load cannot hit and the second must; without one, bundled has to
    // throw.
    if (auto location = KnowledgeBase::locateResource()) {
        auto kb = KnowledgeBase::bundled();
        EXPECT_NE(kb.cacheOutcome(), Outcome::hit);
        EXPECT_EQ(KnowledgeBase::bundled().cacheOutcome(), Outcome::hit);
        return;
    }
    try {
        KnowledgeBase::bundled();
        FAIL() << "expected resourceNotFound";
    } catch (const NorviRenameError& e) {
        EXPECT_EQ(e, NorviRenameError::resourceNotFound("knowledge_base.json"));
    }
}

} // namespace
} // namespace norvi::rename
