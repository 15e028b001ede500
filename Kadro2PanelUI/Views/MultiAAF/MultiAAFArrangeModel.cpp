/*
 * Reads AAF files into an arrangement and applies the user's edits to it. open() starts over and
 * looks up the session start alongside add(), which reads one child task per file and publishes
 * the results together in finishRead(). generation_ ties this together: open() and reset() raise
 * it, and work begun under an older number drops its result. Changes replace the arrangement as a
 * whole and are announced through objectWillChange() before the members change.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"

#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <algorithm>
#include <cctype>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using LinkMode = MultiAAFArrangeEntry::LinkMode;

bool isAAF(const fs::path& url) {
    auto ext = url.extension().string();
    // Makes ".AAF" and ".aaf" equal. The unsigned char parameter is needed because tolower is
    // undefined for negative values, which a plain char may hold in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".aaf";
}

// The error_code overload does not throw, so a size that cannot be read counts as 0 and does not
// by itself make the file unreadable.
std::int64_t sizeOf(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

LinkMode nextMode(LinkMode mode) {
    switch (mode) {
    case LinkMode::manual: return LinkMode::chain;
    case LinkMode::chain: return LinkMode::stack;
    case LinkMode::stack: return LinkMode::manual;
    }
    return LinkMode::manual;
}

} // namespace

// One `add`: its files, the generation it began in and a slot per file.
struct MultiAAFArrangeModel::Read {
    Paths urls;
    std::int64_t generation = 0;
    // Slot i belongs to urls[i], so the order in which reads finish does not matter. A slot still
    // empty at the end marks a file that could not be read.
    std::vector<std::optional<MultiAAFArrangeEntry::Metadata>> slots;
    std::size_t finished = 0;
};

MultiAAFArrangeModel::MultiAAFArrangeModel(std::shared_ptr<AAFSessionReading> reader, SessionStart sessionStart,
                                           SnapToMinute snapToMinute, Executor pool)
    : reader_(std::move(reader)), sessionStart_(std::move(sessionStart)), snapToMinute_(std::move(snapToMinute)),
      pool_(std::move(pool)) {}

MultiAAFArrangeModel::~MultiAAFArrangeModel() { sessionStartLookup_.cancel(); }

std::string MultiAAFArrangeModel::progressText(std::size_t finished, std::size_t total) {
    return "Reading AAF metadata\u2026 " + std::to_string(finished) + "/" + std::to_string(total);
}

void MultiAAFArrangeModel::setArrangement(MultiAAFArrangement arrangement) {
    objectWillChange();
    arrangement_ = std::move(arrangement);
}

void MultiAAFArrangeModel::setUnreadableNotice(std::optional<std::string> notice) {
    objectWillChange();
    unreadableNotice_ = std::move(notice);
}

void MultiAAFArrangeModel::setReadingStatus(std::optional<std::string> status) {
    objectWillChange();
    readingStatus_ = std::move(status);
}

// An empty list leaves the current arrangement alone. Otherwise the generation goes up first,
// which makes reads and lookups still under way discard what they bring.
asio::awaitable<void> MultiAAFArrangeModel::open(Paths urls) {
    if (urls.empty()) co_return;
    const auto generation = ++generation_;
    objectWillChange();
    arrangement_ = {};
    unreadableNotice_.reset();
    sessionStartLookup_.cancel();
    // The lookup gets a weak pointer and its own copy of the callback, so waiting for an answer
    // does not keep the model alive.
    sessionStartLookup_ = spawn(MainExecutor::get(), lookUpSessionStart(weak_from_this(), sessionStart_, generation),
                                "[Arrange] session start");
    co_await add(std::move(urls));
}

asio::awaitable<void> MultiAAFArrangeModel::lookUpSessionStart(std::weak_ptr<MultiAAFArrangeModel> weak,
                                                               SessionStart lookup, std::int64_t generation) {
    const auto text = co_await lookup();
    // The model may have died or been opened again during the wait, so both are checked before
    // anything is touched.
    auto self = weak.lock();
    if (!self || self->generation_ != generation) co_return;
    Log::general().info("[Arrange] Pro Tools session start: " + text.value_or("<none>"));
    self->applySessionStart(text);
}

// Works on a copy and publishes once, so observers never see entries half relinked.
void MultiAAFArrangeModel::applySessionStart(const std::optional<std::string>& text) {
    auto next = arrangement_;
    // A drop-frame session counts every entry at its rate in drop frame: only its labels are offered.
    const auto counted = MultiAAFArranger::counting(next.entries, text);
    bool relink = counted != next.entries;
    next.entries = counted;
    if (text && !next.entries.empty() && TimecodeLabel::parsing(*text)) {
        auto& first = next.entries.front();
        const auto start = MultiAAFArranger::samples(*text, first.metadata).value_or(0);
        // The session start is a lower bound for the first entry only. With a start of 1000
        // samples, an entry at 0 moves to 1000 and one at 5000 stays. Moving it makes relinking
        // necessary, since later entries may be placed relative to it.
        if (first.startSample < start) {
            first.startSample = start;
            relink = true;
        }
    }
    if (relink) next.entries = MultiAAFArranger::relinked(std::move(next.entries), next.snapToMinute);
    next.sessionStartTimecode = text;
    setArrangement(std::move(next));
}

asio::awaitable<void> MultiAAFArrangeModel::add(Paths urls) {
    auto read = std::make_shared<Read>();
    // Files of other types are dropped silently; if none remain, no reading status ever appears.
    std::copy_if(urls.begin(), urls.end(), std::back_inserter(read->urls), isAAF);
    if (read->urls.empty()) co_return;
    auto self = shared_from_this(); // the read keeps the model until it ends
    read->generation = generation_;
    read->slots.resize(read->urls.size());
    setReadingStatus(progressText(0, read->urls.size()));
    TaskGroup children(MainExecutor::get());
    for (std::size_t i = 0; i < read->urls.size(); ++i) children.spawn(readOne(read, i), "[Arrange] read");
    co_await children.join();
    setReadingStatus(std::nullopt);
    // The status is cleared in any case, but results from before an open() or reset() are thrown
    // away.
    if (generation_ == read->generation) finishRead(*read);
}

asio::awaitable<void> MultiAAFArrangeModel::readOne(std::shared_ptr<Read> read, std::size_t index) {
    const auto url = read->urls[index];
    std::optional<MultiAAFArrangeEntry::Metadata> metadata;
    try {
        // Limits how many files are read at once. The permit is held to the end of the try block,
        // so it also covers building the metadata.
        auto permit = co_await reads_.acquire();
        const auto size = co_await runOn(pool_, [&url] { return sizeOf(url); });
        auto payload = co_await reader_->session(url);
        metadata = co_await runOn(pool_, [&payload, size] { return MultiAAFAssembly::metadata(payload, size); });
    } catch (const std::exception&) {
        metadata.reset(); // named among the unreadable files
    }
    read->slots[index] = std::move(metadata);
    // Failed files count too, so the progress always reaches the total.
    setReadingStatus(progressText(++read->finished, read->urls.size()));
}

// Goes through the slots in the order the files were given, so additions and the list of failures
// both follow it. Files that were read are added even when others failed.
void MultiAAFArrangeModel::finishRead(const Read& read) {
    std::vector<MultiAAFArranger::Addition> additions;
    std::string unreadable;
    std::size_t unreadableCount = 0;
    for (std::size_t i = 0; i < read.urls.size(); ++i) {
        if (read.slots[i]) {
            additions.push_back({read.urls[i].string(), *read.slots[i]});
            continue;
        }
        unreadable += (unreadableCount++ ? ", " : "") + read.urls[i].filename().string();
    }
    if (!additions.empty()) setArrangement(MultiAAFArranger::adding(additions, snapToMinute_(), arrangement_));
    if (unreadableCount == 0) return;
    const auto notice = "Couldn't read " + std::to_string(unreadableCount) + " file(s): " + unreadable;
    Log::general().error("[Arrange] " + notice);
    setUnreadableNotice(notice);
}

void MultiAAFArrangeModel::reset() {
    ++generation_;
    objectWillChange();
    arrangement_ = {};
    readingStatus_.reset();
    unreadableNotice_.reset();
}

void MultiAAFArrangeModel::cycleLinkMode(const Uuid& of) {
    const auto& entries = arrangement_.entries;
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == of; });
    // An unknown id changes nothing, and neither does the first entry, which has none before it to
    // link to.
    if (found == entries.end() || found == entries.begin()) return;
    setArrangement(MultiAAFArranger::settingLinkMode(of, nextMode(found->linkMode), arrangement_));
}

// False means the timecode was refused and the arrangement is as it was.
bool MultiAAFArrangeModel::setStart(const Uuid& of, std::string_view timecode) {
    auto next = MultiAAFArranger::settingStart(of, timecode, arrangement_);
    if (!next) {
        Log::general().info("[Arrange] Refused start timecode \"" + std::string(timecode) + "\"");
        return false;
    }
    setArrangement(std::move(*next));
    return true;
}

std::optional<MultiAAFArrangePlan> MultiAAFArrangeModel::plan() const {
    const auto& a = arrangement_;
    if (a.entries.empty()) return std::nullopt;
    // Mixed frame rates need a chosen target: entries at 24 and 25 without one give no plan. Past
    // this check the rate is the target, else the suggested one, else 25.
    if (a.distinctFrameRates().size() >= 2 && !a.normalizationTargetFrameRate) return std::nullopt;
    const double frameRate = a.normalizationTargetFrameRate.value_or(a.suggestedNormalizationFrameRate().value_or(25));
    return MultiAAFArrangePlan{a.entries, a.importMode, frameRate, a.mergeTargetSampleRate()};
}

} // namespace kadro
