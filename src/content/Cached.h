#pragma once

#include <deque>

#include "platform/engine/ShapeRecipe.h"

namespace content {

// What `Make` builds (a drawing, a set of drawings), built the first time it is asked
// for and kept for the whole process: the one way content keeps what it draws.
template <auto Make>
const auto& Cached() {
    static const auto built = Make();
    return built;
}

// Drawings that depend on a key (a size, or a size and a colour), each built the first
// time its key is asked for and kept for the whole process; screens ask for a handful.
// A deque keeps earlier recipes where they are, so widgets may hold pointers to them.
template <class Key>
struct RecipeCache {
    struct Entry {
        Key key;
        engine::ShapeRecipe recipe;
    };
    std::deque<Entry> entries;

    template <class Build>
    const engine::ShapeRecipe& Get(const Key& key, Build build) {
        for (const Entry& entry : entries) {
            if (entry.key == key) return entry.recipe;
        }
        entries.push_back({key, {}});
        build(entries.back().recipe);
        return entries.back().recipe;
    }
};

}  // namespace content
