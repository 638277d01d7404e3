#pragma once
// The isoline tracer: contour lines of a value grid at given iso values, as chained segments, with
// labels along them. Method: docs/photometry.md.
#include <string>

#include "runtime/Array.h"

namespace photocalc {

struct GridDefinition;

struct TraceIsolinesArgs {
  const rt::Array2<float>* Grid = nullptr;  // (1..NumX, 1..NumY) are traced
  int NumX = 0, NumY = 0;                   // DefineGrid's TraceNumX and TraceNumY
  double X0 = 0, Y0 = 0, Z0 = 0;            // the grid point (1, 1)
  double XStep = 0, YStep = 0;              // point (i, j) lies at (X0 + (i-1) XStep, Y0 + (j-1) YStep)
  rt::Array1<float> IsoValues;              // 1..k
  rt::Array1<int> Colors;                   // 1..k, the colour of each value
  int Labels = 0;                           // -1 (any non-zero): label the lines
  float LabelIncrement = 0;                 // length along a line between labels; 0: no labels
  float MinLabelledLength = 3.0f;           // a line shorter than this many grid steps gets no label
};

// Segments 1..n (bounds 0..n, n = 0 when none). Within one line the segments follow each other:
// each starts exactly where the one before it ends.
struct IsolineTrace {
  rt::Array1<double> X1, Y1, Z1, X2, Y2, Z2;
  rt::Array1<int> Color;
  rt::Array1<double> LabelX, LabelY, LabelZ;
  rt::Array1<int> LabelColor;
  rt::Array1<std::string> LabelText;
};

class IsolineTracer {
 public:
  IsolineTrace TraceIsolines(const TraceIsolinesArgs& args);
};

// The tracer's arguments for values over grid g (DefineGrid's) with this step between points: its
// extent and first point; the iso values, colours and labels are the caller's.
TraceIsolinesArgs GridTraceArgs(const GridDefinition& g, const rt::Array2<float>& values, float step);

}  // namespace photocalc
