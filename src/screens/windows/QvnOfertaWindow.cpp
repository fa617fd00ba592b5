#include "screens/windows/QvnOfertaWindow.h"

#include <cstring>

#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUILockedFrame.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/widgets/inputs/QvnUIInputPlayer.h"
#include "screens/windows/QvnTransferRules.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kOfferPanelWidth = 510.0f;
constexpr float kOfferRowsWidth = 475.0f;
constexpr float kOfferRowHeight = 27.0f;
constexpr float kOfferRowsY = 46.0f;
constexpr float kOfferInputWidth = 260.0f;
constexpr float kOfferTween = 0.25f;
constexpr int64_t kOfferMaxFee = 2000000000;
constexpr int64_t kOfferMaxSalary = 50000000;
// An ideal salary above this is no offer the player would take.
constexpr int64_t kIdealSalaryCap = 49999999;
const CQvEColor kOfferWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kOfferGrey(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);

CQvEUIFrame* OfferPanel(float width, float height)
{
    auto* panel = new CQvEUIFrame(0.0f, 0.0f, width, height, "");
    CQvEUIImage& on = panel->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.7333333f);
    on.m_iBorderWidth = 0;
    panel->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    return panel;
}

CQvEUIFrame* OfferSection(float y, bool clip)
{
    auto* section = new CQvEUIFrame(0.0f, y, kOfferPanelWidth, 0.0f, "");
    section->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    if (clip)
        section->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
    else
        section->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    section->SetEnabled(false);
    return section;
}

CQvEUILabel* OfferText(const CQvEString& text, int32_t size, const CQvEColor& colour)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", size, colour);
    label->SetEnabled(false);
    return label;
}

void OfferPlace(CQvEUIElement* e, uint32_t pivot, float x, float y)
{
    e->m_uPivot = pivot;
    e->m_uParentPivot = pivot;
    e->m_vPos = CQvEVector2(x, y);
}

void OfferTitle(CQvEUIElement* panel, const char* key, float y)
{
    CQvEUILabel* title = OfferText(CQvEString(Translate(key)), 20, kOfferWhite);
    OfferPlace(title, CQvEUIElement::ALIGN_TOP_RIGHT, -21.0f, y);
    panel->AddElement(title);
}

CQvnUIRowFrame* OfferRows(CQvEUIElement* panel, uint32_t rows, float y)
{
    auto* frame = new CQvnUIRowFrame(kOfferRowsWidth, kOfferRowHeight, rows);
    OfferPlace(frame, CQvEUIElement::ALIGN_TOP_CENTRE, 0.0f, y);
    frame->SetEnabled(false);
    CQvnUIShine::Add(frame, -260.0f, false);
    panel->AddElement(frame);
    return frame;
}

void OfferCaption(CQvnUIRowFrame* rows, uint32_t row, const char* key)
{
    CQvEUILabel* caption = OfferText(CQvEString(Translate(key)), 16, kOfferGrey);
    OfferPlace(caption, CQvEUIElement::ALIGN_MIDDLE_LEFT, 10.0f, -2.0f);
    rows->GetRow(row)->AddElement(caption);
}

void OfferValue(CQvnUIRowFrame* rows, uint32_t row, const CQvEString& text)
{
    CQvEUILabel* value = OfferText(text, 17, kOfferWhite);
    OfferPlace(value, CQvEUIElement::ALIGN_MIDDLE_RIGHT, -8.0f, -2.0f);
    rows->GetRow(row)->AddElement(value);
}

void OfferInput(CQvnUIRowFrame* rows, uint32_t row, CQvEUIElement* input, void* window)
{
    OfferPlace(input, CQvEUIElement::ALIGN_MIDDLE_RIGHT, 0.0f, 0.0f);
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CQvnOfertaWindow::OnValueChanged, window);
    rows->GetRow(row)->AddElement(input);
}

float OfferRowsBottom(uint32_t rows) { return kOfferRowsY + kOfferRowHeight * static_cast<float>(rows) + 10.0f; }

int64_t OfferRound5000(int64_t amount) { return amount - amount % 5000; }

