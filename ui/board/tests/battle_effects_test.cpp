// The landings' looks are pure functions of the landing and its age; the
// victory scene's framing and title follow its timer.
#include <gtest/gtest.h>

#include "ui/board/battle_effects.h"
#include "ui/board/victory_scene.h"
#include "ui/widgets/seats.h"

namespace velmora {
namespace {

// The defender is seat 2 throughout; `repelled` serves as a flag, 0 for a capture.
Impact MakeImpact(std::size_t source, std::size_t destination, int ships, std::int64_t arrive,
                  int owner, int repelled) {
  Impact impact;
  impact.owner = owner;
  impact.source = source;
  impact.destination = destination;
  impact.ships = ships;
  impact.arriveTick = arrive;
  impact.defender = 2;
  impact.repelled = repelled;
  return impact;
}

TEST(EffectSeedTest, SeedIsTheLandingsHashModulo32Bits) {
  // 51 + 1240 + 35 + 11 = 1337.
  EXPECT_EQ(GetEffectSeed(MakeImpact(3, 5, 11, 40, 1, 0)), 3u * 17 + 40u * 31 + 5u * 7 + 11u);
  // Outside numbers wrap instead of overflowing.
  const Impact far = MakeImpact(0x100000003ull, 5, -1, (std::int64_t{1} << 40) + 2, 1, 0);
  // Only the low 32 bits count: the source becomes 3, the tick 2 and the -1 ships 0xFFFFFFFF, so
  // the sum wraps round to 147.
  EXPECT_EQ(GetEffectSeed(far), 3u * 17 + 2u * 31 + 5u * 7 + 0xFFFFFFFFu);
}

// The expected values are worked out from the constants here, so a changed multiplier, shift or
// channel offset fails even if the result still looks random.
TEST(EffectSeedTest, NoiseAndParticlesFollowTheirFormulas) {
  // n = 1: 1 ^ 0 = 1; times 0x21F0AAAD; ^ >> 15.
  std::uint32_t n = 0x21F0AAADu;
  n ^= n >> 15;
  EXPECT_FLOAT_EQ(EffectNoise(1), static_cast<float>(n & 0xFFFF) / 65535.0f);
  // Zero passes through the xors and the multiplication unchanged.
  EXPECT_FLOAT_EQ(EffectNoise(0), 0.0f);
  // The angle of particle k reads the value of particle k + 1.
  const std::uint32_t seed = 987654u;
  EXPECT_FLOAT_EQ(ParticleNoise(seed, 2, EffectChannel::kAngle),
                  EffectNoise(seed - 3u * 0x61C88647u));
  // Particle 0 has no particle step, which leaves the channel's own offset alone to be checked.
  EXPECT_FLOAT_EQ(ParticleNoise(seed, 0, EffectChannel::kBurstDistance),
                  EffectNoise(seed + 0x11A25CCAu));
  // One particle step and the channel's offset together, in wrapping unsigned arithmetic.
  EXPECT_FLOAT_EQ(ParticleNoise(seed, 1, EffectChannel::kBurstShardSize),
                  EffectNoise(seed - 0x61C88647u - 0x7AF2C025u));
  for (int k = 0; k < 30; ++k) {
    const float u = ParticleNoise(seed, k, EffectChannel::kExplosionGlow);
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 1.0f);
  }
}

// The landings differ by one ship, so their seeds are neighbours, 2541 and 2542; at least one of
// the six cracks must still move.
TEST(EffectSeedTest, SameLandingSameCracksOtherLandingOtherCracks) {
  const std::uint32_t a = GetEffectSeed(MakeImpact(1, 2, 30, 80, 2, 0));
  const std::uint32_t b = GetEffectSeed(MakeImpact(1, 2, 31, 80, 2, 0));
  bool differ = false;
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(GetCrackAngle(a, k), GetCrackAngle(a, k));
    // Crack k lies in its own sixth of the turn (plus up to 0.55 of one).
    EXPECT_GE(GetCrackAngle(a, k), k * 3.14159265f / 3 - 1e-5f);
    // Crack 5, for example, starts between 300 and 333 degrees. At least 27 degrees stay free
    // before the next sixth, so the cracks keep their order.
    EXPECT_LE(GetCrackAngle(a, k), (k + 0.55f) * 3.14159265f / 3 + 1e-5f);
    differ = differ || GetCrackAngle(a, k) != GetCrackAngle(b, k);
  }
  EXPECT_TRUE(differ);
}

