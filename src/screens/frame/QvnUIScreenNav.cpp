#include "screens/frame/QvnUIScreenNav.h"

#include <cstring>

#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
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
    {QvnScreenName::kClasificacion, "SCR_NAV_CLASIFICACION"},
    {QvnScreenName::kVerRival, "SCR_NAV_VER_RIVAL"},
    {QvnScreenName::kVerRivalPrevio, "SCR_NAV_VER_RIVAL"},
    {QvnScreenName::kVerRivalPartido, "SCR_NAV_VER_RIVAL"},
    {QvnScreenName::kCalendario, "SCR_NAV_CALENDARIO"},
    {QvnScreenName::kResultados, "SCR_NAV_RESULTADOS"},
    {QvnScreenName::kAlineacion, "SCR_NAV_ONCE_TITULAR"},
    {QvnScreenName::kAlineacionPartido, "SCR_NAV_ONCE_TITULAR"},
    {QvnScreenName::kAlineacionPrevio, "SCR_NAV_ONCE_TITULAR"},
    {QvnScreenName::kTacticas, "SCR_NAV_TACTICAS"},
    {QvnScreenName::kTacticasPartido, "SCR_NAV_TACTICAS"},
    {QvnScreenName::kTacticasPrevio, "SCR_NAV_TACTICAS"},
    {QvnScreenName::kEntrenamiento, "SCR_NAV_ENTRENAMIENTO"},
    {QvnScreenName::kEntrenamientoColectivo, "SCR_NAV_ENTRENAMIENTO_COLECTIVO"},
    {QvnScreenName::kJuntaDirectiva, "SCR_NAV_DIRECTIVA"},
    {QvnScreenName::kFinanzas, "SCR_NAV_FINANZAS"},
    {QvnScreenName::kEstadio, "SCR_NAV_ESTADIO"},
    {QvnScreenName::kPlantilla, "SCR_NAV_PLANTILLA"},
    {QvnScreenName::kJuveniles, "SCR_NAV_JUVENILES"},
    {QvnScreenName::kMercado, "SCR_NAV_MERCADO"},
    {QvnScreenName::kDireccionDeportiva, "SCR_NAV_DIR_DEPORTIVA"},
    {QvnScreenName::kDiaPartido, "SCR_NAV_HOME"},
    {QvnScreenName::kGoleadores, "SCR_NAV_GOLEADORES"},
    {QvnScreenName::kBusquedaJugadores, "SCR_NAV_BUSQUEDA_JUG"},
    {QvnScreenName::kMapaEquipos, "SCR_NAV_MAPA_EQUIPOS"},
    {QvnScreenName::kCuidadoLesiones, "SCR_NAV_LESIONES"},
    {QvnScreenName::kEstadisticas, "SCR_NAV_ESTADISTICAS"},
    {QvnScreenName::kTiradores, "SCR_NAV_TIRADORES"},
    {QvnScreenName::kDorsales, "SCR_NAV_DORSALES"},
    {QvnScreenName::kEmpleados, "SCR_NAV_EMPLEADOS"},
    {QvnScreenName::kHistorialManager, "SCR_NAV_HIST_MANAGER"},
    {QvnScreenName::kCartera, "SCR_NAV_CARTERA"},
    {QvnScreenName::kProgresoTemporadas, "SCR_NAV_PROGRESO_TEMPORADA"},
    {QvnScreenName::kOpciones, "SCR_NAV_OPCIONES"},
    {QvnScreenName::kEditor, "SCR_NAV_EDITOR"},
    {QvnScreenName::kCortinilla, "SCR_NAV_CORTINILLA"},
    {QvnScreenName::kPenaltis, "SCR_NAV_PENALTIS"},
    {QvnScreenName::kOfertasManager, "SCR_NAV_OFERTAS_MANAGER"},
    {QvnScreenName::kResumenJornada, "SCR_NAV_RESUMEN_JORNADA"},
    {QvnScreenName::kLoadPartida, "SCR_NAV_LOAD_PARTIDA"},
    {QvnScreenName::kSavePartida, "SCR_NAV_SAVE_PARTIDA"},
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
