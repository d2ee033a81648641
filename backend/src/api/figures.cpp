/*
 * Builds a small SVG figure from question and passage text when it recognises a pattern: a pipe
 * table, a circle equation, a right triangle given by its sides, a triangle given by two angles, a
 * circle given its radius, a rectangle, or points and lines in the xy-plane. draw_figure tries the
 * detectors in a fixed order and returns the first one that matches. Tables read the raw text,
 * while the rest read the plain_math form, some of them lower-cased. Each builder concatenates SVG
 * markup through the shared helpers open_svg, label, line and grid, and text passes through
 * html_escape.
 */
#include "api/figures.hpp"

#include "api/html.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>

namespace api {

namespace {

// Shared palette: ink for shapes and labels, grid lines, axes and rules, and the accent for the
// unknown or highlighted part.
const char* kInk = "#1f2937";
const char* kGrid = "#e5e7eb";
const char* kAxis = "#6b7280";
const char* kAccent = "#2563eb";
const char* kFont = "font-family=\"Helvetica, Arial, sans-serif\"";

// SVG coordinates are written with one decimal.
std::string f1(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// Whole values print without decimals; others get up to two decimals with trailing zeros dropped,
// so 2.5 gives "2.5" and -0.333 gives "-0.33".
std::string numtext(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string open_svg(int w, int h, const std::string& title) {
  // The viewBox equals the pixel size, so builders draw in pixels. A white rectangle fills the
  // background, and the title is escaped.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
         "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" role=\"img\"><title>" + html_escape(title) +
         "</title><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>";
}

// Text label whose content is escaped; it is centred, 14 px and ink-coloured by default.
std::string label(double x, double y, const std::string& t, const char* anchor = "middle", int size = 14,
                  const char* color = kInk) {
  return "<text x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
         std::to_string(size) + "\" fill=\"" + color + "\" " + kFont + ">" + html_escape(t) + "</text>";
}

// Line segment; a non-null dash adds a stroke-dasharray.
std::string line(double x1, double y1, double x2, double y2, const char* color, double width = 2,
                 const char* dash = nullptr) {
  return "<line x1=\"" + f1(x1) + "\" y1=\"" + f1(y1) + "\" x2=\"" + f1(x2) + "\" y2=\"" + f1(y2) + "\" stroke=\"" +
         color + "\" stroke-width=\"" + f1(width) + "\"" + (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") +
         "/>";
}

double parse_num(const std::string& s) {
  // "(3)/(4)", "-2", "1.5", "3/4"
  std::string t;
  // Parentheses and spaces are stripped first, so "(3)/(4)" becomes "3/4", giving 0.75. A zero
  // denominator yields NAN, and std::stod throws on text that does not start with a number.
  for (char c : s)
    if (c != '(' && c != ')' && c != ' ') t += c;
  auto slash = t.find('/');
  if (slash != std::string::npos) {
    double a = std::stod(t.substr(0, slash)), b = std::stod(t.substr(slash + 1));
    return b == 0 ? NAN : a / b;
  }
  return std::stod(t);
}

// ---- tables -----------------------------------------------------------------------------

std::vector<std::string> split_cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string l = line;
  auto trim = [](std::string s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
  };
  l = trim(l);
  // One outer pipe is dropped on each side, so "| a | b |" gives two cells rather than four.
  if (!l.empty() && l.front() == '|') l.erase(0, 1);
  if (!l.empty() && l.back() == '|') l.pop_back();
  size_t start = 0;
  while (true) {
    size_t p = l.find('|', start);
    cells.push_back(trim(l.substr(start, p == std::string::npos ? std::string::npos : p - start)));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return cells;
}

// Picks the longest run of consecutive pipe lines whose cell count matches the run's first row.
// Separator rows made only of '-', ':' and spaces are skipped without ending the run.
std::optional<Figure> table_figure(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string l;
  std::vector<std::vector<std::string>> best;
  while (std::getline(in, l)) {
    if (l.find('|') != std::string::npos) {
      auto cells = split_cells(l);
      bool rule = std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
      });
      if (rule) continue;
      // A row with fewer than two cells or a different count ends the run and is dropped itself;
      // it does not start a new run.
      if (cells.size() >= 2 && (rows.empty() || cells.size() == rows.front().size())) {
        rows.push_back(cells);
        continue;
      }
    }
    if (rows.size() > best.size()) best = rows;
    rows.clear();
  }
  if (rows.size() > best.size()) best = rows;
  // The table must have 2 to 20 rows and at most 8 columns.
  if (best.size() < 2 || best.size() > 20 || best.front().size() > 8) return std::nullopt;
  size_t cols = best.front().size();
  std::vector<size_t> width(cols, 0);
  for (auto& r : best)
    for (size_t c = 0; c < cols; ++c) width[c] = std::max(width[c], plain_math(r[c]).size());
  std::vector<double> wpx(cols);
  double total = 0;
  // Each column is 8 px per character plus 24, with a minimum of 56: 10 characters give 104 px.
  for (size_t c = 0; c < cols; ++c) total += wpx[c] = std::max<double>(56, 8.0 * width[c] + 24);
  // Rows are 30 px high, inside a 10 px margin on every side.
  double rh = 30, W = total + 20, H = rh * best.size() + 20;
  std::string s = open_svg(static_cast<int>(W), static_cast<int>(H), "Table");
  double y = 10;
  for (size_t r = 0; r < best.size(); ++r) {
    double x = 10;
    // Only the header row gets the light fill.
    if (r == 0)
      s += "<rect x=\"10\" y=\"10\" width=\"" + f1(total) + "\" height=\"" + f1(rh) + "\" fill=\"#eff6ff\"/>";
    for (size_t c = 0; c < cols; ++c) {
      s += label(x + wpx[c] / 2, y + 20, plain_math(best[r][c]), "middle", 13);
      x += wpx[c];
    }
    y += rh;
  }
  // Draws one horizontal rule per row boundary; the rule under the header (r == 1) is thicker.
  for (size_t r = 0; r <= best.size(); ++r) s += line(10, 10 + r * rh, 10 + total, 10 + r * rh, kAxis, r == 1 ? 1.5 : 1);
  double x = 10;
  for (size_t c = 0; c <= cols; ++c) {
    s += line(x, 10, x, 10 + rh * best.size(), kAxis, 1);
    if (c < cols) x += wpx[c];
  }
  s += "</svg>";
  return Figure{"table", s};
}

// ---- coordinate plane --------------------------------------------------------------------

struct Plane {
  // Maps data coordinates to pixels inside a padded W×H box, with y flipped so that up is
  // positive.
  double xmin, xmax, ymin, ymax;
  double W = 320, H = 320, pad = 24;
  double px(double x) const { return pad + (x - xmin) / (xmax - xmin) * (W - 2 * pad); }
  double py(double y) const { return H - pad - (y - ymin) / (ymax - ymin) * (H - 2 * pad); }
};

double nice_step(double span) {
  // Step of about a tenth of the span, rounded up to 1, 2, 5 or 10 times a power of ten: a span of
  // 13 gives raw 1.3 and a step of 2.
  double raw = span / 10;
  double p = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10 * p;
}

std::string grid(const Plane& pl) {
  std::string s;
  // One step serves both axes, taken from the larger span. The axes are drawn only when 0 lies
  // inside the window.
  double step = nice_step(std::max(pl.xmax - pl.xmin, pl.ymax - pl.ymin));
  for (double x = std::ceil(pl.xmin / step) * step; x <= pl.xmax + 1e-9; x += step)
    s += line(pl.px(x), pl.py(pl.ymin), pl.px(x), pl.py(pl.ymax), kGrid, 1);
  for (double y = std::ceil(pl.ymin / step) * step; y <= pl.ymax + 1e-9; y += step)
    s += line(pl.px(pl.xmin), pl.py(y), pl.px(pl.xmax), pl.py(y), kGrid, 1);
  if (pl.ymin <= 0 && pl.ymax >= 0) s += line(pl.px(pl.xmin), pl.py(0), pl.px(pl.xmax), pl.py(0), kAxis, 1.5);
  if (pl.xmin <= 0 && pl.xmax >= 0) s += line(pl.px(0), pl.py(pl.ymin), pl.px(0), pl.py(pl.ymax), kAxis, 1.5);
  s += label(pl.px(pl.xmax) - 6, pl.py(0) - 6, "x", "end", 12, kAxis);
  s += label(pl.px(0) + 8, pl.py(pl.ymax) + 12, "y", "start", 12, kAxis);
  // tick numbers at both ends of each axis
  for (double x : {std::ceil(pl.xmin / step) * step, std::floor(pl.xmax / step) * step})
    if (std::fabs(x) > 1e-9) s += label(pl.px(x), pl.py(0) + 14, numtext(x), "middle", 10, kAxis);
  // Only the outermost tick on each end is labelled, and zero is never labelled.
  for (double y : {std::ceil(pl.ymin / step) * step, std::floor(pl.ymax / step) * step})
    if (std::fabs(y) > 1e-9) s += label(pl.px(0) - 4, pl.py(y) + 4, numtext(y), "end", 10, kAxis);
  return s;
}

Plane frame(std::vector<double> xs, std::vector<double> ys) {
  // Adding the origin keeps both axes in view.
  xs.push_back(0);
  ys.push_back(0);
  double x0 = *std::min_element(xs.begin(), xs.end()), x1 = *std::max_element(xs.begin(), xs.end());
  double y0 = *std::min_element(ys.begin(), ys.end()), y1 = *std::max_element(ys.begin(), ys.end());
  // The window is square, at least 4 units wide and enlarged by 25 %. For x in [-1, 3] and y in
  // [0, 2], the span is 5, centred at (1, 1), giving -1.5..3.5 on both axes. The square window
  // keeps circles round.
  double span = std::max({x1 - x0, y1 - y0, 4.0}) * 1.25;
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  return Plane{cx - span / 2, cx + span / 2, cy - span / 2, cy + span / 2};
}

// A line in slope-intercept form, plus the text it was matched from.
struct Line {
  double m, b;
  std::string text;
};

std::optional<Figure> circle_equation_figure(const std::string& t) {
  static const std::regex re(
      R"(\(x\s*([+-])\s*(\d+(?:\.\d+)?)\)\^2\s*\+\s*\(y\s*([+-])\s*(\d+(?:\.\d+)?)\)\^2\s*=\s*(\d+(?:\.\d+)?))");
  std::smatch m;
  if (!std::regex_search(t, m, re)) return std::nullopt;
  // The sign is inverted, so "(x - 2)" gives h = 2 and "(y + 1)" gives k = -1. The right side is
  // r², so "= 9" gives r = 3.
  double h = (m[1] == "-" ? 1 : -1) * std::stod(m[2]);
  double k = (m[3] == "-" ? 1 : -1) * std::stod(m[4]);
  double r = std::sqrt(std::stod(m[5]));
  // Rejects a zero or NaN radius and any radius over 1000.
  if (!(r > 0) || r > 1000) return std::nullopt;
  Plane pl = frame({h - r, h + r}, {k - r, k + r});
  std::string s = open_svg(320, 320, "Circle in the xy-plane");
  s += grid(pl);
  // Radius in pixels from the x scale; the frame and the SVG are both square, so the y scale is
  // the same.
  double rpx = (pl.px(h + r) - pl.px(h));
  s += "<circle cx=\"" + f1(pl.px(h)) + "\" cy=\"" + f1(pl.py(k)) + "\" r=\"" + f1(rpx) +
       "\" fill=\"none\" stroke=\"" + kAccent + "\" stroke-width=\"2.5\"/>";
  s += "<circle cx=\"" + f1(pl.px(h)) + "\" cy=\"" + f1(pl.py(k)) + "\" r=\"3\" fill=\"" + kInk + "\"/>";
  s += label(pl.px(h) + 6, pl.py(k) - 6, "(" + numtext(h) + ", " + numtext(k) + ")", "start", 12);
  s += "</svg>";
  return Figure{"circle", s};
}

std::optional<Figure> graph_figure(const std::string& t) {
  // points "(x, y)" and lines "y = mx + b"
  static const std::regex pt(R"(\((-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\))");
  static const std::regex ln(
      R"(y\s*=\s*(-?\s*(?:\(\d+\)/\(\d+\)|\d+(?:\.\d+)?(?:/\d+)?)?)\s*x\s*(?:([+-])\s*((?:\(\d+\)/\(\d+\)|\d+(?:\.\d+)?(?:/\d+)?)))?(?![\w^(]))");
  std::vector<std::pair<double, double>> pts;
  for (auto it = std::sregex_iterator(t.begin(), t.end(), pt); it != std::sregex_iterator(); ++it) {
    double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    // Points beyond ±1000 are skipped, and repeated points are kept once.
    if (std::fabs(x) > 1000 || std::fabs(y) > 1000) continue;
    if (std::find(pts.begin(), pts.end(), std::make_pair(x, y)) == pts.end()) pts.emplace_back(x, y);
  }
  std::vector<Line> lines;
  // At most three lines are read, one per colour.
  for (auto it = std::sregex_iterator(t.begin(), t.end(), ln); it != std::sregex_iterator() && lines.size() < 3; ++it) {
    std::string ms = (*it)[1];
    ms.erase(std::remove(ms.begin(), ms.end(), ' '), ms.end());
    // A missing coefficient means 1 and a bare "-" means -1: "y = -x + 3" gives m = -1 and b = 3,
    // and "y = (3)/(4)x - 2" gives 0.75 and -2.
    double m = ms.empty() || ms == "+" ? 1 : ms == "-" ? -1 : parse_num(ms);
    double b = 0;
    if ((*it)[2].matched) b = ((*it)[2] == "-" ? -1 : 1) * parse_num((*it)[3]);
    // Skips a NaN slope (zero denominator), a slope steeper than 100 and an intercept beyond 1000.
    if (std::isnan(m) || std::fabs(m) > 100 || std::fabs(b) > 1000) continue;
    lines.push_back({m, b, it->str()});
  }
  // Case-sensitive keyword test on the plain text; without one of these words, no plane is drawn.
  bool mentions_plane = t.find("xy-plane") != std::string::npos || t.find("coordinate") != std::string::npos ||
                        t.find("graph") != std::string::npos || t.find("line") != std::string::npos ||
                        t.find("point") != std::string::npos;
  // No figure is drawn when there is nothing to plot or when there are more than 12 points.
  if (!mentions_plane || (pts.empty() && lines.empty()) || pts.size() > 12) return std::nullopt;
  std::vector<double> xs, ys;
  for (auto& [x, y] : pts) xs.push_back(x), ys.push_back(y);
  // Each line contributes its y-intercept, and its x-intercept unless it is horizontal.
  for (auto& l : lines) {
    ys.push_back(l.b);
    if (std::fabs(l.m) > 1e-9) xs.push_back(-l.b / l.m);
  }
  Plane pl = frame(xs, ys);
  std::string s = open_svg(320, 320, "Graph in the xy-plane");
  s += grid(pl);
  const char* colors[] = {kAccent, "#db2777", "#059669"};
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    // Lines are drawn from xmin to xmax and can leave the window vertically, so each line is
    // clipped to the padded plotting area.
    s += "<clipPath id=\"c" + std::to_string(i) + "\"><rect x=\"" + f1(pl.pad) + "\" y=\"" + f1(pl.pad) + "\" width=\"" +
         f1(pl.W - 2 * pl.pad) + "\" height=\"" + f1(pl.H - 2 * pl.pad) + "\"/></clipPath>";
    s += "<g clip-path=\"url(#c" + std::to_string(i) + ")\">" +
         line(pl.px(pl.xmin), pl.py(l.m * pl.xmin + l.b), pl.px(pl.xmax), pl.py(l.m * pl.xmax + l.b), colors[i], 2.5) + "</g>";
  }
  // Exactly two points and no line are joined with a dashed segment.
  if (pts.size() == 2 && lines.empty())
    s += line(pl.px(pts[0].first), pl.py(pts[0].second), pl.px(pts[1].first), pl.py(pts[1].second), kAccent, 2, "6 4");
  for (auto& [x, y] : pts) {
    s += "<circle cx=\"" + f1(pl.px(x)) + "\" cy=\"" + f1(pl.py(y)) + "\" r=\"4\" fill=\"" + kInk + "\"/>";
    s += label(pl.px(x) + 6, pl.py(y) - 7, "(" + numtext(x) + ", " + numtext(y) + ")", "start", 12);
  }
  s += "</svg>";
  return Figure{"graph", s};
}

// ---- shapes ------------------------------------------------------------------------------

std::optional<Figure> right_triangle_figure(const std::string& t) {
  // Reads lower-cased text: either two legs, or a hypotenuse and one leg; the unknown side is
  // labelled "?".
  if (t.find("right triangle") == std::string::npos) return std::nullopt;
  static const std::regex legs(R"(legs? of lengths? (\d+(?:\.\d+)?) and (\d+(?:\.\d+)?))");
  static const std::regex hyp_leg(R"(hypotenuse of length (\d+(?:\.\d+)?) and one leg of length (\d+(?:\.\d+)?))");
  std::smatch m;
  double a, b;
  std::string la, lb, lc;
  if (std::regex_search(t, m, legs)) {
    a = std::stod(m[1]);
    b = std::stod(m[2]);
    la = m[1];
    lb = m[2];
    lc = "?";
  } else if (std::regex_search(t, m, hyp_leg)) {
    double c = std::stod(m[1]);
    a = std::stod(m[2]);
    if (!(c > a)) return std::nullopt;
    // The other leg is sqrt(c² − a²): a hypotenuse of 5 and a leg of 3 give 4. The check above
    // requires the hypotenuse to be longer.
    b = std::sqrt(c * c - a * a);
    la = m[2];
    lb = "?";
    lc = m[1];
  } else {
    return std::nullopt;
  }
  if (!(a > 0 && b > 0)) return std::nullopt;
  // Scale fits leg b horizontally in 230 px and leg a vertically in 190 px: for a = 3 and b = 4,
  // min(57.5, 63.3) gives 57.5 px per unit.
  double W = 320, H = 260, scale = std::min((W - 90) / b, (H - 70) / a);
  double x0 = 50, y0 = H - 35;  // right angle at bottom left; a vertical, b horizontal
  double xb = x0 + b * scale, ya = y0 - a * scale;
  std::string s = open_svg(320, 260, "Right triangle");
  s += "<polygon points=\"" + f1(x0) + "," + f1(y0) + " " + f1(xb) + "," + f1(y0) + " " + f1(x0) + "," + f1(ya) +
       "\" fill=\"#eff6ff\" stroke=\"" + kInk + "\" stroke-width=\"2\"/>";
  // A 12 px square marks the right angle.
  s += "<polyline points=\"" + f1(x0 + 12) + "," + f1(y0) + " " + f1(x0 + 12) + "," + f1(y0 - 12) + " " + f1(x0) + "," +
       f1(y0 - 12) + "\" fill=\"none\" stroke=\"" + kInk + "\" stroke-width=\"1.5\"/>";
  s += label(x0 - 10, (y0 + ya) / 2 + 5, la, "end");
  s += label((x0 + xb) / 2, y0 + 22, lb);
  // Hypotenuse label, or "?", in the accent colour.
  s += label((xb + x0) / 2 + 12, (y0 + ya) / 2 - 6, lc, "start", 14, kAccent);
  s += "</svg>";
  return Figure{"triangle", s};
}

// Reads the text without lower-casing, because vertex letters must be capitals; "°" is present
// after plain_math turns \circ into it.
std::optional<Figure> angle_triangle_figure(const std::string& t) {
  static const std::regex re(
      R"(triangle ([A-Z])([A-Z])([A-Z]), the measure of angle ([A-Z]) is (\d+)° and the measure of angle ([A-Z]) is (\d+)°)");
  std::smatch m;
  if (!std::regex_search(t, m, re)) return std::nullopt;
  double A = std::stod(m[5]), B = std::stod(m[7]);
  double C = 180 - A - B;
  if (!(A > 0 && B > 0 && C > 0)) return std::nullopt;
  // R is the triangle letter named by neither angle, and it becomes the apex.
  std::string P = m[4], Q = m[6], R;
  for (int i = 1; i <= 3; ++i)
    if (m[i] != P && m[i] != Q) R = m[i];
  // base PQ, apex R from the two base angles
  const double pi = std::acos(-1.0);
  // With base PQ of length 1, the apex is where rays at angles A and B meet: xr = tanA/(tanA +
  // tanB) and yr = xr·tanA. A = B = 45° gives (0.5, 0.5).
  double ta = std::tan(A * pi / 180), tb = std::tan(B * pi / 180);
  double base = 1;
  double xr = ta * base / (ta + tb), yr = xr * ta;  // apex over the base
  if (!(std::isfinite(xr) && std::isfinite(yr))) return std::nullopt;
  // Law of sines with base 1: PR = sinB / sinC, placed at angle A from P. A = 100, B = 30 and C =
  // 50 give PR ≈ 0.653 and the apex at about (-0.11, 0.64), left of P.
  if (A >= 90 || B >= 90) {
    // an obtuse base angle puts the apex beyond the base: use the law of sines instead
    double pr = std::sin(B * pi / 180) / std::sin(C * pi / 180);
    xr = pr * std::cos(A * pi / 180);
    yr = pr * std::sin(A * pi / 180);
  }
  // The horizontal extent covers both the base and the apex, so the scale fits the triangle in 240
  // × 170 px.
  double minx = std::min(0.0, xr), maxx = std::max(base, xr);
  double scale = std::min(240 / (maxx - minx), 170 / yr);
  auto X = [&](double x) { return 40 + (x - minx) * scale; };
  auto Y = [&](double y) { return 220 - y * scale; };
  std::string s = open_svg(320, 260, "Triangle " + P + Q + R);
  s += "<polygon points=\"" + f1(X(0)) + "," + f1(Y(0)) + " " + f1(X(base)) + "," + f1(Y(0)) + " " + f1(X(xr)) + "," +
       f1(Y(yr)) + "\" fill=\"#eff6ff\" stroke=\"" + kInk + "\" stroke-width=\"2\"/>";
  s += label(X(0) - 8, Y(0) + 16, P);
  s += label(X(base) + 8, Y(0) + 16, Q);
  s += label(X(xr), Y(yr) - 8, R);
  s += label(X(0) + 26, Y(0) - 8, numtext(A) + "°", "start", 12);
  s += label(X(base) - 26, Y(0) - 8, numtext(B) + "°", "end", 12);
  s += label(X(xr), Y(yr) + 26, "?", "middle", 13, kAccent);
  s += "</svg>";
  return Figure{"triangle", s};
}

// Reads lower-cased text that must contain "circle" and a radius number. The circle is drawn at a
// fixed size, with the radius shown only as a label.
std::optional<Figure> circle_radius_figure(const std::string& t) {
  if (t.find("circle") == std::string::npos) return std::nullopt;
  static const std::regex rad(R"(radius (?:of |is |of length )?(\d+(?:\.\d+)?))");
  static const std::regex ang(R"(central angle (?:of |measuring |with measure )?(\d+(?:\.\d+)?)°)");
  std::smatch m;
  if (!std::regex_search(t, m, rad)) return std::nullopt;
  std::string r = m[1];
  std::string s = open_svg(280, 260, "Circle");
  double cx = 140, cy = 130, R = 95;
  s += "<circle cx=\"140\" cy=\"130\" r=\"95\" fill=\"#eff6ff\" stroke=\"" + std::string(kInk) + "\" stroke-width=\"2\"/>";
  s += "<circle cx=\"140\" cy=\"130\" r=\"3\" fill=\"" + std::string(kInk) + "\"/>";
  std::smatch a;
  if (std::regex_search(t, a, ang)) {
    const double pi = std::acos(-1.0);
    double deg = std::stod(a[1]);
    // The sector runs counter-clockwise from 0°, and the large-arc flag is set above 180°.
    if (deg > 0 && deg < 360) {
      double x2 = cx + R * std::cos(deg * pi / 180), y2 = cy - R * std::sin(deg * pi / 180);
      s += "<path d=\"M" + f1(cx) + "," + f1(cy) + " L" + f1(cx + R) + "," + f1(cy) + " A" + f1(R) + "," + f1(R) + " 0 " +
           (deg > 180 ? "1" : "0") + " 0 " + f1(x2) + "," + f1(y2) + " Z\" fill=\"#bfdbfe\" stroke=\"" + kAccent +
           "\" stroke-width=\"2\"/>";
      s += label(cx + 26 * std::cos(deg / 2 * pi / 180) + 4, cy - 26 * std::sin(deg / 2 * pi / 180) + 4, a[1].str() + "°", "start", 12);
    }
  }
  // The radius is drawn at a fixed −0.6 rad, towards the lower right, with its label near the
  // middle.
  s += line(cx, cy, cx + R * std::cos(-0.6), cy - R * std::sin(-0.6), kAccent, 2);
  s += label(cx + R * 0.5 * std::cos(-0.6) + 4, cy - R * 0.5 * std::sin(-0.6) + 18, r, "middle", 14, kAccent);
  s += "</svg>";
  return Figure{"circle", s};
}

std::optional<Figure> rectangle_figure(const std::string& t) {
  if (t.find("rectangle") == std::string::npos) return std::nullopt;
  // "[^.]*?" keeps length and width within one sentence.
  static const std::regex lw(R"(length (?:of )?(\d+(?:\.\d+)?)[^.]*?width (?:of )?(\d+(?:\.\d+)?))");
  static const std::regex pl(R"(perimeter of (\d+(?:\.\d+)?)[^.]*?length of (\d+(?:\.\d+)?))");
  std::smatch m;
  std::string L, Wt;
  double l, w;
  if (std::regex_search(t, m, lw)) {
    L = m[1];
    Wt = m[2];
    l = std::stod(L);
    w = std::stod(Wt);
  } else if (std::regex_search(t, m, pl)) {
    L = m[2];
    Wt = "?";
    l = std::stod(L);
    // Perimeter and length give the width as P/2 − l: a perimeter of 20 and a length of 6 give a
    // width of 4, labelled "?".
    w = std::stod(m[1]) / 2 - l;
  } else {
    return std::nullopt;
  }
  if (!(l > 0 && w > 0)) return std::nullopt;
  // Fits the rectangle in 240 × 150 px, centred at (160, 110).
  double scale = std::min(240 / l, 150 / w);
  double x = 160 - l * scale / 2, y = 110 - w * scale / 2;
  std::string s = open_svg(320, 230, "Rectangle");
  s += "<rect x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" width=\"" + f1(l * scale) + "\" height=\"" + f1(w * scale) +
       "\" fill=\"#eff6ff\" stroke=\"" + kInk + "\" stroke-width=\"2\"/>";
  s += label(160, y + w * scale + 22, L);
  s += label(x - 8, 115, Wt, "end", 14, Wt == "?" ? kAccent : kInk);
  s += "</svg>";
  return Figure{"rectangle", s};
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` cannot loop.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

}  // namespace

// Turns TeX-flavoured math into plain text for matching and labels. It drops every '$', rewrites
// fractions and replaces common commands with symbols.
std::string plain_math(const std::string& in) {
  std::string s;
  for (char c : in)
    if (c != '$') s += c;
  // \frac{a}{b} -> (a)/(b), innermost first
  static const std::regex frac(R"(\\[dt]?frac\{([^{}]*)\}\{([^{}]*)\})");
  // The pattern matches only braces with no braces inside, so nested fractions resolve innermost
  // first over up to four passes: "\frac{\frac{1}{2}}{3}" becomes "((1)/(2))/(3)".
  for (int i = 0; i < 4; ++i) {
    std::string next = std::regex_replace(s, frac, "($1)/($2)");
    if (next == s) break;
    s = next;
  }
  // "^\circ" forms are replaced before bare "\circ" so that their caret goes too.
  replace_all(s, "^\\circ", "°");
  replace_all(s, "^{\\circ}", "°");
  replace_all(s, "\\circ", "°");
  replace_all(s, "\\left", "");
  replace_all(s, "\\right", "");
  replace_all(s, "\\cdot", "*");
  replace_all(s, "\\times", "×");
  replace_all(s, "\\pi", "π");
  replace_all(s, "\\,", "");
  replace_all(s, "\\ ", " ");
  replace_all(s, "\xE2\x88\x92", "-");  // U+2212 minus sign
  replace_all(s, "^{2}", "^2");
  return s;
}

std::optional<Figure> draw_figure(const std::string& question_text, const std::string& passage) {
  // The passage is prepended unless it is empty or the same as the question.
  std::string raw = passage.empty() || passage == question_text ? question_text : passage + "\n" + question_text;
  // Tables are detected on the raw text; the other detectors run in a fixed order, and the first
  // match wins.
  if (auto f = table_figure(raw)) return f;
  std::string t = plain_math(raw);
  std::string lower;
  // Lower-cases byte by byte for the detectors that match lower-case phrases.
  for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The circle equation is tried before the graph, so the equation is drawn as a circle rather
  // than through the graph detector.
  if (auto f = circle_equation_figure(t)) return f;
  if (auto f = right_triangle_figure(lower)) return f;
  if (auto f = angle_triangle_figure(t)) return f;
  if (auto f = circle_radius_figure(lower)) return f;
  if (auto f = rectangle_figure(lower)) return f;
  if (auto f = graph_figure(t)) return f;
  return std::nullopt;
}

}  // namespace api
