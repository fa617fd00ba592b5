#include "screens/windows/QvnVerOfertasWin.h"

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnTransferRules.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kListTop = 55.0f;
constexpr float kFirstRowY = 30.0f;
const CQvEColor kListWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr const char* kOfferTag = "CQvnOferta";

CQvEString Upper(const CQvEString& text)
{
    CQvEString upper;
    upper.AssignUpper(text);
    return upper;
}

void PlacePair(CQvEUIElement* row, CQvEUIElement* pair, float x, float y)
{
    pair->m_vPos = CQvEVector2(x, y);
    row->AddElement(pair);
}

} // namespace

CQvnVerOfertasWin::CQvnVerOfertasWin(CQvnJugador* jugador)
    : CQvnUIBoxWindow(1085.0f, 710.0f, CQvEString(Translate("WIN_VER_OFERTAS_TITULO")), false), m_pJugador(jugador),
      m_uJugador(jugador ? jugador->m_uId : 0)
{
    m_Name = "ver_ofertas_win";
    Fill();
}

CQvnVerOfertasWin::~CQvnVerOfertasWin() = default;

CQvnJugador* CQvnVerOfertasWin::GetLivePlayer() const
{
    // Only the address is compared: a freed player is never read.
    return m_pJugador && QvnWorldPort().GetJugador(m_uJugador) == m_pJugador ? m_pJugador : nullptr;
}

CQvnVerOfertasWin* CQvnVerOfertasWin::Show(CQvnJugador* jugador, const CQvEVector2& from)
{
    auto* list = new CQvnVerOfertasWin(jugador);
    if (list->IsClosing() || !g_pQvEUI)
    {
        // Nothing to list: it goes as it came, never shown.
        if (!g_pQvEUI || !g_pQvEUI->IsAdded(list, false))
            delete list;
        return nullptr;
    }
    g_pQvEUI->AddElementAt(list, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::StandardTween(QvnAnim::UI::TranslateAndScaleAbs(list, from, list->GetAbsBox().GetCenter()),
                                      0.0f, 1.0f, 0.25f));
    steps->Add(QvnAnim::ClearMatrix(list));
    list->AddAnimation(steps);
    return list;
}

bool CQvnVerOfertasWin::IsListed(const CQvnOferta* o)
{
    if (!o || o->m_bAnalisis)
        return false;
    const int32_t s = o->m_iState;
    if (s != 0 && s != 1 && s != 2 && s != 6 && s != 7)
        return false;
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    return s != 0 || (club && static_cast<int32_t>(o->m_uEquipo) == club->m_iId);
}

