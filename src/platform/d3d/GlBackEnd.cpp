// The OpenGL 3.3 core back end of the device stand-in. Every GL call runs on
// the thread that made the context; resources made or freed elsewhere are
// realised or dropped there on next use.
//
// Conventions: clip control puts the upper-left origin and a 0..1 depth range
// in place, so that row 0 of every target and texture is the top row, as the
// engine's images are; Present flips when it copies to the window. Pixel
// centres are moved by half a pixel through the vertex shader's half-pixel
// uniform (see ShaderCode.h).
#include "platform/DriverFpuScope.h"
#include "platform/d3d/DeviceCore.h"
#include "platform/win/DebugOutput.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

namespace plat::d3d {

namespace {

struct SGlFormat
{
    D3DFORMAT format;
    GLenum internal, layout, type;
    GLint swizzle[4];
    bool compressed;
};

constexpr GLint R = GL_RED, G = GL_GREEN, B = GL_BLUE, A = GL_ALPHA, ONE = GL_ONE, ZERO = GL_ZERO;

// How each format sits in memory, and the swizzle that makes GL read it as the engine's shaders expect.
constexpr SGlFormat kGlFormats[] = {
    {D3DFMT_R8G8B8, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, {R, G, B, ONE}, false},
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {R, G, B, A}, false},
    {D3DFMT_X8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {R, G, B, ONE}, false},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {R, G, B, ONE}, false},
    {D3DFMT_X1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {R, G, B, ONE}, false},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {R, G, B, A}, false},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {R, G, B, A}, false},
    {D3DFMT_A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {ZERO, ZERO, ZERO, R}, false},
    {D3DFMT_A8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {R, G, B, A}, false},
    {D3DFMT_X8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {R, G, B, ONE}, false},
    {D3DFMT_A16B16G16R16, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, {R, G, B, A}, false},
    {D3DFMT_L8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {R, R, R, ONE}, false},
    {D3DFMT_A8L8, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {R, R, R, G}, false},
    {D3DFMT_R16F, GL_R16F, GL_RED, GL_HALF_FLOAT, {R, ONE, ONE, ONE}, false},
    {D3DFMT_G16R16F, GL_RG16F, GL_RG, GL_HALF_FLOAT, {R, G, ONE, ONE}, false},
    {D3DFMT_A16B16G16R16F, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {R, G, B, A}, false},
    {D3DFMT_R32F, GL_R32F, GL_RED, GL_FLOAT, {R, ONE, ONE, ONE}, false},
    {D3DFMT_G32R32F, GL_RG32F, GL_RG, GL_FLOAT, {R, G, ONE, ONE}, false},
    {D3DFMT_A32B32G32R32F, GL_RGBA32F, GL_RGBA, GL_FLOAT, {R, G, B, A}, false},
    {D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {R, G, B, A}, true},
    {D3DFMT_DXT2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {R, G, B, A}, true},
    {D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {R, G, B, A}, true},
    {D3DFMT_DXT4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {R, G, B, A}, true},
    {D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {R, G, B, A}, true},
};

const SGlFormat* GlFormatOf(D3DFORMAT f)
{
    for (const SGlFormat& g : kGlFormats)
        if (g.format == f)
            return &g;
    return nullptr;
}

GLenum DepthInternalOf(D3DFORMAT f)
{
    switch (f)
    {
    case D3DFMT_D16: return GL_DEPTH_COMPONENT16;
    case D3DFMT_D32: return GL_DEPTH_COMPONENT32;
    case D3DFMT_D24X8: return GL_DEPTH_COMPONENT24;
    default: return GL_DEPTH24_STENCIL8;
    }
}

