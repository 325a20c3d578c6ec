#pragma once
#include "engine/core/Subsystem.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Takes the game's saves off the frame: each write (AtomicFile::Write, with its flushes) runs on a
// thread of its own, and its outcome is handed back on the main thread at the start of a later frame,
// so nothing is reported saved before the file and its folder are flushed.
// - Writes of one file are carried out in the order they were asked for. A write of a file that is
//   still waiting (not yet begun) takes the waiting one's place: the newest contents win, and each
//   caller of the two hears the outcome of the write that carried its contents or newer ones.
// - Nothing queued is lost on a normal exit: the writer finishes every write before it goes (the
//   engine destroys its subsystems after the world, so the saves of objects going with the world are
//   among them). Outcomes still unreported then are dropped; failures are in the log.
// Write, Settle and Pending may be called from any thread but the writer's own; Flush and BeginFrame
// from the main thread.
class FileWriter : public Subsystem {
public:
    // Told whether the file now holds the contents (or newer ones of a later write).
    using Done = std::function<void(bool saved)>;

    FileWriter();
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // The running engine's writer; null when there is no engine or it has none (then files are
    // written at once by whoever saves).
    static FileWriter* Current();

    // Writes `contents` to `path` on the running engine's writer when there is one (true: queued, and
    // `done` runs at a later frame), else at once (the result, and `done` has run). The folder must exist.
    static bool WriteOrQueue(std::filesystem::path path, std::string contents, Done done = {});
    // Waits for the running engine's writer, if any (see Settle).
    static void SettleCurrent();

    // Queues a write of `contents` to `path`; `done` (may be empty) runs on the main thread once it
    // has ended. The folder must exist.
    void Write(std::filesystem::path path, std::string contents, Done done = {});
    // Waits until every write queued so far has ended, then reports their outcomes.
    void Flush();
    // Waits until every write queued so far has ended; their outcomes wait for the next frame (or
    // Flush). For whoever reads or moves a file that may be being written.
    void Settle();
    // Writes queued or under way.
    std::size_t Pending() const;
    // Reports the outcomes of the writes that have ended since the last frame.
    void BeginFrame() override;

private:
    struct Job {
        std::filesystem::path path;
        std::string contents;
        std::vector<Done> done;
    };
    struct Outcome {
        std::vector<Done> done;
        bool saved = false;
    };
    void Run();
    void Report();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<Outcome> ended_;
    std::thread thread_;
};

} // namespace engine
