#pragma once
// Inside the component: PhotometricWeb::Intensity in two halves, for loops that hold one angle
// while the other runs. Placing an angle among the web's angles is most of a lookup; a place
// found once serves every lookup along it, with the very numbers Intensity gives. Likewise
// IntensityToward in two halves, for directions that are the same for every web: their angles
// are worked out once and serve every web of that type, and their places among a web's angles
// once and serve every web of those angles.
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <vector>

#include "photocalc/PhotometricWeb.h"

namespace photocalc {

// An angle in degrees brought into the turn from 0 to 360.
inline double Wrap360(double a) {
  // fmod returns a itself within a turn (it is exact): the angles of atan2 need no division.
  if (a > -360.0 && a < 360.0) return a < 0 ? a + 360.0 : a;
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

// Sine and cosine of an angle in degrees, exact at whole multiples of 90 (the ones DirectionC,
// DirectionB and DirectionA use).
double SinDeg(double degrees);
double CosDeg(double degrees);

// DirectionC(c, g) and DirectionB(h, v) from their angles' sines and cosines, for loops that take
// each angle's once.
inline Vec3 DirectionCFrom(double sinC, double cosC, double sinG, double cosG) {
  return {sinG * cosC, sinG * sinC, -cosG};
}
inline Vec3 DirectionBFrom(double sinH, double cosH, double sinV, double cosV) {
  return {cosH * sinV, sinH, -cosH * cosV};
}

// A horizontal angle's place: the candela there is plane a's times (1 - t) plus plane b's times t.
struct HorPlace {
  bool single = false;  // one plane: that plane's candela
  std::size_t a = 0, b = 0;
  double t = 0;
};

// A vertical angle's place: between the web's angles i and i + 1, at t.
struct VertPlace {
  bool outside = false;  // beyond the measured vertical range: no light
  std::size_t i = 0;
  double t = 0;
};

// The symmetry a type C web's horizontal angles stand for, by their first and last plane.
enum class CSymmetry { Rotational, Quadrant, Bilateral0180, Bilateral90270, Full, Periodic };
CSymmetry SymmetryOf(const std::vector<double>& hor);

HorPlace PlaceHor(const PhotometricWeb& web, double horAngle);
// The same for a web whose symmetry the caller has (SymmetryOf(web.hor)), for loops over one web.
HorPlace PlaceHor(const PhotometricWeb& web, CSymmetry sym, double horAngle);
// The same place, its planes looked for first at the pair *near (that of a nearby angle's place,
// as along a row of points), which is then set to this place's.
HorPlace PlaceHor(const PhotometricWeb& web, CSymmetry sym, double horAngle, std::size_t* near);
VertPlace PlaceVert(const PhotometricWeb& web, double vertAngle);
// The candela at two places of a web that is not empty (0 outside the vertical range):
// web.Intensity(h, v) is IntensityAt(web, PlaceHor(web, h), PlaceVert(web, v)). Inline, as the
// innermost step of the lumen loops.
inline double IntensityAt(const PhotometricWeb& web, const HorPlace& h, const VertPlace& v) {
  if (v.outside) return 0.0;
  auto atPlane = [&](std::size_t ih) {
    const auto& row = web.cd[ih];
    if (web.vert.size() == 1) return row[0];
    return row[v.i] * (1.0 - v.t) + row[v.i + 1] * v.t;
  };
  if (h.single) return atPlane(0);
  return atPlane(h.a) * (1.0 - h.t) + atPlane(h.b) * h.t;
}

// A direction's horizontal and vertical angles in the frame of one web type.
struct TypeAngles {
  double h = 0, v = 0;
};

// A direction's place among a web's angles, kept small (the places of many directions are kept).
struct WebPlace {
  static constexpr std::uint32_t kNone = 0xffffffffu;
  double th = 0, tv = 0;        // the HorPlace's and the VertPlace's t
  std::uint32_t a = 0, i = 0;   // a kNone: one plane; i kNone: no light that way
};

// web.IntensityToward(d) is IntensityAt(web, PlaceOf(web, AnglesOf(web.type, d))).
TypeAngles AnglesOf(int type, const Vec3& dir);
WebPlace PlaceOf(const PhotometricWeb& web, const TypeAngles& a);
inline double IntensityAt(const PhotometricWeb& web, const WebPlace& p) {
  if (p.i == WebPlace::kNone) return 0.0;
  HorPlace h;
  h.single = p.a == WebPlace::kNone;
  if (!h.single) {
    h.a = p.a;
    h.b = h.a + 1 == web.hor.size() ? 0 : h.a + 1;  // past the last plane only between it and the first
    h.t = p.th;
  }
  VertPlace v;
  v.i = p.i;
  v.t = p.tv;
  return IntensityAt(web, h, v);
}

// The places of directions that are the same for every web of an angle set (a web's type and
// angles), kept for the last few sets: turning a direction into angles and placing them is most
// of a lookup. A set's places are held in parts (a row of directions, a cell's points), each
// filled by one pass of a loop at its first use, as long as the places and part slots the cache
// holds stay within its bound (a narrow beam split finely over a wide field would hold hundreds of
// megabytes); a part beyond it is looked up each time, to the same candela. The set used longest
// ago makes way for a new one, and gives its room back. Sets are chosen and parts made by the
// calling thread; the passes of one loop may then each fill their own parts.
class KeptPlaces {
 public:
  using Part = std::vector<WebPlace>;
  static constexpr std::size_t kKeptSets = 3;
  // A place and a part's slot are 24 bytes each: 24 MB.
  static constexpr long kMostPlaces = 1L << 20;

  explicit KeptPlaces(long mostPlaces = kMostPlaces) : room_(mostPlaces), most_(mostPlaces) {}
  KeptPlaces(const KeptPlaces&) = delete;
  KeptPlaces& operator=(const KeptPlaces&) = delete;

  class Parts {
   public:
    std::size_t size() const { return parts_.size(); }
    Part& operator[](std::size_t k) { return parts_[k]; }
    // Gives part k, while it is empty, room for n places (reserved) where they fit; by any pass.
    bool Take(std::size_t k, std::size_t n) {
      if (!parts_[k].empty() || taken_[k] != 0) return false;
      if (room_->fetch_sub(long(n)) < long(n)) {
        room_->fetch_add(long(n));
        return false;
      }
      taken_[k] = n;
      parts_[k].reserve(n);
      return true;
    }
    // The places part k has room for.
    std::size_t Room(std::size_t k) const { return taken_[k]; }

   private:
    friend class KeptPlaces;
    std::vector<Part> parts_;
    std::vector<std::size_t> taken_;  // the room each part took
    std::atomic<long>* room_ = nullptr;
  };

  class Set {
   public:
    // The parts of one kind (a loop's own number for its parts), `count` of them; none where their
    // slots do not fit. A kind asked for with more parts than it has gets the others added.
    Parts* PartsOf(int kind, std::size_t count) {
      Parts& p = byKind_[kind];
      p.room_ = room_;
      if (p.parts_.size() < count) {
        const long more = long(count - p.parts_.size());
        if (room_->load() < more) return nullptr;
        *room_ -= more;
        p.parts_.resize(count);
        p.taken_.resize(count);
      }
      return &p;
    }

   private:
    friend class KeptPlaces;
    int type_ = 0;
    std::vector<double> hor_, vert_;
    std::map<int, Parts> byKind_;
    std::atomic<long>* room_ = nullptr;
  };

  // The set of web's angles, made the set in use. A set that is new is made, and given (now) or
  // kept for the next time the angles come (next: a web whose angles no other shares pays for no
  // tables).
  enum class NewSet { Now, Next };
  Set* SetOf(const PhotometricWeb& web, NewSet give) {
    auto it = sets_.begin();
    while (it != sets_.end() && !(it->type_ == web.type && it->hor_ == web.hor && it->vert_ == web.vert)) ++it;
    if (it != sets_.end()) {
      sets_.splice(sets_.begin(), sets_, it);
      return &sets_.front();
    }
    if (sets_.size() == kKeptSets) drop(std::prev(sets_.end()));
    sets_.emplace_front();
    Set& made = sets_.front();
    made.type_ = web.type, made.hor_ = web.hor, made.vert_ = web.vert, made.room_ = &room_;
    return give == NewSet::Now ? &made : nullptr;
  }
  // The places and slots held, at most the bound.
  long Held() const { return most_ - room_.load(); }
  // Frees every set.
  void Clear() {
    while (!sets_.empty()) drop(sets_.begin());
  }

 private:
  void drop(std::list<Set>::iterator it) {
    for (auto& [kind, kept] : it->byKind_) {
      room_ += long(kept.parts_.size());
      for (std::size_t taken : kept.taken_) room_ += long(taken);
    }
    sets_.erase(it);
  }
  std::list<Set> sets_;  // the one in use first
  std::atomic<long> room_;
  long most_;
};

// Directions that are the same for every web (a calculation's fixed cells), in rows of the same
// length, each row's directions taken in order from 0. From the second loop over them on, their
// angles in each web type are kept, and so are their places among the angles of the last few
// webs' angle sets (KeptPlaces; webs taken in turn, as three compared files are, each find
// theirs). Rows are made and a web's set chosen by the calling thread (Reserve, UseSetsOf); the
// passes of one loop may then each fill their own rows.
class FixedDirections {
 public:
  void Reserve(std::size_t rows, std::size_t perRow) {
    perRow_ = perRow;
    for (auto& byType : rows_)
      if (byType.size() < rows) byType.resize(rows);
    if (places_) places_ = set_->PartsOf(0, rows);
  }
  // Makes the places among web's angle sets the ones that Toward fills and reads. The first loop
  // over these directions keeps nothing: a process that calculates once (a tool showing its first
  // figures) pays for its own lookups only, not for tables that no later loop reads.
  void UseSetsOf(const PhotometricWeb& web) {
    keep_ = used_;
    used_ = true;
    places_ = nullptr;
    if (!keep_) return;
    set_ = kept_.SetOf(web, KeptPlaces::NewSet::Now);
    places_ = set_->PartsOf(0, rows_[0].size());
  }
  // web.IntensityToward(direction k of the row), for the web of the last UseSetsOf; direction()
  // gives the direction when its angles are not known yet.
  template <class Direction>
  double Toward(const PhotometricWeb& web, std::size_t row, std::size_t k, Direction&& direction) {
    if (!keep_) return IntensityAt(web, PlaceOf(web, AnglesOf(web.type, direction())));
    KeptPlaces::Part* places = places_ ? &(*places_)[row] : nullptr;
    if (places && k < places->size()) return IntensityAt(web, (*places)[k]);
    std::vector<TypeAngles>& angles = rows_[web.type == TypeB ? 1 : web.type == TypeA ? 2 : 0][row];
    const TypeAngles a = k < angles.size() ? angles[k] : AnglesOf(web.type, direction());
    if (k == angles.size()) Keep(angles, a);
    const WebPlace p = PlaceOf(web, a);
    // A row's places are kept from its first direction on, where the cache has room for them.
    if (places && k == places->size() && (k > 0 || places_->Take(row, perRow_)) && k < places_->Room(row))
      places->push_back(p);
    return IntensityAt(web, p);
  }
  // The places kept (and their parts' slots).
  long KeptPlacesHeld() const { return kept_.Held(); }

 private:
  // A row is given its whole length at once: growing thousands of rows step by step in several
  // threads costs more than the lookups they save.
  template <class T>
  void Keep(std::vector<T>& row, const T& value) {
    if (row.empty()) row.reserve(perRow_);
    row.push_back(value);
  }

  std::size_t perRow_ = 0;
  std::vector<std::vector<TypeAngles>> rows_[3];  // type C, B, A
  KeptPlaces kept_;
  KeptPlaces::Set* set_ = nullptr;                // of the last UseSetsOf
  KeptPlaces::Parts* places_ = nullptr;           // its rows' places; none where they did not fit
  bool used_ = false, keep_ = false;              // a loop has run over them; the later ones keep
};

}  // namespace photocalc
