/*
 * Reads the race's values from a JSON file and copies them into the Game object. Load checks the
 * entries one by one and reports the first problem as text; Get runs it once for the process and
 * keeps the result. ApplyTo then writes the numbers to a Game and turns the sound paths into clips
 * through Clip, the same helper LoadSounds uses to load them ahead of time. A new value therefore
 * needs a field, a line in Load and a line in ApplyTo.
 */
#include "content/scenes/RaceTuning.h"

#include "content/TuningJson.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/io/DataPaths.h"
#include "race/Game.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

using content::tuning::Member;
using content::tuning::Number;
using content::tuning::Text;
using content::tuning::Whole;

// The position in `names` is cast straight to the enum, so the list must follow the enum's order
// and have an entry for each value below MaxCars. "CarMercedes" is at index 2 and gives the enum
// value 2. An unknown name throws, which makes Load fail with that message.
ePlayerCarType CarByName(const std::string& name) {
    static const char* const names[] = {"CarPontiac", "CarShelby", "CarMercedes", "CarMcLaren",
                                        "CarBugatti", "CarCamaro", "CarTransAm",  "CarAston"};
    for (int i = 0; i < static_cast<int>(ePlayerCarType::MaxCars); ++i)
        if (name == names[i]) return static_cast<ePlayerCarType>(i);
    throw std::runtime_error("unknown car \"" + name + "\"");
}

// An empty path means no sound and gives null without asking the resources.
std::shared_ptr<engine::AudioClip> Clip(const std::string& path) {
    return path.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(path);
}

} // namespace

std::filesystem::path RaceTuning::DefaultPath() { return engine::DataPaths::GameFile("race.json"); }

// Works all or nothing: values are gathered in a local `t` and reach `out` only after the last
// check, so a failed load leaves the caller's object as it was.
bool RaceTuning::Load(const std::filesystem::path& path, RaceTuning& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    try {
        Json root = Json::parse(in);
        const Json& g = Member(root, "game");
        RaceTuning t;
        // Checked by hand so that the message names the entry; get<bool> on another type would
        // throw the library's more general error.
        const Json& debug = Member(g, "_modoDebug");
        if (!debug.is_boolean()) throw std::runtime_error("\"_modoDebug\" is not true or false");
        t.modoDebug = debug.get<bool>();
        t.playerCarType = CarByName(Text(g, "PlayerCarType"));
        t.maxHealth = Number(g, "MaxHealth");
        t.minVelocityOverTake = Whole(g, "MinVelocityOverTake");
        t.minVelocityHighSpeed = Whole(g, "MinVelocityHighSpeed");
        t.minVelocityOppositeDistance = Whole(g, "MinVelocityOppositeDistance");
        t.scoreOverTake = Whole(g, "ScoreOverTake");
        t.scoreHighSpeedTime = Whole(g, "ScoreHighSpeedTime");
        t.scoreDistance = Whole(g, "ScoreDistance");
        t.scoreOppositeDistance = Whole(g, "ScoreOppositeDistance");
        t.scoreCheckpoint = Whole(g, "ScoreCheckpoint");
        t.scoreWinRace = Whole(g, "ScoreWinRace");
        t.maxIACarPool = Whole(g, "MaxIACarPool");
        t.initialTime = Number(g, "InitialTime");
        t.checkpointTime = Number(g, "CheckpointTime");
        t.checkpointTimeStep = Number(g, "CheckpointTimeStep");
        t.minCheckpointTime = Number(g, "MinCheckpointTime");
        const Json& rival = Member(root, "rival");
        t.rival.engineLevelsBelow = Whole(rival, "EngineLevelsBelow");
        t.rival.boostPerMetre = Number(rival, "BoostPerMetre");
        t.rival.catchUpGap = Number(rival, "CatchUpGap");
        t.rival.catchUpFactor = Number(rival, "CatchUpFactor");
        t.rival.leadGap = Number(rival, "LeadGap");
        t.rival.leadFactor = Number(rival, "LeadFactor");
        t.raceDistance = Number(g, "RaceDistance");
        t.coeficienteMoneyDay = Number(g, "CoeficienteMoneyDay");
        t.coeficienteMoneyNight = Number(g, "CoeficienteMoneyNight");
        t.anchoRoad = Number(g, "AnchoRoad");
        t.cantidadCarriles = Whole(g, "CantidadCarriles");
        // A width or lane count of zero or less rejects the whole file, including the values
        // already read.
        if (t.cantidadCarriles <= 0 || t.anchoRoad <= 0) throw std::runtime_error("the road needs a width and lanes");
        const Json& volume = Member(g, "OvertakeVolumeSize");
        // The array test comes first because size() also counts the members of an object, so an
        // object with three entries would pass the length test alone.
        if (!volume.is_array() || volume.size() != 3)
            throw std::runtime_error("\"OvertakeVolumeSize\" is not [width, height, length]");
        for (int i = 0; i < 3; ++i) {
            const Json& axis = volume[static_cast<std::size_t>(i)];
            // Needed before get<float>, which would accept true and turn it into 1.
            if (!axis.is_number()) throw std::runtime_error("\"OvertakeVolumeSize\" holds a non-number");
            t.overtakeVolume[i] = axis.get<float>();
        }

        const Json& s = Member(root, "sounds");
        t.playSound = Text(s, "play");
        t.hornSound = Text(s, "_hornSound");
        t.skidSound = Text(s, "_skidSound");
        t.backfireSound = Text(s, "_backfireSound");
        t.buttonSound = Text(s, "_buttonSound");
        t.checkpointSound = Text(s, "__checkpoinSound");
        t.iaCarHornSound = Text(s, "IACarHornSound");
        const Json& crashes = Member(s, "_crashSounds");
        // An empty list is accepted and means no crash sounds. Paths keep the file's order, and
        // repeated ones are kept too.
        if (!crashes.is_array()) throw std::runtime_error("\"_crashSounds\" is not a list");
        for (const Json& c : crashes) {
            if (!c.is_string()) throw std::runtime_error("\"_crashSounds\" holds a non-text");
            t.crashSounds.push_back(c.get<std::string>());
        }
        out = std::move(t);
    } catch (const std::exception& e) {
        // The JSON library's exceptions derive from std::exception like the runtime errors thrown
        // above, so syntax errors, wrong types and unknown cars all end here with the path put in
        // front.
        error = path.string() + ": " + e.what();
        return false;
    }
    return true;
}

