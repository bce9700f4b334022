#pragma once
// The landings of a match on the board: a capture breaks the planet's old
// shell with a shock ring, explosions, debris and the new owner's claim arcs;
// a repelled attack flashes the defender's shield, blows up the fleet and
// scatters its wreck. Each look is a pure function of the landing and its age:
// every variation comes from a hash of the landing, so a replay sought back
// and forth shows the same effect. Board units, under the camera's matrix.

#include <raylib.h>

#include <cstdint>
#include <string>

#include "session/game_session.h"
#include "ui/state/board_camera.h"

namespace velmora {

// The landing's hash: source x 17 + arrival tick x 31 + destination x 7 +
// ships, modulo 2^32.
std::uint32_t GetEffectSeed(const Impact& impact);
// A number in [0, 1] from a 32-bit value.
float EffectNoise(std::uint32_t n);

// The noise channels of particle k of a seed.
enum class EffectChannel { kAngle, kBurstDistance, kBurstShardSize, kExplosionDistance,
                           kExplosionPuffSize, kExplosionGlow };
float ParticleNoise(std::uint32_t seed, int particle, EffectChannel channel);

// The angle of crack k (0 to 5) of a breaking shell, in radians.
float GetCrackAngle(std::uint32_t seed, int crack);

// The banner under a planet for its newest landing.
struct ResultBanner {
  std::string text;
  Color colour{};
  float alpha = 0.0f;  // fades out over the last 0.35 s
};
ResultBanner GetResultBanner(const ArrivalEffect& effect);

void DrawBattleEffects(const GameSession& session, const BoardCamera& camera);
void DrawImpactEffect(const ArrivalEffect& effect, Color attacker, Color defender, float x,
                      float y, float planetRadius, float directionX, float directionY);
void DrawCaptureEffect(Color attacker, Color defender, std::uint32_t seed, float age, float x,
                       float y, float radius, float impactX, float impactY);
void DrawExplosion(std::uint32_t seed, float x, float y, float age, float size);
void DrawShardBurst(std::uint32_t seed, Color colour, float x, float y, float age,
                    float lifetime, float reach);

}  // namespace velmora
