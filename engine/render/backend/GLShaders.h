#pragma once
// GLSL 3.30 sources of the GL renderer.

namespace engine::render_backend {

// Skinning, in front of the vertex shaders that bend meshes (SKINNED and MAX_JOINTS defined before it):
// each vertex follows four joints of the palette, weighted; rigid meshes keep their model space.
inline constexpr const char* kSkinning = R"(
#if SKINNED
layout(location = 8) in vec4 aJoints;
layout(location = 9) in vec4 aWeights;
uniform mat4 uJoints[MAX_JOINTS];
mat4 Skin() {
  return aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
         aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
}
#endif
)";

// Meshes, texts and particles. Every draw is instanced: attributes 4-7 hold the model matrix, per
// instance for meshes and as constant attributes for texts and particles.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec3 uBillboardRight;  // particles: aNormal.xy spreads the corner along these
uniform vec3 uBillboardUp;
uniform vec2 uTiling;
uniform float uWorldUV;  // metres per repeat of a box mapping in world space; 0 keeps the mesh's uvs
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vDepth;  // along the view; linear, so interpolating it is exact
invariant gl_Position;  // the same depth as the depth pass gives, to the last bit
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if SKINNED
  mat4 skin = Skin();
  vec4 w = model * (skin * vec4(aPos, 1.0));
  vec3 normal = mat3(skin) * aNormal;
#else
  vec4 w = model * vec4(aPos, 1.0);
  vec3 normal = aNormal;
#endif
#if BILLBOARD
  w.xyz += uBillboardRight * aNormal.x + uBillboardUp * aNormal.y;
  vNormal = cross(uBillboardUp, uBillboardRight);
#else
  // The inverse transpose up to a positive scale, which the fragment shader normalises away: the
  // cofactors, turned by the determinant's sign for a mirroring model.
  mat3 m = mat3(model);
  vec3 c0 = cross(m[1], m[2]);
  vNormal = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * normal * sign(dot(m[0], c0));
#endif
  vWorld = w.xyz;
  if (uWorldUV > 0.0) {
    vec3 n = abs(vNormal);
    vec2 p = (n.x > n.y && n.x > n.z) ? w.zy : (n.y > n.z) ? w.xz : w.xy;
    vUV = p / uWorldUV;
  } else {
    vUV = aUV * uTiling;
  }
  // Authored colours are display colours; light works in linear ones.
  vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
  gl_Position = uViewProj * w;
  vDepth = gl_Position.w;
}
)";

// Depth alone (after kSkinning): from a light for its shadow map, and from the camera before its lit pass.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
#if SKINNED
  vec4 p = Skin() * vec4(aPos, 1.0);
#else
  vec4 p = vec4(aPos, 1.0);
#endif
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 w = model * p;
  gl_Position = uViewProj * w;
}
)";
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Surfaces wholly past the fog's end: the colour the surface shader gives them there.
inline constexpr const char* kFoggedFragment = R"(
uniform vec3 uFogColor;  // linear
out vec4 oColor;
void main() {
  oColor = vec4(EncodeSrgb(ToneCurve(uFogColor)), 1.0);
}
)";

// Shared by every picture-making shader: the tone curve and the display encoding. Linear below the knee,
// so mid tones keep the colours they were given; above it a shoulder that rolls off towards white
// and never clips.
inline constexpr const char* kToneCurve = R"(
uniform float uExposure;
vec3 ToneCurve(vec3 c) {
  c *= uExposure;
  const float k = 0.6;
  vec3 shoulder = k + (1.0 - k) * (1.0 - exp(-(c - k) / (1.0 - k)));
  return mix(c, shoulder, step(k, c));
}
// The sRGB encoding fitted with square roots, which the software rasteriser runs far faster than pow.
vec3 EncodeSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
)";

