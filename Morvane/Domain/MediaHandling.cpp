/*
 * Judges where a file's media is and what can be learned of its format. Locator texts are
 * collected from the mobs' descriptors, each is looked for on disk, and the tally becomes a
 * verdict with a status and advice. Bit depth and sample rates come from the descriptors or from
 * the stats gathered while walking the timeline. Handle lengths are worked out by matching parsed
 * clips to their source material through mob IDs. Absent or unusable data leads to an empty
 * result, a dash or a weaker source of the same fact.
 */
#include "Morvane/Domain/MediaHandling.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unordered_set>

namespace morvane {

namespace {

bool pathExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode); // a folder is not media
}

// An absolute path without the name after its root ("/Volume/a/b.wav" gives "/a/b.wav"), as
// std::filesystem::path's parts give it: repeated separators count as one, a final one stays;
// nothing when the path is not absolute or holds one name only.
std::optional<std::string> withoutFirstName(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    const auto first = path.find_first_not_of('/');
    if (first == std::string_view::npos) return std::nullopt;
    const auto afterFirst = path.find('/', first);
    if (afterFirst == std::string_view::npos) return std::nullopt;
    const auto second = path.find_first_not_of('/', afterFirst);
    // Rebuilds the rest name by name, so "/Volume//a/b/" becomes "/a/b/": the double separator
    // shrinks to one and the final one is kept.
    std::string out = "/";
    if (second == std::string_view::npos) return out; // "/Volume/": the final separator is an empty name
    for (std::size_t at = second; at < path.size();) {
        const auto end = std::min(path.find('/', at), path.size());
        out.append(path.substr(at, end - at));
        const auto next = path.find_first_not_of('/', end);
        if (end < path.size()) out += '/';
        if (next == std::string_view::npos) break;
        at = next;
    }
    return out;
}

