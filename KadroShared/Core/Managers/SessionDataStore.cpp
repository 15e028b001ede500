/*
 * Keeps one set of session options in memory and writes it out when update changes it. At
 * construction the options come from the current file, else from the first version's file, else
 * from the defaults. The first version's file is converted option by option, so a missing or
 * wrongly typed entry leaves that one option at its default. The current file is decoded as a
 * whole, and a failure there gives the defaults throughout.
 */
#include "KadroShared/Core/Managers/SessionDataStore.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/TimecodeEntry.h"

#include <fmt/format.h>

#include <cmath>

namespace kadro {
namespace {

// In milliseconds: 10,000 seconds, or 2 hours 46 minutes 40 seconds.
constexpr std::int64_t largestHandleSize = 10'000'000;

// `json[key]` as one of E's stored texts, when it is one.
template <class E> void takeOption(const Json& json, const char* key, E& field) {
    auto value = json.find(key);
    // The type is tested first because get_ref throws when the value is not a string.
    if (value == json.end() || !value->is_string()) return;
    if (auto option = enumFromText<E>(value->get_ref<const std::string&>())) field = *option;
}

// The first version's one misspelt audio option.
void takeAudioOption(const Json& json, SessionData::AudioMediaOption& field) {
    auto value = json.find("audioMediaOption");
    if (value != json.end() && value->is_string() && *value == "forseToTargetSession")
        field = SessionData::AudioMediaOption::forceToTargetSessionFormat;
    else
        takeOption(json, "audioMediaOption", field);
}

// A whole number of milliseconds in range; anything else keeps the default.
void takeHandleSize(const Json& json, std::int64_t& field) {
    auto value = json.find("handleSize");
    if (value == json.end() || !value->is_number()) return;
    const double ms = value->get<double>();
    // 250 and 250.0 pass, while 250.5 fails the floor test. The range is tested before the cast,
    // since converting a double too large for the integer type is undefined.
    if (ms == std::floor(ms) && ms >= 0 && ms <= double(largestHandleSize)) field = static_cast<std::int64_t>(ms);
}

void takeTimecode(const Json& json, std::string& field) {
    auto value = json.find("timecodeMapTarget");
    if (value == json.end() || !value->is_string()) return;
    auto parts = TimecodeEntry::parts(value->get_ref<const std::string&>());
    // Split into parts and joined again, so the field holds the form TimecodeEntry writes and not
    // the raw text.
    field = TimecodeEntry::string({parts.begin(), parts.end()});
}

} // namespace

SessionDataStore::SessionDataStore(const std::filesystem::path& directory)
    : sessionData_(load(directory)), fileURL_(directory / fileName) {}

SessionData SessionDataStore::load(const std::filesystem::path& directory) {
    auto text = SettingsFiles::read(directory / fileName);
    // Nothing is written on this path. The converted options reach the current file with the first
    // update that changes them, and until then each start converts the old file again.
    if (!text) {
        auto firstVersion = SettingsFiles::read(directory / firstVersionFileName);
        if (!firstVersion) return {};
        Log::general().info(
            fmt::format("SessionDataStore: carrying the options over from V1's {}", firstVersionFileName));
        return migrated(*firstVersion);
    }
    try {
        return decode<SessionData>(parseJsonText(*text));
    } catch (const DecodingError& e) {
        Log::general().info(fmt::format("SessionDataStore: {} unreadable, using the defaults ({}: {})",
                                        fileName, e.keyPath(), e.problem()));
        return {};
    }
}

SessionData SessionDataStore::migrated(const std::string& firstVersionText) {
    SessionData data;
    // Malformed text gives a discarded value instead of an exception. It is not an object, so the
    // defaults are returned.
    const Json json = Json::parse(firstVersionText, nullptr, false);
    if (!json.is_object()) return data;
    takeOption(json, "mainPlaylistOption", data.mainPlaylistOption);
    takeAudioOption(json, data.audioMediaOption);
    takeHandleSize(json, data.handleSizeMilliseconds);
    takeOption(json, "videoMediaOption", data.videoMediaOption);
    takeOption(json, "timecodeMapping", data.timecodeMapping);
    takeTimecode(json, data.mappedStartTimecode);
    if (auto adjusts = json.find("adjustSessionStartToMatchSource"); adjusts != json.end() && adjusts->is_boolean())
        data.adjustsSessionStartToMatchSource = adjusts->get<bool>();
    return data;
}

void SessionDataStore::update(const SessionData& data) {
    // Equal options neither notify observers nor touch the file, so a view may pass back what it
    // was given without starting a round of updates.
    if (data == sessionData_) return;
    // Told before the assignment, so sessionData() still gives the old options while observers
    // run.
    objectWillChange();
    sessionData_ = data;
    save();
}

void SessionDataStore::save() const {
    // Checked before the write is handed over, which holds callers of update to the main thread
    // whenever the options change.
    MainExecutor::require("SessionDataStore");
    SettingsWriter::shared().write(fileURL_, encode(sessionData_),
                                   SettingsWriter::logFailure("SessionDataStore", fileName));
}

} // namespace kadro
