/*
 * Runs the GTK window that shows the app in a WebKit web view. run_window creates a website data
 * manager rooted in the context's data directory and registers the asset scheme handler unless a
 * development URL is set. It then configures the window from the window definition, loads the
 * start URL and blocks in gtk_main until the window is destroyed. A Shell on run_window's stack is
 * the user data for the scheme and load callbacks. Those callbacks are therefore usable only while
 * the event loop runs.
 */
#include "platform/gtk/gtk_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "assets/asset_service.hpp"

namespace tarvelon::platform {
namespace {

struct Shell {
  const app::AppContext* ctx = nullptr;
  const app::RunHooks* hooks = nullptr;
  GtkWidget* window = nullptr;
};

// Frees with delete[] to match the new[] inside Bytes, whose released buffer GLib hands back
// through this function.
void free_body(gpointer p) { delete[] static_cast<char*>(p); }

void on_asset_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* shell = static_cast<Shell*>(user_data);
  auto response = assets::serve_asset(*shell->ctx->assets, webkit_uri_scheme_request_get_uri(request));
  // Every non-200 status, 404 and 500 alike, goes to WebKit as a not-found error with the body
  // text as its message.
  if (response.status != 200) {
    GError* err = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", response.body.str().c_str());
    webkit_uri_scheme_request_finish_error(request, err);
    g_error_free(err);
    return;
  }
  // The body moves into GBytes without a copy; GLib frees it when WebKit is done.
  const std::size_t size = response.body.size();
  // release empties the Bytes, so the buffer is not freed again when response goes out of scope.
  char* body = response.body.release();
  GBytes* bytes = g_bytes_new_with_free_func(body, size, free_body, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* r = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(r, 200, "OK");
  webkit_uri_scheme_response_set_content_type(r, response.content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, r);
  // The response keeps its own reference to the stream, so the local references are dropped once
  // the request is finished.
  g_object_unref(r);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer user_data) {
  const auto* shell = static_cast<Shell*>(user_data);
  // Hooks run only for a finished load and only when a caller supplied them.
  if (event == WEBKIT_LOAD_FINISHED && shell->hooks != nullptr && shell->hooks->on_load_finished)
    shell->hooks->on_load_finished(shell->window, view);
}

gboolean on_drop_zoom_keys(GtkWidget*, GdkEventKey* event, gpointer) {
  // No zoom hot keys: Ctrl with + / - / 0 never reaches the page zoom.
  if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_plus: case GDK_KEY_equal: case GDK_KEY_minus: case GDK_KEY_0:
    case GDK_KEY_KP_Add: case GDK_KEY_KP_Subtract: case GDK_KEY_KP_0:
      // Returning TRUE stops the key event here, so the web view never sees it.
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool run_window(const app::AppContext& ctx, const app::RunHooks* hooks, std::string& error) {
  // Reports a missing display as an error instead of aborting the process.
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "cannot open a display for the window";
    return false;
  }
  Shell shell{&ctx, hooks, nullptr};
  const auto& def = ctx.window;

  const std::string data_dir = ctx.data_dir();
  std::error_code ec;
  // Directory errors land in ec and do not stop start-up. The permission call replaces the mode
  // with owner-only access.
  std::filesystem::create_directories(data_dir, ec);
  std::filesystem::permissions(data_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
  const std::string storage_dir = data_dir + "/webview";
  const std::string cache_dir = data_dir + "/cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", storage_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(data);
  if (web == nullptr) {
    error = "cannot create the web view context";
    return false;
  }
  const std::string cookies = storage_dir + "/cookies.sqlite";
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data), cookies.c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

  // With a development URL the pages come from that URL, so the asset scheme is not registered.
  if (!ctx.dev_url) {
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    // Secure + CORS-enabled gives the pages a secure context (crypto.subtle, persistent
    // local storage) and lets them fetch the loopback backend with their own origin.
    webkit_security_manager_register_uri_scheme_as_secure(security, ctx.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, ctx.scheme.c_str());
    // &shell stays valid for the handler because gtk_main runs inside this function.
    webkit_web_context_register_uri_scheme(web, ctx.scheme.c_str(), on_asset_request, &shell, nullptr);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) {
    error = "cannot create the window";
    return false;
  }
  shell.window = window;
  gtk_widget_set_name(window, def.label.c_str());
  gtk_window_set_title(GTK_WINDOW(window), def.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), def.width, def.height);
  gtk_window_set_resizable(GTK_WINDOW(window), def.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), def.decorations);
  gtk_window_set_deletable(GTK_WINDOW(window), def.closable);
  gtk_window_set_position(GTK_WINDOW(window), def.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  g_set_prgname("tarvelon");
  // Only an icon of exactly icon_size squared RGBA pixels is used: 32 x 32 x 4 = 4096 bytes by
  // default. The pixbuf points at those bytes without copying and has no destroy function.
  if (ctx.icon_rgba.size() == static_cast<std::size_t>(ctx.icon_size * ctx.icon_size * 4)) {
    GdkPixbuf* icon = gdk_pixbuf_new_from_data(ctx.icon_rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, ctx.icon_size,
                                               ctx.icon_size, ctx.icon_size * 4, nullptr, nullptr);
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
  }

  GtkWidget* view = webkit_web_view_new_with_context(web);
  if (view == nullptr) {
    error = "cannot create the web view";
    return false;
  }
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_html5_local_storage(settings, TRUE);
  webkit_settings_set_enable_html5_database(settings, TRUE);
  if (!def.zoom_hotkeys) g_signal_connect(view, "key-press-event", G_CALLBACK(on_drop_zoom_keys), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &shell);
  gtk_container_add(GTK_CONTAINER(window), view);
  // Destroying the window ends gtk_main, so run_window continues to its cleanup.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  // The load starts before the window is maximised or shown.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), ctx.start_url().c_str());
  if (def.maximized) gtk_window_maximize(GTK_WINDOW(window));
  if (def.visible) gtk_widget_show_all(window);
  if (def.focused) gtk_window_present(GTK_WINDOW(window));

  gtk_main();

  // Releasing the context lets the web and network processes write pending storage.
  g_object_unref(web);
  g_object_unref(data);
  while (gtk_events_pending()) gtk_main_iteration();
  return true;
}

}  // namespace tarvelon::platform
