/*
 * Plays system sounds through one replaceable backend: PlaySystemSound goes to the installed
 * backend, or to the desktop backend when none is set.
 */
#include "platform/runtime/sound.h"

#include "platform/runtime/process.h"
#include "platform/runtime/windowservice.h"

namespace plat {
namespace {

class DesktopSounds : public SoundBackend {
public:
  void play(const std::string& alias) override {
    const std::string player = FindProgram("canberra-gtk-play");
    // The player is started detached, so this returns at once; if it is missing or does not start,
    // the bell sounds instead.
    if (!player.empty() && StartDetached({player, "--id", SoundThemeEvent(alias)})) return;
    Beep();
  }
};

DesktopSounds& Desktop() {
  static DesktopSounds backend;
  return backend;
}

SoundBackend* current = nullptr;

}  // namespace

void SetSoundBackend(SoundBackend* backend) { current = backend; }
// Setting nullptr goes back to the desktop backend.
SoundBackend& CurrentSoundBackend() { return current ? *current : Desktop(); }

void PlaySystemSound(const std::string& alias) { CurrentSoundBackend().play(alias); }

std::string SoundThemeEvent(const std::string& alias) {
  if (alias == "SystemHand") return "dialog-error";
  if (alias == "SystemQuestion") return "dialog-question";
  if (alias == "SystemExclamation") return "dialog-warning";
  return "bell";
}

}  // namespace plat
