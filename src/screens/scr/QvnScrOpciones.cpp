#include "screens/scr/QvnScrOpciones.h"

#include <algorithm>

#include "audio/QvESoundManager.h"
#include "core/QvETranslate.h"
#include "core/QvnPort.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "render/QvEPostProcess.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUICheckBox.h"

IQvnOptionsHost& QvnOptionsHost() { return TQvnPort<IQvnOptionsHost>::Get(); }
void QvnSetOptionsHost(IQvnOptionsHost* host) { TQvnPort<IQvnOptionsHost>::Set(host); }

namespace {

constexpr int32_t kMinModeWidth = 1024;

// Truncated toward zero, but a value read back from the percentage it was shown from (40 read as 0.39999998)
// keeps its percentage: without the margin every change of any control would lower the gains by one.
int32_t Percent(float value, float scale) { return static_cast<int32_t>(static_cast<double>(value) * scale + 1e-3); }
const char kEffectsTestSound[] = "sfx\\ui\\play_match_middle.ogg";
const char kCommentsTestSound[] = "sfx\\comments\\GOLENT01S.ogg";

struct SCheckRow
{
    const char* m_szName;
    bool SQvnOptionsConfig::*m_pConfig;
    // The screen's own working flag, when the row stores that in place of the configuration.
    bool CQvnScrOpciones::*m_pWorking;
};

const SCheckRow kCheckRows[] = {
    {"FULLSCREEN", &SQvnOptionsConfig::bFullScreen, nullptr},
    {"VSYNC", &SQvnOptionsConfig::bVSync, nullptr},
    {"UI_HIGH_QUALITY", nullptr, &CQvnScrOpciones::m_bInterfaceQuality},
    {"ANTIALIASING", &SQvnOptionsConfig::bAntiAliasing, nullptr},
    {"SSAO", nullptr, &CQvnScrOpciones::m_bAmbientOcclusion},
    {"POST_RENDER", &SQvnOptionsConfig::bPostRender, nullptr},
    {"AUTOSAVE", &SQvnOptionsConfig::bAutosave, nullptr},
    {"TOOLTIPS", &SQvnOptionsConfig::bDisableTooltips, nullptr},
    {"WELCOME", &SQvnOptionsConfig::bDisableWelcomeMsgs, nullptr},
    {"DISABLE_MOD", &SQvnOptionsConfig::bDisableMod, nullptr},
};

bool& CheckValue(const SCheckRow& row, CQvnScrOpciones& screen)
{
    return row.m_pWorking ? screen.*row.m_pWorking : screen.m_tConfig.*row.m_pConfig;
}

// Removes the row (the control's parent) with everything in it.
void DeleteRowOf(CQvEUIElement* control, CQvEUIElement* screen)
{
    CQvEUIElement* row = control ? control->m_pParent : nullptr;
    if (!row || row == screen || !row->m_pParent)
        return;
    row->m_pParent->RemoveElement(row);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(row, true, true);
    else
        delete row;
}

void PopOptions(CQvEUIElement*, void*)
{
    if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
}

} // namespace

template <class T> T* CQvnScrOpciones::Control(const char* name) { return dynamic_cast<T*>(FindChild(name)); }

void CQvnScrOpciones::BuildModeList(const SQvnOptionsDevice& device, TQvEDArray<CQvEResolution>& out)
{
    out.SetCount(0);
    for (const CQvEResolution& mode : device.arrModes)
        if (mode.m_iWidth >= kMinModeWidth)
            out.Append(mode);
    // Ascending, so that a window size no mode matches falls back to the largest.
    std::stable_sort(out.begin(), out.end(), [](const CQvEResolution& a, const CQvEResolution& b) {
        return a.m_iWidth != b.m_iWidth ? a.m_iWidth < b.m_iWidth : a.m_iHeight < b.m_iHeight;
    });
}

int32_t CQvnScrOpciones::FindModeIndex(const TQvEDArray<CQvEResolution>& modes, int32_t width, int32_t height)
{
    for (uint32_t i = 0; i < modes.count; ++i)
        if (modes[i].m_iWidth == width && modes[i].m_iHeight == height)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(modes.count) - 1;
}

