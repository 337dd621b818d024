#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/testing/SceneInspector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Checks that a screen reads right on the phone shape it was built for, from
/// the scene inspector's world boxes (design points, origin bottom-left).
///
/// What carries meaning is decided by the kind of node, the same for every
/// screen:
/// - pieces: the board's piece classes (`Pig`, `Element`, `Fence`, `Stone`,
///   `Props`) and the alpha piece (a sprite with tag 38);
/// - labels: every label class (`LabelAtlas`, `LabelTTF`, ...); a label whose
///   text is a number is a number the player reads;
/// - buttons: every menu item class (`MenuItemImage`, `MenuItemSprite`, ...);
/// - titles: sprites whose picture has language variants (its file or its
///   sprite sheet ends in "_EN", "_CN", "_CH", "_ZH" in any case): only
///   pictures with words in them come in languages.
/// Everything else (backdrops, plates, icons, decorations) may be cut by the
/// screen's edge or lie under something.
///
/// The rules:
/// - the background covers the screen: some visible sprite or colour layer
///   spans the whole design area;
/// - nothing meaningful is cut by the screen's edge;
/// - no two meaningful things overlap, unless one holds the other (a label on
///   its button, the counter on the alpha piece) or one is a button or label
///   lying wholly on a much larger picture with words (a panel);
/// - numbers are at least `kMinimumNumberHeight` points high.
/// Hidden and fully transparent nodes, with everything under them, are not on
/// the screen and are not checked.
class ScreenLayoutCheck {
 public:
  static constexpr float kMinimumNumberHeight = 14.0f;
  /// Boxes may touch or share this much (points) before it counts as a cut or an overlap.
  static constexpr float kTolerance = 0.5f;
  static constexpr int kAlphaPieceTag = 38;
  /// How much larger than a button or label a title picture must be to count as a panel it lies on.
  static constexpr float kPanelAreaRatio = 4.0f;

  enum class Kind { kOther, kPiece, kLabel, kButton, kTitle };

  /// One node as the check sees it.
  struct Shown {
    const engine::Node* node;
    Kind kind;
    engine::Rect box;
    std::string what;  ///< for messages: class, tag, frame or text
  };

