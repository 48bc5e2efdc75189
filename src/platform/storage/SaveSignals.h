#pragma once

namespace qv {

// Makes the process's saves survive the signals a desktop sends. Called once at start, before
// the first save:
// - SIGXFSZ is ignored: a write past the file-size limit (ulimit -f) then fails with EFBIG,
//   like a full disk, and the save reports it and keeps the old file, instead of the process
//   dying with a temporary file left behind.
// - SIGHUP (the terminal closed) is handled as SIGTERM: the game finishes what it is saving
//   and ends cleanly. A SIGHUP the process was started to ignore (nohup) stays ignored.
void protectSavesFromSignals();

}  // namespace qv
