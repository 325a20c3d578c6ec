#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

// The cross-promotion's pictures, painted by our own code when first asked for and then kept.
namespace promoart {

// The sister games the launch scene carries: code, title and store link.
struct SisterGame {
    std::string code, title, url;
};
const std::vector<SisterGame>& SisterGames();

// A game's banner (384 x 256 px, 80 px per unit) and its button face (256 x 80 px); null for an unknown code.
std::shared_ptr<engine::Sprite> SisterGamePicture(std::string_view code);
std::shared_ptr<engine::Sprite> SisterGameButton(std::string_view code);
// The amber face of the launch screen's Continue button.
std::shared_ptr<engine::Sprite> ContinueButton();

// A bubble's parts, each 256 px across at `pixelsPerUnit`: the glassy ring, its shine and the pop burst.
std::shared_ptr<engine::Sprite> BubbleRing(float pixelsPerUnit);
std::shared_ptr<engine::Sprite> BubbleShine(float pixelsPerUnit);
std::shared_ptr<engine::Sprite> BubblePop(float pixelsPerUnit);
// A plain white square (for tinted plates: the dimming background, the fade).
std::shared_ptr<engine::Sprite> WhiteSquare();

} // namespace promoart