CQvnUIInputMoney* OfferMoney(int64_t maximum, int64_t amount, int64_t step)
{
    auto* input = new CQvnUIInputMoney(kOfferInputWidth, 0, 1000, 100, 10);
    input->SetRange(0, maximum, amount, step);
    return input;
}

CQvEString OfferYears(int32_t years) { return CQvEString::FromFormat("%d", years); }

} // namespace

CQvnOfertaWindow::CQvnOfertaWindow(CQvnJugador* jugador, CQvnOferta* oferta, const CQvEVector2& origin)
    : CQvEUIWindow(0.0f, 0.0f, 1557.0f, 530.0f, ""), m_pJugador(jugador), m_pOferta(oferta), m_vOrigin(origin)
{
    m_Name = "oferta_win";
    m_tOferta = CQvnOferta();
    Build();
}

CQvnOfertaWindow::~CQvnOfertaWindow() = default;

bool CQvnOfertaWindow::HasClub() const { return m_pJugador && m_pJugador->m_iEquipo != 0; }

bool CQvnOfertaWindow::IsOpenOffer() const { return m_pOferta && !m_pOferta->m_bAnalisis; }

void CQvnOfertaWindow::ForgetOfferIfGone()
{
    // The week's processing can close and delete the offer while the window is open.
    int32_t index = 0;
    if (m_pOferta && !(m_pJugador && m_pJugador->m_arrOfertas.Find(m_pOferta, index)))
        m_pOferta = nullptr;
}

int32_t CQvnOfertaWindow::YearsLeft() const { return m_pJugador ? m_pJugador->GetYearsContrato() : 0; }

int32_t CQvnOfertaWindow::IncorporationIndex() const { return m_pIncorporation ? m_pIncorporation->GetSelected() : 0; }

void CQvnOfertaWindow::Build()
{
    m_uFlags |= 0x90000;
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    const bool own = m_pJugador && club && m_pJugador->m_iEquipo == club->m_iId;
    m_bRenovacion = own;
    CQvnEmpleadoDirectorDeportivo* director = QvnTransfer::Director();
    const bool known = m_pJugador && (own || m_pJugador->m_bCedible || m_pJugador->m_bTransferible ||
                                      (director && director->GetNivelAnalisis(m_pJugador) > 0));

    m_pContract = CreateContractPanel(m_pJugador, known);
    OfferPlace(m_pContract, ALIGN_BOTTOM_RIGHT, 0.0f, 0.0f);
    AddElement(m_pContract);
    m_pIdeal = OfferPanel(kOfferPanelWidth, 200.0f);
    AddElement(m_pIdeal);
    m_pMain = OfferPanel(kOfferPanelWidth, 528.0f);
    OfferPlace(m_pMain, ALIGN_CENTRE, 0.0f, 0.0f);
    AddElement(m_pMain);

    const CQvnOferta ideal = CQvnOferta::CrearOfertaSugerida(club, m_pJugador, m_bRenovacion, director);
    const CQvnOferta* open = IsOpenOffer() ? m_pOferta : nullptr;
    BuildTransferSection(open, known);
    BuildPlayerSection(open, known);
    FillIdealPanel(ideal);

    m_pCloseButton =
        new CQvnUIBoxButton(CQvEString(Translate("WIN_OFERTA_BTN_CLOSE")), true, false, CQvnUIBoxButton::E_CLOSE);
    OfferPlace(m_pCloseButton, ALIGN_BOTTOM_RIGHT, -15.0f, -15.0f);
    m_pCloseButton->m_Name = "oferta_cerrar";
    m_pCloseButton->SetCallbackSlot(OnLeftButtonRelease, &OnCloseClick, this);
    m_pMain->AddElement(m_pCloseButton);
    m_pSend =
        new CQvnUIBoxButton(CQvEString(Translate("WIN_OFERTA_BTN_ACCEPT")), false, false, CQvnUIBoxButton::E_NONE);
    OfferPlace(m_pSend, ALIGN_BOTTOM_RIGHT, -m_pCloseButton->m_fWidth - 30.0f, -15.0f);
    m_pSend->m_Name = "oferta_enviar";
    m_pSend->SetCallbackSlot(OnLeftButtonRelease, &OnAcceptClick, this);
    m_pMain->AddElement(m_pSend);

    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
    OnValueChanged(this, this);

    // The window grows from the origin, then both side panels slide out from behind the main one.
    m_pIdeal->m_vPos.x = m_pIdeal->m_fWidth + 10.0f;
    m_pContract->m_vPos.x = -m_pContract->m_fWidth - 10.0f;
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::StandardTween(QvnAnim::UI::TranslateAndScaleAbs(this, m_vOrigin, GetAbsBox().GetCenter()), 0.0f,
                                      1.0f, kOfferTween));
    auto* slide = QvnAnim::CQvnAnimSequencerParallel::Create();
    slide->Add(QvnAnim::StandardTween(QvnAnim::UI::PosX(m_pIdeal), m_pIdeal->m_vPos.x, 0.0f, kOfferTween));
    slide->Add(QvnAnim::StandardTween(QvnAnim::UI::PosX(m_pContract), m_pContract->m_vPos.x, 0.0f, kOfferTween));
    steps->Add(slide);
    steps->Add(QvnAnim::ClearMatrix(this));
    AddAnimation(steps);

    if (open)
    {
        m_iSentFee = open->m_iCantEquipo;
        m_arrSentPlayers = open->m_arrJugadores;
        m_iSentSalary = open->m_iFicha;
        m_iSentClause = open->m_iRescision;
        m_iSentYears = open->m_iYears;
        m_bSentImmediate = open->m_bInmediata;
        m_pSend->SetEnabled(false);
    }
}

