// The board, its effects and the victory scene drawn into a real window under
// a private X server and read back: probe pixels that must hold known colours,
// and screenshots in <build>/screenshots to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ui/board/battle_effects.h"
#include "ui/board/board_renderer.h"
#include "ui/board/hud_layout.h"
#include "ui/board/ship_glyph.h"
#include "ui/board/tests/board_fixtures.h"
#include "ui/board/victory_scene.h"
#include "ui/widgets/tests/canvas_capture.h"
#include "ui/widgets/widgets.h"

namespace velmora {
namespace {

using testing::CaptureFrame;
using testing::ExpectPixel;
using testing::MakeFleet;
using testing::MakePlanet;
using testing::MakeSession;
using testing::OpenCanvasWindow;
using testing::PixelAt;
using testing::SameColour;
using testing::SaveScreenshot;

constexpr float kPi = 3.14159265f;
const Camera2D kLetterbox{Vector2{0, 0}, Vector2{0, 0}, 0, 1};

Vector2 ToCanvas(const BoardCamera& camera, Vector2 board) {
  const Vector2 origin = GetBoardOrigin(camera);
  return Vector2{board.x * camera.zoom + origin.x, board.y * camera.zoom + origin.y};
}

// A point at a distance and angle (radians) from a board point, on the canvas.
Vector2 AroundOnCanvas(const BoardCamera& camera, Vector2 centre, float distance, float angle) {
  return ToCanvas(camera, Vector2{centre.x + std::cos(angle) * distance,
                                  centre.y + std::sin(angle) * distance});
}

void Expect(std::ostringstream& out, const Image& shot, Vector2 at, Color colour, const char* what,
            int tolerance = 2) {
  ExpectPixel(out, shot, static_cast<int>(at.x), static_cast<int>(at.y), colour, what, tolerance);
}

std::string Report(std::ostringstream& out) {
  const std::string problems = out.str();
  return problems.empty() ? std::string("ok") : problems;
}

// A small board zoomed in twice on its middle: planets of four seats, fleets
// with their labels, a hovered planet, a planet half below the view's edge.
struct ProbeBoard {
  GameSession session = MakeSession({
      MakePlanet("Home", 300, 150, 1, 24, 3),
      MakePlanet("Orange", 520, 150, 2, 17, 5),
      MakePlanet("Crown", 420, 260, 0, 9, 7),
      MakePlanet("%s%n", 200, 260, 3, 12, 2),
  });
  BoardCamera camera;
  ProbeBoard() {
    session.match.tick = 30;
    session.match.fleets = {MakeFleet(1, 0, 1, 11, 20, 50), MakeFleet(2, 1, 2, 6, 25, 45)};
    ResetBoardView(camera, session.match.planets);
    ZoomBoardViewAt(camera, 480, 283, 480, 283, 2.0f / camera.zoom);
    // A planet on the view's bottom edge, added after the camera was placed.
    const Vector2 edge = ScreenToBoard(camera, 700, 464);
    session.match.planets.push_back(MakePlanet("Low", static_cast<int>(edge.x) - 80,
                                               static_cast<int>(edge.y) - 72, 0, 3, 6));
  }
};

class BoardDrawingTest : public testing::XvfbTest {};

TEST_F(BoardDrawingTest, PlanetsLabelsAndTheViewsEdge) {
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    ProbeBoard board;
    const BoardCamera& camera = board.camera;
    const GameSession& session = board.session;
    Image shot = CaptureFrame([&] { DrawBoardView(session, camera, kLetterbox, nullptr, false); });
    SaveScreenshot(shot, "board-probes");
    const UiPalette p;
    std::ostringstream out;
    const std::vector<Planet>& planets = session.match.planets;
    for (std::size_t i = 0; i < planets.size(); ++i) {
      const Vector2 centre = PlanetBoardPosition(camera, planets[i]);
      const float r = PlanetRadius(planets[i]);
      const Vector2 left = AroundOnCanvas(camera, centre, r - 1.2f, kPi);
      if (left.y < 102 || left.y >= 462) continue;
      // The body in its seat colour shows in a thin band on the left, the
      // shading over the rest.
      Expect(out, shot, left, GetSeatColor(planets[i].owner), "planet body");
      Expect(out, shot, AroundOnCanvas(camera, centre, 0.6f * r, kPi / 4),
             ColorLerp(p.panel, GetSeatColor(planets[i].owner), 0.27f), "planet shading");
    }
    // The crown's gold ring.
    const Vector2 crown = PlanetBoardPosition(camera, planets[2]);
    Expect(out, shot, AroundOnCanvas(camera, crown, PlanetRadius(planets[2]) + 3, kPi / 2),
           kCrownRingColour, "crown ring", 6);
    // Each label box is filled with the background colour inside its frame.
    const BoardWorldLayout layout = LayoutBoardWorld(session, camera, false);
    for (const LabelBox& label : layout.labels.boxes) {
      const Vector2 inside = ToCanvas(camera, Vector2{label.box.x + 2.2f, label.box.y + 9.5f});
      if (inside.y < 104 || inside.y > 460) continue;
      Expect(out, shot, inside, p.background, "inside a label box", 1);
    }
    // Nothing of the board is drawn below the view's bottom edge at row 464:
    // the low planet is cut there.
    const Vector2 low = ToCanvas(camera, PlanetBoardPosition(camera, planets[4]));
    const float lowRadius = PlanetRadius(planets[4]) * camera.zoom;
    if (low.y - lowRadius > 455 || low.y + lowRadius < 475) out << "the low planet misses the edge; ";
    const int lowX = static_cast<int>(low.x + 0.6f * lowRadius);
    ExpectPixel(out, shot, lowX, 463, ColorLerp(p.panel, p.neutral, 0.27f), "above the view's edge");
    ExpectPixel(out, shot, lowX, 464, p.background, "below the view's edge");
    // The planet named "%s%n" shows that name as text.
    bool inked = false;
    const Vector2 name = ToCanvas(camera, Vector2{PlanetBoardPosition(camera, planets[3]).x,
                                                  PlanetBoardPosition(camera, planets[3]).y});
    for (int x = static_cast<int>(name.x) - 30; x < static_cast<int>(name.x) + 30; ++x) {
      for (int y = 102; y < 464; ++y) {
        inked = inked || SameColour(PixelAt(shot, x, y), GetSeatColor(3), 30);
      }
    }
    if (!inked) out << "nothing drawn for the planet named %s%n; ";
    UnloadImage(shot);
    CloseWindow();
    return Report(out);
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(BoardDrawingTest, FloatingLayoutDrawsDownToTheCanvasBottom) {
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    ProbeBoard board;
    BoardCamera& camera = board.camera;
    camera.floatingPanel = true;
    ResetBoardView(camera, board.session.match.planets);
    // A planet low in the floating view, below the bottom bar's rows.
    const Vector2 spot = ScreenToBoard(camera, 300, 500);
    board.session.match.planets.push_back(MakePlanet(
        "Deep", static_cast<int>(spot.x) - 80,
        static_cast<int>(std::lround((spot.y - 192) / 1.04f + 76)), 4, 8, 4));
    Image shot = CaptureFrame(
        [&] { DrawBoardView(board.session, camera, kLetterbox, nullptr, false); });
    SaveScreenshot(shot, "board-floating");
    const UiPalette p;
    std::ostringstream out;
    const Planet& deep = board.session.match.planets.back();
    const Vector2 centre = PlanetBoardPosition(camera, deep);
    const Vector2 at = AroundOnCanvas(camera, centre, 0.6f * PlanetRadius(deep), kPi / 4);
    if (at.y < 464) out << "the deep planet is not below row 464; ";
    Expect(out, shot, at, ColorLerp(p.panel, GetSeatColor(4), 0.27f), "planet below row 464");
    UnloadImage(shot);
    CloseWindow();
    return Report(out);
  });
  EXPECT_EQ(report, "ok");
}

TEST_F(BoardDrawingTest, AFocusedFleetShowsItsTooltipAndDimsTheLabels) {
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    ProbeBoard board;
    GameSession& session = board.session;
    session.focus = MakeFleetFocus(session.match, session.match.fleets[0],
                                   GetElapsedTicks(session.match));
    const BoardCamera& camera = board.camera;
    Image shot = CaptureFrame([&] { DrawBoardView(session, camera, kLetterbox, nullptr, false); });
    SaveScreenshot(shot, "board-focus");
    const UiPalette p;
    std::ostringstream out;
    const ArrivalsTooltip tooltip = LayoutArrivalsTooltip(session, camera);
    if (tooltip.lines.empty()) out << "no tooltip laid out; ";
    ExpectPixel(out, shot, static_cast<int>(tooltip.box.x + 3), static_cast<int>(tooltip.box.y + 3),
                p.panel, "inside the tooltip");
    // Every label is drawn with the dim tint while a focus is set.
    const BoardWorldLayout layout = LayoutBoardWorld(session, camera, false);
    for (const LabelBox& label : layout.labels.boxes) {
      const Vector2 inside = ToCanvas(camera, Vector2{label.box.x + 2.2f, label.box.y + 9.5f});
      if (inside.y < 104 || inside.y > 460) continue;
      if (CheckCollisionPointRec(inside, tooltip.box)) continue;
      if (SameColour(PixelAt(shot, static_cast<int>(inside.x), static_cast<int>(inside.y)),
                     p.background, 0)) {
        out << "label " << label.value << " drawn bright under a focus; ";
      }
    }
    UnloadImage(shot);
    CloseWindow();
    return Report(out);
  });
  EXPECT_EQ(report, "ok");
}

