/*
 * Runs the consent platform through its whole path: a settings file is written to a temporary data
 * folder, Update decides whether consent is required, a form overlay takes the answer from
 * injected touches, keys or mouse buttons, and the callback arrives on a later frame. The fixture
 * therefore owns an engine, and a test has to run frames between asking and checking. The answer
 * is stored outside the engine, so replacing the engine and making a second platform object shows
 * what survives a launch. The order is Update, then the form, then an answer, then a frame.
 */
#include "platform/LocalConsentPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/net/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "platform/ConsentFormOverlay.h"
#include "platform/MainThreadDispatcher.h"
#include "support/LogCapture.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

using namespace engine;
using platform::ConsentFormOverlay;
using platform::ConsentStatus;
using platform::DebugGeography;
using platform::IConsentPlatform;
using platform::LocalConsentPlatform;
using Button = ConsentFormOverlay::Button;
using Answer = std::optional<std::optional<platform::ConsentError>>;

namespace {

constexpr float kDt = 1 / 60.f;

// Gives each test its own data folder, engine and list of opened addresses. The data folder
// override and the URL launcher are set through static calls, so the constructor and destructor
// must set and undo them in pairs.
class LocalConsentPlatformTest : public ::testing::Test {
protected:
    // The old override is read in the initialiser list, before the body replaces it; the other way
    // round the destructor would restore the temporary folder.
    LocalConsentPlatformTest() : saved_(DataPaths::DataDirOverride()) {
        DataPaths::SetDataDirOverride(dir_.path());
        // Records the address instead of opening a browser, and returns true so that the caller
        // sees a successful launch. The lambda holds this, so it must not stay installed after the
        // fixture is gone.
        SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        NewLaunch();
    }
    ~LocalConsentPlatformTest() override {
        // The engine goes first, while the launcher and the data folder it may still use are in
        // place. Clearing the launcher afterwards drops the pointer to this fixture.
        engine_.reset();
        SetUrlLauncher({});
        DataPaths::SetDataDirOverride(saved_);
    }

    // A new run of the app: a fresh engine; platforms made afterwards load what earlier runs stored.
    void NewLaunch(bool mouseAsTouch = true) {
        // Without this reset the assignment below would build the new engine while the old one
        // still lived, because the right-hand side is evaluated before the old object is released.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        // The engine owns the input system and input_ merely borrows it, so the pointer has to be
        // renewed with each new engine. The 1280 by 720 size is the space that touch points and
        // button rectangles are given in.
        input_ = &engine_->Add(std::make_unique<InputSystem>(InputSystemOptions{1280, 720, mouseAsTouch, false}));
        // A dispatcher belongs to one engine, so a new engine needs its own. Without one, Post
        // runs its work at once, and callbacks would arrive inside the call that asked for them.
        platform::MainThreadDispatcher::Ensure(*engine_);
    }
    // Writes the same consent.json on each call, so a later call replaces the earlier settings.
    // The message is long on purpose of the wrapping test, which needs at least two lines.
    std::filesystem::path Settings(const char* geography) {
        auto file = dir_ / "consent.json";
        nlohmann::json root = {
            {"geography", geography},
            {"privacy_policy_url", "https://tarnway.example/privacy"},
            {"form",
             {{"title", "Your privacy"},
              {"message", "We would like to show ads that suit you. Ads pay for the game, and you can change this "
                          "choice in the options at any time."},
              {"accept", "Accept"},
              {"decline", "Decline"},
              {"privacy", "Privacy policy"}}}};
        iotest::WriteBytes(file, root.dump());
        return file;
    }
    void Frame() { engine_->Frame(kDt); }
    void Frames(int n) { engine_->RunFrames(n, kDt); }

