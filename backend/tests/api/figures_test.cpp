// Figures drawn from a question's data, and nothing drawn without data.
#include <gtest/gtest.h>

#include "api/figures.hpp"

namespace {

// Each case pairs a question text with the figure kind it must yield and a fragment that must
// appear in the SVG; a fragment like ">6<" or ">47°<" is a number that is the whole content of one
// text element, and "(3, 8)" is a point label.
TEST(Figures, DrawsWhatTheTextGivesData) {
  struct Case {
    std::string text, kind, must_contain;
  };
  std::vector<Case> cases = {
      {"A right triangle has legs of lengths $6$ and $8$. What is the length of the hypotenuse?", "triangle", ">6<"},
      {"A right triangle has a hypotenuse of length $13$ and one leg of length $5$. What is the other leg?", "triangle", ">13<"},
      {"In triangle $PQR$, the measure of angle $P$ is $47^\\circ$ and the measure of angle $Q$ is $68^\\circ$. What is angle R?",
       "triangle", ">47°<"},
      {"In the xy-plane, the circle $(x - 3)^2 + (y + 2)^2 = 25$ has what radius?", "circle", "(3, -2)"},
      {"A circle has a radius of 4 and a central angle of 60° cuts an arc. How long is the arc?", "circle", ">60°<"},
      {"A rectangle has a perimeter of $30$ centimeters and a length of $9$ centimeters. What is its area?", "rectangle", ">9<"},
      {"The table shows sales.\nDay | Sales\nMon | 4\nTue | 7\nWhich day had more?", "table", ">Tue<"},
      {"In the xy-plane, line $\\ell$ passes through the points $(1, 2)$ and $(3, 8)$. What is its slope?", "graph", "(3, 8)"},
      {"In the xy-plane, the graph of $y = \\frac{1}{2}x - 3$ is shown. What is the y-intercept?", "graph", "<line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = api::draw_figure(c.text, "");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->kind, c.kind);
    // rfind with start position 0 can only match at the very beginning, so this passes only when
    // the markup opens with the svg tag.
    EXPECT_EQ(f->svg.rfind("<svg", 0), 0u);
    EXPECT_NE(f->svg.find(c.must_contain), std::string::npos) << f->svg;
    // A coordinate computed from missing or bad numbers would print as "nan" in the markup.
    EXPECT_EQ(f->svg.find("nan"), std::string::npos);
  }
}

// These texts name a figure kind or point to a figure but give no numbers for it; a circle with no
// radius must yield no figure.
TEST(Figures, NoDataNoFigure) {
  for (std::string t : {"Which choice best states the main idea of the text?", "Refer to the figure below. What is x?",
                        "A circle is drawn. What is its area?", "If 3x + 5 = 20, what is x?"})
    EXPECT_FALSE(api::draw_figure(t, "").has_value()) << t;
}

// The pipe table's cells carry markup and an ampersand, and they must reach the SVG
// entity-escaped: "<b>" as "&lt;b&gt;" and "A&B" as "A&amp;B".
TEST(Figures, LabelsAreEscaped) {
  auto f = api::draw_figure("Score | Group\n<b>1</b> | A&B\n2 | C", "");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->svg.find("<b>"), std::string::npos);
  EXPECT_NE(f->svg.find("&lt;b&gt;"), std::string::npos);
  EXPECT_NE(f->svg.find("A&amp;B"), std::string::npos);
}

}  // namespace