GLenum CompareOf(DWORD f)
{
    static const GLenum k[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f < 9 ? k[f] : GL_ALWAYS;
}

GLenum BlendOf(DWORD b)
{
    switch (b)
    {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    case 14: return GL_CONSTANT_COLOR;
    case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
    case 16: return GL_SRC1_COLOR;
    case 17: return GL_ONE_MINUS_SRC1_COLOR;
    default: return GL_ONE;
    }
}

GLenum BlendOpOf(DWORD op)
{
    switch (op)
    {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum StencilOpOf(DWORD op)
{
    switch (op)
    {
    case 2: return GL_ZERO;
    case 3: return GL_REPLACE;
    case 4: return GL_INCR;
    case 5: return GL_DECR;
    case 6: return GL_INVERT;
    case 7: return GL_INCR_WRAP;
    case 8: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum AddressOf(DWORD a)
{
    switch (a)
    {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case 5: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum PrimitiveOf(D3DPRIMITIVETYPE t)
{
    switch (t)
    {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

GLsizei VertexCountOf(D3DPRIMITIVETYPE type, UINT n)
{
    switch (type)
    {
    case D3DPT_POINTLIST: return GLsizei(n);
    case D3DPT_LINELIST: return GLsizei(n * 2);
    case D3DPT_LINESTRIP: return GLsizei(n + 1);
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return GLsizei(n + 2);
    default: return GLsizei(n * 3);
    }
}

void ColourOf(D3DCOLOR c, float out[4])
{
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

// One EGL display for the process, never terminated (other devices may use it).
EGLDisplay SurfacelessDisplay()
{
    static EGLDisplay s_display = [] {
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay)
            return EGL_NO_DISPLAY;
        EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
            return EGL_NO_DISPLAY;
        return d;
    }();
    return s_display;
}

struct SGlTexture
{
    GLuint name = 0;
    GLenum target = GL_TEXTURE_2D;
    std::vector<uint64_t> uploaded; // version of each image in GL
};

struct SGlBuffer
{
    GLuint name = 0;
    uint64_t version = 0;
    // The bytes of the store the driver holds.
    size_t size = 0;
};

struct SUniform
{
    GLint location;
    const SShaderConstant* constant;
    bool pixel;
};

struct SBlock
{
    const SShaderCode* code = nullptr;
    GLuint buffer = 0;
    std::vector<uint8_t> bytes;
};

struct SProgram
{
    GLuint name = 0;
    SBlock blocks[2]; // vertex, pixel
    std::vector<SUniform> uniforms;
    GLint halfPixel = -1;
    std::vector<std::pair<GLuint, const SShaderInput*>> inputs;
    bool failed = false;
};

class CGlBackEnd final : public IBackEnd
{
public:
    explicit CGlBackEnd(HWND window) : m_pWindow(window) {}
    ~CGlBackEnd() override;
    bool Create();

    bool Start(CSurface* backBuffer, HWND window) override;
    void Clear(const SDeviceState& state, DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z,
               DWORD stencil) override;
    void Draw(const SDeviceState& state, const SDrawCall& call) override;
    bool StretchRect(CSurface* source, const RECT& sourceRect, CSurface* dest, const RECT& destRect,
                     D3DTEXTUREFILTERTYPE filter) override;
    bool Present(CSurface* backBuffer, const D3DGAMMARAMP& ramp, HWND window) override;
    bool ReadBack(CSurface* surface) override;
    void Forget(uint32_t id) override;
    bool OnOwnerThread() const override { return std::this_thread::get_id() == m_owner; }

private:
    bool Enter();
    void Drain();
    SGlTexture* SyncTexture(CTextureStore* store);
    GLuint Renderbuffer(CSurface* s);
    GLuint WindowOrderTexture(CSurface* s);
    void Attach(GLenum attachment, CSurface* s);
    GLuint Framebuffer(CSurface* c0, CSurface* c1, CSurface* depth);
    void MarkDrawn(CSurface* s);
    // What a clear left in a surface: one value over a rectangle, while nothing else wrote there.
    struct SFill
    {
        RECT area{};
        uint32_t value = 0;
        uint64_t version = 0;
    };
    enum EFillPlane
    {
        FillColour,
        FillDepth,
        FillStencil
    };
    static uint64_t ImageVersion(CSurface* s);
    bool Holds(CSurface* s, EFillPlane plane, const RECT& r, uint32_t value) const;
    void Filled(CSurface* s, EFillPlane plane, const RECT* r, uint32_t value);
    void Touched(CSurface* s);
    static uint64_t FillKey(uint32_t id, EFillPlane plane) { return uint64_t(id) << 2 | plane; }
    void ForgetFills(uint32_t id);
    GLuint Buffer(CBuffer* b, GLenum target);
    SProgram* Program(CShader* vs, CShader* ps);
    GLuint CompileStage(CShader* s);
    void ApplyStates(const SDeviceState& state);
    void SetUniforms(const SDeviceState& state, SProgram& p);

    HWND m_pWindow;
    std::thread::id m_owner;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    SDL_GLContext m_sdlContext = nullptr;
    GLuint m_vao = 0;
    GLuint m_samplers[kSamplerCount] = {};
    GLint m_iMaxAttributes = 16;
    // What each texture unit holds and its sampler was last given: a draw sets only what changed (most draws
    // of a frame change nothing there, and each call costs a software driver's validation).
    struct SUnit
    {
        GLuint texture2D = 0, cube = 0;
        bool known = false;
        std::array<DWORD, kSamplerStateCount> states{};
        bool mipmapped = false;
        bool samplerKnown = false;
    };
    std::array<SUnit, kSamplerCount> m_aUnits{};
    GLenum m_uActiveUnit = ~0u;
    uint32_t m_uEnabledAttributes = 0;
    void ActiveUnit(UINT unit)
    {
        if (m_uActiveUnit != unit)
            glActiveTexture(GL_TEXTURE0 + unit);
        m_uActiveUnit = unit;
    }
    // A texture bound elsewhere (an upload) or deleted: the units' bindings are read again.
    void ForgetUnits()
    {
        for (SUnit& u : m_aUnits)
            u.known = false;
    }
    GLuint m_resolveFbo = 0, m_resolveColour = 0;
    UINT m_resolveWidth = 0, m_resolveHeight = 0;
    // The gamma ramp last given to the window (a ramp is sent to the display only when it changes).
    D3DGAMMARAMP m_lastRamp{};
    SDL_Window* m_pRampWindow = nullptr;
    std::mutex m_forgetMutex;
    std::vector<uint32_t> m_aForgotten;
    std::unordered_map<uint32_t, SGlTexture> m_textures;
    std::unordered_map<uint32_t, GLuint> m_renderbuffers;
    std::unordered_map<uint32_t, GLuint> m_surfaceTextures;
    std::unordered_map<uint64_t, SFill> m_fills; // by FillKey
    std::unordered_map<uint32_t, SGlBuffer> m_buffers;
    std::unordered_map<uint32_t, GLuint> m_stages;
    std::map<std::pair<uint32_t, uint32_t>, SProgram> m_programs;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, GLuint> m_framebuffers;
};

CGlBackEnd::~CGlBackEnd()
{
    if (Enter())
    {
        Drain();
        for (auto& [id, t] : m_textures)
            glDeleteTextures(1, &t.name);
        for (auto& [id, r] : m_renderbuffers)
            glDeleteRenderbuffers(1, &r);
        for (auto& [id, t] : m_surfaceTextures)
            glDeleteTextures(1, &t);
        for (auto& [id, b] : m_buffers)
            glDeleteBuffers(1, &b.name);
        for (auto& [id, s] : m_stages)
            glDeleteShader(s);
        for (auto& [key, p] : m_programs)
        {
            for (SBlock& b : p.blocks)
                glDeleteBuffers(1, &b.buffer);
            glDeleteProgram(p.name);
        }
        for (auto& [key, f] : m_framebuffers)
            glDeleteFramebuffers(1, &f);
        glDeleteSamplers(GLsizei(kSamplerCount), m_samplers);
        glDeleteFramebuffers(1, &m_resolveFbo);
        glDeleteTextures(1, &m_resolveColour);
        glDeleteVertexArrays(1, &m_vao);
    }
    if (m_context != EGL_NO_CONTEXT)
    {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    if (m_sdlContext)
        SDL_GL_DeleteContext(m_sdlContext);
}

bool CGlBackEnd::Create()
{
    const CDriverFpuScope driverFpu;
    m_owner = std::this_thread::get_id();
    if (m_pWindow)
    {
        auto* w = static_cast<SDL_Window*>(m_pWindow);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_sdlContext = SDL_GL_CreateContext(w);
        if (!m_sdlContext)
            return false;
    }
    else
    {
        m_display = SurfacelessDisplay();
        if (m_display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API))
            return false;
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (m_context == EGL_NO_CONTEXT)
            return false;
    }
    if (!Enter())
        return false;
    // The upper-left origin and the 0..1 depth range are what the engine's matrices assume.
    bool clipControl = false;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))), "GL_ARB_clip_control") ==
            0)
            clipControl = true;
    if (!clipControl)
    {
        OutputDebugStringA("[Device] OpenGL without clip control: no device\n");
        return false;
    }
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    if (const GLubyte* renderer = glGetString(GL_RENDERER))
        plat::SetRendererName(reinterpret_cast<const char*>(renderer));
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenSamplers(GLsizei(kSamplerCount), m_samplers);
    for (UINT i = 0; i < kSamplerCount; ++i)
        glBindSampler(i, m_samplers[i]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &m_iMaxAttributes);
    return true;
}

bool CGlBackEnd::Enter()
{
    if (!OnOwnerThread())
        return false;
    if (m_context != EGL_NO_CONTEXT)
    {
        if (eglGetCurrentContext() != m_context &&
            !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
            return false;
    }
    else if (m_sdlContext)
    {
        if (SDL_GL_GetCurrentContext() != m_sdlContext &&
            SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_pWindow), m_sdlContext) != 0)
            return false;
    }
    else
        return false;
    Drain();
    return true;
}

void CGlBackEnd::Forget(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_forgetMutex);
    m_aForgotten.push_back(id);
}

void CGlBackEnd::Drain()
{
    std::vector<uint32_t> ids;
    {
        std::lock_guard<std::mutex> lock(m_forgetMutex);
        ids.swap(m_aForgotten);
    }
    if (!ids.empty())
        ForgetUnits();
    for (uint32_t id : ids)
    {
        if (auto t = m_textures.find(id); t != m_textures.end())
        {
            glDeleteTextures(1, &t->second.name);
            m_textures.erase(t);
        }
        if (auto r = m_renderbuffers.find(id); r != m_renderbuffers.end())
        {
            glDeleteRenderbuffers(1, &r->second);
            m_renderbuffers.erase(r);
        }
        if (auto t = m_surfaceTextures.find(id); t != m_surfaceTextures.end())
        {
            glDeleteTextures(1, &t->second);
            m_surfaceTextures.erase(t);
        }
        ForgetFills(id);
        if (auto b = m_buffers.find(id); b != m_buffers.end())
        {
            glDeleteBuffers(1, &b->second.name);
            m_buffers.erase(b);
        }
        if (auto s = m_stages.find(id); s != m_stages.end())
        {
            glDeleteShader(s->second);
            m_stages.erase(s);
        }
        for (auto p = m_programs.begin(); p != m_programs.end();)
            if (p->first.first == id || p->first.second == id)
            {
                for (SBlock& b : p->second.blocks)
                    glDeleteBuffers(1, &b.buffer);
                glDeleteProgram(p->second.name);
                p = m_programs.erase(p);
            }
            else
                ++p;
        for (auto f = m_framebuffers.begin(); f != m_framebuffers.end();)
        {
            const auto& [a, b, c] = f->first;
            if (a == id || b == id || c == id)
            {
                glDeleteFramebuffers(1, &f->second);
                f = m_framebuffers.erase(f);
            }
            else
                ++f;
        }
    }
}

SGlTexture* CGlBackEnd::SyncTexture(CTextureStore* store)
{
    const SGlFormat* f = GlFormatOf(store->Format());
    if (!f)
        return nullptr;
    SGlTexture& t = m_textures[store->Id()];
    const UINT faces = store->Faces(), levels = store->Levels();
    if (!t.name)
    {
        t.target = store->Cube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glGenTextures(1, &t.name);
        glBindTexture(t.target, t.name);
        glTexParameteri(t.target, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(t.target, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
        glTexParameteriv(t.target, GL_TEXTURE_SWIZZLE_RGBA, f->swizzle);
        t.uploaded.assign(size_t(faces) * levels, 0);
        ForgetUnits();
    }
    std::lock_guard<std::recursive_mutex> lock(store->Mutex());
    bool bound = false;
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < levels; ++level)
        {
            SImage& im = store->Image(face, level);
            uint64_t& done = t.uploaded[face * levels + level];
            if (done == im.version || im.locked)
                continue;
            if (!bound)
            {
                glBindTexture(t.target, t.name);
                ForgetUnits();
                bound = true;
            }
            const GLenum target = store->Cube() ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GL_TEXTURE_2D;
            const void* data = im.bytes.size() == im.bytesNeeded ? im.bytes.data() : nullptr;
            if (f->compressed)
                glCompressedTexImage2D(target, GLint(level), f->internal, GLsizei(im.width), GLsizei(im.height), 0,
                                       GLsizei(im.bytesNeeded), data);
            else
                glTexImage2D(target, GLint(level), GLint(f->internal), GLsizei(im.width), GLsizei(im.height), 0,
                             f->layout, f->type, data);
            done = im.version;
        }
    return &t;
}

GLuint CGlBackEnd::Renderbuffer(CSurface* s)
{
    GLuint& r = m_renderbuffers[s->Id()];
    if (r)
        return r;
    const D3DSURFACE_DESC d = s->Desc();
    GLenum internal = DepthInternalOf(d.Format);
    if (!IsDepthFormat(d.Format))
    {
        const SGlFormat* f = GlFormatOf(d.Format);
        internal = f ? f->internal : GL_RGBA8;
    }
    glGenRenderbuffers(1, &r);
    glBindRenderbuffer(GL_RENDERBUFFER, r);
    const GLsizei samples = d.MultiSampleType > 1 ? GLsizei(d.MultiSampleType) : 0;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, GLsizei(d.Width), GLsizei(d.Height));
    return r;
}

// 8-bit colour in the window's own byte order (B, G, R, A): the copy to the window is then a plain
// copy of rows, where a software renderer otherwise converts every pixel in a shader pass.
void ReserveWindowOrderTexture(GLuint name, GLsizei width, GLsizei height)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The unsized internal format lets the implementation keep the storage order of the data's layout.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
}

GLuint CGlBackEnd::WindowOrderTexture(CSurface* s)
{
    const D3DSURFACE_DESC d = s->Desc();
    if (d.MultiSampleType > 1 || (d.Format != D3DFMT_A8R8G8B8 && d.Format != D3DFMT_X8R8G8B8))
        return 0;
    GLuint& t = m_surfaceTextures[s->Id()];
    if (!t)
    {
        glGenTextures(1, &t);
        ReserveWindowOrderTexture(t, GLsizei(d.Width), GLsizei(d.Height));
        ForgetUnits();
    }
    return t;
}

void CGlBackEnd::Attach(GLenum attachment, CSurface* s)
{
    if (!s)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
        return;
    }
    if (attachment == GL_DEPTH_ATTACHMENT && GetFormatInfo(s->Desc().Format)->stencil)
        attachment = GL_DEPTH_STENCIL_ATTACHMENT;
    if (CTextureStore* store = s->Owner())
    {
        SGlTexture* t = SyncTexture(store);
        const GLenum target =
            store->Cube() ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + s->Face()) : GLenum(GL_TEXTURE_2D);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, t ? t->name : 0, GLint(s->Level()));
    }
    else if (GLuint t = attachment == GL_DEPTH_ATTACHMENT ? 0 : WindowOrderTexture(s))
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, t, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, Renderbuffer(s));
}

