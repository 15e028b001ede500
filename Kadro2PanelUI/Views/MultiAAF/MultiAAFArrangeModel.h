#pragma once
// The state behind the multi-AAF arrangement screen: reads each chosen file's metadata through the AAF
// session reader, adds the readable ones to the arrangement, reports progress and unreadable files, and
// yields the plan the joint analysis receives. Main thread only; owned through a shared pointer (reads
// keep it alive, the session start lookup holds it weakly).
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangePlan.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangement.h"

#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroShared/Core/Async/AsyncSemaphore.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class MultiAAFArrangeModel final : public ObservableObject, public std::enable_shared_from_this<MultiAAFArrangeModel> {
public:
    using SessionStart = std::function<asio::awaitable<std::optional<std::string>>()>;
    using SnapToMinute = std::function<bool()>;
    using Paths = std::vector<std::filesystem::path>;

    // Files read at once: the daemon client refuses requests beyond its pending limit.
    static constexpr std::size_t concurrentReads = 4;

    // `pool` runs the file-system and conversion work of each read.
    MultiAAFArrangeModel(std::shared_ptr<AAFSessionReading> reader, SessionStart sessionStart,
                         SnapToMinute snapToMinute, Executor pool);
    ~MultiAAFArrangeModel() override;

    // A new arrangement of `urls`; returns when their metadata is read and added. Nothing for no URLs.
    asio::awaitable<void> open(Paths urls);
    // Reads `urls` and appends the readable AAFs to the current arrangement.
    asio::awaitable<void> add(Paths urls);
    // Abandons the current arrangement; reads under way drop their results.
    void reset();
    // manual, chain, stack, manual; the first entry stays manual.
    void cycleLinkMode(const Uuid& of);
    // False (and a log line) when `timecode` is no timecode.
    bool setStart(const Uuid& of, std::string_view timecode);
    // None without entries, or with several frame rates and no normalisation rate chosen.
    std::optional<MultiAAFArrangePlan> plan() const;

    const MultiAAFArrangement& arrangement() const { return arrangement_; }
    void setArrangement(MultiAAFArrangement arrangement);
    const std::optional<std::string>& readingStatus() const { return readingStatus_; }
    const std::optional<std::string>& unreadableNotice() const { return unreadableNotice_; }
    void setUnreadableNotice(std::optional<std::string> notice);
    std::int64_t generation() const { return generation_; }

    // "Reading AAF metadata… k/n".
    static std::string progressText(std::size_t finished, std::size_t total);

private:
    struct Read;

    // Holds the model weakly: it may be gone, or on a newer arrangement, when the lookup ends.
    static asio::awaitable<void> lookUpSessionStart(std::weak_ptr<MultiAAFArrangeModel> weak, SessionStart lookup,
                                                    std::int64_t generation);
    asio::awaitable<void> readOne(std::shared_ptr<Read> read, std::size_t index);
    void applySessionStart(const std::optional<std::string>& text);
    void finishRead(const Read& read);
    void setReadingStatus(std::optional<std::string> status);

    std::shared_ptr<AAFSessionReading> reader_;
    SessionStart sessionStart_;
    SnapToMinute snapToMinute_;
    Executor pool_;
    AsyncSemaphore reads_{concurrentReads};
    MultiAAFArrangement arrangement_;
    std::optional<std::string> readingStatus_;
    std::optional<std::string> unreadableNotice_;
    std::int64_t generation_ = 0;
    TaskHandle sessionStartLookup_; // the newest arrangement's; cancelled by the next one and on teardown
};

} // namespace kadro
