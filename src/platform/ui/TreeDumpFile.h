#pragma once

#include <memory>
#include <optional>
#include <string>

namespace qv {
class StoreWriter;
}

namespace qv::view {

// The file the element tree is dumped to (QUORVALE_UI_TREE) for the tools that drive the
// game. Each version is written whole through the storage layer's atomic writer, so a reader
// never sees half a tree. With a store writer the write (and its flushes to disk) runs on the
// writer's thread, never in a frame: versions are written in the order given, and one still
// waiting is replaced by a newer one, so the latest always wins. Without one it is written in
// the call (tests, the lab's still screens).
//
// A failure is said once on stderr until a write succeeds again. Main thread only; a write
// still queued outlives this object.
class TreeDumpFile {
public:
    TreeDumpFile(std::string path, StoreWriter* writer);

    void write(std::string json);
    // Why the last write that ran failed; none when it succeeded (or none has run).
    std::optional<std::string> error() const;

private:
    struct Outcome;
    std::string path_;
    StoreWriter* writer_;
    std::shared_ptr<Outcome> outcome_;
};

}  // namespace qv::view