GLuint CGlBackEnd::Framebuffer(CSurface* c0, CSurface* c1, CSurface* depth)
{
    auto id = [](CSurface* s) { return s ? s->Id() : 0u; };
    GLuint& fbo = m_framebuffers[{id(c0), id(c1), id(depth)}];
    if (!fbo)
    {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        Attach(GL_COLOR_ATTACHMENT0, c0);
        Attach(GL_COLOR_ATTACHMENT1, c1);
        if (depth)
            Attach(GL_DEPTH_ATTACHMENT, depth);
        const GLenum buffers[2] = {GLenum(c0 ? GL_COLOR_ATTACHMENT0 : GL_NONE),
                                   GLenum(c1 ? GL_COLOR_ATTACHMENT1 : GL_NONE)};
        glDrawBuffers(2, buffers);
        glReadBuffer(c0 ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    }
    else
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Levels the CPU wrote since are uploaded before they are drawn into.
        for (CSurface* s : {c0, c1, depth})
            if (s && s->Owner())
                SyncTexture(s->Owner());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return 0;
    return fbo;
}

void CGlBackEnd::MarkDrawn(CSurface* s)
{
    if (!s)
        return;
    if (CTextureStore* store = s->Owner())
    {
        std::lock_guard<std::recursive_mutex> lock(store->Mutex());
        SImage& im = store->Image(s->Face(), s->Level());
        im.gpuNewer = true;
        m_textures[store->Id()].uploaded[s->Face() * store->Levels() + s->Level()] = im.version;
    }
    else
        s->Image().gpuNewer = true;
}

uint64_t CGlBackEnd::ImageVersion(CSurface* s)
{
    if (CTextureStore* store = s->Owner())
    {
        std::lock_guard<std::recursive_mutex> lock(store->Mutex());
        return store->Image(s->Face(), s->Level()).version;
    }
    return s->Image().version;
}

bool CGlBackEnd::Holds(CSurface* s, EFillPlane plane, const RECT& r, uint32_t value) const
{
    if (!s)
        return false;
    const auto f = m_fills.find(FillKey(s->Id(), plane));
    return f != m_fills.end() && f->second.value == value && f->second.version == ImageVersion(s) &&
           r.left >= f->second.area.left && r.top >= f->second.area.top && r.right <= f->second.area.right &&
           r.bottom <= f->second.area.bottom;
}

void CGlBackEnd::Filled(CSurface* s, EFillPlane plane, const RECT* r, uint32_t value)
{
    if (!s)
        return;
    const uint64_t key = FillKey(s->Id(), plane);
    if (r)
        m_fills[key] = {*r, value, ImageVersion(s)};
    else
        m_fills.erase(key);
}

void CGlBackEnd::ForgetFills(uint32_t id)
{
    for (EFillPlane plane : {FillColour, FillDepth, FillStencil})
        m_fills.erase(FillKey(id, plane));
}

void CGlBackEnd::Touched(CSurface* s)
{
    if (s)
        ForgetFills(s->Id());
}

GLuint CGlBackEnd::Buffer(CBuffer* b, GLenum target)
{
    SGlBuffer& g = m_buffers[b->Id()];
    if (!g.name)
        glGenBuffers(1, &g.name);
    glBindBuffer(target, g.name);
    std::lock_guard<std::mutex> lock(b->m_mutex);
    if (g.version != b->m_version && !b->m_bLocked)
    {
        const size_t size = b->m_bytes.size();
        const size_t begin = std::min<size_t>(b->m_uDirtyBegin, size), end = std::min<size_t>(b->m_uDirtyEnd, size);
        if (g.size != size || b->m_bDirtyPlain || end <= begin)
        {
            // A whole new store: never a wait on earlier draws.
            glBufferData(target, GLsizeiptr(size), b->m_bytes.data(), GL_STREAM_DRAW);
            g.size = size;
        }
        else
        {
            // A ring's writes: a discard orphans the store (the draws queued read the old one), an append goes
            // beside what queued draws read without waiting for them. Only the written bytes are copied: a
            // software driver copies every byte it is given, and a ring's store is far larger than a draw.
            if (b->m_bDirtyDiscard)
                glBufferData(target, GLsizeiptr(size), nullptr, GL_STREAM_DRAW);
            const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
            if (void* to = glMapBufferRange(target, GLintptr(begin), GLsizeiptr(end - begin), access))
            {
                std::memcpy(to, b->m_bytes.data() + begin, end - begin);
                glUnmapBuffer(target);
            }
            else
                glBufferData(target, GLsizeiptr(size), b->m_bytes.data(), GL_STREAM_DRAW);
        }
        b->m_uDirtyBegin = b->m_uDirtyEnd = 0;
        b->m_bDirtyDiscard = false;
        b->m_bDirtyPlain = false;
        g.version = b->m_version;
    }
    return g.name;
}

GLuint CGlBackEnd::CompileStage(CShader* s)
{
    GLuint& name = m_stages[s->Id()];
    if (name)
        return name;
    name = glCreateShader(s->m_code.stage == EShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = s->m_code.glsl.c_str();
    glShaderSource(name, 1, &text, nullptr);
    glCompileShader(name);
    GLint ok = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(name, sizeof(log) - 1, nullptr, log);
        OutputDebugStringA("[Device] GLSL stage does not compile: ");
        OutputDebugStringA(log);
        OutputDebugStringA("\n");
    }
    return name;
}

SProgram* CGlBackEnd::Program(CShader* vs, CShader* ps)
{
    SProgram& p = m_programs[{vs->Id(), ps->Id()}];
    if (p.name || p.failed)
        return p.failed ? nullptr : &p;
    p.name = glCreateProgram();
    glAttachShader(p.name, CompileStage(vs));
    glAttachShader(p.name, CompileStage(ps));
    for (size_t i = 0; i < vs->m_code.inputs.size(); ++i)
        glBindAttribLocation(p.name, GLuint(i), vs->m_code.inputs[i].glslName.c_str());
    glLinkProgram(p.name);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(p.name, sizeof(log) - 1, nullptr, log);
        OutputDebugStringA("[Device] GLSL program does not link: ");
        OutputDebugStringA(log);
        OutputDebugStringA("\n");
        p.failed = true;
        return nullptr;
    }
    glUseProgram(p.name);
    // A location written in the shader wins over the one bound above.
    for (size_t i = 0; i < vs->m_code.inputs.size(); ++i)
    {
        const GLint loc = glGetAttribLocation(p.name, vs->m_code.inputs[i].glslName.c_str());
        if (loc >= 0)
            p.inputs.push_back({GLuint(loc), &vs->m_code.inputs[i]});
    }
    for (int stage = 0; stage < 2; ++stage)
    {
        const SShaderCode& code = (stage == 0 ? vs : ps)->m_code;
        if (code.blockName.empty() || code.blockBytes == 0)
            continue;
        const GLuint index = glGetUniformBlockIndex(p.name, code.blockName.c_str());
        if (index == GL_INVALID_INDEX)
            continue;
        glUniformBlockBinding(p.name, index, GLuint(stage));
        SBlock& b = p.blocks[stage];
        b.code = &code;
        b.bytes.assign(code.blockBytes, 0);
        glGenBuffers(1, &b.buffer);
    }
    for (CShader* s : {vs, ps})
        for (const SShaderConstant& c : s->m_code.constants)
        {
            if (c.blockOffset != kNotInBlock)
                continue;
            const GLint loc = glGetUniformLocation(p.name, c.glslName.c_str());
            if (loc < 0)
                continue;
            if (c.type == EConstantType::Sampler2D || c.type == EConstantType::SamplerCube)
                glUniform1i(loc, c.registerIndex < kSamplerCount ? c.registerIndex : 0);
            else
                p.uniforms.push_back({loc, &c, s == ps});
        }
    p.halfPixel = glGetUniformLocation(p.name, kHalfPixelUniform);
    return &p;
}

