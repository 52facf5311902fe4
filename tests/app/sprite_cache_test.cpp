// The sprite cache's raster sizes: pictures with see-through parts follow the size ladder,
// opaque ones (the background) are rasterised at the size they are drawn.
#include <gtest/gtest.h>

#if SHIPGUARD_TEST_FRONTEND
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/frontend/SpriteCache.h"
#include "engine/Log.h"

namespace {

// Draws through a software renderer into a small off-screen surface, so the cache gets a real SDL
// renderer without a window. The test's pictures are written to a temporary directory before each
// test and removed after it.
class SpriteSizes : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sprite_sizes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir);
        // The rectangle covers the whole 540 x 960 view box, which makes this picture opaque. The
        // circle below spans only x 70 to 470 and y 280 to 680, so its surroundings stay
        // see-through.
        write("field.svg", R"(<rect width="540" height="960" fill="#0b1330"/>)");
        write("ring.svg", R"(<circle cx="270" cy="480" r="200" fill="#0b1330"/>)");
        target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(target);
        renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
        ASSERT_TRUE(renderer);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& body) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the cache reads it.
        std::ofstream(dir / name) << R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                  << R"(width="540" height="960" viewBox="0 0 540 960">)" << body
                                  << "</svg>";
    }
    int widthOf(SDL_Texture* texture) {
        int w = 0;
        // A failed query leaves w at 0, which matches no expected width.
        SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
        return w;
    }

    std::filesystem::path dir;
    engine::Log log;
    app::SurfacePtr target;
    // Declared after target so that it is destroyed first, while the surface it draws into still
    // exists.
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{nullptr,
                                                                           SDL_DestroyRenderer};
};

TEST_F(SpriteSizes, OpaquePicturesAreRasterisedAtTheDrawnSizeOthersOnTheLadder) {
    app::SpriteCache cache(renderer.get(), dir.string(), log);
    struct Case {
        const char* file;
        int expectedWidth;
    } cases[] = {{"field.svg", 540}, {"ring.svg", app::SpriteCache::ladderStep(540)}};
    for (const Case& c : cases) {
        // The first raster tells whether the picture is opaque; the next draw uses that.
        cache.get(c.file, 540, 960);
        EXPECT_EQ(widthOf(cache.get(c.file, 540, 960)), c.expectedWidth) << c.file;
    }
}

}  // namespace
#endif
