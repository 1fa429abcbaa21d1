// Building, filling, showing and dismissing the kit's alert, and fetching and caching its icon.
#include "ZVAdAlertBase.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ZVAdKitHelper.h"
#include "ZVAdKitHost.h"
#include "ZVAdKitRequest.h"
#include "ZVAdUnit.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "core/Director.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/MenuItem.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "services/HttpClient.h"
#include "services/HttpRequest.h"

using namespace engine;

namespace zorviks {

// Builds a modal panel from parts that subclasses return, fills it with one unit and animates it
// in and out. init must succeed first, because reload and showInNode do nothing without the panel
// it creates. reload retains the unit, renews the install item and description, then takes the
// icon from its cached file or requests it, and didLoadIcon finishes that later. Both buttons go
// through dismiss, and the choice they recorded is acted on in didDismiss, after the exit
// animation. showing_ and dismissing_ keep the two animations from overlapping.
ZVAdAlertBase::~ZVAdAlertBase() {
  releaseAndClear(unit_);
  log(LogLevel::Debug, "~ZVAdAlertBase");
}

bool ZVAdAlertBase::init() {
  if (!Layer::init()) return false;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(alertTouchPriority());
  setTouchEnabled(true);

  shadow_ = LayerColor::create(Color4B(0, 0, 0, 0));
  shadow_->setOpacity(0);
  shadow_->setPosition(0, 0);
  addChild(shadow_);

  background_ = getBGSprite();
  if (!background_) {
    logError("ZVAdAlertBase: getBGSprite() can't return NULL");
    return false;
  }
  Size win = Director::shared().getWinSize();
  background_->setAnchorPoint(Point(0.5f, 0.5f));
  background_->setPosition(win.width / 2, win.height / 2);
  // The fade actions run on the panel alone; its children fade with it only because of this
  // cascade.
  background_->setCascadeOpacityEnabled(true);
  addChild(background_);

  menu_ = Menu::create();
  // A lower number sees touches first, so the buttons get a touch before the alert claims it. The
  // default priority gives -2147483647 - 1 = -2147483648, the lowest int, so an override must not
  // return that value itself or the subtraction overflows.
  menu_->setHandlerPriority(alertTouchPriority() - 1);
  menu_->setPosition(0, 0);
  background_->addChild(menu_, 1);

  if (MenuItem* close = getCloseMenuItem()) {
    close->setCallback([this](RefObject* sender) { closeAction(sender); });
    menu_->addChild(close);
  }
  // No unit is set yet, so this getter and getDescriptionNode must cope with a null getUnit()
  // here; reload calls both again once there is one.
  installItem_ = getInstallMenuItem();
  if (installItem_) {
    installItem_->setCallback([this](RefObject* sender) { installAction(sender); });
    menu_->addChild(installItem_);
  }
  description_ = getDescriptionNode();
  if (description_) background_->addChild(description_);
  return true;
}

bool ZVAdAlertBase::touchBegan(Touch*) {
  return true;
}

void ZVAdAlertBase::removeIcons() {
  if (loadingIcon_) loadingIcon_->removeFromParentAndCleanup(true);
  if (icon_) icon_->removeFromParentAndCleanup(true);
  loadingIcon_ = nullptr;
  icon_ = nullptr;
}

// Stretches the picture to the icon size on each axis separately, so a 256 x 128 picture in a 64 x
// 64 space gets scales 0.25 and 0.5. The former icon must already be gone, since icon_ is simply
// overwritten.
void ZVAdAlertBase::placeIcon(Sprite* icon) {
  Size picture = icon->getContentSize();
  Size target = getIconSize();
  icon->setAnchorPoint(Point(0.5f, 0.5f));
  icon->setPosition(getIconPosition());
  if (picture.width > 0 && picture.height > 0)
    icon->setScale(target.width / picture.width, target.height / picture.height);
  background_->addChild(icon);
  icon_ = icon;
}

void ZVAdAlertBase::reload(ZVAdUnit* unit) {
  if (!unit || !background_) return;
  // Set before the getters below run, so that they can build their nodes from the new unit.
  assignRetained(unit_, unit);

  if (installItem_) menu_->removeChild(installItem_, true);
  installItem_ = getInstallMenuItem();
  if (installItem_) {
    installItem_->setCallback([this](RefObject* sender) { installAction(sender); });
    menu_->addChild(installItem_);
  }
  if (description_) description_->removeFromParentAndCleanup(true);
  description_ = getDescriptionNode();
  if (description_) background_->addChild(description_);

  removeIcons();
  RefString* file = unit->getIconFile();
  if (!file->empty() && FileUtils::shared().isFileExist(file->getString())) {
    Sprite* icon = Sprite::create(file->getString());
    // A file that exists but yields no texture falls through to the download.
    if (icon->getTexture()) {
      // The sprite keeps its own reference; cached icons must not pile up in the texture cache.
      TextureCache::shared().removeTexture(icon->getTexture());
      placeIcon(icon);
      return;
    }
  }
  RefString* url = unit->getIconUrl();
  if (!url || url->empty()) return;
  if (Sprite* loading = getLoadingIconSprite()) {
    loading->setAnchorPoint(Point(0.5f, 0.5f));
    loading->setPosition(getIconPosition());
    background_->addChild(loading);
    loadingIcon_ = loading;
  }
  ZVAdKitRequest* request = ZVAdKitRequest::create();
  // The unit travels with the request so that didLoadIcon can tell whether the alert still shows
  // it when the answer comes.
  request->setUserObject(unit);
  request->setRequestType(HttpRequest::Type::Get);
  request->setUrl(url->getString());
  request->setMaxBodyBytes(kMaxIconBytes);
  // The alert stays alive until its icon answer arrived, even if it was dismissed meanwhile.
  retain();
  // Balances the retain above, so the client must call this exactly once for each request. The
  // release comes last because it may destroy the alert.
  request->setResponseCallback([this](HttpClient* client, HttpResponse* response) {
    didLoadIcon(client, response);
    release();
  });
  HttpClient::getInstance()->send(request);
}

// Checks the PNG signature first, then walks the JPEG segments until a frame header gives the
// size. The outputs are written only when it returns true.
bool ZVAdAlertBase::peekImageSize(const unsigned char* d, size_t n, int* width, int* height) {
  auto be16 = [d](size_t i) { return (d[i] << 8) | d[i + 1]; };
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n >= 24 && std::equal(kPng, kPng + 8, d) && std::equal(d + 12, d + 16, "IHDR")) {
    uint32_t w = (uint32_t(d[16]) << 24) | (uint32_t(d[17]) << 16) | (uint32_t(d[18]) << 8) | d[19];
    uint32_t h = (uint32_t(d[20]) << 24) | (uint32_t(d[21]) << 16) | (uint32_t(d[22]) << 8) | d[23];
    if (w > 0x7fffffff || h > 0x7fffffff) return false;
    *width = int(w);
    *height = int(h);
    return true;
  }
  if (n < 4 || d[0] != 0xff || d[1] != 0xd8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xff) return false;
    unsigned char marker = d[i + 1];
    // JPEG allows extra 0xff fill bytes before a marker, so step one byte and look again.
    if (marker == 0xff) {
      ++i;
      continue;
    }
    size_t length = size_t(be16(i + 2));
    // Frame headers lie in 0xc0 to 0xcf, but 0xc4, 0xc8 and 0xcc in that range mark other segments
    // without a picture size.
    bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (i + 9 > n) return false;
      *height = be16(i + 5);
      *width = be16(i + 7);
      return true;
    }
    if (length < 2) return false;
    // The length counts its own two bytes but not the marker's two: a segment at 2 with length 16
    // puts the next marker at 20.
    i += 2 + length;
  }
  return false;
}