// Built per variant with these defined in front: LIT; LIGHTS (0 to 8); SHADOWED, how many of the
// leading light slots look a shadow up, with SHADOWS taps each (1, or 4 soft); NORMAL_MAP; TEXTURED
// and ROUGHNESS_MAP (0 when the material has no such picture; ROUGHNESS_MAP 2 reads it from the normal
// map's alpha); CONES (0 when no light here is a spot);
// FOG (0 off, 1 linear, 2 exponential, 3 exponential squared); BILLBOARD. The software rasteriser runs
// both sides of a branch on every pixel and every texture() as a gather, so what a draw does not use
// is left out when the program is built.
// A light is a position (w 1) or a direction towards it (w 0).
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uColor;           // linear
uniform vec3 uEmission;        // linear
uniform int uAlphaFromRed;
uniform vec3 uFogColor;        // linear
uniform vec3 uFogParams;       // linear: -1 / (end - start), end / (end - start); density
#if LIT
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform float uRoughness;
uniform float uMetallic;
#if ROUGHNESS_MAP == 1
uniform sampler2D uRoughnessMap;  // red scales the roughness
#endif
#if NORMAL_MAP
uniform sampler2D uNormalMap;
uniform float uNormalStrength;
#endif
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec4 uLightDir[LIGHTS];     // the way a spot light shines
uniform vec4 uLightColor[LIGHTS];   // linear rgb x intensity
// 1 / range squared (0: no falloff); the cone: cos of the outer angle, 1 / (cos inner - cos outer)
uniform vec4 uLightParams[LIGHTS];
#endif
#if SHADOWED > 0
// Of the shadowed light slots, in their order.
uniform sampler2DShadow uShadowAtlas;
uniform mat4 uShadowMatrix[SHADOWED];  // world to atlas uv and depth
uniform vec4 uShadowRect[SHADOWED];    // the light's tile in the atlas
uniform vec4 uShadowParams[SHADOWED];  // texel size, normal offset, depth bias
float Shadow(int s, vec3 n) {
  vec4 p = uShadowMatrix[s] * vec4(vWorld + n * uShadowParams[s].y, 1.0);
  vec3 q = p.xyz / p.w;
  vec4 r = uShadowRect[s];
  if (p.w <= 0.0 || q.x < r.x || q.y < r.y || q.x > r.z || q.y > r.w || q.z >= 1.0) return 1.0;
  float t = uShadowParams[s].x * 1.5;
  float z = q.z - uShadowParams[s].z;
  vec2 lo = r.xy + vec2(t), hi = r.zw - vec2(t);
#if SHADOWS > 1
  // Four bilinear comparisons three texels apart: an edge that fades over about four.
  float sum = texture(uShadowAtlas, vec3(clamp(q.xy + vec2(-t, -t), lo, hi), z));
  sum += texture(uShadowAtlas, vec3(clamp(q.xy + vec2(t, -t), lo, hi), z));
  sum += texture(uShadowAtlas, vec3(clamp(q.xy + vec2(-t, t), lo, hi), z));
  sum += texture(uShadowAtlas, vec3(clamp(q.xy + vec2(t, t), lo, hi), z));
  return sum * 0.25;
#else
  // One bilinear comparison: an edge that fades over a texel.
  return texture(uShadowAtlas, vec3(clamp(q.xy, lo, hi), z));
#endif
}
#endif
#endif
)";

