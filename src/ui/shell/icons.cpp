#include "ui/shell/icons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <variant>

namespace vem::ui::shell {
namespace {

// ---- path data ----

using Token = std::variant<char, float>;

bool is_number_start(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
}
bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A number is a sign, digits and at most one decimal point; a sign or a
// second point starts the next number.
std::vector<Token> tokens_of(std::string_view data) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < data.size()) {
    const char c = data[i];
    if (is_letter(c)) {
      tokens.emplace_back(c);
      ++i;
      continue;
    }
    if (!is_number_start(c)) {
      ++i;
      continue;
    }
    std::string text;
    if (c == '+' || c == '-') {
      text += c;
      ++i;
    }
    bool point = false;
    while (i < data.size()) {
      const char d = data[i];
      if (d >= '0' && d <= '9') {
        text += d;
      } else if (d == '.' && !point) {
        point = true;
        text += d;
      } else {
        break;
      }
      ++i;
    }
    const bool has_digit =
        std::any_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; });
    // from_chars reads the decimal point whatever the process's locale says.
    float value = 0.0f;
    const std::size_t skip = !text.empty() && text.front() == '+' ? 1 : 0;
    if (has_digit) std::from_chars(text.data() + skip, text.data() + text.size(), value);
    tokens.emplace_back(value);
  }
  return tokens;
}

int argument_count(char command) {
  switch (command) {
    case 'M':
    case 'L':
      return 2;
    case 'H':
    case 'V':
      return 1;
    case 'C':
      return 6;
    case 'S':
      return 4;
    case 'A':
      return 7;
    case 'Z':
      return 0;
    default:
      return -1;
  }
}

ImVec2 operator+(ImVec2 a, ImVec2 b) {
  return ImVec2(a.x + b.x, a.y + b.y);
}
ImVec2 operator-(ImVec2 a, ImVec2 b) {
  return ImVec2(a.x - b.x, a.y - b.y);
}
ImVec2 scaled(ImVec2 a, float k) {
  return ImVec2(a.x * k, a.y * k);
}