  /// Every problem of the screen under `root` on a design area of `design`.
  /// `scope`, when given, limits the cut, overlap and size rules to the nodes
  /// under it (an overlay over a game); the background rule looks at all.
  static std::vector<std::string> check(const engine::Node& root, const engine::Size& design,
                                        const engine::Node* scope = nullptr) {
    std::vector<Shown> shown;
    bool covered = false;
    collect(root, design, scope == nullptr || scope == &root, scope, shown, covered);
    std::vector<std::string> problems;
    if (!covered) problems.push_back("the background does not cover the screen");
    const engine::Rect screen{0, 0, design.width, design.height};
    for (size_t i = 0; i < shown.size(); ++i) {
      const Shown& a = shown[i];
      if (!inside(a.box, screen)) problems.push_back(a.what + " is cut by the screen's edge at " + text(a.box));
      if (isNumber(a) && a.box.size.height < kMinimumNumberHeight - 0.01f) {
        problems.push_back(a.what + " is only " + number(a.box.size.height) + " points high");
      }
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Shown& b = shown[j];
        if (holds(a.node, b.node) || holds(b.node, a.node) || !overlap(a.box, b.box)) continue;
        if (liesOnPanel(a, b) || liesOnPanel(b, a)) continue;
        problems.push_back(a.what + " at " + text(a.box) + " overlaps " + b.what + " at " + text(b.box));
      }
    }
    return problems;
  }

  static Kind kindOf(const engine::Node& node) {
    const std::string name = node.className();
    static constexpr std::array<std::string_view, 5> kPieces = {"Pig", "Element", "Fence", "Stone", "Props"};
    if (std::find(kPieces.begin(), kPieces.end(), name) != kPieces.end()) return Kind::kPiece;
    if (name.rfind("Label", 0) == 0) return Kind::kLabel;
    if (name.rfind("MenuItem", 0) == 0) return Kind::kButton;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
      if (node.getTag() == kAlphaPieceTag) return Kind::kPiece;
      const engine::SpriteFrame* frame = sprite->displayFrame();
      if (frame && hasLanguage(frame->region().texture)) return Kind::kTitle;
    }
    return Kind::kOther;
  }

 private:
  static void collect(const engine::Node& node, const engine::Size& design, bool inScope, const engine::Node* scope,
                      std::vector<Shown>& shown, bool& covered) {
    if (!node.isVisible() || node.getOpacity() == 0) return;
    inScope = inScope || &node == scope;
    const engine::Rect box = engine::SceneInspector::worldBox(node);
    const std::string name = node.className();
    const bool draws = name == "LayerColor" || (dynamic_cast<const engine::Sprite*>(&node) && name == "Sprite");
    if (draws && box.minX() <= kTolerance && box.minY() <= kTolerance && box.maxX() >= design.width - kTolerance &&
        box.maxY() >= design.height - kTolerance) {
      covered = true;
    }
    const Kind kind = kindOf(node);
    if (inScope && kind != Kind::kOther) shown.push_back({&node, kind, box, describe(node)});
    for (const engine::Node* child : node.getChildren()) collect(*child, design, inScope, scope, shown, covered);
  }

  static bool hasLanguage(std::string file) {
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* suffix : {"_en.png", "_cn.png", "_ch.png", "_zh.png"}) {
      const std::string_view end = suffix;
      if (file.size() >= end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0) return true;
    }
    return false;
  }

  static bool isNumber(const Shown& shown) {
    if (shown.kind != Kind::kLabel) return false;
    engine::NodeInspection seen;
    shown.node->inspect(seen);
    return seen.hasText && !seen.text.empty() &&
           std::all_of(seen.text.begin(), seen.text.end(), [](unsigned char c) { return std::isdigit(c); });
  }

  /// A panel with words (a title picture at least `kPanelAreaRatio` times the
  /// other's area) may carry a button or label that lies wholly on it, as the
  /// lobby's board carries the back button on its corner: the art keeps its
  /// words clear of that place.
  static bool liesOnPanel(const Shown& panel, const Shown& thing) {
    if (panel.kind != Kind::kTitle || thing.kind == Kind::kTitle) return false;
    const engine::Rect& p = panel.box;
    const engine::Rect& t = thing.box;
    const bool within = t.minX() >= p.minX() - kTolerance && t.maxX() <= p.maxX() + kTolerance &&
                        t.minY() >= p.minY() - kTolerance && t.maxY() <= p.maxY() + kTolerance;
    return within && p.size.width * p.size.height >= kPanelAreaRatio * t.size.width * t.size.height;
  }

  static bool holds(const engine::Node* ancestor, const engine::Node* node) {
    for (const engine::Node* up = node->getParent(); up; up = up->getParent()) {
      if (up == ancestor) return true;
    }
    return false;
  }

  static bool inside(const engine::Rect& box, const engine::Rect& screen) {
    return box.minX() >= screen.minX() - kTolerance && box.minY() >= screen.minY() - kTolerance &&
           box.maxX() <= screen.maxX() + kTolerance && box.maxY() <= screen.maxY() + kTolerance;
  }

  static bool overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > kTolerance && h > kTolerance;
  }

  static std::string describe(const engine::Node& node) {
    engine::NodeInspection seen;
    node.inspect(seen);
    std::string out = node.className() + " (tag " + std::to_string(node.getTag());
    if (!seen.frame.empty()) out += ", " + seen.frame;
    if (seen.hasText) out += ", \"" + seen.text + "\"";
    return out + ")";
  }

  static std::string number(float value) {
    std::ostringstream out;
    out.precision(3);
    out << value;
    return out.str();
  }

  static std::string text(const engine::Rect& box) {
    return "[" + number(box.minX()) + ", " + number(box.minY()) + ", " + number(box.size.width) + " x " +
           number(box.size.height) + "]";
  }
};

}  // namespace testing_support
