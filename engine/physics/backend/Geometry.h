#pragma once
// Exact ray tests against the collider shapes. Shared by the ray query and Collider::Raycast.
#include <algorithm>
#include <cmath>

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
