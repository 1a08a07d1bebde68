// Direct route tests: kelo_max and kelo_min compute expanding same-class
// pairs themselves by the rules they read from the host at the first call.
// Every answer is compared bit for bit with the stand-in's builtin on the
// pair expanded by repetition; the host's record of builtin calls shows
// whether a call was computed here or delegated.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "gateway/gateway_test_support.h"

namespace {

using kelohost::BuiltinCall;
using kelotest::Arrays;
using kelotest::Call;
using kelotest::Dims;
using kelotest::NothingLeftAllocated;

size_t countOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

Dims resultDims(const Dims& a, const Dims& b) {
  Dims c(a.size() > b.size() ? a.size() : b.size());
  for (size_t d = 0; d < c.size(); ++d) {
    const mwSize ea = d < a.size() ? a[d] : 1;
    const mwSize eb = d < b.size() ? b[d] : 1;
    c[d] = ea == 1 ? eb : ea;
  }
  return c;
}

// The operand repeated out to C's shape, element by element from its
// subscripts: the repmat pair the host's builtin answers.
mxArray* repeatedOut(const mxArray* x, const Dims& c) {
  const Dims dims = kelotest::dimsOf(x);
  const size_t size = mxGetElementSize(x);
  const auto* from = static_cast<const unsigned char*>(mxGetData(x));
  std::vector<unsigned char> out;
  for (size_t index = 0; index < countOf(c); ++index) {
    size_t rest = index, position = 0, stride = 1;
    for (size_t d = 0; d < c.size(); ++d) {
      const size_t sub = rest % static_cast<size_t>(c[d]);
      rest /= static_cast<size_t>(c[d]);
      const size_t extent = d < dims.size() ? static_cast<size_t>(dims[d]) : 1;
      if (extent != 1) position += sub * stride;
      stride *= extent;
    }
    out.insert(out.end(), from + position * size, from + (position + 1) * size);
  }
  return kelohost::makeArray(c, mxGetClassID(x), out);
}

// builtin(name, A2, B2) on the repmat pair, in a call of its own.
struct HostAnswer {
  mxClassID classId = mxUNKNOWN_CLASS;
  Dims dims;
  std::vector<unsigned char> bytes;
};

std::vector<unsigned char> bytesOf(const mxArray* x) {
  const auto* p = static_cast<const unsigned char*>(mxGetData(x));
  return std::vector<unsigned char>(p, p + mxGetNumberOfElements(x) * mxGetElementSize(x));
}

HostAnswer hostOnRepeatedPair(const char* name, const mxArray* A, const mxArray* B) {
  const Dims c = resultDims(kelotest::dimsOf(A), kelotest::dimsOf(B));
  mxArray* pair[3] = {mxCreateString(name), repeatedOut(A, c), repeatedOut(B, c)};
  HostAnswer answer;
  const kelohost::CallResult result = kelotest::inHostCall([&] {
    mxArray* out[1] = {nullptr};
    if (mexCallMATLAB(1, out, 3, pair, "builtin") != 0 || out[0] == nullptr) return;
    answer.classId = mxGetClassID(out[0]);
    answer.dims = kelotest::dimsOf(out[0]);
    answer.bytes = bytesOf(out[0]);
    mxDestroyArray(out[0]);
  });
  EXPECT_TRUE(result.ok) << result.message;
  for (mxArray* x : pair) mxDestroyArray(x);
  return answer;
}

void expectHostsAnswer(const char* name, const mxArray* A, const mxArray* B,
                       const mxArray* C) {
  ASSERT_NE(C, nullptr);
  const HostAnswer host = hostOnRepeatedPair(name, A, B);
  EXPECT_EQ(mxGetClassID(C), host.classId);
  EXPECT_FALSE(mxIsComplex(C));
  EXPECT_EQ(kelotest::dimsOf(C), host.dims);
  EXPECT_EQ(bytesOf(C), host.bytes) << name << ": not the host's bits";
}

bool calledBuiltin(const char* name) {
  for (const BuiltinCall& call : kelohost::builtinCalls())
    if (call.functionName == name) return true;
  return false;
}

template <typename T>
mxArray* arrayOf(const Dims& dims, mxClassID classId, const std::vector<T>& values) {
  std::vector<unsigned char> bytes(values.size() * sizeof(T));
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return kelohost::makeArray(dims, classId, bytes);
}

std::vector<double> doublesOfBits(const std::vector<uint64_t>& words) {
  std::vector<double> values(words.size());
  std::memcpy(values.data(), words.data(), words.size() * sizeof(double));
  return values;
}

std::vector<float> singlesOfBits(const std::vector<uint32_t>& words) {
  std::vector<float> values(words.size());
  std::memcpy(values.data(), words.data(), words.size() * sizeof(float));
  return values;
}

// Signed zeros, NaNs of different signs and payloads, infinities, the
// ends of the finite range, a subnormal and ordinary values: a column of
// them against a row of them gives every ordered pair.
const std::vector<uint64_t> kDoubleWords = {
    0x0000000000000000u, 0x8000000000000000u, 0x3FF0000000000000u,
    0xBFF0000000000000u, 0x7FF0000000000000u, 0xFFF0000000000000u,
    0x7FF8000000000000u, 0x7FF8000000000001u, 0xFFF8000000000002u,
    0x7FFFFFFFFFFFFFFFu, 0x7FEFFFFFFFFFFFFFu, 0x0000000000000001u,
    0x4004000000000000u};
const std::vector<uint32_t> kSingleWords = {
    0x00000000u, 0x80000000u, 0x3F800000u, 0xBF800000u, 0x7F800000u,
    0xFF800000u, 0x7FC00000u, 0x7FC00001u, 0xFFC00002u, 0x7F7FFFFFu,
    0x00000001u, 0x40200000u};

template <typename T>
std::vector<T> integerEnds() {
  const T low = std::numeric_limits<T>::min();
  const T high = std::numeric_limits<T>::max();
  std::vector<T> values = {low, static_cast<T>(low + 1), static_cast<T>(high - 1),
                           high, 0, 1, static_cast<T>(high / 2)};
  if (std::numeric_limits<T>::is_signed) values.push_back(static_cast<T>(-1));
  return values;
}

// Logical and char operands as their codes: both truth values, and char
// codes from 0 to the top of mxChar's range (codes above 127 are not
// negative).
using CharCode = std::make_unsigned_t<mxChar>;
const std::vector<uint8_t> kLogicalCodes = {0, 1, 1, 0, 1};
const std::vector<CharCode> kCharCodes = {0, 'a', 'z', 'A', 200,
                                          std::numeric_limits<CharCode>::max(), 'a'};

// One same-class pair each: a column of the values against a row of them,
// a 3-d pair with ties, and an empty C.
template <typename T>
void addPairs(Arrays& arrays, mxClassID classId, const std::vector<T>& values,
              std::vector<std::pair<const mxArray*, const mxArray*>>* out) {
  const mwSize n = static_cast<mwSize>(values.size());
  out->emplace_back(arrays(arrayOf(Dims{n, 1}, classId, values)),
                    arrays(arrayOf(Dims{1, n}, classId, values)));
  // 2x1x3 against 1x4: A held along 2, B along 1 and 3, values repeating
  // so that equal values meet.
  std::vector<T> a(6), b(4);
  for (size_t i = 0; i < a.size(); ++i) a[i] = values[i % values.size()];
  for (size_t i = 0; i < b.size(); ++i) b[i] = values[(i * 3) % values.size()];
  out->emplace_back(arrays(arrayOf(Dims{2, 1, 3}, classId, a)),
                    arrays(arrayOf(Dims{1, 4}, classId, b)));
  // 2x3x2 against 2x1x2 (both move along 1 and 3, A alone along 2) and
  // 1x4 against 3x4 (B alone along 1, both along 2): runs in which both
  // operands move, and runs of the second operand alone.
  std::vector<T> c(12), d(4), e(12);
  for (size_t i = 0; i < c.size(); ++i) c[i] = values[(i * 5 + 1) % values.size()];
  for (size_t i = 0; i < d.size(); ++i) d[i] = values[(i * 7 + 2) % values.size()];
  for (size_t i = 0; i < e.size(); ++i) e[i] = values[(i * 11 + 3) % values.size()];
  out->emplace_back(arrays(arrayOf(Dims{2, 3, 2}, classId, c)),
                    arrays(arrayOf(Dims{2, 1, 2}, classId, d)));
  out->emplace_back(arrays(arrayOf(Dims{1, 4}, classId, d)),
                    arrays(arrayOf(Dims{3, 4}, classId, e)));
  // An empty C: 0x1 against 1x3.
  out->emplace_back(arrays(arrayOf(Dims{0, 1}, classId, std::vector<T>{})),
                    arrays(arrayOf(Dims{1, 3}, classId, std::vector<T>(3, values[0]))));
}

std::vector<std::pair<const mxArray*, const mxArray*>> everyClassPairs(Arrays& arrays) {
  std::vector<std::pair<const mxArray*, const mxArray*>> pairs;
  addPairs(arrays, mxDOUBLE_CLASS, doublesOfBits(kDoubleWords), &pairs);
  addPairs(arrays, mxSINGLE_CLASS, singlesOfBits(kSingleWords), &pairs);
  addPairs(arrays, mxINT8_CLASS, integerEnds<int8_t>(), &pairs);
  addPairs(arrays, mxUINT8_CLASS, integerEnds<uint8_t>(), &pairs);
  addPairs(arrays, mxINT16_CLASS, integerEnds<int16_t>(), &pairs);
  addPairs(arrays, mxUINT16_CLASS, integerEnds<uint16_t>(), &pairs);
  addPairs(arrays, mxINT32_CLASS, integerEnds<int32_t>(), &pairs);
  addPairs(arrays, mxUINT32_CLASS, integerEnds<uint32_t>(), &pairs);
  addPairs(arrays, mxINT64_CLASS, integerEnds<int64_t>(), &pairs);
  addPairs(arrays, mxUINT64_CLASS, integerEnds<uint64_t>(), &pairs);
  addPairs(arrays, mxLOGICAL_CLASS, kLogicalCodes, &pairs);
  addPairs(arrays, mxCHAR_CLASS, kCharCodes, &pairs);
  return pairs;
}

std::string classText(const mxArray* x) {
  return std::to_string(static_cast<int>(mxGetClassID(x)));
}

// Every class, both functions: the host's bits, computed here (no builtin
// call once the first call has read the rules), in A's class and C's shape.
TEST(DirectExtremum, EverySameClassPairIsTheHostsAnswerComputedHere) {
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  const auto pairs = everyClassPairs(arrays);
  for (const char* name : {"max", "min"}) {
    {
      Call first(name, {pairs[0].first, pairs[0].second});
      ASSERT_TRUE(first.result.ok) << first.result.message;
    }
    for (const auto& pair : pairs) {
      SCOPED_TRACE(std::string(name) + ", class " + classText(pair.first) + ", " +
                   std::to_string(mxGetNumberOfElements(pair.first)) + " against " +
                   std::to_string(mxGetNumberOfElements(pair.second)));
      Call call(name, {pair.first, pair.second});
      ASSERT_TRUE(call.result.ok) << call.result.message;
      EXPECT_FALSE(calledBuiltin(name)) << "delegated: the direct kernel did not run";
      // C alone is created: no copy goes to the host.
      EXPECT_EQ(kelotest::countOf(kelohost::EventKind::CreateArray), 1u);
      expectHostsAnswer(name, pair.first, pair.second, call.output());
    }
  }
}

// A fresh copy of a deliverable, so that its first call reads the rules
// of the host as it is now (the loaded one has read them already).
struct FreshDeliverable {
  kelohost::Plugin plugin;
  std::string path;
  explicit FreshDeliverable(const std::string& name, const std::string& tag) {
    path = testing::TempDir() + "kelo_" + name + "_" + tag + kelohost::deliverableSuffix();
    std::filesystem::copy_file(kelotest::deliverablePath(name), path,
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    EXPECT_TRUE(kelohost::loadPlugin(path, &plugin, &error)) << error;
  }
  ~FreshDeliverable() {
    kelohost::unloadPlugin(&plugin);
    std::filesystem::remove(path);
  }
};

// The first call reads the rules: builtin max of 1-by-1 and 1-by-2 pairs of
// each numeric class and a 1-by-4 pair of logical and of char, nothing
// larger, and the call's own answer after them.
TEST(DirectExtremum, TheFirstCallProbesTheHostWithSmallPairsOnly) {
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  const mxArray* A = arrays(kelotest::realArray({3, 1}, {1, -0.0, 5}));
  const mxArray* B = arrays(kelotest::realArray({1, 2}, {0.0, 4}));
  // A copy of its own: the loaded deliverable may have read the rules in an
  // earlier test of this process.
  FreshDeliverable fresh("max", "probe");
  const mxArray* inputs[2] = {A, B};
  kelohost::setBuiltinRecording(true);
  kelohost::CallResult call = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
  kelohost::setBuiltinRecording(false);
  ASSERT_TRUE(call.ok) << call.message;
  const std::vector<BuiltinCall>& calls = kelohost::builtinCalls();
  // Six of each floating-point class, one of each integer class, one of
  // logical and one of char.
  EXPECT_EQ(calls.size(), 22u);
  std::vector<mxClassID> classes;
  for (const BuiltinCall& probe : calls) {
    EXPECT_EQ(probe.functionName, "max");
    ASSERT_EQ(probe.copies.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NE(probe.inputs[i], i == 0 ? static_cast<const void*>(A) : B);
      EXPECT_TRUE(probe.copies[i].dims == (Dims{1, 1}) || probe.copies[i].dims == (Dims{1, 2}) ||
                  probe.copies[i].dims == (Dims{1, 4}));
      EXPECT_EQ(probe.copies[i].classId, probe.copies[0].classId);
    }
    if (classes.empty() || classes.back() != probe.copies[0].classId)
      classes.push_back(probe.copies[0].classId);
  }
  EXPECT_EQ(classes, (std::vector<mxClassID>{mxDOUBLE_CLASS, mxSINGLE_CLASS, mxINT8_CLASS,
                                             mxUINT8_CLASS, mxINT16_CLASS, mxUINT16_CLASS,
                                             mxINT32_CLASS, mxUINT32_CLASS, mxINT64_CLASS,
                                             mxUINT64_CLASS, mxLOGICAL_CLASS, mxCHAR_CLASS}));
  expectHostsAnswer("max", A, B, call.outputs[0]);
  kelohost::CallResult second = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
  EXPECT_TRUE(kelohost::builtinCalls().empty()) << "the rules are read once";
  for (mxArray* out : call.outputs) mxDestroyArray(out);
  for (mxArray* out : second.outputs) mxDestroyArray(out);
}

// Calls the direct route does not take keep today's route: the host's
// builtin answers, on the expanded pair where the route expands.
struct DelegatedRow {
  std::vector<const mxArray*> inputs;
  int nlhs;
  const char* why;
};

TEST(DirectExtremum, OtherCallsKeepTheDelegatingRoute) {
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  const mxArray* column = arrays(kelotest::realArray({3, 1}, {1, 2, 3}));
  const mxArray* row = arrays(kelotest::realArray({1, 2}, {2, 0}));
  const mxArray* singleRow =
      arrays(arrayOf(Dims{1, 2}, mxSINGLE_CLASS, std::vector<float>{2, 0}));
  const mxArray* int8Column =
      arrays(arrayOf(Dims{3, 1}, mxINT8_CLASS, std::vector<int8_t>{1, 2, 3}));
  const mxArray* complexRow = arrays(kelotest::complexArray({1, 2}, {2, 0}, {1, 1}));
  const mxArray* logicalColumn =
      arrays(arrayOf(Dims{3, 1}, mxLOGICAL_CLASS, std::vector<uint8_t>{1, 0, 1}));
  const mxArray* logicalRow =
      arrays(arrayOf(Dims{1, 2}, mxLOGICAL_CLASS, std::vector<uint8_t>{0, 1}));
  const mxArray* charColumn =
      arrays(arrayOf(Dims{3, 1}, mxCHAR_CLASS, std::vector<CharCode>{'k', 'e', 'l'}));
  const mxArray* charRow = arrays(arrayOf(Dims{1, 2}, mxCHAR_CLASS, std::vector<CharCode>{'o', 'a'}));
  const mxArray* scalar = arrays(kelotest::realArray({1, 1}, {2}));
  const mxArray* sameShape = arrays(kelotest::realArray({3, 1}, {0, 5, 1}));
  const DelegatedRow rows[] = {
      {{column, singleRow}, 1, "double with single"},
      {{int8Column, row}, 1, "int8 with double"},
      {{column, complexRow}, 1, "complex"},
      {{logicalColumn, charRow}, 1, "logical with char"},
      {{charColumn, row}, 1, "char with double"},
      {{logicalColumn, row}, 1, "logical with double"},
      {{column, row}, 2, "two outputs"},
      {{column, row, scalar}, 1, "three inputs"},
      {{column, scalar}, 1, "a 1-by-1 operand: nothing to expand"},
      {{column, sameShape}, 1, "one shape: nothing to expand"},
  };
  for (const char* name : {"max", "min"}) {
    for (const DelegatedRow& r : rows) {
      SCOPED_TRACE(std::string(name) + ": " + r.why);
      Call call(name, r.inputs, r.nlhs);
      EXPECT_TRUE(calledBuiltin(name)) << "not delegated";
    }
    // Logical and char pairs, once delegated, are answered here now (after
    // a call that has read the rules, if no earlier test has).
    { Call probing(name, {column, row}); }
    for (const auto& pair : {std::make_pair(logicalColumn, logicalRow),
                             std::make_pair(charColumn, charRow)}) {
      SCOPED_TRACE(std::string(name) + ": class " + classText(pair.first) + " pair");
      Call call(name, {pair.first, pair.second});
      ASSERT_TRUE(call.result.ok) << call.result.message;
      EXPECT_FALSE(calledBuiltin(name)) << "delegated";
      expectHostsAnswer(name, pair.first, pair.second, call.output());
    }
  }
}

TEST(DirectExtremum, IncompatibleShapesKeepTheRoutesError) {
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  const mxArray* A = arrays(kelotest::realArray({3, 1}, {1, 2, 3}));
  const mxArray* B = arrays(kelotest::realArray({2, 2}, {1, 2, 3, 4}));
  Call call("max", {A, B});
  EXPECT_FALSE(call.result.ok);
  EXPECT_EQ(call.result.message, "Array dimensions are not appropriate.");
}

struct RestoreRule {
  ~RestoreRule() {
    kelohost::setExtremumRule({});
    kelohost::setBuiltinFailsSilently(false);
  }
};

using kelohost::NanPairAnswer;
using kelohost::ZeroPairAnswer;

struct RuleRow {
  kelohost::ExtremumRule rule;
  bool maxDirect, minDirect;
  const char* what;
};

// Under each rule the answers are the host's; the kernels run where they
// implement the rule read, and step aside where they do not.
TEST(DirectExtremum, ThePlantedRuleIsFollowedOrTheCallDelegated) {
  NothingLeftAllocated nothingLeft;
  RestoreRule restore;
  Arrays arrays;
  const mxArray* A = arrays(arrayOf(Dims{13, 1}, mxDOUBLE_CLASS, doublesOfBits(kDoubleWords)));
  const mxArray* B = arrays(arrayOf(Dims{1, 13}, mxDOUBLE_CLASS, doublesOfBits(kDoubleWords)));
  const mxArray* singleA =
      arrays(arrayOf(Dims{12, 1}, mxSINGLE_CLASS, singlesOfBits(kSingleWords)));
  const mxArray* singleB =
      arrays(arrayOf(Dims{1, 12}, mxSINGLE_CLASS, singlesOfBits(kSingleWords)));
  // Beside the column against the row of every pair of values, for each
  // floating-point class, the pairs of addPairs: an odometer over three
  // dimensions, with ties, and an empty C.
  std::vector<std::pair<const mxArray*, const mxArray*>> pairs = {{A, B}, {singleA, singleB}};
  addPairs(arrays, mxDOUBLE_CLASS, doublesOfBits(kDoubleWords), &pairs);
  addPairs(arrays, mxSINGLE_CLASS, singlesOfBits(kSingleWords), &pairs);
  const RuleRow rows[] = {
      {{true, ZeroPairAnswer::First, NanPairAnswer::Second}, true, true, "the stand-in's own"},
      {{true, ZeroPairAnswer::First, NanPairAnswer::First}, true, true, "A's zero, A's NaN"},
      {{true, ZeroPairAnswer::Second, NanPairAnswer::Second}, true, true, "B's zero, B's NaN"},
      {{true, ZeroPairAnswer::Second, NanPairAnswer::First}, true, true, "B's zero, A's NaN"},
      {{true, ZeroPairAnswer::Ordered, NanPairAnswer::First}, true, true, "ordered zeros"},
      {{true, ZeroPairAnswer::PlusZero, NanPairAnswer::Second}, true, false, "+0 for both"},
      {{false, ZeroPairAnswer::First, NanPairAnswer::Second}, false, false, "NaN wins"},
      {{true, ZeroPairAnswer::First, NanPairAnswer::Canonical}, false, false, "one fixed NaN"},
  };
  int tag = 0;
  for (const RuleRow& row : rows) {
    for (const char* name : {"max", "min"}) {
      SCOPED_TRACE(std::string(name) + " under " + row.what);
      const bool direct = std::string(name) == "max" ? row.maxDirect : row.minDirect;
      kelohost::setExtremumRule(row.rule);
      FreshDeliverable fresh(name, std::to_string(tag++));
      for (const auto& pair : pairs) {
        for (int repeat = 0; repeat < 2; ++repeat) {
          const mxArray* inputs[2] = {pair.first, pair.second};
          kelohost::CallResult result = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
          ASSERT_TRUE(result.ok) << result.message;
          // The first call of the file probes; the second shows the route.
          if (repeat == 1 || pair.first != A) {
            EXPECT_EQ(calledBuiltin(name), !direct) << (direct ? "delegated" : "computed here");
          }
          expectHostsAnswer(name, pair.first, pair.second, result.outputs[0]);
          for (mxArray* out : result.outputs) mxDestroyArray(out);
        }
      }
    }
  }
}

struct CodesClassRow {
  mxClassID logicalPairs, charPairs;
  bool charsSigned;
  bool logicalDirect, charDirect;
  const char* what;
};

// The class of a logical or char pair's answer is the host's: each class
// the kernels write is computed here in it, others are delegated; a probe
// that gets other classes leaves the floating-point and integer pairs
// answered here all the same.
TEST(DirectExtremum, TheHostsClassOfLogicalAndCharPairsIsFollowedOrDelegated) {
  NothingLeftAllocated nothingLeft;
  RestoreRule restore;
  Arrays arrays;
  std::vector<std::pair<const mxArray*, const mxArray*>> logicalPairs, charPairs, doublePairs;
  addPairs(arrays, mxLOGICAL_CLASS, kLogicalCodes, &logicalPairs);
  addPairs(arrays, mxCHAR_CLASS, kCharCodes, &charPairs);
  addPairs(arrays, mxDOUBLE_CLASS, doublesOfBits(kDoubleWords), &doublePairs);
  const CodesClassRow rows[] = {
      {mxDOUBLE_CLASS, mxDOUBLE_CLASS, false, true, true, "double for both, the stand-in's own"},
      {mxLOGICAL_CLASS, mxDOUBLE_CLASS, false, true, true, "logical for logical"},
      {mxLOGICAL_CLASS, mxDOUBLE_CLASS, true, true, true, "Octave's: chars signed, in double"},
      {mxLOGICAL_CLASS, mxCHAR_CLASS, false, true, true, "each pair's own class"},
      {mxDOUBLE_CLASS, mxCHAR_CLASS, true, true, true, "chars signed, in char"},
      {mxSINGLE_CLASS, mxDOUBLE_CLASS, false, false, true, "single for logical"},
      {mxDOUBLE_CLASS, mxUINT16_CLASS, true, true, false, "uint16 for signed chars"},
      {mxCHAR_CLASS, mxLOGICAL_CLASS, false, false, false, "the other's class"},
  };
  int tag = 0;
  for (const CodesClassRow& row : rows) {
    for (const char* name : {"max", "min"}) {
      SCOPED_TRACE(std::string(name) + " under " + row.what);
      kelohost::ExtremumRule rule;
      rule.logicalPairs = row.logicalPairs;
      rule.charPairs = row.charPairs;
      rule.charsSigned = row.charsSigned;
      kelohost::setExtremumRule(rule);
      FreshDeliverable fresh(name, "codes" + std::to_string(tag++));
      const auto run = [&](const std::vector<std::pair<const mxArray*, const mxArray*>>& pairs,
                           bool direct) {
        for (const auto& pair : pairs) {
          SCOPED_TRACE("class " + classText(pair.first) + ", " +
                       std::to_string(mxGetNumberOfElements(pair.first)) + " against " +
                       std::to_string(mxGetNumberOfElements(pair.second)));
          const mxArray* inputs[2] = {pair.first, pair.second};
          kelohost::CallResult result = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
          ASSERT_TRUE(result.ok) << result.message;
          EXPECT_EQ(calledBuiltin(name), !direct) << (direct ? "delegated" : "computed here");
          expectHostsAnswer(name, pair.first, pair.second, result.outputs[0]);
          for (mxArray* out : result.outputs) mxDestroyArray(out);
        }
      };
      // The first call probes: its route shows in the calls after it.
      {
        const mxArray* inputs[2] = {doublePairs[0].first, doublePairs[0].second};
        kelohost::CallResult probing = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
        ASSERT_TRUE(probing.ok) << probing.message;
        for (mxArray* out : probing.outputs) mxDestroyArray(out);
      }
      run(logicalPairs, row.logicalDirect);
      run(charPairs, row.charDirect);
      run(doublePairs, true);
    }
  }
}

// A probe the host does not answer leaves every class delegated: the call
// that probed fails as the delegating route does, the next one delegates.
TEST(DirectExtremum, AProbeWithoutAnAnswerLeavesTheCallsDelegated) {
  NothingLeftAllocated nothingLeft;
  RestoreRule restore;
  Arrays arrays;
  const mxArray* A = arrays(kelotest::realArray({3, 1}, {1, 2, 3}));
  const mxArray* B = arrays(kelotest::realArray({1, 2}, {2, 0}));
  FreshDeliverable fresh("min", "silent");
  const mxArray* inputs[2] = {A, B};
  kelohost::setBuiltinFailsSilently(true);
  {
    kelohost::CallResult result = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
    EXPECT_FALSE(result.ok);
    for (mxArray* out : result.outputs) mxDestroyArray(out);
  }
  kelohost::setBuiltinFailsSilently(false);
  kelohost::CallResult result = kelohost::callPlugin(fresh.plugin, 1, 2, inputs);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(calledBuiltin("min")) << "computed by rules never read";
  expectHostsAnswer("min", A, B, result.outputs[0]);
  for (mxArray* out : result.outputs) mxDestroyArray(out);
}

}  // namespace
