/*
 * Filters messages by level for stderr and passes them to the registered sinks, all against the
 * one LogState that State() hands out. Its mutex guards the level, the sink list and the id
 * counter, and stays held through printing and the sink calls, so messages from several threads go
 * out one at a time. The error count is atomic and needs no lock.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::atomic<int> errors{0};
    int nextSink = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    // Built on first use, so logging during another file's static initialisation finds it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Off: break;
    }
    return "";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Counted ahead of the level test, so errors that stderr does not show still count.
    if (level == LogLevel::Error) s.errors.fetch_add(1);
    std::lock_guard lock(s.mutex);
    // Off ranks above Error, so setting it silences stderr. A message sent with level Off is not
    // printed either, but sinks receive it.
    if (level >= s.level && level != LogLevel::Off) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

// The match is exact and case-sensitive; out keeps its value when nothing matches.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error},
                                                                  {"off", LogLevel::Off}};
    for (auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

int Log::ErrorCount() { return State().errors.load(); }
void Log::ResetCounts() { State().errors.store(0); }

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1, and removing a sink does not free its id for reuse.
    int id = State().nextSink++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](auto& entry) { return entry.first == id; });
}

} // namespace engine
