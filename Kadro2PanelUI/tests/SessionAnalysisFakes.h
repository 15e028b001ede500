#pragma once
// Test-only: scripted stand-ins of the daemon-backed reader, classifier and converter and of the
// session loader, each able to hold a request until the test opens its gate, a plain readable session
// and a pump of the main thread.
#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroApp/Classification/ProjectClassifying.h"
#include "KadroApp/PTX/AudioFileConverting.h"
#include "KadroApp/ProTools/ProToolsSessionLoading.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Testing/WaitUntil.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kadro::testing {

// Pumps the main thread until `done` holds; false when it did not within the bound.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30)) {
    return kadro::testing::pumpUntil<QCoreApplication>(done, bound);
}

// Requests held until opened, by name ("session:a.aaf", "extract:a.aaf", "check:a.aaf").
class Gates {
public:
    void hold(const std::string& request) { gates_.emplace(request, OneShot<bool>()); }
    void open(const std::string& request) {
        if (auto at = gates_.find(request); at != gates_.end()) at->second.resume(true);
    }
    asio::awaitable<void> pass(const std::string& request) {
        auto at = gates_.find(request);
        if (at == gates_.end()) co_return;
        auto gate = at->second;
        co_await gate.wait();
    }

private:
    std::map<std::string, OneShot<bool>> gates_;
};

class FakeAAFReader final : public AAFSessionReading {
public:
    // Keyed by file name; a missing key fails the request.
    std::map<std::string, morvane::AAFSessionPayload> sessions, extractions;
    std::map<std::string, morvane::AAFCheckResult> checks;
    // When set, a missing key fails as the daemon refuses a request: with this message.
    std::optional<std::string> refusal;
    Gates gates;
    std::vector<std::string> calls; // "session:a.aaf", ... in the order they were made
    std::vector<std::string> ends;  // the same, in the order they ended
    std::size_t inFlight = 0, maxInFlight = 0;

    asio::awaitable<morvane::AAFSessionPayload> session(std::filesystem::path of) override {
        co_return co_await answer("session:", of, sessions);
    }
    asio::awaitable<morvane::AAFSessionPayload> extractSession(std::filesystem::path of) override {
        co_return co_await answer("extract:", of, extractions);
    }
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) override {
        co_return co_await answer("check:", file, checks);
    }

private:
    template <class T>
    asio::awaitable<T> answer(const char* kind, const std::filesystem::path& of, const std::map<std::string, T>& table) {
        const auto request = kind + of.filename().string();
        calls.push_back(request);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        struct Leave {
            FakeAAFReader& reader;
            std::string request;
            ~Leave() {
                --reader.inFlight;
                reader.ends.push_back(request);
            }
        } leave{*this, request};
        co_await gates.pass(request);
        auto at = table.find(of.filename().string());
        if (at == table.end() && refusal)
            throw quillon::QuillonWireError::remote(1, quillon::PanelErrorFrame("operationFailed", *refusal));
        if (at == table.end()) throw std::runtime_error("unreadable " + of.filename().string());
        co_return at->second;
    }
};

// A readable session named `name`: one second at 48 kHz, no tracks.
inline morvane::AAFSessionPayload sessionNamed(const std::string& name) {
    morvane::AAFSessionPayload p;
    p.info.name = name;
    p.info.sampleRate = 48000;
    p.info.durationSeconds = 1;
    return p;
}

// Marks every audio track speech; reports progress from another thread; may fail or wait.
class FakeClassifier final : public ProjectClassifying {
public:
    std::vector<ClassificationProgress> progress = {ClassificationProgress::recognizingNames(),
                                                    ClassificationProgress::classifyingClips(1, 8)};
    std::optional<std::string> failure;
    Gates gates; // "classify:" + project name
    std::vector<std::string> calls;
    std::function<void()> onCall = [] {};

    asio::awaitable<ClassificationResult> classify(Project project, ImportSettings, Progress report) override {
        calls.push_back(project.name);
        onCall();
        std::thread([&, report] {
            for (const auto& p : progress) report(p);
        }).join();
        ClassificationResult result;
        try {
            co_await gates.pass("classify:" + project.name);
        } catch (const std::exception& e) {
            result.failure = e.what(); // cancelled, as the daemon-backed classifier reports it
        }
        result.project = project;
        for (auto& t : result.project.tracks)
            if (t.mediaType == MediaType::audio) t.category = ClipCategory::speech;
        if (failure) result.failure = failure;
        co_return result;
    }
};

class FakeConverter final : public AudioFileConverting {
public:
    std::map<std::string, std::string> copies; // a missing path makes no copy
    std::function<void(const std::string&)> onCall = [](const std::string&) {};
    std::vector<std::string> calls;

    asio::awaitable<std::optional<std::string>> playableCopy(std::string sourcePath) override {
        calls.push_back(sourcePath);
        onCall(sourcePath);
        auto at = copies.find(sourcePath);
        if (at == copies.end()) co_return std::nullopt;
        co_return at->second;
    }
};

class FakeSessionLoader final : public ProToolsSessionLoading {
public:
    std::vector<std::string> openTexts; // reported by `open`
    std::exception_ptr openError, readError;
    LoadedProToolsSession session;
    std::function<void()> onRead = [] {};
    std::vector<std::filesystem::path> opened;

    asio::awaitable<void> ensureReady(Progress) override { co_return; }
    asio::awaitable<void> open(std::filesystem::path file, Progress progress) override {
        opened.push_back(file);
        for (const auto& text : openTexts) progress(text);
        if (openError) std::rethrow_exception(openError);
        co_return;
    }
    asio::awaitable<LoadedProToolsSession> read() override {
        onRead();
        if (readError) std::rethrow_exception(readError);
        co_return session;
    }
};

} // namespace kadro::testing
