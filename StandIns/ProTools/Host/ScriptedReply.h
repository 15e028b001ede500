#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace standin {

// A gRPC failure in place of a reply.
struct GrpcFailure {
    int code = 14; // grpc::StatusCode
    std::string message;
};

// One reply a test scripts for a command, in place of the stand-in's own answer.
struct ScriptedReply {
    int status = 3;         // the task status number; any number, also outside the known ones
    bool withHeader = true; // false: the reply carries no header at all
    std::string body;       // the reply body text
    std::string errorJSON;  // the error text
    int progress = 0;
    std::chrono::milliseconds delay{0}; // waited before answering
    std::function<bool()> holdUntil{};  // then, when set, polled until it holds (or the call ends)
    std::optional<GrpcFailure> failure; // the call fails instead of answering
    std::size_t padBodyTo = 0;          // the body grows to this many bytes (a JSON object with filler)
    bool hostAnswers = false; // the host acts and answers as its own at once, given after the delay and hold

    // An error list of one entry.
    static ScriptedReply error(std::string type, std::string message, bool isWarning = false, int status = 4);
    // A completed reply whose error list holds warnings only.
    static ScriptedReply warnings(std::initializer_list<std::string> messages);
};

} // namespace standin