void CQvnScrOpciones::Init()
{
    CallLua("Init");
    IQvnOptionsHost& host = QvnOptionsHost();
    m_tConfig = SQvnOptionsConfig{};
    host.ReadConfig(m_tConfig);
    SQvnOptionsDevice device;
    host.GetDevice(device);

    m_iResolution = -1;
    if (auto* resolution = Control<CQvnUIDropdown>("RESOLUCION"))
    {
        TQvEDArray<CQvEResolution> modes;
        BuildModeList(device, modes);
        uint32_t width = 0, height = 0;
        QvnFrontEnd().GetWindowSize(width, height);
        m_iResolution = FindModeIndex(modes, static_cast<int32_t>(width), static_cast<int32_t>(height));
        resolution->Clear();
        for (const CQvEResolution& mode : modes)
            resolution->AddOption(CQvEString::FromFormat("%dx%d", mode.m_iWidth, mode.m_iHeight));
    }
    m_iShadow = std::max(m_tConfig.iShadowQuality, 1) - 1;
    m_bInterfaceQuality = g_pQvEUI ? g_pQvEUI->m_bHighQuality : m_tConfig.bUIHighQuality;
    m_bAmbientOcclusion = m_tConfig.iEnvironmentQuality >= 4;
    if (!device.bPixelShader3)
    {
        DeleteRowOf(RequireChild(this, nullptr, "SSAO"), this);
        DeleteRowOf(RequireChild(this, nullptr, "POST_RENDER"), this);
    }
    if (!device.bFullScreenGamma)
        DeleteRowOf(RequireChild(this, nullptr, "GAMMA"), this);
    m_fMusicVolume = static_cast<float>(m_tConfig.iMusicGain) * 0.01f;
    m_fEffectsVolume = static_cast<float>(m_tConfig.iSoundGain) * 0.01f;

    // The values are shown before the controls have the page's callbacks: showing stores nothing.
    ShowValues();
    HookControls(this);

    auto* back = new CQvnUIBoxButton(CQvEString(Translate("SCR_OPCIONES_BTN_VOLVER")));
    back->m_Name = "VOLVER";
    back->m_uPivot = back->m_uParentPivot = ALIGN_BOTTOM_LEFT;
    back->m_vPos = CQvEVector2(172.0f, -26.0f);
    back->SetCallbackSlot(OnLeftButtonRelease, &PopOptions, this);
    AddElement(back);

    CQvnUICabecera::AttachToScreen(this, true);
}

void CQvnScrOpciones::ShowValues()
{
    for (const SCheckRow& row : kCheckRows)
        if (auto* box = Control<CQvEUICheckBox>(row.m_szName))
            box->SetChecked(CheckValue(row, *this), false);
    if (auto* s = Control<CQvnUISlider>("MUSICA"))
        s->Set(m_fMusicVolume, false);
    if (auto* s = Control<CQvnUISlider>("EFECTOS"))
        s->Set(m_fEffectsVolume, false);
    if (auto* s = Control<CQvnUISlider>("COMMENTS"))
        s->Set(m_tConfig.fCommentsVolume, false);
    if (auto* s = Control<CQvnUISlider>("GAMMA"))
        s->Set(static_cast<float>(m_tConfig.iGamma) / 200.0f, false);
    if (auto* d = Control<CQvnUIDropdown>("RESOLUCION"))
        d->SetSelected(m_iResolution, false);
    if (auto* d = Control<CQvnUIDropdown>("SOMBRAS"))
        d->SetSelected(m_iShadow, false);
    if (auto* d = Control<CQvnUIDropdown>("PUBLICO"))
        d->SetSelected(m_tConfig.iCrowdQuality, false);
}

void CQvnScrOpciones::HookControls(CQvEUIElement* element)
{
    const bool slider = dynamic_cast<CQvnUISlider*>(element) != nullptr;
    if (slider || dynamic_cast<CQvnUIDropdown*>(element) || dynamic_cast<CQvEUICheckBox*>(element))
        element->SetCallbackSlot(OnChangeValue, &OnOptionChanged, this);
    if (slider)
        element->SetCallbackSlot(OnLeftButtonRelease, &OnSliderReleased, this);
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        HookControls(element->m_aChildren[i]);
}

