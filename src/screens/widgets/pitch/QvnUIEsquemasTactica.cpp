#include "screens/widgets/pitch/QvnUIEsquemasTactica.h"

#include "club/QvnEquipo.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

const CQvEColor kSchemeWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kSchemeGrey(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);
constexpr const char* kPitch = "tacticas\\campo_mini_esquema";
constexpr const char* kDot = "tacticas\\tacticas_esquemas_circulo";
constexpr float kDiagramWidth = 67.0f;
constexpr float kDiagramHeight = 96.0f;
// The dots are drawn small whatever the picture's size: eleven of them share a 67-wide pitch.
constexpr float kDotSize = 8.0f;
constexpr float kPageWidth = 251.0f;
constexpr float kSlideSeconds = 0.125f;
constexpr int32_t kLastPage = 2;

CQvnUIBoxButton* EmptyButton(float width, float height)
{
    auto* button = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_NONE);
    button->m_fWidth = width;
    button->m_fHeight = height;
    return button;
}

int32_t IndexOf(const TQvEDArray<CQvEUIElement*>& list, const CQvEUIElement* element)
{
    for (uint32_t i = 0; i < list.count; ++i)
        if (list[i] == element)
            return static_cast<int32_t>(i);
    return -1;
}

void SelectOnly(TQvEDArray<CQvEUIElement*>& buttons, int32_t index)
{
    for (uint32_t i = 0; i < buttons.count; ++i)
        static_cast<CQvnUIBoxButton*>(buttons[i])->SetSelected(static_cast<int32_t>(i) == index);
}

CEsquemaTactica* DiagramOf(CQvEUIElement* button)
{
    return button ? dynamic_cast<CEsquemaTactica*>(button->FindChild("esquema")) : nullptr;
}

} // namespace

// --- the diagram

CEsquemaTactica::CEsquemaTactica(int32_t esquema) : m_iEsquema(esquema) { Build(false, 0); }

CEsquemaTactica::CEsquemaTactica(const TQvEDArray<TPlayerPos>& posiciones, int32_t nombreIndice)
    : m_iEsquema(QVN_ESQ_PERSONALIZADO), m_arrPosiciones(posiciones)
{
    Build(true, nombreIndice);
}

CEsquemaTactica::~CEsquemaTactica() = default;

void CEsquemaTactica::Build(bool personalizado, int32_t)
{
    m_bPersonalizado = personalizado;
    QvnUI::SetImageAndSize(this, "on", kPitch, kSchemeWhite);
    SetEnabled(true);
    if (m_iEsquema > QVN_ESQ_PERSONALIZADO)
    {
        GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_GRAYSCALE;
        return;
    }
    if (!personalizado)
    {
        m_pNombre = new CQvEUILabel(CQvnMain::GetNombreEsquema(m_iEsquema).c_str());
        QvnUI::SetTextParamsTtf(m_pNombre, "LatoRegular", 14, kSchemeGrey);
        m_pNombre->ResizeToCaption();
        m_pNombre->m_uTextGravityX = GRAVITY_CENTRE;
        m_pNombre->m_uTextGravityY = GRAVITY_CENTRE;
        m_pNombre->SetEnabled(false);
        AddElement(m_pNombre);
        QvnUI::SetPositionWithPivot(m_pNombre, 33.0f - m_pNombre->m_fWidth / 2.0f, 100.0f, 0);
    }
    m_pDotsLayer = new CQvEUIElement();
    m_pDotsLayer->SetEnabled(false);
    AddElement(m_pDotsLayer);
    for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
    {
        auto* dot = new CQvEUIIcon();
        QvnUI::SetImage(dot, "on", kDot, kSchemeWhite);
        QvnUI::SetImage(dot, "off", kDot, kSchemeWhite);
        dot->m_fWidth = kDotSize;
        dot->m_fHeight = kDotSize;
        dot->SetEnabled(false);
        m_pDotsLayer->AddElement(dot);
        m_arrDots.Append(dot);
    }
    m_fWidth = kDiagramWidth;
    m_fHeight = kDiagramHeight;
    PlaceDots();
}

