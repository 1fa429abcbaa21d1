// Sprite batch: one draw call for a tree of sprites sharing a texture.
#include "nodes/SpriteBatchNode.h"

#include "base/Log.h"
#include "core/Director.h"
#include "nodes/Sprite.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace engine {

SpriteBatchNode::~SpriteBatchNode() {
  // A sprite retained elsewhere can outlive the batch; with a stale batch pointer its draw() would
  // keep returning early and it would stay invisible.
  for (Node* child : children_)
    if (Sprite* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
  releaseAndClear(texture_);
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, size_t capacity) {
  return createInitialised<SpriteBatchNode>(&SpriteBatchNode::initWithFile, fileName, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
  return createInitialised<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithFile(const std::string& fileName, size_t capacity) {
  return initWithTexture(TextureCache::shared().addImage(fileName), capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
  // Failing here keeps texture_ non-null after a successful init, so collect() never matches a
  // sprite that has no texture.
  if (!texture) return false;
  assignRetained(texture_, texture);
  // Only a reservation: collect() appends with push_back, so more sprites than capacity still fit.
  quads_.reserve(capacity);
  return true;
}

void SpriteBatchNode::addChild(Node* child) {
  addChild(child, child ? child->getZOrder() : 0);
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
  Sprite* sprite = dynamic_cast<Sprite*>(child);
  if (!sprite) {
    logWarning("sprite batch: only sprites can be added");
    return;
  }
  // A sprite without a texture is let in; collect() compares textures again on each visit, so it
  // is skipped until its texture matches.
  if (sprite->getTexture() && sprite->getTexture() != texture_) {
    logWarning("sprite batch: a sprite of another texture was refused");
    return;
  }
  Node::addChild(child, zOrder, tag);
  // Marked only once it really is a child here, because a marked sprite no longer draws itself.
  if (sprite->getParent() == this) sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
  // The parent check leaves another batch's sprite marked. This precedes the base call, after
  // which the parent link may be gone.
  if (Sprite* s = dynamic_cast<Sprite*>(child))
    if (s->getParent() == this) s->setBatchNode(nullptr);
  Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
  for (Node* child : children_)
    if (Sprite* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
  Node::removeAllChildrenWithCleanup(cleanup);
}

// Appends quads in painter's order, relying on children being sorted by z: with children at -1, 0
// and 2, the one at -1 comes first, then the node itself, then 0 and 2. An invisible node hides
// its whole subtree.
void SpriteBatchNode::collect(Node* node, const AffineTransform& parentToWorld) {
  if (!node->isVisible()) return;
  const AffineTransform world = parentToWorld.concat(node->nodeToParentTransform());
  const std::vector<Node*>& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collect(children[i], world);
  // Only sprites are admitted as direct children; deeper nodes that are not sprites draw nothing here.
  if (Sprite* sprite = dynamic_cast<Sprite*>(node)) {
    if (sprite->getTexture() == texture_) {
      Quad q;
      if (sprite->worldQuad(world, &q)) quads_.push_back(q);
    }
  }
  for (; i < children.size(); ++i) collect(children[i], world);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible()) return;
  const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
  // Quads are rebuilt on each visit, while clear() keeps the vector's storage for reuse.
  quads_.clear();
  for (Node* child : children_) collect(child, world);
  if (!quads_.empty()) renderer.drawQuads(texture_, quads_.data(), quads_.size(), blend_);
}

void SpriteBatchNode::setBlendFunc(const BlendFunc& blend) {
  if (blend == blend_) return;
  blend_ = blend;
  Director::shared().setNeedsRedraw();
}

}  // namespace engine
