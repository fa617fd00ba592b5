#pragma once
// What an interface picture on the OpenGL device needs: the shader contexts,
// the vertex-alpha effect of the 2-D tools and the bold Lato face, written
// into the test's package folder from the project's game folder.
#include <fstream>
#include <sstream>
#include <string>

#include "render/QvE2DTools.h"
#include "render/QvEContextKey.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"

namespace qvtest {

inline std::string ProjectFile(const std::string& rel)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fills the package folder and readies the 2-D tools; the face's bytes, empty when the set-up did not link it.
inline std::string PrepareUIDrawing(CPackageFixture& files)
{
    files.Dir().Write("Effects/shader_contexts.txt", ProjectFile("game/Effects/shader_contexts.txt"));
    files.Dir().Write("Effects/Vertex_Alpha.qobj", ProjectFile("game/Effects/Vertex_Alpha.qobj"));
    const std::string face = ProjectFile("game/textures/fonts/LatoBold.ttf");
    files.Dir().Write("Textures/Fonts/LatoBold.ttf", face);
    QvEReadShaderContexts();
    CQvEFont::ReleaseTtf();
    g_t2DTools.Init();
    return face;
}

} // namespace qvtest
