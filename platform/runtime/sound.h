#pragma once
// System sounds by their Windows event names ("SystemHand", "SystemQuestion",
// "SystemExclamation", "SystemDefault"), played without waiting. The desktop backend plays the
// matching sound of the freedesktop sound theme when a player is installed, else the bell;
// tests install the recording backend.
#include <string>
#include <vector>

namespace plat {

class SoundBackend {
public:
  virtual ~SoundBackend() = default;
  virtual void play(const std::string& alias) = 0;
};

void SetSoundBackend(SoundBackend* backend);
SoundBackend& CurrentSoundBackend();

void PlaySystemSound(const std::string& alias);

// The freedesktop sound theme's event for an alias ("dialog-error" for "SystemHand").
std::string SoundThemeEvent(const std::string& alias);

class RecordedSounds : public SoundBackend {
public:
  void play(const std::string& alias) override { played.push_back(alias); }
  std::vector<std::string> played;
};

}  // namespace plat
