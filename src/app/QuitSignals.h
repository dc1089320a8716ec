#pragma once
// A termination signal (SIGTERM from a session ending or a package manager, SIGINT from Ctrl+C,
// SIGHUP from a closed terminal) is a request to quit like the leave dialog's: the frame loop ends
// after the frame it arrived in and the game writes what it counted before the process exits.

namespace sv {

/// Installs the handlers once, at start-up, before the frame loop runs.
void InstallQuitSignalHandlers();
/// The number of the first termination signal received, 0 while none has arrived. Any thread.
int QuitSignalReceived();

}  // namespace sv