void CQvnOfertaWindow::BuildTransferSection(const CQvnOferta* open, bool known)
{
    m_pTransfer = OfferSection(0.0f, true);
    m_pMain->AddElement(m_pTransfer);
    if (!HasClub() || m_bRenovacion)
        return;
    OfferTitle(m_pTransfer, "WIN_OFERTA_TITULO_EQUIPO", 17.0f);
    CQvnUIRowFrame* rows = OfferRows(m_pTransfer, 5, kOfferRowsY);
    OfferCaption(rows, 0, "WIN_OFERTA_CANTIDAD");
    const int64_t fee = open ? open->m_iCantEquipo : (known ? m_pJugador->m_iRescision : 0);
    m_pFee = OfferMoney(kOfferMaxFee, fee, 50000);
    OfferInput(rows, 0, m_pFee, this);
    OfferCaption(rows, 2, "WIN_OFERTA_JUGADORES");
    m_pExchange1 = new CQvnUIInputPlayer(kOfferInputWidth);
    m_pExchange2 = new CQvnUIInputPlayer(kOfferInputWidth);
    if (open && open->m_arrJugadores.count >= 1)
        m_pExchange1->SetPlayer(QvnWorldPort().GetJugador(open->m_arrJugadores[0]));
    if (open && open->m_arrJugadores.count >= 2)
        m_pExchange2->SetPlayer(QvnWorldPort().GetJugador(open->m_arrJugadores[1]));
    OfferInput(rows, 2, m_pExchange1, this);
    OfferInput(rows, 4, m_pExchange2, this);
    m_fTransferHeight = kOfferRowsY + rows->m_fHeight + 10.0f;
    m_pTransfer->m_fHeight = m_fTransferHeight;
}