// Fills a stage's uniform block from its registers: one register per vector, one per row of a matrix.
void FillBlock(SBlock& b, const float* floats, size_t floatRegs, const int* ints, const BOOL* bools)
{
    std::fill(b.bytes.begin(), b.bytes.end(), 0);
    for (const SShaderConstant& c : b.code->constants)
    {
        if (c.blockOffset == kNotInBlock || c.registerSet == ERegisterSet::Sampler)
            continue;
        const size_t width = ConstantColumns(c.type), rows = ConstantRows(c.type);
        for (size_t e = 0; e < c.elements; ++e)
            for (size_t r = 0; r < rows; ++r)
            {
                const size_t reg = c.registerIndex + e * rows + r;
                if (e * rows + r >= c.registerCount)
                    break;
                const size_t at = c.blockOffset + e * c.arrayStride + r * c.matrixStride;
                if (at + width * 4 > b.bytes.size())
                    break;
                uint8_t* dst = b.bytes.data() + at;
                if (c.registerSet == ERegisterSet::Float4 && reg < floatRegs)
                {
                    if (c.type == EConstantType::Int1 || c.type == EConstantType::Bool1)
                    {
                        const int32_t v = c.type == EConstantType::Int1 ? int32_t(floats[reg * 4])
                                                                        : (floats[reg * 4] != 0.0f ? 1 : 0);
                        std::memcpy(dst, &v, 4);
                    }
                    else
                        std::memcpy(dst, floats + reg * 4, width * 4);
                }
                else if (c.registerSet == ERegisterSet::Int4 && reg < 16)
                    std::memcpy(dst, ints + reg * 4, width * 4);
                else if (c.registerSet == ERegisterSet::Bool && reg < 16)
                {
                    const int32_t v = bools[reg] ? 1 : 0;
                    std::memcpy(dst, &v, 4);
                }
            }
    }
}

