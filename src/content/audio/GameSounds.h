#pragma once

namespace content {

// Registers every generated sound and track with engine::Resources as an AudioClip, made on first Load:
// "Sounds/Engine0".."Sounds/Engine7" (engine loops by car index), "Sounds/Horn", "Sounds/TrafficHorn",
// "Sounds/Crash1".."Sounds/Crash3", "Sounds/Skid" (loop), "Sounds/Backfire", "Sounds/Button",
// "Sounds/Checkpoint", "Sounds/Countdown", "Sounds/CountdownGo", "Sounds/Coins", "Sounds/Police" (loop),
// "Music/menu" and "Music/tr1".."Music/tr4" (loops). Calling it again drops what was already made.
void RegisterGameSounds();

} // namespace content
