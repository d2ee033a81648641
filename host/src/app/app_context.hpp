#pragma once
// Everything the window shell needs, built once at start-up.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"

namespace tarvelon::app {

struct WindowDefinition {
  std::string label = "main";
  std::string title = "Tarvelon";
  int width = 800;
  int height = 600;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool centered = false;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  bool file_drop = true;
  bool zoom_hotkeys = false;
  bool incognito = false;
  std::string start_page = "index.html";
};

struct AppContext {
  std::string product_name = "Tarvelon";
  std::string version = "0.1.0";
  std::string identifier = "com.tarvelon.windows";
  std::string scheme = "tarvelon";
  WindowDefinition window;
  const assets::AssetTable* assets = nullptr;
  std::vector<std::string> script_hashes;
  std::span<const std::uint8_t> icon_rgba;  // 32 x 32, 8-bit RGBA
  int icon_size = 32;
  // Set in development builds: the web view loads this instead of the embedded table.
  std::optional<std::string> dev_url;

  // Where the web view keeps local storage, cookies and caches.
  std::string data_dir() const;
  std::string start_url() const;
};

// Throws std::runtime_error when the embedded data is inconsistent.
AppContext build_context();

// Builds the context on its own 8 MiB thread, then runs the window on this thread.
// Returns the process exit code.
struct RunHooks;
int run(const RunHooks* hooks = nullptr);

}  // namespace tarvelon::app