void CEsquemaTactica::PlaceDots()
{
    for (uint32_t i = 0; i < m_arrDots.count; ++i)
    {
        int32_t linea = 0;
        int32_t carril = 0;
        if (!m_bPersonalizado)
            CQvnTactica::GetCasillaFromEsquema(m_iEsquema, static_cast<int32_t>(i), linea, carril);
        else if (i < m_arrPosiciones.count)
        {
            linea = m_arrPosiciones[i].x;
            carril = m_arrPosiciones[i].y;
        }
        m_arrDots[i]->m_vPos = CQvEVector2(2.0f + static_cast<float>(carril) * (0.9f * m_fWidth) / 11.0f,
                                           m_fHeight - 15.0f - 0.9f * m_fHeight * static_cast<float>(linea) / 12.0f);
    }
}

// --- the panel

CQvnUIEsquemasTactica::CQvnUIEsquemasTactica() = default;

CQvnUIEsquemasTactica::~CQvnUIEsquemasTactica() = default;

CQvnUIBoxButton* CQvnUIEsquemasTactica::GetPredefinedButton(uint32_t i) const
{
    return i < m_arrPredefinedButtons.count ? static_cast<CQvnUIBoxButton*>(m_arrPredefinedButtons[i]) : nullptr;
}

CQvnUIBoxButton* CQvnUIEsquemasTactica::GetCustomButton(uint32_t i) const
{
    return i < m_arrCustomButtons.count ? static_cast<CQvnUIBoxButton*>(m_arrCustomButtons[i]) : nullptr;
}

CEsquemaTactica* CQvnUIEsquemasTactica::GetCustomDiagram(uint32_t i) const
{
    return i < m_arrCustomDiagrams.count ? static_cast<CEsquemaTactica*>(m_arrCustomDiagrams[i]) : nullptr;
}

