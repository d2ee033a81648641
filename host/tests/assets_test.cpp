/*
 * Tests the asset pipeline against a fixture export directory. A table is built from those files,
 * and each request is checked for the key that answers it, its content type and its exact bytes.
 * Other tests cover percent-decoding, the extension fallback and perfect-hash slots on synthetic
 * key sets. Further tests check deduplicated storage, script hashes against an openssl digest, a
 * table with no root page, and rebuilds that must leave generated sources untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "assets/asset_service.hpp"
#include "assets/perfect_hash.hpp"
#include "table_builder.hpp"

namespace fs = std::filesystem;
using namespace tarvelon::assets;

namespace {

// Reads the whole file as raw bytes, so binary fixtures compare exactly.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const fs::path kExport = TARVELON_FIXTURE_EXPORT;

class FixtureTable : public ::testing::Test {
 protected:
  // Built once per suite at quality 5 and shared by every FixtureTable test. The AssetTable is a
  // view over the BuiltTable's storage.
  static void SetUpTestSuite() {
    built_ = new BuiltTable(build_table(kExport, {.quality = 5, .cache_dir = {}}));
    table_ = new AssetTable(built_->view());
  }
  static void TearDownTestSuite() {
    // The view is deleted first because it points into built_.
    delete table_;
    delete built_;
  }
  static BuiltTable* built_;
  static AssetTable* table_;
};
BuiltTable* FixtureTable::built_ = nullptr;
AssetTable* FixtureTable::table_ = nullptr;

struct ResolveCase {
  const char* uri;
  const char* key;
  const char* type;
};

TEST_F(FixtureTable, ResolvesRequestsToKeysAndTypes) {
  // Each case gives a request, the key expected to answer it and the expected type.
  // '/about.txt?_rsc=abc' loses its query, misses '/about.txt', '/about.txt.html' and
  // '/about.txt/index.html', and falls to '/index.html'. '//' drops one slash to '/', leaving an
  // empty candidate that also falls to the root. '/caf%C3%A9' decodes both bytes of the escaped
  // character and resolves through the directory candidate.
  const ResolveCase cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"tarvelon://localhost/", "/index.html", "text/html"},
      {"tarvelon://localhost", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/about", "/about/index.html", "text/html"},
      {"/about/", "/about/index.html", "text/html"},
      {"tarvelon://localhost/about?x=1#top", "/about/index.html", "text/html"},
      {"/index.txt?_rsc=1x2y3", "/index.txt", "text/plain"},
      // No payload key for /about.txt: the root page answers and is typed by its bytes.
      {"/about.txt?_rsc=abc", "/index.html", "text/html"},
      {"/no/such/page", "/index.html", "text/html"},
      {"/_next/static/chunks/app/sat-guide/%5Bdomain%5D/page-bfce926568800bcd.js",
       "/_next/static/chunks/app/sat-guide/[domain]/page-bfce926568800bcd.js", "text/javascript"},
      {"/_next/static/chunks/app/sat-guide/[domain]/page-bfce926568800bcd.js",
       "/_next/static/chunks/app/sat-guide/[domain]/page-bfce926568800bcd.js", "text/javascript"},
      {"/_next/static/css/a.css", "/_next/static/css/a.css", "text/css"},
      {"/_next/static/media/face.woff2", "/_next/static/media/face.woff2", "application/font-woff"},
      {"/_next/static/media/face.ttf", "/_next/static/media/face.ttf", "application/font-sfnt"},
      {"/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
      // Typed by content, not by its .png name.
      {"/favicon/favicon-32x32.png", "/favicon/favicon-32x32.png", "image/vnd.microsoft.icon"},
      {"/hero.jpg", "/hero.jpg", "image/jpeg"},
      {"/hero.webp", "/hero.webp", "image/webp"},
      {"/brand/mark.png", "/brand/mark.png", "image/png"},
      // Starts with an XML declaration, yet .svg is never sniffed.
      {"/logo.svg", "/logo.svg", "image/svg+xml"},
      {"/sitemap.xml", "/sitemap.xml", "text/xml"},
      {"/site.webmanifest", "/site.webmanifest", "text/html"},
      {"/robots.txt", "/robots.txt", "text/plain"},
      {"/empty.txt", "/empty.txt", "text/plain"},
      {"/notes/page", "/notes/page.html", "text/html"},
      {"/404", "/404.html", "text/html"},
      {"/caf%C3%A9", "/caf\xC3\xA9/index.html", "text/html"},
      // Dot segments are only text in a key lookup: nothing outside the table is reachable.
      {"/../../etc/passwd", "/index.html", "text/html"},
      {"/%2e%2e/%2e%2e/etc/passwd", "/index.html", "text/html"},
      {"/about/../about", "/index.html", "text/html"},
      // Invalid escapes and bytes decode to replacement characters and miss.
      {"/%zz", "/index.html", "text/html"},
      {"/%C3", "/index.html", "text/html"},
      {"/%", "/index.html", "text/html"},
      {"//", "/index.html", "text/html"},
  };
  // Every case expects 200 because the fixture's root page catches each miss.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const auto r = serve_asset(*table_, c.uri);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.content_type, c.type);
    // The key without its leading slash is the file's path under the export directory.
    EXPECT_EQ(r.body.view(), slurp(kExport / fs::path(std::string(c.key).substr(1))));
  }
}

TEST(PercentDecode, Utf8WithReplacement) {
  // '/%ED%A0%80': ED allows a second byte only up to 9F, so A0 fails. ED, A0 and 80 then each
  // become one U+FFFD.
  const std::pair<std::string, std::string> cases[] = {
      {"/a%20b", "/a b"},
      {"/%5Bdomain%5D", "/[domain]"},
      {"/%e2%82%ac", "/\xE2\x82\xAC"},
      {"/%C3", "/\xEF\xBF\xBD"},
      {"/%C3%28", "/\xEF\xBF\xBD("},
      {"/%FF%FE", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate is not UTF-8
      {"/%zz", "/%zz"},
      {"/%4", "/%4"},
      {"/%", "/%"},
      {"/%00x", std::string("/\0x", 3)},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(percent_decode_utf8(in), out);
  }
}

TEST(ContentType, ExtensionFallbackOfRequestedPath) {
  // The body 'plain words' matches no signature, so each type comes from the extension. '.md',
  // '.webmanifest' and the dot-less '/CNAME' are not in the extension table and fall back to
  // text/html.
  const std::pair<const char*, const char*> cases[] = {
      {"/a.css", "text/css"},   {"/a.less", "text/css"},         {"/a.sass", "text/css"},
      {"/a.styl", "text/css"},  {"/a.csv", "text/csv"},          {"/a.html", "text/html"},
      {"/a.ico", "image/vnd.microsoft.icon"}, {"/a.js", "text/javascript"}, {"/a.mjs", "text/javascript"},
      {"/a.json", "application/json"}, {"/a.jsonld", "application/ld+json"}, {"/a.mp4", "video/mp4"},
      {"/a.bin", "application/octet-stream"}, {"/a.rtf", "application/rtf"}, {"/a.svg", "image/svg+xml"},
      {"/a.txt", "text/plain"}, {"/a.md", "text/html"}, {"/CNAME", "text/html"}, {"/a.webmanifest", "text/html"},
  };
  for (const auto& [path, type] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(content_type_for(path, "plain words"), type);
  }
  // Signatures win over extensions, and HTML is recognised after leading white space.
  EXPECT_EQ(content_type_for("/a.js", "\x89PNG\r\n\x1A\nrest"), "image/png");
  EXPECT_EQ(content_type_for("/a.txt", "  \n<!doctype html><html>"), "text/html");
  EXPECT_EQ(content_type_for("/a.txt", "<p>hello</p>"), "text/html");
  // '<P' matches the start of '<pre>' but is followed by 'r', not a space or '>', so the .txt
  // extension decides.
  EXPECT_EQ(content_type_for("/a.txt", "<pre>x"), "text/plain");
  EXPECT_EQ(content_type_for("/a.svg", "\x89PNG\r\n\x1A\n"), "image/svg+xml");
}

// Every regular file in the export must come back from get with its exact bytes. The table must
// hold one entry per file, while the builder stores one body per distinct content.
TEST_F(FixtureTable, EveryFileRoundTripsAndDuplicatesAreStoredOnce) {
  std::size_t files = 0;
  std::set<std::string> distinct_contents;
  for (const auto& item : fs::recursive_directory_iterator(kExport)) {
    if (!item.is_regular_file()) continue;
    ++files;
    const std::string key = "/" + fs::relative(item.path(), kExport).generic_string();
    const std::string raw = slurp(item.path());
    distinct_contents.insert(raw);
    const auto got = table_->get(key);
    ASSERT_TRUE(got.has_value()) << key;
    EXPECT_EQ(*got, raw) << key;
  }
  EXPECT_EQ(table_->size(), files);
  EXPECT_EQ(built_->unique_bodies, distinct_contents.size());
  const AssetEntry* ico = table_->find("/favicon.ico");
  const AssetEntry* png = table_->find("/favicon/favicon-32x32.png");
  const AssetEntry* nf1 = table_->find("/404.html");
  const AssetEntry* nf2 = table_->find("/404/index.html");
  ASSERT_TRUE(ico && png && nf1 && nf2);
  // Files with identical contents share one blob offset.
  EXPECT_EQ(ico->offset, png->offset);
  EXPECT_EQ(nf1->offset, nf2->offset);
  EXPECT_NE(ico->offset, nf1->offset);
}

TEST_F(FixtureTable, AbsentKeysAreRejected) {
  // Lookups are exact, case-sensitive and undecoded. A name without its leading slash, a bare
  // directory and an escaped form all miss.
  for (const char* key : {"", "/", "/index", "index.html", "/INDEX.HTML", "/about", "/about/index.htm",
                          "/_next/static/chunks/app/sat-guide/%5Bdomain%5D/page-bfce926568800bcd.js"}) {
    EXPECT_EQ(table_->find(key), nullptr) << key;
    EXPECT_FALSE(table_->get(key).has_value()) << key;
  }
}

TEST_F(FixtureTable, ScriptHashesMatchAnIndependentDigest) {
  // Known value: sha256 of the fixture chunk as computed by `openssl dgst -sha256 -binary | base64`.
  std::map<std::string, std::string> expected;
  for (const auto& item : fs::recursive_directory_iterator(kExport))
    if (item.is_regular_file() && item.path().extension() == ".js") {
      // The path is wrapped in single quotes for the shell.
      const std::string cmd = "openssl dgst -sha256 -binary '" + item.path().string() + "' | base64 -w0";
      FILE* p = popen(cmd.c_str(), "r");
      ASSERT_NE(p, nullptr);
      char buf[128] = {};
      const std::size_t n = fread(buf, 1, sizeof buf - 1, p);
      pclose(p);
      // A 32-byte digest is 44 base64 characters. Adding 'sha256-' and the two quotes gives the 53
      // checked below.
      expected["/" + fs::relative(item.path(), kExport).generic_string()] = "'sha256-" + std::string(buf, n) + "'";
    }
  std::vector<std::string> want;
  for (const auto& [key, hash] : expected) want.push_back(hash);  // map order == key order
  ASSERT_EQ(built_->script_hashes, want);
  for (const auto& h : built_->script_hashes) EXPECT_EQ(h.size(), 53u);
}

TEST(PerfectHash, NoCollisionsOverLargeKeySets) {
  // The sizes include a single key and a large set. Each key must map back to its own index, and
  // all slots must differ.
  for (std::size_t n : {1u, 2u, 7u, 343u, 5000u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i) keys.push_back("/_next/static/chunks/" + std::to_string(i * 7919) + ".js");
    const auto ph = build_perfect_hash(keys);
    ASSERT_TRUE(ph.has_value()) << n;
    std::set<std::uint32_t> slots;
    for (std::size_t i = 0; i < n; ++i) {
      const auto slot = slot_for(keys[i], ph->displacement);
      ASSERT_LT(slot, ph->slot_to_key.size());
      EXPECT_EQ(ph->slot_to_key[slot], i);
      slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), n);
  }
}

// The table's only page is /about/index.html. '/about' resolves through the directory candidate,
// while '/missing' finds no root fallback and gets a 404 with an empty key.
TEST(AssetService, MissingRootPageIsAnError) {
  const fs::path dir = fs::temp_directory_path() / "tarvelon-assets-noroot";
  fs::create_directories(dir / "about");
  std::ofstream(dir / "about" / "index.html") << "<!DOCTYPE html><title>About</title>";
  const BuiltTable built = build_table(dir, {.quality = 1, .cache_dir = {}});
  const AssetTable table = built.view();
  EXPECT_EQ(serve_asset(table, "/about").status, 200);
  const auto r = serve_asset(table, "/missing");
  EXPECT_EQ(r.status, 404);
  EXPECT_TRUE(r.key.empty());
  fs::remove_all(dir);
}

// A second build with the same export and cache must leave assets_index.cpp untouched, which the
// check detects through its write time.
TEST(AssetBuilder, GeneratedSourcesAreRewrittenOnlyWhenTheExportChanges) {
  const fs::path out = fs::temp_directory_path() / "tarvelon-assets-gen";
  fs::remove_all(out);
  const BuiltTable built = build_table(kExport, {.quality = 1, .cache_dir = out / "cache"});
  write_table_sources(built, out);
  const auto stamp = fs::last_write_time(out / "assets_index.cpp");
  const BuiltTable again = build_table(kExport, {.quality = 1, .cache_dir = out / "cache"});
  write_table_sources(again, out);
  EXPECT_EQ(fs::last_write_time(out / "assets_index.cpp"), stamp);
  // The blob written to disk must equal the built blob byte for byte.
  EXPECT_EQ(slurp(out / "assets.bin"), built.blob);
  const std::string index = slurp(out / "assets_index.cpp");
  EXPECT_NE(index.find("\"/_next/static/chunks/app/sat-guide/[domain]/page-bfce926568800bcd.js\""), std::string::npos);
  // Non-ASCII key bytes appear as octal escapes in the generated source. These are the same two
  // bytes that '%C3%A9' decodes to in the request test.
  EXPECT_NE(index.find("\"/caf\\303\\251/index.html\""), std::string::npos);
  fs::remove_all(out);
}

}  // namespace
