#include "screens/frame/QvnUIOverlay.h"

#include "core/files/QvEFileManager.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "render/QvED3DDevice.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/frame/QvnUIScreen.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/QvnAnimProperty.h"

namespace {

CQvEString PictureFile(const char* screenName)
{
    return CQvEString::FromFormat("textures\\overlays\\%s.dds", screenName ? screenName : "");
}

void WriteVector(CQvEShader& shader, const char* name, const CQvEVector4& value, bool& found)
{
    CQvEPropertyInstance* constant = nullptr;
    found = QvEWriteShaderValue(shader, name, &value, &constant);
}

} // namespace

bool CQvnUIOverlay::HasPicture(const char* screenName)
{
    return CQvEFileManager::Exists(PictureFile(screenName).c_str());
}

CQvEBox2 CQvnUIOverlay::VisibleTexCoords()
{
    const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
    const float w = area.fRight - area.fLeft, h = area.fBottom - area.fTop;
    const float cx = kAuthoredWidth * 0.5f, cy = kAuthoredHeight * 0.5f;
    return CQvEBox2((cx - w * 0.5f) / kAuthoredWidth, (cy - h * 0.5f) / kAuthoredHeight,
                    (cx + w * 0.5f) / kAuthoredWidth, (cy + h * 0.5f) / kAuthoredHeight);
}

CQvnUIOverlay::CQvnUIOverlay(const CQvEString& screenName, const CQvEVector2& origin)
{
    InitIcon();
    m_Name = "HelpOverlay";
    Build(screenName, origin);
}

void CQvnUIOverlay::Build(const CQvEString& screenName, const CQvEVector2& origin)
{
    const CQvEString textureName = CQvEString::FromFormat("overlays\\%s", screenName.c_str());
    const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
    CQvETexture texture;
    // A full-screen picture: one level, never read at a reduced size.
    texture.Load(textureName.c_str(), QV_TEXTURE_ONE_LEVEL);
    CQvEUIImage& on = GetOrCreateState("on");
    on.SetFrame(0, texture, VisibleTexCoords());
    on.SetFrame(1, texture, CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f));
    for (uint32_t layer : {0u, 1u})
    {
        CQvEUIImage::SFrame& frame = on.GetFrame(layer);
        frame.m_vBorderLU = frame.m_vBorderRD = CQvEVector2(0.0f, 0.0f);
    }
    m_fWidth = area.fRight - area.fLeft;
    m_fHeight = area.fBottom - area.fTop;
    SetCallbackSlot(OnLeftButtonRelease, &CQvnUIOverlay::Dismiss, this);
    SetEnabled(true);

    CQvEShader shader("DA_UI_Overlay");
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI_Overlay", "DA_UI_Overlay");
    QvESetShaderTexture(shader, 0, texture);
    on.m_tShader = shader;
    on.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;

    m_vProgress = CQvEVector4(0.0f, 0.0f, 0.0f, 0.0f);
    SetProgress(0.0f, 0);
    // The point the overlay grows from, in the 2-D screen's coordinates through the device's screen matrix.
    const float ox = g_pQvEUI ? g_pQvEUI->m_fOffset[0] : 0.0f, oy = g_pQvEUI ? g_pQvEUI->m_fOffset[1] : 0.0f;
    const float sx = g_pQvEUI ? g_pQvEUI->m_fScale[0] : 1.0f, sy = g_pQvEUI ? g_pQvEUI->m_fScale[1] : 1.0f;
    CQvEVector3 point((origin.x + ox) * sx, (origin.y + oy) * sy, 0.0f);
    if (CQvED3DDevice* device = g_pQvED3DDevice)
    {
        if (device->IsScreenMatrixOutOfDate())
            device->UpdateScreenMatrix();
        point.TransformCoord(device->m_mScreen);
    }
    bool found = false;
    WriteVector(on.m_tShader, "g_vInitPos", CQvEVector4(point.x, point.y, point.z, 1.0f), found);

    // Enter: after a pause, the whole picture fades in while the wipe and the sheen run.
    const float t = kSeconds;
    auto* sheen = QvnAnim::CQvnAnimSequencerParallel::Create();
    sheen->Add(Component(2, 0.0f, 1.0f, 2.0f * t / 3.0f, false, false));
    sheen->Add(Component(3, 0.0f, 1.0f, 2.0f * t / 3.0f, false, false));
    auto* parts = QvnAnim::CQvnAnimSequencerParallel::Create();
    parts->Add(Component(1, 0.0f, 1.0f, t, true, false));
    parts->Add(QvnAnim::CQvnAnimSequencerSequencial::Create()->Add(Component(0, 0.0f, 1.0f, 0.75f * t, true, false)));
    parts->Add(QvnAnim::CQvnAnimSequencerSequencial::Create()->Add(sheen));
    auto* entering = QvnAnim::CQvnAnimSequencerSequencial::Create();
    entering->Add(QvnAnim::MakeWait(0.125f));
    entering->Add(parts);
    AddAnimation(entering);
    PlaySound("SwipeB_R-L");
    // The screen under the overlay takes no input until the overlay has gone.
    if (IQvnScreen* screen = g_pQvnMain ? g_pQvnMain->GetCurrentScreen() : nullptr)
    {
        screen->m_bLocked = true;
        screen->SetPopup(true);
        screen->SetEnabled(false);
    }
}