    // Update and wait for its answer.
    void UpdateNow(LocalConsentPlatform& p, DebugGeography debug = DebugGeography::Disabled) {
        platform::ConsentRequestParameters request;
        request.debugSettings.geography = debug;
        // Answer has two layers. An empty outer optional means no callback yet; a filled outer
        // with an empty inner one means the callback came without an error; both filled means it
        // brought an error.
        Answer answer;
        p.Update(request, [&](const std::optional<platform::ConsentError>& e) { answer = e; });
        EXPECT_FALSE(answer) << "never inside the call";
        Frames(2);
        // ASSERT leaves this helper but not the calling test. It has to come before the next line,
        // which reads through the outer optional.
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->has_value()) << answer->value().message;
    }
    // Asks for the form; `answer` is filled once it is dismissed.
    void AskForm(LocalConsentPlatform& p, Answer& answer) {
        // The callback writes through a reference, so the caller's answer must stay in scope until
        // the frame that delivers it.
        p.LoadAndShowConsentFormIfRequired([&answer](const std::optional<platform::ConsentError>& e) { answer = e; });
    }
    // Call this only while a form is open, since it reads the rectangle from the current overlay.
    Vector2 Center(Button b) {
        Rect r = ConsentFormOverlay::Current()->ButtonScreenRect(b);
        return r.center();
    }
    // Press and release get a frame each, so the form sees them as two separate events. The finger
    // number must be the same in both, because it ties the release to its press.
    void Tap(Vector2 at, int finger = 1) {
        input_->InjectTouch(finger, TouchPhase::Began, at);
        Frame();
        input_->InjectTouch(finger, TouchPhase::Ended, at);
        Frame();
    }
    // As with Tap, the key is down for one whole frame and up in the next, so a second call with
    // the same key counts as a new press.
    void Key(KeyCode key) {
        input_->InjectKey(key, true);
        Frame();
        input_->InjectKey(key, false);
        Frame();
    }

    // Members are destroyed in reverse order of declaration, so the temporary folder goes last.
    iotest::TempDir dir_;
    std::filesystem::path saved_;
    std::unique_ptr<Engine> engine_;
    InputSystem* input_ = nullptr;
    // Addresses passed to the launcher, oldest first; a test compares the whole list, so an extra
    // opening would show.
    std::vector<std::string> opened;
};

// Runs a table of settings and debug regions through Update and the form request. For "EEA" with
// debug NotEEA, for example, the status becomes NotRequired, no form opens, FormsShown stays 0 and
// the callback still comes, without an error.
TEST_F(LocalConsentPlatformTest, TheRegionDecidesWhetherConsentIsRequired) {
    struct Case {
        const char* geography;
        DebugGeography debug;
        ConsentStatus status;
        bool canRequestAds;
    };
    // The third row shows that letter case in the file does not matter. The last two show that a
    // debug region other than Disabled beats the file in both directions.
    const Case cases[] = {
        {"NotEEA", DebugGeography::Disabled, ConsentStatus::NotRequired, true},
        {"EEA", DebugGeography::Disabled, ConsentStatus::Required, false},
        {"eea", DebugGeography::Disabled, ConsentStatus::Required, false},
        {"NotEEA", DebugGeography::EEA, ConsentStatus::Required, false},
        {"EEA", DebugGeography::NotEEA, ConsentStatus::NotRequired, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.geography) + " debug " + std::to_string(static_cast<int>(c.debug)));
        // All rows share one data folder, so what the previous row stored is removed first.
        // Otherwise the new platform could load an old status instead of starting at Unknown.
        std::filesystem::remove_all(dir_ / "config");
        LocalConsentPlatform p(Settings(c.geography));
        EXPECT_EQ(p.Status(), ConsentStatus::Unknown) << "a fresh install knows nothing yet";
        EXPECT_FALSE(p.CanRequestAds());
        UpdateNow(p, c.debug);
        EXPECT_EQ(p.Status(), c.status);
        EXPECT_EQ(p.CanRequestAds(), c.canRequestAds);

        Answer answer;
        AskForm(p, answer);
        // No frame has run since AskForm, so the form opens inside the call itself, unlike the
        // callback, which waits for a frame.
        EXPECT_EQ(p.FormShowing(), !c.canRequestAds) << "the form shows exactly when consent is required";
        EXPECT_EQ(ConsentFormOverlay::IsOpen(), !c.canRequestAds);
        if (c.canRequestAds) {
            Frames(2);
            ASSERT_TRUE(answer.has_value()) << "no form needed: dismissed at once";
            EXPECT_FALSE(answer->has_value());
        }
        EXPECT_EQ(p.FormsShown(), c.canRequestAds ? 0 : 1);
        // The overlay is reached through a static Current, so a form left open would still be
        // there for the next row. The frame after it runs while answer is in scope, because a late
        // callback writes to it.
        if (auto* form = ConsentFormOverlay::Current()) form->Close();
        Frame();
    }
}

