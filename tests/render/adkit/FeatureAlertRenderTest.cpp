// The feature alert on screen: the shadow darkens the scene, the panel sits in the middle, and a
// cached icon fills its square on the panel.
#include <gtest/gtest.h>

#include "FeatureAlertLayer.h"
#include "GameConfig.h"
#include "ResolutionHelper.h"
#include "ZVAdUnit.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/PvrCcz.h"
#include "support/KitTestSupport.h"
#include "support/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// The profile the window's size picks, with its own design size (the base class assumes 480x800).
class FeatureAlertRender : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    if (IsSkipped()) return;
    design_ = ResolutionHelper::sharedResolutionHelper()->getDesignResolution();
    GLView::shared()->setDesignResolutionSize(design_.width, design_.height, ResolutionPolicy::ShowAll);
    Director::shared().setView(GLView::shared());
  }
  Rgb atDesign(float x, float y) const {
    const Rect& vp = GLView::shared()->getViewPortRect();
    float px = vp.origin.x + x * GLView::shared()->getScaleX();
    float py = kHeight - (vp.origin.y + y * GLView::shared()->getScaleY());
    return pixel(static_cast<int>(px), static_cast<int>(py));
  }
  double shareNearDesign(float x0, float y0, float x1, float y1, Rgb c, int tolerance) const {
    int near = 0, total = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) {
        Rgb p = atDesign(x, y);
        ++total;
        near +=
            std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
      }
    return total ? double(near) / total : 0;
  }
  Size design_;
};

TEST_F(FeatureAlertRender, ShadowPanelAndCachedIcon) {
  ResolutionHelper* profile = ResolutionHelper::sharedResolutionHelper();
  FileUtils::shared().setResourceRoot("Resources");
  FileUtils::shared().setSearchPaths({profile->getSearchDirectory()->getString(), "Sound"});
  GameConfig::shared().restoreBuiltIn();
  if (GameConfig::shared().getTexturesEnciphered()) PvrCcz::setKey(GameConfig::shared().getTextureKey());

  RecordingKitHost host;
  host.folder = freshFolder("adkit-render");
  host.install();
  // A pure green icon in the kit's folder.
  std::vector<uint8_t> green(64 * 64 * 4);
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = 255, green[i + 3] = 255;
  ASSERT_TRUE(Image::createWithStraightRGBA(64, 64, green)->saveToPNG(host.folder + "/g_1.png"));
  zorviks::ZVAdUnit* unit = zorviks::ZVAdUnit::create();
  unit->setAppID(RefString::create("g"));
  unit->setPoints(7);

  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
  FeatureAlertLayer* alert = FeatureAlertLayer::create();
  ASSERT_NE(nullptr, alert);
  alert->setDisplayAnimation(0);
  alert->reload(unit);
  alert->showInNode(scene);
  show(scene, 3);

  // White under a 70 % black shadow.
  expectNear(atDesign(5, 5), {77, 77, 77}, "corner under the shadow", 6);
  Sprite* bg = alert->getBackground();
  Point iconCentre = bg->convertToWorldSpace(alert->getIconPosition());
  expectNear(atDesign(iconCentre.x, iconCentre.y), {0, 255, 0}, "icon centre", 6);
  Size icon = alert->getIconSize();
  EXPECT_GT(shareNearDesign(iconCentre.x - icon.width / 2 + 4, iconCentre.y - icon.height / 2 + 4,
                            iconCentre.x + icon.width / 2 - 4, iconCentre.y + icon.height / 2 - 4, {0, 255, 0}, 8),
            0.95);
  // The panel covers the centre of the window with something other than the shadowed white.
  Rgb centre = atDesign(design_.width / 2, design_.height / 2);
  EXPECT_FALSE(std::abs(centre.r - 77) < 6 && std::abs(centre.g - 77) < 6 && std::abs(centre.b - 77) < 6);
}

}  // namespace
