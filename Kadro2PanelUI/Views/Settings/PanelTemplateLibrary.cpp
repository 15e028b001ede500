/*
 * Holds the template used for imports and keeps the user's choice in a JSON file. Construction
 * loads the factory template first, because the saved choice falls back to it. Changes go through
 * store(), which writes the file before touching memory, while restoreDefault() deletes the file.
 * The saved file has three meanings: absent is the factory template, an object with a path is a
 * chosen session, and a null "selection" is no template.
 */
#include "Kadro2PanelUI/Views/Settings/PanelTemplateLibrary.h"

#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/Log.h"

#include <openssl/evp.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;

// The catalogue describes one exact session file, tied to it by the hash; its track names mean
// nothing for another session.
struct Catalogue {
    std::string name;
    std::string sessionSHA256;
    std::vector<TemplateTrack> tracks;
    std::map<std::string, std::string> categoryTracks;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Catalogue>& r) {
    f.required("name", r.name);
    f.required("sessionSHA256", r.sessionSHA256);
    f.required("tracks", r.tracks);
    f.required("categoryTracks", r.categoryTracks);
}

Json selectionJson(const PanelTemplateLibrary::Selection& s) {
    return {{"path", s.path}, {"name", s.name}, {"tracks", encode(s.tracks)}};
}

PanelTemplateLibrary::Selection selectionOf(const Json& j) {
    if (!j.is_object()) throw DecodingError("", "not an object");
    return {decode<std::string>(j.at("path")), decode<std::string>(j.at("name")),
            decode<std::vector<TemplateTrack>>(j.at("tracks"))};
}

// Gives 64 lowercase hex digits, so the catalogue must write its hash the same way. An empty
// result equals no string, so a failed digest rejects the template.
std::optional<std::string> sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    return lowerHex(std::span<const std::uint8_t>(digest, length));
}

// Every occurrence of `piece` taken out of `text`.
std::string without(std::string text, const std::string& piece) {
    // The search resumes at the point of removal. `piece` must not be empty, as an empty one would
    // be found forever.
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
    return text;
}

} // namespace

PanelTemplateLibrary::PanelTemplateLibrary(const fs::path& directory)
    : PanelTemplateLibrary(directory, PanelResourceBundle::module()) {}

PanelTemplateLibrary::PanelTemplateLibrary(const fs::path& directory,
                                           const std::optional<fs::path>& resources)
    : savedFile_(directory / savedFileName) {
    loadFactory(resources);
    loadSelection();
}

void PanelTemplateLibrary::loadFactory(const std::optional<fs::path>& resources) {
    auto session = PanelResourceBundle::resource(resources, factoryResource, "ptx");
    auto catalogueFile = PanelResourceBundle::resource(resources, factoryResource, "json");
    auto bytes = session ? SettingsFiles::read(*session) : std::nullopt;
    auto text = catalogueFile ? SettingsFiles::read(*catalogueFile) : std::nullopt;
    try {
        if (bytes && text) {
            auto catalogue = decode<Catalogue>(parseJsonText(*text));
            // The catalogue counts only if it was made for these very bytes. The session and the
            // category tracks are set together here, so without a factory template both stay
            // empty.
            if (sha256Hex(*bytes) == catalogue.sessionSHA256) {
                factory_ = Selection{session->string(), factoryName, std::move(catalogue.tracks)};
                categoryTracks_ = std::move(catalogue.categoryTracks);
                return;
            }
        }
    } catch (const DecodingError&) {
    }
    Log::general().error("Panel default template resources are missing or inconsistent");
}

