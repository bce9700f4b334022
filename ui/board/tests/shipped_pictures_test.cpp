// The two shipped pictures: painted without a window, written as PNG files,
// put next to the game program by the build, and shown by the victory scene.
#include <gtest/gtest.h>
#include <raylib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ui/board/pictures/shipped_pictures.h"
#include "ui/board/victory_scene.h"
#include "ui/widgets/tests/canvas_capture.h"

namespace velmora {
namespace {

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float MeanLuminance(const Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int count = 0;
  for (int y = y0; y < y1; y += 3) {
    for (int x = x0; x < x1; x += 3) {
      sum += Luminance(GetImageColor(image, x, y));
      ++count;
    }
  }
  return static_cast<float>(sum / count);
}

class ShippedPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    SetTraceLogLevel(LOG_WARNING);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(ShippedPicturesTest, BothPicturesAreWrittenAndReadBack) {
  ASSERT_TRUE(WriteShippedPictures(folder_));
  Image logo = LoadImage((folder_ + "/" + kMenuLogoFile).c_str());
  Image victory = LoadImage((folder_ + "/" + kVictoryPictureFile).c_str());
  ASSERT_NE(logo.data, nullptr);
  ASSERT_NE(victory.data, nullptr);
  EXPECT_EQ(logo.width, kMenuLogoSize);
  EXPECT_EQ(logo.height, kMenuLogoSize);
  EXPECT_EQ(victory.width, kVictoryPictureWidth);
  EXPECT_EQ(victory.height, kVictoryPictureHeight);
  // The logo's planet lies in the part of it that the menu shows; it is lit
  // and teal there, while the corners are dark space.
  const Color planet = GetImageColor(logo, 430, 420);
  EXPECT_GT(planet.g, 120);
  EXPECT_GT(planet.b, 120);
  EXPECT_LT(planet.r, planet.g);
  EXPECT_LT(Luminance(GetImageColor(logo, 5, 1018)), 40);
  // The victory picture keeps the title's band dark and shows the home world
  // bright along the bottom.
  EXPECT_LT(MeanLuminance(victory, 560, 40, 1360, 340), 45);
  EXPECT_GT(MeanLuminance(victory, 700, 950, 1300, 1080), 100);
  UnloadImage(logo);
  UnloadImage(victory);
}

TEST_F(ShippedPicturesTest, AFolderThatCannotBeWrittenIsReported) {
  EXPECT_FALSE(WriteShippedPictures(folder_ + "/missing/folder"));
}

TEST(ShippedPicturesBuildTest, BuildPutsThemNextToTheGameProgram) {
  for (const char* name : {kMenuLogoFile, kVictoryPictureFile}) {
    const std::filesystem::path path = std::filesystem::path(VELMORA_GAME_FOLDER) / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
  }
}

class ShippedPictureDrawingTest : public testing::XvfbTest {};

TEST_F(ShippedPictureDrawingTest, VictorySceneOverTheShippedPicture) {
  std::string report = RunWindowScenario([] {
    if (!testing::OpenCanvasWindow()) return std::string("window did not open at 960 x 540");
    const std::string path = std::string(VELMORA_GAME_FOLDER) + "/" + kVictoryPictureFile;
    Image picture = LoadImage(path.c_str());
    Texture2D texture = LoadTexture(path.c_str());
    if (texture.id == 0 || picture.data == nullptr) return std::string("picture not loaded");
    SetTextureFilter(texture, TEXTURE_FILTER_BILINEAR);
    std::ostringstream out;
    for (float t : {1.2f, 5.0f}) {
      Image shot = testing::CaptureFrame([&] { DrawVictoryScene(texture, t); });
      testing::SaveScreenshot(shot, "victory-homecoming-" + std::to_string(static_cast<int>(t * 10)));
      if (t == 5.0f) {
        // Settled at scale 0.5: canvas (480, 520) shows picture (960, 1040).
        testing::ExpectPixel(out, shot, 480, 520, GetImageColor(picture, 960, 1040),
                             "the home world under the scene", 6);
      }
      UnloadImage(shot);
    }
    UnloadTexture(texture);
    UnloadImage(picture);
    CloseWindow();
    const std::string problems = out.str();
    return problems.empty() ? std::string("ok") : problems;
  });
  EXPECT_EQ(report, "ok");
}

}  // namespace
}  // namespace velmora