void ZVAdAlertBase::didLoadIcon(HttpClient*, HttpResponse* response) {
  auto* request = response ? dynamic_cast<ZVAdKitRequest*>(response->request) : nullptr;
  auto* unit = request ? dynamic_cast<ZVAdUnit*>(request->getUserObject()) : nullptr;
  // An answer for a unit that reload has since replaced is dropped, and the newer unit's
  // placeholder stays.
  if (!unit || unit != unit_ || !background_) return;
  if (loadingIcon_) loadingIcon_->removeFromParentAndCleanup(true);
  loadingIcon_ = nullptr;
  if (!response->succeeded || response->data.empty()) return;

  int w = 0, h = 0;
  // The byte limit on the download does not bound the decoded size, as a small compressed file can
  // declare huge dimensions. At 1024 a side, four bytes per pixel come to 4 MB.
  if (!peekImageSize(response->data.data(), response->data.size(), &w, &h) || w <= 0 || h <= 0 || w > kMaxIconSide ||
      h > kMaxIconSide) {
    logWarning("ZVAdAlertBase: the downloaded icon is not a PNG or JPEG picture of at most %d pixels a side",
               kMaxIconSide);
    return;
  }
  Image* image = Image::createWithData(response->data.data(), response->data.size(), "featured icon");
  if (!image) return;
  RefString* file = unit->getIconFile();
  // Writes the picture where reload looks first next time, as PNG even if a JPEG arrived. A failed
  // write is only logged and the icon can still appear.
  if (!file->empty()) {
    std::string folder = file->getString().substr(0, file->getString().rfind('/'));
    if (!folder.empty()) FileUtils::shared().createDirectory(folder);
    if (!image->saveToPNG(file->getString())) logWarning("ZVAdAlertBase: the icon could not be cached");
  }
  Texture2D* texture = Texture2D::createWithImage(image, "featured icon");
  if (!texture) return;
  if (icon_) icon_->removeFromParentAndCleanup(true);
  icon_ = nullptr;
  placeIcon(Sprite::createWithTexture(texture));
}

