#include "KadroShared/Core/Managers/SessionDataStore.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Utils/Log.h"

#include <fmt/format.h>

namespace kadro {

SessionDataStore::SessionDataStore(const std::filesystem::path& directory)
    : sessionData_(load(directory)), fileURL_(directory / fileName) {}

SessionData SessionDataStore::load(const std::filesystem::path& directory) {
    auto text = SettingsFiles::read(directory / fileName);
    if (!text) return {};
    try {
        return decode<SessionData>(parseJsonText(*text));
    } catch (const DecodingError& e) {
        Log::general().info(fmt::format("SessionDataStore: {} unreadable, using the defaults ({}: {})",
                                        fileName, e.keyPath(), e.problem()));
        return {};
    }
}

void SessionDataStore::update(const SessionData& data) {
    if (data == sessionData_) return;
    objectWillChange();
    sessionData_ = data;
    save();
}

void SessionDataStore::save() const {
    MainExecutor::require("SessionDataStore");
    SettingsWriter::shared().write(fileURL_, encode(sessionData_),
                                   SettingsWriter::logFailure("SessionDataStore", fileName));
}

} // namespace kadro