// A capture on the right planet and a repelled attack on the left one, both
// coming from the middle planet.
struct EffectBoard {
  GameSession session = MakeSession({
      MakePlanet("West", 180, 200, 2, 5, 7),
      MakePlanet("Middle", 420, 200, 1, 5, 2),
      MakePlanet("East", 660, 200, 1, 5, 7),
  });
  BoardCamera camera;
  EffectBoard(float captureAge, float repelAge) {
    Impact capture;
    capture.owner = 1;
    capture.source = 1;
    capture.destination = 2;
    capture.ships = 30;
    capture.arriveTick = 40;
    capture.defender = 3;
    Impact repel = capture;
    repel.destination = 0;
    repel.defender = 2;
    repel.repelled = 1;
    session.effects = {ArrivalEffect{capture, captureAge}, ArrivalEffect{repel, repelAge}};
    ResetBoardView(camera, session.match.planets);
  }
};

TEST_F(BoardDrawingTest, CaptureShellAndShieldArcFaceTheirSides) {
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    std::ostringstream out;
    const UiPalette p;
    {
      EffectBoard board(0.0f, 0.0f);
      const BoardCamera& camera = board.camera;
      Image shot = CaptureFrame(
          [&] { DrawBoardView(board.session, camera, kLetterbox, nullptr, false); });
      SaveScreenshot(shot, "effects-age-0");
      // The captured planet is covered by its old owner's darkened colour:
      // probe the side away from the attacker between two cracks.
      const Planet& east = board.session.match.planets[2];
      const Vector2 centre = PlanetBoardPosition(camera, east);
      const std::uint32_t seed = GetEffectSeed(board.session.effects[0].impact);
      float best = 0, bestGap = -1;
      for (float angle = -1.2f; angle <= 1.2f; angle += 0.01f) {
        float gap = 10;
        for (int k = 0; k < 6; ++k) {
          const float crack = GetCrackAngle(seed, k);
          for (float edge : {crack, crack + 0.34f}) {
            const float d = std::fabs(std::remainder(angle - edge, 2 * kPi));
            gap = std::min(gap, d);
          }
        }
        if (gap > bestGap) bestGap = gap, best = angle;
      }
      Expect(out, shot, AroundOnCanvas(camera, centre, 0.75f * PlanetRadius(east), best),
             ColorLerp(GetSeatColor(3), kEffectDark, 0.5f), "broken shell", 3);
      // The repelled attack on the west planet came from the east: its shield
      // arc shows on the east side and not on the west.
      const Planet& west = board.session.match.planets[0];
      const Vector2 westCentre = PlanetBoardPosition(camera, west);
      const float arc = PlanetRadius(west) + 3.5f;
      Expect(out, shot, AroundOnCanvas(camera, westCentre, arc, kPi / 3), GetSeatColor(2),
             "shield arc towards the attacker", 3);
      const Color away = PixelAt(shot, static_cast<int>(AroundOnCanvas(camera, westCentre, arc, kPi).x),
                                 static_cast<int>(AroundOnCanvas(camera, westCentre, arc, kPi).y));
      if (SameColour(away, GetSeatColor(2), 20)) out << "shield arc on the far side; ";
      UnloadImage(shot);
    }
    {
      // At 1.23 s the shell is gone: the planet's own colour shows again.
      EffectBoard board(1.3f, 1.2f);
      const BoardCamera& camera = board.camera;
      Image shot = CaptureFrame(
          [&] { DrawBoardView(board.session, camera, kLetterbox, nullptr, false); });
      SaveScreenshot(shot, "effects-age-1.3");
      const Planet& west = board.session.match.planets[0];
      const Vector2 westCentre = PlanetBoardPosition(camera, west);
      const Vector2 arcPoint = AroundOnCanvas(camera, westCentre, PlanetRadius(west) + 3.5f, kPi / 3);
      if (SameColour(PixelAt(shot, static_cast<int>(arcPoint.x), static_cast<int>(arcPoint.y)),
                     GetSeatColor(2), 10)) {
        out << "shield arc still shows after 1.1 s; ";
      }
      UnloadImage(shot);
      Image later = CaptureFrame([&] {
        EffectBoard mid(0.6f, 0.4f);
        DrawBoardView(mid.session, mid.camera, kLetterbox, nullptr, false);
      });
      SaveScreenshot(later, "effects-age-0.6");
      UnloadImage(later);
      Image claim = CaptureFrame([&] {
        EffectBoard mid(1.9f, 1.9f);
        DrawBoardView(mid.session, mid.camera, kLetterbox, nullptr, false);
      });
      SaveScreenshot(claim, "effects-age-1.9");
      UnloadImage(claim);
    }
    (void)p;
    CloseWindow();
    return Report(out);
  });
  EXPECT_EQ(report, "ok");
}

