#include "app/RunReport.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <sys/resource.h>

#include <algorithm>
#include <ctime>

void RunReport::AddSection(std::string name, std::function<nlohmann::ordered_json()> section) {
    sections_.emplace_back(std::move(name), std::move(section));
}

namespace {

// min, median, p99 and max of `values` (zeros when there are none).
nlohmann::ordered_json Spread(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    auto at = [&](double q) -> double {
        if (values.empty()) return 0.0;
        const auto i = static_cast<size_t>(std::llround(q * static_cast<double>(values.size() - 1)));
        return values[std::min(i, values.size() - 1)];
    };
    return {{"min", at(0)}, {"median", at(0.5)}, {"p99", at(0.99)}, {"max", at(1)}};
}

} // namespace

nlohmann::ordered_json RunReport::Build(double simSeconds, double wallSeconds, int logErrors) const {
    nlohmann::ordered_json r;
    r["frames"] = frameCpuMs_.size();
    r["sim_seconds"] = simSeconds;
    r["wall_seconds"] = wallSeconds;
    r["first_frame_done_s"] = firstFrameDoneS_;
    r["frame_cpu_ms"] = Spread(frameCpuMs_);
    // The first frame of a run builds what the scene needs (buffers, the driver's code): its wall time
    // stands apart, and the spread and the stalls are of the frames after it.
    const std::vector<float> later(frameWallMs_.begin() + (frameWallMs_.empty() ? 0 : 1), frameWallMs_.end());
    nlohmann::ordered_json wall = Spread(later);
    wall["first"] = frameWallMs_.empty() ? 0.0 : frameWallMs_.front();
    r["frame_wall_ms"] = wall;
    r["slow_frames"] = std::count_if(later.begin(), later.end(), [](float ms) { return ms > kSlowFrameMs; });
    // The slowest later frames, slowest first, each with its number (the first frame is 1) and clock.
    std::vector<size_t> order;
    for (size_t i = 1; i < frameWallMs_.size(); ++i) order.push_back(i);
    const size_t listed = std::min(order.size(), kSlowestListed);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(listed), order.end(),
                      [&](size_t a, size_t b) { return frameWallMs_[a] > frameWallMs_[b]; });
    nlohmann::ordered_json slowest = nlohmann::ordered_json::array();
    for (size_t k = 0; k < listed; ++k)
        slowest.push_back({{"frame", order[k] + 1}, {"at_s", frameAtS_[order[k]]}, {"ms", frameWallMs_[order[k]]}});
    r["slowest_frames"] = slowest;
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
