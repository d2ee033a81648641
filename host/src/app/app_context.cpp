/*
 * Builds the application context and runs the window. run builds the context on a separate thread
 * with an 8 MiB stack and waits for it. It then passes the context to platform::run_window; a
 * build failure returns 101, and a window failure aborts. build_context uses either a development
 * URL set at compile time or the embedded asset table, which must contain the start page and
 * supplies the script hashes. Either way it attaches the window icon.
 */
#include "app/app_context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "platform/gtk/gtk_window.hpp"

extern "C" const std::uint8_t tarvelon_window_icon_rgba[];

namespace tarvelon::app {

std::string AppContext::data_dir() const {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // XDG_DATA_HOME counts only when it is an absolute path; otherwise $HOME/.local/share is used,
  // or /tmp/.local/share when HOME is unset.
  if (xdg != nullptr && xdg[0] == '/') base = xdg;
  else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "/tmp") + "/.local/share";
  }
  // For example, HOME=/home/a and identifier x give /home/a/.local/share/x.
  return base + "/" + identifier;
}

std::string AppContext::start_url() const {
  if (dev_url) return *dev_url;
  // The asset service resolves "/" to the start page itself; loading the bare origin keeps
  // the page's own location at "/" so its client router recognises the home route.
  return scheme + "://localhost/";
}

AppContext build_context() {
  AppContext ctx;
#ifdef TARVELON_DEV_URL
  ctx.dev_url = TARVELON_DEV_URL;
#else
  assets::tune_allocator_for_responses();
  ctx.assets = &assets::embedded_assets();
  // This throw is caught in build_context_thread and turns into exit code 101 in run.
  if (!ctx.assets->contains("/" + ctx.window.start_page))
    throw std::runtime_error("the embedded asset table has no /" + ctx.window.start_page);
  for (std::string_view h : ctx.assets->script_hashes()) ctx.script_hashes.emplace_back(h);
#endif
  // The icon is icon_size by icon_size RGBA pixels, 4 bytes each; a size of 64 gives 16384 bytes.
  ctx.icon_rgba = std::span(tarvelon_window_icon_rgba, static_cast<std::size_t>(ctx.icon_size * ctx.icon_size * 4));
  return ctx;
}

namespace {

struct ContextJob {
  std::optional<AppContext> context;
  std::string error;
};

void* build_context_thread(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  try {
    job->context = build_context();
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = "unknown error";
  }
  return nullptr;
}

}  // namespace

int run(const RunHooks* hooks) {
  ContextJob job;
  pthread_attr_t attr;
  pthread_t thread;
  // The && chain creates the thread only if both attribute calls succeeded.
  bool started = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, 8 * 1024 * 1024) == 0 &&
                 pthread_create(&thread, &attr, build_context_thread, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!started) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::abort();
  }
  pthread_setname_np(thread, "tarvelon-context");
  // Joining before reading job makes the thread's writes to it visible here without a lock.
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(stderr, "the generated application context failed during creation: %s\n", job.error.c_str());
    return 101;
  }
  std::string error;
  if (!platform::run_window(*job.context, hooks, error)) {
    std::fprintf(stderr, "error while running the Tarvelon application: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace tarvelon::app
