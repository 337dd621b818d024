#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/testing/SceneInspector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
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
/// What the player reads is a label's glyph box (the box its text is laid
/// into) and the box of a picture with words.
///
/// The rules:
/// - the background covers the screen: some visible sprite or colour layer
///   spans the whole design area;
/// - nothing meaningful touches the screen's edge: each keeps at least
///   `kEdgeMargin` points clear of it;
/// - no two meaningful things overlap, unless one holds the other (a label on
///   its button, the counter on the alpha piece) or one is a button or label
///   lying wholly on a much larger picture with words (a panel);
/// - no other picture (a badge, a decoration, a frame) drawn above something
///   the player reads covers any part of it, unless it lies wholly on a
///   panel with words that it belongs to;
/// - a label that sits on a field of a picture (a pill, a plate drawn into a
///   larger picture, the board's tray; `PictureFields` says where each
///   picture has them) keeps its glyph box inside that field, and runs onto
///   no other: a label sits on the field that holds its anchor point or its
///   centre;
/// - numbers are at least `kMinimumNumberHeight` points high.
/// Hidden and fully transparent nodes, with everything under them, are not on
/// the screen and are not checked; neither is what a scroll view clips away.
/// Particles come and go and are not checked.
class ScreenLayoutCheck {
 public:
  /// The fields of each picture by its file or frame name ("name@en" and
  /// "name@zh" where the languages' pictures differ): rectangles in points in
  /// the picture's own space, origin at its bottom-left corner.
  using PictureFields = std::map<std::string, std::vector<engine::Rect>>;

