/*
 * Ties a folder to the template it was made from through a small JSON file, and removes a folder
 * on the strength of that file or of the caller's word. What of() measures is what write() stores
 * and read() returns, so two Source values compared field by field show whether a template has
 * changed.
 */
#include "KadroApp/Pipeline/Template/TemplateFolderMark.h"

#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/ResolvedPath.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace kadro {

namespace fs = std::filesystem;

TemplateFolderMark::Source TemplateFolderMark::of(const fs::path& templateFile) {
    Source s;
    s.path = resolvedPath(templateFile.string()).string();
    s.size = fs::file_size(templateFile);
    s.modifiedNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                systemTime(fs::last_write_time(templateFile)).time_since_epoch())
                                .count();
    return s;
}

void TemplateFolderMark::write(const fs::path& folder, const Source& source) {
    const nlohmann::json json{
        {"template", source.path}, {"size", source.size}, {"modified", source.modifiedNanoseconds}};
    AtomicFile::write(folder / fileName, json.dump());
}

std::optional<TemplateFolderMark::Source> TemplateFolderMark::read(const fs::path& folder) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a marked folder, or a link in place of
    // the mark, counts as unmarked.
    if (!fs::is_directory(fs::symlink_status(folder, error)) ||
        !fs::is_regular_file(fs::symlink_status(folder / fileName, error)))
        return std::nullopt;
    try {
        std::ifstream in(folder / fileName);
        const auto json = nlohmann::json::parse(in);
        return Source{json.at("template").get<std::string>(), json.at("size").get<std::uintmax_t>(),
                      json.at("modified").get<std::int64_t>()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool TemplateFolderMark::removeIfOurs(const fs::path& folder, const fs::path& root, bool madeByCaller) {
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    if (!fs::exists(status)) return true;
    if (error || !fs::is_directory(status)) return false;
    if (resolvedPath(folder.string()).parent_path() != resolvedPath(root.string())) return false;
    // The caller's word covers a folder that has no mark yet, such as a staging group whose mark
    // could not be written.
    if (!madeByCaller && !read(folder)) return false;
    fs::remove_all(folder, error);
    return !fs::exists(fs::symlink_status(folder, error));
}

} // namespace kadro
