#pragma once
// Math item generator: templates draw parameters from a seeded source, compute the key exactly,
// and build choices whose wrong answers come from named misconceptions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "item.hpp"

namespace tarvelon::bank {

struct TemplateInfo {
  std::string id;          // e.g. "sat.alg.linear_equation"
  std::string family;      // e.g. "sat.alg"
  std::string exam;        // "SAT" or "ACT"
  std::string domain;
  std::string difficulty;
  bool spr = false;
  size_t choices = 4;      // 0 for a student-produced response
};

const std::vector<TemplateInfo>& templates();
const TemplateInfo* find_template(const std::string& id);

// The item the template makes from this seed, verified; nullopt only when no draw from this
// seed's stream verified within the attempt limit (not seen in practice; the tests sweep seeds).
std::optional<Item> generate(const std::string& template_id, uint64_t seed);

// Same as generate, also counting how many drafts were built and rejected on the way.
struct GenerationStats { uint64_t drafts = 0; uint64_t rejected = 0; };
std::optional<Item> generate(const std::string& template_id, uint64_t seed, GenerationStats& stats);

// A new item from the same template as `item` with different parameters (a different
// question text). `seed` picks which variant; nullopt when the item is not generated.
std::optional<Item> make_variant(const Item& item, uint64_t seed);
// A variant for an item known only by its template id (for example, read back from the store).
std::optional<Item> make_variant(const std::string& template_id, const std::string& avoid_text,
                                 uint64_t seed);
// A generated item in the same exam, domain and difficulty, for items that have no template
// (authored or imported); nullopt when no template covers that combination.
std::optional<Item> make_item_like(const std::string& exam, const std::string& domain,
                                   const std::string& difficulty, uint64_t seed);

// Fixed-seed run that every install makes on first start: `per_template` distinct items per
// template, ids "gen-<template>-<n>" stable across runs.
std::vector<Item> seed_generation(size_t per_template);

}  // namespace tarvelon::bank
