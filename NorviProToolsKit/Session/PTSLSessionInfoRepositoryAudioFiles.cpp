// The session's audio files: the arrangement's, else the ones Pro Tools references, else the Audio Files
// folder's.
#include "NorviProToolsKit/Session/PTSLSessionInfoRepository.h"

#include "KadroShared/Core/Utils/FileNameOrder.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <array>

namespace norvi::protools {

// Each source takes its own turn at the gate, so this method must stay outside gated(); inside, it
// would wait for a turn it holds itself. Other conversations can run between the attempts.
asio::awaitable<std::vector<std::filesystem::path>> PTSLSessionInfoRepository::sessionAudioFiles() {
    std::vector<SessionTrackImport> tracks;
    try {
        auto read = sessionArrangement();
        tracks = co_await std::move(read);
    } catch (...) {
        // No arrangement: the other sources answer.
    }
    // The tracks decide, not the clips: tracks without clips give an empty list here and the later
    // sources are not asked.
    if (!tracks.empty()) {
        std::vector<std::filesystem::path> files;
        for (const auto& track : tracks)
            for (const auto& clip : track.clips)
                if (std::find(files.begin(), files.end(), clip.fileURL) == files.end())
                    files.push_back(clip.fileURL);
        co_return files;
    }
    std::vector<std::filesystem::path> referenced;
    try {
        auto read = referencedAudioFiles();
        referenced = co_await std::move(read);
    } catch (...) {
        // Not reachable, no session or refused: the folder answers.
    }
    if (!referenced.empty()) co_return referenced;
    auto listed = audioFilesInSessionFolder();
    co_return co_await std::move(listed);
}

asio::awaitable<std::vector<std::filesystem::path>> PTSLSessionInfoRepository::referencedAudioFilesBody() {
    co_await connect();
    std::vector<std::filesystem::path> locations;
    std::exception_ptr failure;
    try {
        auto read = client_->sessionFileLocations();
        locations = co_await std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    // The connection is closed before the disk is looked at, and before a failure is passed on.
    co_await client_->close();
    if (failure) std::rethrow_exception(failure);
    std::vector<std::filesystem::path> kept;
    for (auto& location : locations) {
        std::error_code error;
        // The overload with an error code does not throw. A location that cannot be examined
        // counts as absent and is left out.
        if (isAudioFile(location) && std::filesystem::exists(location, error))
            kept.push_back(std::move(location));
    }
    co_return kept;
}

asio::awaitable<std::vector<std::filesystem::path>> PTSLSessionInfoRepository::audioFilesInSessionFolder() {
    // Goes through the public method and so takes another turn at the gate, which is free again by
    // now.
    auto read = currentSessionInfo();
    const auto info = co_await std::move(read);
    if (!info || !info->path) co_return std::vector<std::filesystem::path>{};
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Lists the folder itself without its subfolders. A missing folder sets `error` at once and
    // the loop does not run.
    for (std::filesystem::directory_iterator it(audioFolder(*info->path), error), end; !error && it != end;
         it.increment(error))
        if (isAudioFile(it->path())) files.push_back(it->path());
    // An error midway discards the files found so far, so the result is a complete listing or
    // nothing.
    if (error) co_return std::vector<std::filesystem::path>{};
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return kadro::FileNameOrder::less(a.filename().string(), b.filename().string());
    });
    co_return files;
}

bool PTSLSessionInfoRepository::isAudioFile(const std::filesystem::path& file) {
    static constexpr std::array<std::string_view, 7> extensions{".wav", ".aif", ".aiff", ".bwf",
                                                                ".caf", ".mp3", ".m4a"};
    // The extension includes its dot and is lower-cased to match the table: "Take.WAV" gives
    // ".wav". A name without an extension gives an empty string and is refused.
    const auto extension = kadro::UnicodeText::lowerCased(file.extension().string());
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

} // namespace norvi::protools