inline constexpr const char* kSurfaceMain = R"(
out vec4 oColor;
#if LIT && LIGHTS > 0
// Light i on this pixel, through its shadow where `shadowed` (a constant: each call is inlined). NV is
// dot(n, V) unclamped; the half vector's cosines follow from L.V alone, as |L + V|^2 = 2 + 2 L.V.
vec3 LightTerm(int i, bool shadowed, vec3 n, vec3 geo, vec3 V, float NV, vec3 diffuse, vec3 f0, float shininess,
               float norm) {
  vec3 d = uLightPos[i].xyz - vWorld * uLightPos[i].w;
  float d2 = dot(d, d);
  vec3 L = d * inversesqrt(max(d2, 1e-8));
  float att = 1.0 - min(d2 * uLightParams[i].x, 1.0);
  att *= att;
#if CONES
  float cone = clamp((dot(-L, uLightDir[i].xyz) - uLightParams[i].y) * uLightParams[i].z, 0.0, 1.0);
  att *= cone * cone * (3.0 - 2.0 * cone);
#endif
  float NL = max(dot(n, L), 0.0);
#if NORMAL_MAP
  NL *= step(0.0, dot(geo, L));  // the bumps do not light what faces away
#endif
#if SHADOWED > 0
  if (shadowed) att *= Shadow(min(i, SHADOWED - 1), geo);  // a constant: the branch folds away
#endif
  float LV = dot(L, V);
  float ih = inversesqrt(max(2.0 + 2.0 * LV, 1e-8));
  float spec = pow(max((dot(n, L) + NV) * ih, 0.0), shininess) * norm;
  float h = 1.0 - max((1.0 + LV) * ih, 0.0), h2 = h * h;
  vec3 F = f0 + (1.0 - f0) * (h2 * h2 * h);
  return uLightColor[i].rgb * (att * NL) * (diffuse + F * spec);
}
#endif
void main() {
#if TEXTURED
  vec4 t = texture(uTex, vUV);
  if (uAlphaFromRed == 1) t = vec4(1.0, 1.0, 1.0, t.r);  // a glyph's coverage, as it is
  // The picture's display colours to linear ones: the sRGB curve to within half a percent.
  t.rgb *= t.rgb * (t.rgb * 0.305306011 + 0.682171111) + 0.012522878;
  vec4 base = uColor * t * vColor;
#else
  vec4 base = uColor * vColor;  // white, which the curve keeps white
#endif
#if LIT
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 geo = n;
#if NORMAL_MAP
  // The tangent frame from screen derivatives: no tangents needed in the mesh.
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(vUV), duv2 = dFdy(vUV);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
  float inv = inversesqrt(max(max(dot(T, T), dot(B, B)), 1e-20));
  vec4 nt = texture(uNormalMap, vUV);  // with ROUGHNESS_MAP 2, the roughness map's red in alpha
  vec3 tn = nt.xyz * 2.0 - 1.0;
  tn.xy *= uNormalStrength;
  n = normalize(mat3(T * inv, B * inv, n) * tn);
#endif
#if ROUGHNESS_MAP == 2
  float rough = clamp(uRoughness * nt.a, 0.05, 1.0);
#elif ROUGHNESS_MAP == 1
  float rough = clamp(uRoughness * texture(uRoughnessMap, vUV).r, 0.05, 1.0);
#else
  float rough = clamp(uRoughness, 0.05, 1.0);
#endif
  float a2 = rough * rough * rough * rough;
  float shininess = clamp(2.0 / a2 - 2.0, 1.0, 4096.0);
  float norm = (shininess + 8.0) / 25.1327;
  vec3 diffuse = base.rgb * (1.0 - uMetallic);
  vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);
  vec3 V = normalize(uCameraPos - vWorld);
  float NVr = dot(n, V), NV = max(NVr, 0.0);
  float m = 1.0 - NV, m2 = m * m;
  vec3 fresnelV = f0 + (1.0 - f0) * (m2 * m2 * m) * (1.0 - rough);
  // The ambient light: diffuse plus a dim sheen that makes smooth and wet surfaces read as such.
  vec3 c = uAmbient * (diffuse + fresnelV * (1.0 - rough) * 0.5);
  // The slots written out rather than looped over: with constant indices each light's uniforms are plain
  // loads, where an index the compiler does not see through makes the software rasteriser gather them
  // pixel by pixel. The shadowed slots lead.
#define LIGHT(i) c += LightTerm(i, i < SHADOWED, n, geo, V, NVr, diffuse, f0, shininess, norm)
#if LIGHTS > 0
  LIGHT(0);
#endif
#if LIGHTS > 1
  LIGHT(1);
#endif
#if LIGHTS > 2
  LIGHT(2);
#endif
#if LIGHTS > 3
  LIGHT(3);
#endif
#if LIGHTS > 4
  LIGHT(4);
#endif
#if LIGHTS > 5
  LIGHT(5);
#endif
#if LIGHTS > 6
  LIGHT(6);
#endif
#if LIGHTS > 7
  LIGHT(7);
#endif
  c += uEmission;
