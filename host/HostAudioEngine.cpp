// Forwards each sound call with the file resolved in the content folder, and volumes as the engine kept
// them (clamped); keeps the music state.
#include "HostAudioEngine.h"

#include <climits>
#include <cstdlib>

#include "resources/FileUtils.h"

namespace {

// An absolute path when the file exists (the host may open files from another working folder); the name as
// the game gave it when it does not.
std::string resolve(const std::string& file) {
  const std::string path = file.empty() ? std::string() : engine::FileUtils::shared().fullPathForFilename(file);
  if (path.empty()) return file;
  char absolute[PATH_MAX];
  return ::realpath(path.c_str(), absolute) ? std::string(absolute) : path;
}

}  // namespace

void HostAudioEngine::preloadBackgroundMusic(const std::string& file) {
  if (table_.preload_music) table_.preload_music(table_.user, resolve(file).c_str());
}
void HostAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  musicPlaying_ = true;
  if (table_.play_music) table_.play_music(table_.user, resolve(file).c_str(), loop ? 1 : 0);
}
void HostAudioEngine::stopBackgroundMusic() {
  musicPlaying_ = false;
  if (table_.stop_music) table_.stop_music(table_.user);
}
void HostAudioEngine::pauseBackgroundMusic() {
  if (table_.pause_music) table_.pause_music(table_.user);
}
void HostAudioEngine::resumeBackgroundMusic() {
  if (table_.resume_music) table_.resume_music(table_.user);
}
void HostAudioEngine::backgroundMusicVolumeSet(float) {
  if (table_.set_music_volume) table_.set_music_volume(table_.user, getBackgroundMusicVolume());
}
void HostAudioEngine::effectsVolumeSet(float) {
  if (table_.set_effects_volume) table_.set_effects_volume(table_.user, getEffectsVolume());
}
void HostAudioEngine::preloadEffect(const std::string& file) {
  if (table_.preload_effect) table_.preload_effect(table_.user, resolve(file).c_str());
}
void HostAudioEngine::unloadEffect(const std::string& file) {
  if (table_.unload_effect) table_.unload_effect(table_.user, resolve(file).c_str());
}
unsigned int HostAudioEngine::playEffect(const std::string& file, bool loop) {
  return table_.play_effect ? table_.play_effect(table_.user, resolve(file).c_str(), loop ? 1 : 0) : 0;
}
void HostAudioEngine::stopEffect(unsigned int id) {
  if (table_.stop_effect) table_.stop_effect(table_.user, id);
}
void HostAudioEngine::pauseAllEffects() {
  if (table_.pause_all_effects) table_.pause_all_effects(table_.user);
}
void HostAudioEngine::resumeAllEffects() {
  if (table_.resume_all_effects) table_.resume_all_effects(table_.user);
}
void HostAudioEngine::stopAllEffects() {
  if (table_.stop_all_effects) table_.stop_all_effects(table_.user);
}
