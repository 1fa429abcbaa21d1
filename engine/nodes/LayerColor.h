// A layer filled with one colour (with opacity), drawn as one untextured quad.
#pragma once
#include "nodes/Layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // The window's size.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  static LayerColor* create();
  bool init() override;
  bool initWithColor(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color);

  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  BlendFunc blend_ = kBlendPremultiplied;
};

}  // namespace engine
