#pragma once
// Moves the template library's selection file from the application-support folder into its panel folder.
#include <filesystem>

namespace kadro {

class PanelTemplateStorage {
public:
    PanelTemplateStorage() = delete;

    static constexpr const char* selectionFile = "panelTemplate-v1.json";
    static constexpr const char* panelFolder = "Panel";

    // Moves "<from>/panelTemplate-v1.json" to "<from>/Panel/" unless nothing is there or the panel folder
    // already holds one. A failure is logged and leaves the file where it was.
    static void migrateSelection(const std::filesystem::path& from);
};

} // namespace kadro
