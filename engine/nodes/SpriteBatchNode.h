// Draws its sprite children (and theirs), all of one texture, in one batch of quads.
#pragma once
#include <string>
#include <vector>

#include "nodes/Node.h"
#include "render/Renderer.h"

namespace engine {

class Sprite;
class Texture2D;

class SpriteBatchNode : public Node {
 public:
  static constexpr size_t kDefaultCapacity = 29;

  ~SpriteBatchNode() override;
  // Null when the picture cannot be loaded.
  static SpriteBatchNode* create(const std::string& fileName, size_t capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
  bool initWithFile(const std::string& fileName, size_t capacity);
  bool initWithTexture(Texture2D* texture, size_t capacity);

  Texture2D* getTexture() const { return texture_; }
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blend_; }

  // Only sprites of the batch's texture are accepted (others are refused with a log line).
  void addChild(Node* child) override;
  void addChild(Node* child, int zOrder) override;
  void addChild(Node* child, int zOrder, int tag) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

 private:
  void collect(Node* node, const AffineTransform& parentToWorld);

  Texture2D* texture_ = nullptr;
  BlendFunc blend_ = kBlendPremultiplied;
  std::vector<Quad> quads_;  // reused every frame
};

}  // namespace engine
