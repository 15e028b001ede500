#pragma once

namespace standin {

class StandInHost;

// The commands the stand-in's session answers, joined to the host's handler table.
void installSessionCommands(StandInHost& host);

// Each command area's share of them.
void installSessionFileCommands(StandInHost& host);
void installTrackCommands(StandInHost& host);
void installClipCommands(StandInHost& host);
void installImportExportCommands(StandInHost& host);
void installEventCommands(StandInHost& host);
void installSessionInfoTextCommands(StandInHost& host);
void installRawScriptingCommands(StandInHost& host);

} // namespace standin