TEST_F(LocalConsentPlatformTest, AcceptingByTouchAllowsPersonalisedAdsAndIsRememberedAtTheNextLaunch) {
    const auto settings = Settings("EEA");
    {
        // The inner scope ends this platform before the relaunch, so the second one has to get the
        // answer from storage and not from a live object.
        LocalConsentPlatform p(settings);
        UpdateNow(p);
        Answer answer;
        AskForm(p, answer);
        ASSERT_TRUE(ConsentFormOverlay::IsOpen());
        Frame();
        Tap(Center(Button::Accept));
        EXPECT_FALSE(ConsentFormOverlay::IsOpen());
        // The release closes the form during Tap's last frame, but the callback is posted from
        // there and needs one more frame to run.
        Frame();
        ASSERT_TRUE(answer.has_value()) << "the answer arrives";
        EXPECT_FALSE(answer->has_value());
        EXPECT_EQ(p.Status(), ConsentStatus::Obtained);
        EXPECT_TRUE(p.CanRequestAds());
        EXPECT_EQ(p.choice(), LocalConsentPlatform::Choice::Accepted);
        EXPECT_TRUE(p.PersonalizedAdsAllowed());
    }
    NewLaunch();
    LocalConsentPlatform again(settings);
    EXPECT_TRUE(again.CanRequestAds()) << "before the update, the last launch's state counts";
    UpdateNow(again);
    EXPECT_EQ(again.Status(), ConsentStatus::Obtained);
    Answer answer;
    // No form opens this time, yet the caller is still called back, so code that waits for the
    // dismissal can go on.
    AskForm(again, answer);
    EXPECT_FALSE(again.FormShowing()) << "asked once only";
    Frames(2);
    EXPECT_TRUE(answer.has_value());
}

// The highlight moves round a ring of Decline, Accept, Privacy. From Accept, Tab gives Privacy,
// Right wraps to Decline, Right again gives Accept and Left returns to Decline, where Space
// presses it.
TEST_F(LocalConsentPlatformTest, KeysMoveTheHighlightAndPressIt) {
    LocalConsentPlatform p(Settings("EEA"));
    UpdateNow(p);
    Answer answer;
    AskForm(p, answer);
    Frame();
    // The pointer is good while the form is open, so nothing reads it after Space has pressed
    // Decline and closed the form.
    auto* form = ConsentFormOverlay::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->focused(), Button::Accept) << "the highlight starts on Accept";
    Key(KeyCode::Tab);
    EXPECT_EQ(form->focused(), Button::Privacy);
    Key(KeyCode::Return);
    EXPECT_EQ(opened, std::vector<std::string>{"https://tarnway.example/privacy"});
    EXPECT_TRUE(ConsentFormOverlay::IsOpen()) << "the link leaves the form open";
    Key(KeyCode::RightArrow);
    EXPECT_EQ(form->focused(), Button::Decline) << "the highlight wraps round";
    Key(KeyCode::RightArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(form->focused(), Button::Decline);
    Key(KeyCode::Space);
    Frame();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(p.choice(), LocalConsentPlatform::Choice::Declined);
    EXPECT_TRUE(p.CanRequestAds()) << "declining still allows ads, not personalised ones";
    EXPECT_FALSE(p.PersonalizedAdsAllowed());
}

// Keeps one form open through three gestures that must not count and ends with one that does. Each
// gesture uses its own finger number, so a press left over from one cannot be paired with the
// release of another.
TEST_F(LocalConsentPlatformTest, AButtonActsOnlyWhenThePressStartsAndEndsOnIt) {
    LocalConsentPlatform p(Settings("EEA"));
    UpdateNow(p);
    // A finger already down before the form opened is no answer when it lifts on a button.
    input_->InjectTouch(2, TouchPhase::Began, {640, 700});
    Frame();
    Answer answer;
    AskForm(p, answer);
    Frame();
    input_->InjectTouch(2, TouchPhase::Ended, Center(Button::Accept));
    Frame();
    EXPECT_TRUE(ConsentFormOverlay::IsOpen());

    // Slid from Accept to Decline: neither.
    input_->InjectTouch(3, TouchPhase::Began, Center(Button::Accept));
    Frame();
    input_->InjectTouch(3, TouchPhase::Moved, Center(Button::Decline));
    Frame();
    input_->InjectTouch(3, TouchPhase::Ended, Center(Button::Decline));
    Frame();
    EXPECT_TRUE(ConsentFormOverlay::IsOpen());

    // A tap on the card's text does nothing either.
    Tap({640, 420}, 4);
    EXPECT_TRUE(ConsentFormOverlay::IsOpen());
    EXPECT_FALSE(answer.has_value());

    // A plain tap must still work after the refused gestures; without this step a form that
    // ignored all input would pass the checks above.
    Tap(Center(Button::Decline), 5);
    Frame();
    EXPECT_TRUE(answer.has_value());
    EXPECT_EQ(p.choice(), LocalConsentPlatform::Choice::Declined);
}