const RaceTuning& RaceTuning::Get() {
    // The lambda runs on the first call only, so later edits to the file have no effect until the
    // next start. A failed load is logged once and the defaults stay for the whole run; road width
    // and lane count are then 0, values that Load itself would refuse.
    static const RaceTuning tuning = [] {
        RaceTuning t;
        std::string error;
        if (!Load(DefaultPath(), t, error)) engine::Log::Error("race tuning: " + error);
        return t;
    }();
    return tuning;
}

void RaceTuning::LoadSounds() const {
    // The returned clips are dropped at once. The call pays off because the resources keep what
    // they have loaded, so ApplyTo later asks for the same paths without making the clips again.
    for (const std::string* path :
         {&playSound, &hornSound, &skidSound, &backfireSound, &buttonSound, &checkpointSound, &iaCarHornSound})
        Clip(*path);
    for (const std::string& path : crashSounds) Clip(path);
}

// Overwrites the fields whatever they held before, so changes made to them by other code must come
// after this call.
void RaceTuning::ApplyTo(Game& game) const {
    game._modoDebug = modoDebug;
    game.PlayerCarType = playerCarType;
    game.MaxHealth = maxHealth;
    game.MinVelocityOverTake = minVelocityOverTake;
    game.MinVelocityHighSpeed = minVelocityHighSpeed;
    game.MinVelocityOppositeDistance = minVelocityOppositeDistance;
    game.ScoreOverTake = scoreOverTake;
    game.ScoreHighSpeedTime = scoreHighSpeedTime;
    game.ScoreDistance = scoreDistance;
    game.ScoreOppositeDistance = scoreOppositeDistance;
    game.ScoreCheckpoint = scoreCheckpoint;
    game.ScoreWinRace = scoreWinRace;
    game.MaxIACarPool = maxIACarPool;
    game.InitialTime = initialTime;
    game.CheckpointTime = checkpointTime;
    game.CheckpointTimeStep = checkpointTimeStep;
    game.MinCheckpointTime = minCheckpointTime;
    game.Rival = rival;
    game.RaceDistance = raceDistance;
    game.CoeficienteMoneyDay = coeficienteMoneyDay;
    game.CoeficienteMoneyNight = coeficienteMoneyNight;
    game.AnchoRoad = anchoRoad;
    game.CantidadCarriles = cantidadCarriles;
    // The file's order of width, height and length becomes x, y and z.
    game.OvertakeVolumeSize = engine::Vector3(overtakeVolume[0], overtakeVolume[1], overtakeVolume[2]);
    game._hornSound = Clip(hornSound);
    game._skidSound = Clip(skidSound);
    game._backfireSound = Clip(backfireSound);
    game._buttonSound = Clip(buttonSound);
    game.__checkpoinSound = Clip(checkpointSound);
    game.IACarHornSound = Clip(iaCarHornSound);
    // Cleared first so that applying the tuning twice does not double the list. Paths that give no
    // clip are left out, so it can be shorter than crashSounds: three paths with one empty give
    // two clips.
    game._crashSounds.clear();
    for (const std::string& path : crashSounds)
        if (auto clip = Clip(path)) game._crashSounds.push_back(std::move(clip));
    // A Game without an audio source is accepted and just gets no start sound. With playOnAwake
    // and loop off, the clip waits for code to start it and then plays through once.
    if (auto* source = game.GetComponent<engine::AudioSource>()) {
        source->clip = Clip(playSound);
        source->playOnAwake = false;
        source->loop = false;
    }
}
