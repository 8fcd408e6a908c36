// The program: sets what Qt and its web engine read before they start, then hands the Qt
// desktop to the application core.
#include "app/run.h"
#include "desktop/qt/process_environment.h"
#include "desktop/qt/qt_desktop.h"

int main(int argc, char** argv) {
  quillmar::desktop::qt::prepare_process_environment();
  quillmar::desktop::qt::QtDesktop shell(argc, argv);
  return quillmar::app::run(shell);
}