#else
  vec3 c = base.rgb + uEmission;
#endif
#if FOG
  float d = vDepth;
#if FOG == 1
  float f = clamp(d * uFogParams.x + uFogParams.y, 0.0, 1.0);
#elif FOG == 2
  float f = exp(-uFogParams.z * d);
#else
  float f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
#endif
  c = mix(uFogColor, c, f);
#endif
  oColor = vec4(EncodeSrgb(ToneCurve(c)), base.a);
}
)";

// The sky's triangle carries the view direction of its corners; directions on the far plane are linear
// across the screen, so the interpolated one is exact.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;  // of the view without its translation
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 q = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = q.xyz / q.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The procedural sky: a horizon-to-zenith gradient from the tint over a ground colour; SkyMode 1 adds
// the sun disk where the main directional light comes from.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec4 uTint;
uniform vec4 uGround;
uniform float uSkyExposure;
uniform int uMode;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec2 uSunEdge;  // cosines of the angles where the disk's edge ends and starts
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  float h = d.y;
  vec3 horizon = mix(uTint.rgb, vec3(1.0), 0.3);
  vec3 zenith = uTint.rgb * 0.45 + vec3(0.02, 0.05, 0.12);
  vec3 c = mix(horizon, zenith, sqrt(clamp(h, 0.0, 1.0)));
  c = mix(c, uGround.rgb, clamp(-h * 16.0, 0.0, 1.0));
  // The gradient is laid out in display colours: to linear ones by the sRGB curve's fit.
  c *= uSkyExposure;
  c *= c * (c * 0.305306011 + 0.682171111) + 0.012522878;
  if (uMode == 1) {
    float s = dot(d, uToSun);
    float disk = smoothstep(uSunEdge.x, uSunEdge.y, s);
    float g = max(s, 0.0), g2 = g * g, g4 = g2 * g2, g8 = g4 * g4, g16 = g8 * g8;
    c += uSunColor * (disk * 4.0 + g16 * g16 * g16 * 0.35);  // a glow falling off as the 48th power
  }
  oColor = vec4(EncodeSrgb(ToneCurve(c)), 1.0);
}
)";

// The screen as two triangles, corners in the order DrawScreenQuad draws them: the software rasteriser
// finds the rectangle and copies a plain picture through it without running a shader per pixel.
inline constexpr const char* kScreenQuadVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0),
                                  vec2(1.0, 1.0), vec2(-1.0, 1.0));
  vec2 p = corners[gl_VertexID];
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The picture as it is, scaled: nothing more, or the fast copy no longer applies.
inline constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
out vec4 oColor;
void main() {
  oColor = texture(uScene, vUV);
}
)";

inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform float uContrast;
uniform float uSaturation;
uniform vec4 uTint;
uniform float uVignette;
uniform vec4 uVignetteColor;
uniform float uAspect;
out vec4 oColor;
void main() {
  vec3 c = texture(uScene, vUV).rgb;
  c = (c - 0.5) * uContrast + 0.5;
  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(l), c, uSaturation) * uTint.rgb;
  vec2 q = (vUV - 0.5) * vec2(uAspect, 1.0);
  float r = length(q) / length(vec2(uAspect, 1.0) * 0.5);
  c = mix(c, uVignetteColor.rgb, smoothstep(0.45, 1.0, r) * clamp(uVignette, 0.0, 1.0));
  oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// The interface: pixels with the origin top left.
inline constexpr const char* kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The interface's three kinds of pixel, each as little work as it can be (the software rasteriser runs
// a shader per pixel of every rectangle): colours arrive with their alpha multiplied in.
inline constexpr const char* kCanvasSolidFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

// A glyph's coverage from the atlas, drawn at the size it was rasterised, so never minified.
inline constexpr const char* kCanvasGlyphFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  oColor = vColor * texture(uTex, vUV).r;
}
)";

// A picture with its own alpha, tinted.
inline constexpr const char* kCanvasImageFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUV);
  oColor = vec4(vColor.rgb * t.rgb * t.a, vColor.a * t.a);
}
)";

}  // namespace engine::render_backend
