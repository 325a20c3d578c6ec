#pragma once
#include "engine/core/Subsystem.h"

#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

struct AudioSystemOptions {
    // No device at all: sources keep their state silently. The engine's headless mode implies it.
    bool headless = false;
    // Opens an ALC_SOFT_loopback device that mixes only when RenderLoopback is called (tests, capture).
    // Honoured even when the engine runs headless.
    bool loopback = false;
    int loopbackRate = 48000;
    // AL sources in the pool, shared by looping sources and one-shots.
    int voices = 32;
};

// Mixes every AudioSource through OpenAL Soft. Opens the default device, or a silent one when there is
// no sound card, or runs with no device at all; the game never sees the difference, because each voice
// keeps a virtual play head advanced by real frame time x pitch, and that head, not the device, decides
// when a sound has ended. Voices come from a fixed pool; when it runs dry the quietest (then oldest)
// one-shot is cut. Distance falloff is computed here, not by OpenAL, so it is the same with or without
// a device.
class AudioSystem : public Subsystem {
public:
    enum class DeviceKind { None, Default, Silent, Loopback };

    explicit AudioSystem(AudioSystemOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The live audio system, nullptr when none was added.
    static AudioSystem* Current() { return current_; }

    DeviceKind deviceKind() const { return kind_; }
    bool hasDevice() const { return context_ != nullptr; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int activeVoiceCount() const;
    // Voices the device is mixing right now (AL_PLAYING); 0 without a device. For diagnostics and tests.
    int deviceVoicesPlaying() const;

    // Mixes `frames` interleaved stereo float frames into `out` (2 * frames floats).
    // False (and `out` untouched) unless this system opened a loopback device.
    bool RenderLoopback(float* out, int frames);
    int loopbackRate() const { return kind_ == DeviceKind::Loopback ? options_.loopbackRate : 0; }

    // Has a deferred clip's samples made on a worker thread now, ahead of its first play, when there is a
    // device to play it; nothing without one (a run without sound never makes them).
    void Preload(const std::shared_ptr<AudioClip>& clip);

    // Advances play heads by the frame's unscaled time and retires finished voices.
    void BeginFrame() override;
    // Moves the listener, pushes every voice's gain, pitch and position, starts new voices.
    void Render() override;

private:
    friend class AudioSource;
    struct Voice {
        unsigned int source = 0; // AL source; 0 when there is no device
        std::shared_ptr<AudioClip> clip;
        AudioSource* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint64_t serial = 0; // start order, to cut the oldest first
        double head = 0;          // seconds into the clip
        float volumeScale = 1;
        float gain = 0; // last effective gain, to cut the quietest first
        float pitch = 1;
        bool active = false;
        bool oneShot = false;
        bool paused = false;
        bool pendingStart = false; // AL source starts at the next Render, with its parameters set
    };
    struct Handle {
        int index = -1;
        std::uint32_t generation = 0;
    };

    // AudioSource's side. A main voice (not a one-shot) is reused by its owner across Play calls.
    Handle StartVoice(AudioSource& owner, Handle reuse, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                      float volumeScale, float startSeconds);
    Voice* Get(Handle h);
    const Voice* Get(Handle h) const;
    void StopOwner(AudioSource& owner);
    void PauseOwner(AudioSource& owner, bool paused);
    bool OwnerPlaying(const AudioSource& owner, Handle main) const;
    void SetVoiceTime(Handle h, float seconds);

    bool OpenDevice();
    void CloseDevice();
    int AcquireVoice();
    void Release(Voice& v);
    void ApplyVoice(Voice& v, const class Transform* listener, float listenerGainApplied);
    unsigned int Upload(AudioClip& clip, const std::shared_ptr<AudioClip>& shared);

    static inline AudioSystem* current_ = nullptr;
    AudioSystemOptions options_;
    DeviceKind kind_ = DeviceKind::None;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    void* renderSamples_ = nullptr; // alcRenderSamplesSOFT of a loopback device
    std::shared_ptr<int> token_;    // alive while the context is; clips check it before freeing buffers
    std::vector<std::weak_ptr<AudioClip>> uploaded_;
    std::vector<Voice> voices_;
    std::uint64_t nextSerial_ = 1;
    float appliedListenerGain_ = -1;
};

} // namespace engine
