#pragma once
#include "engine/core/Object.h"
#include "platform/ConsentFormOverlay.h"
#include "platform/IConsentPlatform.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class StateFile;
}

namespace platform {

// The consent platform on desktop. Whether consent is required follows the region the player is
// taken to be in (a setting, "EEA" or "NotEEA", overridden by a request's debug geography); where it
// is, the form (ConsentFormOverlay) asks once and the answer is kept in the settings folder until
// Reset. Declining still lets ads be requested, as on the real platform: they are just not
// personalised. Texts, region, privacy address and state file come from data/consent.json.
//
// Callbacks are posted through the MainThreadDispatcher: they arrive at a frame boundary.
class LocalConsentPlatform : public IConsentPlatform {
public:
    enum class Geography { EEA, NotEEA };
    enum class Choice { None, Accepted, Declined };
    struct Settings {
        Geography geography = Geography::NotEEA;
        std::string privacyPolicyUrl; // empty in the file: the page shipped with the game
        std::string stateFile = "consent_state.json";
        ConsentFormOverlay::Texts form;
    };

    // Settings from `settingsFile` (built-in ones, with an error line, when it is missing or damaged);
    // the player's earlier answer is loaded now.
    explicit LocalConsentPlatform(const std::filesystem::path& settingsFile = DefaultSettingsPath());
    ~LocalConsentPlatform() override;
    LocalConsentPlatform(const LocalConsentPlatform&) = delete;
    LocalConsentPlatform& operator=(const LocalConsentPlatform&) = delete;

    static std::filesystem::path DefaultSettingsPath();
    // The state is two words; a bigger file is not one of ours.
    static constexpr std::size_t kStateFileLimit = 64u << 10;
    // "EEA" or "NotEEA", any letter case; false for anything else.
    [[nodiscard]] static bool ParseGeography(std::string_view text, Geography& out);
    static const char* GeographyName(Geography geography);

    void Update(const ConsentRequestParameters& request, Done done) override;
    // Before the first update: the status the last launch ended with.
    ConsentStatus Status() const override { return status_; }
    bool CanRequestAds() const override;
    // A form asked for while one is open answers both callers.
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;
    // Also closes an open form; its callers hear an error.
    void Reset() override;
    bool PrivacyOptionsRequired() const override;
    // A form asked for while one is open answers both callers.
    void ShowPrivacyOptionsForm(Done dismissed) override;

    const Settings& settings() const { return settings_; }
    void SetGeography(Geography geography) { settings_.geography = geography; }
    Choice choice() const { return choice_; }
    bool PersonalizedAdsAllowed() const { return choice_ == Choice::Accepted; }
    bool FormShowing() const { return static_cast<bool>(form_); }
    // Answers the open form as the player would; false when none is open.
    bool AnswerForm(bool accept);
    int UpdateCount() const { return updates_; }
    int FormsShown() const { return formsShown_; }
    const std::filesystem::path& StateFile() const { return stateFile_; }

    // Test hooks: while set, updates (or forms) fail with this error and change nothing.
    void SetUpdateError(std::optional<ConsentError> error) { updateError_ = std::move(error); }
    void SetFormError(std::optional<ConsentError> error) { formError_ = std::move(error); }

private:
    void LoadSettings(const std::filesystem::path& file);
    void LoadState();
    bool SaveState();
    void Post(std::function<void()> fn);
    void OnAnswer(bool accepted);
    void OpenForm(Done dismissed);
    void Dismiss(const std::optional<ConsentError>& error);

    Settings settings_;
    std::filesystem::path stateFile_;
    std::unique_ptr<engine::StateFile> state_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    Choice choice_ = Choice::None;
    std::optional<ConsentError> updateError_;
    std::optional<ConsentError> formError_;
    engine::Ref<ConsentFormOverlay> form_;
    std::vector<Done> formWaiting_;
    int updates_ = 0;
    int formsShown_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace platform
