// Expansion engine: the one decision of the walk. From the layout and the
// element function's traits, chooseWalkStrategy names the loop that writes
// each block of C; broadcastWalk switches on that name in one place. The
// strategies are the rows of walk_strategies.def and their loops the
// types of block_loops.h; every threshold they test is in walk_tuning.h.
// A new strategy is one row and, where no loop serves it yet, one loop.
#ifndef KELO_WALK_STRATEGY_H
#define KELO_WALK_STRATEGY_H

#include <cstddef>

#include "engine/block_loops.h"
#include "engine/expansion_plan.h"
#include "engine/packed_backend.h"
#include "engine/instruction_sets.h"
#include "engine/walk_layout.h"
#include "engine/walk_traits.h"
#include "engine/walk_tuning.h"

namespace kelo {

// The strategies in the order they are tried; Plain first.
enum class WalkStrategy {
#define KELO_WALK_STRATEGY(name, block, loop, rows, held, packs, fixed, copy) name,
#include "engine/walk_strategies.def"
#undef KELO_WALK_STRATEGY
};

// What one block of C is, and so which tile, if any, the layout needs.
enum class WalkBlock { Plain, Sheets, TileOfPasses, TileOfHeldPasses, TileOfRuns };

// A strategy's row of the table, its loop aside.
struct WalkStrategyRow {
  const char* name;
  WalkBlock block;
  Held held;
  bool packs;        // compares several elements at once in the packed back-end
  bool fixedLength;  // takes the instance of a fixed run length where it has one
  bool secondCopy;   // compiled in the SSE4.2 copy of the logical walks too
};

inline constexpr WalkStrategyRow kWalkStrategyRows[] = {
#define KELO_WALK_STRATEGY(name, block, loop, rows, held, packs, fixed, copy) \
  {#name, WalkBlock::block, Held::held, packs, fixed, copy},
#include "engine/walk_strategies.def"
#undef KELO_WALK_STRATEGY
};

constexpr int kWalkStrategyCount =
    static_cast<int>(sizeof kWalkStrategyRows / sizeof kWalkStrategyRows[0]);

constexpr const WalkStrategyRow& rowOf(WalkStrategy strategy) {
  return kWalkStrategyRows[static_cast<int>(strategy)];
}

// The name, or "?" for a value past the last strategy.
inline const char* walkStrategyName(WalkStrategy strategy) {
  const int value = static_cast<int>(strategy);
  return value >= 0 && value < kWalkStrategyCount ? kWalkStrategyRows[value].name : "?";
}

// The strategies whose loops compare several elements at once in the
// packed back-end.
constexpr bool packsComparisons(WalkStrategy strategy) { return rowOf(strategy).packs; }

// The strategies whose loops take the run's length at run time, so that
// one instance serves every length.
constexpr bool takesRunLengthAtRunTime(WalkStrategy strategy) {
  return !rowOf(strategy).fixedLength;
}

// The strategies that the SSE4.2 copy of the logical walks holds: all but
// the packed ones, which are SSE2 code already, and the repeated run,
// whose one loop of run-time length vectorises in the baseline too (each
// one more in that copy costs compile time for nothing).
constexpr bool inSecondCopy(WalkStrategy strategy) { return rowOf(strategy).secondCopy; }

// The copy of the block loops that runs a strategy (instruction_sets.h):
// the baseline one wherever the strategy's row keeps it out of the others.
inline WalkCopy walkCopyFor(bool secondCopy, WalkTraits traits) {
  return chooseWalkCopy(traits.logicalResult, traits.packs, secondCopy);
}

// Whether the strategy's loop takes an instance: the condition that
// chooseWalkStrategy asks and the dispatch compiles by.
constexpr bool loopTakes(WalkStrategy strategy, WalkInstance instance) {
  switch (strategy) {
#define KELO_WALK_STRATEGY(name, block, loop, rows, held, packs, fixed, copy) \
  case WalkStrategy::name:                                                    \
    return loop<RowLoop::rows, Held::held>::takes(instance);
#include "engine/walk_strategies.def"
#undef KELO_WALK_STRATEGY
  }
  return false;
}

// Whether the strategy's loop serves the layout for these traits.
inline bool loopFits(WalkStrategy strategy, const ExpansionPlan& plan,
                     const WalkLayout& layout, WalkTraits traits) {
  switch (strategy) {
#define KELO_WALK_STRATEGY(name, block, loop, rows, held, packs, fixed, copy) \
  case WalkStrategy::name:                                                    \
    return loop<RowLoop::rows, Held::held>::fits(plan, layout, traits);
#include "engine/walk_strategies.def"
#undef KELO_WALK_STRATEGY
  }
  return false;
}

// Whether the strategy can run the layout with these traits: its loop
// takes the instance it would run in and fits the layout.
inline bool strategyServes(WalkStrategy strategy, const ExpansionPlan& plan,
                           const WalkLayout& layout, WalkTraits traits) {
  const WalkStrategyRow& row = rowOf(strategy);
  const WalkInstance instance = walkInstanceFor(
      layout, traits, row.fixedLength, walkCopyFor(row.secondCopy, traits) != WalkCopy::Baseline);
  return loopTakes(strategy, instance) && loopFits(strategy, plan, layout, traits);
}

// The first strategy of the table whose loop takes the instance that the
// strategy would run in and fits the layout. Sheets, last, fits every
// layout and takes every instance.
inline WalkStrategy chooseWalkStrategy(const ExpansionPlan& plan,
                                       const WalkLayout& layout, WalkTraits traits) {
  for (int value = 0; value < kWalkStrategyCount; ++value) {
    const WalkStrategy strategy = static_cast<WalkStrategy>(value);
    if (strategyServes(strategy, plan, layout, traits)) return strategy;
  }
  return WalkStrategy::Sheets;
}

// Fills the layout's tile where the strategy's block is one.
inline void prepareTile(const ExpansionPlan& plan, WalkStrategy strategy,
                        WalkLayout& layout) {
  switch (rowOf(strategy).block) {
    case WalkBlock::TileOfRuns:
      fillTileOfRuns(plan, layout);
      return;
    case WalkBlock::TileOfPasses:
      fillTileOfRowPasses(plan, layout, ListFollowing::Yes);
      return;
    case WalkBlock::TileOfHeldPasses:
      fillTileOfRowPasses(plan, layout, ListFollowing::No);
      return;
    case WalkBlock::Plain:
    case WalkBlock::Sheets:
      return;
  }
}

// The whole decision of one walk, which the walk runs and --explain
// prints: the layout (its tile filled where the strategy takes one), the
// strategy, the loop instance's fixed run length (0: the run's length at
// run time) and the copy of the block loops (instruction_sets.h).
struct WalkDecision {
  WalkLayout layout;
  WalkStrategy strategy;
  std::ptrdiff_t fixedLength;
  WalkCopy copy;
};

// The rest of a decision whose layout and strategy are set: the tile
// filled, the copy and the instance's fixed length, from the strategy's
// row.
inline void completeDecision(const ExpansionPlan& plan, WalkTraits traits,
                             WalkDecision& decision) {
  const WalkStrategyRow& row = rowOf(decision.strategy);
  decision.copy = walkCopyFor(row.secondCopy, traits);
  prepareTile(plan, decision.strategy, decision.layout);
  decision.fixedLength = walkInstanceFor(decision.layout, traits, row.fixedLength,
                                         decision.copy != WalkCopy::Baseline)
                             .fixedLength;
}

// The decision that runs a strategy on a layout.
inline WalkDecision decisionFor(const ExpansionPlan& plan, const WalkLayout& layout,
                                WalkStrategy strategy, WalkTraits traits) {
  WalkDecision decision;
  copyLayoutHeader(layout, decision.layout);
  decision.strategy = strategy;
  completeDecision(plan, traits, decision);
  return decision;
}

// Built in place, its layout never copied: a layout holds a tile's
// tables, 8 KB, and the copies of them made a third of a call of 5040
// elements (S8).
inline WalkDecision decideWalk(const ExpansionPlan& plan, WalkTraits traits) {
  WalkDecision decision;
  fillWalkLayout(plan, decision.layout);
  decision.strategy = chooseWalkStrategy(plan, decision.layout, traits);
  completeDecision(plan, traits, decision);
  return decision;
}

// Test builds (KELO_RECORD_WALK_STRATEGY) record the strategy whose loop
// ran, so that a test sees the strategy chosen is the loop that runs and
// none falls back to the sheets unnoticed; the deliverables are built
// without it and keep no state.
#ifdef KELO_RECORD_WALK_STRATEGY
inline int walkStrategyRan = -1;
#endif
inline void recordStrategyRan(WalkStrategy strategy) {
#ifdef KELO_RECORD_WALK_STRATEGY
  walkStrategyRan = static_cast<int>(strategy);
#else
  static_cast<void>(strategy);
#endif
}

}  // namespace kelo

#endif