// A picture whose left 40 columns are red and the rest blue.
Texture2D MakeTestPicture() {
  Image image = GenImageColor(1920, 1080, Color{20, 40, 200, 255});
  ImageDrawRectangle(&image, 0, 0, 40, 1080, Color{220, 30, 30, 255});
  Texture2D texture = LoadTextureFromImage(image);
  UnloadImage(image);
  return texture;
}

TEST_F(BoardDrawingTest, VictorySceneWithAndWithoutThePicture) {
  std::string report = RunWindowScenario([] {
    if (!OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    std::ostringstream out;
    // Without a picture: the blue gradient, the title and the ornament.
    Image plain = CaptureFrame([] { DrawVictoryScene(Texture2D{}, 5.0f); });
    SaveScreenshot(plain, "victory-without-picture");
    ExpectPixel(out, plain, 20, 0, kVictoryGradientTop, "gradient top", 3);
    ExpectPixel(out, plain, 20, 539, kVictoryGradientBottom, "gradient bottom", 3);
    ExpectPixel(out, plain, 420, 168, kVictoryAmber, "ornament", 12);
    int cream = 0;
    for (int x = 250; x < 710; ++x) {
      for (int y = 70; y < 160; ++y) cream += SameColour(PixelAt(plain, x, y), kVictoryCream, 4);
    }
    if (cream < 500) out << "only " << cream << " title pixels; ";
    UnloadImage(plain);
    // With a picture: it covers the canvas, cropped past its red edge at the
    // start and settled to show it at 5 s.
    const Texture2D picture = MakeTestPicture();
    Image start = CaptureFrame([&] { DrawVictoryScene(picture, 0.0f); });
    Image settled = CaptureFrame([&] { DrawVictoryScene(picture, 5.0f); });
    Image midway = CaptureFrame([&] { DrawVictoryScene(picture, 1.6f); });
    SaveScreenshot(midway, "victory-test-picture-1.6s");
    ExpectPixel(out, start, 2, 500, Color{20, 40, 200, 255}, "cropped start", 3);
    ExpectPixel(out, settled, 2, 500, Color{220, 30, 30, 255}, "settled edge", 3);
    ExpectPixel(out, settled, 30, 500, Color{20, 40, 200, 255}, "settled picture", 3);
    UnloadImage(start);
    UnloadImage(settled);
    UnloadImage(midway);
    UnloadTexture(picture);
    for (float t : {0.5f, 1.0f, 2.0f, 3.6f}) {
      Image frame = CaptureFrame([t] { DrawVictoryScene(Texture2D{}, t); });
      SaveScreenshot(frame, "victory-" + std::to_string(static_cast<int>(t * 10)));
      UnloadImage(frame);
    }
    CloseWindow();
    return Report(out);
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