void CGlBackEnd::SetUniforms(const SDeviceState& state, SProgram& p)
{
    for (int stage = 0; stage < 2; ++stage)
    {
        SBlock& b = p.blocks[stage];
        if (!b.buffer)
            continue;
        const bool pixel = stage == 1;
        FillBlock(b, pixel ? state.psFloat.data() : state.vsFloat.data(), pixel ? 224 : 256,
                  pixel ? state.psInt.data() : state.vsInt.data(), pixel ? state.psBool.data() : state.vsBool.data());
        glBindBuffer(GL_UNIFORM_BUFFER, b.buffer);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(b.bytes.size()), b.bytes.data(), GL_STREAM_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(stage), b.buffer);
    }
    for (const SUniform& u : p.uniforms)
    {
        const SShaderConstant& c = *u.constant;
        const float* floats = u.pixel ? state.psFloat.data() : state.vsFloat.data();
        const size_t floatRegs = u.pixel ? 224 : 256;
        const int* ints = u.pixel ? state.psInt.data() : state.vsInt.data();
        const BOOL* bools = u.pixel ? state.psBool.data() : state.vsBool.data();
        const size_t first = c.registerIndex;
        size_t regs = c.registerCount;
        float packed[256 * 4];
        switch (c.type)
        {
        case EConstantType::Float1:
        case EConstantType::Float2:
        case EConstantType::Float3:
        case EConstantType::Float4:
        {
            const size_t width = ConstantColumns(c.type);
            if (c.registerSet != ERegisterSet::Float4 || first >= floatRegs)
                break;
            regs = std::min({regs, size_t(c.elements), floatRegs - first});
            for (size_t i = 0; i < regs; ++i)
                for (size_t k = 0; k < width; ++k)
                    packed[i * width + k] = floats[(first + i) * 4 + k];
            const auto n = GLsizei(regs);
            if (width == 1)
                glUniform1fv(u.location, n, packed);
            else if (width == 2)
                glUniform2fv(u.location, n, packed);
            else if (width == 3)
                glUniform3fv(u.location, n, packed);
            else
                glUniform4fv(u.location, n, packed);
            break;
        }
        case EConstantType::Matrix3:
        case EConstantType::Matrix4:
        {
            const size_t rows = ConstantRows(c.type);
            if (c.registerSet != ERegisterSet::Float4 || first >= floatRegs)
                break;
            const size_t count = std::min(size_t(c.elements), (floatRegs - first) / rows);
            for (size_t m = 0; m < count; ++m)
                for (size_t r = 0; r < rows; ++r)
                    for (size_t k = 0; k < rows; ++k)
                        packed[(m * rows + r) * rows + k] = floats[(first + m * rows + r) * 4 + k];
            // Each register is a row of the matrix as the shader reads it.
            if (rows == 3)
                glUniformMatrix3fv(u.location, GLsizei(count), GL_TRUE, packed);
            else
                glUniformMatrix4fv(u.location, GLsizei(count), GL_TRUE, packed);
            break;
        }
        case EConstantType::Int1:
            if (c.registerSet == ERegisterSet::Int4 && first < 16)
                glUniform1i(u.location, ints[first * 4]);
            else if (c.registerSet == ERegisterSet::Float4 && first < floatRegs)
                glUniform1i(u.location, int(floats[first * 4]));
            break;
        case EConstantType::Bool1:
            if (c.registerSet == ERegisterSet::Bool && first < 16)
                glUniform1i(u.location, bools[first] ? 1 : 0);
            break;
        default: break;
        }
    }
}

