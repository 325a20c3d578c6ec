#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// Collects per-frame figures of a run and writes the JSON summary of --report.
class RunReport {
public:
    RunReport() { frameCpuMs_.reserve(1 << 16); }
    void AddFrame(double cpuMs) { frameCpuMs_.push_back(static_cast<float>(cpuMs)); }
    size_t frames() const { return frameCpuMs_.size(); }

    // Game layers add their counters; each section is called once when the report is written.
    void AddSection(std::string name, std::function<nlohmann::ordered_json()> section);

    nlohmann::ordered_json Build(double simSeconds, double wallSeconds, int logErrors) const;
    bool Write(const std::string& path, double simSeconds, double wallSeconds, int logErrors) const;

    // Peak resident memory of this process so far, in MiB.
    static double PeakRssMb();
    // CPU time of the calling thread, in milliseconds.
    static double ThreadCpuMs();

private:
    std::vector<float> frameCpuMs_;
    std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> sections_;
};
