#include "screens/scr/club/QvnScrJuntaDirectiva.h"

#include <algorithm>
#include <utility>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "core/QvETranslate.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/club/QvnClubScreens.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr int64_t kMinimo = 1000;
constexpr int64_t kMaximo = 100000000;
constexpr int64_t kInicial = 100000;
constexpr int64_t kPaso = 1000;
constexpr float kNumbersRight = 286.0f;
constexpr float kLabelWidth = 270.0f;

int64_t SquadSize(const CQvnEquipo* equipo) { return equipo ? static_cast<int64_t>(equipo->GetNumJugadores()) : 0; }

// A caption of the panel: fitted to its text, placed by its pivot, then 270 wide.
CQvEUILabel* AddCaption(CQvEUIElement* panel, const char* key, int32_t size, float x, float y, uint32_t pivot)
{
    CQvEUILabel* label =
        QvnClubScreens::MakeLabel(CQvEString(Translate(key)), "LatoRegular", size, QvnClubScreens::kGrey);
    QvnUI::SetPositionWithPivot(label, x, y, pivot);
    label->m_fWidth = kLabelWidth;
    panel->AddElement(label);
    return label;
}

// A number of the panel, right-aligned with its top-right corner at (286, y).
CQvEUILabel* AddNumber(CQvEUIElement* panel, const CQvEString& text, float y)
{
    CQvEUILabel* label = QvnClubScreens::MakeLabel(text, "LatoRegular", 18, QvnClubScreens::kGrey);
    label->m_fWidth = kLabelWidth;
    QvnUI::SetPositionWithPivot(label, kNumbersRight, y, CQvEUIElement::ALIGN_TOP_RIGHT);
    label->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
    panel->AddElement(label);
    return label;
}

} // namespace

CQvnScrJuntaDirectiva::SPrimaCounts CQvnScrJuntaDirectiva::ContarPrimas(const CQvnEquipo* equipo, int64_t amount)
{
    SPrimaCounts counts;
    const int64_t share = amount / std::max<int64_t>(1, SquadSize(equipo));
    if (!equipo)
        return counts;
    for (const CQvnJugador* j : equipo->m_arrJugadores)
    {
        if (!j)
            continue;
        // The comparisons keep their original types: two float bounds and one double.
        const float ratio = static_cast<float>(share) / std::max(1.0f, static_cast<float>(j->m_iFicha));
        if (ratio >= 0.02f)
            ++counts.muyMotivados;
        else if (static_cast<double>(ratio) >= 0.015)
            ++counts.motivados;
        else if (ratio > 0.008f)
            ++counts.interesados;
    }
    return counts;
}

int64_t CQvnScrJuntaDirectiva::GetFichaMedia(const CQvnEquipo* equipo)
{
    int64_t sum = 0;
    if (equipo)
        for (const CQvnJugador* j : equipo->m_arrJugadores)
            if (j)
                sum += j->m_iFicha;
    return (sum / 44) / std::max<int64_t>(1, SquadSize(equipo));
}