// The path's last name: empty when it ends with a separator.
std::string_view fileName(std::string_view path) {
    if (path.empty() || path.back() == '/') return {};
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Undoes percent-encoding; nothing when an escape is malformed.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each round copies the plain text up to the next percent sign and then decodes one escape;
    // the step of 3 jumps over it. For "a%20b" it copies "a", adds a space, resumes at "b" and
    // stops at the end of the text.
    for (std::size_t k = 0; k < text.size(); k += 3) {
        const auto escape = std::min(text.find('%', k), text.size());
        out.append(text.substr(k, escape - k));
        if (escape == text.size()) break;
        k = escape;
        // Both hex digits must lie within the text, so "%2" at the end is malformed.
        if (k + 2 >= text.size()) return std::nullopt;
        const int hi = kadro::hexDigitValue(text[k + 1]), lo = kadro::hexDigitValue(text[k + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::optional<AAFObject> descriptor(const AAFObject& mob) {
    return mob.strongRefChild(pid::sourceMobEssenceDescription);
}

// Uses the clip parser's own text form for IDs, because detectHandleLength looks these keys up by
// the clips' mobID.
std::optional<std::string> mobKey(const AAFObject& object, std::uint16_t pid) {
    const auto bytes = object.properties().bytes(pid);
    if (!bytes) return std::nullopt;
    return AAFClipParser::mobIDString(*bytes);
}

// A segment without a data definition does not count as sound.
bool isSoundSegment(const AAFObject& segment) {
    const auto def = segment.weakRefAUID(pid::componentDataDefinition);
    return def && AAFWellKnownIDs::isSound(*def);
}

// Tags must be four characters long, as the bound check counts four bytes whatever the tag's
// length.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    return b.size() >= at + 4 &&
           std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// The chunk walk shared by the WAVE and AIFF readers: the bits field of the sought chunk.
std::optional<std::int64_t> chunkBits(std::span<const std::uint8_t> b, bool big, std::string_view sought,
                                      std::size_t needed, std::size_t bitsAt) {
    // The first chunk follows the 12-byte file header. Both `needed` and `bitsAt` count from the
    // start of the chunk's own 8-byte header, so a field at byte 14 of the data is passed as 22.
    std::size_t p = 12;
    while (p + 8 <= b.size()) {
        const std::uint64_t size = loadU32(b.data() + p + 4, big);
        if (tagIs(b, p, sought)) {
            // The chunk was found but its bits field is cut off, and walking on would not bring it
            // back.
            if (p + needed > b.size()) return std::nullopt;
            const std::int64_t bits = kadro::load<std::uint16_t>(b.data() + p + bitsAt, big);
            // A value outside 1 to 64 is not taken as a bit depth, and the search ends there.
            if (bits >= 1 && bits <= 64) return bits;
            return std::nullopt;
        }
        // A chunk of size zero other than the sought one ends the walk.
        if (size == 0) return std::nullopt;
        // Chunks start at even positions, so an odd size is followed by one padding byte that the
        // size does not include.
        p += 8 + size + (size % 2);
    }
    return std::nullopt;
}

// The locator texts of the mobs' descriptors, distinct, first seen first; with `essencesOnly`, of file
// descriptors only (those with a sample rate): not an import or tape source's, which names the file
// an essence was made from.
std::vector<std::string> locatorTexts(const std::vector<AAFObject>& mobs, bool essencesOnly) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const auto& mob : mobs) {
        const auto desc = descriptor(mob);
        if (!desc || (essencesOnly && !desc->has(pid::fileDescriptorSampleRate))) continue;
        for (const auto& locator : desc->refChildren(pid::essenceDescriptorLocators)) {
            const auto bytes = locator.properties().view(pid::networkLocatorURLString);
            if (!bytes) continue;
            const auto text = AAFObject::decodeName(*bytes);
            if (!text || text->empty()) continue;
            // The set only detects repeats; the vector keeps the order in which the texts were
            // first seen.
            if (seen.insert(*text).second) out.push_back(*text);
        }
    }
    return out;
}

std::string fmtMin(double seconds) {
    // Infinity is what detectHandleLength passes when no clip has a handle at that end, and it
    // prints as a dash.
    if (!std::isfinite(seconds)) return "\u2014";
    if (seconds < 0.1) return "<0.1s";
    char text[64];
    std::snprintf(text, sizeof text, "%.1fs", seconds);
    return text;
}

} // namespace

std::vector<std::string> MediaHandling::collectLocatorURLs(const std::vector<AAFObject>& mobs) {
    return locatorTexts(mobs, false);
}

std::vector<std::string> MediaHandling::linkedFileURLs(const std::vector<AAFObject>& mobs) {
    auto out = locatorTexts(mobs, true);
    // When no descriptor with a sample rate has a locator, all locators are used, so that links
    // are still reported for files whose descriptors lack the rate.
    return out.empty() ? locatorTexts(mobs, false) : out;
}

MediaHandling::LinkPlace MediaHandling::linkPlace(const std::string& locator,
                                                  const std::optional<std::filesystem::path>& aafDirectory) {
    // Without a folder to search, the answer can only be atLinkedPath or missing.
    if (!aafDirectory) return linkPlace(locator, nullptr);
    // The same search that finds a clip's media for extraction, so the check never finds more.
    SourceMediaSearch search(SourceMediaSearch::folders(*aafDirectory, false), false);
    return linkPlace(locator, &search);
}

// Tries the places from the most to the least exact: the path the link names, that path without
// its first name, then the bare file name through the given search. The first two both count as
// the linked path.
MediaHandling::LinkPlace MediaHandling::linkPlace(const std::string& locator, SourceMediaSearch* nearAAF) {
    std::string_view text = locator;
    if (text.starts_with("file://")) text.remove_prefix(7);
    auto decoded = percentDecoded(text);
    // Text that does not decode is used as it stands, so a plain path such as "/a/100%.wav" is
    // still looked up.
    const std::string path = decoded ? std::move(*decoded) : std::string(text);
    if (pathExists(path)) return LinkPlace::atLinkedPath;
    // A link may put the volume's name at the front of the path, where the file system does not
    // have it.
    if (const auto withoutVolume = withoutFirstName(path); withoutVolume && pathExists(*withoutVolume))
        return LinkPlace::atLinkedPath;
    const auto name = fileName(path);
    // A path that ends with a separator names no file, so there is nothing to search for.
    if (!nearAAF || name.empty()) return LinkPlace::missing;
    return nearAAF->find(std::string(name)) ? LinkPlace::besideAAF : LinkPlace::missing;
}

// The cases are tested in a fixed order, and each relies on the ones before it having returned:
// embedded media, no links, none found, some found, all found at their paths, and last all found
// but some only by name.
MediaHandling::Verdict
MediaHandling::resolveMediaHandling(std::int64_t embeddedCount, const std::vector<std::string>& locatorURLs,
                                    const std::optional<std::filesystem::path>& aafDirectory) {
    const auto n = static_cast<std::int64_t>(locatorURLs.size());
    // Embedded essence settles the verdict by itself; the links then change the wording but are
    // not looked up on disk.
    if (embeddedCount > 0)
        return {n > 0 ? "Embedded + linked references" : "Embedded", morvane::CheckStatus::pass,
                std::nullopt};
    if (n == 0) return {"No media references", morvane::CheckStatus::info, std::nullopt};
    std::int64_t atPath = 0, beside = 0;
    for (const auto& url : locatorURLs) {
        const auto place = linkPlace(url, aafDirectory);
        // Each comparison adds 1 or 0. With three links, one at its path and one beside the AAF,
        // two are found and the verdict is "2 of 3 linked files found".
        atPath += place == LinkPlace::atLinkedPath;
        beside += place == LinkPlace::besideAAF;
    }
    const auto found = atPath + beside;
    if (found == 0)
        return {n == 1 ? "The linked file is missing" : "All " + std::to_string(n) + " linked files missing",
                morvane::CheckStatus::fail,
                "All linked media is missing. Relink the audio folder before importing."};
    if (found < n)
        // Partly found media is not a pass: the missing files would import as clips without audio.
        return {std::to_string(found) + " of " + std::to_string(n) + " linked files found",
                morvane::CheckStatus::warn,
                "Some linked media is missing. Relink the audio folder before importing."};
    if (beside == 0)
        return {"Linked \u2014 " + kadro::countText(n, "file", "files") + " resolved",
                morvane::CheckStatus::pass, std::nullopt};
    // Found by name only: the files are not where their links say.
    const auto byName = atPath == 0
                            ? kadro::countText(beside, "file", "files") + " found by name"
                            : std::to_string(atPath) + " resolved, " + std::to_string(beside) + " by name";
    return {"Linked \u2014 " + byName, morvane::CheckStatus::warn, std::nullopt,
            beside == 1
                ? "1 linked file was found by its name beside the AAF, not at the path its link names: "
                  "Pro Tools looks only there, so it may ask for it when importing."
                : std::to_string(beside) +
                      " linked files were found by their names beside the AAF, not at "
                      "the paths their links name: Pro Tools looks only there, so it may ask for them when "
                      "importing."};
}

std::optional<std::int64_t> MediaHandling::parseWavBitsPerSample(std::span<const std::uint8_t> bytes) {
    // 36 bytes are the 12-byte file header plus the 24 bytes of a "fmt " chunk up to the end of
    // its bits field, the least that can give an answer.
    if (bytes.size() < 36 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) return std::nullopt;
    return chunkBits(bytes, false, "fmt ", 24, 22);
}

std::optional<std::int64_t> MediaHandling::parseAiffBitsPerSample(std::span<const std::uint8_t> bytes) {
    // Only the file header is tested here; chunkBits checks for itself that the "COMM" chunk lies
    // within the bytes.
    if (bytes.size() < 12 || !tagIs(bytes, 0, "FORM") ||
        !(tagIs(bytes, 8, "AIFF") || tagIs(bytes, 8, "AIFC")))
        return std::nullopt;
    return chunkBits(bytes, true, "COMM", 16, 14);
}

// Asks three sources in turn: a bit depth stated by any mob's descriptor, a WAVE or AIFF head
// stored in one of the descriptors' properties, and last the stats from the timeline walk. The
// first answer wins, so files with mixed depths still give a single value.
std::optional<std::int64_t> MediaHandling::resolveBitDepth(const std::vector<AAFObject>& mobs,
                                                           const AAFEssenceStats& stats) {
    for (const auto& mob : mobs)
        if (const auto desc = descriptor(mob))
            if (const auto bits = desc->integer(pid::soundQuantizationBits)) return bits;
    for (const auto& mob : mobs) {
        const auto desc = descriptor(mob);
        if (!desc) continue;
        // Every property is tried, whatever its ID. Values that are not audio heads drop out at
        // once because both parsers test the opening tags first.
        for (const auto pid : desc->properties().pids()) {
            const auto value = desc->properties().view(pid);
            if (!value) continue;
            if (const auto bits = parseWavBitsPerSample(*value)) return bits;
            if (const auto bits = parseAiffBitsPerSample(*value)) return bits;
        }
    }
    if (stats.bitDepths.empty()) return std::nullopt;
    return *stats.bitDepths.begin();
}

std::vector<std::int64_t> MediaHandling::resolvedSampleRates(const AAFEssenceStats& stats) {
    // The fallback rates count only when there are no proper sample rates; the two sets are never
    // merged.
    const auto& chosen = stats.sampleRates.empty() ? stats.fallbackRates : stats.sampleRates;
    return {chosen.begin(), chosen.end()};
}

// Finds how much unused material lies before and after the audio clips' source ranges and sums it
// up in one line of text. Lengths are first tabled by mob ID, then each clip is measured against
// its mob.
std::string MediaHandling::detectHandleLength(const std::vector<AAFClipParser::Track>& clipTracks,
                                              const std::vector<AAFObject>& mobs, std::int64_t sampleRate) {
    std::map<std::string, std::int64_t> sourceLengths, masterLengths;
    auto soundSegments = [](const AAFObject& mob) {
        std::vector<AAFObject> out;
        for (const auto& slot : mob.refChildren(pid::mobSlots))
            if (auto seg = slot.strongRefChild(pid::mobSlotSegment); seg && isSoundSegment(*seg))
                out.push_back(*seg);
        return out;
    };
    // Source mobs are tabled before master mobs, because a master mob takes its length from the
    // source mob it refers to. The first sound segment with a length of at least 1 stands for the
    // whole mob.
    for (const auto& mob : mobs) {
        if (mob.classID() != AAFWellKnownIDs::sourceMob) continue;
        const auto key = mobKey(mob, pid::mobMobID);
        if (!key) continue;
        for (const auto& seg : soundSegments(mob)) {
            if (const auto len = seg.integer(pid::componentLength); len && *len >= 1) {
                sourceLengths[*key] = *len;
                break;
            }
        }
    }
    for (const auto& mob : mobs) {
        if (mob.classID() != AAFWellKnownIDs::masterMob) continue;
        const auto key = mobKey(mob, pid::mobMobID);
        if (!key) continue;
        for (const auto& seg : soundSegments(mob)) {
            // A reference to a source mob with a known length is preferred. Otherwise the
            // segment's own length is used, and a segment with neither leaves the choice to the
            // next one.
            if (const auto ref = mobKey(seg, pid::sourceReferenceSourceID);
                ref && sourceLengths.count(*ref)) {
                masterLengths[*key] = sourceLengths[*ref];
                break;
            }
            if (const auto len = seg.integer(pid::componentLength);
                !masterLengths.count(*key) && len && *len > 0) {
                masterLengths[*key] = *len;
                break;
            }
        }
    }
    std::int64_t counted = 0;
    std::vector<double> heads, tails;
    for (const auto& track : clipTracks) {
        if (track.isVideo) continue;
        for (const auto& clip : track.clips) {
            // A clip without a mob ID cannot be matched to any material, so it is left out.
            if (!clip.mobID) continue;
            // The clip's own rate turns its positions into seconds; the session's rate stands in
            // when the clip has none.
            const double r = static_cast<double>(clip.sampleRate >= 1 ? clip.sampleRate : sampleRate);
            std::optional<std::int64_t> length;
            // Clips may refer to a source mob directly or to a master mob, so both tables are
            // tried, the source lengths first.
            if (const auto s = sourceLengths.find(*clip.mobID); s != sourceLengths.end())
                length = s->second;
            else if (const auto m = masterLengths.find(*clip.mobID); m != masterLengths.end())
                length = m->second;
            // The head needs only the clip's source start, while the tail also needs the
            // material's length. At 48000 Hz a start of 24000 is a head of 0.5 s, and an end of
            // 456000 in material of 480000 samples leaves a tail of 0.5 s.
            const bool hasHead = clip.sourceIn >= 1;
            const bool hasTail = length && *length - clip.sourceOut >= 1;
            // Clips without a handle at either end affect neither the minimums nor the count of
            // short ones.
            if (!hasHead && !hasTail) continue;
            ++counted;
            if (hasHead) heads.push_back(static_cast<double>(clip.sourceIn) / r);
            if (hasTail) tails.push_back(static_cast<double>(*length - clip.sourceOut) / r);
        }
    }
    if (counted == 0) return "\u2014";
    const double inf = std::numeric_limits<double>::infinity();
    // An empty list must not reach min_element, whose result would then be the end iterator and
    // not readable.
    const double hMin = heads.empty() ? inf : *std::min_element(heads.begin(), heads.end());
    const double tMin = tails.empty() ? inf : *std::min_element(tails.begin(), tails.end());
    const auto below = [](const std::vector<double>& v) {
        return std::count_if(v.begin(), v.end(), [](double x) { return x < 1.0; });
    };
    const auto shortCount = below(heads) + below(tails);
    // Heads of 0.5 and 2 seconds with a tail of 3 give "Head min 0.5s", "Tail min 3.0s" and one
    // below 1s. When nothing is under a second, the smallest values are shown as lower bounds
    // instead.
    if (shortCount > 0)
        return "Head min " + fmtMin(hMin) + " \u00B7 Tail min " + fmtMin(tMin) + " \u2014 " +
               std::to_string(shortCount) + " clip(s) below 1s";
    return "Head \u2265 " + fmtMin(hMin) + " \u00B7 Tail \u2265 " + fmtMin(tMin);
}

} // namespace morvane
