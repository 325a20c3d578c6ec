/*
 * Works out whether the player must be asked for consent, asks, and stores the answer.
 * Construction reads the settings and then the saved answer. Update derives the status from the
 * region and that answer; the checks for ads and forms read only this status, so they reflect the
 * current region once an Update has run. OpenForm gathers its callers around a single form, and
 * OnAnswer or Reset releases them through Dismiss. Results reach callers through Post, which drops
 * them once the platform is gone.
 */
#include "platform/LocalConsentPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/StateFile.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PrivacyPolicyPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// A missing key and a value of another type both give the fallback; an empty string in the file is
// returned as it is.
std::string TextOf(const Json& object, const char* key, const std::string& fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// LoadState compares the file with these same words, so changing one here alone would make saved
// answers read as None.
const char* ChoiceName(LocalConsentPlatform::Choice choice) {
    switch (choice) {
    case LocalConsentPlatform::Choice::Accepted: return "accepted";
    case LocalConsentPlatform::Choice::Declined: return "declined";
    case LocalConsentPlatform::Choice::None: return "none";
    }
    return "none";
}

// Names must match exactly, and SaveState writes them with the same function. A status left out of
// this list would read back as Unknown.
ConsentStatus StatusFromName(const std::string& name) {
    for (auto s :
         {ConsentStatus::Unknown, ConsentStatus::Required, ConsentStatus::NotRequired, ConsentStatus::Obtained})
        if (name == ConsentStatusName(s)) return s;
    return ConsentStatus::Unknown;
}

} // namespace

// LoadSettings has to run first: it builds the stateFile_ path that LoadState opens.
LocalConsentPlatform::LocalConsentPlatform(const fs::path& settingsFile) {
    LoadSettings(settingsFile);
    LoadState();
}

// With no engine left the form is not closed, only released along with the other members.
LocalConsentPlatform::~LocalConsentPlatform() {
    // The form outlives no platform: an answer would have nowhere to go.
    if (form_ && engine::Engine::CurrentOrNull()) form_->Close();
}

fs::path LocalConsentPlatform::DefaultSettingsPath() { return engine::DataPaths::GameFile("consent.json"); }

// On failure `out` stays untouched; LoadSettings relies on that to keep its default region.
bool LocalConsentPlatform::ParseGeography(std::string_view text, Geography& out) {
    std::string lower(text);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "eea")
        out = Geography::EEA;
    else if (lower == "noteea")
        out = Geography::NotEEA;
    else
        return false;
    return true;
}

const char* LocalConsentPlatform::GeographyName(Geography geography) {
    return geography == Geography::EEA ? "EEA" : "NotEEA";
}

void LocalConsentPlatform::LoadSettings(const fs::path& file) {
    std::optional<std::string> text = engine::AtomicFile::Read(file);
    // Parsing without exceptions turns damaged text into a discarded value. That and the null for
    // a missing file both fail the is_object check.
    Json root = text ? Json::parse(*text, nullptr, false) : Json();
    if (!root.is_object()) {
        engine::Log::Error("Consent: settings " + file.string() +
                           " are missing or not a JSON object; using built-in ones");
    } else {
        const std::string geo = TextOf(root, "geography", "");
        if (!geo.empty() && !ParseGeography(geo, settings_.geography))
            engine::Log::Error("Consent: unknown geography \"" + geo + "\" in " + file.string() + "; using NotEEA");
        settings_.privacyPolicyUrl = TextOf(root, "privacy_policy_url", "");
        if (std::string name = TextOf(root, "state_file", settings_.stateFile); engine::StateFile::SafeName(name))
            settings_.stateFile = name;
        else
            engine::Log::Error("Consent: the state file name \"" + name + "\" in " + file.string() +
                               " is not a plain file name; using " + settings_.stateFile);
        if (auto form = root.find("form"); form != root.end() && form->is_object()) {
            auto& t = settings_.form;
            t.title = TextOf(*form, "title", t.title);
            t.message = TextOf(*form, "message", t.message);
            t.accept = TextOf(*form, "accept", t.accept);
            t.decline = TextOf(*form, "decline", t.decline);
            t.privacy = TextOf(*form, "privacy", t.privacy);
        }
    }
    // From here on built-in and loaded settings take the same path. An empty name would leave the
    // path below naming the folder itself.
    if (settings_.stateFile.empty()) settings_.stateFile = "consent_state.json";
    settings_.privacyPolicyUrl = PrivacyPolicyPageOr(settings_.privacyPolicyUrl);
    stateFile_ = engine::DataPaths::SettingsDir() / settings_.stateFile;
}

void LocalConsentPlatform::LoadState() {
    state_ = std::make_unique<engine::StateFile>(stateFile_, "Consent", kStateFileLimit);
    // Only the answer can be lost: the form asks again where it is required.
    std::optional<Json> root = state_->Load();
    if (!root) return;
    // Wrong types are reported here because TextOf below silently swaps them for the fallback.
    for (const char* key : {"choice", "status"})
        if (auto it = root->find(key); it != root->end() && !it->is_string())
            state_->Problem(std::string("\"") + key + "\" is not a text");
    const std::string choice = TextOf(*root, "choice", "none");
    choice_ = choice == "accepted" ? Choice::Accepted : choice == "declined" ? Choice::Declined : Choice::None;
    // Letter case counts: "Accepted" matches neither word, so it becomes None and is reported,
    // while a stored "none" is not.
    if (choice_ == Choice::None && choice != "none")
        state_->Problem("\"choice\" is not accepted, declined or none; read as none");
    const std::string status = TextOf(*root, "status", "Unknown");
    status_ = StatusFromName(status);
    if (status_ == ConsentStatus::Unknown && status != ConsentStatusName(ConsentStatus::Unknown))
        state_->Problem("\"status\" is not a consent status; read as Unknown");
    state_->EndRead();
}

