#include "screens/scr/QvnScrCredits.h"

#include <cstring>
#include <pugixml.hpp>

#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {
constexpr float kSpeed = 75.0f;
// Groups inside groups deeper than this are left out: the file is data a mod may replace.
constexpr int kMaxDepth = 32;

const CQvEColor kShadow(0.0f, 0.0f, 0.0f, 0.733333f);
const CQvEColor kGrey(0.74902f, 0.74902f, 0.74902f, 1.0f);
const CQvEColor kOrange(0.886275f, 0.415686f, 0.141176f, 1.0f);

// A plain element that paints nothing.
CQvEUIElement* MakeBlank(float x, float y, float width, float height)
{
    auto* e = new CQvEUIElement;
    e->m_vPos = CQvEVector2(x, y);
    e->m_fWidth = width;
    e->m_fHeight = height;
    e->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    return e;
}

// A line of text and its shadow, the shadow first, at the running height.
void AddLine(CQvEUIElement* column, const char* text, const char* font, const CQvEColor& colour, float y)
{
    auto* shadow = new CQvEUILabel(text);
    QvnUI::SetTextParamsTtf(shadow, font, 20, kShadow);
    shadow->m_vPos = CQvEVector2(2.0f, y + 2.0f);
    column->AddElement(shadow);
    auto* label = new CQvEUILabel(text);
    QvnUI::SetTextParamsTtf(label, font, 20, colour);
    label->m_vPos = CQvEVector2(0.0f, y);
    column->AddElement(label);
}
} // namespace

void CQvnScrCredits::BuildEntries(CQvEUIElement* column, const pugi::xml_node& node, int depth)
{
    for (const pugi::xml_node entry : node.children())
    {
        if (entry.type() != pugi::node_element)
            continue;
        const char* kind = entry.name();
        const float y = column->m_fHeight;
        if (std::strcmp(kind, "header") == 0)
        {
            AddLine(column, entry.child_value(), "LatoBlack", kGrey, y);
            column->m_fHeight += 73.0f;
        }
        else if (std::strcmp(kind, "name") == 0)
        {
            AddLine(column, entry.child_value(), "LatoRegular", kGrey, y);
            column->m_fHeight += 40.0f;
        }
        else if (std::strcmp(kind, "space") == 0)
            column->m_fHeight += entry.attribute("pixels").as_float(0.0f);
        else if (std::strcmp(kind, "image") == 0)
        {
            auto* icon = new CQvEUIIcon;
            QvnUI::SetImageAndSize(icon, "on", entry.child_value(), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
            QvnUI::SetPositionWithPivot(icon, 240.0f, y, CQvEUIElement::ALIGN_TOP_CENTRE);
            column->AddElement(icon);
            column->m_fHeight += icon->m_fHeight + 20.0f;
        }
        else if (std::strcmp(kind, "group") == 0 && depth < kMaxDepth)
        {
            AddLine(column, entry.attribute("title").as_string(""), "LatoBlack", kOrange, y);
            column->AddElement(QvnUI::CreateHBar(-26.0f, y + 36.0f, 550.0f));
            column->m_fHeight += 64.0f;
            BuildEntries(column, entry, depth + 1);
            column->m_fHeight += 26.0f;
        }
    }
}

void CQvnScrCredits::Init()
{
    CQvEUIElement* scroll = MakeBlank(230.0f, m_fHeight + 50.0f, m_fWidth, 50.0f);
    m_tScroll = CQvEUIElementRef(scroll);
    AddElement(scroll);
    pugi::xml_document document;
    // A missing or broken file (the loader says why) leaves the column empty: it still scrolls and leaves.
    if (CQvnMain::LoadDataXML("data/credits.xml", document))
        BuildEntries(scroll, document.first_child());
    CQvEUIElement* catcher = MakeBlank(0.0f, 0.0f, m_fWidth, m_fHeight);
    catcher->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CQvnScrCredits::OnCreditsClick, this);
    catcher->SetEnabled(true);
    AddElement(catcher);
}

void CQvnScrCredits::FrameMove(float dt)
{
    CQvnUIScreen::FrameMove(dt);
    // The column goes with the screen's children when the screen is left.
    CQvEUIElement* scroll = m_tScroll.Get();
    if (!scroll || scroll->m_pParent != this || !scroll->IsVisibleInHierarchy())
        return;
    scroll->m_vPos.y -= kSpeed * dt;
    if (scroll->m_vPos.y > -(scroll->m_fHeight + 50.0f))
        return;
    scroll->SetVisible(false);
    if (g_pQvnMain)
        g_pQvnMain->PopScreen();
}

void CQvnScrCredits::OnScreenExit(const tDoneFunction& done)
{
    CQvEUIElement* scroll = m_tScroll.Get();
    if (!scroll || scroll->m_pParent != this)
    {
        CompleteExit(done);
        return;
    }
    Animate(QvnAnim::FadeOutRecursive(scroll, QvnAnim::SCubicBezier{})->SetTime(0.25f),
            [this, done] { CompleteExit(done); });
}

bool CQvnScrCredits::OnBackKey()
{
    OnCreditsClick(nullptr, this);
    return true;
}

void CQvnScrCredits::OnCreditsClick(CQvEUIElement* /*catcher*/, void* /*screen*/)
{
    auto* current = g_pQvnMain ? dynamic_cast<CQvnUIScreen*>(g_pQvnMain->GetCurrentScreen()) : nullptr;
    if (current && !current->IsLocked())
        g_pQvnMain->PopScreen();
}
