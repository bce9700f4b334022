/*
 * Turns the session's landings into drawing calls, frame by frame, keeping no state between
 * frames. DrawBattleEffects works out where each landing's planets lie and passes the rest to
 * DrawImpactEffect, which picks the capture or the repelled look; banners follow in a second pass.
 * The looks are layered from the shared explosion and shard burst, with timing taken from the
 * landing's age alone. Variation comes from one seed per landing, split by particle number and
 * channel, so the same landing and age give the same picture.
 */
#include "ui/board/battle_effects.h"

#include <rlgl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/board/fleet_paths.h"
#include "ui/board/ship_glyph.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/seats.h"
#include "ui/widgets/text_metrics.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadiansToDegrees = 57.29577951308232f;
constexpr std::uint32_t kParticleStep = 0x61C88647u;

constexpr Color kOrange{255, 115, 27, 255};
constexpr Color kDarkRed{126, 38, 32, 255};
constexpr Color kSmoke{52, 48, 59, 255};
constexpr Color kFleetDestroyedColour{255, 207, 136, 255};

constexpr float kBannerFontSize = 15.0f;
constexpr float kBannerFadeSeconds = 0.35f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Gives each channel its own shift of the hash input, so one particle's angle, distance and size
// do not move together. The sums wrap modulo 2^32 by design.
std::uint32_t ChannelOffset(EffectChannel channel) {
  switch (channel) {
    case EffectChannel::kAngle: return 0u - 0x61C88647u;
    case EffectChannel::kBurstDistance: return 0x11A25CCAu;
    case EffectChannel::kBurstShardSize: return 0u - 0x7AF2C025u;
    case EffectChannel::kExplosionDistance: return 0x6A99B4ACu;
    case EffectChannel::kExplosionPuffSize: return 0x36FBEF9Fu;
    case EffectChannel::kExplosionGlow: return 0x035E2A92u;
  }
  return 0u;
}

// Only the gradient circles use whole-unit centres, so a glow can sit up to half a unit per axis
// from the puff it belongs to.
Vector2 RoundedPoint(float x, float y) { return Vector2{std::round(x), std::round(y)}; }

void DrawShieldArc(Color defender, float age, float x, float y, float r, float dx, float dy) {
  // (dx, dy) points from the source to the target, so it is negated to face the incoming fleet.
  // raylib's ring angles are in degrees.
  const float facing = std::atan2(-dy, -dx) * kRadiansToDegrees;  // towards the attacker
  DrawRing(Vector2{x, y}, r + 2, r + 5, facing - 67, facing + 67, 40,
           Fade(defender, 1 - Clamp01(age / 1.1f)));
}

// Two wreck pieces drift back along the path and apart while turning and fading.
void DrawWreck(Color attacker, float age, float ix, float iy, float dx, float dy) {
  const float w = Clamp01(age / 1.6f);
  const float apart = 31 * w + 6;
  const float heading = std::atan2(dy, dx) * kRadiansToDegrees;
  for (float side : {-1.0f, 1.0f}) {
    // The two pieces fall back unequally: at w = 1 the side +1 piece is 34 units back and the side
    // -1 piece 22, each 37 units off the path.
    const float back = (6 * side + 23) * w + 5;
    const float sideways = apart * side;
    // Each piece is drawn around its own origin, then turned and moved into place by the matrix.
    // The push needs its matching pop, or the second piece and later drawing would inherit the
    // transform.
    rlPushMatrix();
    rlTranslatef(ix - dx * back - dy * sideways, iy - dy * back + dx * sideways, 0);
    rlRotatef(heading + 205 * side * w, 0, 0, 1);
    DrawRectangle(-6, -2, 11, 4, Fade(attacker, 1 - w));
    DrawRectangle(-5, -1, 7, 2, Fade(kEffectDark, 1 - w));
    // The corners run counter-clockwise on screen, as DrawTriangle expects; in the reverse order
    // back-face culling would hide the tip.
    DrawTriangle(Vector2{7, -1}, Vector2{3, -2}, Vector2{3, 2}, Fade(kEffectPaleYellow, 1 - w));
    rlPopMatrix();
  }
}