class Flattener {
 public:
  void move_to(ImVec2 q) {
    finish();
    current_.points = {q};
    point_ = start_ = q;
  }
  void line_to(ImVec2 q) {
    if (current_.points.empty()) current_.points.push_back(point_);
    current_.points.push_back(q);
    point_ = q;
  }
  void cubic_to(ImVec2 c1, ImVec2 c2, ImVec2 end) {
    const ImVec2 p0 = point_;
    for (int step = 1; step <= 8; ++step) {
      const float t = static_cast<float>(step) / 8.0f;
      const float u = 1.0f - t;
      const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      line_to(step == 8 ? end
                        : ImVec2(a * p0.x + b * c1.x + c * c2.x + d * end.x,
                                 a * p0.y + b * c1.y + c * c2.y + d * end.y));
    }
  }
  // The elliptical arc converted from endpoint form to centre form, as path data defines it.
  void arc_to(float rx, float ry, float rotation_deg, bool large, bool sweep, ImVec2 end) {
    const ImVec2 p1 = point_;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0.0f || ry == 0.0f) {
      line_to(end);
      return;
    }
    if (p1.x == end.x && p1.y == end.y) return;
    const double phi = rotation_deg * std::numbers::pi / 180.0;
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    const double dx = (p1.x - end.x) / 2.0, dy = (p1.y - end.y) / 2.0;
    const double x1 = cos_phi * dx + sin_phi * dy;
    const double y1 = -sin_phi * dx + cos_phi * dy;
    double rxd = rx, ryd = ry;
    const double lambda = (x1 * x1) / (rxd * rxd) + (y1 * y1) / (ryd * ryd);
    if (lambda > 1.0) {
      rxd *= std::sqrt(lambda);
      ryd *= std::sqrt(lambda);
    }
    const double num = rxd * rxd * ryd * ryd - rxd * rxd * y1 * y1 - ryd * ryd * x1 * x1;
    const double den = rxd * rxd * y1 * y1 + ryd * ryd * x1 * x1;
    double coef = den == 0.0 ? 0.0 : std::sqrt(std::max(0.0, num / den));
    if (large == sweep) coef = -coef;
    const double cxp = coef * rxd * y1 / ryd;
    const double cyp = coef * -ryd * x1 / rxd;
    const double cx = cos_phi * cxp - sin_phi * cyp + (p1.x + end.x) / 2.0;
    const double cy = sin_phi * cxp + cos_phi * cyp + (p1.y + end.y) / 2.0;
    const double ux = (x1 - cxp) / rxd, uy = (y1 - cyp) / ryd;
    const double vx = (-x1 - cxp) / rxd, vy = (-y1 - cyp) / ryd;
    const double theta1 = std::atan2(uy, ux);
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    const double degrees = std::fabs(delta) * 180.0 / std::numbers::pi;
    const int segments = std::max(2, static_cast<int>(std::ceil(degrees / 15.0 - 1e-9)));
    for (int k = 1; k <= segments; ++k) {
      if (k == segments) {
        line_to(end);
        break;
      }
      const double theta = theta1 + delta * k / segments;
      const double ex = rxd * std::cos(theta), ey = ryd * std::sin(theta);
      line_to(ImVec2(static_cast<float>(cos_phi * ex - sin_phi * ey + cx),
                     static_cast<float>(sin_phi * ex + cos_phi * ey + cy)));
    }
  }
  void close() {
    if (!current_.points.empty()) current_.closed = true;
    finish();
    point_ = start_;
  }
  ImVec2 point() const { return point_; }
  std::vector<Polyline> take() {
    finish();
    return std::move(out_);
  }

 private:
  void finish() {
    if (current_.points.size() >= 2) out_.push_back(std::move(current_));
    current_ = Polyline{};
  }

  std::vector<Polyline> out_;
  Polyline current_;
  ImVec2 point_{0, 0};
  ImVec2 start_{0, 0};
};

// ---- the icon set ----

struct Shape {
  enum class Kind : std::uint8_t { Path, Circle, Rect };
  Kind kind;
  std::string_view path;
  float a = 0, b = 0, c = 0, d = 0, e = 0;  // circle: x, y, r; rect: x, y, w, h, r
};

constexpr Shape path(std::string_view data) {
  return Shape{Shape::Kind::Path, data};
}
constexpr Shape circle(float x, float y, float r) {
  return Shape{Shape::Kind::Circle, {}, x, y, r};
}
constexpr Shape rect(float x, float y, float w, float h, float r) {
  return Shape{Shape::Kind::Rect, {}, x, y, w, h, r};
}

