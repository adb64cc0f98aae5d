#pragma once
// The desktop's standard folders by the shell's numbers for them, and text as the shell hands
// it back.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The shell's numbers of the standard folders that this program knows.
namespace Csidl {
inline constexpr int32_t Desktop = 0;
inline constexpr int32_t Personal = 5;  // the user's documents folder
inline constexpr int32_t MyMusic = 13;
inline constexpr int32_t MyVideo = 14;
inline constexpr int32_t Templates = 21;
inline constexpr int32_t AppData = 26;
inline constexpr int32_t LocalAppData = 28;
inline constexpr int32_t MyPictures = 39;
inline constexpr int32_t Profile = 40;
}  // namespace Csidl

// The path of the user's standard folder `csidl` (the desktop's XDG folders), or "" for a
// folder this system does not have.
std::string GetSpecialFolderPath(int32_t csidl);

// The part of `text` before its first NUL character.
std::string TrimAtNul(std::string_view text);

}  // namespace plat
