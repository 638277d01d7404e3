// Expansion of an incomplete photometric web to the next valid end angles.
#include "tools/open/modOpen.h"

namespace modOpen {

void gsbInsertAngle(rt::Array1<float>& list, int where, int& count) {
  const int n = list.Count();
  list.ReDimPreserve(n + 1);
  if (where != 1) {
    for (int i = n + 1; i >= 2; --i) list(i) = list(i - 1);
    list(1) = 0;
  } else {
    list(n + 1) = 0;
  }
  ++count;
}

void gsbExpandWeb(PhotometricRecord& r, int horizontal, int vertical) {
  const rt::Array2<double> old = r.Candela;
  const int nh = old.UBound(1);
  const int nv = old.UBound(2);
  if (vertical != 0) {
    r.Candela.ReDim(nh, nv + 1);
    const int shift = vertical == -1 ? 1 : 0;
    for (int h = 1; h <= nh; ++h)
      for (int v = 1; v <= nv; ++v) r.Candela(h, v + shift) = old(h, v);
  } else if (horizontal != 0) {
    r.Candela.ReDim(nh + 1, nv);
    const int shift = horizontal == -1 ? 1 : 0;
    for (int h = 1; h <= nh; ++h)
      for (int v = 1; v <= nv; ++v) r.Candela(h + shift, v) = old(h, v);
    if (horizontal == -1)
      r.Candela(1, 1) = old(1, 1);
    else
      r.Candela(nh + 1, 1) = old(1, 1);
  }
}

namespace {

void prependVert(PhotometricRecord& r, float angle) {
  gsbInsertAngle(r.VertAngles, 0, r.NumVertAngles);
  r.VertAngles(1) = angle;
  gsbExpandWeb(r, 0, -1);
}
void appendVert(PhotometricRecord& r, float angle) {
  gsbInsertAngle(r.VertAngles, 1, r.NumVertAngles);
  r.VertAngles(r.NumVertAngles) = angle;
  gsbExpandWeb(r, 0, 1);
}
void prependHor(PhotometricRecord& r, float angle) {
  gsbInsertAngle(r.HorAngles, 0, r.NumHorAngles);
  r.HorAngles(1) = angle;
  gsbExpandWeb(r, -1, 0);
}
void appendHor(PhotometricRecord& r, float angle) {
  gsbInsertAngle(r.HorAngles, 1, r.NumHorAngles);
  r.HorAngles(r.NumHorAngles) = angle;
  gsbExpandWeb(r, 1, 0);
}
void lastPlaneFromFirst(PhotometricRecord& r) {
  for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(r.NumHorAngles, v) = r.Candela(1, v);
}

}  // namespace

void gsbExpandToValidAngles(PhotometricRecord& r) {
  if (r.PhotometricType == Photometric::TypeB) {
    const float firstV = r.VertAngles(1);
    if (firstV != 0 && firstV != -90) prependVert(r, firstV > 0 ? 0.0f : -90.0f);
    if (r.VertAngles(r.NumVertAngles) != 90) appendVert(r, 90);
    const float firstH = r.HorAngles(1);
    if (firstH != 0 && firstH != -90) prependHor(r, firstH > 0 ? 0.0f : -90.0f);
    if (r.HorAngles(r.NumHorAngles) != 90) appendHor(r, 90);
    return;
  }
  const float firstV = r.VertAngles(1);
  if (firstV != 0 && firstV != 90) prependVert(r, firstV >= 90 ? 90.0f : 0.0f);
  const float lastV = r.VertAngles(r.NumVertAngles);
  if (lastV != 90 && lastV != 180) appendVert(r, lastV >= 90 ? 180.0f : 90.0f);
  const float firstH = r.HorAngles(1);
  if (firstH != 0 && firstH != 90) prependHor(r, firstH >= 90 ? 90.0f : 0.0f);
  const float lastH = r.HorAngles(r.NumHorAngles);
  if (lastH != 90 && lastH != 180 && lastH != 360 && r.NumHorAngles > 1) {
    if (lastH != 0) {
      if (lastH < 90) {
        appendHor(r, 90);
      } else if (lastH < 180) {
        appendHor(r, 180);
      } else if (lastH < 360) {
        appendHor(r, 360);
        lastPlaneFromFirst(r);
      }
    } else {
      const float before = r.HorAngles(r.NumHorAngles - 1);
      if (before < 90) {
        r.HorAngles(r.NumHorAngles) = 90;
      } else if (before < 180) {
        r.HorAngles(r.NumHorAngles) = 180;
      } else if (before < 360) {
        r.HorAngles(r.NumHorAngles) = 360;
        lastPlaneFromFirst(r);
      }
    }
  }
}

}  // namespace modOpen