void CQvnVerOfertasWin::Fill()
{
    if (!m_pJugador)
        return;
    ShowCloseButton(true);
    const char* key = "WIN_VER_OFERTAS_TITULO";
    SetCaption(Upper(QvEFormatChecked(key, Translate(key), {m_pJugador->m_sNombreL})));
    if (CQvEUILabel* title = GetTitleLabel())
    {
        QvnUI::SetTextParamsTtf(title, "LatoRegular", 28, kListWhite);
        title->m_vPos = CQvEVector2(50.0f, 10.0f);
    }

    // The content reaches the last row's bottom: rows stand 155 apart and are 120 high.
    uint32_t listed = 0;
    for (const CQvnOferta* o : m_pJugador->m_arrOfertas)
        listed += IsListed(o) ? 1u : 0u;
    const float content = kFirstRowY + kRowStep * static_cast<float>(listed) - (kRowStep - kRowHeight) + kFirstRowY;
    m_pList = new CQvnUIScrollFrame();
    m_pList->Init(m_fWidth - 20.0f, m_fHeight - kListTop - 15.0f, content);
    m_pList->m_vPos = CQvEVector2(0.0f, kListTop);
    AddElement(m_pList);

    CQvnEquipo* club = QvnTransfer::ManagerClub();
    const bool own = club && m_pJugador->m_iEquipo == club->m_iId;
    float y = kFirstRowY;
    m_uShown = 0;
    for (CQvnOferta* o : m_pJugador->m_arrOfertas)
    {
        if (!IsListed(o))
            continue;
        ++m_uShown;
        CQvnEquipo* bidder = QvnWorldPort().GetEquipo(static_cast<int32_t>(o->m_uEquipo));
        const bool answerable = own && bidder != club && o->m_iState == CQvnOferta::STATE_EVAL_EQUIPO;
        auto* row = new CQvEUIIcon(33.0f, y, 1020.0f, kRowHeight, "");
        SetBoxLook(*row, "on", CQvEColor(0.0f, 0.0f, 0.0f, 0.7333333f),
                   CQvEColor(28.0f / 255.0f, 28.0f / 255.0f, 28.0f / 255.0f, 1.0f), 1, kListWhite);
        row->SetImagesOnOverOff("on", "on", "on");
        row->SetEnabled(false);
        m_pList->GetContent()->AddElement(row);
        CQvnUIShine::Add(row, -120.0f, false);
        QvnUI::BuildTeamFrame(row, bidder, -1, -1);
        PlacePair(row,
                  QvnUI::CreateLabelPair(CQvEString(Translate("WIN_VER_OFERTAS_CLUB")),
                                         o->m_iCantEquipo == 0 ? CQvEString("-") : FormatCurrency(o->m_iCantEquipo),
                                         true),
                  97.0f, 62.0f);
        PlacePair(
            row,
            QvnUI::CreateLabelPair(CQvEString(Translate("WIN_VER_OFERTAS_FICHA")), FormatCurrency(o->m_iFicha), true),
            274.0f, 62.0f);
        const char* yearsKey = "WIN_VER_OFERTAS_YEARS_DATA";
        PlacePair(row,
                  QvnUI::CreateLabelPair(CQvEString(Translate("WIN_VER_OFERTAS_YEARS")),
                                         QvEFormatChecked(yearsKey, Translate(yearsKey), {o->m_iYears}), true),
                  465.0f, 8.0f);
        if (o->m_bCesion)
            PlacePair(row, QvnUI::CreateLabelPair(CQvEString(), CQvEString(Translate("WIN_VER_OFERTAS_CESION")), true),
                      465.0f, 62.0f);
        else
        {
            CQvnJugador* given[2] = {};
            for (uint32_t i = 0; i < 2 && i < o->m_arrJugadores.count; ++i)
                given[i] = QvnWorldPort().GetJugador(o->m_arrJugadores[i]);
            CQvEString names("-");
            if (given[0])
            {
                names = given[0]->m_sNombreL;
                if (given[1])
                {
                    names += ", ";
                    names += given[1]->m_sNombreL;
                }
            }
            CQvEUIElement* pair =
                QvnUI::CreateLabelPair(CQvEString(Translate("WIN_VER_OFERTAS_JUGADORES")), Upper(names), true);
            PlacePair(row, pair, 465.0f, 62.0f);
            CQvEUIElement* value = pair->FindChild("value");
            if (given[0] && value)
            {
                // Each name is a link to the player's card, the next starting where the last ends.
                float x = value->GetAbsBox().min.x - pair->GetAbsBox().min.x;
                for (uint32_t i = 0; i < 2 && given[i]; ++i)
                {
                    CQvEString text = given[i]->m_sNombreL;
                    if (i == 0 && given[1])
                        text += ", ";
                    auto* link = new CQvEUILabel(text.c_str());
                    QvnUI::SetTextParamsTtf(link, "LatoBlack", 22, kListWhite);
                    CQvEUIImage over = *link->GetImageOrOn("on");
                    over.m_Name = "over";
                    over.m_tTextColor = CQvEColor(1.0f, 0.0f, 0.0f, 1.0f);
                    link->GetOrCreateState("over") = over;
                    link->SetImagesOnOverOff(nullptr, "over", nullptr);
                    link->m_uPivot = ALIGN_TOP_LEFT;
                    link->m_uParentPivot = ALIGN_BOTTOM_LEFT;
                    link->m_vPos = CQvEVector2(x, -value->m_fHeight);
                    link->SetEnabled(true);
                    link->SetAttrNumber("player_id", given[i]->m_uId);
                    link->SetCallbackSlot(OnLeftButtonRelease, &OnPlayerLinkClick, this);
                    pair->AddElement(link);
                    x += link->m_fWidth;
                }
                value->SetVisible(false);
                value->SetEnabled(false);
            }
        }
        if (answerable)
        {
            auto* cancel = new CQvnUIBoxButton(CQvEString(Translate("WIN_VER_OFERTAS_BTN_CANCEL")), true, false,
                                               CQvnUIBoxButton::E_CLOSE);
            cancel->m_uPivot = ALIGN_TOP_RIGHT;
            cancel->m_uParentPivot = ALIGN_TOP_RIGHT;
            cancel->m_vPos = CQvEVector2(-15.0f, 15.0f);
            cancel->SetAttrObject("oferta", o, kOfferTag);
            cancel->SetCallbackSlot(OnLeftButtonRelease, &OnRejectOffer, this);
            row->AddElement(cancel);
            auto* accept = new CQvnUIBoxButton(CQvEString(Translate("WIN_VER_OFERTAS_BTN_ACCEPT")));
            accept->m_uPivot = ALIGN_TOP_RIGHT;
            accept->m_uParentPivot = ALIGN_TOP_RIGHT;
            accept->m_vPos = CQvEVector2(-cancel->m_fWidth - 30.0f, 15.0f);
            accept->SetAttrObject("oferta", o, kOfferTag);
            accept->SetCallbackSlot(OnLeftButtonRelease, &OnAcceptOffer, this);
            row->AddElement(accept);
        }
        else
        {
            CQvEUIElement* state =
                QvnUI::CreateLabelPairColor(CQvEString(Translate("WIN_VER_OFERTAS_STATE")), o->GetTextoEstado(),
                                            CQvEColor(0.8666667f, 0.8666667f, 0.8666667f, 1.0f));
            state->m_uPivot = ALIGN_TOP_RIGHT;
            state->m_uParentPivot = ALIGN_TOP_RIGHT;
            state->m_vPos = CQvEVector2(-20.0f, 5.0f);
            row->AddElement(state);
        }
        y += kRowStep;
    }
    if (m_uShown == 0)
        Close(true);
}

