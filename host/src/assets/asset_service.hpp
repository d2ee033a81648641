#pragma once
// Answers a web-view request from the asset table: path resolution and content type.
#include <optional>
#include <string>
#include <string_view>

#include "asset_table.hpp"

namespace tarvelon::assets {

struct AssetResponse {
  int status = 200;
  std::string content_type;
  Bytes body;
  std::string key;  // the table key that answered, empty on error
};

// The path part of a URI or request target: scheme, authority, query and fragment removed.
std::string_view path_of(std::string_view uri);

// Percent-decodes as UTF-8; invalid escapes and byte sequences become U+FFFD.
std::string percent_decode_utf8(std::string_view path);

// The decoded request path with one trailing slash dropped (the path content types are judged by).
std::string normalized_request_path(std::string_view uri);

// The key that answers a request, or nothing when even the root page is absent.
std::optional<std::string> resolve_key(const AssetTable& table, std::string_view uri);

// Signature of the bytes first (never for .svg), then the requested path's extension.
std::string content_type_for(std::string_view requested_path, std::string_view bytes);

AssetResponse serve_asset(const AssetTable& table, std::string_view uri);

}  // namespace tarvelon::assets
