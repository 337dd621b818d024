#pragma once

/// What a level node asks of the map it stands on when it is tapped. Both
/// operations do nothing here; the level map implements them.
class EnterDelegate {
 public:
  virtual ~EnterDelegate();
  /// Opens the start dialog of "current_level" over the map.
  virtual void showEnterLayer();
  /// Keeps the map's scroll position for its next visit.
  virtual void saveOffset();
};
