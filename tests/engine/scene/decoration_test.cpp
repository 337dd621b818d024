#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/services/Renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Writes down the order of what it is asked: D( ... ) around decoration, a name per drawn node.
class OrderRenderer : public engine::NullRenderer {
 public:
  void beginDecoration() override { order += "D("; }
  void endDecoration() override { order += ")"; }
  void drawSolidRect(const engine::Rect&, const engine::AffineTransform&, const engine::Color4B& color) override {
    order += static_cast<char>(color.r);
  }
  std::string order;
};

/// A node that draws one rectangle whose red channel is its letter.
class Letter : public engine::Node {
 public:
  static Letter* create(char letter) {
    auto* node = new Letter();
    node->letter_ = letter;
    node->autorelease();
    return node;
  }
  void draw(engine::Renderer& renderer, const engine::AffineTransform& world, float) override {
    renderer.drawSolidRect({0, 0, 1, 1}, world, {static_cast<uint8_t>(letter_), 0, 0, 255});
  }

 private:
  char letter_ = '?';
};

TEST(DecorationTest, ADecorativeNodeAndItsChildrenAreDrawnBetweenTheRenderersDecorationMarks) {
  engine::RefPtr<Letter> root(Letter::create('r'));
  Letter* windmill = Letter::create('w');
  windmill->addChild(Letter::create('s'));
  windmill->addChild(Letter::create('b'), -1);
  windmill->setDecorative(true);
  root->addChild(windmill);
  root->addChild(Letter::create('p'));

  OrderRenderer renderer;
  root->visit(renderer, engine::AffineTransform::identity(), 1.0f);
  EXPECT_EQ(renderer.order, "rD(bws)p");
}

}  // namespace
