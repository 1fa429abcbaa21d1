// The art against the game's own layout values in all four profiles, including the two that no frame
// size selects (so no picture of them can be taken): the longest numbers fit their panels, from the
// built pictures' pixel sizes and the positions and scales the screens are built with.
#include <gtest/gtest.h>

#include <string>

#include "GameLayer.h"
#include "MagicFishLabel.h"
#include "MainMenuLayer.h"
#include "Manifest.h"
#include "ResolutionHelper.h"

namespace {

class LayoutFit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_.load(std::string(FIZZ_SOURCE_DIR) + "/content/manifest.txt", &error)) << error;
    ASSERT_EQ(m_.profiles().size(), 4u);
  }
  // A frame's or picture's size in pixels (one pixel is one design point: the content scale is 1).
  double width(const std::string& name, size_t p) const { return size(name, p).first; }
  double height(const std::string& name, size_t p) const { return size(name, p).second; }
  // Its corner radius R (a template value in layout points) in pixels.
  double corner(const std::string& name, size_t p) const {
    const content::Picture* picture = find(name);
    return std::stod(picture->vars.at("R")) * width(name, p) / picture->width;
  }

 private:
  const content::Picture* find(const std::string& name) const {
    for (const content::Output& o : m_.outputs())
      for (const content::Picture& f : o.frames)
        if (f.name == name) return &f;
    ADD_FAILURE() << "no picture " << name;
    static content::Picture none;
    return &none;
  }
  std::pair<int, int> size(const std::string& name, size_t p) const { return m_.pixelSize(*find(name), p); }
  content::Manifest m_;
};

// The profiles in the manifest's order (480800, 320480, 640960, 7201280).
const ResolutionType kTypes[] = {kResolution480x800, kResolution320x480, kResolution640x960, kResolution720x1280};

TEST_F(LayoutFit, LongestNumbersFitTheirPanelsInEveryProfile) {
  for (size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE("profile " + std::to_string(p));
    const ResolutionType type = kTypes[p];
    const double hudTitleScale = GameLayer::kTitleScale.of(type), hudDigitScale = GameLayer::kDigitScale.of(type);
    const double targetTitleX = GameLayer::kTargetTitleX.of(type), scoreScale = GameLayer::kScoreScale.of(type);
    const double stageClearX = GameLayer::kStageClearSign.x.of(type);
    const double stageClearScale = GameLayer::kStageClearSign.scale.of(type);
    const double menuDigitScale = MainMenuLayer::kHighScoreDigitScale.of(type);
    const double fishPictureScale = MagicFishLabel::kPictureScale.of(type);
    const double fishDigitScale = MagicFishLabel::kNumberScale.of(type),
                 fishCentreX = MagicFishLabel::kOnSign.x.of(type);
    const double topDigit = width("TopNumber/9.png", p), scoreDigit = width("ScoreNumber/9.png", p);
    for (const char* lang : {"_En", "_Zh"}) {
      SCOPED_TRACE(lang);
      // Heads-up boxes: a 6-digit target after its title, a 7-digit high score after its title, clear of
      // the box's rounded end (the digits are two thirds of the box's height, so at their top and bottom
      // lines the end is in by less than half its radius).
      const double box = width("Game/TopNumberBG.png", p) - corner("Game/TopNumberBG.png", p) / 2;
      const double target = targetTitleX + width(std::string("Game/Target") + lang + ".png", p) * hudTitleScale + 4 +
                            6 * topDigit * hudDigitScale;
      EXPECT_LE(target, box) << "target 999999";
      const double best = 4 + width(std::string("Game/HighScore") + lang + ".png", p) * hudTitleScale + 2 +
                          7 * topDigit * hudDigitScale;
      EXPECT_LE(best, box) << "high score 9999999";
      // The menu's panel: title, 4 points, 7 digits; the title as tall as the panel, so it is centred.
      const std::string title = std::string("MainMenu/MainHighScore") + lang + ".png";
      const double menu = 4 + width(title, p) + 4 + 7 * topDigit * menuDigitScale;
      EXPECT_LE(menu, width("MainMenu/MainHighScoreBG.png", p) - corner("MainMenu/MainHighScoreBG.png", p) / 2);
      EXPECT_NEAR(height(title, p), height("MainMenu/MainHighScoreBG.png", p), 1);
      // The fish counter with its picture (99) inside the sign's tab (24 to 216 of its 240 units).
      const double sign = width("Game/MagicStarBG.png", p) / 240;
      const double counter = width(std::string("Game/MagicFish") + lang + ".png", p) * fishPictureScale + 2 +
                             2 * topDigit * fishDigitScale;
      EXPECT_GE(fishCentreX - counter / 2, 24 * sign) << "fish counter 99";
      EXPECT_LE(fishCentreX + counter / 2, 216 * sign) << "fish counter 99";
      EXPECT_LE(5 * topDigit * fishDigitScale, 192 * sign) << "fish counter 99999";
      // The score panel: a 7-digit score centred, left of the resting stage-clear picture, which ends
      // inside the panel (to within the rounding of a float scale: 0.3f is a little over 0.3).
      const double clear = width(std::string("Game/StageClear") + lang + ".png", p) * stageClearScale;
      const double panel = width("Game/ScoreBG.png", p);
      EXPECT_LE(panel / 2 + 3.5 * scoreDigit * scoreScale, stageClearX - clear / 2) << "score 9999999";
      EXPECT_LE(stageClearX + clear / 2, panel + 1e-3);
    }
  }
}

}  // namespace
