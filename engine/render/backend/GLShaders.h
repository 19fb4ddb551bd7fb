#pragma once
// GLSL 3.30 sources of the GL renderer.

namespace engine::render_backend {

// Meshes, texts and particles: lit (forward, up to 8 lights) or unlit, with linear or exponential fog.
inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vDepth;  // along the view; linear, so interpolating it is exact
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * w;
  vDepth = gl_Position.w;
}
)";

// Compiled once per light set-up: LIT, DIR_LIGHTS, POINT_LIGHTS and SPOT_LIGHTS are defined in front
// (the software rasteriser runs loops of constant length far faster than loops over a uniform count).
// Lights come in that order in the arrays.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uAlphaFromRed;
uniform int uFogMode;          // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;       // start, end, density
#if LIT
uniform vec3 uAmbient;
uniform vec4 uLightPos[8];     // xyz position
uniform vec4 uLightDir[8];     // xyz direction the light shines along
uniform vec4 uLightColor[8];   // rgb colour x intensity
uniform vec4 uLightParams[8];  // range, cos of the outer cone, cos of the inner cone
float Falloff(int i, out vec3 L) {
  vec3 d = uLightPos[i].xyz - vWorld;
  float dist = length(d);
  L = d / max(dist, 1e-4);
  float x = min(dist / uLightParams[i].x, 1.0);
  float a = 1.0 - x * x;
  return a * a;
}
#endif
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUV);
  if (uAlphaFromRed == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 base = uColor * t * vColor;
#if LIT
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < DIR_LIGHTS; ++i) light += uLightColor[i].rgb * max(dot(n, -uLightDir[i].xyz), 0.0);
  for (int i = DIR_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS; ++i) {
    vec3 L;
    float a = Falloff(i, L);
    light += uLightColor[i].rgb * (max(dot(n, L), 0.0) * a);
  }
  for (int i = DIR_LIGHTS + POINT_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS + SPOT_LIGHTS; ++i) {
    vec3 L;
    float a = Falloff(i, L) * smoothstep(uLightParams[i].y, uLightParams[i].z, dot(-L, uLightDir[i].xyz));
    light += uLightColor[i].rgb * (max(dot(n, L), 0.0) * a);
  }
  vec3 c = base.rgb * light + uEmission;
#else
  vec3 c = base.rgb + uEmission;
#endif
  if (uFogMode != 0) {
    float d = vDepth;
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    c = mix(uFogColor, c, f);
  }
  oColor = vec4(c, base.a);
}
)";

// A triangle over the whole screen, at the far plane.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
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
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec4 uTint;
uniform vec4 uGround;
uniform float uExposure;
uniform int uMode;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  float h = d.y;
  vec3 horizon = mix(uTint.rgb, vec3(1.0), 0.3);
  vec3 zenith = uTint.rgb * 0.45 + vec3(0.02, 0.05, 0.12);
  vec3 c = mix(horizon, zenith, sqrt(clamp(h, 0.0, 1.0)));
  c = mix(c, uGround.rgb, clamp(-h * 16.0, 0.0, 1.0));
  if (uMode == 1) {
    float s = dot(d, uToSun);
    float a = acos(clamp(s, -1.0, 1.0));
    float disk = 1.0 - smoothstep(uSunSize * 0.5, uSunSize * 0.6, a);
    c += uSunColor * (disk * 4.0 + pow(max(s, 0.0), 48.0) * 0.35);
  }
  oColor = vec4(c * uExposure, 1.0);
}
)";

inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec4 uTint;
uniform float uVignette;
uniform vec4 uVignetteColor;
uniform float uAspect;
out vec4 oColor;
void main() {
  vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb * uExposure;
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

inline constexpr const char* kCanvasFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaFromRed;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUV);
  if (uAlphaFromRed == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  oColor = vColor * t;
}
)";

}  // namespace engine::render_backend
