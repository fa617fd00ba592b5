#include "screens/scr/QvnScrPantallaInicio.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/QvETextFormat.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIMovie.h"
#include "ui/controls/QvEUILabel.h"

namespace {

const char kTitleVersion[] = "2.4.1.51";
const char kTitleVideo[] = "textures\\videos\\background";

constexpr float kTitleSlowStart = 1.2f;
constexpr float kTitleSlowFade = 1.6f;
constexpr float kTitleQuickFade = 0.25f;

struct STitleEntry
{
    const char* m_szKey;
    const char* m_szName;
    float m_fY;
    CQvEUIElement::tCallback m_pfnClick;
};

// The button starts invisible: its entry fades it in.
void HideTitleColours(CQvEUIElement* button)
{
    for (const char* state : {"on", "over"})
        if (CQvEUIImage* image = button->GetState(state))
            image->m_tColorFill.a = image->m_tColorBorder.a = image->m_tTextColor.a = 0.0f;
}

bool TitleContainsNoCase(const char* text, const char* word)
{
    const size_t n = std::strlen(word);
    for (const char* p = text; p && *p; ++p)
    {
        size_t i = 0;
        while (i < n && p[i] &&
               std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(word[i])))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

} // namespace

bool CQvnScrPantallaInicio::s_bFirstEntry = true;

bool CQvnScrPantallaInicio::WantsVideo(uint32_t capacity, const char* commandLine, bool forced)
{
    return forced || (capacity >= 8 && !TitleContainsNoCase(commandLine, "/simulator"));
}

void CQvnScrPantallaInicio::Init()
{
    m_pPanel = nullptr;
    m_pBtnContinuar = m_pBtnNuevaPartida = m_pBtnPerfiles = m_pBtnCargar = nullptr;
    m_pBtnOpciones = m_pBtnCreditos = m_pBtnSalir = nullptr;
    m_pVersion = nullptr;
    m_pMovie = nullptr;

    IQvnFrontEnd& fe = QvnFrontEnd();
    if (WantsVideo(fe.GetSystemCapacity(), fe.GetCommandLine().c_str(), QvnGameOptions().bForceMainMenuVideo))
    {
        auto* movie = new CQvEUIMovie;
        int32_t width = 0, height = 0;
        if (movie->Play(kTitleVideo, false, true))
            movie->GetPictureSize(width, height);
        if (width > 0 && height > 0)
        {
            movie->m_fWidth = 1920.0f;
            movie->m_fHeight = 1200.0f;
            movie->m_vPos = CQvEVector2(0.0f, 0.0f);
            movie->m_uPivot = movie->m_uParentPivot = ALIGN_CENTRE;
            movie->SetEnabled(false);
            AddElementAsFirst(movie);
            m_pMovie = movie;
        }
        else
        {
            // No picture: the loading picture stays behind the menu.
            movie->Stop();
            delete movie;
        }
    }

    m_pPanel = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, "");
    m_pPanel->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    AddElement(m_pPanel);

    TQvEDArray<CQvnMain::SSavegameData> games;
    const bool saved = g_pQvnMain && g_pQvnMain->ListSavegames(games) > 0;

    const STitleEntry entries[] = {
        {"SCR_PANTINICIO_CONTINUAR", "btn_continuar", 395.0f, &OnContinuarClick},
        {"SCR_PANTINICIO_NEWGAME", "btn_nueva_partida", 450.0f, &OnNuevaPartidaClick},
        {"SCR_PANTINICIO_LOADGAME", "btn_cargar", 505.0f, &OnCargarClick},
        {"SCR_PANTINICIO_PROFILES", "btn_perfiles", 560.0f, &OnPerfilesClick},
        {"SCR_PANTINICIO_OPCIONES", "btn_opciones", 616.0f, &OnOpcionesClick},
        {"SCR_PANTINICIO_CREDITOS", "btn_creditos", 671.0f, &OnCreditosClick},
        {"SCR_PANTINICIO_SALIR", "btn_salir", 776.0f, &OnSalirClick},
    };
    CQvnUIBoxButton** members[] = {&m_pBtnContinuar, &m_pBtnNuevaPartida, &m_pBtnCargar, &m_pBtnPerfiles,
                                   &m_pBtnOpciones,  &m_pBtnCreditos,     &m_pBtnSalir};
    for (size_t i = 0; i < std::size(entries); ++i)
    {
        if (i == 0 && !saved)
            continue;
        auto* button = new CQvnUIBoxButton(CQvEString(Translate(entries[i].m_szKey)));
        button->m_Name = entries[i].m_szName;
        button->m_fWidth = 230.0f;
        button->m_vPos = CQvEVector2(180.0f, entries[i].m_fY);
        HideTitleColours(button);
        button->SetCallbackSlot(OnLeftButtonRelease, entries[i].m_pfnClick, this);
        m_pPanel->AddElement(button);
        *members[i] = button;
    }