void DrawBanner(const ArrivalEffect& effect, float x, float y, float r) {
  const ResultBanner banner = GetResultBanner(effect);
  const float top = y + r + 31;
  const float width = MeasureDefaultFontText(banner.text, kBannerFontSize);
  DrawRectangleRec(Rectangle{x - (width + 14) / 2, top - 2, width + 14, 19},
                   Fade(UiPalette{}.background, banner.alpha * 0.93f));
  DrawTextEx(GetFontDefault(), banner.text.c_str(), Vector2{x - width / 2, top}, kBannerFontSize,
             1, Fade(banner.colour, banner.alpha));
}

// Both ends of the landing are planets of the current board.
bool EffectOnBoard(const MatchState& match, const ArrivalEffect& effect) {
  return effect.impact.source < match.planets.size() &&
         effect.impact.destination < match.planets.size();
}

}  // namespace

std::uint32_t GetEffectSeed(const Impact& impact) {
  // The casts come before the products so that overflow wraps as unsigned arithmetic. Source 2,
  // tick 100, destination 3 and 5 ships give 34 + 3100 + 21 + 5 = 3160. Different landings may
  // share a seed, which only makes their patterns alike.
  return static_cast<std::uint32_t>(impact.source) * 17u +
         static_cast<std::uint32_t>(impact.arriveTick) * 31u +
         static_cast<std::uint32_t>(impact.destination) * 7u +
         static_cast<std::uint32_t>(impact.ships);
}

float EffectNoise(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x21F0AAADu;
  n ^= n >> 15;
  // Only the low 16 bits count, giving 65536 steps with both 0 and 1 reachable.
  return static_cast<float>(n & 0xFFFFu) / 65535.0f;
}

float ParticleNoise(std::uint32_t seed, int particle, EffectChannel channel) {
  const std::uint32_t base = seed - static_cast<std::uint32_t>(particle) * kParticleStep;
  return EffectNoise(base + ChannelOffset(channel));
}

float GetCrackAngle(std::uint32_t seed, int crack) {
  const float u = ParticleNoise(seed, crack, EffectChannel::kAngle);
  // Each crack has a 60 degree sector and strays at most 33 degrees into it, so neighbours stay at
  // least 27 degrees apart. Crack 2 with u = 0.5 lies at 2.275 x 60 = 136.5 degrees.
  return (static_cast<float>(crack) + 0.55f * u) * kPi / 3;
}

ResultBanner GetResultBanner(const ArrivalEffect& effect) {
  ResultBanner banner;
  const bool repelled = effect.impact.repelled != 0;
  if (repelled) {
    banner.text = "Fleet destroyed";
    banner.colour = kFleetDestroyedColour;
  } else {
    banner.text = effect.impact.owner == kPlayerSeat ? "Captured by you" : "Captured by rival";
    banner.colour = GetSeatColor(effect.impact.owner);
  }
  // With 0.07 s left the alpha is 0.2; past the lifetime it stays at 0.
  banner.alpha = Clamp01((GetEffectLifetime(effect) - effect.age) / kBannerFadeSeconds);
  return banner;
}

