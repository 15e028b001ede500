#pragma once
// The session template in force for imports: the supplied (factory) template, a session the user chose,
// or none. Keeps the choice in "panelTemplate-v1.json" of its folder and reads the factory template and
// its catalogue ("Norvi_Template.ptx" and ".json") from the panel's resources. Main thread only, with
// synchronous file access.
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class PanelTemplateLibrary {
public:
    struct Selection {
        std::string path;
        std::string name;
        std::vector<TemplateTrack> tracks;

        bool operator==(const Selection&) const = default;
    };

    static constexpr const char* savedFileName = "panelTemplate-v1.json";
    static constexpr const char* factoryResource = "Norvi_Template";
    static constexpr const char* factoryName = "Kadro_template";

    // Loads the factory template from `resources` (the panel's resource bundle when not given) and the
    // saved selection from `directory`. Never fails: a missing or inconsistent factory template is logged.
    explicit PanelTemplateLibrary(const std::filesystem::path& directory);
    PanelTemplateLibrary(const std::filesystem::path& directory,
                         const std::optional<std::filesystem::path>& resources);

    const std::optional<Selection>& factory() const { return factory_; }
    // Category raw name to factory-template track name; empty without a factory template.
    const std::map<std::string, std::string>& categoryTracks() const { return categoryTracks_; }
    const std::filesystem::path& savedFile() const { return savedFile_; }
    const std::optional<Selection>& selection() const { return selection_; }
    // No choice stored: the factory template (or nothing, without one) is in force.
    bool isDefault() const { return isDefault_; }

    // Makes the session at `path` the template and stores the choice. An empty path fails with
    // PanelError; a failed write passes the platform's error on and changes nothing.
    void useCurrent(const std::string& path, const std::vector<TemplateTrack>& tracks);
    // No template in force, and that choice stored.
    void clear();
    // Deletes the stored choice; the factory template is in force again. Its path, or none.
    std::optional<std::string> restoreDefault();
    // Copies the factory session into `to` (the user's Downloads folder when none) under the first free
    // name of "Kadro_template.ptx", "Kadro_template 2.ptx", ... with mode 644; returns the copy.
    std::filesystem::path downloadCopy(const std::optional<std::filesystem::path>& to = std::nullopt) const;
    // `settings` with each table category routed to its factory-template track; unless `replacing`, a
    // category that already has a template track keeps it.
    ImportSettings applyingFactoryReferences(const ImportSettings& to, bool replacing) const;

private:
    void loadFactory(const std::optional<std::filesystem::path>& resources);
    void loadSelection();
    void store(const std::optional<Selection>& selection);

    std::optional<Selection> factory_;
    std::map<std::string, std::string> categoryTracks_;
    std::filesystem::path savedFile_;
    std::optional<Selection> selection_;
    bool isDefault_ = true;
};

} // namespace kadro
