// Timecode cells as the exports write them (two digits a field, hundredths or not) must read as the
// same label written another way does.
#include "NorviProToolsKit/SessionText/SessionTextTimes.h"

#include <gtest/gtest.h>

#include <string>

using norvi::protools::SessionTextTimes;

TEST(SessionTextTimes, ExportWidthTimecodeReadsAsTheSameLabelWrittenOtherwise) {
    struct Session {
        const char* format;
        const char* start;
    };
    const Session sessions[] = {{"29.97 Drop Frame", "00:59:00;00"}, {"29.97 Frame", "01:00:00:00"},
                                {"25 Frame", "00:00:00:00"},         {"23.976 Frame", "23:59:00:00"},
                                {"59.94 Drop Frame", "00:00:00;00"}, {"30 Frame", "00:00:10:00"}};
    // Each cell, and the same label with a one-digit hour and padding, which takes the general path.
    const char* cells[] = {"01:00:00:00",    "01:00:00;00",    "00:01:00;02", "00:10:00;00", "00:01:00:01",
                           "00:00:01:00.50", "00:00:01;29.99", "09:59:59:23", "00:00:00:00", "00:09:00;02",
                           "00:19:59;29",    "00:20:00;00",    "00:00:59:29", "00:58:59;29.01"};
    for (const auto& session : sessions) {
        const SessionTextTimes times("48000", session.format, session.start);
        for (const std::string cell : cells) {
            SCOPED_TRACE(std::string(session.format) + " " + cell);
            const auto general = " " + cell.substr(1) + "\t";
            EXPECT_EQ(times.position(cell), times.position(general));
            EXPECT_EQ(times.duration(cell), times.duration(general));
        }
    }
    // Fields out of their ranges, and a frame number drop frame skips, read as no time.
    const SessionTextTimes drop("48000", "29.97 Drop Frame", "00:00:00;00");
    for (const char* cell : {"00:01:00;00", "00:01:00:01", "00:60:00:00", "00:00:60:00", "00:00:00:30",
                             "00:00:00:00.5x", "00:00:00:00,50", "0a:00:00:00"})
        EXPECT_EQ(drop.position(cell), std::nullopt) << cell;
    EXPECT_EQ(drop.position("00:01:00;02"), 2882880);    // 1800 frames of 1001/30000 s at 48 kHz
    EXPECT_EQ(drop.duration("00:00:01:00.50"), 48849); // 30.5 frames
}

TEST(SessionTextTimes, TextsThatAreNoTimeReadAsNone) {
    // A start without ":" in a drop-frame session is no label (its marking once wrote out of bounds).
    const SessionTextTimes dotted("48000", "29.97 Drop Frame", "1.2.3.4");
    const SessionTextTimes zero("48000", "29.97 Drop Frame", "00:00:00;00");
    EXPECT_EQ(dotted.position("00:00:01;00"), zero.position("00:00:01;00"));
    // Seconds that are not a number.
    EXPECT_EQ(zero.position("1:nan"), std::nullopt);
    EXPECT_EQ(zero.position("0:05.5"), 264000);
}