const std::array<std::vector<Shape>, kIconCount>& icon_set() {
  static const std::array<std::vector<Shape>, kIconCount> set = {{
      {path("M1.8 4.2c0-.6.5-1 1-1h3.4l1.4 1.5h5.6c.6 0 1 .4 1 1v6.6c0 .6-.4 1-1 1H2.8c-.5 "
            "0-1-.4-1-1z")},
      {path("M1.8 12.2V4.2c0-.6.5-1 1-1h3.4l1.4 1.5h4.6c.6 0 1 .4 1 1v1.1"),
       path("M1.8 12.3l1.9-4.6c.2-.4.5-.6.9-.6h9.6l-2 5.2c-.1.3-.4.5-.8.5H2.6")},
      {path("M4 1.8h5.2l3 3v8.4c0 .5-.4 1-1 1H4c-.6 0-1-.5-1-1V2.8c0-.6.4-1 1-1z"),
       path("M9 1.9v3h3")},
      {circle(7, 7, 4.3f), path("M10.2 10.2l3.6 3.6")},
      {circle(4.5f, 3.5f, 1.6f), circle(4.5f, 12.5f, 1.6f), circle(11.5f, 5, 1.6f),
       path("M4.5 5.1v5.8M11.5 6.6c0 2.6-2 3-4.2 3.4-1.3.2-2.4.6-2.8 1.3")},
      {path("M6 13.2c-3 .9-3-1.5-4.2-1.8m8.4 3.3v-2.3c0-.7.1-1.1-.4-1.5 1.9-.2 3.8-.9 3.8-4.1 "
            "0-.9-.3-1.6-.9-2.2.1-.3.4-1.1-.1-2.2 0 0-.7-.2-2.3.9a7.8 7.8 0 0 0-4.1 0C4.6 2.2 "
            "3.9 2.4 3.9 2.4c-.5 1.1-.2 1.9-.1 2.2-.6.6-.9 1.3-.9 2.2 0 3.2 1.9 3.9 3.8 "
            "4.1-.4.4-.4.8-.4 1.5v2.3")},
      {path("M8 1.8v3.1M8 11.1v3.1M1.8 8h3.1M11.1 8h3.1M3.6 3.6l2.2 2.2M10.2 10.2l2.2 "
            "2.2M3.6 12.4l2.2-2.2M10.2 5.8l2.2-2.2")},
      {path("M6.9 1.8h2.2l.4 1.7 1.2.5 1.5-.9 1.6 1.6-.9 1.5.5 1.2 1.7.4v2.2l-1.7.4-.5 1.2.9 "
            "1.5-1.6 1.6-1.5-.9-1.2.5-.4 1.7H6.9l-.4-1.7-1.2-.5-1.5.9-1.6-1.6.9-1.5-.5-1.2-1.7-"
            ".4V6.9l1.7-.4.5-1.2-.9-1.5 1.6-1.6 1.5.9 1.2-.5z"),
       circle(8, 8, 2)},
      {rect(1.8f, 2.6f, 12.4f, 10.8f, 1.2f), path("M4.4 6.2l2 1.8-2 1.8M8 10.2h3.2")},
      {path("M4.3 4.3l7.4 7.4M11.7 4.3l-7.4 7.4")},
      {path("M8 3v10M3 8h10")},
      {path("M10 4l-4 4 4 4")},
      {path("M6 4l4 4-4 4")},
      {path("M4 6l4 4 4-4")},
      {path("M2.5 4h11M2.5 8h11M2.5 12h11")},
      {path("M9.5 2.5h4v4M6.5 13.5h-4v-4M13.5 2.5L9.3 6.7M2.5 13.5l4.2-4.2")},
      {path("M13.5 6.5h-4v-4M2.5 9.5h4v4M9.5 6.5l4-4M6.5 9.5l-4 4")},
      {path("M3 12.5h10")},
      {path("M13 4.5V2.2M13 4.5h-2.3"), path("M12.9 4.4A5.4 5.4 0 1 0 13.4 9")},
      {circle(4, 3.5f, 1.6f), circle(4, 12.5f, 1.6f), circle(12, 12.5f, 1.6f),
       path("M4 5.1v5.8M12 10.9V6c0-1.1-.9-2-2-2H7.5M9 2.4L7.4 4 9 5.6")},
      {path("M8 2.2l6 10.6H2z"), path("M8 6.5v3M8 11.2v.1")},
      {circle(3.4f, 4, 1.3f), circle(3.4f, 8, 1.3f), circle(3.4f, 12, 1.3f),
       path("M7 4h7M7 8h7M7 12h7")},
      {path("M1.6 8c1.6-2.9 3.8-4.3 6.4-4.3s4.8 1.4 6.4 4.3c-1.6 2.9-3.8 4.3-6.4 4.3S3.2 10.9 "
            "1.6 8z"),
       circle(8, 8, 1.9f)},
      {path("M12.5 3.5L4 12M4 6.5V12h5.5")},
      {circle(8, 8, 2.6f), path("M1.5 8h3.9M10.6 8h3.9")},
      {path("M3.5 12.5L12 4M6.5 4H12v5.5")},
      {path("M5.5 2h5l-.6 4.2 2.1 2.3H4l2.1-2.3zM8 8.5V14")},
      {path("M4.5 2h7v12L8 11l-3.5 3z")},
      {rect(4.2f, 1.8f, 7.6f, 12.4f, 1.4f), path("M7 11.6h2")},
      {path("M5.5 3.5v9M10.5 3.5v9")},
      {path("M5 3.5l7 4.5-7 4.5z")},
      {path("M3 4.5h10M6.2 4.5V3h3.6v1.5M4.5 4.5l.6 8.5h5.8l.6-8.5")},
      {path("M8 2.5v7.5M5 7l3 3 3-3M3 13h10")},
      {path("M4 3.5l4 4 4-4M4 8.5l4 4 4-4")},
      {rect(5.2f, 5.2f, 8, 8, 1.2f),
       path("M10.8 5.2V3.8c0-.6-.4-1-1-1H3.8c-.6 0-1 .4-1 1v6c0 .6.4 1 1 1h1.4")},
      {rect(3.8f, 3.8f, 8.4f, 8.4f, 1.2f)},
      {path("M4.5 2.5L8 6l3.5-3.5M4.5 13.5L8 10l3.5 3.5")},
      {circle(8, 8, 4.3f), circle(8, 8, 1.2f), path("M8 1.5v2.2M8 12.3v2.2M1.5 8h2.2M12.3 8h2.2")},
      {path("M2.5 3h11L9.2 8.2v4.4l-2.4 1.2V8.2z")},
      {path("M2.3 4.4l1.4 1.4 2.4-2.6"), path("M2.3 10.4l1.4 1.4 2.4-2.6"),
       path("M8 4.6h5.7M8 10.6h5.7")},
      {rect(5, 5.5f, 6, 8, 3), path("M6.3 5.5a1.7 1.7 0 0 1 3.4 0M8 8v5"),
       path("M5 8H2.8M5 11H2.8M11 8h2.2M11 11h2.2M6 4.2L4.8 2.8M10 4.2l1.2-1.4")},
      {path("M2.5 8.5A5.5 5.5 0 0 1 13 7M13 3.8V7h-3.2"), circle(8, 12.5f, 1.5f)},
      {path("M8 1.8v7M5 6l3 3 3-3"), circle(8, 12.5f, 1.5f)},
      {path("M8 9.5v-7.5M5 5l3-3 3 3"), circle(8, 12.5f, 1.5f)},
      {path("M5.8 2.5h4.4M6.6 2.5v4L3.1 12.4c-.4.8.1 1.6 1 1.6h7.8c.9 0 1.4-.8 1-1.6L9.4 "
            "6.5v-4"),
       path("M4.6 10h6.8")},
  }};
  return set;
}

}  // namespace

