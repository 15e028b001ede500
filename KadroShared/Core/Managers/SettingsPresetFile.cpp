#include "KadroShared/Core/Managers/SettingsPresetFile.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Models/Settings/ImportSettingsMigration.h"

#include <algorithm>

namespace kadro {
namespace {

struct Envelope {
    std::int64_t kadroSettingsVersion = SettingsPresetFile::version;
    ImportSettings settings;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Envelope>& r) {
    f.required("kadroSettingsVersion", r.kadroSettingsVersion);
    f.required("settings", r.settings);
}

} // namespace

std::string SettingsPresetFile::encoded(const ImportSettings& settings) {
    return jsonText(encode(Envelope{version, settings}), 2);
}

std::optional<ImportSettings> SettingsPresetFile::decoded(std::string_view bytes) {
    Json object;
    try {
        object = parseJsonText(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    if (!object.is_object()) return std::nullopt;
    try {
        return decode<Envelope>(object).settings;
    } catch (const DecodingError&) {
    }
    const auto& marks = v1Keys();
    bool isV1 = std::any_of(object.items().begin(), object.items().end(),
                            [&](const auto& item) { return marks.contains(item.key()); });
    if (!isV1) return std::nullopt;
    return ImportSettingsMigration::migrated(bytes);
}

const std::set<std::string>& SettingsPresetFile::v1Keys() {
    static const std::set<std::string> keys = {
        "createBackup",
        "trackRenameOption",
        "colorStyle",
        "namingStyle",
        "categoryOrder",
        "categoryColors",
        "categoryProToolsColors",
        "categorySelectedTracks",
        "categoryCustomNames",
        "categoryMonoToStereo",
        "showVideoTracks",
        "highlightIncompleteMetadata",
        "chainToNextMinute",
    };
    return keys;
}

} // namespace kadro