TEST_F(LocalConsentPlatformTest, AMouseThatIsNotATouchClicksToo) {
    // Replaces the fixture's engine before the platform is made. With mouseAsTouch off, the click
    // reaches the form as a mouse button and not as a touch.
    NewLaunch(/*mouseAsTouch=*/false);
    LocalConsentPlatform p(Settings("EEA"));
    UpdateNow(p);
    Answer answer;
    AskForm(p, answer);
    Frame();
    // Worked out once and kept, because the release closes the form and Center needs an open one.
    const Vector2 at = Center(Button::Accept);
    input_->InjectMouseButton(0, true, at);
    Frame();
    input_->InjectMouseButton(0, false, at);
    Frame();
    // The frame before this one handles the release; this one delivers the callback.
    Frame();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(p.choice(), LocalConsentPlatform::Choice::Accepted);
}

// Covers Reset after an answer and Reset while the form is still waiting, then checks that the
// stored choice is gone as well.
TEST_F(LocalConsentPlatformTest, ResetAsksAgainAndClosesAnOpenForm) {
    const auto settings = Settings("EEA");
    LocalConsentPlatform p(settings);
    UpdateNow(p);
    Answer first;
    AskForm(p, first);
    // Answers from code, with no input and no button position involved. The return value tells
    // whether a form was waiting, which is why the same call gives false after the second Reset.
    ASSERT_TRUE(p.AnswerForm(true));
    Frame();
    EXPECT_TRUE(p.CanRequestAds());

    // Takes effect at once, with no frame needed. The status goes back to Unknown and not to
    // Required, because only another Update looks at the region again.
    p.Reset();
    EXPECT_EQ(p.Status(), ConsentStatus::Unknown);
    EXPECT_FALSE(p.CanRequestAds());
    UpdateNow(p);
    EXPECT_EQ(p.Status(), ConsentStatus::Required) << "the answer was forgotten";

    Answer second;
    AskForm(p, second);
    ASSERT_TRUE(p.FormShowing());
    // The caller of the open form must not be left waiting for ever, so closing it this way
    // delivers an error on the next frame.
    p.Reset();
    Frame();
    EXPECT_FALSE(ConsentFormOverlay::IsOpen());
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->has_value()) << "the waiting caller hears an error";
    EXPECT_FALSE(p.AnswerForm(true));

    NewLaunch();
    LocalConsentPlatform later(settings);
    EXPECT_EQ(later.choice(), LocalConsentPlatform::Choice::None) << "the reset is stored";
}

// The second request joins the form that is already open instead of opening another, so FormsShown
// stays at 1 while both callbacks are kept and run.
TEST_F(LocalConsentPlatformTest, EveryCallerOfAnOpenFormHearsTheAnswer) {
    LocalConsentPlatform p(Settings("EEA"));
    UpdateNow(p);
    Answer a, b;
    AskForm(p, a);
    AskForm(p, b);
    EXPECT_EQ(p.FormsShown(), 1);
    p.AnswerForm(false);
    EXPECT_FALSE(a.has_value()) << "delivered at the next frame, not inside the press";
    Frame();
    EXPECT_TRUE(a.has_value());
    EXPECT_TRUE(b.has_value());
}

TEST_F(LocalConsentPlatformTest, FailuresChangeNothing) {
    LocalConsentPlatform p(Settings("EEA"));
    p.SetUpdateError(platform::ConsentError{3, "network error"});
    Answer update;
    p.Update({}, [&](const std::optional<platform::ConsentError>& e) { update = e; });
    Frames(2);
    ASSERT_TRUE(update.has_value() && update->has_value());
    EXPECT_EQ(update->value().message, "network error");
    EXPECT_EQ(p.Status(), ConsentStatus::Unknown);

    // Clears the injected error so that Update succeeds and the form request below fails for the
    // form error alone.
    p.SetUpdateError(std::nullopt);
    UpdateNow(p);
    p.SetFormError(platform::ConsentError{4, "form unavailable"});
    Answer form;
    AskForm(p, form);
    EXPECT_FALSE(ConsentFormOverlay::IsOpen());
    Frames(2);
    ASSERT_TRUE(form.has_value() && form->has_value());
    EXPECT_EQ(form->value().code, 4);
    EXPECT_FALSE(p.CanRequestAds());
    // The failed update counts too: one with the network error and one that succeeded make 2.
    EXPECT_EQ(p.UpdateCount(), 2);
}

