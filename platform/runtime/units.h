#pragma once
// The units every part of the program converts between, each defined once: lengths are held in
// metres and shown in metres or in feet and inches; screen and printer positions are twips.
namespace plat {

// One inch in metres (feet-and-inches projects, the fixed sizes of the drawings).
inline constexpr double kMetresPerInch = 0.0254;

// Twips per inch: the unit of every screen and printer position.
inline constexpr int kTwipsPerInch = 1440;

}  // namespace plat
