#include "app/RunReport.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <sys/resource.h>

#include <algorithm>
#include <ctime>

void RunReport::AddSection(std::string name, std::function<nlohmann::ordered_json()> section) {
    sections_.emplace_back(std::move(name), std::move(section));
}

nlohmann::ordered_json RunReport::Build(double simSeconds, double wallSeconds, int logErrors) const {
    nlohmann::ordered_json r;
    r["frames"] = frameCpuMs_.size();
    r["sim_seconds"] = simSeconds;
    r["wall_seconds"] = wallSeconds;
    std::vector<float> sorted = frameCpuMs_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) -> double {
        if (sorted.empty()) return 0.0;
        size_t i = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(i, sorted.size() - 1)];
    };
    r["frame_cpu_ms"] = {{"min", at(0)}, {"median", at(0.5)}, {"p99", at(0.99)}, {"max", at(1)}};
    r["peak_rss_mb"] = PeakRssMb();
    r["log_errors"] = logErrors;
    for (auto& [name, section] : sections_) r[name] = section();
    return r;
}

bool RunReport::Write(const std::string& path, double simSeconds, double wallSeconds, int logErrors) const {
    std::string text = Build(simSeconds, wallSeconds, logErrors).dump(2) + "\n";
    if (!engine::AtomicFile::Write(path, text)) {
        engine::Log::Error("report could not be written to " + path);
        return false;
    }
    return true;
}

double RunReport::PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double RunReport::ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}
