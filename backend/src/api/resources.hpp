// The resource library: folders and resources from backend/data/resources (compiled in), and
// the study guides themselves served as HTML pages.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace api {

struct EmbeddedResource {
  const char* name;  // path under backend/data/resources
  const char* data;
  std::size_t size;
};
const EmbeddedResource* embedded_resources();

class Library {
 public:
  Library();
  // The folders and resources; guides served here get addresses under base_url
  // ("http://127.0.0.1:54321").
  nlohmann::json listing(const std::string& base_url) const;
  // The HTML page of a guide by its file name ("sat-math-formula-sheet.md"); nullopt when unknown.
  std::optional<std::string> page(const std::string& file) const;

 private:
  nlohmann::json listing_;
};

// Markdown (headings, paragraphs, bullets, numbered lists, tables, **bold**, *italic*) to an
// HTML document; every text is escaped.
std::string markdown_page(const std::string& title, const std::string& markdown);

}  // namespace api