QvnAnim::CQvnAnimSequencer* CQvnUIOverlay::Component(int32_t component, float from, float to, float seconds,
                                                     bool bezier, bool leaving)
{
    using Interpolator = QvnAnim::TAnimPropertyFunction::Interpolator;
    Interpolator curve = QvnAnim::SLerpInterpolator();
    if (bezier && leaving)
        curve = QvnAnim::SInverseBezier();
    else if (bezier)
        curve = QvnAnim::SCubicBezier();
    auto* step = new QvnAnim::TAnimPropertyFunction([this, component](float v) { SetProgress(v, component); }, from, to,
                                                    std::move(curve));
    return step->SetTime(seconds);
}

bool CQvnUIOverlay::SetProgress(float value, int32_t component)
{
    switch (component)
    {
    case 0: m_vProgress.x = value; break;
    case 1: m_vProgress.y = value; break;
    case 2: m_vProgress.z = value; break;
    case 3: m_vProgress.w = value; break;
    default: break;
    }
    bool found = false;
    WriteVector(GetOrCreateState("on").m_tShader, "g_vProgress", m_vProgress, found);
    return found;
}

void CQvnUIOverlay::Dismiss(CQvEUIElement*, void* data)
{
    auto* overlay = static_cast<CQvnUIOverlay*>(data);
    // Disabled: no second click, and the screen sees an overlay that is leaving.
    overlay->SetEnabled(false);
    const float t = kSeconds;
    auto* sheen = QvnAnim::CQvnAnimSequencerParallel::Create();
    sheen->Add(overlay->Component(2, 1.0f, 0.0f, 2.0f * t / 3.0f, false, true));
    sheen->Add(overlay->Component(3, 1.0f, 0.0f, 2.0f * t / 3.0f, false, true));
    auto* parts = QvnAnim::CQvnAnimSequencerParallel::Create();
    parts->Add(overlay->Component(1, 1.0f, 0.0f, t, true, true));
    parts->Add(QvnAnim::CQvnAnimSequencerSequencial::Create()
                   ->Add(QvnAnim::MakeWait(0.25f * t))
                   ->Add(overlay->Component(0, 1.0f, 0.0f, 0.75f * t, true, true)));
    parts->Add(QvnAnim::CQvnAnimSequencerSequencial::Create()->Add(QvnAnim::MakeWait(t / 3.0f))->Add(sheen));
    auto* leaving = QvnAnim::CQvnAnimSequencerSequencial::Create();
    leaving->Add(parts);
    leaving->Add(QvnAnim::MakeCall([overlay] { OnOverlayClosed(overlay); }));
    overlay->AddAnimation(leaving);
    PlaySound("SwipeB_L-R");
}
