// The generated stages of the golden keys, compiled and linked in pairs by
// the OpenGL driver itself.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

#include "RenderTestSupport.h"
#include "platform/d3d/ShaderCode.h"
#include "registry/RegistrySupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderProgram.h"

namespace {

class ShaderGoldenGlTest : public RegistryTest
{
};

// The GLSL text of a compiled stage; empty when there is none.
std::string Glsl(const CQvEShaderProgram& program)
{
    plat::SShaderCode code;
    if (!program.m_pCode ||
        !plat::ReadShaderCode(static_cast<const DWORD*>(program.m_pCode->GetBufferPointer()), &code))
        return std::string();
    return code.glsl;
}

// Compiles one stage; the driver's log when it fails.
GLuint CompileStage(GLenum type, const std::string& text, std::string& log)
{
    const GLuint name = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(name, 1, &source, nullptr);
    glCompileShader(name);
    GLint ok = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(name, sizeof(buffer) - 1, nullptr, buffer);
        log += buffer;
    }
    return name;
}

} // namespace

// The keys of the golden texts and of the stages that must compile, as the
// generation tests list them, with the texture fragment they use.
TEST_F(ShaderGoldenGlTest, EveryGoldenPairCompilesAndLinksWithTheDriver)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, 16, 16))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    const uint32_t keys[] = {0x0, 0x4, 0x1, 0x108000, 0x44 | 0x400000, 0x203 | 0x2000, 0x80 | 0x1000};
    for (uint32_t key : keys)
    {
        CQvEPass pass;
        pass.m_tPSFragment.m_Source = "void TexPS(float2 vTexCoords0, out float4 vDiffuse) "
                                      "{ vDiffuse = tex2D(g_texSampler0,vTexCoords0); }";
        pass.Init(nullptr);
        CQvEShaderVariant variant;
        pass.CompileVariant(key, variant, nullptr);
        const std::string vs = Glsl(variant.m_tVS), ps = Glsl(variant.m_tPS);
        ASSERT_FALSE(vs.empty()) << std::hex << key << "\n" << variant.m_tVS.m_sSource;
        ASSERT_FALSE(ps.empty()) << std::hex << key << "\n" << variant.m_tPS.m_sSource;
        std::string log;
        const GLuint program = glCreateProgram();
        const GLuint stages[2] = {CompileStage(GL_VERTEX_SHADER, vs, log), CompileStage(GL_FRAGMENT_SHADER, ps, log)};
        for (GLuint s : stages)
            glAttachShader(program, s);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
            log += buffer;
        }
        EXPECT_TRUE(linked && log.empty()) << std::hex << key << "\n" << log << "\n" << vs << "\n" << ps;
        for (GLuint s : stages)
            glDeleteShader(s);
        glDeleteProgram(program);
    }
}