void CGlBackEnd::ApplyStates(const SDeviceState& state)
{
    const auto& rs = state.renderStates;
    const D3DVIEWPORT9& v = state.viewport;
    glViewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);
    if (rs[D3DRS_ZENABLE] && state.depth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(CompareOf(rs[D3DRS_ZFUNC]));
    glDepthMask(rs[D3DRS_ZWRITEENABLE] && state.depth ? GL_TRUE : GL_FALSE);
    // The engine's front faces run clockwise on screen.
    glFrontFace(GL_CW);
    if (rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW)
    {
        glEnable(GL_CULL_FACE);
        glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    }
    else
        glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == 1                   ? GL_POINT
                                     : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                               : GL_FILL);
    if (rs[D3DRS_ALPHABLENDENABLE])
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE])
    {
        glBlendFuncSeparate(BlendOf(rs[D3DRS_SRCBLEND]), BlendOf(rs[D3DRS_DESTBLEND]), BlendOf(rs[D3DRS_SRCBLENDALPHA]),
                            BlendOf(rs[D3DRS_DESTBLENDALPHA]));
        glBlendEquationSeparate(BlendOpOf(rs[D3DRS_BLENDOP]), BlendOpOf(rs[D3DRS_BLENDOPALPHA]));
    }
    else
    {
        glBlendFunc(BlendOf(rs[D3DRS_SRCBLEND]), BlendOf(rs[D3DRS_DESTBLEND]));
        glBlendEquation(BlendOpOf(rs[D3DRS_BLENDOP]));
    }
    float factor[4];
    ColourOf(rs[D3DRS_BLENDFACTOR], factor);
    glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    for (GLuint i = 0; i < 2; ++i)
    {
        const DWORD m = rs[i == 0 ? D3DRS_COLORWRITEENABLE : D3DRS_COLORWRITEENABLE1];
        glColorMaski(i, m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1);
    }
    if (rs[D3DRS_STENCILENABLE] && state.depth)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    glStencilFunc(CompareOf(rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF] & 0xFF), rs[D3DRS_STENCILMASK]);
    glStencilOp(StencilOpOf(rs[D3DRS_STENCILFAIL]), StencilOpOf(rs[D3DRS_STENCILZFAIL]),
                StencilOpOf(rs[D3DRS_STENCILPASS]));
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    if (rs[D3DRS_SCISSORTESTENABLE])
    {
        glEnable(GL_SCISSOR_TEST);
        const RECT& s = state.scissor;
        glScissor(s.left, s.top, s.right - s.left, s.bottom - s.top);
    }
    else
        glDisable(GL_SCISSOR_TEST);
    if (rs[D3DRS_MULTISAMPLEANTIALIAS])
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    if (rs[D3DRS_MULTISAMPLEMASK] != 0xFFFFFFFF)
    {
        glEnable(GL_SAMPLE_MASK);
        glSampleMaski(0, rs[D3DRS_MULTISAMPLEMASK]);
    }
    else
        glDisable(GL_SAMPLE_MASK);
}

bool CGlBackEnd::Start(CSurface* backBuffer, HWND)
{
    if (!Enter())
        return false;
    // The back buffer is a renderbuffer of our own, so that a second target can sit beside it.
    return Renderbuffer(backBuffer) != 0;
}