void CQvnUIEsquemasTactica::Build(CQvnEquipo* equipo)
{
    if (!equipo)
        return;
    m_bCustomMode = false;
    m_iPage = 0;
    m_iSelectedPredefined = 0;
    m_iSelectedCustom = 0;
    m_pTactica = &equipo->GetTactica();
    m_iEsquema = m_pTactica->m_iNumPredefEsquema;
    const bool playsCustom = m_iEsquema == QVN_ESQ_PERSONALIZADO;

    auto* background = new CQvEUIElement(0.0f, 0.0f, 250.0f, 430.0f, "");
    SetBoxLook(*background, "on", CQvEColor(0.0f, 0.0f, 0.0f, 0.7333333f),
               CQvEColor(28.0f / 255.0f, 28.0f / 255.0f, 28.0f / 255.0f, 1.0f), 1, kSchemeWhite);
    background->SetEnabled(false);
    AddElement(background);
    m_fWidth = background->m_fWidth;
    m_fHeight = background->m_fHeight;

    m_pFilter = new CQvnUIBoxFilter(4.0f, true);
    m_pFilter->m_vPos = CQvEVector2(3.0f, 345.0f);
    for (const char* key : {"SCR_TACTICAS_ESQUEMAS_FILTRO_PREDEFINIDOS", "SCR_TACTICAS_ESQUEMAS_FILTRO_PERSONALIZADOS"})
        m_pFilter->AddOption(new CQvnUIBoxButton(Translate(key), false, false, CQvnUIBoxButton::E_NONE));
    m_pFilter->SetSelected(playsCustom ? 1 : 0);
    m_pFilter->SetCallbackSlot(OnChangeValue, &OnFilterChanged, this);
    background->AddElement(m_pFilter);

    auto* clip = new CQvEUIFrame(3.0f, 39.0f, 236.0f, 256.0f, "");
    clip->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    clip->m_uFlags |= FLAG_CLIP_CHILDREN;
    clip->SetEnabled(false);
    background->AddElement(clip);
    m_pStrip = new CQvEUIElement();
    m_pStrip->SetEnabled(false);
    clip->AddElement(m_pStrip);

    m_pPrev = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_NAV_LEFT);
    m_pPrev->m_vPos = CQvEVector2(110.0f, 302.0f);
    m_pPrev->SetCallbackSlot(OnLeftButtonRelease, &OnPrevPage, this);
    AddElement(m_pPrev);
    m_pNext = new CQvnUIBoxButton(CQvEString(), false, false, CQvnUIBoxButton::E_NAV_RIGHT);
    m_pNext->m_vPos = CQvEVector2(180.0f, 302.0f);
    m_pNext->SetCallbackSlot(OnLeftButtonRelease, &OnNextPage, this);
    AddElement(m_pNext);

    for (int32_t j = 0; j < kNumPredefinidos; ++j)
    {
        auto* diagram = new CEsquemaTactica(j);
        diagram->m_Name = "esquema";
        // The button takes the click.
        diagram->SetEnabled(false);
        diagram->m_vPos = CQvEVector2(3.0f, 4.0f);
        CQvnUIBoxButton* button = EmptyButton(74.0f, 124.0f);
        button->AddElement(diagram);
        button->m_vPos = CQvEVector2(6.0f + static_cast<float>(j % 3) * 80.0f + static_cast<float>(j / 6) * kPageWidth,
                                     static_cast<float>((j / 3) % 2) * 130.0f);
        button->SetCallbackSlot(OnLeftButtonRelease, &OnPredefinedClick, this);
        m_pStrip->AddElement(button);
        m_arrPredefinedDiagrams.Append(diagram);
        m_arrPredefinedButtons.Append(button);
        if (!playsCustom && m_iEsquema == j)
        {
            m_iSelectedPredefined = j;
            button->SetSelected(true);
        }
    }

    m_pAddButton = EmptyButton(110.0f, 138.0f);
    auto* pitch = new CQvEUIIcon();
    QvnUI::SetImage(pitch, "on", kPitch, kSchemeWhite);
    pitch->m_fWidth = kDiagramWidth;
    pitch->m_fHeight = kDiagramHeight;
    pitch->m_vPos = CQvEVector2(21.0f, 4.0f);
    pitch->SetCallbackSlot(OnLeftButtonRelease, &OnAddClick, this);
    m_pAddButton->AddElement(pitch);
    auto* plus = new CQvEUIIcon();
    QvnUI::SetImageAndSize(plus, "on", "tacticas\\circulito-add-tactica-personalizada", kSchemeWhite);
    plus->m_vPos = CQvEVector2(41.0f, 39.0f);
    plus->SetCallbackSlot(OnLeftButtonRelease, &OnAddClick, this);
    m_pAddButton->AddElement(plus);
    m_pAddButton->SetCallbackSlot(OnLeftButtonRelease, &OnAddClick, this);
    AddElement(m_pAddButton);

    for (uint32_t j = 0; j < m_pTactica->GetNumEsquemasPersonalizados() && j < kMaxPersonalizados; ++j)
        AddCustomScheme(*m_pTactica->GetEsquemaPersonalizado(j), false, static_cast<int32_t>(j));

    if (playsCustom)
    {
        m_bCustomMode = true;
        m_iSelectedCustom = static_cast<int32_t>(m_pTactica->m_uEsquemaPersSel);
        SelectOnly(m_arrCustomButtons, m_iSelectedCustom);
        if (const TQvEDArray<TPlayerPos>* chosen = m_pTactica->GetEsquemaPersonalizado(m_pTactica->m_uEsquemaPersSel))
            m_arrCustomPositions = *chosen;
    }
    else
        m_iSelectedCustom = 0;
    PlaceAddButton();
    m_pAddButton->SetEnabled(true);
    m_pAddButton->SetVisible(false);
    if (m_bCustomMode)
        ShowCustom();
    else
        ShowPredefined();
    UpdateNavButtons();
}

void CQvnUIEsquemasTactica::PlaceInSlot(CQvEUIElement* button, uint32_t slot)
{
    QvnUI::SetPositionWithPivot(button, 6.0f + static_cast<float>(slot % 2) * 124.0f, slot < 2 ? 39.0f : 169.0f, 0);
}

void CQvnUIEsquemasTactica::PlaceAddButton()
{
    if (m_pAddButton && m_arrCustomDiagrams.count < kMaxPersonalizados)
        PlaceInSlot(m_pAddButton, m_arrCustomDiagrams.count);
}