void DrawBattleEffects(const GameSession& session, const BoardCamera& camera) {
  const MatchState& match = session.match;
  const std::vector<Planet>& planets = match.planets;
  // The newest landing on each planet shows its banner.
  std::vector<const ArrivalEffect*> newest(planets.size(), nullptr);
  for (const ArrivalEffect& effect : session.effects) {
    // Both numbers index the planet list below, so this test has to come first.
    if (!EffectOnBoard(match, effect)) continue;
    const Planet& target = planets[effect.impact.destination];
    const Vector2 to = PlanetBoardPosition(camera, target);
    const Vector2 from = PlanetBoardPosition(camera, planets[effect.impact.source]);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two planets at the same point would divide by zero; a zero direction puts the impact at the
    // planet's centre instead.
    const Vector2 direction = length > 0 ? Vector2{dx / length, dy / length} : Vector2{0, 0};
    DrawImpactEffect(effect, GetSeatColor(effect.impact.owner),
                     GetSeatColor(effect.impact.defender), to.x, to.y, PlanetRadius(target),
                     direction.x, direction.y);
    // A later entry replaces an earlier one, so "newest" relies on the effects being listed in
    // order of arrival.
    newest[effect.impact.destination] = &effect;
  }
  // A separate pass keeps the banners above every effect, including those of neighbouring planets.
  for (std::size_t i = 0; i < planets.size(); ++i) {
    if (newest[i] == nullptr) continue;
    const Vector2 p = PlanetBoardPosition(camera, planets[i]);
    DrawBanner(*newest[i], p.x, p.y, PlanetRadius(planets[i]));
  }
}

void DrawImpactEffect(const ArrivalEffect& effect, Color attacker, Color defender, float x,
                      float y, float r, float dx, float dy) {
  const std::uint32_t seed = GetEffectSeed(effect.impact);
  const float ix = x - dx * (r + 13);  // where the fleet meets the planet
  const float iy = y - dy * (r + 13);
  const float age = effect.age;
  if (effect.impact.repelled == 0) {
    DrawCaptureEffect(attacker, defender, seed, age, x, y, r, ix, iy);
    return;
  }
  DrawShieldArc(defender, age, x, y, r, dx, dy);
  DrawExplosion(seed, ix, iy, age, 24);
  DrawWreck(attacker, age, ix, iy, dx, dy);
  DrawShardBurst(seed, attacker, ix, iy, age, 2.2f, 61);
}

void DrawCaptureEffect(Color attacker, Color defender, std::uint32_t seed, float age, float x,
                       float y, float r, float ix, float iy) {
  // The old shell, darkened and cracked, breaks up from 0.28 s to 1.23 s.
  const float shell = 1 - Clamp01((age - 0.28f) / 0.95f);
  if (shell > 0) {
    DrawCircleV(Vector2{x, y}, r, Fade(ColorLerp(defender, kEffectDark, 0.5f), shell));
    for (int k = 0; k < 6; ++k) {
      const float alpha = GetCrackAngle(seed, k);
      // The bend of 0.34 radians at 48% of the radius puts a kink in each crack.
      const float bend = alpha + 0.34f;
      const Vector2 middle{x + std::cos(bend) * 0.48f * r, y + std::sin(bend) * 0.48f * r};
      const Vector2 end{x + std::cos(alpha) * r, y + std::sin(alpha) * r};
      DrawLineEx(Vector2{x, y}, middle, 2.6f, Fade(kOrange, shell));
      DrawLineEx(middle, end, 1.6f, Fade(kEffectPaleYellow, shell));
    }
  }
  const float t = Clamp01(age / 1.45f);
  // The ring starts fast and slows down: at t = 0.5 it has covered 39 of its 52 units.
  const float inner = r + 52 * (2 * t - t * t);
  DrawRing(Vector2{x, y}, inner, inner + 3 * (1 - t), 0, 360, 72, Fade(kOrange, 0.85f * (1 - t)));
  DrawExplosion(seed, ix, iy, age, 17);
  // The shifted seed gives the larger blast its own pattern, and the shifted age delays it:
  // DrawExplosion draws nothing while the age is negative.
  DrawExplosion(seed + 17u, x, y, age - 0.17f, 36);
  DrawShardBurst(seed, defender, x, y, age, 2.8f, 90);  // the old garrison's debris
  // The new owner's claim arcs appear after 0.7 s, turn and fade at the end.
  const float claim = Clamp01((age - 0.7f) / 0.55f) * Clamp01((2.8f - age) / 0.65f);
  // Three arcs of 80 degrees leave gaps of 40 and turn 38 degrees a second. They are at full
  // strength from 1.25 s to 2.15 s and gone at 2.8 s.
  for (int k = 0; k < 3; ++k) {
    const float start = 120.0f * static_cast<float>(k) + 38 * age;
    DrawRing(Vector2{x, y}, r + 4, r + 6, start, start + 80, 20, Fade(attacker, claim));
  }
}