void CQvnScrOpciones::Store(CQvEUIElement* element)
{
    if (auto* box = dynamic_cast<CQvEUICheckBox*>(element))
    {
        for (const SCheckRow& row : kCheckRows)
            if (element->m_Name == row.m_szName)
                CheckValue(row, *this) = box->IsChecked();
        return;
    }
    if (auto* s = dynamic_cast<CQvnUISlider*>(element))
    {
        const float value = s->GetValue();
        if (element->m_Name == "MUSICA")
            m_fMusicVolume = value;
        else if (element->m_Name == "EFECTOS")
            m_fEffectsVolume = value;
        else if (element->m_Name == "COMMENTS")
            m_tConfig.fCommentsVolume = value;
        else if (element->m_Name == "GAMMA")
            m_tConfig.iGamma = Percent(value, 200.0f);
        return;
    }
    if (auto* d = dynamic_cast<CQvnUIDropdown*>(element))
    {
        const int32_t index = d->GetSelected();
        if (element->m_Name == "RESOLUCION")
            m_iResolution = index;
        else if (element->m_Name == "SOMBRAS")
            m_iShadow = index;
        else if (element->m_Name == "PUBLICO")
            m_tConfig.iCrowdQuality = index;
    }
}

void CQvnScrOpciones::ApplyAll()
{
    IQvnOptionsHost& host = QvnOptionsHost();
    SQvnOptionsDevice device;
    host.GetDevice(device);
    TQvEDArray<CQvEResolution> modes;
    BuildModeList(device, modes);
    // An index that names no mode (an empty list) keeps the stored size.
    if (m_iResolution >= 0 && static_cast<uint32_t>(m_iResolution) < modes.count)
    {
        m_tConfig.iResolutionWidth = modes[static_cast<uint32_t>(m_iResolution)].m_iWidth;
        m_tConfig.iResolutionHeight = modes[static_cast<uint32_t>(m_iResolution)].m_iHeight;
    }
    m_tConfig.bUIHighQuality = m_bInterfaceQuality;
    const bool highQuality = m_bInterfaceQuality && device.bIndependentDepths && m_tConfig.iVideoAntialiasing == 0;
    if (g_pQvEUI)
        g_pQvEUI->m_bHighQuality = m_bInterfaceQuality;
    g_bQvEUIHighQuality = highQuality;
    g_tPostEffectSettings.m_bImageBasedAntiAliasing = m_tConfig.bAntiAliasing && device.bPixelShader3;
    m_tConfig.iEnvironmentQuality = m_bAmbientOcclusion ? 4 : 3;
    m_tConfig.iShadowQuality = m_iShadow + 1;
    m_tConfig.iMusicGain = Percent(m_fMusicVolume, 100.0f);
    m_tConfig.iSoundGain = Percent(m_fEffectsVolume, 100.0f);
    host.ApplyConfig(m_tConfig);
    // The engine may have adjusted what it could not apply (the size, the sample count).
    host.ReadConfig(m_tConfig);
}

void CQvnScrOpciones::OnOptionChanged(CQvEUIElement* element, void* screen)
{
    auto* self = static_cast<CQvnScrOpciones*>(screen);
    if (!self)
        return;
    if (element)
        self->Store(element);
    self->ApplyAll();
}

void CQvnScrOpciones::OnSliderReleased(CQvEUIElement* element, void* screen)
{
    auto* self = static_cast<CQvnScrOpciones*>(screen);
    if (!self || !element || !g_pSoundManager)
        return;
    if (element->m_Name == "EFECTOS")
        g_pSoundManager->PlaySound(kEffectsTestSound, 1.0f);
    else if (element->m_Name == "COMMENTS")
    {
        const bool italian = g_pQvnMain && g_pQvnMain->m_iPaisLocal == 1;
        const SQvnOptionsConfig& c = self->m_tConfig;
        g_pSoundManager->PlaySound(kCommentsTestSound,
                                   c.fCommentsVolume * (italian ? c.fCommentsVolumeIT : c.fCommentsVolumeES));
    }
}

bool CQvnScrOpciones::OnBackKey()
{
    PopOptions(nullptr, nullptr);
    return true;
}

void CQvnScrOpciones::OnScreenExit(const tDoneFunction& done)
{
    CallLua("OnScreenExit");
    QvnAnim::CQvnAnimSequencer* wait = QvnAnim::CQvnAnimSequencerSequencial::Create();
    wait->Add(QvnAnim::MakeWait(0.25f));
    Animate(wait, [this, done] { CompleteExit(done); });
}
