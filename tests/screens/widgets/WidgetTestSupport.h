#pragma once
// The widgets' tests: a user-interface manager of their own, the game's
// TrueType faces replaced by a fixed-width one (every character one advance
// wide, so widths are counted in advances), frames that run the animations
// as the program does, and pointer input through the manager.
#include <fstream>
#include <sstream>
#include <string>

#include "screens/QvnImageAtlas.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace qvtest {

inline std::string MonoFaceBytes()
{
    // fonts-liberation, which the set-up installs (its second version keeps the face in another folder).
    for (const char* path : {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"})
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    return std::string();
}

class CWidgetFixture : public CUIFixture
{
public:
    CWidgetFixture()
    {
        const std::string face = MonoFaceBytes();
        for (const char* name : {"LatoRegular", "LatoBlack", "LatoLight"})
            m_tFiles.Dir().Write(std::string("Textures/Fonts/") + name + ".ttf", face);
        CQvEFont::ReleaseTtf();
        QvnAnim::StopAllHandlers();
    }
    ~CWidgetFixture()
    {
        QvnAnim::StopAllHandlers();
        m_tUI.Release();
        CQvEFont::ReleaseTtf();
        ClearImageAtlases();
    }

    // One advance of the face at a pixel size.
    static float Advance(int32_t size)
    {
        CQvEFont font;
        for (const char* path : {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                                 "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"})
            if (font.LoadTtf(path, size))
                break;
        return font.GetTextWidth("a");
    }

    // A frame of the program: the animations, then the interface.
    void Frame(float dt = 1.0f / 60.0f)
    {
        QvnAnim::RunSequencers(dt);
        m_tUI.FrameMove(dt);
    }
    void Frames(int count, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    void ClickOn(const CQvEUIElement* element)
    {
        const CQvEVector2 centre = element->GetAbsBox().GetCenter();
        Click(centre.x, centre.y);
    }
    // A registered picture of that size (no texture: the tests need its size only).
    static void AddPicture(const char* name, float width, float height)
    {
        SAtlasImage image;
        image.m_fW = width;
        image.m_fH = height;
        CQvnImageAtlas::GetInstance().AddImage(name, image);
    }

    CPackageFixture m_tFiles;
};

} // namespace qvtest
