// Figures drawn from a question's own data: coordinate graphs (points, lines, circles),
// triangles, circles, rectangles and tables, as SVG. Nothing is drawn when the text gives
// no data to draw from.
#pragma once

#include <optional>
#include <string>

namespace api {

struct Figure {
  std::string kind;  // "table", "circle", "graph", "triangle", "rectangle"
  std::string svg;
};

std::optional<Figure> draw_figure(const std::string& question_text, const std::string& passage);

// Math markup (TeX inside $...$) turned into plain text for reading numbers: "$\frac{3}{4}$" -> "(3)/(4)".
std::string plain_math(const std::string& s);

}  // namespace api
