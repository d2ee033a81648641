/*
 * Turns registered math templates into verified items. The template id and seed fix a random
 * stream, and the template body drafts the stem, choices, key and rationale from that stream.
 * verify_item must accept the assembled Item before it is returned. Registrations are gathered
 * once into a static list, and that list's order is also the order of templates(). Variants,
 * look-alike items and the first-start seed run all go through generate and differ only in the
 * template and seed they pass.
 */
#include "generator.hpp"

#include <unordered_set>

#include "template_kit.hpp"
#include "verify.hpp"

namespace tarvelon::bank {
namespace {

// Masking to 53 bits keeps every seed an integer that a double holds exactly, and the masked value
// is the one written into params, so the seed stored there is the one actually used.
constexpr uint64_t kSeedMask = (1ull << 53) - 1;  // seeds stay exact as JSON numbers in pages
// Every attempt keeps drawing from the same stream, so a rejected draft is followed by a different
// draw rather than a repeat of the same one.
constexpr int kAttempts = 64;

// Built once, on first call, from each family's add function in this fixed order; nothing changes
// the vector afterwards, so pointers into it stay valid for the whole run.
const std::vector<kit::Registration>& registrations() {
  static const std::vector<kit::Registration> all = [] {
    std::vector<kit::Registration> v;
    kit::add_sat_algebra(v);
    kit::add_sat_advanced(v);
    kit::add_sat_data(v);
    kit::add_sat_geometry(v);
    kit::add_act_math(v);
    return v;
  }();
  return all;
}

// Linear scan by id; the pointer it returns refers into the static list.
const kit::Registration* find_registration(const std::string& id) {
  for (const auto& r : registrations()) if (r.info.id == id) return &r;
  return nullptr;
}

// FNV-1a over the id's bytes, XORed with the seed times an odd 64-bit constant. Multiplying by an
// odd number is one-to-one modulo 2^64, so within one template distinct seeds give distinct stream
// seeds, while the id hash makes templates given the same seed start apart.
uint64_t mix(const std::string& id, uint64_t seed) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : id) { h ^= c; h *= 1099511628211ull; }
  return h ^ (seed * 0x9E3779B97F4A7C15ull);
}

}  // namespace

const std::vector<TemplateInfo>& templates() {
  static const std::vector<TemplateInfo> all = [] {
    std::vector<TemplateInfo> v;
    for (const auto& r : registrations()) v.push_back(r.info);
    return v;
  }();
  return all;
}

const TemplateInfo* find_template(const std::string& id) {
  const auto* r = find_registration(id);
  return r ? &r->info : nullptr;
}

std::optional<Item> generate(const std::string& template_id, uint64_t seed, GenerationStats& stats) {
  const kit::Registration* reg = find_registration(template_id);
  if (!reg) return std::nullopt;
  // Masked before mixing so that seeds differing only above bit 52 produce the same item and the
  // same recorded seed.
  seed &= kSeedMask;
  const TemplateInfo& info = reg->info;
  Rng rng(mix(info.id, seed));
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    kit::Draft d;
    ++stats.drafts;
    bool built = false;
    try {
      built = reg->body(rng, d);
    } catch (const std::exception&) {  // a draw that overflowed or divided by zero
      built = false;
    }
    if (!built) { ++stats.rejected; continue; }
    Item it;
    it.exam = info.exam;
    it.module = "Math";
    it.domain = info.domain;
    it.difficulty = info.difficulty;
    it.question_text = std::move(d.stem);
    it.raw_original_text = std::move(d.passage);
    it.options = std::move(d.options);
    it.correct_answer = std::move(d.key);
    it.rationale = std::move(d.rationale);
    it.is_spr = info.spr;
    it.choice_why = std::move(d.why);
    it.template_id = info.id;
    // d.params must be JSON object text; its outer braces are cut and its members spliced after
    // the seed, e.g. seed 7 with {"a":3} gives {"seed":7,"a":3}, and {} (size 2) gives just
    // {"seed":7}.
    std::string p = d.params.size() > 2 ? d.params.substr(1, d.params.size() - 2) : "";
    it.params = "{\"seed\":" + std::to_string(seed) + (p.empty() ? "" : "," + p) + "}";
    // Any problem verify_item reports, checked against the template's choice count, discards the
    // draft exactly like a failed build.
    if (!verify_item(it, info.choices).empty()) { ++stats.rejected; continue; }
    return it;
  }
  return std::nullopt;
}

std::optional<Item> generate(const std::string& template_id, uint64_t seed) {
  GenerationStats s;
  return generate(template_id, seed, s);
}

std::optional<Item> make_variant(const std::string& template_id, const std::string& avoid_text,
                                 uint64_t seed) {
  // Tries seed, seed+1 … seed+31 and returns the first item that generates and whose question text
  // differs exactly from the avoided one.
  for (uint64_t k = 0; k < 32; ++k) {
    auto it = generate(template_id, seed + k);
    if (it && it->question_text != avoid_text) return it;
  }
  return std::nullopt;
}

std::optional<Item> make_variant(const Item& item, uint64_t seed) {
  if (item.template_id.empty()) return std::nullopt;
  return make_variant(item.template_id, item.question_text, seed);
}

std::optional<Item> make_item_like(const std::string& exam, const std::string& domain,
                                   const std::string& difficulty, uint64_t seed) {
  // Templates matching exam, domain and difficulty are preferred; difficulty is dropped only when
  // none match, and student-produced-response templates are never picked.
  std::vector<const TemplateInfo*> fit;
  for (const auto& t : templates())
    if (t.exam == exam && t.domain == domain && t.difficulty == difficulty && !t.spr) fit.push_back(&t);
  if (fit.empty())
    for (const auto& t : templates())
      if (t.exam == exam && t.domain == domain && !t.spr) fit.push_back(&t);
  if (fit.empty()) return std::nullopt;
  // seed % count picks the template and seed / count its seed, so each seed maps to a distinct
  // pair: with three fits, seed 10 uses the second template with seed 3.
  return generate(fit[seed % fit.size()]->id, seed / fit.size());
}

std::vector<Item> seed_generation(size_t per_template) {
  std::vector<Item> out;
  std::unordered_set<std::string> texts;
  for (const auto& t : templates()) {
    size_t made = 0;
    // Seeds run from 1 up to per_template*50 − 1, so a template whose texts keep repeating can
    // yield fewer than per_template items.
    for (uint64_t s = 1; made < per_template && s < per_template * 50; ++s) {
      auto it = generate(t.id, s);
      // A text already produced by any earlier template or seed is skipped, keeping texts unique
      // across the run; which copy survives follows template order.
      if (!it || !texts.insert(it->question_text).second) continue;
      it->id = "gen-" + t.id + "-" + std::to_string(s);
      out.push_back(std::move(*it));
      ++made;
    }
  }
  return out;
}

}  // namespace tarvelon::bank
