/*
 * Shows the tray icon with its menu and turns clicks on them into calls of the handlers in the
 * stored spec. Building and asking for the rectangle go through the main thread. An icon click is
 * first mapped to a TrayActivation, then respond_to_activation decides whether the menu opens and
 * which button events go out. After remove() has taken both down, build() can run again.
 */
#include "desktop/qt/qt_tray.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "desktop/qt/qt_monitors.h"
#include "desktop/tray_activation.h"

namespace quillmar::desktop::qt {

namespace {

TrayActivation activation_of(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayActivation::Trigger;
    case QSystemTrayIcon::DoubleClick: return TrayActivation::DoubleClick;
    case QSystemTrayIcon::MiddleClick: return TrayActivation::MiddleClick;
    case QSystemTrayIcon::Context: return TrayActivation::Context;
    default: return TrayActivation::Unknown;
  }
}

}  // namespace

QtTray::QtTray(MainThread& main) : main_(main) {}

QtTray::~QtTray() = default;

Status QtTray::build(TraySpec spec) {
  return main_.call_status([this, spec = std::move(spec)]() mutable -> Status {
    if (icon_) return error("the tray icon is already built");
    QImage image;
    // Decoded before any member changes, so a bad picture leaves the tray unbuilt and a later
    // build() can try again.
    if (!image.loadFromData(spec.png.data(), static_cast<int>(spec.png.size()), "PNG")) {
      return error("the tray icon picture is not a PNG image");
    }
    spec_ = std::move(spec);

    menu_ = std::make_unique<QMenu>();
    for (const auto& item : spec_.menu) {
      QAction* action = menu_->addAction(QString::fromStdString(item.label));
      action->setEnabled(item.enabled);
      // The id is copied because the connection outlives this loop; on_menu is looked up at click
      // time and may be empty.
      QObject::connect(action, &QAction::triggered, [this, id = item.id] {
        if (spec_.on_menu) spec_.on_menu(id);
      });
    }

    icon_ = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(image)));
    icon_->setToolTip(QString::fromStdString(spec_.tooltip));
    // Qt does not take ownership of the menu, so menu_ has to live as long as the icon uses it.
    icon_->setContextMenu(menu_.get());
    QObject::connect(
        icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
          auto response = respond_to_activation(activation_of(reason), spec_.menu_on_left_click);
          // popup() returns at once, so the events below go out without waiting for a menu choice.
          if (response.open_menu) menu_->popup(QCursor::pos());
          for (const auto& e : response.events) deliver(e.button, e.state);
        });
    icon_->show();
    return {};
  });
}

Result<std::optional<TrayIconRect>> QtTray::icon_rect(const std::string& id) {
  return main_.call<std::optional<TrayIconRect>>(
      [this, id]() -> Result<std::optional<TrayIconRect>> {
        if (!icon_ || id != spec_.id) return error("no tray icon with the id " + id);
        // Logical pixels; empty where the tray host does not say where the icon is.
        QRect geometry = icon_->geometry();
        if (geometry.isEmpty()) return std::optional<TrayIconRect>();
        return std::optional<TrayIconRect>(TrayIconRect{
            true, static_cast<double>(geometry.x()), static_cast<double>(geometry.y()),
            static_cast<double>(geometry.width()), static_cast<double>(geometry.height())});
      });
}

void QtTray::deliver(MouseButton button, ButtonState state) {
  if (!spec_.on_icon || !icon_) return;
  TrayIconEvent event;
  event.kind = TrayIconEvent::Kind::Click;
  event.button = button;
  event.state = state;
  event.position = current_cursor_position();
  // Qt gives the icon's rectangle in logical pixels; empty where the tray does not say.
  QRect geometry = icon_->geometry();
  // Units differ within one event: the rectangle is logical, the position above physical. At ratio
  // 2, an icon at logical x 100 reports 100 while a pointer there reports 200.
  event.rect.logical = true;
  if (!geometry.isEmpty()) {
    event.rect.x = geometry.x();
    event.rect.y = geometry.y();
    event.rect.width = geometry.width();
    event.rect.height = geometry.height();
  }
  event.icon_id = spec_.id;
  spec_.on_icon(event);
}

void QtTray::remove() {
  if (icon_) icon_->hide();
  // The icon goes before the menu it points to. A repeated call finds both null and changes
  // nothing.
  icon_.reset();
  menu_.reset();
}

}  // namespace quillmar::desktop::qt