void CGlBackEnd::Clear(const SDeviceState& state, DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z,
                       DWORD stencil)
{
    if (!Enter() || !Framebuffer(state.targets[0], state.targets[1], state.depth))
        return;
    // The viewport, and the scissor rectangle while the test is on, bound the clear.
    const D3DVIEWPORT9& v = state.viewport;
    RECT area = {LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height)};
    if (state.renderStates[D3DRS_SCISSORTESTENABLE])
        area = {std::max(area.left, state.scissor.left), std::max(area.top, state.scissor.top),
                std::min(area.right, state.scissor.right), std::min(area.bottom, state.scissor.bottom)};
    // A clear of one rectangle over what an earlier clear left there, with nothing drawn since, changes
    // nothing: a software renderer would still write every pixel again, so it is left out.
    uint32_t zBits = 0;
    std::memcpy(&zBits, &z, sizeof zBits);
    const uint32_t stencilValue = stencil & 0xFF;
    const bool oneArea = count == 0 && area.right > area.left && area.bottom > area.top;
    if (oneArea)
    {
        const bool colourHeld =
            !(flags & D3DCLEAR_TARGET) || ((!state.targets[0] || Holds(state.targets[0], FillColour, area, colour)) &&
                                           (!state.targets[1] || Holds(state.targets[1], FillColour, area, colour)));
        const bool depthHeld = !(flags & D3DCLEAR_ZBUFFER) || Holds(state.depth, FillDepth, area, zBits);
        const bool stencilHeld = !(flags & D3DCLEAR_STENCIL) || Holds(state.depth, FillStencil, area, stencilValue);
        if (colourHeld)
            flags &= ~DWORD(D3DCLEAR_TARGET);
        if (depthHeld)
            flags &= ~DWORD(D3DCLEAR_ZBUFFER);
        if (stencilHeld)
            flags &= ~DWORD(D3DCLEAR_STENCIL);
        if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
            return;
    }
    float c[4];
    ColourOf(colour, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(z);
    glClearStencil(GLint(stencil & 0xFF));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    const DWORD n = count ? count : 1;
    for (DWORD i = 0; i < n; ++i)
    {
        RECT r = area;
        if (count)
            r = {std::max(r.left, rects[i].left), std::max(r.top, rects[i].top), std::min(r.right, rects[i].right),
                 std::min(r.bottom, rects[i].bottom)};
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glClear(mask);
    }
    const RECT* filled = oneArea ? &area : nullptr;
    if (flags & D3DCLEAR_TARGET)
    {
        MarkDrawn(state.targets[0]);
        MarkDrawn(state.targets[1]);
        Filled(state.targets[0], FillColour, filled, colour);
        Filled(state.targets[1], FillColour, filled, colour);
    }
    if (flags & D3DCLEAR_ZBUFFER)
        Filled(state.depth, FillDepth, filled, zBits);
    if (flags & D3DCLEAR_STENCIL)
        Filled(state.depth, FillStencil, filled, stencilValue);
}

void CGlBackEnd::Draw(const SDeviceState& state, const SDrawCall& call)
{
    if (!Enter())
        return;
    SProgram* p = Program(state.vertexShader, state.pixelShader);
    if (!p)
        return;
    if (!Framebuffer(state.targets[0], state.targets[1], state.depth))
        return;
    for (UINT i = 0; i < kSamplerCount; ++i)
    {
        CTextureStore* store = state.textures[i];
        // An upload binds the texture to the active unit: this one, which is bound below anyway.
        if (store)
            ActiveUnit(i);
        SGlTexture* t = store ? SyncTexture(store) : nullptr;
        const GLuint texture2D = t && t->target == GL_TEXTURE_2D ? t->name : 0;
        const GLuint cube = t && t->target == GL_TEXTURE_CUBE_MAP ? t->name : 0;
        SUnit& unit = m_aUnits[i];
        if (!unit.known || unit.texture2D != texture2D || unit.cube != cube)
        {
            ActiveUnit(i);
            glBindTexture(GL_TEXTURE_2D, texture2D);
            glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
            unit = {texture2D, cube, true, unit.states, unit.mipmapped, unit.samplerKnown};
        }
        // A unit without a texture samples nothing: its sampler waits until one is bound.
        if (!t)
            continue;
        const auto& ss = state.samplerStates[i];
        const bool mipmapped = t->uploaded.size() > (t->target == GL_TEXTURE_CUBE_MAP ? 6u : 1u);
        if (unit.samplerKnown && unit.states == ss && unit.mipmapped == mipmapped)
            continue;
        unit.states = ss;
        unit.mipmapped = mipmapped;
        unit.samplerKnown = true;
        const GLuint s = m_samplers[i];
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressOf(ss[D3DSAMP_ADDRESSU])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressOf(ss[D3DSAMP_ADDRESSV])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(AddressOf(ss[D3DSAMP_ADDRESSW])));
        float border[4];
        ColourOf(ss[D3DSAMP_BORDERCOLOR], border);
        glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border);
        const bool magLinear = ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
        const bool minLinear = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
        GLenum minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        if (ss[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (ss[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR)
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        // Anisotropy only across mip levels: software rasterisers smear even a texel-for-texel copy
        // of a single-level texture (a render target) with it.
        const bool aniso =
            mipmapped && (ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || ss[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC);
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY,
                            aniso ? float(std::max<DWORD>(ss[D3DSAMP_MAXANISOTROPY], 1)) : 1.0f);
        float bias;
        std::memcpy(&bias, &ss[D3DSAMP_MIPMAPLODBIAS], sizeof(bias));
        glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, bias);
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, float(ss[D3DSAMP_MAXMIPLEVEL]));
    }
    ApplyStates(state);
    glUseProgram(p->name);
    SetUniforms(state, *p);
    if (p->halfPixel >= 0)
        glUniform2f(p->halfPixel, 1.0f / float(state.viewport.Width), -1.0f / float(state.viewport.Height));

    uint32_t enabled = 0;
    for (const auto& [location, input] : p->inputs)
    {
        const D3DVERTEXELEMENT9* found = nullptr;
        for (const D3DVERTEXELEMENT9& e : state.declaration->m_aElements)
            if (e.Usage == input->usage && e.UsageIndex == input->usageIndex)
                found = &e;
        if (!found)
        {
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
            continue;
        }
        const SStream& st = state.streams[found->Stream];
        Buffer(st.buffer, GL_ARRAY_BUFFER);
        const auto offset = reinterpret_cast<const void*>(uintptr_t(st.offset) + found->Offset);
        const auto stride = GLsizei(st.stride);
        switch (found->Type)
        {
        case D3DDECLTYPE_D3DCOLOR:
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
            break;
        case D3DDECLTYPE_UBYTE4:
        case D3DDECLTYPE_UBYTE4N:
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, found->Type == D3DDECLTYPE_UBYTE4N, stride, offset);
            break;
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4:
            glVertexAttribPointer(location, found->Type == D3DDECLTYPE_SHORT2 ? 2 : 4, GL_SHORT, GL_FALSE, stride,
                                  offset);
            break;
        default: glVertexAttribPointer(location, GLint(found->Type) + 1, GL_FLOAT, GL_FALSE, stride, offset); break;
        }
        if (location >= 32 || !(m_uEnabledAttributes & (1u << location)))
            glEnableVertexAttribArray(location);
        if (location < 32)
            enabled |= 1u << location;
    }
    // Arrays the last draw read and this one does not.
    for (GLint i = 0; i < m_iMaxAttributes && i < 32; ++i)
        if ((m_uEnabledAttributes & ~enabled) & (1u << i))
            glDisableVertexAttribArray(GLuint(i));
    m_uEnabledAttributes = enabled;
    const GLenum mode = PrimitiveOf(call.type);
    const GLsizei count = VertexCountOf(call.type, call.primitives);
    if (call.indexed)
    {
        const bool wide = state.indices->m_format == D3DFMT_INDEX32;
        Buffer(state.indices, GL_ELEMENT_ARRAY_BUFFER);
        glDrawElementsBaseVertex(mode, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(uintptr_t(call.start) * (wide ? 4 : 2)),
                                 call.baseVertex);
    }
    else
        glDrawArrays(mode, GLint(call.start), count);
    MarkDrawn(state.targets[0]);
    MarkDrawn(state.targets[1]);
    Touched(state.targets[0]);
    Touched(state.targets[1]);
    Touched(state.depth);
}