    const CQvEString version = QvEFormatChecked("GAME_VERSION", Translate("GAME_VERSION"), {kTitleVersion});
    m_pVersion = CQvnImageAtlas::CreateLabel(version.c_str(), "h4");
    m_pVersion->m_Name = "version";
    QvnUI::SetTextColor(m_pVersion, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pVersion->SetEnabled(false);
    // In the screen's corner, or in the window's where it shows less of the canvas (a 4:3 window ends at
    // x 1760, a window wider than 16:9 above y 1080).
    const float right = g_tLayoutRect.m_bSet ? std::min(m_fWidth, g_tLayoutRect.m_fRight) : m_fWidth;
    const float bottom = g_tLayoutRect.m_bSet ? std::min(m_fHeight, g_tLayoutRect.m_fBottom) : m_fHeight;
    m_pVersion->m_vPos = CQvEVector2(right - m_pVersion->m_fWidth - 10.0f, bottom - m_pVersion->m_fHeight - 10.0f);
    AddElement(m_pVersion);

    QvnUI::SetCursor(3);
    CallLua("Init");
}

void CQvnScrPantallaInicio::OnScreenEnter()
{
    CallLua("OnScreenEnter");
    if (g_pQvnMain)
        g_pQvnMain->PlayMusic(2, 4.0f, 0, true);
    MakeBusy();

    CQvnUIBoxButton* buttons[] = {m_pBtnContinuar, m_pBtnNuevaPartida, m_pBtnPerfiles, m_pBtnCargar,
                                  m_pBtnOpciones,  m_pBtnCreditos,     m_pBtnSalir};
    if (s_bFirstEntry)
    {
        s_bFirstEntry = false;
        // Continue, new game, profiles, load, options, credits, exit: one after another from the first shown.
        static const float kWithContinue[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f};
        static const float kWithout[] = {0.0f, 0.0f, 0.4f, 0.2f, 0.6f, 0.8f, 1.0f};
        const float* delays = m_pBtnContinuar ? kWithContinue : kWithout;
        QvnAnim::CQvnAnimSequencer* group = QvnAnim::CQvnAnimSequencerParallel::Create();
        for (size_t i = 0; i < std::size(buttons); ++i)
        {
            if (!buttons[i])
                continue;
            QvnAnim::CQvnAnimSequencer* one = QvnAnim::CQvnAnimSequencerSequencial::Create();
            one->Add(QvnAnim::MakeWait(delays[i]));
            one->Add(QvnAnim::FadeInRecursive(buttons[i], QvnAnim::SCubicBezier{})->SetTime(kTitleSlowFade));
            group->Add(one);
        }
        if (!m_pBtnContinuar && m_pVersion)
            group->Add(QvnAnim::FadeInRecursive(m_pVersion, QvnAnim::SCubicBezier{})->SetTime(0.8f));
        QvnAnim::CQvnAnimSequencer* entry = QvnAnim::CQvnAnimSequencerSequencial::Create();
        entry->Add(QvnAnim::MakeWait(kTitleSlowStart));
        entry->Add(group);
        Animate(entry, [this] { Unlock(); });
        return;
    }
    // A later entry: the switch's completion unlocks the screen.
    QvnAnim::CQvnAnimSequencer* group = QvnAnim::CQvnAnimSequencerParallel::Create();
    for (CQvnUIBoxButton* button : buttons)
        if (button)
            group->Add(QvnAnim::FadeInRecursive(button, QvnAnim::SCubicBezier{})->SetTime(kTitleQuickFade));
    if (m_pVersion)
        group->Add(QvnAnim::FadeInRecursive(m_pVersion, QvnAnim::SCubicBezier{})->SetTime(kTitleQuickFade));
    AddAnimation(group);
}

void CQvnScrPantallaInicio::OnScreenExit(const tDoneFunction& done)
{
    const CQvEUIElementRef movie(m_pMovie);
    auto finish = [this, done, movie] {
        if (auto* playing = static_cast<CQvEUIMovie*>(movie.Get()))
            playing->Stop();
        CompleteExit(done);
    };
    if (!m_pPanel || m_pPanel->m_pParent != this)
    {
        finish();
        return;
    }
    Animate(QvnAnim::ScreenOut(m_pPanel, QvnAnim::SCubicBezier{}), finish);
}

CQvnScrPantallaInicio* CQvnScrPantallaInicio::Unlocked(void* screen)
{
    auto* self = static_cast<CQvnScrPantallaInicio*>(screen);
    return self && !self->m_bLocked && g_pQvnMain ? self : nullptr;
}

void CQvnScrPantallaInicio::OnContinuarClick(CQvEUIElement*, void* screen)
{
    CQvnScrPantallaInicio* self = Unlocked(screen);
    if (!self)
        return;
    // The saves may have changed since the screen was built.
    TQvEDArray<CQvnMain::SSavegameData> games;
    if (g_pQvnMain->ListSavegames(games) == 0)
        return;
    self->CallLua("ShowProfileCard");
    // What the Lua half showed stays on screen while the game loads.
    QvnFrontEnd().PresentFrames(6);
    // The list comes newest first: the last game played.
    if (g_pQvnMain->LoadPartida(games[0]))
        g_pQvnMain->RequestDayLoop();
}

void CQvnScrPantallaInicio::OnNuevaPartidaClick(CQvEUIElement*, void* screen)
{
    if (!Unlocked(screen))
        return;
    g_pQvnMain->StartNewGame();
    g_pQvnMain->GoToScreen(QvnScreenName::kNuevaPartida);
}

void CQvnScrPantallaInicio::OnCargarClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen))
        g_pQvnMain->PushScreen(QvnScreenName::kLoadPartida);
}

void CQvnScrPantallaInicio::OnPerfilesClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen))
        g_pQvnMain->PushScreen(QvnScreenName::kPerfiles);
}

void CQvnScrPantallaInicio::OnOpcionesClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen))
        g_pQvnMain->PushScreen(QvnScreenName::kOpciones);
}

void CQvnScrPantallaInicio::OnCreditosClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen))
        g_pQvnMain->PushScreen(QvnScreenName::kCredits);
}

void CQvnScrPantallaInicio::OnSalirClick(CQvEUIElement*, void* screen)
{
    if (Unlocked(screen))
        QvnFrontEnd().Quit();
}