bool LocalConsentPlatform::SaveState() {
    Json root = Json::object();
    root["choice"] = ChoiceName(choice_);
    root["status"] = ConsentStatusName(status_);
    return state_->Save(root.dump(2) + "\n");
}

// The task holds only a weak reference to alive_, which this object owns, so a callback whose turn
// comes after destruction is skipped.
void LocalConsentPlatform::Post(std::function<void()> fn) {
    MainThreadDispatcher::Post([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

// The status is computed afresh each time. With Declined stored, EEA gives Obtained and NotEEA
// gives NotRequired; the answer itself is kept, so a return to EEA does not ask again.
void LocalConsentPlatform::Update(const ConsentRequestParameters& request, Done done) {
    ++updates_;
    if (updateError_) {
        // The error is copied into the task, so changing the hook before it runs does not alter
        // this result.
        Post([done = std::move(done), error = *updateError_] {
            if (done) done(error);
        });
        return;
    }
    Geography geography = settings_.geography;
    if (request.debugSettings.geography == DebugGeography::EEA)
        geography = Geography::EEA;
    else if (request.debugSettings.geography == DebugGeography::NotEEA)
        geography = Geography::NotEEA;
    if (geography == Geography::NotEEA)
        status_ = ConsentStatus::NotRequired;
    else
        status_ = choice_ == Choice::None ? ConsentStatus::Required : ConsentStatus::Obtained;
    SaveState();
    Post([done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

bool LocalConsentPlatform::CanRequestAds() const {
    return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

// While the status is still Unknown no form opens, and the caller is dismissed without an error
// just as for NotRequired.
void LocalConsentPlatform::LoadAndShowConsentFormIfRequired(Done dismissed) {
    if (formError_) {
        Post([dismissed = std::move(dismissed), error = *formError_] {
            if (dismissed) dismissed(error);
        });
        return;
    }
    if (status_ != ConsentStatus::Required) {
        Post([dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(std::nullopt);
        });
        return;
    }
    OpenForm(std::move(dismissed));
}

// The caller is queued before the check for an open form, so two requests in a row show one form,
// count once in formsShown_ and both hear its answer.
void LocalConsentPlatform::OpenForm(Done dismissed) {
    formWaiting_.push_back(std::move(dismissed));
    if (form_) return;
    ++formsShown_;
    form_ = ConsentFormOverlay::Show(settings_.form, settings_.privacyPolicyUrl,
                                     [this, alive = std::weak_ptr<int>(alive_)](bool accepted) {
                                         if (!alive.expired()) OnAnswer(accepted);
                                     });
}

bool LocalConsentPlatform::PrivacyOptionsRequired() const {
    return status_ == ConsentStatus::Required || status_ == ConsentStatus::Obtained;
}

// Obtained passes here too, which lets the player change an earlier answer;
// LoadAndShowConsentFormIfRequired opens the form for Required alone.
void LocalConsentPlatform::ShowPrivacyOptionsForm(Done dismissed) {
    if (!PrivacyOptionsRequired()) {
        Post([dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(ConsentError{2, "no consent form applies to this device"});
        });
        return;
    }
    OpenForm(std::move(dismissed));
}

void LocalConsentPlatform::OnAnswer(bool accepted) {
    // Released before the callers are told, so one that asks for a form again gets a new one
    // instead of waiting on this one.
    form_.reset();
    choice_ = accepted ? Choice::Accepted : Choice::Declined;
    status_ = ConsentStatus::Obtained;
    SaveState();
    engine::Log::Info(std::string("Consent: the player ") + (accepted ? "accepted" : "declined") + " personalised ads");
    Dismiss(std::nullopt);
}

void LocalConsentPlatform::Dismiss(const std::optional<ConsentError>& error) {
    // The list is emptied before posting: whoever queues from now on belongs to the next form and
    // must not hear this result. A moved-from vector has no promised contents, hence the clear.
    auto callers = std::move(formWaiting_);
    formWaiting_.clear();
    Post([callers = std::move(callers), error] {
        for (auto& done : callers)
            if (done) done(error);
    });
}

bool LocalConsentPlatform::AnswerForm(bool accept) {
    if (!form_) return false;
    form_->Press(accept ? ConsentFormOverlay::Button::Accept : ConsentFormOverlay::Button::Decline);
    return true;
}

// With the status back at Unknown, CanRequestAds stays false until an Update goes through without
// an error.
void LocalConsentPlatform::Reset() {
    choice_ = Choice::None;
    status_ = ConsentStatus::Unknown;
    SaveState();
    if (form_) {
        form_->Close();
        form_.reset();
        Dismiss(ConsentError{1, "consent was reset while the form was open"});
    }
}

} // namespace platform
