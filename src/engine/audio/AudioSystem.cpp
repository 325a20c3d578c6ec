/*
 * Runs a fixed pool of voices and mirrors them onto OpenAL sources where a device provides them.
 * StartVoice just fills a slot; the next Render refreshes its parameters in ApplyVoice, uploads
 * the clip if needed and starts the AL source. BeginFrame moves the play heads and frees voices
 * that reached their end. Sources refer to voices by index and generation, so a handle to a freed
 * slot stops resolving. OpenDevice and CloseDevice bracket the lifetime of the context, its AL
 * sources and the uploaded buffers.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// OpenAL is right-handed with -z forward; our world is left-handed with +z forward. Flipping z maps one
// onto the other and keeps +x on the right.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The listener's AL gain never goes fully to 0, so sources that ignore the listener volume can still
// compensate for it; the others are scaled down to the true volume.
constexpr float kListenerGainFloor = 1e-3f;

// Raising the far limit to at least the near one turns a reversed range into a plain cut-off and
// keeps the division from seeing zero. With minDistance 10, maxDistance 110, blend 0.5 and
// distance 60, linear is 0.5 and the result is 1 - 0.5 * 0.5 = 0.75.
float DistanceGain(const AudioSource& s, float distance) {
    float lo = std::max(0.f, s.minDistance);
    float hi = std::max(lo, s.maxDistance);
    float linear = distance <= lo ? 1.f : (distance >= hi ? 0.f : 1.f - (distance - lo) / (hi - lo));
    float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    return 1.f + (linear - 1.f) * blend;
}

} // namespace

AudioSystem::AudioSystem(AudioSystemOptions options) : options_(options) {
    if (current_) Log::Warning("audio: a second AudioSystem was created; the new one takes over");
    current_ = this;
    options_.voices = std::clamp(options_.voices, 1, 256);
    // Sized before OpenDevice, which gives each slot its AL source, and not resized afterwards, so
    // voice indices and pointers stay valid.
    voices_.resize(static_cast<size_t>(options_.voices));
    uploaded_.reserve(64);
    OpenDevice();
}

AudioSystem::~AudioSystem() {
    // Sources outlive us only during odd teardown orders; cut their links so they see "not playing".
    for (Voice& v : voices_)
        if (v.active) Release(v);
    CloseDevice();
    // A newer system may already have taken over; its registration must survive our destruction.
    if (current_ == this) current_ = nullptr;
}

bool AudioSystem::OpenDevice() {
    Engine* engine = Engine::CurrentOrNull();
    bool headless = options_.headless || (engine && engine->headless());
    if (headless && !options_.loopback) {
        Log::Debug("audio: headless, no device");
        return false;
    }

    // Zero-terminated key and value pairs. Stereo float must match what RenderLoopback promises
    // its callers.
    ALCint loopAttrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          options_.loopbackRate,
                          0};
    // The loopback functions belong to an extension, so they are looked up at run time; device_ is
    // set only once both have been found.
    auto openLoopback = [&]() -> bool {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) return false;
        device_ = open(nullptr);
        if (!device_) return false;
        renderSamples_ = reinterpret_cast<void*>(render);
        return true;
    };

    const ALCint* attrs = nullptr;
    if (options_.loopback) {
        if (!openLoopback()) {
            Log::Warning("audio: no loopback device; sounds are silent");
            return false;
        }
        kind_ = DeviceKind::Loopback;
        attrs = loopAttrs;
    } else if ((device_ = alcOpenDevice(nullptr))) {
        kind_ = DeviceKind::Default;
    } else {
        // Without a sound card OpenAL's null driver is out of reach once the library has picked its back
        // end (ALSOFT_DRIVERS is read on the first call), so a loopback device nobody renders stands in:
        // sources, buffers and parameters all exist, nothing is heard.
        if (!openLoopback()) {
            Log::Warning("audio: no sound device; sounds are silent");
            return false;
        }
        Log::Warning("audio: no sound device; using a silent one");
        kind_ = DeviceKind::Silent;
        attrs = loopAttrs;
    }

    context_ = alcCreateContext(device_, attrs);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        Log::Warning("audio: could not create a context; sounds are silent");
        // Also closes a device that opened without a usable context, leaving the system in the
        // same state as having no device.
        CloseDevice();
        return false;
    }
    token_ = std::make_shared<int>(0);
    alDistanceModel(AL_NONE); // falloff is ours (DistanceGain)
    // Clears any earlier error so that the check in the loop reports on alGenSources alone.
    alGetError();
    for (Voice& v : voices_) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break; // the device has fewer sources: the rest stay virtual
        // The default maximum of 1 would clamp the boost ApplyVoice gives to sources that ignore
        // the listener volume, which reaches 1 / 0.001 = 1000.
        alSourcef(s, AL_MAX_GAIN, 1.f / kListenerGainFloor);
        v.source = s;
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("audio: device '") + (name ? name : "?") + "'");
    return true;
}

// Tears down in dependency order: sources let go of their buffers first, because OpenAL refuses to
// delete a buffer still attached to one, then come the buffers, the context and the device.
// Members that were never set are skipped, so it also serves a half-finished OpenDevice.
void AudioSystem::CloseDevice() {
    if (context_) {
        for (Voice& v : voices_) {
            if (v.source == 0) continue;
            ALuint s = v.source;
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
            alDeleteSources(1, &s);
            v.source = 0;
        }
        for (auto& weak : uploaded_) {
            // The list holds weak references, so clips that are already gone are passed over.
            if (auto clip = weak.lock(); clip && clip->buffer_ != 0) {
                ALuint b = clip->buffer_;
                alDeleteBuffers(1, &b);
                clip->buffer_ = 0;
                clip->bufferOwner_.reset();
            }
        }
        uploaded_.clear();
        token_.reset();
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) alcCloseDevice(device_);
    device_ = nullptr;
    renderSamples_ = nullptr;
    kind_ = DeviceKind::None;
}

int AudioSystem::activeVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

int AudioSystem::deviceVoicesPlaying() const {
    if (!context_) return 0;
    int n = 0;
    for (const Voice& v : voices_) {
        if (v.source == 0) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

void AudioSystem::Preload(const std::shared_ptr<AudioClip>& clip) {
    if (context_ && clip) clip->Prepare();
}

bool AudioSystem::RenderLoopback(float* out, int frames) {
    if (kind_ != DeviceKind::Loopback || !renderSamples_ || frames <= 0) return false;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(device_, out, frames);
    return true;
}

// Returns the clip's AL buffer, creating it on first use, or 0 when there is no context, no
// samples yet or an AL error. The caller then leaves the voice without device sound.
unsigned int AudioSystem::Upload(AudioClip& clip, const std::shared_ptr<AudioClip>& shared) {
    if (!context_ || clip.sampleCount() == 0 || !clip.ready()) return 0;
    // A buffer name is only meaningful in the context that made it; the token comparison rejects
    // one left from another context.
    if (clip.buffer_ != 0 && clip.bufferOwner_.lock() == token_) return clip.buffer_;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& pcm = clip.samples();
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.frequency_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        Log::Error("audio: could not upload clip '" + clip.name_ + "'");
        return 0;
    }
    clip.buffer_ = b;
    clip.bufferOwner_ = token_;
    // Dropping expired entries at each new upload keeps the list from growing as clips come and
    // go.
    std::erase_if(uploaded_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    uploaded_.push_back(shared);
    return b;
}

// Resolves a handle only while its voice is active and of the same generation. If {3, 7} was
// handed out and slot 3 is released, the slot moves to generation 8 and the old handle gives
// nullptr, even after the slot is reused.
AudioSystem::Voice* AudioSystem::Get(Handle h) {
    if (h.index < 0 || h.index >= static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<size_t>(h.index)];
    return v.active && v.generation == h.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Get(Handle h) const { return const_cast<AudioSystem*>(this)->Get(h); }

// Returns a free slot index, or -1 when every voice is a main one.
int AudioSystem::AcquireVoice() {
    int best = -1;
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i)
        if (!voices_[static_cast<size_t>(i)].active) return i;
    // Pool exhausted: cut the quietest one-shot, the oldest among equals. Clips and loops are never cut.
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        const Voice& v = voices_[static_cast<size_t>(i)];
        if (!v.oneShot) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const Voice& b = voices_[static_cast<size_t>(best)];
        // Gains within 1e-6 count as equal, and the lower serial then wins. Among gains 0.5, 0.2
        // and 0.2 with serials 4, 9 and 6, the voice with serial 6 is cut.
        if (v.gain < b.gain - 1e-6f || (std::fabs(v.gain - b.gain) <= 1e-6f && v.serial < b.serial)) best = i;
    }
    if (best >= 0) Release(voices_[static_cast<size_t>(best)]);
    return best;
}

// Frees the slot but keeps its AL source for the next user. Detaching the buffer lets the clip's
// buffer be deleted later.
void AudioSystem::Release(Voice& v) {
    if (v.source != 0 && context_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    // Only a main voice is recorded in its owner; ending a one-shot must not clear the handle of
    // the clip playing beside it.
    if (!v.oneShot && v.owner) v.owner->voice_ = {};
    v.clip.reset();
    v.owner = nullptr;
    v.active = false;
    v.paused = false;
    v.pendingStart = false;
    ++v.generation;
}

// Fills a slot without starting the device; ApplyVoice does that at the next Render. Needs a
// non-null clip, which the callers in AudioSource check first.
AudioSystem::Handle AudioSystem::StartVoice(AudioSource& owner, Handle reuse, const std::shared_ptr<AudioClip>& clip,
                                            bool oneShot, float volumeScale, float startSeconds) {
    int index = -1;
    if (Voice* v = Get(reuse)) {
        // A restart keeps the slot and its generation, so the owner's handle stays valid.
        if (v->source != 0) alSourceStop(v->source);
        index = reuse.index;
    } else {
        index = AcquireVoice();
    }
    if (index < 0) {
        Log::Warning("audio: all " + std::to_string(voices_.size()) + " voices busy; '" + clip->name() + "' on '" +
                     owner.gameObject().name() + "' not played");
        return {};
    }
    Voice& v = voices_[static_cast<size_t>(index)];
    v.active = true;
    v.owner = &owner;
    v.clip = clip;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.pitch = std::max(0.f, owner.pitch);
    // An estimate without distance falloff, so AcquireVoice can rank this voice before its first
    // Render.
    v.gain = owner.mute ? 0.f : owner.volume * volumeScale;
    v.head = std::clamp(static_cast<double>(startSeconds), 0.0, static_cast<double>(clip->length()));
    v.serial = nextSerial_++;
    v.paused = false;
    v.pendingStart = true;
    return {index, v.generation};
}

void AudioSystem::StopOwner(AudioSource& owner) {
    for (Voice& v : voices_)
        if (v.active && v.owner == &owner) Release(v);
    owner.voice_ = {};
}

void AudioSystem::PauseOwner(AudioSource& owner, bool paused) {
    for (Voice& v : voices_) {
        // Voices already in the wanted state are skipped, since alSourcePlay on a playing source
        // would restart it from the beginning.
        if (!v.active || v.owner != &owner || v.paused == paused) continue;
        v.paused = paused;
        // A voice still waiting to start needs only the flag, which ApplyVoice reads when it
        // starts the source.
        if (v.source == 0 || v.pendingStart) continue;
        if (paused)
            alSourcePause(v.source);
        else
            alSourcePlay(v.source);
    }
}

bool AudioSystem::OwnerPlaying(const AudioSource& owner, Handle main) const {
    // A main voice whose clip was swapped counts as stopped at once, before the next Render
    // releases it.
    if (const Voice* v = Get(main); v && !v->paused && v->clip == owner.clip) return true;
    for (const Voice& v : voices_)
        if (v.active && v.oneShot && v.owner == &owner && !v.paused) return true;
    return false;
}

void AudioSystem::SetVoiceTime(Handle h, float seconds) {
    Voice* v = Get(h);
    if (!v) return;
    v->head = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
    // A pending voice gets its offset from the head when ApplyVoice starts it.
    if (v->source != 0 && !v->pendingStart) alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(v->head));
}

void AudioSystem::BeginFrame() {
    const double dt = Time::unscaledDeltaTime();
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        const double length = v.clip->length();
        v.head += dt * v.pitch;
        // Requiring a positive length keeps fmod from dividing by zero; an empty clip is released
        // even with loop set. For a 2 s clip, a head at 1.9 advancing by 0.2 wraps to 0.1 when
        // looping and ends otherwise.
        bool looping = !v.oneShot && v.owner && v.owner->loop && length > 0;
        if (looping)
            v.head = std::fmod(v.head, length);
        else if (v.head >= length - 1e-9)
            Release(v);
    }
}

// Copies the owner's current settings to the voice and its AL source. Pitch and gain are stored
// even without a source, because BeginFrame and AcquireVoice depend on them.
void AudioSystem::ApplyVoice(Voice& v, const Transform* listener, float listenerGainApplied) {
    AudioSource& s = *v.owner;
    if (!v.oneShot && s.clip != v.clip) { // the clip was swapped under a playing source
        Release(v);
        return;
    }
    float distance = 0;
    Vector3 position = s.transform().position();
    if (s.spatialBlend > 0) distance = glm::length(position - (listener ? listener->position() : Vector3(0)));
    v.pitch = std::max(0.f, s.pitch);
    float volume = s.mute ? 0.f : std::max(0.f, s.volume) * v.volumeScale * DistanceGain(s, distance);
    v.gain = volume;
    if (v.source == 0) return;

    const float listenerVolume = AudioListener::volume();
    // AL multiplies source gain by listener gain, so this divides the applied value back out. At
    // volume 0 the listener sits at 0.001: an ignoring source gets 1000 and is heard at full
    // level, while the others get 0.
    const float compensation =
        s.ignoreListenerVolume ? 1.f / listenerGainApplied : listenerVolume / listenerGainApplied;
    const ALuint src = v.source;
    alSourcef(src, AL_GAIN, volume * compensation);
    // OpenAL's pitch range excludes 0, so the source creeps along while the play head, using
    // v.pitch, truly stands still.
    alSourcef(src, AL_PITCH, std::max(v.pitch, 1e-4f));
    alSourcei(src, AL_LOOPING, !v.oneShot && s.loop ? AL_TRUE : AL_FALSE);
    if (s.spatialBlend >= 0.5f) {
        ALfloat p[3];
        ToAl(position, p);
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(src, AL_POSITION, p);
    } else {
        // A position of zero relative to the listener keeps the sound centred wherever the
        // listener goes.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
    }
    if (v.pendingStart) {
        // A deferred clip starts once its samples are made, where its play head has got to by then.
        if (!v.clip->ready()) {
            v.clip->Prepare();
            return;
        }
        // Cleared before the upload, so a failed one is not retried every frame and the voice runs
        // out on its play head alone.
        v.pendingStart = false;
        ALuint buffer = Upload(*v.clip, v.clip);
        if (buffer == 0) return; // stays virtual
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        // The offset applies to the attached buffer, so it follows AL_BUFFER and precedes the play
        // call.
        alSourcef(src, AL_SEC_OFFSET, static_cast<float>(v.head));
        if (!v.paused) alSourcePlay(src);
    }
}

void AudioSystem::Render() {
    const Transform* listener = nullptr;
    if (AudioListener* l = AudioListener::Active()) listener = &l->transform();
    const float listenerGain = std::max(AudioListener::volume(), kListenerGainFloor);
    if (context_) {
        // The stored gain starts at -1, which no real gain equals, so the first Render with a
        // device sends it.
        if (listenerGain != appliedListenerGain_) {
            alListenerf(AL_GAIN, listenerGain);
            appliedListenerGain_ = listenerGain;
        }
        ALfloat pos[3] = {0, 0, 0};
        // Forward vector, then up: our +z forward after the flip in ToAl, used when no listener is
        // enabled.
        ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
        if (listener) {
            ToAl(listener->position(), pos);
            ToAl(listener->forward(), orientation);
            ToAl(listener->up(), orientation + 3);
        }
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    for (Voice& v : voices_)
        if (v.active && v.owner) ApplyVoice(v, listener, listenerGain);
}

} // namespace engine
