#pragma once

namespace platform::shaders {

// GLSL bodies shared by OpenGL 3.3 core and OpenGL ES 3.0; the renderer puts the version line
// (and, for ES, the precision lines) in front.

// The frame's constants, one uniform block the lit shaders share (std140): the camera, the
// shadow map's matrix, ambient light, fog and the lights. Lights: position.w is the type (0
// directional, 1 point, 2 spot); direction is where the light shines, direction.w its range in
// metres; colour is premultiplied by intensity; cone holds the cosines of the outer and inner
// spot half angles. fog is the fog colour with its density in w.
inline constexpr const char* FRAME_BLOCK = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    mat4 uShadowMatrix;
    vec4 uAmbient;
    vec4 uCameraPos;
    vec4 uFog;
    highp ivec4 uLightInfo; // light count, the shadow light's index, soft shadows
    vec4 uShadowTexel;
    vec4 uLightPosition[8];
    vec4 uLightDirection[8];
    vec4 uLightColor[8];
    vec4 uLightCone[8];
};
)";

// Meshes are drawn instanced: each instance carries its model and normal matrices, its colour,
// and its emissive colour with 1 in w when it is textured. Both lit shaders follow FRAME_BLOCK.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmissive;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
flat out vec4 vColor;
flat out vec4 vEmissive;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vShadow = uShadowMatrix * world;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LIT_FRAGMENT = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
flat in vec4 vColor;
flat in vec4 vEmissive;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

float ShadowFactor() {
    if (vShadow.w <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0015;
    float s = 0.0;
    if (uLightInfo.z != 0) {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                s += texture(uShadowMap, p + vec3(float(x) * 1.5 * uShadowTexel.x, float(y) * 1.5 * uShadowTexel.x, 0.0));
        return s / 9.0;
    }
    s += texture(uShadowMap, p + vec3(-uShadowTexel.x, -uShadowTexel.x, 0.0));
    s += texture(uShadowMap, p + vec3(uShadowTexel.x, -uShadowTexel.x, 0.0));
    s += texture(uShadowMap, p + vec3(-uShadowTexel.x, uShadowTexel.x, 0.0));
    s += texture(uShadowMap, p + vec3(uShadowTexel.x, uShadowTexel.x, 0.0));
    return s * 0.25;
}

void main() {
    vec4 base = vColor;
    if (vEmissive.w > 0.5) base *= texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPos.xyz - vWorld);
    vec3 light = uAmbient.rgb;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightInfo.x) break;
        vec3 L;
        float attenuation = 1.0;
        if (uLightPosition[i].w < 0.5) {
            L = -uLightDirection[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = max(length(d), 1e-4);
            L = d / dist;
            float x = dist / max(uLightDirection[i].w, 1e-3);
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            // A spot's beam is focused: it carries further into its range than a bare bulb.
            float falloff = uLightPosition[i].w > 1.5 ? 4.0 : 25.0;
            attenuation = window * window / (1.0 + falloff * x * x);
            if (uLightPosition[i].w > 1.5) {
                float cone = smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-L, uLightDirection[i].xyz));
                attenuation *= cone * cone;
            }
        }
        if (attenuation <= 0.0) continue;
        float diffuse = max(dot(n, L), 0.0);
        if (diffuse <= 0.0) continue;
        if (i == uLightInfo.y) attenuation *= ShadowFactor();
        vec3 h = normalize(L + toEye);
        float specular = pow(max(dot(n, h), 0.0), 32.0) * 0.2;
        light += uLightColor[i].rgb * attenuation * (diffuse + specular);
    }
    vec3 color = base.rgb * light + vEmissive.rgb;
    float dist = length(uCameraPos.xyz - vWorld);
    float f = uFog.w * dist;
    color = mix(uFog.rgb, color, exp(-f * f));
    fragColor = vec4(color, base.a);
}
)";

inline constexpr const char* DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* DEPTH_FRAGMENT = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A flat colour, each instance shifted on screen by its uOffset (clip units): outlines.
inline constexpr const char* FLAT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uOffset[8];
void main() {
    vec4 p = uViewProj * (uModel * vec4(aPosition, 1.0));
    p.xy += uOffset[gl_InstanceID] * p.w;
    gl_Position = p;
}
)";

inline constexpr const char* FLAT_FRAGMENT = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Camera-facing quads built on the CPU in world space: lines and particles. Unlit, fogged.
inline constexpr const char* BILLBOARD_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* BILLBOARD_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float f = uFogDensity * length(uCameraPos - vWorld);
    fragColor = vec4(mix(uFogColor, c.rgb, exp(-f * f)), c.a);
}
)";

inline constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// One triangle over the whole viewport, sampling the off-screen 3D picture.
inline constexpr const char* PRESENT_VERTEX = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* PRESENT_FRAGMENT = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uGamma; // 1 / the player's brightness: below 1 lifts the darks
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(pow(texture(uTexture, vUv).rgb, vec3(uGamma)), 1.0); }
)";

} // namespace platform::shaders
