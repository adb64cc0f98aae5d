#pragma once
// The units every part of the program converts between, each defined once: lengths are held in
// metres and shown in metres or in feet and inches; screen and printer positions are twips.
namespace plat {

// One inch in metres (feet-and-inches projects, the fixed sizes of the drawings).
inline constexpr double kMetresPerInch = 0.0254;
// One inch in millimetres.
inline constexpr double kMillimetresPerInch = 25.4;

// Twips per inch: the unit of every screen and printer position.
inline constexpr int kTwipsPerInch = 1440;
// Twips per point (a point is 1/72 inch): PDF pages and printer paper sizes are in points.
inline constexpr double kTwipsPerPoint = 20;
// Twips per millimetre, exact: paper sizes given in millimetres.
inline constexpr double kTwipsPerMillimetre = kTwipsPerInch / kMillimetresPerInch;

// The rounded factors. Scale captions and numbers, printed paper sizes, the bill of materials'
// whole inches, the beam increment check and the DXF export's feet are worked out with these
// seven-place figures rather than the exact ones, so that their texts and files come out as
// users' drawings and reports have always shown them.
inline constexpr double kInchesPerMetreRounded = 39.3700787;
inline constexpr double kFeetPerMetreRounded = 3.2808399;
// Twips per inch times the rounded inches per metre, per metre and per millimetre.
inline constexpr double kTwipsPerMetreRounded = 56692.913328;
inline constexpr double kTwipsPerMillimetreRounded = 56.692913328;

}  // namespace plat
