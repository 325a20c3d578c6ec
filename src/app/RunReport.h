#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// Collects per-frame figures of a run and writes the JSON summary of --report.
class RunReport {
public:
    RunReport() {
        frameCpuMs_.reserve(1 << 16);
        frameWallMs_.reserve(1 << 16);
        frameAtS_.reserve(1 << 16);
    }
    // The main thread's CPU time of a frame and its wall time (which includes waiting for the picture);
    // `atSeconds` is the run's clock when the frame began, to find the slowest frames again.
    void AddFrame(double cpuMs, double wallMs, double atSeconds = 0) {
        frameCpuMs_.push_back(static_cast<float>(cpuMs));
        frameWallMs_.push_back(static_cast<float>(wallMs));
        frameAtS_.push_back(static_cast<float>(atSeconds));
    }
    size_t frames() const { return frameCpuMs_.size(); }
    // Seconds from the start of the run (window, engine, first scene) to the end of its first frame.
    void SetFirstFrameDone(double seconds) { firstFrameDoneS_ = seconds; }

    // Game layers add their counters; each section is called once when the report is written.
    void AddSection(std::string name, std::function<nlohmann::ordered_json()> section);

    nlohmann::ordered_json Build(double simSeconds, double wallSeconds, int logErrors) const;
    [[nodiscard]] bool Write(const std::string& path, double simSeconds, double wallSeconds, int logErrors) const;

    // A frame after the first taking longer than this counts as a stall ("slow_frames").
    static constexpr double kSlowFrameMs = 50;
    // How many of the slowest frames after the first are listed ("slowest_frames").
    static constexpr size_t kSlowestListed = 5;

    // Peak resident memory of this process so far, in MiB.
    static double PeakRssMb();
    // CPU time of the calling thread, in milliseconds.
    static double ThreadCpuMs();

private:
    std::vector<float> frameCpuMs_;
    std::vector<float> frameWallMs_;
    std::vector<float> frameAtS_;
    double firstFrameDoneS_ = 0;
    std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> sections_;
};
