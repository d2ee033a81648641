/*
 * Serves the compiled-in resource library. The constructor reads the embedded index.json once,
 * checks that each listed file is embedded, and builds a JSON listing with per-folder resource
 * counts. listing() copies that listing and completes it with the server's base URL. Guides are
 * Markdown files rendered on each request by page() through markdown_page, a line-by-line
 * converter that buffers table rows and keeps at most one list open at a time. inline_md adds bold
 * and italic after escaping, and cells splits table rows.
 */
#include "api/resources.hpp"

#include "api/html.hpp"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace api {

using nlohmann::json;

namespace {

// Linear scan of the embedded table, which ends at the entry whose name is null; returns nullptr
// when no entry has exactly this name.
const EmbeddedResource* find_file(const std::string& name) {
  for (const EmbeddedResource* r = embedded_resources(); r->name; ++r)
    if (name == r->name) return r;
  return nullptr;
}

// **bold** and *italic* on escaped text.
std::string inline_md(const std::string& raw) {
  // Escaping first means the only tags in the result are the ones added here. Example: "a **b**
  // *c*" becomes "a <strong>b</strong> <em>c</em>".
  std::string s = html_escape(raw), o;
  bool b = false, i = false;
  for (size_t k = 0; k < s.size(); ++k) {
    // A double star toggles bold. A single star opens italic only when the next character exists
    // and is not a space, so "2 * 3" stays literal, and it always closes an open italic.
    if (s.compare(k, 2, "**") == 0) {
      o += b ? "</strong>" : "<strong>";
      b = !b;
      // Skips the second star of the pair.
      ++k;
    } else if (s[k] == '*' && (i || (k + 1 < s.size() && s[k + 1] != ' '))) {
      o += i ? "</em>" : "<em>";
      i = !i;
    } else {
      o += s[k];
    }
  }
  // Tags still open at the end are closed, italic first, so the nesting stays valid.
  if (i) o += "</em>";
  if (b) o += "</strong>";
  return o;
}

// Splits a table row into trimmed cells: "| a | b |" loses its outer pipes and gives {"a", "b"}; a
// cell of only spaces becomes empty.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::string l = line;
  if (!l.empty() && l.front() == '|') l.erase(0, 1);
  if (!l.empty() && l.back() == '|') l.pop_back();
  std::stringstream ss(l);
  std::string c;
  while (std::getline(ss, c, '|')) {
    auto b = c.find_first_not_of(' ');
    out.push_back(b == std::string::npos ? "" : c.substr(b, c.find_last_not_of(' ') - b + 1));
  }
  return out;
}

}  // namespace

