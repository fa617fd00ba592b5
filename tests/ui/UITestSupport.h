#pragma once
// A user-interface manager of the test's own, installed as the global one,
// on a 1920 x 1080 client (layout units are pixels), and the game folder's
// TrueType fonts through the file layer.
#include <algorithm>
#include <string>

#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

namespace qvtest {

class CUIFixture
{
public:
    CUIFixture()
    {
        m_pSaved = g_pQvEUI;
        g_pQvEUI = &m_tUI;
        SetLayoutRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        m_tUI.UpdateScale(1920, 1080);
    }
    ~CUIFixture()
    {
        m_tUI.Release();
        g_pQvEUI = m_pSaved;
        SetLayoutRect(0.0f, 0.0f, 1920.0f, 1080.0f);
    }
    CUIFixture(const CUIFixture&) = delete;
    CUIFixture& operator=(const CUIFixture&) = delete;

    // Moves the pointer to a layout point (pixels equal layout units here) and runs a frame.
    void MoveTo(float x, float y, float dt = 0.0f)
    {
        m_tUI.OnMouseMove(x, y);
        m_tUI.FrameMove(dt);
    }
    void Click(float x, float y)
    {
        MoveTo(x, y);
        m_tUI.OnMouseButton(0, true);
        m_tUI.OnMouseButton(0, false);
        m_tUI.FrameMove(0.0f);
    }

    CQvEUI m_tUI;

private:
    CQvEUI* m_pSaved = nullptr;
};

// The file layer reads from the project's game folder, where the set-up links the fonts.
class CGameFolder
{
public:
    CGameFolder()
    {
        std::string game = std::string(QV_SOURCE_DIR) + "/game";
        std::replace(game.begin(), game.end(), '/', '\\');
        CQvEFileManager::SetDirectory(game.c_str(), true);
        CQvEFont::ReleaseTtf();
    }
    ~CGameFolder() { CQvEFont::ReleaseTtf(); }
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;

private:
    CPackageFixture m_tFiles;
};

} // namespace qvtest
