/*
 * Reads the screens and the pointer from Qt and turns their logical coordinates into physical
 * pixels. The two free functions do the reading and need the main thread; the QtMonitors methods
 * run them there through MainThread and return the answer. No list is kept, so each query asks Qt
 * again.
 */
#include "desktop/qt/qt_monitors.h"

#include <optional>
#include <string>
#include <utility>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace quillmar::desktop::qt {

namespace {

// The origin is scaled by the screen's own ratio too: logical 1920,0 1280x720 at ratio 2 becomes
// 3840,0 2560x1440.
ScreenRect physical(const QRect& logical, double ratio) {
  return {logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
          logical.height() * ratio};
}

// The right and bottom edges are outside: with screens spanning 0 to 1920 and 1920 to 3840, x =
// 1920 falls in the second alone.
bool contains(const ScreenRect& r, PhysicalPoint p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

std::vector<Monitor> current_monitors() {
  std::vector<Monitor> monitors;
  QScreen* primary_screen = QGuiApplication::primaryScreen();
  for (QScreen* screen : QGuiApplication::screens()) {
    double ratio = screen->devicePixelRatio();
    std::optional<std::string> name;
    if (!screen->name().isEmpty()) name = screen->name().toStdString();
    monitors.push_back({std::move(name), physical(screen->geometry(), ratio),
                        physical(screen->availableGeometry(), ratio), ratio,
                        screen == primary_screen});
  }
  return monitors;
}

PhysicalPoint current_cursor_position() {
  QPoint logical = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(logical);
  // No screen is found when the point lies outside them all; the application's ratio then stands
  // in.
  double ratio = screen ? screen->devicePixelRatio() : qGuiApp->devicePixelRatio();
  return {logical.x() * ratio, logical.y() * ratio};
}

Result<std::vector<Monitor>> QtMonitors::all() {
  return main_.call<std::vector<Monitor>>(
      []() -> Result<std::vector<Monitor>> { return current_monitors(); });
}

Result<std::optional<Monitor>> QtMonitors::primary() {
  return main_.call<std::optional<Monitor>>([]() -> Result<std::optional<Monitor>> {
    for (auto& monitor : current_monitors()) {
      if (monitor.primary) return std::optional<Monitor>(std::move(monitor));
    }
    return std::optional<Monitor>();
  });
}

Result<std::optional<Monitor>> QtMonitors::at_point(PhysicalPoint p) {
  return main_.call<std::optional<Monitor>>([p]() -> Result<std::optional<Monitor>> {
    // The first match wins; a point on no screen gives an empty optional, not an error.
    for (auto& monitor : current_monitors()) {
      if (contains(monitor.bounds, p)) return std::optional<Monitor>(std::move(monitor));
    }
    return std::optional<Monitor>();
  });
}

Result<PhysicalPoint> QtMonitors::cursor_position() {
  return main_.call<PhysicalPoint>(
      []() -> Result<PhysicalPoint> { return current_cursor_position(); });
}

}  // namespace quillmar::desktop::qt
