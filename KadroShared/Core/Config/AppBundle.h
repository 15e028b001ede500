#pragma once
// A program's bundle: the folder of its executable with the "Info.plist" the build writes beside it.
#include "KadroShared/Core/Coding/Coding.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class AppBundle {
public:
    // Reads `directory`/Info.plist once; a missing, unreadable or non-dictionary file gives an empty one.
    explicit AppBundle(std::filesystem::path directory);

    // The running program's bundle, read once.
    static const AppBundle& main();

    // An application bundle folder: its "Contents/Info.plist", else an "Info.plist" in the folder itself.
    static AppBundle ofApplication(const std::filesystem::path& bundleURL);
    // The nearest ancestor of `executable` that is an application bundle (a folder whose
    // "Contents/Info.plist" exists), else the executable's own folder when it holds an "Info.plist".
    static std::optional<std::filesystem::path> enclosingApplication(const std::filesystem::path& executable);

    const std::filesystem::path& directory() const { return directory_; }
    const Json& infoDictionary() const { return info_; }
    // The entry when it is text.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<std::string> bundleIdentifier() const { return string("CFBundleIdentifier"); }

private:
    std::filesystem::path directory_;
    Json info_;
};

} // namespace kadro