void CQvnScrJuntaDirectiva::Init()
{
    m_pInput = nullptr;
    m_pPanel = nullptr;
    m_pInteresadosCaption = m_pInteresados = nullptr;
    m_pMotivadosCaption = m_pMotivados = nullptr;
    m_pMuyMotivadosCaption = m_pMuyMotivados = nullptr;
    CQvnUICabecera::AttachToScreen(this, true);
    CQvnEquipo* club = QvnCurrentEquipo();

    m_pPanel = QvnClubScreens::MakePanel(1103.0f, 545.0f, 298.0f, 411.0f, QvnClubScreens::Rgb255(0, 0, 0, 187),
                                         QvnClubScreens::Rgb255(28, 28, 28), 1);
    m_pPanel->m_Name = "junta_primas";
    AddElement(m_pPanel);
    m_pPanel->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    CQvnUIShine::Add(m_pPanel, 0.0f, false);
    for (int i = 0; i < 2; ++i)
        m_pPanel->AddElement(QvnClubScreens::MakePanel(4.0f, 262.0f + 56.0f * static_cast<float>(i), 289.0f, 28.0f,
                                                       QvnClubScreens::Rgb255(24, 24, 21),
                                                       QvnClubScreens::Rgb255(28, 28, 28), 0));

    CQvEUILabel* title = QvnClubScreens::MakeLabel(QvnClubScreens::UpperText("SCR_JUNTA_DIRECTIVA_PRIMAS"),
                                                   "LatoRegular", 24, QvnClubScreens::kGrey);
    title->m_fWidth = 240.0f;
    title->m_fHeight = 60.0f;
    title->m_uPivot = title->m_uParentPivot = CQvEUIElement::ALIGN_TOP_RIGHT;
    title->m_vPos = CQvEVector2(-15.0f, 17.0f);
    title->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
    title->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
    m_pPanel->AddElement(title);
    CQvEUILabel* caption = QvnClubScreens::MakeLabel(CQvEString(Translate("SCR_JUNTA_DIRECTIVA_TITULO_INPUT")),
                                                     "LatoRegular", 18, QvnClubScreens::kGrey);
    caption->m_vPos = CQvEVector2(8.0f, 106.0f);
    m_pPanel->AddElement(caption);

    m_pInput = new CQvnUIInputMoney(210.0f);
    m_pInput->m_Name = "junta_prima";
    m_pInput->SetRange(kMinimo, kMaximo, kInicial, kPaso);
    m_pInput->m_vPos = CQvEVector2(15.0f, 143.0f);
    m_pInput->m_fWidth = 268.0f;
    m_pPanel->AddElement(m_pInput);
    m_pInput->SetCallback(CQvEUIElement::OnChangeValue, &CQvnScrJuntaDirectiva::OnPrimaCambiada, this);

    const int64_t promised = club ? club->m_iPrimaPartido : 0;
    if (promised > 0)
    {
        // A bonus already promised stays as it is until the next match has settled it.
        m_pInput->SetRange(promised, promised, promised, 0);
        m_pInput->SetEnabled(false);
    }
    else
    {
        auto* pay = new CQvnUIBoxButton();
        pay->Set(QvnClubScreens::UpperText("SCR_JUNTA_DIRECTIVA_PAGO_PRIMAS"), false, true, CQvnUIBoxButton::E_NONE,
                 nullptr);
        pay->m_Name = "junta_pagar";
        pay->m_uPivot = pay->m_uParentPivot = CQvEUIElement::ALIGN_BOTTOM_RIGHT;
        pay->m_vPos = CQvEVector2(-13.0f, -13.0f);
        m_pPanel->AddElement(pay);
        pay->SetCallback(CQvEUIElement::OnLeftButtonRelease, &CQvnScrJuntaDirectiva::OnPagarPrimas, this);
    }

    const SPrimaCounts counts = ContarPrimas(club, m_pInput->GetAmount());
    // At the panel's left like the captions under it: by its top-right corner it would stand outside the panel.
    AddCaption(m_pPanel, "SCR_JUNTA_DIRECTIVA_PRIMAS_JUGADORES", 16, 12.0f, 206.0f, 0);
    AddCaption(m_pPanel, "SCR_JUNTA_DIRECTIVA_PRIMAS_PIE", 18, 12.0f, 236.0f, 0);
    AddNumber(m_pPanel, FormatCurrency(GetFichaMedia(club)), 236.0f)->m_Name = "junta_ficha_media";
    m_pInteresadosCaption = AddCaption(m_pPanel, "SCR_JUNTA_DIRECTIVA_PRIMAS_INTERESADOS", 18, 12.0f, 263.0f, 0);
    m_pInteresados = AddNumber(m_pPanel, CQvEString(), 263.0f);
    m_pInteresados->m_Name = "junta_interesados";
    m_pMotivadosCaption = AddCaption(m_pPanel, "SCR_JUNTA_DIRECTIVA_PRIMAS_MOTIVADOS", 18, 12.0f, 291.0f, 0);
    m_pMotivados = AddNumber(m_pPanel, CQvEString(), 291.0f);
    m_pMotivados->m_Name = "junta_motivados";
    m_pMuyMotivadosCaption = AddCaption(m_pPanel, "SCR_JUNTA_DIRECTIVA_PRIMAS_MUY_MOTIVADOS", 18, 12.0f, 318.0f, 0);
    m_pMuyMotivados = AddNumber(m_pPanel, CQvEString(), 318.0f);
    m_pMuyMotivados->m_Name = "junta_muy_motivados";
    ShowCounts(counts, false);

    CallLua("Init");
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrJuntaDirectiva::ShowCounts(const SPrimaCounts& counts, bool fit)
{
    const std::pair<CQvEUILabel*, uint32_t> numbers[] = {
        {m_pInteresados, counts.interesados}, {m_pMotivados, counts.motivados}, {m_pMuyMotivados, counts.muyMotivados}};
    for (const auto& [label, n] : numbers)
    {
        if (!label)
            continue;
        label->SetCaption(CQvEString::FromFormat("%u", n));
        if (!fit)
            continue;
        // Placed by its top-left corner: the top stays, the right edge comes back to 286.
        const float y = label->m_vPos.y;
        label->FitToText();
        QvnUI::SetPositionWithPivot(label, kNumbersRight, y, CQvEUIElement::ALIGN_TOP_RIGHT);
    }
}

void CQvnScrJuntaDirectiva::ShowAssistantNotice(CQvnUser* user) { QvnClubScreens::AddNotice(user, 17002); }

void CQvnScrJuntaDirectiva::OnPrimaCambiada(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrJuntaDirectiva*>(screen);
    if (!self->m_pInput)
        return;
    self->ShowCounts(ContarPrimas(QvnCurrentEquipo(), self->m_pInput->GetAmount()), true);
}

void CQvnScrJuntaDirectiva::OnPagarPrimas(CQvEUIElement* button, void* screen)
{
    auto* self = static_cast<CQvnScrJuntaDirectiva*>(screen);
    CQvnEquipo* club = QvnCurrentEquipo();
    if (!self->m_pInput || !club)
        return;
    const int64_t amount = self->m_pInput->GetAmount();
    club->SetPrimaPartido(amount);
    self->m_pInput->SetRange(amount, amount, amount, 0);
    self->m_pInput->SetEnabled(false);
    if (button)
        button->SetVisible(false);
}
