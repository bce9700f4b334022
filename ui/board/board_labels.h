#pragma once
// The number labels of the board: the ships of each fleet and the time until
// each group of fleets lands, placed so that no label covers another label, a
// ship or a planet. Pure layout in board units.
//
// Placement asks "is this box free?" up to 48 times per label. The label list
// keeps a spatial hash of the boxes, ships and planets already placed, so a
// question looks only at what lies near the box; the plain search over every
// placed label and planet (the *Literal functions) gives the same answers and
// is kept for tests and benchmarks.

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/game_session.h"
#include "ui/board/fleet_paths.h"
#include "ui/state/board_camera.h"

namespace velmora {

inline constexpr float kLabelFontSize = 15.0f;
inline constexpr float kLabelHeight = 19.0f;
// Room a label keeps around a ship and around a planet's rim.
inline constexpr float kLabelShipRadius = 12.0f;
inline constexpr float kLabelPlanetMargin = 2.0f;

struct LabelBox {
  Rectangle box{};   // board units
  int value = 0;
  Color colour{};    // the owner's seat colour
  Vector2 anchor{};  // the point the label belongs to
  const char* suffix = "";  // "" for a ship count, "t" or "s" for an arrival
};

bool IsShipCountLabel(const LabelBox& label);

// A shape that blocks labels: a box, or a circle (a ship or a planet).
struct LabelShape {
  bool circle = false;
  float x = 0, y = 0;           // box corner or circle centre
  float width = 0, height = 0;  // box size; the circle's radius in `width`
};

// The spatial hash behind a label list: cells of fixed size, each bucket a
// chain of the shapes whose bounds touch one of its cells.
struct LabelShapeIndex {
  struct Entry {
    std::int32_t next = -1;
    LabelShape shape;
  };
  std::vector<std::int32_t> heads;
  std::vector<Entry> entries;
  std::vector<LabelShape> everywhere;  // shapes too large or too far out to hash
  std::uint64_t mask = 0;
};

// A bitmap over the visible rectangle of the cells that some shape covers
// completely, with a margin: a box that overlaps such a cell is surely
// blocked, and is turned down without a look at the shapes. Crowded boards,
// where most boxes are tried ring after ring, spend most questions here.
struct LabelCoverage {
  float left = 0, top = 0;
  float cell = 1, perCell = 1;  // cell size and its inverse, board units
  float room = 0;  // kept clear of the shapes' and the boxes' edges
  int columns = 0, rows = 0, words = 0;  // 64-bit words per row
  std::vector<std::uint64_t> bits;
};

// The labels of one frame with the planets they avoid.
struct BoardLabels {
  std::vector<LabelBox> boxes;
  Rectangle visible{};                 // GetVisibleBoardRect of the frame
  std::vector<Vector2> planetCentres;  // board points
  std::vector<float> planetRadii;      // rim plus margin
  LabelShapeIndex index;
  LabelCoverage coverage;
};

// An empty list for this frame's planets and camera, with room for two labels
// per fleet.
BoardLabels MakeBoardLabels(const std::vector<Planet>& planets, const BoardCamera& camera,
                            std::size_t fleetCount);
void AddLabelBox(BoardLabels& labels, const LabelBox& label);

// False when the box overlaps a placed label's box, the ship of a placed ship
// count, or a planet with its margin.
bool IsLabelBoxFree(const BoardLabels& labels, Rectangle rect);

// The first free box of width w around (x, y), ring by ring outwards, pulled
// into the visible rectangle; an anchor outside it gets the box 12 units above
// without a test.
Rectangle PlaceLabelBox(const BoardLabels& labels, float x, float y, float width);

// Appends the batch's ship counts, then one arrival label per group of fleets
// with the same source, destination and arrival tick.
void BuildFleetLabels(const GameSession& session, const BoardCamera& camera,
                      const PathBatch& batch, BoardLabels& labels);

// The plain searches over every label and planet.
bool IsLabelBoxFreeLiteral(const std::vector<LabelBox>& labels,
                           const std::vector<Planet>& planets, const BoardCamera& camera,
                           Rectangle rect);
Rectangle PlaceLabelBoxLiteral(const std::vector<LabelBox>& labels,
                               const std::vector<Planet>& planets, const BoardCamera& camera,
                               float x, float y, float width);
void BuildFleetLabelsLiteral(const GameSession& session, const BoardCamera& camera,
                             const PathBatch& batch, std::vector<LabelBox>& labels);

}  // namespace velmora
