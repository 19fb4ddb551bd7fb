#pragma once
// Exact ray tests against the collider shapes. Shared by the ray query and Collider::Raycast.
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Math.h"

namespace engine::physics_backend {

// 1/d per axis for slab tests: a zero component becomes a huge finite slope, so boundary cases give 0
// and never NaN.
inline Vector3 SafeInverse(const Vector3& d) {
  Vector3 r;
  for (int i = 0; i < 3; ++i) {
    const float inv = d[i] != 0 ? 1.0f / d[i] : 1e30f;
    r[i] = std::clamp(inv, -1e30f, 1e30f);
  }
  return r;
}

// Entry distance of a ray (origin o, inverse direction inv) into an axis-aligned box, if it enters
// before tmax. Bounds as three floats each, so tree nodes of any kind can use it.
inline bool RayEntersBox(const Vector3& o, const Vector3& inv, const float* mn, const float* mx, float tmax,
                         float& tEnter) {
  float t0 = 0, t1 = tmax;
  for (int i = 0; i < 3; ++i) {
    float a = (mn[i] - o[i]) * inv[i], b = (mx[i] - o[i]) * inv[i];
    if (a > b) std::swap(a, b);
    t0 = a > t0 ? a : t0;
    t1 = b < t1 ? b : t1;
  }
  tEnter = t0;
  return t0 <= t1;
}

// A ray as the slab tests of tree nodes read it. Enters() reads each bound as four floats (the fourth
// is not looked at, but must be there to read): for nodes that keep a word after each corner, where
// the test runs on all three axes at once.
struct SlabRay {
  SlabRay(const Vector3& origin, const Vector3& dir) : o(origin), inv(SafeInverse(dir)) {
#if defined(__SSE2__)
    o4 = _mm_setr_ps(o.x, o.y, o.z, 0);
    inv4 = _mm_setr_ps(inv.x, inv.y, inv.z, 0);
#endif
  }
  bool Enters(const float* mn, const float* mx, float tmax, float& tEnter) const {
#if defined(__SSE2__)
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(mn), o4), inv4);
    const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(mx), o4), inv4);
    // The fourth lane: 0 for the entry (a ray starts at 0), tmax for the exit.
    __m128 lo = _mm_and_ps(_mm_min_ps(a, b), xyz);
    __m128 hi = _mm_or_ps(_mm_and_ps(_mm_max_ps(a, b), xyz), _mm_andnot_ps(xyz, _mm_set1_ps(tmax)));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
    tEnter = _mm_cvtss_f32(lo);
    return tEnter <= _mm_cvtss_f32(hi);
#else
    return RayEntersBox(o, inv, mn, mx, tmax, tEnter);
#endif
  }
  Vector3 o, inv;
#if defined(__SSE2__)
  __m128 o4, inv4;  // the same in four lanes, the last one unused
#endif
};

#if defined(__SSE2__)
// Four rays as the slab tests read them, a ray a lane.
struct SlabPacket {
  // Lanes at or past `count` are left zero; give them a negative `best` so they enter nothing.
  SlabPacket(const Vector3* origins, const Vector3* directions, int count) {
    alignas(16) float o[3][4] = {}, v[3][4] = {};
    for (int i = 0; i < count && i < 4; ++i) {
      const Vector3 inv = SafeInverse(directions[i]);
      for (int a = 0; a < 3; ++a) {
        o[a][i] = origins[i][a];
        v[a][i] = inv[a];
      }
    }
    ox = _mm_load_ps(o[0]), oy = _mm_load_ps(o[1]), oz = _mm_load_ps(o[2]);
    ix = _mm_load_ps(v[0]), iy = _mm_load_ps(v[1]), iz = _mm_load_ps(v[2]);
  }
  // Entry distances of the four rays into the box (SlabRay's test lane by lane, the same arithmetic),
  // and the mask of the lanes that enter it before their `best`.
  int Enters(const float* mn, const float* mx, __m128 best, __m128& tEnter) const {
    const __m128 ax = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mn[0]), ox), ix);
    const __m128 bx = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mx[0]), ox), ix);
    const __m128 ay = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mn[1]), oy), iy);
    const __m128 by = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mx[1]), oy), iy);
    const __m128 az = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mn[2]), oz), iz);
    const __m128 bz = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mx[2]), oz), iz);
    const __m128 lo = _mm_max_ps(_mm_max_ps(_mm_setzero_ps(), _mm_min_ps(ax, bx)),
                                 _mm_max_ps(_mm_min_ps(ay, by), _mm_min_ps(az, bz)));
    const __m128 hi =
        _mm_min_ps(_mm_min_ps(best, _mm_max_ps(ax, bx)), _mm_min_ps(_mm_max_ps(ay, by), _mm_max_ps(az, bz)));
    tEnter = lo;
    return _mm_movemask_ps(_mm_cmple_ps(lo, hi));
  }
  __m128 ox, oy, oz, ix, iy, iz;
};

