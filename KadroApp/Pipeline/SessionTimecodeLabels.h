#pragma once
// Timecode labels of an AAF's clock rewritten on the session's clock. The host places imported material
// at the real time of its timecode, so an AAF label names the session frame at that same real time:
// 01:00:00:00 of a 24-frame timecode running at 23.976 lies 3603.6 s from timecode zero, which a 25 fps
// session labels 01:00:03:15.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFPlacementCheck.h"

#include "KadroShared/Models/Settings/SessionData.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

class ProToolsSessionControlling;

class SessionTimecodeLabels {
public:
    // `source` is the AAF's clock; without it or a session rate labels stay as they are.
    SessionTimecodeLabels(std::optional<FrameRate> source, std::optional<FrameRate> session);
    // Asks the session for its timecode rate; an unreadable rate keeps labels as they are.
    static asio::awaitable<SessionTimecodeLabels> read(ProToolsSessionControlling& session,
                                                       std::optional<FrameRate> source);

    // The session label the AAF's start lands at under `with`'s timecode mapping: the mapped start, or the
    // session's start when relative values are kept; none for absolute values or an unreadable start.
    static asio::awaitable<std::optional<std::string>> startLanding(ProToolsSessionControlling& session,
                                                                    const SessionData& with);

    // The session's label of the real time `sourceLabel` names on the AAF's clock; the label itself when
    // it cannot be read or the clocks are the same.
    std::string label(const std::string& sourceLabel) const;
    // The session's clock; none when it could not be read.
    std::optional<FrameRate> sessionClock() const { return session_; }
    // The whole frames per second of the labels `label` gives.
    std::int64_t numbering() const;
    // The frame count of a label on the session's clock (the AAF's without a session rate), numbered as
    // that clock numbers (drop-frame or not, whichever separator the text uses); none for text that is no
    // label there.
    std::optional<std::int64_t> frames(const std::string& sessionLabel) const;
    // A label on the session's clock as the session writes it (";" before drop-frame frames); the text
    // itself when it is no label there.
    std::string written(const std::string& sessionLabel) const;
    // Where a point `samples` after the AAF's start (`aafStart` on its clock) lands in the session: with the
    // start mapped to the session label `mappedStart`, that real time after it; else at the real time its
    // label names. The label itself when it cannot be read.
    std::string landing(const std::string& aafStart, std::int64_t samples, std::int64_t sampleRate,
                        const std::optional<std::string>& mappedStart) const;

private:
    bool dropsFrames() const;
    // The clock labels are written on: the session's, else the AAF's.
    std::optional<FrameRate> labelClock() const;

    std::optional<FrameRate> source_;
    std::optional<FrameRate> session_;
};

} // namespace kadro
