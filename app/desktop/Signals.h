#pragma once

// SIGTERM, SIGINT and SIGHUP end a run the way closing the window does, in every
// mode: the frame loop stops after the current frame and the host's normal
// shutdown saves the record. A second signal during that shutdown ends the
// process at once, as an impatient Ctrl-C should.

/// Installs the handlers; call before SDL starts, so SDL keeps ours.
void installStopSignals();
/// True once SIGTERM, SIGINT or SIGHUP arrived.
bool stopRequested();
/// "SIGTERM", "SIGINT" or "SIGHUP" for the signal that arrived, "" before any.
const char* stopSignalName();
