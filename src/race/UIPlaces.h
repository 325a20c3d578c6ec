#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine {
class TextMesh;
}

// The place-name label of the race HUD. The last one created is the process-wide `singleton`.
// Its fade parameter "fade" works like an animator boolean: false fades the label in, true fades it out
// once the name has been readable for holdSeconds (the place volumes can be short at speed).
class UIPlaces : public engine::Component {
public:
    static UIPlaces* singleton() { return singleton_.get(); }

    const std::string& text() const;
    void setText(std::string_view text);
    // Animator-style parameters; only "fade" is known.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    float alpha() const { return alpha_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Ref<engine::TextMesh> place;  // the label's text; taken from the same object when not set
    engine::Ref<engine::TextMesh> shadow; // optional dark copy behind it, kept in step
    float fadeSeconds = 0.6f;             // real seconds for a full fade in or out
    float holdSeconds = 2.0f;             // a name stays fully shown at least this long before it fades out

private:
    void ApplyAlpha();

    static inline engine::Ref<UIPlaces> singleton_;
    bool fade_ = true;
    float alpha_ = 0;
    float shownFor_ = 0; // real seconds at full alpha since the last fade-in
};