void PanelTemplateLibrary::loadSelection() {
    // The default is set first, so a missing or unreadable file can simply return.
    selection_ = factory_;
    isDefault_ = true;
    auto text = SettingsFiles::read(savedFile_);
    if (!text) return;
    Json saved;
    try {
        saved = parseJsonText(*text);
    } catch (const DecodingError&) {
        return;
    }
    // Tries the plain form first, then the one wrapped in "selection". For {"selection": null} the
    // first attempt throws for want of a path, and the second sets no template with isDefault_
    // false, which keeps "none" apart from "never chosen".
    try {
        auto chosen = selectionOf(saved);
        if (!chosen.path.empty()) {
            selection_ = std::move(chosen);
            isDefault_ = false;
            return;
        }
    } catch (const std::exception&) {
    }
    try {
        if (!saved.is_object() || !saved.contains("selection"))
            throw DecodingError("selection", "Missing selection");
        const Json& value = saved["selection"];
        selection_ = value.is_null() ? std::nullopt : std::optional<Selection>(selectionOf(value));
        isDefault_ = false;
    } catch (const std::exception&) {
        selection_ = factory_;
        isDefault_ = true;
    }
}

void PanelTemplateLibrary::store(const std::optional<Selection>& selection) {
    Json value = selection ? selectionJson(*selection) : Json{{"selection", nullptr}};
    // Written first: if this throws, selection_ and isDefault_ still match what was in force
    // before.
    SettingsFiles::writeText(savedFile_, jsonText(value, -1));
    selection_ = selection;
    isDefault_ = false;
}

void PanelTemplateLibrary::useCurrent(const std::string& path, const std::vector<TemplateTrack>& tracks) {
    if (path.empty()) throw PanelError("Save the current Pro Tools session first.");
    // ".ptxt" has to go first: taking ".ptx" out of "Song.ptxt" would leave "Songt" instead of
    // "Song".
    std::string name = without(without(fs::path(path).filename().string(), ".ptxt"), ".ptx");
    store(Selection{path, std::move(name), tracks});
}

void PanelTemplateLibrary::clear() {
    store(std::nullopt);
}

std::optional<std::string> PanelTemplateLibrary::restoreDefault() {
    // symlink_status looks at the entry itself, so a link whose target is gone is removed too. A
    // failed removal throws before the selection changes.
    if (fs::exists(fs::symlink_status(savedFile_))) fs::remove(savedFile_);
    selection_ = factory_;
    isDefault_ = true;
    if (!factory_) return std::nullopt;
    return factory_->path;
}

fs::path PanelTemplateLibrary::downloadCopy(const std::optional<fs::path>& to) const {
    if (!factory_) throw PanelError("The supplied template is unavailable.");
    fs::path folder = to ? *to : userDownloadsFolder();
    fs::create_directories(folder);
    for (int n = 1;; ++n) {
        fs::path copy = folder / (factory_->name + (n == 1 ? "" : " " + std::to_string(n)) + ".ptx");
        std::error_code error;
        // With no copy options an existing file is reported as file_exists and left untouched, so
        // the copy itself tests whether the name is free. Any other error ends the loop with an
        // exception.
        fs::copy_file(factory_->path, copy, fs::copy_options::none, error);
        if (error == std::errc::file_exists) continue;
        if (error)
            throw fs::filesystem_error("cannot copy the supplied template", factory_->path, copy, error);
        // copy_file carries over the source's permissions, so a read-only resource would otherwise
        // give the user a read-only copy.
        fs::permissions(copy, fs::perms(0644), fs::perm_options::replace);
        return copy;
    }
}

ImportSettings PanelTemplateLibrary::applyingFactoryReferences(const ImportSettings& to,
                                                               bool replacing) const {
    ImportSettings result = to;
    CategorySettings& categories = result.categorySettings;
    // Walks the categories of the input while `result` is being replaced. A category without a
    // catalogue track is left as it was, so without a factory template the settings come back
    // unchanged.
    for (ClipCategory c : to.categorySettings.tableCategories()) {
        auto track = categoryTracks_.find(std::string(enumText(c)));
        if (track == categoryTracks_.end()) continue;
        if (!replacing && categories.templateTrack(c)) continue;
        categories = categories.routing(c, track->second);
    }
    return result;
}

} // namespace kadro