  static constexpr float kMinimumNumberHeight = 14.0f;
  /// How far (points) what carries meaning keeps from the screen's edge.
  static constexpr float kEdgeMargin = 4.0f;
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
    std::string what;                        ///< for messages: class, tag, frame or text
    int order = 0;                           ///< place in the drawing order: later draws above
    const engine::Node* scroller = nullptr;  ///< the scroll view it moves in, if any
  };

  /// Every problem of the screen under `root` on a design area of `design`.
  /// `scope`, when given, limits the edge, overlap, cover, field and size
  /// rules to the nodes under it (an overlay over a game); the background
  /// rule looks at all. `fields` names the fields of the pictures.
  static std::vector<std::string> check(const engine::Node& root, const engine::Size& design,
                                        const engine::Node* scope = nullptr, const PictureFields& fields = {}) {
    Collected seen;
    const engine::Rect screen{0, 0, design.width, design.height};
    // Only scroll views clip: what lies off the screen is still reported as cut.
    const engine::Rect everywhere{-kFarAway, -kFarAway, 2 * kFarAway, 2 * kFarAway};
    collect(root, design, scope == nullptr || scope == &root, scope, everywhere, fields, seen);
    std::vector<std::string> problems;
    if (!seen.covered) problems.push_back("the background does not cover the screen");
    const engine::Rect keepIn{kEdgeMargin, kEdgeMargin, design.width - 2 * kEdgeMargin,
                              design.height - 2 * kEdgeMargin};
    const std::vector<Shown>& shown = seen.meaningful;
    for (size_t i = 0; i < shown.size(); ++i) {
      const Shown& a = shown[i];
      if (a.scroller || spansTheScreen(a, design) || liesOnABanner(a, shown, design)) {
        // What scrolls may leave the screen; a banner across the screen meets its edges by design.
      } else if (!inside(a.box, screen)) {
        problems.push_back(a.what + " is cut by the screen's edge at " + text(a.box));
      } else if (!inside(a.box, keepIn)) {
        problems.push_back(a.what + " touches the screen's edge at " + text(a.box));
      }
      if (isNumber(a) && a.box.size.height < kMinimumNumberHeight - 0.01f) {
        problems.push_back(a.what + " is only " + number(a.box.size.height) + " points high");
      }
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Shown& b = shown[j];
        if (holds(a.node, b.node) || holds(b.node, a.node) || !overlap(a.box, b.box)) continue;
        if (liesOnPanel(a, b) || liesOnPanel(b, a) || scrollsUnder(a, b)) continue;
        problems.push_back(a.what + " at " + text(a.box) + " overlaps " + b.what + " at " + text(b.box));
      }
      if (a.kind == Kind::kLabel || a.kind == Kind::kTitle) {
        for (const Shown& over : seen.pictures) {
          if (over.order <= a.order || !overlap(a.box, over.box)) continue;
          // A button's own picture is the button, which the overlap rule above sees.
          if (holds(a.node, over.node) || holds(over.node, a.node) || inButton(over.node)) continue;
          if (a.kind == Kind::kTitle && muchSmaller(over, a)) continue;
          if (scrollsUnder(a, over)) continue;
          problems.push_back(over.what + " at " + text(over.box) + " covers " + a.what + " at " + text(a.box));
        }
      }
      if (a.kind == Kind::kLabel) checkField(a, seen.fields, problems);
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
  /// A field of a picture on the screen, in world space.
  struct Field {
    engine::Rect box;
    std::string what;
    const engine::Node* scroller;  ///< the scroll view the picture moves in, if any
  };

  static constexpr float kFarAway = 1e6f;

  struct Collected {
    std::vector<Shown> meaningful;
    std::vector<Shown> pictures;  ///< every other sprite and colour layer that draws
    std::vector<Field> fields;
    bool covered = false;
    int order = 0;
  };

  /// Walks the tree in drawing order (children below zero before their
  /// parent, then the parent, then the rest, each by drawing order and
  /// arrival), keeping what is on the screen inside `clip`.
  static void collect(const engine::Node& node, const engine::Size& design, bool inScope, const engine::Node* scope,
                      engine::Rect clip, const PictureFields& fields, Collected& seen,
                      const engine::Node* scroller = nullptr) {
    if (!node.isVisible() || node.getOpacity() == 0) return;
    inScope = inScope || &node == scope;
    const engine::Rect box = engine::SceneInspector::worldBox(node);
    const engine::Node* movesIn = scroller;
    if (const auto* scroll = dynamic_cast<const engine::ScrollView*>(&node)) {
      movesIn = scroll;
      if (scroll->isClippingToBounds()) {
        const engine::Size view = scroll->getViewSize();
        clip = intersection(clip, node.nodeToWorldTransform().applyToRect({0, 0, view.width, view.height}));
      }
    }
    std::vector<const engine::Node*> children(node.getChildren().begin(), node.getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
      return a->getZOrder() != b->getZOrder() ? a->getZOrder() < b->getZOrder()
                                              : a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t next = 0;
    for (; next < children.size() && children[next]->getZOrder() < 0; ++next) {
      collect(*children[next], design, inScope, scope, clip, fields, seen, movesIn);
    }
    const std::string name = node.className();
    const bool draws = name == "LayerColor" || (dynamic_cast<const engine::Sprite*>(&node) && name == "Sprite");
    if (draws && box.minX() <= kTolerance && box.minY() <= kTolerance && box.maxX() >= design.width - kTolerance &&
        box.maxY() >= design.height - kTolerance) {
      seen.covered = true;
    }
    const Kind kind = kindOf(node);
    const bool onScreen = overlap(box, clip);
    if (inScope && onScreen) {
      const int order = seen.order++;
      if (kind != Kind::kOther) {
        seen.meaningful.push_back({&node, kind, box, describe(node), order, scroller});
      } else if (draws || dynamic_cast<const engine::Sprite*>(&node)) {
        if (name.find("Particle") == std::string::npos) {
          seen.pictures.push_back({&node, kind, box, describe(node), order, scroller});
        }
      }
      addFields(node, fields, scroller, seen.fields);
    }
    for (; next < children.size(); ++next) {
      collect(*children[next], design, inScope, scope, clip, fields, seen, movesIn);
    }
  }

  /// The fields of the picture `node` shows, moved into world space.
  static void addFields(const engine::Node& node, const PictureFields& fields, const engine::Node* scroller,
                        std::vector<Field>& out) {
    if (fields.empty() || !dynamic_cast<const engine::Sprite*>(&node)) return;
    engine::NodeInspection seen;
    node.inspect(seen);
    if (seen.frame.empty()) return;
    auto found = fields.find(seen.frame + (engine::Device::isEnglish() ? "@en" : "@zh"));
    if (found == fields.end()) found = fields.find(seen.frame);
    if (found == fields.end()) return;
    for (const engine::Rect& field : found->second) {
      out.push_back({node.nodeToWorldTransform().applyToRect(field), seen.frame, scroller});
    }
  }

  /// A label on a field stays inside it, and a label beside a field keeps off it.
  static void checkField(const Shown& label, const std::vector<Field>& fields, std::vector<std::string>& problems) {
    const engine::Vec2 anchor = label.node->convertToWorldSpace(label.node->getAnchorPointInPoints());
    const engine::Vec2 centre{label.box.midX(), label.box.midY()};
    const Field* home = nullptr;
    for (const Field& field : fields) {
      // What scrolls passes under the still pictures' fields.
      if (field.scroller != label.scroller) continue;
      if (!home && (field.box.containsPoint(anchor) || field.box.containsPoint(centre))) home = &field;
    }
    for (const Field& field : fields) {
      if (field.scroller != label.scroller || inside(label.box, field.box)) continue;
      if (&field == home) {
        problems.push_back(label.what + " at " + text(label.box) + " runs out of its field on " + field.what + " at " +
                           text(field.box));
      } else if (overlap(label.box, field.box)) {
        problems.push_back(label.what + " at " + text(label.box) + " runs onto a field of " + field.what + " at " +
                           text(field.box));
      }
    }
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

  /// What scrolls passes under what stands still (the map's strip under its
  /// banner), except under a button: a button over a table hides its rows.
  static bool scrollsUnder(const Shown& a, const Shown& b) {
    if (a.scroller == b.scroller) return false;
    const Shown& still = a.scroller ? b : a;
    return !inButton(still.node);
  }

  static bool inButton(const engine::Node* node) {
    for (const engine::Node* up = node; up; up = up->getParent()) {
      if (kindOf(*up) == Kind::kButton) return true;
    }
    return false;
  }

  /// A label or button lying wholly on a banner that spans the screen's width.
  static bool liesOnABanner(const Shown& thing, const std::vector<Shown>& shown, const engine::Size& design) {
    return std::any_of(shown.begin(), shown.end(), [&](const Shown& banner) {
      return &banner != &thing && spansTheScreen(banner, design) && liesOnPanel(banner, thing);
    });
  }

  /// A banner that spans the screen's width.
  static bool spansTheScreen(const Shown& shown, const engine::Size& design) {
    return shown.kind == Kind::kTitle && shown.box.minX() <= kTolerance &&
           shown.box.maxX() >= design.width - kTolerance;
  }

  /// True when `small` has at most a `kPanelAreaRatio`-th of `large`'s area: a
  /// picture with words that large keeps its words clear of the small things
  /// placed at its rim (slots under a board, a flower on its corner).
  static bool muchSmaller(const Shown& small, const Shown& large) {
    return large.box.size.width * large.box.size.height >=
           kPanelAreaRatio * small.box.size.width * small.box.size.height;
  }

  static engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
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