void DrawExplosion(std::uint32_t seed, float x, float y, float age, float size) {
  if (age < 0 || age >= 1.65f) return;
  const float q = age / 1.65f;
  // The flash dies after about 0.94 s, while the smoke lasts the full 1.65 s.
  const float flash = 1 - Clamp01(1.75f * q);
  const float g = std::sqrt(q);
  DrawCircleGradient(RoundedPoint(x, y), (g + 1.3f) * size,
                     Fade(kOrange, Clamp01(0.85f * (1 - q))), Fade(kOrange, 0));
  for (int k = 0; k < 11; ++k) {
    // Each of the 11 puffs strays only within its own slice of the circle, so the blast has no
    // large empty side.
    const float angle =
        (ParticleNoise(seed, k, EffectChannel::kAngle) + static_cast<float>(k)) * 2 * kPi / 11;
    const float distance =
        (0.48f + 0.52f * ParticleNoise(seed, k, EffectChannel::kExplosionDistance)) * g * size;
    const Vector2 centre{x + std::cos(angle) * distance, y + std::sin(angle) * distance};
    const float puff =
        (0.25f + 0.18f * ParticleNoise(seed, k, EffectChannel::kExplosionPuffSize)) * size * (g + 1);
    const float glow = (0.52f + 0.48f * ParticleNoise(seed, k, EffectChannel::kExplosionGlow)) * flash;
    DrawCircleV(centre, puff, Fade(ColorLerp(kDarkRed, kSmoke, q), 0.9f * (1 - q)));
    DrawCircleV(centre, 0.83f * puff, Fade(kOrange, glow));
    DrawCircleGradient(RoundedPoint(centre.x, centre.y), 0.68f * puff,
                       Fade(kEffectPaleYellow, glow), Fade(kEffectPaleYellow, 0));
  }
  DrawCircleGradient(RoundedPoint(x, y), (flash + 0.3f) * size, Fade(kEffectPaleYellow, flash),
                     Fade(kEffectPaleYellow, 0));
}

void DrawShardBurst(std::uint32_t seed, Color colour, float x, float y, float age,
                    float lifetime, float reach) {
  // The lifetime must be above zero. Beyond it p stays at 1 and everything is drawn fully
  // transparent.
  const float p = Clamp01(age / lifetime);
  const float spread = 2 * p - p * p;
  for (int k = 0; k < 25; ++k) {
    const float angle =
        (ParticleNoise(seed, k, EffectChannel::kAngle) + static_cast<float>(k)) * 2 * kPi / 25;
    const float d = (0.35f + 0.65f * ParticleNoise(seed, k, EffectChannel::kBurstDistance)) * reach;
    const Vector2 along{std::cos(angle), std::sin(angle)};
    const Vector2 at{x + along.x * spread * d, y + along.y * spread * d};
    // Every third particle is a shard: 9 of the 25, leaving 16 streaks.
    if (k % 3 != 0) {
      // A spark streak.
      const float streak = (0.1f * d + 3) * (1 - p);
      DrawLineEx(Vector2{at.x - along.x * streak, at.y - along.y * streak}, at, 1.7f,
                 Fade(ColorLerp(kEffectPaleYellow, kOrange, p), 1 - p));
    } else {
      // A shard.
      const float radius =
          (3.5f + 4 * ParticleNoise(seed, k, EffectChannel::kBurstShardSize)) * (1 - 0.5f * p);
      // Higher particles spin faster: shard 0 turns 75 degrees a second and shard 24 turns 267.
      const float turn = (8.0f * static_cast<float>(k) + 75) * age + angle * kRadiansToDegrees;
      DrawPoly(at, 3, radius, turn,
               Fade(ColorLerp(kEffectPaleYellow, colour, Clamp01(2.5f * p)), 1 - p));
    }
  }
}

}  // namespace velmora
