// Starts the library through the C API with the world a test has already set up directly (folders,
// language, sound device), then gives it a surface: how the scenario tests launch the game.
#pragma once
#include <string>

#include "core/Application.h"
#include "fizzlet/fizzlet.h"
#include "resources/FileUtils.h"
#include "services/AudioEngine.h"

namespace test_support {

inline void startLibraryAsSetUp(int width = 480, int height = 800) {
  engine::AudioEngine* device = &engine::AudioEngine::shared();
  const std::string content = engine::FileUtils::shared().getResourceRoot();
  const std::string writable = engine::FileUtils::shared().getWritablePath();
  fizzlet_start_info info{};
  info.struct_size = sizeof info;
  info.content_folder = content.c_str();
  info.writable_folder = writable.c_str();
  info.language = engine::Application::deviceLanguage() == engine::kLanguageChinese ? "zh" : "en";
  fizzlet_start(&info);
  // The test's recording device stays the one the game plays on.
  engine::AudioEngine::setShared(device);
  fizzlet_surface_created(width, height);
}

}  // namespace test_support