void CQvnUIEsquemasTactica::AddCustomScheme(const TQvEDArray<TPlayerPos>& posiciones, bool isNew, int32_t nombreIndice)
{
    // The panel has no place for more; its add button is hidden by then.
    if (!m_pTactica || !m_pFilter || m_arrCustomDiagrams.count >= kMaxPersonalizados)
        return;
    if (isNew)
    {
        m_pTactica->m_arrNombrePers.Append(CQvEString(Translate("MAIN_ESQUEMA_PERSO")));
        nombreIndice = static_cast<int32_t>(m_pTactica->m_arrNombrePers.count) - 1;
    }
    const uint32_t index = m_arrCustomDiagrams.count;
    auto* diagram = new CEsquemaTactica(posiciones, nombreIndice);
    m_arrCustomDiagrams.Append(diagram);
    CQvnUIBoxButton* button = EmptyButton(110.0f, 105.0f);
    diagram->m_Name = "esquema";
    diagram->SetEnabled(false);
    diagram->m_vPos = CQvEVector2(21.0f, 4.0f);
    button->AddElement(diagram);
    m_arrCustomButtons.Append(button);
    button->SetCallbackSlot(OnLeftButtonRelease, &OnCustomClick, this);
    PlaceInSlot(button, index);
    AddElement(button);

    auto* remove = new CQvnUIRoundButton();
    remove->Set(CQvnUIRoundButton::E_CANCEL, CQvEString(), 0.5f);
    remove->m_vPos = CQvEVector2(66.0f, -11.0f);
    remove->SetAttrNumber("button_index", index);
    remove->SetCallbackSlot(OnLeftButtonRelease, &OnDeleteClick, this);
    diagram->AddElement(remove);
    diagram->m_pDeleteButton = remove;

    const TQvEDArray<CQvEString>& names = m_pTactica->m_arrNombrePers;
    const bool named = nombreIndice >= 0 && static_cast<uint32_t>(nombreIndice) < names.count;
    auto* input = new CQvEUIInputText(named ? names[static_cast<uint32_t>(nombreIndice)].c_str() : "");
    QvnUI::InitInputStyle(input);
    input->m_iMaxChars = 12;
    input->AddAllowSet(0x353);
    input->SetTextSelected(true);
    CQvEUIImage& selection = input->GetOrCreateState("selection");
    selection.m_tColorFill = CQvEColor(173.0f / 255.0f, 205.0f / 255.0f, 216.0f / 255.0f, 220.0f / 255.0f);
    input->m_fWidth = 107.0f;
    input->m_fHeight = 18.0f;
    input->m_uPivot = ALIGN_CENTRE;
    input->m_uParentPivot = ALIGN_TOP_CENTRE;
    input->m_vPos = CQvEVector2(0.0f, 111.0f);
    input->m_Name = "input_pers";
    input->SetAttrNumber("numero_esquema", index);
    input->SetCallbackSlot(OnPressKey, &OnNameKey, this);
    // The key comes before its character: Enter and leaving the field keep the name as it ends.
    input->SetCallbackSlot(OnChangeValue, &OnNameKey, this);
    input->SetCallbackSlot(OnKillFocus, &OnNameKey, this);
    diagram->AddElement(input);

    if (isNew)
    {
        m_pTactica->m_arrTacticaPers.Append(posiciones);
        m_pTactica->m_uEsquemaPersSel = m_pTactica->m_arrTacticaPers.count - 1;
        m_pTactica->m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
        m_iSelectedCustom = static_cast<int32_t>(index);
        m_bCustomMode = true;
        m_arrCustomPositions = posiciones;
        SelectOnly(m_arrCustomButtons, m_iSelectedCustom);
    }
    PlaceAddButton();
    if (m_arrCustomDiagrams.count >= kMaxPersonalizados)
        m_pAddButton->SetVisible(false);
    ShowCustom();
    m_pFilter->SetSelected(m_pTactica->m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO ? 1 : 0);
}

void CQvnUIEsquemasTactica::UpdateCustomScheme(uint32_t index, const TQvEDArray<TPlayerPos>& posiciones)
{
    CEsquemaTactica* diagram = GetCustomDiagram(index);
    if (!diagram)
        return;
    diagram->m_arrPosiciones = posiciones;
    diagram->PlaceDots();
}

