/*
 * Teaches QSettings to load and save a JSON object, and opens a suite's file in that format. The
 * domain is checked before it becomes part of a path, so a suite cannot land outside the support
 * folder.
 */
#include "Kadro2PanelUI/Platform/PanelDefaults.h"

#include "KadroShared/Core/Config/AppSupportLocation.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace kadro {

namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    const auto bytes = device.readAll();
    // A blank file counts as an empty suite, not as a format error.
    if (bytes.trimmed().isEmpty()) return true;
    const auto document = QJsonDocument::fromJson(bytes);
    // Returning false makes QSettings report a format error, as for an array at the top level.
    if (!document.isObject()) return false;
    map = document.object().toVariantMap();
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    return device.write(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented)) >= 0;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

QSettings::Format PanelDefaults::jsonFormat() {
    // Static so that the format is registered once; each further registration would take up
    // another format value.
    static const auto format = QSettings::registerFormat("json", readJson, writeJson);
    return format;
}

std::unique_ptr<QSettings> PanelDefaults::open(const std::string& domain) {
    const std::string suite = isPlainFileName(domain) ? domain : "standard";
    const auto file = AppSupportLocation::directory() / (suite + ".defaults.json");
    return std::make_unique<QSettings>(QString::fromStdString(file.string()), jsonFormat());
}

} // namespace kadro