// The nearest entry among the lanes in `mask` (not empty): what orders a node against its sibling.
inline float NearestLane(__m128 t, int mask) {
  alignas(16) float v[4];
  _mm_store_ps(v, t);
  float k = v[__builtin_ctz(unsigned(mask))];
  for (int i = 0; i < 4; ++i)
    if (mask >> i & 1) k = std::min(k, v[i]);
  return k;
}
#endif

// d unit length in the functions below. A ray that starts inside a solid shape does not hit it.

// Box centred at the origin of its own frame with half extents h.
inline bool RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h, float tmax, float& tOut,
                        Vector3& nOut) {
  constexpr float kParallel = 1e-7f;
  float tEnter = -INFINITY, tExit = INFINITY;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      // Running along this slab: inside it (boundary included) or never.
      const float slack = 1e-6f * std::max(1.0f, h[i]);
      if (o[i] < -h[i] - slack || o[i] > h[i] + slack) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float a = (-h[i] - o[i]) * inv, b = (h[i] - o[i]) * inv;
    if (a > b) std::swap(a, b);
    if (a > tEnter) {
      tEnter = a;
      axis = i;
      sign = d[i] > 0 ? -1.0f : 1.0f;
    }
    tExit = std::min(tExit, b);
  }
  // Grazing an edge or a corner makes tEnter == tExit up to rounding; those count as hits.
  if (axis < 0 || tEnter > tExit + 1e-6f * std::max(1.0f, std::fabs(tExit))) return false;
  if (tEnter < 0 || tEnter > tmax) return false;  // behind, inside, or too far
  tOut = tEnter;
  nOut = Vector3(0);
  nOut[axis] = sign;
  return true;
}

// Starts a far ray near the shape (at most `reach` from centre c) so the quadratics below do not lose
// their digits to cancellation; returns the distance skipped.
inline float Approach(const Vector3& o, const Vector3& d, const Vector3& c, float reach) {
  return std::max(0.0f, glm::dot(c - o, d) - reach);
}

inline bool RaySphere(const Vector3& o0, const Vector3& d, const Vector3& c, float r, float tmax, float& tOut,
                      Vector3& nOut) {
  const float skip = Approach(o0, d, c, 2 * r);
  const Vector3 o = o0 + d * skip;
  const Vector3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  if (cc < 0) return false;  // starts inside
  if (b > 0) return false;   // outside and going away
  float disc = b * b - cc;
  if (disc < 0) {
    if (disc < -1e-6f * r * r) return false;
    disc = 0;  // tangent, lost to rounding
  }
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t + skip > tmax) return false;
  tOut = t + skip;
  nOut = (m + d * t) / r;
  return true;
}

// Capsule around the segment a-b.
inline bool RayCapsule(const Vector3& o0, const Vector3& d, const Vector3& a, const Vector3& b, float r,
                       float tmax, float& tOut, Vector3& nOut) {
  const float skip = Approach(o0, d, (a + b) * 0.5f, glm::length(b - a) * 0.5f + 2 * r);
  const Vector3 o = o0 + d * skip;
  tmax -= skip;
  const Vector3 ba = b - a, oa = o - a;
  const float baba = glm::dot(ba, ba);
  // Starting inside: distance from the origin to the segment below the radius.
  {
    const float s = baba > 0 ? std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f) : 0.0f;
    const Vector3 q = oa - ba * s;
    if (glm::dot(q, q) < r * r) return false;
  }
  float best = INFINITY;
  Vector3 bestN(0);
  if (baba > 0) {
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
                oaoa = glm::dot(oa, oa);
    const float A = baba - bard * bard;
    const float B = baba * rdoa - baoa * bard;
    const float C = baba * oaoa - baoa * baoa - r * r * baba;
    if (A > 1e-9f * baba) {
      float h = B * B - A * C;
      if (h < 0 && h > -1e-6f * std::fabs(B * B)) h = 0;
      if (h >= 0) {
        const float t = (-B - std::sqrt(h)) / A;
        const float y = baoa + t * bard;
        if (t >= 0 && y >= 0 && y <= baba) {
          best = t;
          bestN = (oa + d * t - ba * (y / baba)) / r;
        }
      }
    }
  }
  float t;
  Vector3 n;
  if (RaySphere(o, d, a, r, tmax, t, n) && t < best) best = t, bestN = n;
  if (baba > 0 && RaySphere(o, d, b, r, tmax, t, n) && t < best) best = t, bestN = n;
  if (!(best <= tmax)) return false;
  tOut = best + skip;
  nOut = bestN;
  return true;
}

}  // namespace engine::physics_backend