TEST(ResultBannerTest, TextColourAndFade) {
  struct Case {
    int owner;
    int repelled;
    float age;
    const char* text;
    float alpha;
  };
  // Seat 1 reads as "you" and another owner as "rival", while a repelled landing ignores the
  // owner. The second row sits 0.175 s before 2.8 s and pins the middle of the fade; a repelled
  // banner has already gone by 2.2 s.
  const Case cases[] = {
      {1, 0, 0.0f, "Captured by you", 1.0f},
      {3, 0, 2.8f - 0.175f, "Captured by rival", 0.5f},
      {2, 1, 1.0f, "Fleet destroyed", 1.0f},
      {2, 1, 2.2f, "Fleet destroyed", 0.0f},
  };
  for (const Case& c : cases) {
    const ArrivalEffect effect{MakeImpact(0, 1, 5, 10, c.owner, c.repelled), c.age};
    const ResultBanner banner = GetResultBanner(effect);
    EXPECT_EQ(banner.text, c.text);
    EXPECT_NEAR(banner.alpha, c.alpha, 1e-4f) << c.text << " " << c.age;
    // A repelled landing has a fixed colour instead of the seat's. The fade is checked through
    // banner.alpha, so the colour's own alpha is not compared.
    const Color expected = c.repelled ? Color{255, 207, 136, 255} : GetSeatColor(c.owner);
    EXPECT_EQ(banner.colour.r, expected.r);
    EXPECT_EQ(banner.colour.g, expected.g);
    EXPECT_EQ(banner.colour.b, expected.b);
  }
}

TEST(VictorySceneTest, PictureSettlesIntoItsFramingOverFiveSeconds) {
  VictoryBackdrop start = GetVictoryBackdrop(1920, 1080, 0);
  // 5.5 % above the settled 0.5, which is the 960 canvas over 1920. About 1820 picture columns
  // show at first, some 50 cropped on each side.
  EXPECT_NEAR(start.scale, 0.5275f, 1e-6f);
  const VictoryBackdrop settled = GetVictoryBackdrop(1920, 1080, 5);
  EXPECT_FLOAT_EQ(settled.scale, 0.5f);
  EXPECT_FLOAT_EQ(settled.source.x, 0);
  EXPECT_FLOAT_EQ(settled.source.width, 1920);
  // Cropped equally on both sides.
  EXPECT_NEAR(start.source.x * 2 + start.source.width, 1920, 1e-3f);
  EXPECT_NEAR(start.source.y * 2 + start.source.height, 1080, 1e-3f);
  // A tall picture covers the width and is cropped top and bottom.
  const VictoryBackdrop tall = GetVictoryBackdrop(480, 1080, 9);
  // 960 / 480 = 2, so 540 / 2 = 270 rows show and 405 are cut at the top. Age 9 also checks that
  // the zoom stays settled after 5 s.
  EXPECT_FLOAT_EQ(tall.scale, 2.0f);
  EXPECT_FLOAT_EQ(tall.source.width, 480);
  EXPECT_FLOAT_EQ(tall.source.y, (1080 - 270) / 2.0f);
}

TEST(VictorySceneTest, TitleGrowsAndRisesOverItsFirstSecond) {
  const VictoryTitle start = GetVictoryTitle(0);
  EXPECT_FLOAT_EQ(start.fontSize, 75);
  EXPECT_FLOAT_EQ(start.spacing, 4);
  EXPECT_FLOAT_EQ(start.position.y, 87);
  // The growth is complete at 0.85 s already, and the later times check that size, spacing and
  // height then hold.
  for (float t : {0.85f, 2.0f, 5.0f}) {
    const VictoryTitle title = GetVictoryTitle(t);
    EXPECT_FLOAT_EQ(title.fontSize, 85);
    EXPECT_FLOAT_EQ(title.spacing, 8);
    EXPECT_FLOAT_EQ(title.position.y, 75);
    EXPECT_LT(title.position.x, start.position.x);  // wider, so further left
  }
}

}  // namespace
}  // namespace velmora