void CQvnVerOfertasWin::Answer(CQvEUIElement* button, bool accept)
{
    if (!GetLivePlayer())
    {
        // His game is gone, and his offers with it.
        Close(true);
        return;
    }
    auto* oferta = static_cast<CQvnOferta*>(button->GetAttrObject("oferta", kOfferTag));
    // The offer must still be the player's: the week may have closed it meanwhile.
    int32_t index = 0;
    if (!oferta || !m_pJugador->m_arrOfertas.Find(oferta, index))
        return;
    oferta->ResponderEquipo(accept);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(m_pList, true);
    else
        delete m_pList;
    m_pList = nullptr;
    const CQvEUIElementRef alive(this);
    Fill();
    if (alive.Get())
        FireEvent(OnChangeValue);
}

void CQvnVerOfertasWin::OnAcceptOffer(CQvEUIElement* button, void* window)
{
    static_cast<CQvnVerOfertasWin*>(window)->Answer(button, true);
}

void CQvnVerOfertasWin::OnRejectOffer(CQvEUIElement* button, void* window)
{
    static_cast<CQvnVerOfertasWin*>(window)->Answer(button, false);
}

void CQvnVerOfertasWin::OnPlayerLinkClick(CQvEUIElement* link, void* window)
{
    auto* self = static_cast<CQvnVerOfertasWin*>(window);
    const CQvEUIElement::SAttr* attr = link->GetAttr("player_id");
    CQvnJugador* j = attr ? QvnWorldPort().GetJugador(static_cast<uint32_t>(attr->m_iValue)) : nullptr;
    if (link->HasAttr("close"))
        self->Close(true);
    if (j)
        new CQvnPlayerWindow(j, false, false);
}
