#include "host/gtk/page_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrelo::host {
namespace {

TEST(PageDrawing, ReadsThePaintReportAndASurfaceOnlyWhenItFitsAWindow) {
  const auto full = parse_page_drawing(
      R"json({"painted": true, "surface": {"x": 4.4, "y": 8, "width": 300, "height": 200, "radius": 12,
          "color": "rgb(1, 2, 3)"}})json");
  ASSERT_TRUE(full);
  EXPECT_TRUE(full->painted);
  EXPECT_EQ(full->surface, (PageSurface{4, 8, 300, 200, 12, "rgb(1, 2, 3)"}));

  struct Case {
    const char* json;
    bool parsed;
    bool painted;
    bool has_surface;
  };
  const Case cases[] = {
      {R"({"surface": {"x": 0, "y": 0, "width": 10, "height": 10}})", true, false, true},
      {R"({"painted": "yes"})", true, false, false},
      {R"({"painted": true, "surface": null})", true, true, false},
      {R"({"surface": {"x": 0, "y": 0, "width": 0, "height": 10}})", true, false, false},
      {R"({"surface": {"x": 0, "y": 0, "width": -5, "height": 10}})", true, false, false},
      {R"({"surface": {"x": 0, "y": 0, "width": 1e12, "height": 10}})", true, false, false},
      {R"({"surface": {"x": "0", "y": 0, "width": 10, "height": 10}})", true, false, false},
      {R"([true])", false, false, false},
      {R"({"painted": tru)", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto drawing = parse_page_drawing(c.json);
    ASSERT_EQ(drawing.has_value(), c.parsed);
    if (!drawing) continue;
    EXPECT_EQ(drawing->painted, c.painted);
    EXPECT_EQ(drawing->surface.has_value(), c.has_surface);
  }
}

TEST(PageDrawing, ASurfacesShapeLeavesOutThePixelsOutsideItsRoundedCorners) {
  EXPECT_EQ(surface_rows({20, 30, 10, 6, 3, ""}),
            (std::vector<PixelRun>{
                {21, 30, 8}, {20, 31, 10}, {20, 32, 10}, {20, 33, 10}, {20, 34, 10}, {21, 35, 8}}));
  EXPECT_EQ(surface_rows({0, 0, 3, 2, 0, ""}), (std::vector<PixelRun>{{0, 0, 3}, {0, 1, 3}}));
  // A radius beyond half the shorter side is held to it: the ends are round, never inverted.
  for (const PixelRun& row : surface_rows({0, 0, 40, 8, 100, ""})) {
    EXPECT_GT(row.width, 0);
    EXPECT_EQ(row.x * 2 + row.width, 40) << "symmetric";
  }
}

}  // namespace
}  // namespace tavrelo::host
