// The popover: a frameless, always-on-top tool window holding the page's web view, and the
// seam's Window over it (callable from any thread; the work happens on the main thread).
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/app_context.h"
#include "desktop/qt/main_thread.h"
#include "desktop/qt/popover_page.h"
#include "desktop/window.h"

class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace quillmar::desktop::qt {

class PopoverWindow final : public QWidget {
  Q_OBJECT

 public:
  PopoverWindow(const WindowConfig& config, QWebEngineProfile* profile,
                PopoverPage::ExternalOpener open_external);
  ~PopoverWindow() override;

  PopoverPage& page() { return *page_; }
  // Main thread: loads `url` into the page and makes the native window.
  void load(const QUrl& url);
  // Called on the main thread when the window gains (true) or loses (false) the focus.
  void set_focus_handler(std::function<void(bool)> handler) { focus_handler_ = std::move(handler); }
  // Main thread: gives the view and its page the window's size while the window is hidden.
  void lay_out_while_hidden();
  // Main thread, before showing: a transparent window whose corners nothing can composite
  // (no compositing manager) gets them cut out with a rounded window shape instead.
  void shape_corners();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply_corner_mask();

  QWebEngineView* view_;
  PopoverPage* page_;
  std::function<void(bool)> focus_handler_;
  bool transparent_ = false;
  bool cut_corners_ = false;
};

class QtWindow final : public Window {
 public:
  QtWindow(std::string label, PopoverWindow* widget, MainThread& main);

  std::string label() const override { return label_; }
  Status show() override;
  Status hide() override;
  Result<bool> is_visible() override;
  Result<bool> is_focused() override;
  Status set_focus() override;
  Status set_position(double x, double y) override;
  Status set_size(double width, double height) override;
  Status set_logical_size(double width, double height) override;
  Status set_logical_position(double x, double y) override;
  Result<PhysicalSize> inner_size() override;
  Result<double> scale_factor() override;
  Status hide_application() override;

 private:
  template <class T>
  Result<T> on_widget(std::function<Result<T>(PopoverWindow&)> fn);

  std::string label_;
  QPointer<PopoverWindow> widget_;  // main thread only
  MainThread& main_;
  // The window that was active before the popover showed; main thread only.
  std::uintptr_t previous_active_ = 0;
};

}  // namespace quillmar::desktop::qt
