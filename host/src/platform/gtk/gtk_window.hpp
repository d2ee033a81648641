#pragma once
#include <functional>
#include <string>

#include "app/app_context.hpp"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace tarvelon::app {
// Observation points for tests and benchmarks; the shipped program passes none.
struct RunHooks {
  std::function<void(GtkWidget* window, WebKitWebView* view)> on_load_finished;
};
}  // namespace tarvelon::app

namespace tarvelon::platform {
// Creates the window and web view, serves the asset scheme, runs the event loop until the
// window closes. False with a description when the window or web view cannot be made.
bool run_window(const app::AppContext& ctx, const app::RunHooks* hooks, std::string& error);
}  // namespace tarvelon::platform