void CQvnOfertaWindow::BuildPlayerSection(const CQvnOferta* open, bool known)
{
    m_pPlayerSection = OfferSection(m_pTransfer->m_fHeight, false);
    m_pMain->AddElement(m_pPlayerSection);
    const bool youth = m_pJugador && m_pJugador->m_bJuvenil;
    OfferTitle(m_pPlayerSection, m_bRenovacion && !youth ? "WIN_OFERTA_TITULO_RENOVACION" : "WIN_OFERTA_TITULO_JUGADOR",
               17.0f);
    CQvnUIRowFrame* rows = OfferRows(m_pPlayerSection, 7, kOfferRowsY);
    const bool shown = m_bRenovacion || known;

    OfferCaption(rows, 0, "WIN_OFERTA_FICHA");
    const int64_t salary = open ? open->m_iFicha : (shown && m_pJugador ? OfferRound5000(m_pJugador->m_iFicha) : 0);
    m_pSalary = OfferMoney(kOfferMaxSalary, salary, 5000);
    OfferInput(rows, 0, m_pSalary, this);

    OfferCaption(rows, 2, "WIN_OFERTA_CLAUSULA");
    const int64_t clause =
        open ? open->m_iRescision : (shown && m_pJugador ? OfferRound5000(m_pJugador->m_iRescision) : 0);
    m_pClause = OfferMoney(kOfferMaxFee, clause, 50000);
    OfferInput(rows, 2, m_pClause, this);

    OfferCaption(rows, 4, "WIN_OFERTA_YEARS");
    m_pYears = new CQvnUIInputOption(false, kOfferInputWidth);
    for (int32_t y = 1; y <= 5; ++y)
        m_pYears->AddOption(OfferYears(y));
    if (open)
        m_pYears->SetSelected(open->m_iYears - 1);
    else if (known && m_pJugador)
        m_pYears->SetSelected(m_pJugador->GetAnyosContratoBase() - 1);
    OfferInput(rows, 4, m_pYears, this);

    if (!m_bRenovacion)
    {
        OfferCaption(rows, 6, "WIN_OFERTA_INCORPORACION");
        m_pIncorporation = new CQvnUIInputOption(false, kOfferInputWidth);
        m_pIncorporation->AddOption(CQvEString(Translate("WIN_OFERTA_INCORPORACION_0")));
        if (HasClub())
        {
            m_pIncorporation->AddOption(CQvEString(Translate("WIN_OFERTA_INCORPORACION_1")));
            m_pIncorporation->SetSelected(open && open->m_bInmediata ? 0 : 1);
        }
        else
        {
            m_pIncorporation->SetSelected(0);
            m_pIncorporation->SetEnabled(false);
        }
        OfferInput(rows, 6, m_pIncorporation, this);
    }
    m_pPlayerSection->m_fHeight = OfferRowsBottom(7);
}

