/*
 * Sets the log level to debug and captures standard error from construction until take() or the
 * destructor ends the capture; the destructor then sets the level to info, whatever it was before.
 */
#pragma once
// Test-only: the system log (standard error) at every level, captured while it lives.
#include "KadroShared/Core/Utils/LogChannel.h"

#include <gtest/gtest.h>

#include <string>

namespace norvi::protools::testing {

class SystemLogCapture {
public:
    SystemLogCapture() {
        kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::debug);
        ::testing::internal::CaptureStderr();
    }
    ~SystemLogCapture() {
        if (!taken_) ::testing::internal::GetCapturedStderr();
        kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::info);
    }
    SystemLogCapture(const SystemLogCapture&) = delete;
    SystemLogCapture& operator=(const SystemLogCapture&) = delete;

    std::string take() {
        // Keeps the destructor from ending the capture again; take() works once per object.
        taken_ = true;
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool taken_ = false;
};

} // namespace norvi::protools::testing
