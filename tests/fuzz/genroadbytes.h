// Fuzz support: the generated road's options (tests/support/genroad.h) read from bytes and written to
// them. Every field of GenRoadOptions has its place in a fixed order (GenRoadFields): a flag one byte
// (its low bit), a choice among a few values one byte (taken modulo their count), a number two bytes
// (little-endian, taken modulo the count of its steps) giving a whole number of steps within the
// field's range (one more value, for a field the generator switches off below 0, giving -1). Bytes
// that run out leave the fields after them as GenRoadOptions has them, the sections aside: every road
// read has 3 to 6 of them. Reading then keeps the options within what the generator is made for
// (GenRoadSane). Writing gives the bytes that read back as the options, each number rounded to its step
// and held within its range, so that the roads of the tests seed the corpus.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/genroad.h"

namespace vnt_fuzz {

constexpr double kGenRoadReach = 30.0;       // the sections' reach to either side: ground steps share it
constexpr double kGenRoadFacesApart = 0.05;  // the least room between the two steps' faces
constexpr double kGenRoadOff = -1.0;         // a switched field's value when off

// Visits every field of the options in their order in the bytes: io.Flag(bool&), io.Pick(int&, values),
// io.Real(double&, lo, hi, step) (a whole number of steps from lo to hi, step a whole number or the
// inverse of one), io.Switch(double&, lo, hi, step) (as Real, or kGenRoadOff: the generator's "below 0",
// the field's variant off), io.Share(double&, whole, lo, hi) (whole divided by lo to hi).
template <class Io>
void GenRoadFields(Io& io, vnt_test::GenRoadOptions& o) {
  io.Pick(o.sections, {3, 4, 5, 6});
  io.Flag(o.symmetric);
  io.Real(o.turn, 0.0, 6.283, 0.001);
  io.Real(o.start.x, -7e6, 7e6, 1000.0);
  io.Real(o.start.y, -7e6, 7e6, 1000.0);
  io.Real(o.heightShift, -150.0, 1500.0, 1.0);
  io.Real(o.spacing, 1.0, 1000.0, 0.1);
  io.Real(o.groundLift, -5.0, 6.0, 0.01);
  io.Real(o.rockDepth, 0.05, 6.0, 0.01);
  io.Share(o.groundStep, kGenRoadReach, 3, 100);
  io.Real(o.bump, 0.0, 1.5, 0.01);
  io.Flag(o.korvaGradings);
  io.Flag(o.blastLine);
  io.Flag(o.baseGrading);
  io.Flag(o.deepRockBlast);
  io.Flag(o.surfaceEdges);
  io.Flag(o.plasters);
  io.Flag(o.erosion);
  io.Flag(o.slopeTops);
  io.Flag(o.fillSlopes);
  io.Flag(o.rockCut);
  io.Pick(o.topsoil, {0, 1, 2, 3});
  io.Pick(o.unsuitable, {0, 1, 2, 3});
  io.Pick(o.superstructure, {0, 1});
  io.Real(o.stoneSlope, 0.2, 10.0, 0.01);
  io.Real(o.stoneIntermedSlope, 0.2, 10.0, 0.01);
  io.Real(o.excavSlope, -2.0, 2.0, 0.01);
  io.Pick(o.theoKind, {1, 3});
  io.Flag(o.curbs);
  io.Real(o.landscapingStart, 2.0, 29.0, 0.01);
  io.Real(o.wearingCourse, 0.01, 0.6, 0.01);
  io.Real(o.baseCourse, 0.0, 0.6, 0.01);
  io.Real(o.subBase, 0.0, 0.8, 0.01);
  io.Real(o.subBaseShoulders, 0.0, 0.8, 0.01);
  io.Real(o.soilDepth, 0.0, 2.0, 0.01);
  io.Switch(o.rockUnderSoil, 0.0, 2.5, 0.01);
  io.Real(o.rockWave, 0.0, 1.5, 0.01);
  io.Real(o.relief, 0.0, 1.5, 0.01);
  io.Flag(o.rockSlopeTop);
  io.Real(o.blastDepth, 0.3, 3.0, 0.01);
  io.Real(o.minDitch, 0.0, 2.0, 0.01);
  io.Real(o.stepHeight, -3.0, 3.0, 0.01);
  io.Real(o.stepAt, 3.0, 20.0, 0.0005);
  io.Real(o.rockStepHeight, -3.0, 3.0, 0.01);
  io.Real(o.rockStepAt, 3.0, 20.0, 0.0005);
  io.Real(o.stepWidth, 0.0, 0.1, 0.0001);
  io.Switch(o.rockStepWidth, 0.0, 0.1, 0.0001);
  io.Switch(o.rockAtStep, 0.0, 1.5, 0.01);
  io.Real(o.wall, -3.0, 3.0, 0.01);
  io.Real(o.valley, -4.0, 4.0, 0.01);
  io.Real(o.valleyFrom, 3.0, 20.0, 0.1);
  io.Real(o.hillside, -0.7, 0.7, 0.01);
  io.Switch(o.topsoilThickness, 0.0, 0.5, 0.01);
  io.Real(o.plasterThickness, 0.02, 0.6, 0.01);
  io.Switch(o.protectionThickness, 0.0, 0.6, 0.01);
}

// A number's steps: value = k * num / den for a whole k from lo to hi, num the step where it is a whole
// number and den its inverse where that is, so that a value read is the nearest double to the decimal
// it stands for.
struct Steps {
  double num;  // the step where it is a whole number, else 1
  double den;  // the step's inverse where it is a whole number, else 1
  long lo;     // the least k
  long hi;     // the greatest k
  Steps(double least, double most, double step)
      : num(step >= 1.0 ? step : 1.0), den(step >= 1.0 ? 1.0 : std::round(1.0 / step)),
        lo(std::lround(least * den / num)), hi(std::lround(most * den / num)) {}
  double Value(long k) const { return static_cast<double>(k) * num / den; }
  long Of(double v) const { return std::clamp(std::lround(v * den / num), lo, hi); }
  long Count() const { return hi - lo + 1; }
};

// Reads the fields from the bytes.
class GenRoadReader {
 public:
  GenRoadReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Flag(bool& v) {
    if (at_ < size_) v = (data_[at_++] & 1u) != 0;
  }
  void Pick(int& v, std::initializer_list<int> values) {
    if (at_ < size_) v = values.begin()[data_[at_++] % values.size()];
  }
  void Real(double& v, double lo, double hi, double step) {
    if (at_ + 2 > size_) {
      at_ = size_;
      return;
    }
    const Steps s(lo, hi, step);
    const long raw = data_[at_] | (static_cast<long>(data_[at_ + 1]) << 8);
    at_ += 2;
    v = s.Value(s.lo + raw % s.Count());
  }
  void Switch(double& v, double lo, double hi, double step) {
    if (at_ + 2 > size_) {
      at_ = size_;
      return;
    }
    const Steps s(lo, hi, step);
    const long raw = (data_[at_] | (static_cast<long>(data_[at_ + 1]) << 8)) % (s.Count() + 1);
    at_ += 2;
    v = raw == s.Count() ? kGenRoadOff : s.Value(s.lo + raw);
  }
  void Share(double& v, double whole, int lo, int hi) {
    if (at_ < size_) v = whole / (lo + data_[at_++] % (hi - lo + 1));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Writes the fields as bytes.
class GenRoadWriter {
 public:
  void Flag(bool& v) { bytes_ += static_cast<char>(v ? 1 : 0); }
  void Pick(int& v, std::initializer_list<int> values) {
    const auto at = std::find(values.begin(), values.end(), v);
    bytes_ += static_cast<char>(at == values.end() ? 0 : at - values.begin());
  }
  void Real(double& v, double lo, double hi, double step) {
    const Steps s(lo, hi, step);
    Two(s.Of(v) - s.lo);
  }
  void Switch(double& v, double lo, double hi, double step) {
    const Steps s(lo, hi, step);
    Two(v < 0.0 ? s.Count() : s.Of(v) - s.lo);
  }
  void Share(double& v, double whole, int lo, int hi) {
    bytes_ += static_cast<char>(std::clamp(static_cast<int>(std::lround(whole / v)), lo, hi) - lo);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  void Two(long raw) {
    bytes_ += static_cast<char>(raw & 0xff);
    bytes_ += static_cast<char>((raw >> 8) & 0xff);
  }
  std::string bytes_;
};

constexpr double kGenRoadLeastExcavSlope = 0.1;  // an excavation slope at least this steep, up or down

// Keeps the options within what the generator is made for, as the sweep draws them: the rock's step
// clear of the ground's (its face moved beyond the ground's or inside it, at least kGenRoadFacesApart
// from it), the sub-base under the shoulders no thicker than under the lanes, and an excavation slope
// that rises or falls (at least kGenRoadLeastExcavSlope, a level one never reaching the ground).
inline void GenRoadSane(vnt_test::GenRoadOptions& o) {
  if (std::fabs(o.excavSlope) < kGenRoadLeastExcavSlope)
    o.excavSlope = std::copysign(kGenRoadLeastExcavSlope, o.excavSlope);
  const double rockWidth = o.rockStepWidth >= 0.0 ? o.rockStepWidth : o.stepWidth;
  if (o.stepHeight != 0.0 && o.rockStepHeight != 0.0 && o.rockStepAt < o.stepAt + o.stepWidth + kGenRoadFacesApart &&
      o.rockStepAt + rockWidth > o.stepAt - kGenRoadFacesApart)
    o.rockStepAt = o.rockStepAt >= o.stepAt ? o.stepAt + o.stepWidth + kGenRoadFacesApart
                                            : o.stepAt - kGenRoadFacesApart - rockWidth;
  o.subBaseShoulders = std::min(o.subBaseShoulders, o.subBase);
}

// The options the bytes give.
inline vnt_test::GenRoadOptions GenRoadFromBytes(const uint8_t* data, size_t size) {
  vnt_test::GenRoadOptions o;
  o.sections = 3;
  GenRoadReader reader(data, size);
  GenRoadFields(reader, o);
  GenRoadSane(o);
  return o;
}

// The bytes that give the options (each number to its step, within its range).
inline std::string GenRoadToBytes(vnt_test::GenRoadOptions o) {
  GenRoadWriter writer;
  GenRoadFields(writer, o);
  return writer.bytes();
}

}  // namespace vnt_fuzz
