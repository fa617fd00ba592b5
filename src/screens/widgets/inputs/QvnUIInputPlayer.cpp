#include "screens/widgets/inputs/QvnUIInputPlayer.h"

#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/windows/QvnPlantillaWin.h"

namespace {

int32_t s_iInputPlayerType = -1;
constexpr const char* kInputAttr = "input_player";

CQvEUIElement* MakeInputPlayer() { return new CQvnUIInputPlayer(); }
CQvEUIElement* CopyInputPlayer(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIInputPlayer&>(source);
    auto* copy = new CQvnUIInputPlayer(from.m_fWidth);
    copy->SetPlayer(from.GetPlayer());
    return copy;
}

} // namespace

int32_t CQvnUIInputPlayer::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iInputPlayerType, "CQvnUIInputPlayer", &MakeInputPlayer, &CopyInputPlayer);
}

CQvnUIInputPlayer::CQvnUIInputPlayer(float width)
{
    GetTypeId();
    QvnUIInputs::SetWhiteLook(this, true);
    QvnUI::SetTextParamsTtf(this, "LatoRegular", 15, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    m_uTextGravityX = GRAVITY_CENTRE;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_fWidth = width;
    m_fHeight = 25.0f;

    m_pClear = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_CLOSE);
    m_pClear->m_fWidth = 30.0f;
    m_pClear->m_fHeight = 29.0f;
    if (CQvEUIElement* icon = m_pClear->GetIcon())
    {
        icon->m_uPivot = ALIGN_CENTRE;
        icon->m_uParentPivot = ALIGN_CENTRE;
        icon->m_vPos = CQvEVector2(0.0f, 0.0f);
    }
    m_pClear->m_uPivot = ALIGN_MIDDLE_RIGHT;
    m_pClear->m_uParentPivot = ALIGN_MIDDLE_RIGHT;
    m_pClear->m_vPos = CQvEVector2(0.0f, 0.0f);
    m_pClear->SetCallbackSlot(OnLeftButtonRelease, &OnClear, this);
    AddElement(m_pClear);

    SetCallbackSlot(OnLeftButtonRelease, &OnClick, this);
    SetPlayer(nullptr);
    SetEnabled(true);
}

CQvnUIInputPlayer::~CQvnUIInputPlayer()
{
    if (auto* window = static_cast<CQvnPlantillaWin*>(m_tWindow.Get()))
        window->Close(false);
}

void CQvnUIInputPlayer::SetPlayer(CQvnJugador* player)
{
    SetCaption(player ? player->m_sNombreL : CQvEString(Translate("INPUT_PLAYER_SELECCIONAR")));
    m_pClear->SetVisible(player != nullptr);
    m_pClear->SetEnabled(player != nullptr);
    m_pPlayer = player;
}

void CQvnUIInputPlayer::OpenSquadWindow()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* team = user ? user->GetEquipo() : nullptr;
    if (!team)
        return;
    // One picker at a time: a second click brings no second window.
    if (m_tWindow.Get())
        return;
    auto* window = new CQvnPlantillaWin(team, true, true);
    // The input may go while the window is open: the window finds it again, or nothing.
    window->SetAttrElement(kInputAttr, this, "CQvnUIInputPlayer");
    window->AddEventHandler("select_player", &OnSelectPlayer, nullptr);
    m_tWindow = CQvEUIElementRef(window);
}

void CQvnUIInputPlayer::OnClick(CQvEUIElement*, void* input)
{
    static_cast<CQvnUIInputPlayer*>(input)->OpenSquadWindow();
}

void CQvnUIInputPlayer::OnClear(CQvEUIElement*, void* input)
{
    auto* self = static_cast<CQvnUIInputPlayer*>(input);
    self->SetPlayer(nullptr);
    QvnUIInputs::FireChange(self);
}

void CQvnUIInputPlayer::OnSelectPlayer(CQvEUIElement* sender, void*)
{
    auto* window = static_cast<CQvnPlantillaWin*>(sender);
    auto* self = static_cast<CQvnUIInputPlayer*>(window->GetAttrObject(kInputAttr, "CQvnUIInputPlayer"));
    CQvnJugador* chosen = window->GetSelectedPlayer();
    window->Close(true);
    if (!self)
        return;
    self->m_tWindow = CQvEUIElementRef();
    self->SetPlayer(chosen);
    QvnUIInputs::FireChange(self);
}