std::string markdown_page(const std::string& title, const std::string& md) {
  std::ostringstream o;
  o << "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
       "content=\"width=device-width, initial-scale=1\"><title>"
    << html_escape(title)
    << " · Tarvelon</title><style>body{font-family:Helvetica,Arial,sans-serif;max-width:760px;margin:40px "
       "auto;padding:0 20px;color:#1f2937;line-height:1.6}h1{color:#1d4ed8}h2{margin-top:32px;border-bottom:1px "
       "solid #e5e7eb;padding-bottom:4px}table{border-collapse:collapse;margin:12px 0}td,th{border:1px solid "
       "#d1d5db;padding:6px 10px;text-align:left}th{background:#eff6ff}li{margin:4px 0}footer{margin-top:48px;"
       "color:#6b7280;font-size:13px}</style></head><body>";
  std::istringstream in(md);
  std::string line;
  std::string list;  // "ul" or "ol" while one is open
  std::vector<std::string> table;
  auto close_list = [&] {
    if (!list.empty()) o << "</" << list << ">";
    list.clear();
  };
  auto flush_table = [&] {
    if (table.empty()) return;
    o << "<table>";
    for (size_t r = 0; r < table.size(); ++r) {
      auto cs = cells(table[r]);
      // A row 1 made only of dashes, colons and spaces is the header rule ("|---|:--:|") and is
      // not written; row 0 is written as header cells.
      bool rule = r == 1 && !cs.empty() && cs[0].find_first_not_of("-: ") == std::string::npos;
      if (rule) continue;
      o << "<tr>";
      for (auto& c : cs) o << (r == 0 ? "<th>" : "<td>") << inline_md(c) << (r == 0 ? "</th>" : "</td>");
      o << "</tr>";
    }
    o << "</table>";
    table.clear();
  };
  // Consecutive lines that start with a pipe are buffered as one table and written when the first
  // non-table line or the end of the text arrives.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '|') {
      close_list();
      table.push_back(line);
      continue;
    }
    flush_table();
    if (line.empty()) {
      close_list();
      continue;
    }
    // One to six hashes followed by a space make a heading; "#x" and "####### x" fall through to a
    // paragraph.
    size_t h = 0;
    while (h < line.size() && h < 6 && line[h] == '#') ++h;
    if (h > 0 && h < line.size() && line[h] == ' ') {
      close_list();
      o << "<h" << h << ">" << inline_md(line.substr(h + 1)) << "</h" << h << ">";
      continue;
    }
    if (line.rfind("- ", 0) == 0) {
      if (list != "ul") close_list(), o << "<ul>", list = "ul";
      o << "<li>" << inline_md(line.substr(2)) << "</li>";
      continue;
    }
    // Leading digits followed by ". " make a numbered item, e.g. "12. Step" becomes an li inside
    // an ol.
    size_t d = 0;
    while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d]))) ++d;
    if (d > 0 && line.compare(d, 2, ". ") == 0) {
      if (list != "ol") close_list(), o << "<ol>", list = "ol";
      o << "<li>" << inline_md(line.substr(d + 2)) << "</li>";
      continue;
    }
    close_list();
    o << "<p>" << inline_md(line) << "</p>";
  }
  // A table or list still open at the end of the text is closed here.
  flush_table();
  close_list();
  o << "<footer>Tarvelon study library. Original material; check official College Board and ACT sources for "
       "current test rules.</footer></body></html>";
  return o.str();
}

Library::Library() {
  // The constructor throws when the index or any file it names is not embedded, so a broken build
  // fails at start-up rather than on a request.
  const EmbeddedResource* idx = find_file("index.json");
  if (!idx) throw std::runtime_error("resource index missing from the build");
  json src = json::parse(std::string(idx->data, idx->size));
  std::map<std::string, int> counts;
  json resources = json::array();
  for (const auto& r : src.at("resources")) {
    json out = {{"id", r.at("id")},
                {"folder_id", r.at("folder_id")},
                {"title", r.at("title")},
                {"description", r.value("description", "")},
                {"tags", r.value("tags", json::array())},
                {"resource_type", r.at("resource_type")},
                {"updated_at", r.at("updated_at")}};
    if (r.contains("file")) {
      std::string f = r["file"].get<std::string>();
      const EmbeddedResource* file = find_file("files/" + f);
      if (!file) throw std::runtime_error("resource file missing from the build: " + f);
      out["file_url"] = "/api/resources/files/" + f;
      // The size reported is the length of the rendered HTML page, not of the Markdown file.
      out["file_size_bytes"] = page(f)->size();
    } else {
      out["file_url"] = r.at("url");
      out["file_size_bytes"] = nullptr;
    }
    ++counts[r.at("folder_id").get<std::string>()];
    resources.push_back(out);
  }
  json folders = json::array();
  for (const auto& f : src.at("folders")) {
    json out = f;
    // A folder with no resources gets 0 from the map's default value.
    out["resource_count"] = counts[f.at("id").get<std::string>()];
    folders.push_back(out);
  }
  listing_ = {{"folders", folders}, {"resources", resources}};
}

json Library::listing(const std::string& base_url) const {
  json out = listing_;
  for (auto& r : out["resources"]) {
    std::string u = r["file_url"].get<std::string>();
    if (!u.empty() && u[0] == '/') r["file_url"] = base_url + u;
  }
  return out;
}

std::optional<std::string> Library::page(const std::string& file) const {
  // Names containing a slash or ".." are refused, so only files directly under files/ can be
  // reached.
  if (file.find('/') != std::string::npos || file.find("..") != std::string::npos) return std::nullopt;
  const EmbeddedResource* r = find_file("files/" + file);
  if (!r) return std::nullopt;
  std::string md(r->data, r->size);
  std::string title = file;
  // A first line "# Title" gives the page title; otherwise the file name is used.
  if (md.rfind("# ", 0) == 0) title = md.substr(2, md.find('\n') - 2);
  return markdown_page(title, md);
}

}  // namespace api
