// Launch, background and foreground handlers, in the order the game relies on.
#include "GameApp.h"

#include <string>
#include <vector>

#include "ContentProblemLayer.h"
#include "DataSource.h"
#include "GameConfig.h"
#include "IAPCallback.h"
#include "IAPHelper.h"
#include "PlayerNotice.h"
#include "ResolutionHelper.h"
#include "SplashLayer.h"
#include "StartupContent.h"
#include "ZVAdKitHelper.h"
#include "ZVPointWallHandler.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/TextRasterizer.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"
#include "services/AudioEngine.h"

using namespace engine;

bool GameApp::applicationDidFinishLaunching() {
  Director& director = Director::shared();
  GLView* view = GLView::shared();
  director.setView(view);
  director.setDisplayStats(false);

  // Before the first texture loads: enciphered .pvr.ccz files need the key.
  if (GameConfig::shared().getTexturesEnciphered()) PvrCcz::setKey(GameConfig::shared().getTextureKey());

  ResolutionHelper* profile = ResolutionHelper::sharedResolutionHelper();
  Size design = profile->getDesignResolution();
  view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
  director.setContentScaleFactor(profile->getContentScale());

  // The profile's folder first, so its files win over any of the same name under "Sound".
  std::vector<std::string> paths;
  paths.push_back(profile->getSearchDirectory()->getString());
  paths.push_back("Sound");
  FileUtils::shared().setSearchPaths(paths);
  // The feature alert's font file is the full CJK font, stored once for every profile.
  TextRasterizer::shared().setFontFileAlias("Normal/x.ttf", "Fonts/wqy-microhei.ttc");

  director.setAnimationInterval(1.0 / 60.0);
  // The host's purchase answers reach the reward, the splash's price request the catalogue.
  IAPCallback::registerHostCallbacks();
  IAPHelper::registerHostCallbacks();
  // From here on offer-wall points reach the balance, and so do those reported before launch.
  zorviks::ZVPointWallHandler::registerHostCallbacks();
  // Incomplete content would give black screens and a log full of misses: the host gets one message
  // instead, in the log and on the screen.
  const std::string problem =
      StartupContent::check(FileUtils::shared().getResourceRoot(), profile->getSearchDirectory()->getString());
  if (!problem.empty()) {
    logError("launch: %s", problem.c_str());
    director.runWithScene(ContentProblemLayer::scene(problem));
    return true;
  }
  director.runWithScene(SplashLayer::scene());
  // Damaged or unsaved settings are told in the game itself, whatever the host.
  PlayerNotice::start();
  return true;
}

void GameApp::applicationDidEnterBackground() {
  DataSource::saveDataSource();
  Director::shared().stopAnimation();
  AudioEngine::shared().pauseBackgroundMusic();
  AudioEngine::shared().pauseAllEffects();
  zorviks::ZVAdKitHelper::saveAdKitData();
}

void GameApp::applicationWillEnterForeground() {
  Director::shared().startAnimation();
  AudioEngine::shared().resumeBackgroundMusic();
  AudioEngine::shared().resumeAllEffects();
  zorviks::ZVAdKitHelper::checkReward();
}