void CQvnUIEsquemasTactica::RemoveCustomScheme(uint32_t index)
{
    if (index >= m_arrCustomDiagrams.count || !m_pFilter)
        return;
    CQvEUIElement* button = m_arrCustomButtons[index];
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(button, true);
    m_arrCustomDiagrams.RemoveAt(index, false);
    m_arrCustomButtons.RemoveAt(index, false);
    if (index < m_pTactica->m_arrTacticaPers.count)
        m_pTactica->m_arrTacticaPers.RemoveAt(index, false);
    if (index < m_pTactica->m_arrNombrePers.count)
        m_pTactica->m_arrNombrePers.RemoveAt(index, false);
    if (m_pTactica->m_uEsquemaPersSel >= m_pTactica->m_arrTacticaPers.count)
        m_pTactica->m_uEsquemaPersSel = 0;
    for (uint32_t i = 0; i < m_arrCustomButtons.count; ++i)
    {
        PlaceInSlot(m_arrCustomButtons[i], i);
        if (CQvEUIElement* input = m_arrCustomDiagrams[i]->FindChild("input_pers"))
            input->SetAttrNumber("numero_esquema", i);
    }
    PlaceAddButton();
    const CQvEUIElementRef alive(this);
    if (m_arrCustomDiagrams.count == 0)
    {
        m_bCustomMode = false;
        m_iSelectedCustom = 0;
        m_pTactica->m_uEsquemaPersSel = 0;
        m_pFilter->SetSelected(0);
        ShowPredefined();
        OnPredefinedClick(m_arrPredefinedButtons[0], this);
    }
    else if (m_bCustomMode)
    {
        SelectOnly(m_arrCustomButtons, 0);
        m_iSelectedCustom = 0;
        m_pTactica->m_uEsquemaPersSel = 0;
        m_arrCustomPositions = GetCustomDiagram(0)->m_arrPosiciones;
    }
    if (!alive.Get())
        return;
    FireEvent(OnChangeValue);
    if (!alive.Get())
        return;
    if (m_arrCustomDiagrams.count < kMaxPersonalizados && m_bCustomMode)
        m_pAddButton->SetVisible(true);
}

void CQvnUIEsquemasTactica::ShowPredefined()
{
    if (!m_pFilter)
        return;
    for (CQvEUIElement* e : m_arrCustomDiagrams)
        e->SetVisible(false);
    for (CQvEUIElement* e : m_arrCustomButtons)
        e->SetVisible(false);
    m_pStrip->SetVisible(true);
    for (CQvEUIElement* e : m_arrPredefinedDiagrams)
        e->SetVisible(true);
    for (CQvEUIElement* e : m_arrPredefinedButtons)
        e->SetVisible(true);
    m_pPrev->SetVisible(true);
    m_pNext->SetVisible(true);
    m_pAddButton->SetVisible(false);
}

void CQvnUIEsquemasTactica::ShowCustom()
{
    if (!m_pFilter)
        return;
    for (CQvEUIElement* e : m_arrCustomDiagrams)
        e->SetVisible(true);
    for (CQvEUIElement* e : m_arrCustomButtons)
        e->SetVisible(true);
    m_pStrip->SetVisible(false);
    m_pAddButton->SetVisible(m_arrCustomDiagrams.count < kMaxPersonalizados);
    m_pPrev->SetVisible(false);
    m_pNext->SetVisible(false);
}

void CQvnUIEsquemasTactica::UpdateNavButtons()
{
    if (!m_pFilter)
        return;
    if (m_pFilter->GetSelected() == 1)
    {
        for (CQvnUIBoxButton* b : {m_pPrev, m_pNext})
        {
            b->SetVisible(false);
            b->SetEnabled(false);
        }
        return;
    }
    m_pPrev->SetVisible(m_iPage != 0);
    m_pPrev->SetEnabled(m_iPage != 0);
    m_pNext->SetVisible(m_iPage != kLastPage);
    m_pNext->SetEnabled(m_iPage != kLastPage);
}

