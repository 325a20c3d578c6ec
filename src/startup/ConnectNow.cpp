/*
 * Runs a postponed ad start-up in two stages. Start requests fresh consent information if a
 * reconnection is available and none was tried, then hands over to a coroutine that polls for
 * consent and finally starts the ad services. `block` is shown across both stages and hidden just
 * before the services start.
 */
#include "startup/ConnectNow.h"
#include "engine/core/FloatChars.h"

#include "ads/KeloAds.h"
#include "engine/core/Time.h"
#include "startup/Logger.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

void Log(const std::string& message) { Logger::Write("ConnectNow", message, logType::debug); }

// A float as the game's logs show one: "1", "0.5", "1E-05".
std::string FloatText(float value) {
    // Whole values below ten million print without a decimal point. The finite test comes first
    // because infinity or NaN cannot be converted to an integer.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e7f)
        return std::to_string(static_cast<long long>(value));
    char buf[32];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value, std::chars_format::general);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::to_string(value);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

} // namespace

void ConnectNow::Start() {
    Log("Start -> Timescale: " + FloatText(engine::Time::timeScale()));
    engine::Time::setTimeScale(1);
    KeloAds* ads = KeloAds::GetInstance();
    if (!ads || !ads->IsReconnectionAvailable() || ads->connectionRetryCount > 0) return;
    if (block) block->SetActive(true);
    Log("Its time to connect!");
    ads->ConnectionRetryUp();
    ads->UpdateConsentInformation();
    StartCoroutine(CheckForConsentResult());
}

engine::Routine ConnectNow::CheckForConsentResult() {
    Log("Check for consent result");
    bool consented = false;
    while (true) {
        KeloAds* ads = KeloAds::GetInstance();
        if (!ads) co_return; // the facade lives for the whole run; nothing to start without it
        // Tested ahead of the next poll, so the start comes one wait after consent is seen:
        // accepted at the poll at 3 s, services start at about 4 s.
        if (consented) {
            if (block) block->SetActive(false);
            ads->InitializeServices(false);
            Log("Concent Accepted. Ad initialization will continue");
            co_return;
        }
        consented = ads->isConsentAccepted();
        Log(std::string("Waiting for consent ( ") + (consented ? "True" : "False") + " ) accepted");
        co_await engine::WaitForSeconds(1);
    }
}
