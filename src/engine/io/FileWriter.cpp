/*
 * Runs file writes on one background thread and hands their results back through callbacks. Write
 * puts a job in queue_ and wakes Run, which takes jobs from the front, writes with the lock
 * released and leaves the callbacks in ended_. BeginFrame and Flush then run them on the calling
 * thread. mutex_ guards the queue, both flags and ended_.
 */
#include "engine/io/FileWriter.h"

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"

namespace engine {

// thread_ is declared last, so the mutex, conditions and queue exist before Run touches them.
FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Run returns only once queue_ is empty, so this join also waits for the writes still queued.
    thread_.join();
}

FileWriter* FileWriter::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Get<FileWriter>() : nullptr;
}

bool FileWriter::WriteOrQueue(std::filesystem::path path, std::string contents, Done done) {
    if (FileWriter* writer = Current()) {
        writer->Write(std::move(path), std::move(contents), std::move(done));
        return true;
    }
    const bool saved = AtomicFile::Write(path, contents);
    if (done) done(saved);
    return saved;
}

void FileWriter::SettleCurrent() {
    if (FileWriter* writer = Current()) writer->Settle();
}

void FileWriter::Write(std::filesystem::path path, std::string contents, Done done) {
    {
        std::lock_guard lock(mutex_);
        Job* waiting = nullptr;
        // A path has at most one job here: while one write of it is under way, a second is queued
        // and a third replaces the second.
        for (Job& job : queue_)
            if (job.path == path) waiting = &job;
        if (waiting) {
            // It has not begun: writing the older contents first would only cost another flush.
            waiting->contents = std::move(contents);
            if (done) waiting->done.push_back(std::move(done));
            return;
        }
        Job job{std::move(path), std::move(contents), {}};
        if (done) job.done.push_back(std::move(done));
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and everything is written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool saved = AtomicFile::Write(job.path, job.contents);
        lock.lock();
        busy_ = false;
        // Stored under the same lock that clears busy_, so once Settle returns the outcome is
        // there for Flush to report.
        if (!job.done.empty()) ended_.push_back({std::move(job.done), saved});
        if (queue_.empty()) idle_.notify_all();
    }
}

void FileWriter::Settle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FileWriter::Flush() {
    Settle();
    Report();
}

std::size_t FileWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void FileWriter::BeginFrame() { Report(); }

void FileWriter::Report() {
    std::vector<Outcome> ended;
    {
        std::lock_guard lock(mutex_);
        ended.swap(ended_);
    }
    // Outside the lock: an outcome may save again.
    for (Outcome& o : ended)
        for (Done& done : o.done) done(o.saved);
}

} // namespace engine