void CQvnUIEsquemasTactica::OnPredefinedClick(CQvEUIElement* button, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    const int32_t index = IndexOf(self->m_arrPredefinedButtons, button);
    CEsquemaTactica* diagram = DiagramOf(button);
    if (index < 0 || !diagram)
        return;
    self->m_iEsquema = diagram->m_iEsquema;
    SelectOnly(self->m_arrPredefinedButtons, index);
    self->m_iSelectedPredefined = index;
    self->m_bCustomMode = false;
    const CQvEUIElementRef alive(self);
    self->FireEvent(OnChangeValue);
    if (alive.Get())
        PlaySound("esquema_click");
}

void CQvnUIEsquemasTactica::OnCustomClick(CQvEUIElement* button, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    const int32_t index = IndexOf(self->m_arrCustomButtons, button);
    CEsquemaTactica* diagram = DiagramOf(button);
    if (index < 0 || !diagram)
        return;
    self->m_arrCustomPositions = diagram->m_arrPosiciones;
    SelectOnly(self->m_arrCustomButtons, index);
    self->m_iSelectedCustom = index;
    self->m_bCustomMode = true;
    const CQvEUIElementRef alive(self);
    self->FireEvent(OnChangeValue);
    if (alive.Get())
        PlaySound("esquema_click");
}

void CQvnUIEsquemasTactica::OnDeleteClick(CQvEUIElement* button, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    const CQvEUIElement::SAttr* attr = button->GetAttr("button_index");
    if (!attr || attr->m_iValue < 0)
        return;
    const CQvEUIElementRef alive(self);
    if (static_cast<uint64_t>(attr->m_iValue) < self->m_arrCustomDiagrams.count)
        self->RemoveCustomScheme(static_cast<uint32_t>(attr->m_iValue));
    if (!alive.Get())
        return;
    for (uint32_t i = 0; i < self->m_arrCustomDiagrams.count; ++i)
        if (CQvnUIRoundButton* remove = self->GetCustomDiagram(i)->m_pDeleteButton)
            remove->SetAttrNumber("button_index", i);
}

void CQvnUIEsquemasTactica::OnNameKey(CQvEUIElement* input, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    const CQvEUIElement::SAttr* attr = input->GetAttr("numero_esquema");
    if (!attr || attr->m_iValue < 0 || !self->m_pTactica)
        return;
    TQvEDArray<CQvEString>& names = self->m_pTactica->m_arrNombrePers;
    if (static_cast<uint64_t>(attr->m_iValue) < names.count)
        names[static_cast<uint32_t>(attr->m_iValue)] = input->m_Caption;
}

void CQvnUIEsquemasTactica::OnAddClick(CQvEUIElement*, void* panel)
{
    static_cast<CQvnUIEsquemasTactica*>(panel)->ExecuteCallback("Esquema_AddEsquema");
}

void CQvnUIEsquemasTactica::OnFilterChanged(CQvEUIElement*, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    if (self->m_pFilter->GetSelected() == 1)
        self->ShowCustom();
    else
        self->ShowPredefined();
    self->UpdateNavButtons();
}

void CQvnUIEsquemasTactica::SlideStrip(CQvnUIBoxButton* pressed)
{
    UpdateNavButtons();
    // The pressed arrow waits for the slide's end; the strip goes to its page's place however often it is pressed.
    pressed->SetEnabled(false);
    const float to = -kPageWidth * static_cast<float>(m_iPage);
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::StandardTween(QvnAnim::UI::PosX(m_pStrip), m_pStrip->m_vPos.x, to, kSlideSeconds));
    steps->Add(QvnAnim::MakeCall([this] { UpdateNavButtons(); }));
    m_pStrip->StopAnimations();
    m_pStrip->AddAnimation(steps);
}

void CQvnUIEsquemasTactica::OnNextPage(CQvEUIElement* button, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    if (self->m_iPage >= kLastPage)
        return;
    ++self->m_iPage;
    self->SlideStrip(static_cast<CQvnUIBoxButton*>(button));
}

void CQvnUIEsquemasTactica::OnPrevPage(CQvEUIElement* button, void* panel)
{
    auto* self = static_cast<CQvnUIEsquemasTactica*>(panel);
    if (self->m_iPage <= 0)
        return;
    --self->m_iPage;
    self->SlideStrip(static_cast<CQvnUIBoxButton*>(button));
}
