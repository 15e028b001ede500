#include "KadroShared/Core/Managers/SettingsWriter.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/post.hpp>
#include <fmt/format.h>

namespace kadro {

SettingsWriter& SettingsWriter::shared() {
    static SettingsWriter writer(WorkerPool::shared());
    return writer;
}

SettingsWriter::SettingsWriter(Executor pool) : strand_(asio::make_strand(std::move(pool))) {}

void SettingsWriter::write(std::filesystem::path file, Json value, Done done) {
    auto main = MainExecutor::get();
    ++pending_;
    asio::post(strand_, [this, main, file = std::move(file), value = std::move(value),
                         done = std::move(done)]() mutable {
        std::exception_ptr error;
        try {
            SettingsFiles::write(file, value);
        } catch (...) {
            error = std::current_exception();
        }
        asio::post(main, [error, done = std::move(done)] { done(error); });
        --pending_;
    });
}

SettingsWriter::Done SettingsWriter::logFailure(std::string owner, std::string name) {
    return [owner = std::move(owner), name = std::move(name)](std::exception_ptr error) {
        if (!error) return;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::general().error(fmt::format("{}: could not save {}: {}", owner, name, e.what()));
        }
    };
}

} // namespace kadro