std::vector<Polyline> flatten_path(std::string_view data) {
  const std::vector<Token> tokens = tokens_of(data);
  Flattener flat;
  char command = 0;
  // The second control point of the previous cubic, for S (a flag and a
  // point: g++ 12 at -O3 misreads an optional here as uninitialized).
  bool has_last_control = false;
  ImVec2 last_control(0, 0);
  std::size_t i = 0;
  while (i < tokens.size()) {
    if (const char* letter = std::get_if<char>(&tokens[i])) {
      command = *letter;
      ++i;
      if (argument_count(static_cast<char>(std::toupper(command))) < 0) break;
    } else if (command == 0) {
      break;  // numbers before any command
    }
    const char upper = static_cast<char>(std::toupper(command));
    const bool relative = command != upper;
    const int count = argument_count(upper);
    if (count == 0) {
      flat.close();
      has_last_control = false;
      continue;
    }
    float args[7];
    int taken = 0;
    while (taken < count && i < tokens.size() && std::holds_alternative<float>(tokens[i]))
      args[taken++] = std::get<float>(tokens[i++]);
    if (taken < count) break;
    const ImVec2 from = flat.point();
    const auto at = [&](float x, float y) { return relative ? from + ImVec2(x, y) : ImVec2(x, y); };
    switch (upper) {
      case 'M':
        flat.move_to(at(args[0], args[1]));
        command = relative ? 'l' : 'L';  // further pairs are lines
        has_last_control = false;
        break;
      case 'L':
        flat.line_to(at(args[0], args[1]));
        has_last_control = false;
        break;
      case 'H':
        flat.line_to(ImVec2(relative ? from.x + args[0] : args[0], from.y));
        has_last_control = false;
        break;
      case 'V':
        flat.line_to(ImVec2(from.x, relative ? from.y + args[0] : args[0]));
        has_last_control = false;
        break;
      case 'C': {
        const ImVec2 c2 = at(args[2], args[3]);
        flat.cubic_to(at(args[0], args[1]), c2, at(args[4], args[5]));
        last_control = c2;
        has_last_control = true;
        break;
      }
      case 'S': {
        const ImVec2 c1 = has_last_control ? from + (from - last_control) : from;
        const ImVec2 c2 = at(args[0], args[1]);
        flat.cubic_to(c1, c2, at(args[2], args[3]));
        last_control = c2;
        has_last_control = true;
        break;
      }
      case 'A':
        flat.arc_to(args[0], args[1], args[2], args[3] != 0.0f, args[4] != 0.0f,
                    at(args[5], args[6]));
        has_last_control = false;
        break;
      default:
        break;
    }
  }
  return flat.take();
}