void ZVAdAlertBase::showInNode(Node* node) {
  if (!node || showing_ || dismissing_ || !background_) return;
  showing_ = true;
  setPosition(0, 0);
  // The fraction must lie in 0 to 1 to fit the byte; the default 0.7 gives about 178.5, cut to
  // 178.
  auto target = static_cast<uint8_t>(alertShadowOpacity() * 255.0f);
  Size win = Director::shared().getWinSize();
  float w = win.width, h = win.height;
  int a = displayAnimation_;
  bool animated = a >= 1 && a <= 7;
  if (animated) {
    shadow_->setOpacity(0);
    shadow_->runAction(FadeTo::create(0.5f, target));
    // Only the fade-in fades the panel; the others show it fully opaque while it springs or slides.
    if (a == 1) {
      background_->setOpacity(0);
      background_->runAction(FadeTo::create(0.5f, 255));
    } else if (a == 2) {
      background_->setScale(0);
      background_->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.2f, 1.1f)),
                                              EaseSineIn::create(ScaleTo::create(0.2f, 1.0f))));
    } else if (a >= 3 && a <= 6) {
      // Indexed by animation 3 to 6, each start half a window beyond one edge: with a width of
      // 960, animation 3 begins at x = -480.
      const Point starts[] = {Point(-w / 2, h / 2), Point(w + w / 2, h / 2), Point(w / 2, h + h / 2),
                              Point(w / 2, -h / 2)};
      background_->setPosition(starts[a - 3]);
      background_->runAction(EaseExponentialOut::create(MoveTo::create(0.5f, Point(w / 2, h / 2))));
    } else if (a == 7) {
      background_->setScale(0);
      background_->runAction(
          Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.15f, 0.9f), ScaleTo::create(0.15f, 1.0f)));
    }
  } else {
    shadow_->setOpacity(target);
  }
  node->addChild(this, alertZorder(), alertTag());
  if (animated) {
    // Half a second covers the longest entrance, such as 0.2 + 0.15 + 0.15 for animation 7.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { didShow(); })));
  } else {
    showing_ = false;
  }
}

void ZVAdAlertBase::closeAction(RefObject*) {
  if (showing_ || dismissing_) return;
  // Recorded before dismiss, which calls didDismiss at once when there is no animation.
  installChosen_ = 0;
  dismiss();
}

void ZVAdAlertBase::installAction(RefObject*) {
  if (showing_ || dismissing_) return;
  installChosen_ = 1;
  dismiss();
}

void ZVAdAlertBase::dismiss() {
  if (showing_ || dismissing_) return;
  dismissing_ = true;
  Size win = Director::shared().getWinSize();
  float w = win.width, h = win.height;
  int a = displayAnimation_;
  // Has to match the total length of the exit actions, because didDismiss then takes the alert off
  // its parent. For animations 2 and 7 that is 0.2 + 0.1 = 0.3 seconds; zero means no animation.
  float after = 0;
  if (a == 1) {
    shadow_->runAction(FadeTo::create(0.3f, 0));
    background_->runAction(FadeTo::create(0.3f, 0));
    after = 0.3f;
  } else if (a == 2 || a == 7) {
    shadow_->runAction(FadeTo::create(0.3f, 0));
    background_->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f),
                                            Spawn::create(FadeTo::create(0.1f, 0), ScaleTo::create(0.1f, 0.8f))));
    after = 0.3f;
  } else if (a >= 3 && a <= 6) {
    const Point ends[] = {Point(-w / 2, h / 2), Point(w / 2 + w, h / 2), Point(w / 2, h + h / 2), Point(w / 2, -h / 2)};
    shadow_->runAction(FadeTo::create(0.4f, 0));
    background_->runAction(EaseExponentialIn::create(MoveTo::create(0.4f, ends[a - 3])));
    after = 0.4f;
  }
  if (after > 0) {
    runAction(Sequence::create(DelayTime::create(after), CallFunc::create([this] { didDismiss(); })));
  } else {
    didDismiss();
  }
}

void ZVAdAlertBase::didDismiss() {
  // Leaving the parent may drop the last reference; the alert lives to the end of this frame.
  retain();
  autorelease();
  if (installChosen_ == 1 && unit_) {
    // The click is recorded before the link or store opens, so that the helper's check() can later
    // find the app installed.
    ZVAdKitHelper::sharedAdKitHelper()->clickedToInstallAdUnit(kZVAdTypeFeature, unit_);
    RefString* url = unit_->getAppUrl();
    if (url && !url->empty()) {
      ZVAdKitHost::openUrl(url->getCString());
    } else {
      RefString* appId = unit_->getAppID();
      ZVAdKitHost::openAppStore(appId ? appId->getCString() : "");
    }
  }
  // Cleared before the removal so that an alert someone still holds can be shown again.
  dismissing_ = false;
  removeFromParentAndCleanup(true);
}

}  // namespace zorviks
