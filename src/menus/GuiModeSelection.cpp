/*
 * Lets the player choose one-way, two-way or race mode and moves on to the time-of-day screen
 * after a short delay. The action depends on the object a touch ends on, while _ObjectPressed
 * separately tracks what it began on. An open popup takes the first back press, and Update keeps
 * the screen's scale in step with the window.
 */
#include "menus/GuiModeSelection.h"

#include "engine/core/GameObject.h"
#include "race/Configuration.h"

namespace {
// Compared with a squared length, so it stands for a difference of about 0.00001. A change of
// 0.001 in the x factor squares to 0.000001 and counts; a rounding error of 0.000001 does not.
constexpr float kEpsilon = 9.9999994e-11f;
}

void GuiModeSelection::Start() {
    ScaleScreen();
    // Read after ScaleScreen, so that Update compares with the scale really applied.
    actualRatio = transform().localScale();
    // Keys and pad start on the mode chosen last.
    const eGameMode mode = Configuration::Instance()->getGameMode();
    // A mode other than Race or TwoWay falls through to the one-way button.
    FocusOn(mode == eGameMode::Race     ? _button_Race.get()
            : mode == eGameMode::TwoWay ? _button_TwoWay.get()
                                        : _button_OneWay.get());
}

void GuiModeSelection::Update() {
    MenuScreen::Update();
    // Follows changes of the window's proportions.
    const engine::Vector3 wanted(Configuration::Instance()->getScaleXFactor(), 1.f, 1.f);
    const engine::Vector3 d = wanted - actualRatio;
    if (glm::dot(d, d) >= kEpsilon) {
        transform().setLocalScale(wanted);
        actualRatio = wanted;
    }
}

void GuiModeSelection::Back() {
    if (_ratePopUp && _ratePopUp->activeSelf()) {
        ClosePopup();
        return;
    }
    LoadScene("SceneCarSelection");
}

// The popup and the mode buttons take turns: hiding the first brings back the second.
void GuiModeSelection::ClosePopup() {
    if (_ratePopUp) _ratePopUp->SetActive(false);
    if (_modeButtons) _modeButtons->SetActive(true);
}

bool GuiModeSelection::IsScreenButton(const engine::GameObject* go) const {
    return go == _button_Back.get() || go == _button_OneWay.get() || go == _button_TwoWay.get() ||
           go == _button_Race.get() || go == _button_Yes.get() || go == _button_No.get();
}

void GuiModeSelection::OnTouchBegan(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    if (hit->name() == "btn_back" && hit->transform().parent())
        _ObjectPressed = &hit->transform().parent()->gameObject();
    else if (IsScreenButton(hit))
        _ObjectPressed = hit;
}

void GuiModeSelection::OnTouchMoved(engine::GameObject* hit, engine::Vector2) {
    if (!_ObjectPressed) return;
    const engine::Transform* parent = hit ? hit->transform().parent() : nullptr;
    // The press is dropped when the finger is over nothing or over an object whose parent has
    // another name. An object without a parent leaves it as it was.
    if (!hit || (parent && parent->gameObject().name() != _ObjectPressed->name())) _ObjectPressed.reset();
}

void GuiModeSelection::ChooseLater(eGameMode mode) {
    // The mode is captured by value because the handler has returned when the timer fires. It is
    // stored just before the scene load, so the next screen finds it set.
    Invoke("ChooseMode", _TimerInvoke, [mode] {
        Configuration::Instance()->setGameMode(mode);
        LoadScene("SceneTimeSelection");
    });
}

void GuiModeSelection::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    if (hit->name() == "btn_back") {
        LoadScene("SceneCarSelection");
    } else if (hit == _button_OneWay.get()) {
        ChooseLater(eGameMode::OneWay);
    } else if (hit == _button_TwoWay.get()) {
        ChooseLater(eGameMode::TwoWay);
    } else if (hit == _button_Race.get()) {
        ChooseLater(eGameMode::Race);
    } else if (hit == _button_Yes.get() || hit == _button_No.get()) {
        ClosePopup();
    }
}
