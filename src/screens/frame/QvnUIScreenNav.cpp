#include "screens/frame/QvnUIScreenNav.h"

#include <cstring>

#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUIFrame.h"

namespace {
struct SNavTitle
{
    const char* m_szScreen;
    const char* m_szKey;
};

const SNavTitle kNavTitles[] = {
    {"Scr_Clasificacion", "SCR_NAV_CLASIFICACION"},
    {"Scr_VerRival", "SCR_NAV_VER_RIVAL"},
    {"Scr_VerRivalPrevio", "SCR_NAV_VER_RIVAL"},
    {"Scr_VerRivalPartido", "SCR_NAV_VER_RIVAL"},
    {"Scr_Calendario", "SCR_NAV_CALENDARIO"},
    {"Scr_Resultados", "SCR_NAV_RESULTADOS"},
    {"Scr_Alineacion", "SCR_NAV_ONCE_TITULAR"},
    {"Scr_AlineacionPartido", "SCR_NAV_ONCE_TITULAR"},
    {"Scr_AlineacionPrevio", "SCR_NAV_ONCE_TITULAR"},
    {"Scr_Tacticas", "SCR_NAV_TACTICAS"},
    {"Scr_TacticasPartido", "SCR_NAV_TACTICAS"},
    {"Scr_TacticasPrevio", "SCR_NAV_TACTICAS"},
    {"Scr_Entrenamiento", "SCR_NAV_ENTRENAMIENTO"},
    {"Scr_EntrenamientoColectivo", "SCR_NAV_ENTRENAMIENTO_COLECTIVO"},
    {"Scr_JuntaDirectiva", "SCR_NAV_DIRECTIVA"},
    {"Scr_Finanzas", "SCR_NAV_FINANZAS"},
    {"Scr_Estadio", "SCR_NAV_ESTADIO"},
    {"Scr_Plantilla", "SCR_NAV_PLANTILLA"},
    {"Scr_Juveniles", "SCR_NAV_JUVENILES"},
    {"Scr_Mercado", "SCR_NAV_MERCADO"},
    {"Scr_DireccionDeportiva", "SCR_NAV_DIR_DEPORTIVA"},
    {"Scr_DiaPartido", "SCR_NAV_HOME"},
    {"Scr_Goleadores", "SCR_NAV_GOLEADORES"},
    {"Scr_BusquedaJugadores", "SCR_NAV_BUSQUEDA_JUG"},
    {"Scr_MapaEquipos", "SCR_NAV_MAPA_EQUIPOS"},
    {"Scr_CuidadoLesiones", "SCR_NAV_LESIONES"},
    {"Scr_Estadisticas", "SCR_NAV_ESTADISTICAS"},
    {"Scr_Tiradores", "SCR_NAV_TIRADORES"},
    {"Scr_Dorsales", "SCR_NAV_DORSALES"},
    {"Scr_Empleados", "SCR_NAV_EMPLEADOS"},
    {"Scr_HistorialManager", "SCR_NAV_HIST_MANAGER"},
    {"Scr_Cartera", "SCR_NAV_CARTERA"},
    {"Scr_ProgresoTemporadas", "SCR_NAV_PROGRESO_TEMPORADA"},
    {"Scr_Opciones", "SCR_NAV_OPCIONES"},
    {"Scr_Editor", "SCR_NAV_EDITOR"},
    {"Scr_Cortinilla", "SCR_NAV_CORTINILLA"},
    {"Scr_Penaltis", "SCR_NAV_PENALTIS"},
    {"Scr_OfertasManager", "SCR_NAV_OFERTAS_MANAGER"},
    {"Scr_ResumenJornada", "SCR_NAV_RESUMEN_JORNADA"},
    {"Scr_LoadPartida", "SCR_NAV_LOAD_PARTIDA"},
    {"Scr_SavePartida", "SCR_NAV_SAVE_PARTIDA"},
};

constexpr float kPanelWidth = 460.0f;
constexpr float kNarrowWidth = 228.0f;
constexpr float kButtonHeight = 40.0f;
constexpr float kColumnStep = 232.0f;
constexpr float kRowStep = 46.0f;
} // namespace

CQvEString GetScreenNavTitle(const char* screen, bool upperCase)
{
    CQvEString title;
    for (const SNavTitle& row : kNavTitles)
        if (screen && std::strcmp(row.m_szScreen, screen) == 0)
        {
            title = Translate(row.m_szKey);
            break;
        }
    // The texts are Windows-1252: its accented small letters (0xE0-0xFE but the division sign) have their
    // capitals 0x20 below, so "Clasificación" reads "CLASIFICACIÓN", not "CLASIFICACIóN".
    if (upperCase)
        for (uint32_t i = 0; i < title.Length(); ++i)
        {
            const auto c = static_cast<unsigned char>(title[i]);
            if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
                title[i] = static_cast<char>(c - 0x20);
        }
    return title;
}

namespace {

// The title at size 22; one that would overrun its button's margins ("ENTRENAMIENTO COLECTIVO" in a narrow
// button) takes a smaller size down to 16, and past that its letters are narrowed to fit, as a long club name
// is in the cards: smaller than 16 it no longer reads in a window of half the reference size.
void FitCaption(CQvEUIElement* button)
{
    constexpr int32_t kSize = 22, kSmallest = 16;
    const float room = button->m_fWidth - button->m_aPadding[0] - button->m_aPadding[2];
    const float width = button->m_fWidth, height = button->m_fHeight;
    for (int32_t size = kSize; size >= kSmallest; --size)
    {
        QvnUI::SetTextParamsTtf(button, "LatoRegular", size, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        // The button keeps the size of its cell, not its caption's.
        button->m_fWidth = width;
        button->m_fHeight = height;
        if (button->GetTextPixelWidth() <= room)
            return;
    }
    const float wide = button->GetTextPixelWidth();
    if (wide > room && room > 0.0f)
        button->SetTextScale(button->m_fTextScaleX * room / wide, button->m_fTextScaleY);
}

} // namespace

CQvEUIFrame* BuildScreenSwitchPanel(CQvnUIScreen* owner, const TQvnScreenList& screens)
{
    auto* panel = new CQvEUIFrame(0.0f, 0.0f, kPanelWidth, 0.0f, "");
    panel->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    uint32_t cell = 0;
    for (const SQvnScreenListEntry& entry : screens)
    {
        auto* button = new CQvnUIBoxButton(GetScreenNavTitle(entry.m_sName.c_str(), true));
        button->m_fWidth = entry.m_bWide ? kPanelWidth : kNarrowWidth;
        FitCaption(button);
        button->m_fHeight = kButtonHeight;
        const float y = static_cast<float>(cell / 2) * kRowStep;
        button->m_vPos = CQvEVector2(static_cast<float>(cell % 2) * kColumnStep, y);
        button->m_Name = "swap_screen";
        button->SetAttr("screen", entry.m_sName.c_str());
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &OnScreenSwitchButton, owner);
        panel->AddElement(button);
        if (y + kButtonHeight > panel->m_fHeight)
            panel->m_fHeight = y + kButtonHeight;
        cell += entry.m_bWide ? 2 : 1;
    }
    return panel;
}

void OnScreenSwitchButton(CQvEUIElement* button, void* owner)
{
    auto* screen = static_cast<CQvnUIScreen*>(owner);
    const CQvEUIElement::SAttr* target = button ? button->GetAttr("screen") : nullptr;
    if (!screen || screen->IsLocked() || !target || !g_pQvnMain)
        return;
    g_pQvnMain->GoToScreen(target->m_sText.c_str());
}
