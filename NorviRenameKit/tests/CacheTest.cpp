/*
 * Checks the on-disk cache of the knowledge base, the search for its source document and the error
 * for a missing one. The tests work in a scratch folder that also holds the cache home, away from
 * the user's own cache. They follow a cache file from its name through storing and reading to the
 * default folder, with the cases where nothing may be deleted or returned.
 */
#include "NorviRenameKit/Internal/KBCache.h"
#include "NorviRenameKit/Internal/ResourceLocator.h"
#include "NorviRenameKit/Models/NorviRenameError.h"
#include "NorviRenameKit/tests/CacheHomeScratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

namespace norvi::rename {
namespace {

namespace fs = std::filesystem;
using testing::CacheHomeScratch;

// Lists direct entries only, folders included; a set makes comparisons independent of directory
// order.
std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

TEST(CacheTest, fileNameCarriesEightDigestBytesAndTheFormat) {
    // The first eight of the 32 bytes show up, in lower-case hex with leading zeros kept: 00 0a ff
    // 10 and four times 77. A shorter digest gives what it has.
    std::vector<std::uint8_t> digest(32, 0x77);
    digest[0] = 0x00, digest[1] = 0x0A, digest[2] = 0xFF, digest[3] = 0x10;
    EXPECT_EQ(KBCache::fileURL(digest, "/c/d"), fs::path("/c/d/kb-000aff1077777777-fmt3.bin"));
    EXPECT_EQ(KBCache::fileURL(std::span(digest).first(3), "/c"), fs::path("/c/kb-000aff-fmt3.bin"));
}

TEST(CacheTest, storeReplacesOtherCacheFilesAndNothingElse) {
    CacheHomeScratch scratch;
    const fs::path dir = scratch.path();
    // The two files named by digest and format go, even the one of another format; sharing just
    // the prefix or just the extension is not enough.
    for (const char* name : {"kb-1111111111111111-fmt3.bin", "kb-2222222222222222-fmt2.bin", "kb-notes.txt", "model.bin"})
        CacheHomeScratch::write(dir / name, "old");
    CacheHomeScratch::write(dir / "kb-folder.bin" / "inside", "kept"); // a folder is never emptied

    const Bytes buffer{1, 2, 3};
    const fs::path location = dir / "kb-3333333333333333-fmt3.bin";
    KBCache::store(buffer, location);
    EXPECT_EQ(names(dir), (std::set<std::string>{"kb-3333333333333333-fmt3.bin", "kb-notes.txt", "model.bin", "kb-folder.bin"}));
    EXPECT_EQ(CacheHomeScratch::contents(location), std::string("\x01\x02\x03"));
    EXPECT_EQ(KBCache::read(location), buffer);
}

TEST(CacheTest, failedWriteDeletesNothing) {
    CacheHomeScratch scratch;
    const fs::path dir = scratch.path();
    CacheHomeScratch::write(dir / "kb-1111111111111111-fmt3.bin", "old");
    // the target name is taken by a folder that is not empty, so the final rename fails
    const fs::path location = dir / "kb-3333333333333333-fmt3.bin";
    CacheHomeScratch::write(location / "x", "");
    // A failed store raises nothing. The exact listing also shows that no temporary file is left
    // behind.
    KBCache::store(Bytes{1}, location);
    EXPECT_EQ(names(dir), (std::set<std::string>{"kb-1111111111111111-fmt3.bin", "kb-3333333333333333-fmt3.bin"}));

    KBCache::store(Bytes{1}, dir / "missing" / "kb-4444444444444444-fmt3.bin");
    EXPECT_TRUE(fs::exists(dir / "kb-1111111111111111-fmt3.bin"));
}

TEST(CacheTest, readTakesRegularFilesOnly) {
    CacheHomeScratch scratch;
    EXPECT_FALSE(KBCache::read(scratch.path() / "absent"));
    EXPECT_FALSE(KBCache::read(scratch.path()));
    const fs::path fifo = scratch.path() / "kb-fifo.bin";
    // Opening a pipe for reading normally waits for a writer, so a reader that did not look at the
    // file type would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(KBCache::read(fifo)); // and does not block
    CacheHomeScratch::write(scratch.path() / "empty", "");
    // An empty file yields an empty buffer, distinct from the missing value above.
    EXPECT_EQ(KBCache::read(scratch.path() / "empty"), Bytes{});
}

TEST(CacheTest, defaultDirectoryUnderTheCacheHome) {
    CacheHomeScratch scratch;
    auto dir = KBCache::defaultDirectory();
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, scratch.cacheHome() / "NorviRenameKit");
    // The call itself creates the folder; nothing else in the test does.
    EXPECT_TRUE(fs::is_directory(*dir));

