/*
 * Adds a sink to the engine's log on construction and removes it on destruction, keeping a copy of
 * each line and its level in between. The sink and the readers share one list under a mutex, so a
 * test can read while another thread logs.
 */
#pragma once
#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

// Records every log line written while it lives, for assertions on log texts.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            // The text arrives as a view that does not own its characters, so it is copied into a
            // string of its own.
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    // A copy would share id_, and its destructor would remove the sink that still serves the
    // original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        // Returns a copy, so the caller can walk through it without holding the lock.
        return lines_;
    }
    // True when some line at `level` (or any level when omitted) contains `fragment`.
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    bool Contains(engine::LogLevel level, const std::string& fragment) const {
        std::lock_guard lock(mutex_);
        for (auto& l : lines_)
            if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line that contains the fragment twice adds one.
    int Count(const std::string& fragment) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& l : lines_)
            if (l.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    int Errors() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& l : lines_)
            if (l.level == engine::LogLevel::Error) ++n;
        return n;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_ = 0;
};