float stroke_width(float size) {
  return 1.3f * size / 16.0f;
}

std::vector<Stroke> strokes_of(Icon icon, ImVec2 origin, float size) {
  const auto index = static_cast<std::size_t>(icon);
  if (index >= kIconCount) return {};
  const float unit = size / 16.0f;
  const auto place = [&](ImVec2 grid) { return origin + scaled(grid, unit); };
  std::vector<Stroke> strokes;
  for (const Shape& shape : icon_set()[index]) {
    Stroke stroke;
    switch (shape.kind) {
      case Shape::Kind::Path:
        for (Polyline& line : flatten_path(shape.path)) {
          Stroke placed;
          placed.closed = line.closed;
          for (const ImVec2& p : line.points)
            placed.points.push_back(place(p));
          strokes.push_back(std::move(placed));
        }
        continue;
      case Shape::Kind::Circle:
        stroke.kind = Stroke::Kind::Circle;
        stroke.centre = place(ImVec2(shape.a, shape.b));
        stroke.radius = shape.c * unit;
        break;
      case Shape::Kind::Rect:
        stroke.kind = Stroke::Kind::Rect;
        stroke.min = place(ImVec2(shape.a, shape.b));
        stroke.max = place(ImVec2(shape.a + shape.c, shape.b + shape.d));
        stroke.rounding = std::clamp(std::round(shape.e * unit), 0.0f, 255.0f);
        break;
    }
    strokes.push_back(std::move(stroke));
  }
  return strokes;
}

void draw_icon(ImDrawList* list, Icon icon, ImVec2 origin, float size, ImU32 colour) {
  const float width = stroke_width(size);
  for (const Stroke& stroke : strokes_of(icon, origin, size)) {
    switch (stroke.kind) {
      case Stroke::Kind::Polyline:
        list->AddPolyline(stroke.points.data(), static_cast<int>(stroke.points.size()), colour,
                          width, stroke.closed ? ImDrawFlags_Closed : ImDrawFlags_None);
        break;
      case Stroke::Kind::Circle:
        list->AddCircle(stroke.centre, stroke.radius, colour, 0, width);
        break;
      case Stroke::Kind::Rect:
        list->AddRect(stroke.min, stroke.max, colour, stroke.rounding, width);
        break;
    }
  }
}

void paint(ImDrawList* list, ImVec2 rect_min, ImVec2 rect_max, Icon icon, ImU32 colour,
           float size) {
  const ImVec2 centre((rect_min.x + rect_max.x) / 2.0f, (rect_min.y + rect_max.y) / 2.0f);
  draw_icon(list, icon, ImVec2(centre.x - size / 2.0f, centre.y - size / 2.0f), size, colour);
}

}  // namespace vem::ui::shell