    fs::remove(*dir);
    // With a plain file in its place the folder cannot be made, and no directory is returned.
    CacheHomeScratch::write(scratch.cacheHome() / "NorviRenameKit", "a plain file");
    EXPECT_FALSE(KBCache::defaultDirectory());
}

TEST(CacheTest, relativeCacheHomeFallsBackToHome) {
    CacheHomeScratch scratch;
    const char* savedHome = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards savedHome is
    // only tested for null.
    const std::string home = savedHome ? savedHome : "";
    ::setenv("HOME", scratch.path().c_str(), 1);
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    auto dir = KBCache::defaultDirectory();
    if (savedHome) ::setenv("HOME", home.c_str(), 1);
    else ::unsetenv("HOME");
    EXPECT_EQ(dir, scratch.path() / ".cache" / "NorviRenameKit");
}

TEST(CacheTest, resourceLookupOrder) {
    CacheHomeScratch scratch;
    const fs::path root = scratch.path();
    ResourceLocator::Places places;
    places.libraryImage = root / "app" / "bin" / "daemon";
    places.mainProgram = root / "main" / "program";
    places.buildBundle = root / "build-bundle";
    CacheHomeScratch::write(*places.libraryImage, "");
    CacheHomeScratch::write(*places.mainProgram, "");
    EXPECT_FALSE(ResourceLocator::locate(places));
    EXPECT_FALSE(ResourceLocator::locate({}));

    // host folders and their fallback bundles, last to first in priority
    const fs::path inFallback = root / "main" / "NorviRenameKit_NorviRenameKit.bundle" / "knowledge_base.json";
    const fs::path inFirstFallback = root / "main" / "NorviRenameKit.bundle" / "knowledge_base.json";
    const fs::path inMain = root / "main" / "knowledge_base.json";
    const fs::path inLibraryHost = root / "app" / "bin" / "knowledge_base.json";
    const fs::path inBuild = *places.buildBundle / "knowledge_base.json";
    const fs::path inResources = root / "app" / "Resources" / "NorviRenameKit_NorviRenameKit.bundle" / "knowledge_base.json";
    // Files appear from lowest to highest priority, so each new one must win over all those
    // written before it.
    for (const auto& file : {inFallback, inFirstFallback, inMain, inLibraryHost, inBuild, inResources}) {
        CacheHomeScratch::write(file, "{}");
        EXPECT_EQ(ResourceLocator::locate(places), file);
    }
    // a library bundle without the document defers to the host candidates
    fs::remove(inResources);
    EXPECT_EQ(ResourceLocator::resourceBundle(places), inResources.parent_path());
    // The resource bundle is still the one chosen after losing its document, and inBuild is not
    // tried: the search goes on to the host folders, the library's first.
    EXPECT_EQ(ResourceLocator::locate(places), inLibraryHost);
}

TEST(CacheTest, resourceNotFoundError) {
    const auto error = NorviRenameError::resourceNotFound("knowledge_base.json");
    EXPECT_EQ(error.code(), NorviRenameError::Code::resourceNotFound);
    EXPECT_EQ(error.resource(), "knowledge_base.json");
    EXPECT_EQ(error.description(),
              "NorviRenameKit: could not locate bundled resource 'knowledge_base.json'. Load the knowledge base "
              "explicitly with KnowledgeBase::contentsOf(path) or KnowledgeBase::fromData(json).");
    // Code that reads only what() must get the full advice too.
    EXPECT_STREQ(error.what(), error.description().c_str());
}

} // namespace
} // namespace norvi::rename
