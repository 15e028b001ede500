#pragma once
// Private folders for the files an import writes and throws away (extracted audio, renamed AAF
// copies, converted media): one new job folder per call of directory(), all under
// "Kadro-ImportTemp" in the private per-user temporary root (PlatformFolders.h).
#include <filesystem>
#include <string_view>

namespace kadro {

class ImportTempFiles {
public:
    static constexpr std::string_view rootName = "Kadro-ImportTemp";

    // The common folder; not created here. Throws PlatformFolderError when the private root is unsafe.
    static std::filesystem::path root();

    // A new, empty job folder named by a fresh random UUID; creates the common folder when missing.
    // Throws std::filesystem::filesystem_error with the system's error, or PlatformFolderError.
    static std::filesystem::path directory();

    // Throws a temporary AAF copy away: inside a job folder, the whole job folder goes; elsewhere under
    // the common folder, only the file. Nothing outside the common folder is ever removed. Never fails.
    static void discard(const std::filesystem::path& temporaryAAF) noexcept;
    // Removes a job folder with what is in it; anything but a folder directly under the common folder
    // is left alone. Never fails.
    static void discardJob(const std::filesystem::path& jobFolder) noexcept;
};

} // namespace kadro