bool CGlBackEnd::StretchRect(CSurface* source, const RECT& s, CSurface* dest, const RECT& d,
                             D3DTEXTUREFILTERTYPE filter)
{
    if (!Enter())
        return false;
    const bool depth = IsDepthFormat(source->Desc().Format);
    const GLuint read = depth ? Framebuffer(nullptr, nullptr, source) : Framebuffer(source, nullptr, nullptr);
    const GLuint draw = depth ? Framebuffer(nullptr, nullptr, dest) : Framebuffer(dest, nullptr, nullptr);
    if (!read || !draw)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glDisable(GL_SCISSOR_TEST);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const bool scaled = (s.right - s.left) != (d.right - d.left) || (s.bottom - s.top) != (d.bottom - d.top);
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom,
                      depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT,
                      !depth && scaled && filter >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Touched(dest);
    if (!depth)
        MarkDrawn(dest);
    return glGetError() == GL_NO_ERROR;
}

bool CGlBackEnd::Present(CSurface* backBuffer, const D3DGAMMARAMP& ramp, HWND window)
{
    if (!Enter())
        return false;
    if (!m_sdlContext)
    {
        glFlush();
        return true;
    }
    GLuint read = Framebuffer(backBuffer, nullptr, nullptr);
    if (!read)
        return false;
    const D3DSURFACE_DESC d = backBuffer->Desc();
    glDisable(GL_SCISSOR_TEST);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (d.MultiSampleType > 1)
    {
        // A multisampled buffer is resolved at its own size first: only that copy may flip and scale.
        if (m_resolveWidth != d.Width || m_resolveHeight != d.Height)
        {
            if (!m_resolveFbo)
            {
                glGenFramebuffers(1, &m_resolveFbo);
                glGenTextures(1, &m_resolveColour);
            }
            ReserveWindowOrderTexture(m_resolveColour, GLsizei(d.Width), GLsizei(d.Height));
            ForgetUnits();
            glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_resolveColour, 0);
            m_resolveWidth = d.Width;
            m_resolveHeight = d.Height;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        glBlitFramebuffer(0, 0, GLint(d.Width), GLint(d.Height), 0, 0, GLint(d.Width), GLint(d.Height),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        read = m_resolveFbo;
    }
    auto* w = static_cast<SDL_Window*>(window ? window : m_pWindow);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(w, &ww, &wh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's row 0 is its bottom row. Filtering is needed only when the window's size differs.
    const bool sameSize = GLint(d.Width) == ww && GLint(d.Height) == wh;
    glBlitFramebuffer(0, 0, GLint(d.Width), GLint(d.Height), 0, wh, ww, 0, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    const bool copied = glGetError() == GL_NO_ERROR;
    if (w != m_pRampWindow || std::memcmp(&ramp, &m_lastRamp, sizeof ramp) != 0)
    {
        SDL_SetWindowGammaRamp(w, ramp.red, ramp.green, ramp.blue);
        m_lastRamp = ramp;
        m_pRampWindow = w;
    }
    SDL_GL_SwapWindow(w);
    return copied;
}

bool CGlBackEnd::ReadBack(CSurface* s)
{
    if (!Enter())
        return false;
    const D3DSURFACE_DESC d = s->Desc();
    const SGlFormat* f = GlFormatOf(d.Format);
    if (!f || f->compressed || IsDepthFormat(d.Format))
        return false;
    if (d.MultiSampleType > 1)
        return false;
    const GLuint fbo = Framebuffer(s, nullptr, nullptr);
    if (!fbo)
        return false;
    SImage& im = s->Image();
    im.bytes.resize(im.bytesNeeded);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, GLsizei(im.width), GLsizei(im.height), f->layout, f->type, im.bytes.data());
    im.gpuNewer = false;
    return glGetError() == GL_NO_ERROR;
}

} // namespace

std::unique_ptr<IBackEnd> MakeGlBackEnd(HWND window)
{
    auto be = std::make_unique<CGlBackEnd>(window);
    if (!be->Create())
        return nullptr;
    return be;
}

} // namespace plat::d3d
