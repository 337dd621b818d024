#pragma once

#include "WeeklyBoard.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"

/// The weekly top-ten table of the timed mode, built 0.1 second after it is
/// created: the day's rows from the week file and the roster, the player's
/// best merged in, the player's rank handed to the lobby (its parent, a
/// `LoadPhotoDelegate`), and a table view in the lobby's board frame.
class TopScrollLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
 public:
  static constexpr int kBoardFrameTag = 6;  ///< the lobby's child the table sits in
  static constexpr int kTableTag = 500;
  static constexpr int kNameTag = 123;
  static constexpr int kScoreTag = 100;

  static TopScrollLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  /// Builds the row list, the player's rank and the table.
  void addTop();
  const WeeklyTable& table() const { return table_; }

  unsigned numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}
  bool touchBegan(engine::Touch*) override { return false; }

 protected:
  explicit TopScrollLayer(WeeklyBoardKind kind = WeeklyBoardKind::timed()) : kind_(kind) {}

 private:
  WeeklyBoardKind kind_;
  WeeklyTable table_;
};

/// The weekly table of the moves mode: its own roster, best key and rank gap.
class TopScrollLayer1 : public TopScrollLayer {
 public:
  static TopScrollLayer1* create();

 private:
  TopScrollLayer1() : TopScrollLayer(WeeklyBoardKind::moves()) {}
};
