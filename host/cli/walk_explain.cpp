// Command-line tool: the route a deliverable takes for a call, from the
// same functions it calls: the host's builtin unchanged; the walk's plan
// (C's extents, the run, the row and sheet axes, the tile, the strategy);
// or the delegating route's copies and the builtin that answers.
#include "walk_explain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/copy_walk.h"
#include "engine/expansion_plan.h"
#include "engine/walk_layout.h"
#include "engine/walk_strategy.h"
#include "gateway/direct_extremum.h"
#include "gateway/direct_logical.h"
#include "gateway/operator_table.h"
#include "gateway/route.h"
#include "kelo_host.h"

namespace kelocli {
namespace {

kelo::OperatorId operatorIdOf(const std::string& op) {
#define KELO_OPERATOR(name, id, kernel, result) \
  if (op == #name) return kelo::OperatorId::id;
#include "gateway/operators.def"
#undef KELO_OPERATOR
  return kelo::OperatorId::Plus;
}

kelo::ComplexityCase caseOf(bool complexA, bool complexB) {
  if (complexA) return complexB ? kelo::ComplexityCase::ComplexComplex
                                : kelo::ComplexityCase::ComplexReal;
  return complexB ? kelo::ComplexityCase::RealComplex : kelo::ComplexityCase::RealReal;
}

const char* caseText(kelo::ComplexityCase cc) {
  switch (cc) {
    case kelo::ComplexityCase::RealReal: return "RealReal";
    case kelo::ComplexityCase::RealComplex: return "RealComplex";
    case kelo::ComplexityCase::ComplexReal: return "ComplexReal";
    case kelo::ComplexityCase::ComplexComplex: return "ComplexComplex";
  }
  return "?";
}

std::string extentsText(const mwSize* extents, mwSize count) {
  std::string text;
  for (mwSize d = 0; d < count; ++d)
    text += (d ? "x" : "") + std::to_string(static_cast<long long>(extents[d]));
  return text;
}

std::string dimsText(mwSize first, mwSize end) {
  if (first >= end) return "none";
  if (end - first == 1) return "dimension " + std::to_string(static_cast<long long>(first));
  return "dimensions " + std::to_string(static_cast<long long>(first)) + "-" +
         std::to_string(static_cast<long long>(end - 1));
}

std::string axisText(const kelo::Axis& axis, mwSize firstDim) {
  return std::to_string(static_cast<long long>(axis.count)) + " (" +
         dimsText(firstDim, axis.endDim) + "), steps A " +
         std::to_string(static_cast<long long>(axis.strideA)) + ", B " +
         std::to_string(static_cast<long long>(axis.strideB));
}

struct Explained {
  const std::string* op;
  std::vector<mwSize> dimsA, dimsB;
  kelo::ComplexityCase cc;
  const OperandValue* a;
  const OperandValue* b;
};

bool isOperator(const std::string& op) {
#define KELO_OPERATOR(name, id, kernel, result) \
  if (op == #name) return true;
#include "gateway/operators.def"
#undef KELO_OPERATOR
  return false;
}

const char* classText(OperandClass c) {
  switch (c) {
    case OperandClass::Double: return "double";
    case OperandClass::Single: return "single";
    case OperandClass::Int8: return "int8";
    case OperandClass::Uint8: return "uint8";
    case OperandClass::Int16: return "int16";
    case OperandClass::Uint16: return "uint16";
    case OperandClass::Int32: return "int32";
    case OperandClass::Uint32: return "uint32";
    case OperandClass::Int64: return "int64";
    case OperandClass::Uint64: return "uint64";
    case OperandClass::Logical: return "logical";
    case OperandClass::Char: return "char";
  }
  return "?";
}

// Bytes of one element of one plane, as the host stores the class.
long long elementBytes(OperandClass c) {
  switch (c) {
    case OperandClass::Int8: case OperandClass::Uint8: case OperandClass::Logical:
      return 1;
    case OperandClass::Int16: case OperandClass::Uint16: case OperandClass::Char:
      return 2;
    case OperandClass::Single: case OperandClass::Int32: case OperandClass::Uint32:
      return 4;
    case OperandClass::Double: case OperandClass::Int64: case OperandClass::Uint64:
      return 8;
  }
  return 8;
}

std::string operandText(const OperandValue& x) {
  return std::string(x.complex ? "complex " : "") + classText(x.valueClass);
}

bool isDirectLogical(const std::string& op) {
  return kelo::logicalFunctionNamed(op.c_str()) != kelo::LogicalFunction::None;
}

mxClassID hostClassOf(OperandClass c) {
  switch (c) {
    case OperandClass::Double: return mxDOUBLE_CLASS;
    case OperandClass::Single: return mxSINGLE_CLASS;
    case OperandClass::Int8: return mxINT8_CLASS;
    case OperandClass::Uint8: return mxUINT8_CLASS;
    case OperandClass::Int16: return mxINT16_CLASS;
    case OperandClass::Uint16: return mxUINT16_CLASS;
    case OperandClass::Int32: return mxINT32_CLASS;
    case OperandClass::Uint32: return mxUINT32_CLASS;
    case OperandClass::Int64: return mxINT64_CLASS;
    case OperandClass::Uint64: return mxUINT64_CLASS;
    case OperandClass::Logical: return mxLOGICAL_CLASS;
    case OperandClass::Char: return mxCHAR_CLASS;
  }
  return mxDOUBLE_CLASS;
}

// The direct route's class rules for one function, at run time.
struct DirectClassRules {
  bool readsChar;
  bool convertsAcross;
};

DirectClassRules directClassRules(kelo::LogicalFunction function) {
  using kelo::LogicalFunction;
  switch (function) {
    case LogicalFunction::And:
      return {kelo::kReadsChar<LogicalFunction::And>,
              kelo::kHostConvertsAcross<LogicalFunction::And>};
    case LogicalFunction::Or:
      return {kelo::kReadsChar<LogicalFunction::Or>,
              kelo::kHostConvertsAcross<LogicalFunction::Or>};
    case LogicalFunction::Xor:
      return {kelo::kReadsChar<LogicalFunction::Xor>,
              kelo::kHostConvertsAcross<LogicalFunction::Xor>};
    case LogicalFunction::None:
      break;
  }
  return {false, false};
}

// Why the direct route of and, or and xor leaves an expanding call of
// compatible shapes to the delegating route, by the tests of
// gateway/direct_logical.h; null where it walks.
const char* directLogicalRefusal(const std::string& op, const OperandValue& a,
                                 const OperandValue& b) {
  const DirectClassRules rules = directClassRules(kelo::logicalFunctionNamed(op.c_str()));
  if (a.complex || b.complex) return "a complex operand";
  if (a.dims.size() > static_cast<size_t>(kelo::kMaxLogicalDims) ||
      b.dims.size() > static_cast<size_t>(kelo::kMaxLogicalDims))
    return "more dimensions than the direct route holds";
  if (!rules.readsChar &&
      (a.valueClass == OperandClass::Char || b.valueClass == OperandClass::Char))
    return "a char operand, which the host's logical refuses";
  if (rules.convertsAcross &&
      kelo::convertsAcross(hostClassOf(a.valueClass), hostClassOf(b.valueClass)))
    return "a class pair the host may convert to one class first";
  for (const OperandValue* x : {&a, &b})
    for (double value : x->re)
      if (value != value) return "a NaN, for the host to raise its own error";
  return nullptr;
}

// The levels of C along which an operand moves or is held, as the direct
// route of and, or and xor writes its mask out.
std::string levelsText(const kelo::MaskLevels& levels) {
  std::string text;
  for (int k = 0; k < levels.count; ++k)
    text += (k ? ", " : "") + std::to_string(static_cast<long long>(levels.extent[k])) +
            (levels.moves[k] ? " moves" : " held");
  return text.empty() ? "one element" : text;
}

// One operand's part of the direct route of and, or and xor.
void explainMask(const char* label, const std::vector<mwSize>& dims, const OperandValue& x,
                 const mwSize* extentC, mwSize dimCount, size_t count, bool first) {
  const std::string shape = extentsText(dims.data(), static_cast<mwSize>(dims.size()));
  size_t elements = 1;
  for (mwSize extent : dims) elements *= static_cast<size_t>(extent);
  const char* const into = first ? "C" : "a block of C's shape";
  if (elements == count) {
    std::printf("mask %s: %s %s read in place, its mask written into %s (C's shape)\n",
                label, shape.c_str(), operandText(x).c_str(), into);
    return;
  }
  const kelo::MaskLevels levels = kelo::maskLevelsOf(
      dimCount, extentC, static_cast<mwSize>(dims.size()), dims.data());
  std::printf("mask %s: %s %s read in place into %lld bytes, written out into %s: "
              "levels %s\n", label, shape.c_str(), operandText(x).c_str(),
              static_cast<long long>(elements), into, levelsText(levels).c_str());
}

void explainLogicalInCall(void* context) {
  const Explained& call = *static_cast<const Explained*>(context);
  mwSize extentC[kelo::kMaxLogicalDims];
  mwSize dimCount = 0;
  size_t count = 0;
  kelo::resultShape(static_cast<mwSize>(call.dimsA.size()), call.dimsA.data(),
                    static_cast<mwSize>(call.dimsB.size()), call.dimsB.data(), extentC,
                    &dimCount, &count);
  std::printf("C: %s logical, %lld elements\n", extentsText(extentC, dimCount).c_str(),
              static_cast<long long>(count));
  if (count == 0) {
    std::printf("strategy: none (C is empty: nothing is read or written)\n");
    return;
  }
  size_t countA = 1, countB = 1;
  for (mwSize extent : call.dimsA) countA *= static_cast<size_t>(extent);
  for (mwSize extent : call.dimsB) countB *= static_cast<size_t>(extent);
  const bool bFirst = kelo::bGoesFirst(countA, countB, count);
  explainMask("A", call.dimsA, *call.a, extentC, dimCount, count, !bFirst);
  explainMask("B", call.dimsB, *call.b, extentC, dimCount, count, bFirst);
  std::printf("combine: one loop over C, %s of the two masks\n", call.op->c_str());
  std::printf("strategy: none (no walk)\n");
}

// One operand's part of the delegating route; returns the bytes it copies.
long long explainCopy(const char* label, const kelo::ExpansionPlan& plan,
                      const kelo::CopySource& source, const std::vector<mwSize>& dims,
                      const OperandValue& x) {
  const std::string shape = extentsText(dims.data(), static_cast<mwSize>(dims.size()));
  if (kelo::hasResultShape(plan, source)) {
    std::printf("%s: %s %s has C's shape: passed as it is, not copied\n", label,
                shape.c_str(), operandText(x).c_str());
    return 0;
  }
  const long long bytes = static_cast<long long>(plan.elementCount) *
                          elementBytes(x.valueClass) * (x.complex ? 2 : 1);
  std::printf("%s: %s %s copied out to %s, %lld bytes%s\n", label, shape.c_str(),
              operandText(x).c_str(),
              extentsText(plan.extentC, plan.dimCount).c_str(), bytes,
              x.complex ? " (both planes)" : "");
  return bytes;
}

void explainDelegatingInCall(void* context) {
  const Explained& call = *static_cast<const Explained*>(context);
  kelo::ExpansionPlan plan = kelo::buildExpansionPlan(
      static_cast<mwSize>(call.dimsA.size()), call.dimsA.data(),
      static_cast<mwSize>(call.dimsB.size()), call.dimsB.data());
  std::printf("C: %s, %lld elements\n", extentsText(plan.extentC, plan.dimCount).c_str(),
              static_cast<long long>(plan.elementCount));
  const long long bytes =
      explainCopy("copy A", plan, kelo::copySourceA(plan), call.dimsA, *call.a) +
      explainCopy("copy B", plan, kelo::copySourceB(plan), call.dimsB, *call.b);
  std::printf("copied: %lld bytes in all, freed when the builtin has answered\n", bytes);
  std::printf("builtin: %s(A2, B2) on the pair of C's shape; its answer is C, "
              "its class and errors the host's\n", call.op->c_str());
  std::printf("strategy: none (no walk: the host computes every element)\n");
}

void explainInCall(void* context) {
  const Explained& call = *static_cast<const Explained*>(context);
  kelo::ExpansionPlan plan = kelo::buildExpansionPlan(
      static_cast<mwSize>(call.dimsA.size()), call.dimsA.data(),
      static_cast<mwSize>(call.dimsB.size()), call.dimsB.data());
  const kelo::OperatorId id = operatorIdOf(*call.op);
  const bool logical = kelo::operatorSpec(id).resultClass == kelo::ResultClass::Logical;
  const kelo::WalkTraits traits = kelo::kernelWalkTraits(kelo::relationOf(id), call.cc, !logical);
  std::printf("C: %s, %lld elements; case %s\n",
              extentsText(plan.extentC, plan.dimCount).c_str(),
              static_cast<long long>(plan.elementCount), caseText(call.cc));
  if (plan.elementCount == 0) {
    std::printf("strategy: none (C is empty: nothing is read or written)\n");
    return;
  }
  // The decision the walk runs, from the same function.
  const kelo::WalkDecision decision = kelo::decideWalk(plan, traits);
  const kelo::WalkLayout& layout = decision.layout;
  const kelo::WalkStrategy strategy = decision.strategy;
  const kelo::Run& run = layout.run;
  std::printf("run: %lld elements (%s), A %s, B %s\n", static_cast<long long>(run.length),
              dimsText(0, run.endDim).c_str(), run.moveA ? "moves" : "held",
              run.moveB ? "moves" : "held");
  std::printf("rows: %s\n", axisText(layout.row, run.endDim).c_str());
  std::printf("sheets: %s\n", axisText(layout.sheet, layout.row.endDim).c_str());
  std::printf("traits: %s, %s\n",
              traits.packs            ? "packs comparisons"
              : traits.packsBothParts ? "packs tiles of runs on both planes"
                                      : "no packing",
              traits.holdsColumns ? "holds runs and columns in registers"
              : traits.holdsRuns  ? "holds runs in registers"
                                  : "holds no runs");
  const bool tiled = layout.tile.passes > 0;
  if (tiled)
    std::printf("tile: %lld passes of %lld elements, A %s, B %s; odometer from dimension %lld\n",
                static_cast<long long>(layout.tile.passes),
                static_cast<long long>(layout.tile.passElements),
                layout.tile.followsA ? "follows" : "at offsets",
                layout.tile.followsB ? "follows" : "at offsets",
                static_cast<long long>(layout.tile.endDim));
  else if (strategy != kelo::WalkStrategy::Plain)
    std::printf("tile: none; odometer from dimension %lld\n",
                static_cast<long long>(layout.sheet.endDim));
  std::printf("strategy: %s\n", kelo::walkStrategyName(strategy));
  if (decision.fixedLength != 0)
    std::printf("instance: runs of %lld, the length a constant\n",
                static_cast<long long>(decision.fixedLength));
  else
    std::printf("instance: the run's length at run time\n");
  std::printf("copy: %s\n", kelo::walkCopyName(decision.copy));
}

// kelo_max and kelo_min: the rule the host's answers show, in words.
std::string ruleText(const kelo::ExtremumRule& rule, bool isMax) {
  if (!rule.follows) return "no rule the kernels implement";
  const char* zeros = rule.zeroTieOrdered ? (isMax ? "+0" : "-0")
                      : rule.zeroTieTakesB ? "B's"
                                           : "A's";
  return std::string("NaN left out; -0 vs +0: ") + zeros +
         "; two NaNs: " + (rule.nanPairTakesB ? "B's" : "A's") + " bits";
}

// The class of a logical or char pair's answer, as the probe read it.
const char* resultClassText(mxClassID classId) {
  switch (classId) {
    case mxLOGICAL_CLASS: return "logical";
    case mxCHAR_CLASS: return "char";
    default: return "double";
  }
}

// The direct route's choice for a pair of kelo_max or kelo_min, from the
// same rules the deliverable reads (the host's builtin, asked here): true
// when the kernels answer; *why says why not.
template <kelo::Extremum which>
bool explainExtremumChoice(const Explained& call, mxClassID classId, std::string* why) {
  const kelo::HostExtremumRules& rules = kelo::hostExtremumRules<which>();
  constexpr bool isMax = which == kelo::Extremum::Max;
  if (classId == mxDOUBLE_CLASS || classId == mxSINGLE_CLASS) {
    const kelo::ExtremumRule& rule =
        classId == mxDOUBLE_CLASS ? rules.doubles : rules.singles;
    std::printf("rule: read from the host's %s on %s: %s\n", isMax ? "max" : "min",
                classText(call.a->valueClass), ruleText(rule, isMax).c_str());
    if (!rule.follows) *why = "the host's answers follow no rule the kernels implement";
    return rule.follows;
  }
  if (classId == mxLOGICAL_CLASS || classId == mxCHAR_CLASS) {
    const mxClassID result = classId == mxLOGICAL_CLASS ? rules.logicalResult : rules.charResult;
    if (result == mxUNKNOWN_CLASS) {
      *why = "the host's answer is not the codes' " + std::string(isMax ? "max" : "min") +
             " in a class the kernels write";
      return false;
    }
    std::printf("rule: read from the host's %s on %s: the codes' %s%s, in %s\n",
                isMax ? "max" : "min", classText(call.a->valueClass), isMax ? "max" : "min",
                classId == mxCHAR_CLASS && rules.charSigned ? " compared as signed codes" : "",
                resultClassText(result));
    return true;
  }
  const bool answered = rules.integers[kelo::integerSlotOf(classId)];
  if (!answered) *why = "the host did not answer the probe of this class";
  return answered;
}

struct ExtremumCall {
  const Explained* call;
  mxClassID classId;
  bool direct;
  std::string why;
};

void explainExtremumInCall(void* context) {
  auto& extremum = *static_cast<ExtremumCall*>(context);
  const Explained& call = *extremum.call;
  extremum.direct = *call.op == "max"
                        ? explainExtremumChoice<kelo::Extremum::Max>(call, extremum.classId,
                                                                     &extremum.why)
                        : explainExtremumChoice<kelo::Extremum::Min>(call, extremum.classId,
                                                                     &extremum.why);
  if (!extremum.direct) return;
  const kelo::HostExtremumRules& rules = *call.op == "max"
                                            ? kelo::hostExtremumRules<kelo::Extremum::Max>()
                                            : kelo::hostExtremumRules<kelo::Extremum::Min>();
  kelo::ExtremumRule rule{};
  kelo::kernelFollowsHost(rules, extremum.classId, &rule);
  const bool walks = kelo::extremumTakesWalk(extremum.classId, rule);
  const bool swap = kelo::preferredOperand(rule) == kelo::Preferred::Second;
  const std::vector<mwSize>& dimsFirst = swap ? call.dimsB : call.dimsA;
  const std::vector<mwSize>& dimsSecond = swap ? call.dimsA : call.dimsB;
  kelo::ExpansionPlan plan = kelo::buildExpansionPlan(
      static_cast<mwSize>(dimsFirst.size()), dimsFirst.data(),
      static_cast<mwSize>(dimsSecond.size()), dimsSecond.data());
  const bool codes = extremum.classId == mxLOGICAL_CLASS || extremum.classId == mxCHAR_CLASS;
  const char* classOfC =
      !codes ? classText(call.a->valueClass)
             : resultClassText(extremum.classId == mxLOGICAL_CLASS ? rules.logicalResult
                                                                   : rules.charResult);
  std::printf("C: %s %s, %lld elements\n", extentsText(plan.extentC, plan.dimCount).c_str(),
              classOfC, static_cast<long long>(plan.elementCount));
  if (!walks) {
    std::vector<kelo::NestGroup> groups(plan.dimCount);
    const mwSize count = kelo::groupsOf(plan, false, groups.data());
    std::printf("route: the direct kernel by a loop nest %s %s over C's dimensions in %lld "
                "group%s, both operands read in place\n",
                codes ? "on the codes of" : "in", classText(call.a->valueClass),
                static_cast<long long>(count),
                count == 1 ? "" : "s");
    std::printf("strategy: none (no walk)\n");
    return;
  }
  std::printf("route: the direct kernel through the walk%s\n",
              swap ? ", the operands swapped (the host prefers B)" : "");
  if (plan.elementCount == 0) {
    std::printf("strategy: none (C is empty: nothing is read or written)\n");
    return;
  }
  constexpr kelo::WalkTraits traits = kelo::walkTraitsOf<
      false, false, double, kelo::PreferringFirstElement<kelo::Extremum::Max>>();
  const kelo::WalkDecision decision = kelo::decideWalk(plan, traits);
  std::printf("strategy: %s\n", kelo::walkStrategyName(decision.strategy));
}

std::vector<mwSize> hostDims(const std::vector<size_t>& dims) {
  return std::vector<mwSize>(dims.begin(), dims.end());
}

}  // namespace

int explainWalk(const std::string& op, const OperandValue& a, const OperandValue& b) {
  Explained call{&op, hostDims(a.dims), hostDims(b.dims), caseOf(a.complex, b.complex),
                 &a, &b};
  std::printf("kelo_%s: A %s %s, B %s %s\n", op.c_str(),
              extentsText(call.dimsA.data(), static_cast<mwSize>(call.dimsA.size())).c_str(),
              operandText(a).c_str(),
              extentsText(call.dimsB.data(), static_cast<mwSize>(call.dimsB.size())).c_str(),
              operandText(b).c_str());
  if (!kelo::needsExpansion(static_cast<mwSize>(call.dimsA.size()), call.dimsA.data(),
                            static_cast<mwSize>(call.dimsB.size()), call.dimsB.data())) {
    std::printf("route: the host's builtin %s, the call unchanged (nothing to "
                "expand: no walk, no copy)\n", op.c_str());
    return 0;
  }
  // kelo_max and kelo_min: two real operands of one numeric, logical or
  // char class whose shapes fit are the direct route's where the host's
  // rules allow.
  if ((op == "max" || op == "min") && a.valueClass == b.valueClass && !a.complex &&
      !b.complex &&
      kelo::compatibleShapes(static_cast<mwSize>(call.dimsA.size()), call.dimsA.data(),
                             static_cast<mwSize>(call.dimsB.size()), call.dimsB.data())) {
    ExtremumCall extremum{&call, hostClassOf(a.valueClass), false, ""};
    const kelohost::CallResult probed = kelohost::runInCall(explainExtremumInCall, &extremum);
    if (!probed.ok) {
      std::fflush(stdout);
      std::fprintf(stderr, "Error using kelo_%s: %s\n", op.c_str(), probed.message.c_str());
      return 1;
    }
    if (extremum.direct) return 0;
    std::printf("route: delegating (%s): each operand not of C's shape is copied out "
                "to it, then the host's builtin %s\n", extremum.why.c_str(), op.c_str());
    const kelohost::CallResult result = kelohost::runInCall(explainDelegatingInCall, &call);
    if (!result.ok) {
      std::fflush(stdout);
      std::fprintf(stderr, "Error using kelo_%s: %s\n", op.c_str(), result.message.c_str());
      return 1;
    }
    return 0;
  }
  // The route test of the deliverables (gateway.h): the kernels walk two
  // double operands; every other expanding call is delegated.
  const bool direct = isDirectLogical(op);
  const char* const refusal = direct ? directLogicalRefusal(op, a, b) : nullptr;
  const bool walks = (isOperator(op) && a.valueClass == OperandClass::Double &&
                      b.valueClass == OperandClass::Double) ||
                     (direct && refusal == nullptr);
  if (walks && direct) {
    std::printf("route: the direct kernel (%s of non-zero-ness: each operand read once, "
                "in its own class, into a mask of bytes)\n", op.c_str());
  } else if (walks) {
    std::printf("route: the walk (kernel %s)\n", op.c_str());
  } else if (direct) {
    std::printf("route: delegating (%s): each operand not of C's shape is copied "
                "out to it, then the host's builtin %s\n", refusal, op.c_str());
  } else if (isOperator(op)) {
    std::printf("route: delegating (the kernels read two double operands only): "
                "each operand not of C's shape is copied out to it, then the "
                "host's builtin %s\n", op.c_str());
  } else if (op == "max" || op == "min") {
    std::printf("route: delegating (the direct kernel takes two real operands of one "
                "numeric, logical or char class whose shapes fit): each operand not of C's shape is copied out to it, then "
                "the host's builtin %s\n", op.c_str());
  } else {
    std::printf("route: delegating (kelo_%s only expands): each operand not of "
                "C's shape is copied out to it, then the host's builtin %s\n",
                op.c_str(), op.c_str());
  }
  const kelohost::CallResult result =
      kelohost::runInCall(walks && direct ? explainLogicalInCall
                          : walks         ? explainInCall
                                          : explainDelegatingInCall,
                          &call);
  if (!result.ok) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error using kelo_%s: %s\n", op.c_str(), result.message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kelocli