void CQvnOfertaWindow::FillIdealPanel(const CQvnOferta& ideal)
{
    CQvnOferta scored = ideal;
    const bool none = ideal.m_iFicha > kIdealSalaryCap || !m_pJugador || scored.EvaluarJugador(m_pJugador) < 1.0f;
    if (none)
    {
        CQvEUILabel* label = OfferText(CQvEString(Translate("WIN_OFERTA_IDEAL_NONE")), 16, kOfferGrey);
        label->m_fWidth = m_pIdeal->m_fWidth - 40.0f;
        label->m_fHeight = m_pIdeal->m_fHeight;
        label->m_bCaptionWrap = true;
        label->m_uTextGravityX = GRAVITY_CENTRE;
        label->m_uTextGravityY = GRAVITY_CENTRE;
        m_pIdeal->AddElementAt(label, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
        return;
    }
    float y0 = 0.0f;
    if (HasClub() && !m_bRenovacion)
    {
        m_pIdeal->m_fHeight = 295.0f;
        OfferTitle(m_pIdeal, "WIN_OFERTA_IDEAL_CLUB_TITULO", 17.0f);
        CQvnUIRowFrame* fee = OfferRows(m_pIdeal, 1, kOfferRowsY);
        OfferCaption(fee, 0, "WIN_OFERTA_CANTIDAD");
        OfferValue(fee, 0, FormatCurrency(ideal.m_iCantEquipo));
        y0 = fee->m_vPos.y + fee->m_fHeight + 20.0f;
    }
    OfferTitle(m_pIdeal, "WIN_OFERTA_IDEAL_TITULO", y0 + 17.0f);
    CQvnUIRowFrame* rows = OfferRows(m_pIdeal, 5, y0 + kOfferRowsY);
    OfferCaption(rows, 0, "WIN_OFERTA_FICHA");
    OfferValue(rows, 0, FormatCurrency(ideal.m_iFicha));
    OfferCaption(rows, 2, "WIN_OFERTA_CLAUSULA");
    OfferValue(rows, 2, FormatCurrency(ideal.m_iRescision));
    OfferCaption(rows, 4, "WIN_OFERTA_YEARS");
    OfferValue(rows, 4, OfferYears(ideal.m_iYears));
}

CQvEUIElement* CQvnOfertaWindow::CreateContractPanel(CQvnJugador* jugador, bool known)
{
    CQvEUIFrame* panel = OfferPanel(kOfferPanelWidth, 307.0f);
    OfferTitle(panel, "WIN_PLAYER_CONTRATO", 17.0f);
    const bool youth = jugador && jugador->m_bJuvenil;
    const bool club = jugador && jugador->m_iEquipo != 0;
    if (youth || !club)
        known = false;
    if (known)
    {
        CQvnUIRowFrame* rows = OfferRows(panel, 9, kOfferRowsY);
        OfferCaption(rows, 0, "WIN_PLAYER_FICHA");
        OfferValue(rows, 0, FormatCurrency(jugador->m_iFicha));
        OfferCaption(rows, 2, "WIN_PLAYER_CLAUSULA");
        OfferValue(rows, 2,
                   jugador->m_iRescision == 0 ? CQvEString(Translate("WIN_PLAYER_CLAUSULA_LIBRE"))
                                              : FormatCurrency(jugador->m_iRescision));
        OfferCaption(rows, 4, "WIN_PLAYER_YEARS");
        OfferValue(rows, 4, OfferYears(jugador->GetYearsContrato()));
        OfferCaption(rows, 6, "WIN_PLAYER_CEDIBLE");
        OfferValue(rows, 6, CQvEString(Translate(jugador->m_bCedible ? "YES" : "NO")));
        OfferCaption(rows, 8, "WIN_PLAYER_TRANSFERIBLE");
        OfferValue(rows, 8, CQvEString(Translate(jugador->m_bTransferible ? "YES" : "NO")));
        return panel;
    }
    const char* key = youth || !club ? "WIN_PLAYER_CONTRATO_NO_CONTRATO" : "WIN_PLAYER_INFO_NO_DISPONIBLE";
    auto* locked =
        new CQvnUILockedFrame(panel->m_fWidth - 5.0f, panel->m_fHeight - 26.0f, CQvEString(Translate(key)), youth);
    panel->AddElementAt(locked, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 14.0f);
    if (!youth)
        locked->SetInfoArea(CQvEBox2(0.0f, 0.0f, locked->m_fWidth - 25.0f, locked->m_fHeight));
    return panel;
}

void CQvnOfertaWindow::Hide()
{
    const CQvEUIElementRef alive(this);
    ExecuteCallback("cancel");
    if (alive.Get())
        SetVisible(false);
}

void CQvnOfertaWindow::OnCloseClick(CQvEUIElement*, void* window)
{
    static_cast<CQvnOfertaWindow*>(window)->Close(true);
}

TQvEDArray<uint32_t> CQvnOfertaWindow::ExchangeIds() const
{
    TQvEDArray<uint32_t> ids;
    CQvnJugador* first = m_pExchange1 ? m_pExchange1->GetPlayer() : nullptr;
    CQvnJugador* second = m_pExchange2 ? m_pExchange2->GetPlayer() : nullptr;
    if (first)
        ids.Append(first->m_uId);
    if (second && second != first)
        ids.Append(second->m_uId);
    return ids;
}

void CQvnOfertaWindow::ExpandOrCollapse()
{
    // Years left are signed: an expired contract counts as ending, as the cost and the offer sent count it.
    if (m_bRenovacion || YearsLeft() > 1 || !m_pTransfer || !m_pPlayerSection)
        return;
    QvnAnim::CQvnAnimSequencer* steps = nullptr;
    if (IncorporationIndex() == 0)
    {
        if (m_pTransfer->IsVisibleInHierarchy())
            return;
        m_pTransfer->SetVisible(true);
        auto* together = QvnAnim::CQvnAnimSequencerParallel::Create();
        together->Add(QvnAnim::StandardTween(QvnAnim::UI::Height(m_pTransfer), m_pTransfer->m_fHeight,
                                             m_fTransferHeight, kOfferTween));
        together->Add(QvnAnim::StandardTween(QvnAnim::UI::PosY(m_pPlayerSection), m_pPlayerSection->m_vPos.y,
                                             m_pTransfer->m_vPos.y + m_fTransferHeight, kOfferTween));
        steps = together;
    }
    else
    {
        if (!m_pTransfer->IsVisibleInHierarchy())
            return;
        auto* together = QvnAnim::CQvnAnimSequencerParallel::Create();
        together->Add(QvnAnim::StandardTween(QvnAnim::UI::PosY(m_pPlayerSection), m_pPlayerSection->m_vPos.y,
                                             m_pTransfer->m_vPos.y, kOfferTween));
        together->Add(
            QvnAnim::StandardTween(QvnAnim::UI::Height(m_pTransfer), m_pTransfer->m_fHeight, 0.0f, kOfferTween));
        CQvEUIFrame* transfer = m_pTransfer;
        auto* sequence = QvnAnim::CQvnAnimSequencerSequencial::Create();
        sequence->Add(together);
        sequence->Add(QvnAnim::MakeCall([transfer] { transfer->SetVisible(false); }));
        steps = sequence;
    }
    AddAnimation(steps);
}

void CQvnOfertaWindow::RebuildWorkingOffer()
{
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    m_tOferta.m_uEquipo = club ? static_cast<uint32_t>(club->m_iId) : 0;
    m_tOferta.m_bRenovacion = m_bRenovacion;
    if (!m_bRenovacion && HasClub())
    {
        m_tOferta.m_iCantEquipo = m_pFee ? m_pFee->GetAmount() : 0;
        m_tOferta.m_bInmediata = IncorporationIndex() == 0;
        m_tOferta.m_arrJugadores = ExchangeIds();
    }
    m_tOferta.m_iFicha = m_pSalary->GetAmount();
    m_tOferta.m_iRescision = m_pClause->GetAmount();
    m_tOferta.m_iYears = m_pYears->GetSelected() + 1;
}

void CQvnOfertaWindow::OnValueChanged(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnOfertaWindow*>(window);
    if (!self->m_pSalary || !self->m_pSend)
        return;
    self->ForgetOfferIfGone();
    self->ExpandOrCollapse();
    self->RebuildWorkingOffer();
    if (!self->IsOpenOffer())
        return;
    const CQvnOferta& o = self->m_tOferta;
    const TQvEDArray<uint32_t>& sent = self->m_arrSentPlayers;
    const TQvEDArray<uint32_t>& now = o.m_arrJugadores;
    bool changed = o.m_iCantEquipo != self->m_iSentFee || sent.count != now.count;
    if (sent.count >= 1 && now.count >= 1 && sent[0] != now[0])
        changed = true;
    if (sent.count >= 2 && now.count >= 2 && sent[1] != now[1])
        changed = true;
    changed = changed || o.m_iFicha != self->m_iSentSalary || o.m_iRescision != self->m_iSentClause ||
              o.m_iYears != self->m_iSentYears || o.m_bInmediata != self->m_bSentImmediate;
    self->m_pSend->SetEnabled(changed);
}

void CQvnOfertaWindow::OnAcceptClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnOfertaWindow*>(window);
    CQvnJugador* jugador = self->m_pJugador;
    CQvnEquipo* club = QvnTransfer::ManagerClub();
    if (!jugador || !club)
        return;
    self->ForgetOfferIfGone();
    SQvnPropuesta propuesta;
    propuesta.equipo = club;
    propuesta.jugador = jugador;
    propuesta.existente = self->m_pOferta;
    propuesta.cantidad = self->m_pFee ? self->m_pFee->GetAmount() : 0;
    propuesta.jugadores = self->ExchangeIds();
    propuesta.ficha = self->m_pSalary->GetAmount();
    propuesta.rescision = self->m_pClause->GetAmount();
    propuesta.years = self->m_pYears->GetSelected() + 1;
    propuesta.inmediata = self->IncorporationIndex() == 0;
    const char* refusal = nullptr;
    if (!CQvnOferta::Proponer(propuesta, &refusal))
    {
        if (refusal)
            QvnTransfer::Say(refusal, std::strcmp(refusal, CQvnOferta::kRechazoSinDinero) == 0
                                          ? QvnTransfer::kBoard
                                          : QvnTransfer::kDirector);
        return;
    }

    const CQvEUIElementRef alive(self);
    self->ExecuteCallback("accept");
    if (CQvnOfertaWindow* still = static_cast<CQvnOfertaWindow*>(alive.Get()))
        still->Close(true);
    QvnTransfer::Say("WIN_PLAYER_CONFIRM_OFERTA", QvnTransfer::kDirector);
}
