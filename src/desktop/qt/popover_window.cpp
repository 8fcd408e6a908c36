#include "desktop/qt/popover_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "desktop/qt/x11/x11_compositing.h"
#include "desktop/qt/x11/x11_window.h"
#include "window_icon_png.h"

namespace quillmar::desktop::qt {

namespace {

constexpr const char* window_gone_text = "window not found";

// The page rounds its frame by this many logical pixels on Linux (web/src/App.vue).
constexpr int frame_corner_radius = 15;

// Qt places windows in logical pixels; the seam speaks physical ones. The scale is that of
// the screen holding the physical point (physical = logical * device pixel ratio).
double scale_at(double x, double y, double fallback) {
  for (QScreen* screen : QGuiApplication::screens()) {
    double ratio = screen->devicePixelRatio();
    QRectF physical(QPointF(screen->geometry().topLeft()) * ratio,
                    QSizeF(screen->geometry().size()) * ratio);
    if (x >= physical.left() && x < physical.left() + physical.width() && y >= physical.top() &&
        y < physical.top() + physical.height()) {
      return ratio;
    }
  }
  return fallback;
}

template <std::size_t N>
void add_picture(QIcon& icon, const std::array<std::uint8_t, N>& png) {
  QPixmap picture;
  if (picture.loadFromData(png.data(), static_cast<unsigned>(png.size()), "PNG")) {
    icon.addPixmap(picture);
  }
}

// The program's icon for window lists and task switchers, which pick the size they need.
QIcon program_icon() {
  QIcon icon;
  add_picture(icon, window_icon_32_png);
  add_picture(icon, window_icon_256_png);
  return icon;
}

}  // namespace

PopoverWindow::PopoverWindow(const WindowConfig& config, QWebEngineProfile* profile,
                             PopoverPage::ExternalOpener open_external)
    : QWidget(nullptr) {
  Qt::WindowFlags flags = Qt::Tool;
  if (!config.decorations) flags |= Qt::FramelessWindowHint;
  if (config.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowTitle(QString::fromStdString(config.title));
  setWindowIcon(program_icon());
  transparent_ = config.transparent;
  if (transparent_) setAttribute(Qt::WA_TranslucentBackground);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QWebEngineView(this);
  page_ = new PopoverPage(profile, std::move(open_external), view_);
  if (config.transparent) page_->setBackgroundColor(Qt::transparent);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  layout->addWidget(view_);

  int width = static_cast<int>(std::lround(config.width));
  int height = static_cast<int>(std::lround(config.height));
  if (config.resizable) {
    resize(width, height);
  } else {
    setFixedSize(width, height);
  }
  // Before the load too: the page it starts lays out at the view's size from the first.
  lay_out_while_hidden();
}

// Loading gives the view its GL child, and Qt recreates a native window made before that for
// GL. So the native window is made after the load starts, hidden, once, and hints can be set
// on it before mapping.
void PopoverWindow::load(const QUrl& url) {
  page_->load(url);
  (void)winId();
  lay_out_while_hidden();
}

// A hidden widget defers its layout and resize events until it is shown, and until then the web
// view's page lays out at a stand-in size (100 x 30). Sizing the view now lets the hidden page
// measure its content at its real width and ask for its height before the first show.
void PopoverWindow::lay_out_while_hidden() {
  if (isVisible() || !layout()) return;
  // The native window too, or it is mapped at its old size and resized only afterwards.
  if (QWindow* native = windowHandle()) native->resize(size());
  layout()->activate();
  for (QWidget* child : findChildren<QWidget*>()) {
    QResizeEvent resized(child->size(), QSize());
    QCoreApplication::sendEvent(child, &resized);
  }
}

void PopoverWindow::shape_corners() {
  cut_corners_ = transparent_ && !x11::compositing_manager_running();
  apply_corner_mask();
}

void PopoverWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  apply_corner_mask();
}

// In logical pixels: Qt scales the shape by the device pixel ratio. Row by row, mirrored for
// the four corners; a row starts where the page's curve is at the row's middle, so that few
// partly covered pixels (which show black through their transparent part) remain.
void PopoverWindow::apply_corner_mask() {
  if (!cut_corners_) {
    if (!mask().isEmpty()) clearMask();
    return;
  }
  const int w = width();
  const int h = height();
  const int r = std::min({frame_corner_radius, w / 2, h / 2});
  if (r <= 0) return;
  QRegion shape(0, r, w, h - 2 * r);
  for (int row = 0; row < r; ++row) {
    double dy = r - (row + 0.5);
    int inset = static_cast<int>(std::ceil(r - std::sqrt(static_cast<double>(r) * r - dy * dy)));
    shape += QRegion(inset, row, w - 2 * inset, 1);
    shape += QRegion(inset, h - 1 - row, w - 2 * inset, 1);
  }
  setMask(shape);
}

PopoverWindow::~PopoverWindow() = default;

bool PopoverWindow::event(QEvent* event) {
  if (focus_handler_) {
    if (event->type() == QEvent::WindowActivate) focus_handler_(true);
    if (event->type() == QEvent::WindowDeactivate) focus_handler_(false);
  }
  return QWidget::event(event);
}

QtWindow::QtWindow(std::string label, PopoverWindow* widget, MainThread& main)
    : label_(std::move(label)), widget_(widget), main_(main) {}

template <class T>
Result<T> QtWindow::on_widget(std::function<Result<T>(PopoverWindow&)> fn) {
  return main_.call<T>([this, fn = std::move(fn)]() -> Result<T> {
    if (!widget_) return error(window_gone_text);
    return fn(*widget_);
  });
}

Status QtWindow::show() {
  return on_widget<void>([this](PopoverWindow& w) -> Status {
    if (!w.isVisible()) {
      auto active = x11::active_window();
      if (active != static_cast<std::uintptr_t>(w.winId())) previous_active_ = active;
    }
    x11::set_skip_taskbar_and_pager(static_cast<std::uintptr_t>(w.winId()));
    w.shape_corners();
    w.show();
    w.raise();
    return {};
  });
}

Status QtWindow::hide() {
  return on_widget<void>([](PopoverWindow& w) -> Status {
    w.hide();
    return {};
  });
}

Result<bool> QtWindow::is_visible() {
  return on_widget<bool>([](PopoverWindow& w) -> Result<bool> { return w.isVisible(); });
}

Result<bool> QtWindow::is_focused() {
  return on_widget<bool>([](PopoverWindow& w) -> Result<bool> { return w.isActiveWindow(); });
}

Status QtWindow::set_focus() {
  return on_widget<void>([](PopoverWindow& w) -> Status {
    w.raise();
    w.activateWindow();
    return {};
  });
}

Status QtWindow::set_position(double x, double y) {
  return on_widget<void>([x, y](PopoverWindow& w) -> Status {
    double scale = scale_at(x, y, w.devicePixelRatioF());
    w.move(static_cast<int>(std::lround(x / scale)), static_cast<int>(std::lround(y / scale)));
    return {};
  });
}

Status QtWindow::set_size(double width, double height) {
  return on_widget<void>([width, height](PopoverWindow& w) -> Status {
    double scale = w.devicePixelRatioF();
    w.setFixedSize(static_cast<int>(std::lround(width / scale)),
                   static_cast<int>(std::lround(height / scale)));
    w.lay_out_while_hidden();
    return {};
  });
}

Status QtWindow::set_logical_size(double width, double height) {
  return on_widget<void>([width, height](PopoverWindow& w) -> Status {
    w.setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    w.lay_out_while_hidden();
    return {};
  });
}

// Qt positions top-level windows in logical pixels, so nothing needs converting here.
Status QtWindow::set_logical_position(double x, double y) {
  return on_widget<void>([x, y](PopoverWindow& w) -> Status {
    w.move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    return {};
  });
}

Result<PhysicalSize> QtWindow::inner_size() {
  return on_widget<PhysicalSize>([](PopoverWindow& w) -> Result<PhysicalSize> {
    double scale = w.devicePixelRatioF();
    return PhysicalSize{w.width() * scale, w.height() * scale};
  });
}

Result<double> QtWindow::scale_factor() {
  return on_widget<double>(
      [](PopoverWindow& w) -> Result<double> { return w.devicePixelRatioF(); });
}

Status QtWindow::hide_application() {
  // Posted: the caller may be in the middle of the window's own event handling.
  bool posted = main_.post([this] {
    if (widget_ && widget_->isVisible()) widget_->hide();
    auto previous = previous_active_;
    previous_active_ = 0;
    if (previous != 0) x11::activate_window(previous);
  });
  if (!posted) return error(loop_stopped_text);
  return {};
}

}  // namespace quillmar::desktop::qt
