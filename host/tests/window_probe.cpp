// The real host with observation hooks: after the first page load it evaluates
// TARVELON_PROBE_SCRIPT, prints "load-finished-ms <n>" and "result <value>", and closes
// the window when TARVELON_PROBE_CLOSE is set. Used by the window test and the start benchmark.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <ctime>
#include <string>

#include "app/app_context.hpp"
#include "platform/gtk/gtk_window.hpp"

namespace {

double ms_since_process_start() {
  // CLOCK_BOOTTIME minus the process start time from /proc counts exec and dynamic loading too.
  unsigned long long start_ticks = 0;
  if (FILE* f = std::fopen("/proc/self/stat", "r")) {
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    for (int field = 2; p != nullptr && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (p != nullptr) start_ticks = std::strtoull(p + 1, nullptr, 10);
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double now_ms = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
  return now_ms - start_ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool g_done = false;

void on_result(GObject* view, GAsyncResult* res, gpointer window) {
  GError* err = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, &err);
  if (value == nullptr) {
    std::printf("error %s\n", err != nullptr ? err->message : "unknown");
    if (err) g_error_free(err);
  } else {
    char* text = jsc_value_to_string(value);
    std::printf("result %s\n", text);
    g_free(text);
    g_object_unref(value);
  }
  std::fflush(stdout);
  if (std::getenv("TARVELON_PROBE_CLOSE") != nullptr) gtk_window_close(GTK_WINDOW(window));
}

}  // namespace

int main() {
  tarvelon::app::RunHooks hooks;
  hooks.on_load_finished = [](GtkWidget* window, WebKitWebView* view) {
    if (g_done) return;
    g_done = true;
    std::printf("load-finished-ms %.1f\n", ms_since_process_start());
    const char* script = std::getenv("TARVELON_PROBE_SCRIPT");
    if (script == nullptr) script = "document.title";
    webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, on_result, window);
  };
  return tarvelon::app::run(&hooks);
}