TEST_F(LocalConsentPlatformTest, TheFormShowsTheConfiguredTextsWrappedToTheCard) {
    LocalConsentPlatform p(Settings("EEA"));
    EXPECT_EQ(p.settings().geography, LocalConsentPlatform::Geography::EEA);
    EXPECT_EQ(p.settings().privacyPolicyUrl, "https://tarnway.example/privacy");
    UpdateNow(p);
    Answer answer;
    AskForm(p, answer);
    auto* form = ConsentFormOverlay::Current();
    ASSERT_NE(form, nullptr);
    ASSERT_GE(form->messageLines().size(), 2u) << "a long message takes several lines";
    // Joining the lines with single spaces must give back the exact message, which proves that
    // wrapping breaks at spaces and loses no word. "We would" and "like to" become "We would like
    // to".
    std::string joined;
    for (auto& line : form->messageLines()) {
        EXPECT_FALSE(line.empty());
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, p.settings().form.message);
    EXPECT_TRUE(form->gameObject().persistent()) << "a scene change does not take the question away";
    const Rect accept = form->ButtonScreenRect(Button::Accept);
    const Rect decline = form->ButtonScreenRect(Button::Decline);
    EXPECT_GT(accept.width, 100);
    EXPECT_GT(accept.x, decline.xMax()) << "Decline on the left, Accept on the right";
    EXPECT_FLOAT_EQ(accept.y, decline.y);
}

TEST_F(LocalConsentPlatformTest, BadSettingsFallBackToBuiltInOnes) {
    iotest::WriteBytes(dir_ / "bad.json", R"({"geography": "Mars"})");
    // Has to exist before the platform, because the settings are read, and their errors logged, in
    // the constructor.
    LogCapture log;
    LocalConsentPlatform p(dir_ / "bad.json");
    EXPECT_EQ(p.settings().geography, LocalConsentPlatform::Geography::NotEEA);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown geography \"Mars\""));
    LocalConsentPlatform missing(dir_ / "missing.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing or not a JSON object"));
    // With the built-in region NotEEA no consent is required, so one Update is enough to allow
    // ads.
    UpdateNow(missing);
    EXPECT_TRUE(missing.CanRequestAds());
}

TEST_F(LocalConsentPlatformTest, ScreenshotShowsTheFormWithItsButtons) {
    Window window;
    WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    if (!window.Open(wo)) TARNWAY_SKIP_WITHOUT_GL() << "no GL context on this machine";
    auto& renderer = engine_->Add(std::make_unique<Renderer>(&window));
    LocalConsentPlatform p; // the game's own texts, from data/consent.json
    ASSERT_FALSE(p.settings().form.message.empty());
    // The debug region forces the form open whatever region the settings name.
    UpdateNow(p, DebugGeography::EEA);
    Answer answer;
    AskForm(p, answer);
    Frame();
    renderer.RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
    auto* form = ConsentFormOverlay::Current();
    ASSERT_NE(form, nullptr);
    // The Accept button is green where it should be.
    const Vector2 c = form->ButtonScreenRect(Button::Accept).center();
    const Rect r = form->ButtonScreenRect(Button::Accept);
    // Screen points count from the bottom, pixel rows from the top.
    const int px = static_cast<int>(r.x + 6) * w / 1280, py = h - 1 - static_cast<int>(c.y) * h / 720;
    // Rows follow each other with four bytes a pixel. With a 2560 by 1440 picture and a centre at
    // height 200, the row is 1439 - 200 * 1440 / 720 = 1039. The sample lies 6 points inside the
    // left edge, since the middle could hit a letter of the label.
    const std::uint8_t* pixel = &rgba[static_cast<size_t>(py * w + px) * 4];
    EXPECT_GT(pixel[1], pixel[0] + 40) << "green over red";
    EXPECT_GT(pixel[1], pixel[2] + 40) << "green over blue";
    // The picture is kept only if the environment variable names a folder; otherwise the pixel
    // checks are the whole test.
    if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS"))
        renderer.Screenshot(std::string(keep) + "/consent_form.png");
}

} // namespace
